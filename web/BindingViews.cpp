// The page's view of the core for its storage and its teaching panels: the work as text for the browser's
// storage and back, the evaluation of a set, the decision map a slice of rows at a time and the sensor's
// latest reading with the network's outputs. Every number comes from the core's own functions.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/FileError.h"
#include "common/TextFile.h"
#include "common/Types.h"
#include "net/DecisionMap.h"
#include "net/Evaluation.h"
#include "net/Layer.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/JogPacer.h"
#include "scene/Peg.h"

namespace
{
// Room beyond the sensor's range on each side of the map, as a share of the range.
constexpr float RangeMargin = 0.05f;
// The slider of the third component divides its range into about this many steps.
constexpr int SliderSteps = 100;
constexpr std::uint32_t MapSize = 256;

TRecognitionNet* UsableNet()
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    return net != nullptr && net->IsUsable() ? net : nullptr;
}

// The work for the browser's storage: the bytes each file would hold, kind 0 a network, 1 the sample
// set, 2 the settings; "" for a network that cannot be written.
std::string WorkText(int kind)
{
    switch (kind)
    {
    case 0: {
        const TRecognitionNet* net = UsableNet();
        return net != nullptr ? net->Format() : std::string();
    }
    case 1:
        return LearnPattern.Format();
    default:
        return SensorErrors.Format();
    }
}

bool WorkModified(int kind)
{
    return kind == 0 ? RecognitionSystem.IsNetModified() : kind == 1 && LearnPattern.IsModified();
}

// Puts back kept work read from path of the file system in memory, with the name it had and its mark;
// FileOk, or the reason it was refused with nothing changed.
int RestoreWork(int kind, const std::string& path, const std::string& name, bool modified)
{
    switch (kind)
    {
    case 0: {
        const int result = GuardedFileOperation([&] { return RecognitionSystem.OpenNet(path); });
        if (result == FileOk)
        {
            RecognitionSystem.GetNet()->FileName = name;
            RecognitionSystem.RestoreNetModified(modified);
        }
        return result;
    }
    case 1: {
        std::string text;
        if (const int read = ReadTextFile(path, text); read != FileOk)
            return read;
        std::vector<TPatternElem> samples;
        if (const int parsed = TLearnPattern::Parse(text, samples); parsed != FileOk)
            return parsed;
        LearnPattern.Restore(std::move(samples), name, modified);
        return FileOk;
    }
    default: {
        const int result = GuardedFileOperation([&] { return SensorErrors.LoadFromFile(path); });
        if (result == FileOk)
            SensorErrors.FileName = name;
        return result;
    }
    }
}

// The check set of "Проверка сети": read from a file, kept apart from the training set, never trained on.
TLearnPattern CheckSet;
bool HasCheckSet = false;

int OpenCheckSet(const std::string& path)
{
    const int result = GuardedFileOperation([&] { return CheckSet.LoadFromFile(path); });
    if (result == FileOk)
        HasCheckSet = true;
    return result;
}

int CheckSetCount()
{
    return HasCheckSet ? static_cast<int>(CheckSet.Count()) : -1;
}

std::string CheckSetName()
{
    return HasCheckSet ? CheckSet.GetFileName() : std::string();
}

void PushRatio(std::vector<double>& values, const TRatio& ratio)
{
    values.push_back(ratio.Defined ? ratio.Value : std::nan(""));
}

// How the current network classifies the training set (or the check set): empty without a usable
// network; otherwise the 25 counts [label][recognised], the skipped samples, the accuracy, then for each
// class its support, precision, recall and F1 (NaN where undefined).
std::vector<double> Evaluate(bool checkSet)
{
    TRecognitionNet* net = UsableNet();
    if (net == nullptr)
        return {};
    const TConfusion confusion =
        ClassifySamples(*net, checkSet && HasCheckSet ? CheckSet.Samples() : LearnPattern.Samples());
    std::vector<double> values;
    for (int label = 0; label < ContactClassCount; ++label)
        for (int recognised = 0; recognised < ContactClassCount; ++recognised)
            values.push_back(static_cast<double>(confusion.Counts[label][recognised]));
    values.push_back(static_cast<double>(confusion.Skipped));
    PushRatio(values, Accuracy(confusion));
    for (int k = 0; k < ContactClassCount; ++k)
    {
        values.push_back(static_cast<double>(confusion.LabelTotal(k)));
        PushRatio(values, Precision(confusion, k));
        PushRatio(values, Recall(confusion, k));
        PushRatio(values, F1(confusion, k));
    }
    return values;
}

// The plane of "Карта решений" and the classes computed so far.
TMapPlane Plane;
std::vector<std::uint8_t> MapClasses;

TAxisRange Widened(const TAxisRange& range)
{
    const float margin = (range.Max - range.Min) * RangeMargin;
    return {range.Min - margin, range.Max + margin};
}

