#pragma once
#include <QColor>
#include <QPainter>

#include "scene/DrawSurface.h"

class QImage;

// The scene's drawing operations on an image: a one-pixel solid pen, no antialiasing, so that
// drawing a figure in the background colour removes exactly what drawing it in colour left.
class TImageSurface : public TDrawSurface
{
  public:
    TImageSurface(QImage& image, TColor background);

    TColor BackgroundColor() const override;
    void SetPenColor(TColor color) override;
    void SetFillColor(TColor color) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;

    // Fills the whole image with the background colour.
    void Clear();

    static QColor ToQColor(TColor color);

  private:
    QPainter Painter;
    TColor Background; // the colour of the cleared area
    QPoint Current;    // the current position of MoveTo and LineTo; (0, 0) at first
};
