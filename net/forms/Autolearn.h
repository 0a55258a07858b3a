#pragma once
#include <QDialog>
#include <vector>

#include "net/TrainingSession.h"

class QLineSeries;
class QLogValueAxis;
class QTimer;
class QValueAxis;
namespace Ui
{
class TAutoLearnForm;
}

// Trains the network on the sample set, one pass per tick of a 100 ms timer, and plots after each
// pass how far the last stability test was from the tolerance. The teacher can pause, continue, run
// one pass, stop, and limit the passes of a run; after every pass the dialog shows its number, the
// steps, the training time and the share of the set recognised.
class TAutoLearnForm : public QDialog
{
    Q_OBJECT

  public:
    explicit TAutoLearnForm(QWidget* parent = nullptr);
    ~TAutoLearnForm() override;

    void AutoLearnButtonClick(); // clears the label and starts a run
    void PauseButtonClick();     // stops the timer after the pass under way
    void ContinueButtonClick();  // starts the timer again after a pause
    void StepButtonClick();      // one pass at once, then paused
    void StopButtonClick();      // ends the training; the network stays as the last whole pass left it
    void PassLimitEditChanged(int passes); // 0 for no limit
    // The timer's tick: one training pass while running. A finished training stops the timer and says
    // "Обучение завершено". A pass that diverges, finds no memory or has no sample to learn from stops
    // the timer and says why, without a point; every other pass adds the point (number of points so
    // far, LastExcess).
    void AutoLearnTimerTimer();

    const TTrainingSession& Session() const
    {
        return Training;
    }
    // What the legend says for the last value of the curve.
    static QString LegendText(double excess);
    // The figures of the pass line, "Проход 3 · шагов 120 · 0,4 с · распознано 75,0 %".
    static QString PassText(const TPassReport& report);

  signals:
    void PassFinished(); // after every pass that adds a point, once its point is added

  public:
    QLineSeries* Series1;   // the green line of LastExcess per pass; the legend names its last value
    QTimer* AutoLearnTimer; // 100 ms, running exactly while the session runs

  protected:
    void changeEvent(QEvent* event) override; // a new language: every text anew, the curve kept

  private:
    // A flat silver chart: one green line, the pass number on top titled "Обучение", the excess on a
    // logarithmic axis at the left, and a legend below that names the last value.
    void SetupChart();
    void ShowPass(const TPassReport& report); // the point, the figures and the outcome of one pass
    void AppendPoint(double value);
    void FitValueAxis();   // the value axis to whole decades around the points, which it replots if needed
    void UpdateControls(); // the timer and the buttons as the session's state wants them
    void SayOutcome(const TPassReport& report);

    Ui::TAutoLearnForm* Form;   // the widgets of Autolearn.ui
    TTrainingSession Training;  // the passes of this opening of the dialog
    QValueAxis* AxisX;          // the pass number, drawn on top with the title "Обучение"
    QLogValueAxis* AxisY;       // LastExcess, logarithmic
    TPassReport LastReport;     // the figures of the latest pass shown
    std::vector<double> Values; // empty; LastExcess of every point, as the curve's points may differ
    double Floor = 0.0;         // 0; the bottom of the value axis, where points of no excess are drawn
};

// The training dialog while it is shown, otherwise none.
extern TAutoLearnForm* AutoLearnForm;
