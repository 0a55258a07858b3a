#include "app/ClassLegend.h"

#include <QEvent>
#include <QPainter>

#include "app/ClassColors.h"
#include "common/Types.h"

namespace
{
// In pixels: the side of a colour square, the gap before its name and the gap after the name.
constexpr int Swatch = 12;
constexpr int NameGap = 4;
constexpr int EntryGap = 14;
} // namespace

TClassLegend::TClassLegend(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TClassLegend::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 0;
    for (int k = 0; k < ContactClassCount; ++k)
        width += Swatch + NameGap + metrics.horizontalAdvance(ClassName(k)) + EntryGap;
    return QSize(width, std::max(Swatch, metrics.height()) + 4);
}

QSize TClassLegend::minimumSizeHint() const
{
    return sizeHint();
}

QRect TClassLegend::SwatchRect(int contactClass) const
{
    const QFontMetrics metrics(font());
    int x = 0;
    for (int k = 0; k < contactClass; ++k)
        x += Swatch + NameGap + metrics.horizontalAdvance(ClassName(k)) + EntryGap;
    return QRect(x, (height() - Swatch) / 2, Swatch, Swatch);
}

void TClassLegend::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void TClassLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    for (int k = 0; k < ContactClassCount; ++k)
    {
        const QRect swatch = SwatchRect(k);
        // The area of the class on the map, with a sample point of the class on it.
        painter.fillRect(swatch, ClassTint(k));
        // The frame is outline only: the brush of the previous class's dot would fill the square.
        painter.setPen(QColor(0x20, 0x20, 0x20));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        painter.setBrush(ClassColor(k));
        painter.drawEllipse(swatch.center(), Swatch / 4, Swatch / 4);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            QPoint(swatch.right() + 1 + NameGap, (height() + metrics.ascent() - metrics.descent()) / 2),
            ClassName(k));
    }
}
