// The page's view of the core for the lesson's features: the sample set's rows, their edits with undo and
// redo, generation with its choices, the unsaved-change marks that the save questions ask about, the jog's
// pacing by the clock and the start pose. Every rule stays in the core.
#include <emscripten/bind.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Types.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"
#include "scene/ForceSensor.h"
#include "scene/HolePart.h"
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
// The training parameters in effect: activation kind, sigmoid gain, learning rate, momentum, tolerance.
std::vector<double> GetTrainingParams()
{
    const TNetParams params = GetNetParams();
    return {static_cast<double>(params.ActivationKind), params.SigmoidGain, params.LearningRate,
            params.Momentum, params.Tolerance};
}

// Sets all five after the library's own check: NetParamsOk, or the first parameter refused, with nothing
// changed.
int SetTrainingParams(int kind, double gain, double rate, double momentum, double tolerance)
{
    if (kind < 0 || kind > 127)
        return BadActivationKind;
    const TNetParams params = {static_cast<std::int8_t>(kind), static_cast<float>(gain),
                               static_cast<float>(rate), static_cast<float>(momentum),
                               static_cast<float>(tolerance)};
    return SetNetParams(params);
}

// A number with the decimals given and a decimal comma, as the help writes it.
std::string HelpNumber(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string number = text;
    std::replace(number.begin(), number.end(), '.', ',');
    return number;
}

// One row per class: its states and the sensor's reading for them, as the sensor computes it.
std::string HelpClassTable()
{
    std::string rows = "<table><tr><th>Класс</th><th>Состояния</th><th>Fx</th><th>Fz</th><th>My</th></tr>";
    for (int contactClass = 0; contactClass < ContactClassCount; ++contactClass)
    {
        std::string states;
        SensorReading reading;
        for (int state = 0; state < ContactStateCount; ++state)
            if (ClassOfState(static_cast<ContactState>(state)) == contactClass)
            {
                if (states.empty())
                    reading = NominalReading(static_cast<ContactState>(state));
                states += (states.empty() ? "" : ", ") +
                          std::string(ContactStateName(static_cast<ContactState>(state)));
            }
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "<td>%.2f</td><td>%.2f</td><td>%.2f</td>", reading.Fx,
                      reading.Fz, reading.My);
        rows += "<tr><td>" + std::to_string(contactClass) + " " +
                ContactClassName(static_cast<ContactClass>(contactClass)) + "</td><td>" + states + "</td>" +
                numbers + "</tr>";
    }
    return rows + "</table>";
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The help with the program's own numbers in its places: the classes' table, the step, the angle step and
// the tilt that stops short of half the chamfer's opening angle.
std::string HelpText(std::string text)
{
    const TPeg peg;
    const THolePart part;
    ReplaceAll(text, "{{classes}}", HelpClassTable());
    ReplaceAll(text, "{{step}}", HelpNumber(peg.StepLength, 2));
    ReplaceAll(text, "{{angleStep}}", HelpNumber(peg.AngleStep, 3));
    ReplaceAll(text, "{{tiltLimit}}", std::to_string(std::lround(part.ChamferAngle / 2.0 * 180.0 / 3.1415)));
    return text;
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
    emscripten::function("helpText", &HelpText);
    emscripten::function("getTrainingParams", &GetTrainingParams);
    emscripten::function("setTrainingParams", &SetTrainingParams);
}
