// The training dialog's view of the core: one training session per opening of the dialog, worked in
// parts of a given number of samples so that the page never waits long for a pass, and the numbers the
// dialog writes in the desktop's form. Every rule of the session stays in the core.
#include <emscripten/bind.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "net/NetParams.h"
#include "net/RecognitionSystem.h"
#include "net/TrainingSession.h"
#include "samples/LearnPattern.h"

namespace
{
std::unique_ptr<TTrainingSession> Session;

// A new session for a new opening of the dialog; a pass that the last one left under way is abandoned.
void TrainingOpen()
{
    if (Session != nullptr)
        Session->Stop();
    Session = std::make_unique<TTrainingSession>(RecognitionSystem, LearnPattern);
}

TTrainingSession& Current()
{
    if (Session == nullptr)
        TrainingOpen();
    return *Session;
}

void TrainingStart()
{
    Current().Start();
}

void TrainingPause()
{
    Current().Pause();
}

void TrainingContinue()
{
    Current().Continue();
}

void TrainingStop()
{
    Current().Stop();
}

void TrainingBeginStep()
{
    Current().BeginStep();
}

void TrainingSetPassLimit(int passes)
{
    Current().SetPassLimit(static_cast<std::uint32_t>(std::max(0, passes)));
}

// Where the session stands: its state, its outcome, whether a pass is under way, the passes, the steps,
// the seconds so far, and whether the pass under way is still training (rather than recognising the set).
std::vector<double> SessionFigures()
{
    const TTrainingSession& session = Current();
    return {static_cast<double>(session.GetState()),       static_cast<double>(session.GetOutcome()),
            session.IsPassUnderWay() ? 1.0 : 0.0,          static_cast<double>(session.GetPasses()),
            static_cast<double>(session.GetSteps()),       session.GetSeconds(),
            RecognitionSystem.IsPassUnderWay() ? 1.0 : 0.0};
}

// One part of at most samples samples: the work it did (a TrainingWork), the figures of SessionFigures,
// and after a pass that ended its report: the pass, the steps, the seconds, whether the share recognised
// is known and the share, whether the pass is plotted, its outcome, the excess it leaves and the steps of
// the pass itself.
std::vector<double> WorkPart(int samples)
{
    TPassReport report;
    const TrainingWork work = Current().Work(static_cast<std::uint32_t>(std::max(1, samples)), report);
    std::vector<double> figures = {static_cast<double>(work)};
    const std::vector<double> session = SessionFigures();
    figures.insert(figures.end(), session.begin(), session.end());
    if (work == TrainingWork::PassEnded)
        figures.insert(figures.end(), {static_cast<double>(report.Pass), static_cast<double>(report.Steps),
                                       report.Seconds, report.Recognised.Defined ? 1.0 : 0.0,
                                       report.Recognised.Value, report.Plotted ? 1.0 : 0.0,
                                       static_cast<double>(report.Outcome), static_cast<double>(LastExcess),
                                       static_cast<double>(RecognitionSystem.GetPassSteps())});
    return figures;
}

std::string Printed(const char* format, double value)
{
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The excess as the legend writes it: three significant digits, "9.67e-05".
std::string ExcessText(double excess)
{
    return Printed("%.3g", excess);
}

// The tolerance in effect as the tooltip of the stop rule names it: six significant digits.
std::string ToleranceText()
{
    return Printed("%.6g", static_cast<double>(Tolerance));
}
} // namespace

EMSCRIPTEN_BINDINGS(glem_training)
{
    emscripten::function("trainingOpen", &TrainingOpen);
    emscripten::function("trainingStart", &TrainingStart);
    emscripten::function("trainingPause", &TrainingPause);
    emscripten::function("trainingContinue", &TrainingContinue);
    emscripten::function("trainingStop", &TrainingStop);
    emscripten::function("trainingBeginStep", &TrainingBeginStep);
    emscripten::function("trainingSetPassLimit", &TrainingSetPassLimit);
    emscripten::function("trainingFigures", &SessionFigures);
    emscripten::function("trainingWork", &WorkPart);
    emscripten::function("trainingExcessText", &ExcessText);
    emscripten::function("trainingToleranceText", &ToleranceText);
}
