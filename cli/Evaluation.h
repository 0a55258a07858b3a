#pragma once
#include <cstdint>
#include <vector>

#include "common/Types.h"

class TRecognitionNet;
struct TPatternElem;

// How a network classifies a set of samples: rows are the samples' labels, columns the recognised classes.
struct TConfusion
{
    std::uint64_t Counts[ContactClassCount][ContactClassCount] = {};
    std::uint64_t Skipped = 0; // samples whose label is outside 0 to 4, not classified

    std::uint64_t Classified() const;                 // samples in the matrix
    std::uint64_t Correct() const;                    // the diagonal
    std::uint64_t LabelTotal(int label) const;        // row sum
    std::uint64_t RecognisedTotal(int contact) const; // column sum
};

// Puts every sample's reading into the network's inputs and recognises it. The forward passes
// overwrite the neurons' sums and outputs, which the network file stores.
TConfusion ClassifySamples(TRecognitionNet& net, const std::vector<TPatternElem>& samples);

// A ratio whose denominator may be 0; Defined false then.
struct TRatio
{
    bool Defined = false;
    double Value = 0.0;
};
TRatio Ratio(std::uint64_t numerator, std::uint64_t denominator);
TRatio Precision(const TConfusion& confusion, int contact);
TRatio Recall(const TConfusion& confusion, int contact);
TRatio F1(const TConfusion& confusion, int contact); // undefined when precision or recall is
