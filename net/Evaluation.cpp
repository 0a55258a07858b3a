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

void TConfusion::Add(const TConfusion& other)
{
    for (int label = 0; label < ContactClassCount; ++label)
        for (int contact = 0; contact < ContactClassCount; ++contact)
            Counts[label][contact] += other.Counts[label][contact];
    Skipped += other.Skipped;
}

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

namespace
{
// Recognises every sample whose label is a class in batches and hands each to classified(place, label,
// recognised class) in the order of the set; hands the others to skipped().
template <class Classified, class Skipped>
void RecognizeLabelled(TRecognitionNet& net, const TPatternElem* samples, std::size_t count,
                       Classified classified, Skipped skipped)
{
    std::vector<SensorReading> readings;
    std::vector<std::size_t> places;
    std::vector<ContactClass> classes(ClassifyBatch);
    readings.reserve(ClassifyBatch);
    places.reserve(ClassifyBatch);

    const auto flush = [&] {
        if (readings.empty())
            return;
        net.RecognizeBatch(readings.data(), readings.size(), classes.data());
        for (std::size_t i = 0; i < readings.size(); ++i)
            classified(places[i], samples[places[i]].Label, classes[i]);
        readings.clear();
        places.clear();
    };

    for (std::size_t i = 0; i < count; ++i)
    {
        const TPatternElem& sample = samples[i];
        if (!IsContactClass(sample.Label))
        {
            skipped();
            continue;
        }
        readings.push_back(sample.Reading);
        places.push_back(i);
        if (readings.size() == ClassifyBatch)
            flush();
    }
    flush();
}
} // namespace

TConfusion ClassifySamples(TRecognitionNet& net, const TPatternElem* samples, std::size_t count)
{
    TConfusion confusion;
    RecognizeLabelled(
        net, samples, count,
        [&](std::size_t, int label, ContactClass recognised) { ++confusion.Counts[label][recognised]; },
        [&] { ++confusion.Skipped; });
    return confusion;
}

std::vector<std::uint32_t> SamplesInCell(TRecognitionNet& net, const std::vector<TPatternElem>& samples,
                                         int label, int answer)
{
    return SamplesInCell(net, samples.data(), samples.size(), label, answer);
}

std::vector<std::uint32_t> SamplesInCell(TRecognitionNet& net, const TPatternElem* samples, std::size_t count,
                                         int label, int answer)
{
    std::vector<std::uint32_t> places;
    if (!IsContactClass(label) || !IsContactClass(answer))
        return places;
    RecognizeLabelled(
        net, samples, count,
        [&](std::size_t place, int sampleLabel, ContactClass recognised) {
            if (sampleLabel == label && recognised == answer)
                places.push_back(static_cast<std::uint32_t>(place));
        },
        [] {});
    return places;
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
