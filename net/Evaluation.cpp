#include "net/Evaluation.h"

#include <algorithm>

#include "net/RecognitionNet.h"
#include "samples/LearnPattern.h"

namespace
{
// Readings recognised per call of RecognizeBatch: large enough for the batch pass to pay, small enough
// that the reading and class buffers stay a few tens of kilobytes whatever the set's size.
constexpr std::size_t ClassifyBatch = 1024;
} // namespace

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
    return ClassifySamples(net, samples.data(), samples.size());
}

TConfusion ClassifySamples(TRecognitionNet& net, const TPatternElem* samples, std::size_t count)
{
    TConfusion confusion;
    std::vector<SensorReading> readings;
    std::vector<ContactClass> labels;
    std::vector<ContactClass> classes(ClassifyBatch);
    readings.reserve(ClassifyBatch);
    labels.reserve(ClassifyBatch);

    const auto flush = [&] {
        if (readings.empty())
            return;
        net.RecognizeBatch(readings.data(), readings.size(), classes.data());
        for (std::size_t i = 0; i < readings.size(); ++i)
            ++confusion.Counts[labels[i]][classes[i]];
        readings.clear();
        labels.clear();
    };

    for (std::size_t i = 0; i < count; ++i)
    {
        const TPatternElem& sample = samples[i];
        if (sample.Label < 0 || sample.Label >= ContactClassCount)
        {
            ++confusion.Skipped;
            continue;
        }
        readings.push_back(sample.Reading);
        labels.push_back(sample.Label);
        if (readings.size() == ClassifyBatch)
            flush();
    }
    flush();
    return confusion;
}

TRatio Ratio(std::uint64_t numerator, std::uint64_t denominator)
{
    if (denominator == 0)
        return {};
    return {true, static_cast<double>(numerator) / static_cast<double>(denominator)};
}

TRatio Accuracy(const TConfusion& confusion)
{
    return Ratio(confusion.Correct(), confusion.Classified());
}

TRatio Precision(const TConfusion& confusion, int contact)
{
    return Ratio(confusion.Counts[contact][contact], confusion.RecognisedTotal(contact));
}

TRatio Recall(const TConfusion& confusion, int contact)
{
    return Ratio(confusion.Counts[contact][contact], confusion.LabelTotal(contact));
}

TRatio F1(const TConfusion& confusion, int contact)
{
    // 2PR / (P + R) written in counts, 2TP / (2TP + FP + FN): a class that has samples but is never
    // recognised, or is recognised but has no samples, scores 0 rather than being left out.
    const std::uint64_t truePositives = confusion.Counts[contact][contact];
    const std::uint64_t falsePositives = confusion.RecognisedTotal(contact) - truePositives;
    const std::uint64_t falseNegatives = confusion.LabelTotal(contact) - truePositives;
    return Ratio(2 * truePositives, 2 * truePositives + falsePositives + falseNegatives);
}
