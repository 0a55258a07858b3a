#include "app/ViewScreenshots.h"

#include <QApplication>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTimer>

#include "app/DecisionMapForm.h"
#include "app/EvaluationForm.h"
#include "app/HelpForm.h"
#include "app/Main.h"
#include "app/NetworkViewForm.h"
#include "app/ReadingsForm.h"
#include "app/SampleSetForm.h"
#include "app/SampleSetModel.h"
#include "app/ViewWindows.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

namespace
{
// A network small enough to train in a moment.
constexpr std::uint32_t HiddenCount = 4;
constexpr std::int32_t TrainingCount = 300;
constexpr std::int32_t CheckCount = 200;
// Wide spreads in training make the classes overlap, so the curves have something to show.
constexpr std::uint32_t TrainingSpread = 150;
constexpr std::uint32_t JogSpread = 10;
constexpr int Passes = 60;
// The recognition tick, in seconds.
constexpr double RecognitionSeconds = 0.01;

// Holds a jog button in X-Y mode for at most the given steps, until the peg reaches the state.
void JogUntil(MotionCommand command, int steps, ContactState state)
{
    for (int step = 0; step < steps && Peg.State != state; ++step)
        Peg.Step(ControlMode::XYMode, command);
}

// The main window in the look, with the class the network gives for the peg's state.
QPixmap MainWindowPicture(TMainForm& mainForm, const TSceneLook& look)
{
    mainForm.ApplySceneLook(look);
    mainForm.RecognizeTimerTimer();
    QApplication::processEvents();
    return mainForm.grab();
}

QPixmap Picture(QWidget* window)
{
    window->show();
    QApplication::processEvents();
    return window->grab();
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
    SensorErrors.SetMistakes(TrainingSpread, TrainingSpread, TrainingSpread);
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

// One recognition tick of a reading in one-point contact, the peg left where it is.
void RecognizeOnePointContact()
{
    const ContactState state = Peg.ReportedState;
    Peg.ReportedState = ContactState::LeftOnePoint;
    RecognitionSystem.Recognize();
    Peg.ReportedState = state;
}
} // namespace

QPixmap EvaluationScreenshot(TMainForm& mainForm)
{
    return PrepareTrainedNetwork(mainForm) ? Picture(mainForm.Views()->Evaluation()) : QPixmap();
}

QPixmap MapScreenshot(TMainForm& mainForm)
{
    if (!PrepareTrainedNetwork(mainForm))
        return {};
    TDecisionMapForm* window = mainForm.Views()->Map();
    window->show();
    window->FinishNow();
    // The marker of a reading taken in one-point contact.
    RecognizeOnePointContact();
    window->ShowReading(RecognitionSystem.LastReading);
    return Picture(window);
}

QPixmap NetworkScreenshot(TMainForm& mainForm)
{
    if (!PrepareTrainedNetwork(mainForm))
        return {};
    TNetworkViewForm* window = mainForm.Views()->Network();
    window->show();
    window->Refresh();
    window->ChooseNeuron(1, 0);
    RecognizeOnePointContact();
    window->ShowActivations();
    return Picture(window);
}

QPixmap SamplesScreenshot(TMainForm& mainForm)
{
    if (!PrepareTrainedNetwork(mainForm))
        return {};
    TSampleSetForm* window = mainForm.Views()->Samples();
    window->show();
    window->Refresh();
    std::vector<std::uint32_t> wrong;
    for (int row = 0; row < window->Model()->rowCount(); ++row)
        if (window->Model()
                ->index(row, TSampleSetModel::AnswerColumn)
                .data(TSampleSetModel::MismatchRole)
                .toBool())
            wrong.push_back(window->Model()->SampleAt(row));
    // The first of them in view, so that the picture shows a mark.
    window->ShowPicked(wrong, TSampleSetModel::AllClasses);
    return Picture(window);
}

QPixmap ReadingsScreenshot(TMainForm& mainForm)
{
    SensorErrors.SetMistakes(JogSpread, JogSpread, JogSpread);
    TReadingsForm* window = mainForm.Views()->Readings();
    window->show();
    // Down onto the surface, over the chamfer into one-point contact, a turn that frees the peg, and
    // down again into two-point contact; one step per recognition tick, slower than the real jog, so
    // that the 5 seconds of the strip hold the whole way.
    double seconds = 0.0;
    const auto jog = [&](MotionCommand command, int ticks) {
        for (int tick = 0; tick < ticks; ++tick)
        {
            Peg.Step(ControlMode::XYMode, command);
            seconds += RecognitionSeconds;
            window->RecognitionTick(seconds, RecognitionSystem.Recognize());
        }
    };
    jog(MotionCommand::Down, 190);
    jog(MotionCommand::AntiClockWise, 150);
    jog(MotionCommand::Down, 80);
    return Picture(window);
}

QPixmap ScaledSceneScreenshot(TMainForm& mainForm)
{
    Peg = TPeg{};
    JogUntil(MotionCommand::Down, 400, ContactState::LeftOnePoint);
    return MainWindowPicture(mainForm, TSceneLook{200, false});
}

QPixmap ContrastScreenshot(TMainForm& mainForm)
{
    // Tilted first and moved over the hole, the peg meets the hole's left edge with its left side while
    // its lower-right corner presses on the right wall.
    Peg = TPeg{};
    JogUntil(MotionCommand::ClockWise, 100, ContactState::LeftTwoPoint);
    JogUntil(MotionCommand::Right, 60, ContactState::LeftTwoPoint);
    JogUntil(MotionCommand::Down, 600, ContactState::LeftTwoPoint);
    return MainWindowPicture(mainForm, TSceneLook{100, true});
}

QPixmap HelpScreenshot(TMainForm& mainForm)
{
    mainForm.HelpContents();
    auto* window = mainForm.findChild<THelpForm*>();
    return window != nullptr ? Picture(window) : QPixmap();
}
