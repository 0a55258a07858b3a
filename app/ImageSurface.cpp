#include "app/ImageSurface.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "app/PaintBox.h"

TImageSurface::TImageSurface(QImage& image, TColor background, const TSceneLook& look)
    : Painter(&image), HighContrast(look.HighContrast), Scale(look.ScalePercent / 100.0),
      Width(LineWidth(look)), Background(look.HighContrast ? ContrastBackground : background)
{
    Painter.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel line leaves out its last pixel, as the desktop canvas the scene was drawn for does;
    // thicker lines reach over their ends by half their width, so that the sides of a figure meet
    // without a notch at the corners.
    const Qt::PenCapStyle cap = Width == 1 ? Qt::FlatCap : Qt::SquareCap;
    Painter.setPen(QPen(ToQColor(Shown(White, HighContrast)), Width, Qt::SolidLine, cap, Qt::MiterJoin));
    Painter.setBrush(ToQColor(Shown(White, HighContrast)));
}

TImageSurface::TImageSurface(TPaintBox& box) : TImageSurface(box.Image(), box.FaceColor(), box.Look())
{
}

QColor TImageSurface::ToQColor(TColor color)
{
    return QColor::fromRgb(static_cast<QRgb>(color & 0xFFFFFFu));
}

TColor TImageSurface::Shown(TColor color, bool highContrast)
{
    if (!highContrast)
        return color;
    switch (color)
    {
    case Red:
        return ContrastRed;
    case Green:
        return ContrastGreen;
    default:
        return color;
    }
}

int TImageSurface::LineWidth(const TSceneLook& look)
{
    const int thickness = look.HighContrast ? 2 : 1;
    return std::max(1, static_cast<int>(std::lround(look.ScalePercent / 100.0 * thickness)));
}

double TImageSurface::Place(int coordinate) const
{
    // A thicker pen covers half its width on each side of the middle; its first row starts at a whole
    // pixel, centred over the block as nearly as whole pixels allow.
    const double first = std::floor(coordinate * Scale + (Scale - Width) / 2.0 + 0.5);
    return first + Width / 2.0;
}

TColor TImageSurface::BackgroundColor() const
{
    return Background;
}

void TImageSurface::SetPenColor(TColor color)
{
    QPen pen = Painter.pen();
    pen.setColor(ToQColor(Shown(color, HighContrast)));
    Painter.setPen(pen);
}

void TImageSurface::SetFillColor(TColor color)
{
    Painter.setBrush(ToQColor(Shown(color, HighContrast)));
}

void TImageSurface::MoveTo(int x, int y)
{
    Current = QPoint(x, y);
}

void TImageSurface::LineTo(int x, int y)
{
    if (Width == 1)
        Painter.drawLine(Current, QPoint(x, y));
    else
        Painter.drawLine(QPointF(Place(Current.x()), Place(Current.y())), QPointF(Place(x), Place(y)));
    Current = QPoint(x, y);
}

void TImageSurface::Ellipse(int x1, int y1, int x2, int y2)
{
    // The box's right and bottom edges lie outside the figure, as on the desktop canvas the scene was
    // drawn for; Qt's outline adds one pixel to the rectangle's size.
    if (Width == 1)
    {
        Painter.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)));
        return;
    }
    // In high contrast the corner circles are twice as wide about the same centre: with the thicker pen
    // a circle of the designed size would be a dot whose colour cannot be told from afar.
    if (HighContrast)
    {
        const int growX = (x2 - x1) / 2;
        const int growY = (y2 - y1) / 2;
        x1 -= growX;
        x2 += growX;
        y1 -= growY;
        y2 += growY;
    }
    // The outline's outer edge runs along the blocks of the box's corners; the pen's middle lies half
    // its width inside.
    const double left = std::floor(x1 * Scale + 0.5);
    const double top = std::floor(y1 * Scale + 0.5);
    const double right = std::floor(x2 * Scale + 0.5);
    const double bottom = std::floor(y2 * Scale + 0.5);
    const double half = Width / 2.0;
    Painter.drawEllipse(QRectF(left + half, top + half, std::max(0.0, right - left - Width),
                               std::max(0.0, bottom - top - Width)));
}

void TImageSurface::Clear()
{
    const QPaintDevice* device = Painter.device();
    Painter.fillRect(QRect(0, 0, device->width(), device->height()), ToQColor(Background));
}
