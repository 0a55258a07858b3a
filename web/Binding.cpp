// The page's view of the core: the only code that knows both WebAssembly and the core. Every rule stays in
// the core; this file turns its calls into functions the page's scripts can call, and the scene's drawing
// into a list of surface calls that the page replays onto its canvas. Files pass through emscripten's file
// system in memory: the page writes the bytes the user chose there and reads back the bytes a save wrote.
#include <emscripten/bind.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/FileError.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "common/Types.h"
#include "net/DecisionMap.h"
#include "net/Evaluation.h"
#include "net/Layer.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/DrawSurface.h"
#include "scene/HolePart.h"
#include "scene/Peg.h"
#include "web/BindingCheckSet.h"
#include "web/BindingEvaluation.h"
#include "web/BindingFiles.h"
#include "web/BindingPlane.h"

namespace
{
// The drawing operations as numbers: an operation code and its arguments, one after the other.
enum SurfaceCall : int
{
    CallPen = 0,     // colour
    CallFill = 1,    // colour
    CallMoveTo = 2,  // x, y
    CallLineTo = 3,  // x, y
    CallEllipse = 4, // x1, y1, x2, y2
    CallClear = 5,   // colour
};

// A surface that records what the scene draws, for the page to replay.
class TRecordingSurface : public TDrawSurface
{
  public:
    explicit TRecordingSurface(TColor background) : Background(background)
    {
    }
    TColor BackgroundColor() const override
    {
        return Background;
    }
    void SetPenColor(TColor color) override
    {
        Calls.insert(Calls.end(), {CallPen, static_cast<int>(color)});
    }
    void SetFillColor(TColor color) override
    {
        Calls.insert(Calls.end(), {CallFill, static_cast<int>(color)});
    }
    void MoveTo(int x, int y) override
    {
        Calls.insert(Calls.end(), {CallMoveTo, x, y});
    }
    void LineTo(int x, int y) override
    {
        Calls.insert(Calls.end(), {CallLineTo, x, y});
    }
    void Ellipse(int x1, int y1, int x2, int y2) override
    {
        Calls.insert(Calls.end(), {CallEllipse, x1, y1, x2, y2});
    }
    void Clear()
    {
        Calls.insert(Calls.end(), {CallClear, static_cast<int>(Background)});
    }
    std::vector<int> Calls;

