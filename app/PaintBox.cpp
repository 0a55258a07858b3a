/*
 * Keeps an off-screen image as large as the widget: each paint first emits Paint, so that
 * connected code can draw into Image(), and then copies the exposed part to the screen.
 */
#include "app/PaintBox.h"

#include <QPainter>
#include <QResizeEvent>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    // The image covers every pixel, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& TPaintBox::Image()
{
    if (Buffer.size() != size())
    {
        // A change of size discards the old drawing and starts from the background of the current
        // look.
        Buffer = QImage(size(), QImage::Format_RGB32);
        Buffer.fill(static_cast<QRgb>(SceneLook.HighContrast ? ContrastBackground : FaceColor()));
    }
    return Buffer;
}

const TSceneLook& TPaintBox::Look() const
{
    return SceneLook;
}

void TPaintBox::SetLook(const TSceneLook& look)
{
    SceneLook = look;
    update();
}

TColor TPaintBox::FaceColor() const
{
    return palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    emit Paint();
    QPainter painter(this);
    painter.drawImage(event->rect(), Image(), event->rect());
}

void TPaintBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Image();
}
