#pragma once
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "common/Types.h"
#include "net/DecisionMap.h"

// A sample drawn over the map at its two components on the map's axes.
struct TMapPoint
{
    QPointF Value;              // (x, y) in scaled reading units
    int Label = 0;              // the sample's label; its colour
    bool Misclassified = false; // the network gives another class; drawn with a cross
};

// A named place on the map, such as the nominal reading of a contact state.
struct TMapLabel
{
    QPointF Value; // (x, y) in scaled reading units
    QString Name;  // drawn beside a diamond
};

// At most this many samples are classified and drawn, so that drawing them stays well within a
// repaint tick; a larger set is thinned evenly.
constexpr std::size_t MaxDrawnPoints = 4000;

// The text of an axis value on a grid of this step: written out up to five digits before the point
// ("0.25", "-1500"), and beyond that as a mantissa and a power of ten ("2·10⁷"), so that a label is
// never wider than the room beside the plot.
QString TickLabel(double value, double step);

// The decision map as a picture: the class of every grid point as a tinted square, the axes with
// their values, and over it the samples, the named readings and the marker of the current reading.
// All but the marker is kept as an image, so that moving the marker on every recognition tick costs
// one copy of it.
// Grid column c is centred on the value MapCoordinate(XRange, Size, c), so the image reaches half a
// cell beyond each range end.
class TDecisionMapView : public QWidget
{
    Q_OBJECT

  public:
    explicit TDecisionMapView(QWidget* parent = nullptr);

    // A complete map: Size x Size classes row by row, row 0 at the bottom (the lowest y), and what is
    // drawn over it. A classes vector of another length leaves the grid white.
    void SetMap(const TMapPlane& plane, const std::vector<ContactClass>& classes,
                std::vector<TMapPoint> points, std::vector<TMapLabel> labels);
    void SetMarker(std::optional<QPointF> value); // the jog marker; none hides it
    // The samples selected in the window "Выборка", (x, y) in scaled reading units; ringed over the map.
    void SetMarks(std::vector<QPointF> values);
    void SetMessage(const QString& message); // drawn over the plot when not empty

    QRect PlotRect() const;               // the square the grid fills, in widget pixels
    QPointF PixelOf(QPointF value) const; // widget position of a value pair
    const TMapPlane& Plane() const;
    const QImage& Classes() const; // Size x Size tints, top row = highest y
    const std::optional<QPointF>& Marker() const;
    const std::vector<TMapPoint>& MapPoints() const;
    const std::vector<TMapLabel>& MapLabels() const;
    const std::vector<QPointF>& Marks() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void DrawPicture(QPainter& painter) const; // everything but the marker
    void DrawAxes(QPainter& painter, const QRect& plot) const;
    void DrawPoints(QPainter& painter) const;
    void DrawLabels(QPainter& painter) const;
    void DrawMarks(QPainter& painter) const;
    void DrawMarker(QPainter& painter) const;
    double HalfCell(const TAxisRange& range) const; // half a grid step of a range

    TMapPlane MapPlane;                // the plane shown; Size 0 until the first SetMap
    QImage ClassImage;                 // the tints of the rows computed so far, white elsewhere
    std::vector<TMapPoint> Points;     // the samples of the set
    std::vector<TMapLabel> Labels;     // the nominal readings
    std::vector<QPointF> MarkedValues; // the selected samples; none
    std::optional<QPointF> Current;    // the reading of the latest recognition tick while jogging
    QString Message;                   // empty, or a note such as "Нет сети"
    QImage Picture;                    // DrawPicture at the widget's size; the marker moves over it
    bool PictureStale = true;          // true; the map, the marks or the size changed since Picture
};
