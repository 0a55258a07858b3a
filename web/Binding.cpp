// The page's view of the core: the only code that knows both WebAssembly and the core. Every rule stays in
// the core; this file turns its calls into functions the page's scripts can call, and the scene's drawing
// into a list of surface calls that the page replays onto its canvas. Files pass through emscripten's file
// system in memory: the page writes the bytes the user chose there and reads back the bytes a save wrote.
#include <emscripten/bind.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/FileErrorText.h"
#include "common/FileError.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "common/Types.h"
#include "net/NetParams.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/DrawSurface.h"
#include "scene/HolePart.h"
#include "scene/Peg.h"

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
        return GuardedFileOperation([&] { return LearnPattern.LoadFromFile(path); });
    default:
        return GuardedFileOperation([&] { return SensorErrors.LoadFromFile(path); });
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

std::string LastFileErrorText()
{
    return DescribeFileError(LastFileError());
}
} // namespace

EMSCRIPTEN_BINDINGS(glem)
{
    emscripten::register_vector<int>("IntVector");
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
}
