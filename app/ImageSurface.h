#pragma once
#include <QColor>
#include <QPainter>

#include "app/SceneLook.h"
#include "scene/DrawSurface.h"

class QImage;
class TPaintBox;

// The scene's drawing operations on an image, in the look chosen for it: each scene pixel becomes a
// block of the scale's size and lines grow as thick as the block (twice that, and the corner circles
// twice as wide, in high contrast), drawn
// at the image's own resolution, so the picture stays sharp. No antialiasing, so that drawing a figure
// in the background colour removes exactly what drawing it in colour left.
class TImageSurface : public TDrawSurface
{
  public:
    TImageSurface(QImage& image, TColor background, const TSceneLook& look = {});
    // The scene area's image, its background and its look.
    explicit TImageSurface(TPaintBox& box);

    TColor BackgroundColor() const override; // the colour of the cleared area as shown
    void SetPenColor(TColor color) override;
    void SetFillColor(TColor color) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;

    // Fills the whole image with the background colour.
    void Clear();

    static QColor ToQColor(TColor color);
    // The colour shown for a colour of the scene in the given look.
    static TColor Shown(TColor color, bool highContrast);
    // The width of the lines in image pixels.
    static int LineWidth(const TSceneLook& look);

  private:
    // Where a scene coordinate lies on the image for a pen thicker than one pixel: the middle of a line
    // as thick as the pen, placed over the scene pixel's block. A one-pixel pen draws at the scene's
    // own coordinates, which happens at the designed size only.
    double Place(int coordinate) const;

    QPainter Painter;
    bool HighContrast; // the look's colours
    double Scale;      // image pixels per scene pixel
    int Width;         // the pen's width in image pixels
    TColor Background; // the colour of the cleared area as shown
    QPoint Current;    // the current position of MoveTo and LineTo in scene pixels; (0, 0) at first
};
