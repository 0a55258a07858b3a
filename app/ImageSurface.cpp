#include "app/ImageSurface.h"

#include <QImage>

TImageSurface::TImageSurface(QImage& image, TColor background) : Painter(&image), Background(background)
{
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QPen(ToQColor(White), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    Painter.setBrush(ToQColor(White));
}

QColor TImageSurface::ToQColor(TColor color)
{
    return QColor::fromRgb(static_cast<QRgb>(color & 0xFFFFFFu));
}

TColor TImageSurface::BackgroundColor() const
{
    return Background;
}

void TImageSurface::SetPenColor(TColor color)
{
    QPen pen = Painter.pen();
    pen.setColor(ToQColor(color));
    Painter.setPen(pen);
}

void TImageSurface::SetFillColor(TColor color)
{
    Painter.setBrush(ToQColor(color));
}

void TImageSurface::MoveTo(int x, int y)
{
    Current = QPoint(x, y);
}

void TImageSurface::LineTo(int x, int y)
{
    const QPoint target(x, y);
    Painter.drawLine(Current, target);
    Current = target;
}

void TImageSurface::Ellipse(int x1, int y1, int x2, int y2)
{
    // The box's right and bottom edges lie outside the figure, as on the desktop canvas the scene was
    // drawn for; Qt's outline adds one pixel to the rectangle's size.
    Painter.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)));
}

void TImageSurface::Clear()
{
    const QPaintDevice* device = Painter.device();
    Painter.fillRect(QRect(0, 0, device->width(), device->height()), ToQColor(Background));
}
