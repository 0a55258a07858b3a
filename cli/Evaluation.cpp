/*
 * Counts how a network's answers agree with the samples' labels and derives quality ratios from
 * the counts. ClassifySamples fills the matrix, row and column sums are computed from it on
 * demand, and Precision, Recall and F1 combine these through Ratio, which marks a zero denominator
 * as undefined.
 */
#include "cli/Evaluation.h"

#include "net/RecognitionNet.h"
#include "samples/LearnPattern.h"

std::uint64_t TConfusion::Classified() const
{
    std::uint64_t total = 0;
    for (int label = 0; label < ContactClassCount; ++label)
        total += LabelTotal(label);
    return total;
}

std::uint64_t TConfusion::Correct() const
{
    std::uint64_t total = 0;
    for (int contact = 0; contact < ContactClassCount; ++contact)
        total += Counts[contact][contact];
    return total;
}

std::uint64_t TConfusion::LabelTotal(int label) const
{
    std::uint64_t total = 0;
    for (int contact = 0; contact < ContactClassCount; ++contact)
        total += Counts[label][contact];
    return total;
}

std::uint64_t TConfusion::RecognisedTotal(int contact) const
{
    std::uint64_t total = 0;
    for (int label = 0; label < ContactClassCount; ++label)
        total += Counts[label][contact];
    return total;
}

TConfusion ClassifySamples(TRecognitionNet& net, const std::vector<TPatternElem>& samples)
{
    TConfusion confusion;
    for (const TPatternElem& sample : samples)
    {
        // The label indexes Counts below, so one outside the range must be turned away first; it
        // counts as skipped and is not run through the network.
        if (!IsContactClass(sample.Label))
        {
            ++confusion.Skipped;
            continue;
        }
        net.SetInput(sample.Reading);
        const ContactClass contact = net.Recognize();
        // A usable network always yields a class from 0 to 4.
        if (IsContactClass(contact))
            ++confusion.Counts[sample.Label][contact];
    }
    return confusion;
}

TRatio Ratio(std::uint64_t numerator, std::uint64_t denominator)
{
    if (denominator == 0)
        return {};
    // Converted before dividing, because whole-number division would turn 3 of 4 into 0 instead of
    // 0.75.
    return {true, static_cast<double>(numerator) / static_cast<double>(denominator)};
}

TRatio Precision(const TConfusion& confusion, int contact)
{
    // Divides by the column sum, the samples recognised as this class; Recall divides by the row
    // sum, those labelled with it.
    return Ratio(confusion.Counts[contact][contact], confusion.RecognisedTotal(contact));
}

TRatio Recall(const TConfusion& confusion, int contact)
{
    return Ratio(confusion.Counts[contact][contact], confusion.LabelTotal(contact));
}

TRatio F1(const TConfusion& confusion, int contact)
{
    const TRatio precision = Precision(confusion, contact);
    const TRatio recall = Recall(confusion, contact);
    if (!precision.Defined || !recall.Defined)
        return {};
    // Both ratios exist but are 0, so the formula would divide 0 by 0; the result is a defined 0.
    // Otherwise precision 0.5 and recall 1 give 1 / 1.5, about 0.667.
    if (precision.Value + recall.Value == 0.0)
        return {true, 0.0};
    return {true, 2.0 * precision.Value * recall.Value / (precision.Value + recall.Value)};
}
