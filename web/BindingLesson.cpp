// The page's view of the core for the lesson's features: the sample set's rows, their edits with undo and
// redo, generation with its choices, the unsaved-change marks that the save questions ask about, the jog's
// pacing by the clock and the start pose. Every rule stays in the core.
#include <emscripten/bind.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Types.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"
#include "scene/JogPacer.h"
#include "scene/Peg.h"

namespace
{
TRecognitionNet* UsableNet()
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    return net != nullptr && net->IsUsable() ? net : nullptr;
}

// Whether the network (kind 0) or the sample set (kind 1) holds work that no file holds.
bool WorkModified(int kind)
{
    return kind == 0 ? RecognitionSystem.IsNetModified() : kind == 1 && LearnPattern.IsModified();
}

// Puts back the mark that the browser's storage kept for the network (kind 0) or the set (kind 1).
void RestoreModified(int kind, bool modified)
{
    if (kind == 0)
        RecognitionSystem.RestoreNetModified(modified);
    else if (kind == 1)
        LearnPattern.RestoreModified(modified);
}

// The samples of the set, four numbers each: label, Fx, Fz, My.
std::vector<double> PatternSamples()
{
    std::vector<double> values;
    values.reserve(LearnPattern.Samples().size() * 4);
    for (const TPatternElem& elem : LearnPattern.Samples())
        values.insert(values.end(),
                      {static_cast<double>(elem.Label), elem.Reading.Fx, elem.Reading.Fz, elem.Reading.My});
    return values;
}

// The places of the samples that "Выборка" names, as the page hands them over.
std::vector<std::uint32_t> Places(const std::vector<int>& rows)
{
    std::vector<std::uint32_t> places;
    for (const int row : rows)
        if (row >= 0)
            places.push_back(static_cast<std::uint32_t>(row));
    return places;
}

int DeleteSamples(const std::vector<int>& rows)
{
    return LearnPattern.Delete(Places(rows));
}

int RelabelSamples(const std::vector<int>& rows, int label)
{
    if (!IsContactClass(label))
        return EditNothing;
    return LearnPattern.Relabel(Places(rows), static_cast<std::int8_t>(label));
}

// 1 when a step was undone (or done again), 0 when there was none.
int UndoSamples()
{
    return LearnPattern.Undo() ? 1 : 0;
}

int RedoSamples()
{
    return LearnPattern.Redo() ? 1 : 0;
}

// Bit 0: a step can be undone; bit 1: one can be done again.
int SampleHistory()
{
    return (LearnPattern.CanUndo() ? 1 : 0) | (LearnPattern.CanRedo() ? 2 : 0);
}

// Generation with its choices: "Нет контакта" samples too, added to the set instead of replacing it.
int GenerateWith(int count, bool includeNoContact, bool append)
{
    return count > 0 ? LearnPattern.Generate(count, {includeNoContact, append}) : GenerateOk;
}

// The current network's answer for every sample of the set; empty without a usable network.
std::vector<int> SampleAnswers()
{
    TRecognitionNet* net = UsableNet();
    const std::vector<TPatternElem>& samples = LearnPattern.Samples();
    if (net == nullptr || samples.empty())
        return {};
    std::vector<SensorReading> readings;
    readings.reserve(samples.size());
    for (const TPatternElem& elem : samples)
        readings.push_back(elem.Reading);
    std::vector<ContactClass> classes(samples.size());
    net->RecognizeBatch(readings.data(), readings.size(), classes.data());
    return {classes.begin(), classes.end()};
}

// The jog follows the clock, not the frames' luck: the steps due by now at the chosen rate, the first one
// at the press.
TJogPacer Pacer;

void JogStart(double nowMs, int stepsPerSecond)
{
    Pacer.Start(static_cast<std::int64_t>(nowMs * 1e6),
                static_cast<std::uint32_t>(std::max(1, stepsPerSecond)));
}

int JogTakeDue(double nowMs)
{
    return static_cast<int>(Pacer.TakeDue(static_cast<std::int64_t>(nowMs * 1e6)));
}

void JogStop()
{
    Pacer.Stop();
}

// "Исходное положение": the peg at its start pose, its state found again.
void HomePose()
{
    Peg = TPeg{};
    Peg.ReportedState = Peg.DetectContact();
}
} // namespace

EMSCRIPTEN_BINDINGS(glem_lesson)
{
    emscripten::function("workModified", &WorkModified);
    emscripten::function("restoreModified", &RestoreModified);
    emscripten::function("patternSamples", &PatternSamples);
    emscripten::function("deleteSamples", &DeleteSamples);
    emscripten::function("relabelSamples", &RelabelSamples);
    emscripten::function("undoSamples", &UndoSamples);
    emscripten::function("redoSamples", &RedoSamples);
    emscripten::function("sampleHistory", &SampleHistory);
    emscripten::function("generateWith", &GenerateWith);
    emscripten::function("sampleAnswers", &SampleAnswers);
    emscripten::function("jogStart", &JogStart);
    emscripten::function("jogTakeDue", &JogTakeDue);
    emscripten::function("jogStop", &JogStop);
    emscripten::function("homePose", &HomePose);
}
