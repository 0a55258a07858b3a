#pragma once
#include <QDialog>

class QLineSeries;
class QTimer;
class QValueAxis;
namespace Ui
{
class TAutoLearnForm;
}

// Trains the network on the sample set, one pass per tick of a 100 ms timer, and plots after each
// pass how far the last stability test was from the tolerance.
class TAutoLearnForm : public QDialog
{
    Q_OBJECT

  public:
    explicit TAutoLearnForm(QWidget* parent = nullptr);
    ~TAutoLearnForm() override;

    void AutoLearnButtonClick(); // clears the label and starts the timer
    // One training pass; a finished training stops the timer and says "Обучение завершено". A pass
    // that diverges, finds no memory or has no sample to learn from stops the timer and says why,
    // without a point; every other pass adds the point (number of points so far, LastExcess).
    void AutoLearnTimerTimer();

  signals:
    void PassFinished(); // after every pass of the timer, once its point is added

  public:
    QLineSeries* Series1;   // the green line of LastExcess per pass; the legend shows its last value
    QTimer* AutoLearnTimer; // 100 ms, stopped until the button is pressed

  private:
    // A flat silver chart: one green line, the pass number on top titled "Обучение", the value
    // axis hidden, and a legend with the last value.
    void SetupChart();
    void AppendPoint(double value);
    void Finish(const QString& text); // stops the timer and shows the text on the chart

    Ui::TAutoLearnForm* Form; // the widgets of Autolearn.ui
    QValueAxis* AxisX;        // the pass number, drawn on top with the title "Обучение"
    QValueAxis* AxisY;        // LastExcess, hidden
    double Lowest = 0.0;      // the smallest value in the series
    double Highest = 0.0;     // the largest value in the series
    int PassCount = 0;        // the passes run since the dialog opened
};

// The training dialog while it is shown, otherwise none.
extern TAutoLearnForm* AutoLearnForm;
