#pragma once
#include <QWidget>
#include <vector>

#include "app/DecisionMapView.h"
#include "common/Types.h"
#include "net/DecisionMap.h"

class QFileDialog;
class QTimer;
namespace Ui
{
class TDecisionMapForm;
}

// The window "Карта решений": the class the current network gives over a plane of the force space,
// with the samples of the set, the nominal readings of the contact states and, while jogging, the
// current reading. The map is computed a few rows per tick of a zero-interval timer, so that the jog
// ticks of the main window keep running while it grows.
class TDecisionMapForm : public QWidget
{
    Q_OBJECT

  public:
    explicit TDecisionMapForm(QWidget* parent = nullptr);
    ~TDecisionMapForm() override;

    // The network, the set or the spreads changed: the map is computed anew. A change while a map is
    // being computed lets that map finish first, then computes another one.
    void Refresh();
    void ShowReading(const SensorReading& reading); // moves the marker of the current reading
    // The places in the set of the samples to ring, those selected in "Выборка"; none clears.
    void SetMarkedSamples(std::vector<std::uint32_t> samples);
    void HideReading();
    bool IsComputing() const;
    void FinishNow(); // computes what is left at once; for scripted use
    // The longest a slice of the computation may run before it yields, in milliseconds.
    void SetSliceBudget(int milliseconds);
    // Writes the picture as PNG through a temporary file; true when the file is complete.
    bool SavePicture(const QString& path, QString* reason = nullptr) const;

    void XAxisBoxChange(); // the other box gives up the axis chosen here
    void YAxisBoxChange();
    void FixedSliderChange(); // the value of the third component
    void SaveButtonClick();   // asks for a file and saves the picture
    void SliceTimerTimer();   // computes rows until the budget is spent

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ReadAxes();
    void SetUpSlider();
    float SliderStep() const; // the third component's change per slider position
    void StartComputing();
    void ShowMap(const QString& message); // the computed map, or only the message and the named readings
    void ShowFixedValue();
    void ShowMarks(); // the marked samples projected onto the plane shown
    ForceAxis ThirdAxis() const;

    Ui::TDecisionMapForm* Form;               // the widgets of DecisionMapForm.ui
    QTimer* SliceTimer;                       // zero interval; runs while a map is computed
    QFileDialog* SaveDialog;                  // "PNG (*.png)"
    TMapPlane Plane;                          // the plane being computed or shown
    TAxisRange FixedRange;                    // the third component's range for the spreads
    float FixedValue = 0.0f;                  // 0; the third component, a whole number of slider steps
    std::uint32_t NextRow = 0;                // the first row not computed yet
    std::size_t NextPoint = 0;                // the drawn samples classified so far
    bool Computing = false;                   // false; rows are left to compute
    bool Pending = false;                     // false; something changed during the computation
    int SliceBudgetMs;                        // 15 unless set
    std::vector<ContactClass> Grid;           // Size x Size classes being computed, row 0 the lowest y
    std::vector<TMapPoint> Points;            // the samples classified so far
    std::vector<std::uint32_t> MarkedSamples; // none; the places of the samples to ring
};
