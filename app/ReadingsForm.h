#pragma once
#include <QWidget>
#include <deque>

#include "common/Types.h"

class QBarCategoryAxis;
class QBarSet;
class QLineSeries;
class QValueAxis;
namespace Ui
{
class TReadingsForm;
}

// The window "Показания датчика": on every recognition tick while a jog button is held, the reading
// that was classified joins a strip chart of Fx, Fz and My over the last 5 seconds, the peg's contact
// state, the state handed to the sensor and the network's answer are named, and the network's six
// outputs are drawn as bars.
class TReadingsForm : public QWidget
{
    Q_OBJECT

  public:
    explicit TReadingsForm(QWidget* parent = nullptr);
    ~TReadingsForm() override;

    // The recognition tick at the given time in seconds: takes RecognitionSystem.LastReading, the
    // peg's states and the outputs of the current network, which the tick has just computed.
    void RecognitionTick(double seconds, ContactClass recognized);

    // The strip of Fx (0), Fz (1) or My (2): x is the time in seconds before the latest reading.
    QLineSeries* Series(int component) const;
    QBarSet* OutputBar(int output) const; // the bar of output 0 to 5

  protected:
    void changeEvent(QEvent* event) override; // a new language: every text anew

  private:
    void ShowCodeTexts();                          // the charts' words
    void ShowStates(const SensorReading& reading); // the states, the answer and the reading named
    void SetUpStripChart();
    void SetUpOutputChart();
    void FitValueAxis(); // the value axis covers every reading the sensor can give with the spreads

    struct TTimedReading
    {
        double Seconds;        // when it was classified
        SensorReading Reading; // what was classified
    };

    Ui::TReadingsForm* Form;                  // the widgets of ReadingsForm.ui
    std::deque<TTimedReading> History;        // the readings of the last 5 seconds, oldest first
    QLineSeries* Strips[3];                   // Fx, Fz, My against time in seconds
    QBarSet* Bars[6];                         // one bar per output
    QValueAxis* TimeAxis;                     // -5 to 0 seconds
    QValueAxis* ValueAxis;                    // scaled reading units
    QBarCategoryAxis* Categories;             // the one category under the bars
    ContactClass Recognized = NoContactClass; // the answer of the latest tick
};