  private:
    TColor Background;
};

// The scene as the main window paints it: cleared, the peg, then the part in white.
std::vector<int> PaintScene(TColor background)
{
    TRecordingSurface surface(background);
    surface.Clear();
    Peg.Draw(surface, true);
    HolePart.Draw(surface, White);
    return surface.Calls;
}

// Jog steps of the main window's step tick, count of them in a row.
void StepPeg(int mode, int command, int count)
{
    const ControlMode controlMode = mode == 1 ? ControlMode::GripperMode : ControlMode::XYMode;
    for (int i = 0; i < count; ++i)
        Peg.Step(controlMode, static_cast<MotionCommand>(command));
}

// The start-up of the desktop program: the first network, the part's area, the network parameters.
void Start()
{
    SetRandomState(InitialRandomState);
    const TStartupSettings settings = DefaultStartupSettings();
    RecognitionSystem.NewNet(settings.HiddenCount);
    ApplySceneArea(settings);
    ApplyNetParams(settings);
}

// The peg's contact state, for the page's tests.
int PegState()
{
    return static_cast<int>(Peg.State);
}

int Recognize()
{
    return RecognitionSystem.Recognize();
}

std::string ClassName(int contactClass)
{
    return IsContactClass(static_cast<ContactClass>(contactClass))
               ? ContactClassName(static_cast<ContactClass>(contactClass))
               : "";
}

// Labels the reading the sensor gives now, as "&Добавить" does with the class the user chose.
void AddSample(int label)
{
    TPatternElem elem;
    elem.Label = static_cast<std::int8_t>(label);
    elem.Reading = RecognitionSystem.CurrentReading();
    LearnPattern.Add(elem);
}

int SampleCount()
{
    return static_cast<int>(LearnPattern.Count());
}

int NewNet(int hidden)
{
    return hidden > 0 ? RecognitionSystem.NewNet(static_cast<std::uint32_t>(hidden)) : NewNetFailed;
}

void Generate(int count)
{
    LearnPattern.Generate(count);
}

int LearnPass()
{
    return RecognitionSystem.LearnPass();
}

double GetLastExcess()
{
    return LastExcess;
}

void SetSpreads(int fx, int fz, int my)
{
    SensorErrors.SetMistakes(static_cast<std::uint32_t>(fx), static_cast<std::uint32_t>(fz),
                             static_cast<std::uint32_t>(my));
}

std::vector<int> GetSpreads()
{
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    return {static_cast<int>(fx), static_cast<int>(fz), static_cast<int>(my)};
}

// The file operations of the menus, on a path of the file system in memory; kind: 0 a network, 1 a sample
// set, 2 sensor settings.
int OpenFile(int kind, const std::string& path)
{
    switch (kind)
    {
    case 0:
        return GuardedFileOperation([&] { return RecognitionSystem.OpenNet(path); });
    case 1:
        return GuardedFileOperation([&] { return LearnPattern.LoadFromFile(path, LastPatternReport()); });
    default:
        return GuardedFileOperation([&] { return SensorErrors.LoadFromFile(path, LastSettingsReport()); });
    }
}

int SaveFile(int kind, const std::string& path)
{
    switch (kind)
    {
    case 0:
        return GuardedFileOperation([&] { return RecognitionSystem.SaveNet(path); });
    case 1:
        return GuardedFileOperation([&] { return LearnPattern.SaveToFile(path); });
    default:
        return GuardedFileOperation([&] { return SensorErrors.SaveToFile(path); });
    }
}

std::string FileName(int kind)
{
    switch (kind)
    {
    case 0:
        return RecognitionSystem.GetNetFileName();
    case 1:
        return LearnPattern.GetFileName();
    default:
        return SensorErrors.FileName;
    }
}

// The range of one axis with the current spreads: its lowest and highest value.
std::vector<double> MapRange(int axis)
{
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    const TAxisRange range = SensorRange(static_cast<ForceAxis>(axis), fx, fz, my);
    return {range.Min, range.Max};
}

// The classes of rows first .. first + count - 1 of a decision map, row by row; empty without a usable
// network or for a plane the core refuses.
std::vector<int> MapRows(int xAxis, int yAxis, double fixed, int size, int first, int count)
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    if (net == nullptr || !net->IsUsable() || xAxis < 0 || xAxis > 2 || yAxis < 0 || yAxis > 2 || size < 2 ||
        size > static_cast<int>(MaxMapSize) || first < 0 || count < 1)
        return {};
    const TMapPlane plane = SensorMapPlane(xAxis, yAxis, fixed, static_cast<std::uint32_t>(size));
    std::vector<ContactClass> classes(static_cast<std::size_t>(size) * static_cast<std::size_t>(count));
    if (ComputeDecisionRows(*net, plane, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count),
                            classes.data()) != MapOk)
        return {};
    return std::vector<int>(classes.begin(), classes.end());
}

// What "Показания датчика" shows after a recognition: the peg's contact state and the one handed to the
// sensor (as numbers), the reading the recognition took (Fx, Fz, My) and the network's outputs.
std::vector<double> LastRecognition()
{
    std::vector<double> numbers = {static_cast<double>(Peg.State), static_cast<double>(Peg.ReportedState),
                                   RecognitionSystem.LastReading.Fx, RecognitionSystem.LastReading.Fz,
                                   RecognitionSystem.LastReading.My};
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    const LayerBP* output =
        net != nullptr && net->LayerCount > 0 ? net->GetLayer(net->LayerCount - 1) : nullptr;
    if (output != nullptr)
        for (std::uint32_t j = 0; j < output->NeuronCount; ++j)
            numbers.push_back(output->GetOutput(j));
    return numbers;
}

std::string StateName(int state)
{
    return state >= 0 && state <= 12 ? ContactStateName(static_cast<ContactState>(state)) : "";
}

// The hidden neurons of the current network, 0 without one.
int HiddenCount()
{
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    const LayerBP* hidden = net != nullptr ? net->GetLayer(1) : nullptr;
    return hidden != nullptr ? static_cast<int>(hidden->NeuronCount) : 0;
}

