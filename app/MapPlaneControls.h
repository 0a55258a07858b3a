#pragma once
#include <QObject>

#include "net/DecisionMap.h"

class QComboBox;
class QLabel;
class QSlider;

// The controls that choose the plane of a map, as "Карта решений" and "Устройство сети" both have
// them: two boxes for the axes, which never name the same component, and a slider with its label for
// the third component, in whole steps from 0 over the range the sensor gives with the current spreads.
class TMapPlaneControls : public QObject
{
    Q_OBJECT

  public:
    // Fills the boxes with Fx, Fz and My, chooses Fx against Fz and the third component 0.
    TMapPlaneControls(QComboBox* xAxisBox, QComboBox* yAxisBox, QSlider* fixedSlider, QLabel* fixedLabel,
                      QObject* parent);

    // The axes and the third component chosen, the axes' ranges those of every reading for the current
    // spreads with a margin at each end; plane.Size stays as it is. The slider follows the spreads.
    void ReadPlane(TMapPlane& plane);
    ForceAxis ThirdAxis() const; // the component that neither box names

    void XAxisBoxChange(); // the other box gives up the axis chosen here
    void YAxisBoxChange();
    void FixedSliderChange(); // the value of the third component

  signals:
    void PlaneChanged(); // an axis or the third component was changed by the user

  private:
    void SetUpSlider();
    float SliderStep() const; // the third component's change per slider position
    void ShowFixedValue();

    QComboBox* XAxisBox;
    QComboBox* YAxisBox;
    QSlider* FixedSlider;
    QLabel* FixedLabel;
    ForceAxis XAxis = ForceAxis::Fx; // Fx; the axes as last read, for the box that gives its axis up
    ForceAxis YAxis = ForceAxis::Fz; // Fz
    TAxisRange FixedRange;           // the third component's range for the spreads
    float FixedValue = 0.0f;         // 0; the third component, a whole number of slider steps
};
