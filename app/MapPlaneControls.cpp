#include "app/MapPlaneControls.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "samples/SensorErrorSettings.h"

namespace
{
// The slider divides the third component's range into about this many steps.
constexpr int SliderSteps = 100;
// Room beyond the sensor's range on each side, as a share of the range, so that the readings at its
// ends are drawn whole.
constexpr float RangeMargin = 0.05f;

TAxisRange Widened(const TAxisRange& range)
{
    const float margin = (range.Max - range.Min) * RangeMargin;
    return {range.Min - margin, range.Max + margin};
}
} // namespace

TMapPlaneControls::TMapPlaneControls(QComboBox* xAxisBox, QComboBox* yAxisBox, QSlider* fixedSlider,
                                     QLabel* fixedLabel, QObject* parent)
    : QObject(parent), XAxisBox(xAxisBox), YAxisBox(yAxisBox), FixedSlider(fixedSlider),
      FixedLabel(fixedLabel)
{
    for (int axis = 0; axis < ForceAxisCount; ++axis)
    {
        const QString name = QString::fromLatin1(ForceAxisName(static_cast<ForceAxis>(axis)));
        XAxisBox->addItem(name);
        YAxisBox->addItem(name);
    }
    XAxisBox->setCurrentIndex(static_cast<int>(ForceAxis::Fx));
    YAxisBox->setCurrentIndex(static_cast<int>(ForceAxis::Fz));
    TMapPlane plane;
    ReadPlane(plane);
    connect(XAxisBox, &QComboBox::currentIndexChanged, this, &TMapPlaneControls::XAxisBoxChange);
    connect(YAxisBox, &QComboBox::currentIndexChanged, this, &TMapPlaneControls::YAxisBoxChange);
    connect(FixedSlider, &QSlider::valueChanged, this, &TMapPlaneControls::FixedSliderChange);
}

ForceAxis TMapPlaneControls::ThirdAxis() const
{
    return static_cast<ForceAxis>(3 - static_cast<int>(XAxis) - static_cast<int>(YAxis));
}

void TMapPlaneControls::ReadPlane(TMapPlane& plane)
{
    XAxis = static_cast<ForceAxis>(XAxisBox->currentIndex());
    YAxis = static_cast<ForceAxis>(YAxisBox->currentIndex());
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    plane.XAxis = XAxis;
    plane.YAxis = YAxis;
    plane.XRange = Widened(SensorRange(XAxis, fx, fz, my));
    plane.YRange = Widened(SensorRange(YAxis, fx, fz, my));
    FixedRange = SensorRange(ThirdAxis(), fx, fz, my);
    SetUpSlider();
    plane.Fixed = FixedValue;
}

float TMapPlaneControls::SliderStep() const
{
    // The range always holds a nominal reading other than 0, so it is wider than 0 and finite for any
    // spread a settings file can give; the guard keeps the slider usable if it were not.
    const float step = (FixedRange.Max - FixedRange.Min) / SliderSteps;
    return std::isfinite(step) && step > 0.0f ? step : 1.0f;
}

void TMapPlaneControls::SetUpSlider()
{
    // Whole steps from 0, so that the reading without force, 0, is always one of the positions.
    const float step = SliderStep();
    const int low = static_cast<int>(std::floor(FixedRange.Min / step));
    const int high = static_cast<int>(std::ceil(FixedRange.Max / step));
    const int position = std::clamp(static_cast<int>(std::lround(FixedValue / step)), low, high);
    const QSignalBlocker blocker(FixedSlider);
    FixedSlider->setRange(low, high);
    FixedSlider->setValue(position);
    FixedValue = static_cast<float>(position) * step;
    ShowFixedValue();
}

void TMapPlaneControls::ShowFixedValue()
{
    FixedLabel->setText(QStringLiteral("%1 = %2 о. е.")
                            .arg(QString::fromLatin1(ForceAxisName(ThirdAxis())))
                            .arg(static_cast<double>(FixedValue), 0, 'f', 3));
}

void TMapPlaneControls::XAxisBoxChange()
{
    // The two axes stay different: the vertical one takes the axis that the horizontal one left.
    if (XAxisBox->currentIndex() == YAxisBox->currentIndex())
    {
        const QSignalBlocker blocker(YAxisBox);
        YAxisBox->setCurrentIndex(static_cast<int>(XAxis));
    }
    FixedValue = 0.0f;
    emit PlaneChanged();
}

void TMapPlaneControls::YAxisBoxChange()
{
    if (XAxisBox->currentIndex() == YAxisBox->currentIndex())
    {
        const QSignalBlocker blocker(XAxisBox);
        XAxisBox->setCurrentIndex(static_cast<int>(YAxis));
    }
    FixedValue = 0.0f;
    emit PlaneChanged();
}

void TMapPlaneControls::FixedSliderChange()
{
    FixedValue = static_cast<float>(FixedSlider->value()) * SliderStep();
    ShowFixedValue();
    emit PlaneChanged();
}
