#include "app/ViewScreenshots.h"

#include <QApplication>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTimer>

#include "app/DecisionMapForm.h"
#include "app/EvaluationForm.h"
#include "app/Main.h"
#include "app/ReadingsForm.h"
#include "app/ViewWindows.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

namespace
{
// A network small enough to train in a moment, on sets with some noise.
constexpr std::uint32_t HiddenCount = 20;
constexpr std::int32_t TrainingCount = 300;
constexpr std::int32_t CheckCount = 200;
constexpr std::uint32_t Spread = 10;
constexpr int Passes = 60;
// The jog: the step tick is 1 ms and the recognition tick 10 ms.
constexpr int StepsPerRecognition = 10;
constexpr double RecognitionSeconds = 0.01;

bool Save(QWidget* window, const QString& path)
{
    window->show();
    QApplication::processEvents();
    return window->grab().save(path);
}

// Trains a fresh network once per run while the evaluation window watches, with a check set
// generated first and read back from its file, as a user would keep it. The evaluation and the map
// show the same network.
bool PrepareTrainedNetwork(TMainForm& mainForm)
{
    static QTemporaryDir folder;
    static bool prepared = false;
    if (prepared)
        return true;
    prepared = true;
    if (!folder.isValid())
        return false;
    SensorErrors.SetMistakes(Spread, Spread, Spread);
    LearnPattern.Generate(CheckCount);
    const QString checkPath = folder.filePath(QStringLiteral("check.pat"));
    if (LearnPattern.SaveToFile(checkPath.toStdString()) != 0)
        return false;
    TEvaluationForm* evaluation = mainForm.Views()->Evaluation();
    evaluation->show();
    if (evaluation->LoadCheckSet(checkPath) != 0)
        return false;

    RecognitionSystem.NewNet(HiddenCount);
    mainForm.Views()->NetworkChanged();
    LearnPattern.Generate(TrainingCount);
    mainForm.Views()->SamplesChanged();
    TAutoLearnForm dialog(&mainForm);
    mainForm.Views()->WatchTraining(&dialog);
    dialog.AutoLearnButtonClick();
    for (int pass = 0; pass < Passes && dialog.AutoLearnTimer->isActive(); ++pass)
        dialog.AutoLearnTimerTimer();
    dialog.AutoLearnTimer->stop();
    return true;
}
} // namespace

bool SaveEvaluationScreenshot(TMainForm& mainForm, const QString& path)
{
    return PrepareTrainedNetwork(mainForm) && Save(mainForm.Views()->Evaluation(), path);
}

bool SaveMapScreenshot(TMainForm& mainForm, const QString& path)
{
    if (!PrepareTrainedNetwork(mainForm))
        return false;
    TDecisionMapForm* window = mainForm.Views()->Map();
    window->show();
    window->FinishNow();
    // The marker of a reading taken in one-point contact.
    const ContactState state = Peg.ReportedState;
    Peg.ReportedState = ContactState::LeftOnePoint;
    RecognitionSystem.Recognize();
    Peg.ReportedState = state;
    window->ShowReading(RecognitionSystem.LastReading);
    return Save(window, path);
}

bool SaveReadingsScreenshot(TMainForm& mainForm, const QString& path)
{
    SensorErrors.SetMistakes(Spread, Spread, Spread);
    TReadingsForm* window = mainForm.Views()->Readings();
    window->show();
    double seconds = 0.0;
    const auto jog = [&](ControlMode mode, MotionCommand command, int ticks) {
        for (int tick = 0; tick < ticks; ++tick)
        {
            for (int step = 0; step < StepsPerRecognition; ++step)
                Peg.Step(mode, command);
            seconds += RecognitionSeconds;
            window->RecognitionTick(seconds, RecognitionSystem.Recognize());
        }
    };
    jog(ControlMode::XYMode, MotionCommand::Down, 300);
    jog(ControlMode::XYMode, MotionCommand::Right, 200);
    jog(ControlMode::GripperMode, MotionCommand::Down, 300);
    return Save(window, path);
}