// The object of a kind as its file's text, for the browser's storage; empty when there is no network.
std::string FormatObject(int kind)
{
    switch (kind)
    {
    case 0: {
        const TRecognitionNet* net = RecognitionSystem.GetNet();
        return net != nullptr ? net->Format() : std::string();
    }
    case 1:
        return LearnPattern.Format();
    default:
        return SensorErrors.Format();
    }
}

// Puts back an object that the browser's storage kept: its text read as its file would be, and its file name
// as it was, empty for one that had no file. FileOk, or the reason the text is refused with nothing changed.
int RestoreObject(int kind, const std::string& text, const std::string& name)
{
    static const char* const Extensions[] = {"img", "pat", "cfg"};
    const std::string path = name.empty() ? std::string("/restore.") + Extensions[kind == 0   ? 0
                                                                                  : kind == 1 ? 1
                                                                                              : 2]
                                          : name;
    int result = WriteTextFileAtomically(path, text);
    if (result == FileOk)
        result = OpenFile(kind, path);
    if (result == FileOk && name.empty())
    {
        if (kind == 0)
            RecognitionSystem.GetNet()->FileName.clear();
        else if (kind == 1)
        {
            // Only Clear empties the set's file name: the samples go back one by one.
            const std::vector<TPatternElem> samples = LearnPattern.Samples();
            LearnPattern.Clear();
            for (const TPatternElem& elem : samples)
                LearnPattern.Add(elem);
        }
        else
            SensorErrors.FileName.clear();
    }
    if (name.empty())
        std::remove(path.c_str());
    return result;
}

// The check set of the evaluation window, read from a file and never trained on.
TLearnPattern& CheckSet = PageCheckSet;

int OpenCheckSet(const std::string& path)
{
    return GuardedFileOperation([&] { return CheckSet.LoadFromFile(path); });
}

int CheckSetCount()
{
    return static_cast<int>(CheckSet.Count());
}

// The evaluation window's numbers for the training set (checkSet false) or the check set, the whole set at
// once, in the layout of EvaluationNumbers.
std::vector<double> EvaluateSet(bool checkSet)
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    const bool usable = net != nullptr && net->IsUsable();
    const TLearnPattern& set = checkSet ? CheckSet : LearnPattern;
    return EvaluationNumbers(usable, usable ? ClassifySamples(*net, set.Samples()) : TConfusion{});
}

std::string LastFileErrorText()
{
    return PageFileErrorText();
}
} // namespace

TLearnPattern PageCheckSet;

EMSCRIPTEN_BINDINGS(glem)
{
    emscripten::register_vector<int>("IntVector");
    emscripten::register_vector<double>("DoubleVector");
    emscripten::function("evaluateSet", &EvaluateSet);
    emscripten::function("openCheckSet", &OpenCheckSet);
    emscripten::function("checkSetCount", &CheckSetCount);
    emscripten::function("start", &Start);
    emscripten::function("paintScene", &PaintScene);
    emscripten::function("stepPeg", &StepPeg);
    emscripten::function("pegState", &PegState);
    emscripten::function("recognize", &Recognize);
    emscripten::function("className", &ClassName);
    emscripten::function("addSample", &AddSample);
    emscripten::function("sampleCount", &SampleCount);
    emscripten::function("newNet", &NewNet);
    emscripten::function("generate", &Generate);
    emscripten::function("learnPass", &LearnPass);
    emscripten::function("lastExcess", &GetLastExcess);
    emscripten::function("setSpreads", &SetSpreads);
    emscripten::function("getSpreads", &GetSpreads);
    emscripten::function("openFile", &OpenFile);
    emscripten::function("saveFile", &SaveFile);
    emscripten::function("fileName", &FileName);
    emscripten::function("lastFileErrorText", &LastFileErrorText);
    emscripten::function("formatObject", &FormatObject);
    emscripten::function("hiddenCount", &HiddenCount);
    emscripten::function("lastRecognition", &LastRecognition);
    emscripten::function("stateName", &StateName);
    emscripten::function("mapRange", &MapRange);
    emscripten::function("mapRows", &MapRows);
    emscripten::function("restoreObject", &RestoreObject);
}
