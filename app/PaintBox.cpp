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
        Buffer = QImage(size(), QImage::Format_RGB32);
        Buffer.fill(palette().color(QPalette::Button));
    }
    return Buffer;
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
