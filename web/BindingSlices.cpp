// The page's view of the core for the views of a large set that must not hold the page for long: "Проверка
// сети" a slice at a time, the shown set classified a chunk per call, the counts summed into the matrix that
// the whole set at once gives (a network or a set changed while the work runs makes it stale; the page then
// starts it over); and the rows "Выборка" shows, only those classified.
#include <emscripten/bind.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "net/Evaluation.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"
#include "web/BindingCheckSet.h"
#include "web/BindingEvaluation.h"

namespace
{
// What continueEvaluation answers besides the samples left.
constexpr int EvaluationStale = -1; // the network or the set is no longer the one the work began with

// The evaluation under way: its set, the network and the set's size it began with, the samples done and
// their counts so far.
struct TEvaluationJob
{
    bool CheckSet = false;
    const TRecognitionNet* Net = nullptr; // nullptr: no usable network, nothing to classify
    std::size_t Size = 0;
    std::size_t Next = 0;
    TConfusion Sum;
};
TEvaluationJob Job;

TRecognitionNet* UsableNet()
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    return net != nullptr && net->IsUsable() ? net : nullptr;
}

const std::vector<TPatternElem>& JobSamples()
{
    return (Job.CheckSet ? PageCheckSet : LearnPattern).Samples();
}

// Starts the shown set's evaluation anew; the samples to classify (0 without a usable network).
int BeginEvaluation(bool checkSet)
{
    Job = TEvaluationJob{};
    Job.CheckSet = checkSet;
    Job.Net = UsableNet();
    Job.Size = Job.Net != nullptr ? JobSamples().size() : 0;
    return static_cast<int>(Job.Size);
}

// Classifies up to count more samples; the samples left, or EvaluationStale once the network or the set
// changed since the work began (the counts so far stay as they were).
int ContinueEvaluation(int count)
{
    TRecognitionNet* net = UsableNet();
    if (net != Job.Net || (net != nullptr && JobSamples().size() != Job.Size))
        return EvaluationStale;
    const std::size_t taken = std::min(static_cast<std::size_t>(std::max(count, 0)), Job.Size - Job.Next);
    if (taken > 0)
        Job.Sum.Add(ClassifySamples(*net, JobSamples().data() + Job.Next, taken));
    Job.Next += taken;
    return static_cast<int>(Job.Size - Job.Next);
}

// The numbers of the samples classified so far, in the layout of evaluateSet: the whole set's once none
// are left.
std::vector<double> EvaluationSoFar()
{
    return EvaluationNumbers(Job.Net != nullptr, Job.Sum);
}

// What "Выборка" shows under a filter (a class, or -1 for all): first the set's counts of the classes 0 to 4
// and of the other labels, then for each of the first maxRows samples that pass the filter its place, its
// label, Fx, Fz, My and the network's answer (-1 without a usable network). Only the rows shown are
// classified, each sample getting the class that the whole set classified at once gives it.
std::vector<double> SampleRows(int filter, int maxRows)
{
    const std::vector<TPatternElem>& samples = LearnPattern.Samples();
    std::vector<double> numbers(ContactClassCount + 1, 0.0);
    std::vector<std::size_t> places;
    const std::size_t most = static_cast<std::size_t>(std::max(maxRows, 0));
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const int label = samples[i].Label;
        numbers[IsContactClass(label) ? static_cast<std::size_t>(label) : ContactClassCount] += 1.0;
        if ((filter < 0 || label == filter) && places.size() < most)
            places.push_back(i);
    }
    std::vector<SensorReading> readings;
    readings.reserve(places.size());
    for (const std::size_t place : places)
        readings.push_back(samples[place].Reading);
    std::vector<ContactClass> classes(places.size());
    TRecognitionNet* net = UsableNet();
    if (net != nullptr && !readings.empty())
        net->RecognizeBatch(readings.data(), readings.size(), classes.data());
    for (std::size_t k = 0; k < places.size(); ++k)
    {
        const TPatternElem& sample = samples[places[k]];
        numbers.insert(numbers.end(), {static_cast<double>(places[k]), static_cast<double>(sample.Label),
                                       sample.Reading.Fx, sample.Reading.Fz, sample.Reading.My,
                                       net != nullptr ? static_cast<double>(classes[k]) : -1.0});
    }
    return numbers;
}
} // namespace

EMSCRIPTEN_BINDINGS(glem_slices)
{
    emscripten::function("beginEvaluation", &BeginEvaluation);
    emscripten::function("continueEvaluation", &ContinueEvaluation);
    emscripten::function("evaluationSoFar", &EvaluationSoFar);
    emscripten::function("sampleRows", &SampleRows);
}
