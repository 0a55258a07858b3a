#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Types.h"

class TRecognitionNet;
struct TPatternElem;

// How a network classifies a set of samples: rows are the samples' labels, columns the recognised classes.
struct TConfusion
{
    std::uint64_t Counts[ContactClassCount][ContactClassCount] = {}; // all 0; [label][recognised class]
    std::uint64_t Skipped = 0; // 0; samples whose label is outside 0 to 4, not classified

    std::uint64_t Classified() const;                 // samples in the matrix
    std::uint64_t Correct() const;                    // the diagonal
    std::uint64_t LabelTotal(int label) const;        // row sum, the support of a class
    std::uint64_t RecognisedTotal(int contact) const; // column sum
    void Add(const TConfusion& other);                // the counts of other added, as for a set in parts
};

// Recognises every sample whose label is a class, in batches through RecognizeBatch, so each sample
// gets the class that SetInput and Recognize give it. The forward passes overwrite the neurons' sums
// and outputs, which the network file stores.
TConfusion ClassifySamples(TRecognitionNet& net, const std::vector<TPatternElem>& samples);
TConfusion ClassifySamples(TRecognitionNet& net, const TPatternElem* samples, std::size_t count);
// The places in the set, ascending, of the samples with this label that the network recognises as
// answer: the samples that one cell of ClassifySamples's matrix counts. None when either is not a class.
std::vector<std::uint32_t> SamplesInCell(TRecognitionNet& net, const std::vector<TPatternElem>& samples,
                                         int label, int answer);
std::vector<std::uint32_t> SamplesInCell(TRecognitionNet& net, const TPatternElem* samples, std::size_t count,
                                         int label, int answer);

// A ratio whose denominator may be 0; Defined false then.
struct TRatio
{
    bool Defined = false; // false; the denominator was not 0
    double Value = 0.0;   // 0; numerator / denominator when defined
};
TRatio Ratio(std::uint64_t numerator, std::uint64_t denominator);
TRatio Accuracy(const TConfusion& confusion); // correct of classified; undefined for an empty matrix
TRatio Precision(const TConfusion& confusion, int contact);
TRatio Recall(const TConfusion& confusion, int contact);
// The harmonic mean of precision and recall; 0 for a class with samples that is never recognised or
// recognised without samples; undefined only for a class with neither.
TRatio F1(const TConfusion& confusion, int contact);
