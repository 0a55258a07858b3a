#pragma once
#include <QWidget>
#include <vector>

#include "app/DecisionMapView.h"
#include "app/WorkSlices.h"
#include "common/Types.h"
#include "net/DecisionMap.h"

class QFileDialog;
class TMapPlaneControls;
class QTimer;
namespace Ui
{
class TDecisionMapForm;
}

// The window "Карта решений": the class the current network gives over a plane of the force space,
// with the samples of the set, the nominal readings of the contact states and, while jogging, the
// current reading. The map is computed a few points per tick of a zero-interval timer, as many as fit
// the slice's time, so that the jog ticks and the input of the program keep running whatever the size
// of the network.
class TDecisionMapForm : public QWidget
{
    Q_OBJECT

  public:
    explicit TDecisionMapForm(QWidget* parent = nullptr);
    ~TDecisionMapForm() override;

    // The network, the set or the spreads changed: the map is computed anew, a map under way starting
    // over.
    void Refresh();
    void ShowReading(const SensorReading& reading); // moves the marker of the current reading
    // The places in the set of the samples to ring, those selected in "Выборка"; none clears.
    void SetMarkedSamples(std::vector<std::uint32_t> samples);
    void HideReading();
    bool IsComputing() const;
    void FinishNow(); // computes what is left at once; for scripted use
    // The longest a slice of the computation may run before it yields, in milliseconds.
    void SetSliceBudget(int milliseconds);
    // Writes the picture as PNG through a temporary file; true when the file is complete. A map still
    // being computed is not saved: false, and the reason says so.
    bool SavePicture(const QString& path, QString* reason = nullptr) const;
    int Progress() const; // the share of the map computed, in percent

    void SaveButtonClick(); // asks for a file and saves the picture
    void SliceTimerTimer(); // computes rows until the budget is spent

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ReadAxes();
    void StartComputing();
    void ShowMap(const QString& message); // the computed map, or only the message and the named readings
    void ShowMarks();                     // the marked samples projected onto the plane shown
    ForceAxis ThirdAxis() const;

    Ui::TDecisionMapForm* Form;               // the widgets of DecisionMapForm.ui
    QTimer* SliceTimer;                       // zero interval; runs while a map is computed
    QFileDialog* SaveDialog;                  // "PNG (*.png)"
    TMapPlane Plane;                          // the plane being computed or shown
    TMapPlaneControls* PlaneControls;         // the axis boxes and the slider of the third component
    std::size_t NextCell = 0;                 // the first grid point not computed yet, row by row
    std::size_t NextPoint = 0;                // the drawn samples classified so far
    bool Computing = false;                   // false; grid points or samples are left to compute
    TWorkSlices Slices;                       // 15 ms a slice unless set
    std::vector<ContactClass> Grid;           // Size x Size classes being computed, row 0 the lowest y
    std::vector<TMapPoint> Points;            // the samples classified so far
    std::vector<std::uint32_t> MarkedSamples; // none; the places of the samples to ring
};