// Sets the plane: the two axes, the third component at a slider position (whole steps from 0 within its
// range for the spreads). Gives x min, x max, y min, y max, the fixed value, the slider's lowest and
// highest positions and the position taken; empty for axes that are the same or no component.
std::vector<double> SetMapPlane(int xAxis, int yAxis, int position)
{
    if (xAxis == yAxis || xAxis < 0 || yAxis < 0 || xAxis >= ForceAxisCount || yAxis >= ForceAxisCount)
        return {};
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    Plane.XAxis = static_cast<ForceAxis>(xAxis);
    Plane.YAxis = static_cast<ForceAxis>(yAxis);
    Plane.XRange = Widened(SensorRange(Plane.XAxis, fx, fz, my));
    Plane.YRange = Widened(SensorRange(Plane.YAxis, fx, fz, my));
    Plane.Size = MapSize;
    const TAxisRange fixedRange = SensorRange(static_cast<ForceAxis>(3 - xAxis - yAxis), fx, fz, my);
    const float rawStep = (fixedRange.Max - fixedRange.Min) / SliderSteps;
    const float step = std::isfinite(rawStep) && rawStep > 0.0f ? rawStep : 1.0f;
    const int low = static_cast<int>(std::floor(fixedRange.Min / step));
    const int high = static_cast<int>(std::ceil(fixedRange.Max / step));
    const int taken = std::clamp(position, low, high);
    Plane.Fixed = static_cast<float>(taken) * step;
    MapClasses.assign(static_cast<std::size_t>(MapSize) * MapSize, 0);
    return {
        Plane.XRange.Min, Plane.XRange.Max,         Plane.YRange.Min,          Plane.YRange.Max,
        Plane.Fixed,      static_cast<double>(low), static_cast<double>(high), static_cast<double>(taken)};
}

// Computes rows first .. first + count - 1 of the map; MapOk, or the map's result code (and 100 without a
// usable network).
int ComputeMapRows(int first, int count)
{
    TRecognitionNet* net = UsableNet();
    if (net == nullptr)
        return 100;
    if (first < 0 || count < 0 || MapClasses.size() != static_cast<std::size_t>(Plane.Size) * Plane.Size)
        return MapBadRows;
    std::vector<ContactClass> classes(static_cast<std::size_t>(count) * Plane.Size);
    const int result = ComputeDecisionRows(*net, Plane, static_cast<std::uint32_t>(first),
                                           static_cast<std::uint32_t>(count), classes.data());
    if (result == MapOk)
        std::transform(classes.begin(), classes.end(),
                       MapClasses.begin() + static_cast<std::ptrdiff_t>(first) * Plane.Size,
                       [](ContactClass c) { return static_cast<std::uint8_t>(c); });
    return result;
}

// The classes of the map, row 0 the lowest y, as a view of the module's memory that stays valid until
// the next SetMapPlane.
emscripten::val MapView()
{
    return emscripten::val(emscripten::typed_memory_view(MapClasses.size(), MapClasses.data()));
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

// The reading that the latest recognition took, the peg's state and the state handed to the sensor, then
// the six outputs of the network (0 without a usable network).
std::vector<double> LatestReading()
{
    const SensorReading reading = RecognitionSystem.LastReading;
    std::vector<double> values = {reading.Fx, reading.Fz, reading.My, static_cast<double>(Peg.State),
                                  static_cast<double>(Peg.GetReportedState())};
    const TRecognitionNet* net = UsableNet();
    const LayerBP* output = net != nullptr ? net->GetLayer(net->LayerCount - 1) : nullptr;
    for (std::uint32_t j = 0; j < 6; ++j)
        values.push_back(output != nullptr ? output->GetOutput(j) : 0.0);
    return values;
}

std::string StateName(int state)
{
    return ContactStateName(static_cast<ContactState>(state));
}

int StateClass(int state)
{
    return static_cast<int>(ClassOfState(static_cast<ContactState>(state)));
}

// The range of each component that the sensor can give with the spreads: Fx min, max, Fz, My.
std::vector<double> SensorRanges()
{
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    std::vector<double> values;
    for (int axis = 0; axis < ForceAxisCount; ++axis)
    {
        const TAxisRange range = SensorRange(static_cast<ForceAxis>(axis), fx, fz, my);
        values.insert(values.end(), {range.Min, range.Max});
    }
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
    if (kind < -128 || kind > 127)
        return BadActivationKind;
    const TNetParams params = {static_cast<std::int8_t>(kind), static_cast<float>(gain),
                               static_cast<float>(rate), static_cast<float>(momentum),
                               static_cast<float>(tolerance)};
    return SetNetParams(params);
}

// The hidden neurons of the current network's layer 1; 0 without a usable network.
int HiddenCount()
{
    const TRecognitionNet* net = UsableNet();
    const LayerBP* hidden = net != nullptr && net->LayerCount > 2 ? net->GetLayer(1) : nullptr;
    return hidden != nullptr ? static_cast<int>(hidden->NeuronCount) : 0;
}
} // namespace

EMSCRIPTEN_BINDINGS(glem_views)
{
    emscripten::register_vector<double>("DoubleVector");
    emscripten::function("workText", &WorkText);
    emscripten::function("workModified", &WorkModified);
    emscripten::function("restoreWork", &RestoreWork);
    emscripten::function("openCheckSet", &OpenCheckSet);
    emscripten::function("checkSetCount", &CheckSetCount);
    emscripten::function("checkSetName", &CheckSetName);
    emscripten::function("evaluate", &Evaluate);
    emscripten::function("setMapPlane", &SetMapPlane);
    emscripten::function("computeMapRows", &ComputeMapRows);
    emscripten::function("mapView", &MapView);
    emscripten::function("patternSamples", &PatternSamples);
    emscripten::function("latestReading", &LatestReading);
    emscripten::function("stateName", &StateName);
    emscripten::function("stateClass", &StateClass);
    emscripten::function("sensorRanges", &SensorRanges);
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
    emscripten::function("getTrainingParams", &GetTrainingParams);
    emscripten::function("setTrainingParams", &SetTrainingParams);
    emscripten::function("hiddenCount", &HiddenCount);
}
