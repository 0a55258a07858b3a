/*
 * Draws a square map of contact classes with axes, sample points, ringed samples, named readings
 * and a movable marker. SetMap turns the classes into an image with one pixel per grid point, and
 * PixelOf places every overlay on it from values in plane coordinates. Everything except the
 * marker is painted into a cached Picture, which paintEvent redraws when PictureStale is set or
 * the size in device pixels changes. The setters therefore set that flag, apart from SetMarker,
 * whose change needs no more than the cached picture and the marker on top. Points, labels, marks
 * and marker arrive already projected, so a caller that changes the axes must project them again.
 */
#include "app/DecisionMapView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/ClassColors.h"

namespace
{
// Room around the plot for the values and the titles of the axes, in pixels.
constexpr int LeftMargin = 58;
constexpr int BottomMargin = 40;
constexpr int TopMargin = 10;
constexpr int RightMargin = 12;
constexpr int TickLength = 4;
// Radii of the drawn marks, in pixels.
constexpr double PointRadius = 3.0;
// Longer than PointRadius, so the arms of the cross stick out of the dot they strike through.
constexpr double CrossHalf = 4.5;
constexpr double DiamondHalf = 5.0;
constexpr double MarkerRadius = 8.0;
// Larger than CrossHalf, so the square encloses a point together with its cross.
constexpr double MarkHalf = 6.0;
// About this many values along each axis.
constexpr double WantedTicks = 5.0;

// A round step near span / WantedTicks: 1, 2 or 5 times a power of ten.
double TickStep(double span)
{
    // Written as a negation so that a NaN span is caught along with zero and negative ones; log10
    // below needs a positive number.
    if (!(span > 0.0))
        return 1.0;
    // For a span of 2, raw is 0.4 and power 0.1; 0.1 and 0.2 are too small, so the step is 0.5.
    // The step is rounded up, never down, which keeps the values from crowding.
    const double raw = span / WantedTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power)
            return factor * power;
    return 10.0 * power;
}

// Decimals needed to write multiples of the step: 0.05 has a logarithm of about -1.3, floored to
// -2, which gives 2, while a step of 20 is clamped to 0. The step must be positive.
int Decimals(double step)
{
    return std::clamp(static_cast<int>(-std::floor(std::log10(step))), 0, 4);
}

// The exponent in superscript digits, "⁷" or "⁻¹²".
QString Superscript(int exponent)
{
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text = exponent < 0 ? QStringLiteral("⁻") : QString();
    for (const QChar digit : QString::number(std::abs(exponent)))
        text += digits[digit.digitValue()];
    return text;
}

QString AxisTitle(ForceAxis axis)
{
    return QString::fromLatin1(ForceAxisName(axis)) + QStringLiteral(", о. е.");
}

// Values below this are written out in full.
constexpr double LargestWrittenOut = 1e5;
} // namespace

QString TickLabel(double value, double step)
{
    // Infinity and NaN take this branch too, because their logarithm could not be converted to an
    // int exponent below. A step that is not positive is replaced by 1, which gives no decimals.
    if (!std::isfinite(value) || std::abs(value) < LargestWrittenOut || !(step > 0.0))
        return QString::number(value, 'f', Decimals(step > 0.0 ? step : 1.0));
    const int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
    // As many decimals of the mantissa as tell the grid's values apart, at most three.
    const int decimals = std::clamp(exponent - static_cast<int>(std::floor(std::log10(step))), 0, 3);
    // For 2500000 on a step of 500000 the exponent is 6 and one decimal is kept, so the label is
    // "2.5·10⁶"; 2000000 first gives "2.0" and is trimmed to "2·10⁶".
    QString mantissa = QString::number(value / std::pow(10.0, exponent), 'f', decimals);
    // Zeros are trimmed only behind a decimal point; without this test a mantissa rounded to "10"
    // would shrink to "1".
    if (mantissa.contains(QLatin1Char('.')))
    {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
    }
    return mantissa + QStringLiteral("·10") + Superscript(exponent);
}

namespace
{
// Text with a white halo, readable over every tint.
void DrawHaloText(QPainter& painter, const QPointF& at, const QString& text)
{
    QPainterPath path;
    path.addText(at, painter.font(), text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The stroke comes before the fill: it runs along both sides of each outline and would
    // otherwise cover part of the black letters.
    painter.strokePath(path, QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::black);
    painter.restore();
}
} // namespace

TDecisionMapView::TDecisionMapView(QWidget* parent) : QWidget(parent)
{
    // Size 0 means that no map has been set; DrawPicture then leaves out the image, the overlays
    // and the axes.
    MapPlane.Size = 0;
    // Qt no longer clears the background before a paint, so the picture has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDecisionMapView::SetMap(const TMapPlane& plane, const std::vector<ContactClass>& classes,
                              std::vector<TMapPoint> points, std::vector<TMapLabel> labels)
{
    MapPlane = plane;
    const int size = static_cast<int>(plane.Size);
    ClassImage = QImage(size, size, QImage::Format_RGB32);
    // White stays when the number of classes does not match the grid, as with the empty list
    // passed together with a message.
    ClassImage.fill(Qt::white);
    if (classes.size() == static_cast<std::size_t>(size) * static_cast<std::size_t>(size))
    {
        // The tints are worked out once per class here, not once per grid point.
        QRgb tints[ContactClassCount];
        for (int k = 0; k < ContactClassCount; ++k)
            tints[k] = ClassTint(k).rgb();
        const QRgb other = ClassTint(-1).rgb();
        for (int row = 0; row < size; ++row)
        {
            // Row 0 holds the lowest y and is drawn at the bottom.
            auto* line = reinterpret_cast<QRgb*>(ClassImage.scanLine(size - 1 - row));
            const ContactClass* source = classes.data() + static_cast<std::size_t>(row) * size;
            for (int column = 0; column < size; ++column)
            {
                const ContactClass contact = source[column];
                line[column] = IsContactClass(contact) ? tints[contact] : other;
            }
        }
    }
    Points = std::move(points);
    Labels = std::move(labels);
    PictureStale = true;
    update();
}

// PictureStale is left alone on purpose: the marker is drawn over the cached picture, so moving it
// does not redraw thousands of points and labels. An empty value removes it.
void TDecisionMapView::SetMarker(std::optional<QPointF> value)
{
    Current = value;
    update();
}

void TDecisionMapView::SetMarks(std::vector<QPointF> values)
{
    MarkedValues = std::move(values);
    PictureStale = true;
    update();
}

const std::vector<QPointF>& TDecisionMapView::Marks() const
{
    return MarkedValues;
}

void TDecisionMapView::SetMessage(const QString& message)
{
    // An unchanged message returns early, which spares a full redraw of the cached picture.
    if (Message == message)
        return;
    Message = message;
    PictureStale = true;
    update();
}

// The plane of the last SetMap. A caller projects marks and the marker with this one, since a
// plane it is still computing may have other axes.
const TMapPlane& TDecisionMapView::Plane() const
{
    return MapPlane;
}

const QImage& TDecisionMapView::Classes() const
{
    return ClassImage;
}

const std::optional<QPointF>& TDecisionMapView::Marker() const
{
    return Current;
}

const std::vector<TMapPoint>& TDecisionMapView::MapPoints() const
{
    return Points;
}

const std::vector<TMapLabel>& TDecisionMapView::MapLabels() const
{
    return Labels;
}

QRect TDecisionMapView::PlotRect() const
{
    // The largest square that fits inside the margins: a widget of 400 by 300 gives min(330, 250)
    // = 250. The lower bound of 1 keeps the rectangle valid in a tiny widget.
    const int side =
        std::max(1, std::min(width() - LeftMargin - RightMargin, height() - TopMargin - BottomMargin));
    return QRect(LeftMargin, TopMargin, side, side);
}

double TDecisionMapView::HalfCell(const TAxisRange& range) const
{
    // With fewer than two grid points there is no spacing between them, and Size - 1 could not
    // serve as a divisor.
    if (MapPlane.Size < 2)
        return 0.0;
    return (static_cast<double>(range.Max) - range.Min) / (MapPlane.Size - 1) / 2.0;
}

// Grid points are the centres of image cells, so the drawn range reaches half a cell beyond Min
// and Max. For a range of 0 to 255 with 256 points it runs from -0.5 to 255.5, and value 0 lands
// at 0.5/256 of the width, the middle of the first column. Values outside the range give pixels
// outside the plot; painting code clips them.
QPointF TDecisionMapView::PixelOf(QPointF value) const
{
    const QRect plot = PlotRect();
    const double xHalf = HalfCell(MapPlane.XRange);
    const double yHalf = HalfCell(MapPlane.YRange);
    const double xLow = MapPlane.XRange.Min - xHalf;
    const double xSpan = static_cast<double>(MapPlane.XRange.Max) + xHalf - xLow;
    const double yLow = MapPlane.YRange.Min - yHalf;
    const double ySpan = static_cast<double>(MapPlane.YRange.Max) + yHalf - yLow;
    // An axis whose span is not positive puts its values in the middle instead of dividing by
    // zero.
    const double x = xSpan > 0.0 ? (value.x() - xLow) / xSpan : 0.5;
    const double y = ySpan > 0.0 ? (value.y() - yLow) / ySpan : 0.5;
    return QPointF(plot.left() + x * plot.width(), plot.top() + (1.0 - y) * plot.height());
}

void TDecisionMapView::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The cache is sized in device pixels to stay sharp on scaled screens; setting its ratio lets
    // the drawing code go on using widget coordinates.
    const QSize pixels = size() * ratio;
    if (PictureStale || Picture.size() != pixels)
    {
        Picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        Picture.setDevicePixelRatio(ratio);
        QPainter picturePainter(&Picture);
        DrawPicture(picturePainter);
        PictureStale = false;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, Picture);
    // The clip keeps a reading beyond the ranges from drawing its marker over the axis texts.
    painter.setClipRect(PlotRect());
    DrawMarker(painter);
}

void TDecisionMapView::DrawPicture(QPainter& painter) const
{
    // A new QImage holds undefined pixels, so the whole area is filled before anything else is
    // drawn.
    painter.fillRect(rect(), palette().window());
    const QRect plot = PlotRect();
    if (MapPlane.Size > 0)
    {
        painter.drawImage(plot, ClassImage);
        painter.save();
        painter.setClipRect(plot);
        // Later layers cover earlier ones: marks surround the points, and names stay readable
        // above both. The clip is lifted before DrawAxes, which draws outside the plot.
        DrawPoints(painter);
        DrawMarks(painter);
        DrawLabels(painter);
        painter.restore();
        DrawAxes(painter, plot);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline is drawn one pixel wider and higher than its rectangle, hence the
    // reduction by 1.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    if (!Message.isEmpty())
    {
        painter.setPen(Qt::black);
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, Message);
    }
}

void TDecisionMapView::DrawAxes(QPainter& painter, const QRect& plot) const
{
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(painter.font());
    const auto ticks = [](const TAxisRange& range) {
        std::vector<double> values;
        const double step = TickStep(static_cast<double>(range.Max) - range.Min);
        // Starts at the first multiple of the step not below Min; -1 to 1 with a step of 0.5 gives
        // five values. The small tolerance keeps the last one when repeated addition overshoots
        // Max slightly, and a sum that misses zero by rounding is set to 0 so it is not labelled
        // "-0.0".
        for (double v = std::ceil(range.Min / step) * step; v <= range.Max + step * 1e-6; v += step)
            values.push_back(std::abs(v) < step * 1e-6 ? 0.0 : v);
        return std::make_pair(values, step);
    };

    const auto [xValues, xStep] = ticks(MapPlane.XRange);
    for (const double v : xValues)
    {
        // Only x is used; the y passed in is just some value of the other axis.
        const double x = PixelOf(QPointF(v, MapPlane.YRange.Min)).x();
        painter.drawLine(QPointF(x, plot.bottom() + 1), QPointF(x, plot.bottom() + 1 + TickLength));
        const QString text = TickLabel(v, xStep);
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2.0,
                                 plot.bottom() + 4 + TickLength + metrics.ascent()),
                         text);
    }
    const QString xTitle = AxisTitle(MapPlane.XAxis);
    painter.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(xTitle) / 2.0,
                             plot.bottom() + BottomMargin - 4),
                     xTitle);

    const auto [yValues, yStep] = ticks(MapPlane.YRange);
    for (const double v : yValues)
    {
        const double y = PixelOf(QPointF(MapPlane.XRange.Min, v)).y();
        painter.drawLine(QPointF(plot.left() - TickLength, y), QPointF(plot.left() - 1, y));
        const QString text = TickLabel(v, yStep);
        // Right-aligned against the tick, with the baseline lowered by about half the ascent to
        // centre the digits on it.
        painter.drawText(QPointF(plot.left() - TickLength - 3 - metrics.horizontalAdvance(text),
                                 y + metrics.ascent() / 2.0 - 1),
                         text);
    }
    painter.save();
    const QString yTitle = AxisTitle(MapPlane.YAxis);
    // After the turn by -90 degrees text runs upwards, so it starts half its length below the
    // centre of the plot.
    painter.translate(metrics.ascent() + 2, plot.center().y() + metrics.horizontalAdvance(yTitle) / 2.0);
    painter.rotate(-90.0);
    painter.drawText(QPointF(0, 0), yTitle);
    painter.restore();
}

void TDecisionMapView::DrawPoints(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen outline(QColor(0x20, 0x20, 0x20), 1.0);
    const QPen cross(Qt::black, 1.6);
    // A list shorter than MaxDrawnPoints gives a stride of 1 and is drawn whole; a longer one is
    // thinned evenly to at most that many.
    const std::size_t stride = Points.size() / MaxDrawnPoints + 1;
    for (std::size_t i = 0; i < Points.size(); i += stride)
    {
        const TMapPoint& point = Points[i];
        const QPointF at = PixelOf(point.Value);
        painter.setPen(outline);
        painter.setBrush(ClassColor(point.Label));
        painter.drawEllipse(at, PointRadius, PointRadius);
        if (point.Misclassified)
        {
            painter.setPen(cross);
            painter.drawLine(at + QPointF(-CrossHalf, -CrossHalf), at + QPointF(CrossHalf, CrossHalf));
            painter.drawLine(at + QPointF(-CrossHalf, CrossHalf), at + QPointF(CrossHalf, -CrossHalf));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void TDecisionMapView::DrawMarks(QPainter& painter) const
{
    // A square in black and white stands out on every tint and around a point of every colour.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const std::size_t stride = MarkedValues.size() / MaxDrawnPoints + 1;
    // All white squares are drawn before the black ones, so the halo of one mark cannot cover the
    // black line of a neighbour.
    for (const QPen& pen : {QPen(Qt::white, 3.5), QPen(Qt::black, 1.5)})
    {
        painter.setPen(pen);
        for (std::size_t i = 0; i < MarkedValues.size(); i += stride)
        {
            const QPointF at = PixelOf(MarkedValues[i]);
            painter.drawRect(QRectF(at - QPointF(MarkHalf, MarkHalf), at + QPointF(MarkHalf, MarkHalf)));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void TDecisionMapView::DrawLabels(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics metrics(painter.font());
    const QRect plot = PlotRect();
    for (const TMapLabel& label : Labels)
    {
        const QPointF at = PixelOf(label.Value);
        const QPointF diamond[] = {at + QPointF(0, -DiamondHalf), at + QPointF(DiamondHalf, 0),
                                   at + QPointF(0, DiamondHalf), at + QPointF(-DiamondHalf, 0)};
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::black);
        painter.drawPolygon(diamond, 4);
        // The name goes to the right of its mark, or to the left where it would leave the plot.
        const double width = metrics.horizontalAdvance(label.Name);
        // With the mark at x = 300, a name 60 wide and the plot ending at 350, the text would
        // reach 368, so it starts at 300 - 8 - 60 = 232 instead.
        const double left = at.x() + DiamondHalf + 3 + width > plot.right() ? at.x() - DiamondHalf - 3 - width
                                                                            : at.x() + DiamondHalf + 3;
        DrawHaloText(painter, QPointF(left, at.y() - DiamondHalf), label.Name);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void TDecisionMapView::DrawMarker(QPainter& painter) const
{
    if (!Current)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF at = PixelOf(*Current);
    painter.setBrush(Qt::NoBrush);
    // The wider white ring shows as an edge on both sides of the black one, which keeps the marker
    // visible on dark points.
    painter.setPen(QPen(Qt::white, 4.0));
    painter.drawEllipse(at, MarkerRadius, MarkerRadius);
    painter.setPen(QPen(Qt::black, 2.0));
    painter.drawEllipse(at, MarkerRadius, MarkerRadius);
    // Each hair runs from 12 to 5 pixels from the centre, crossing the ring but leaving the exact
    // spot of the reading uncovered.
    painter.drawLine(at + QPointF(-MarkerRadius - 4, 0), at + QPointF(-MarkerRadius + 3, 0));
    painter.drawLine(at + QPointF(MarkerRadius - 3, 0), at + QPointF(MarkerRadius + 4, 0));
    painter.drawLine(at + QPointF(0, -MarkerRadius - 4), at + QPointF(0, -MarkerRadius + 3));
    painter.drawLine(at + QPointF(0, MarkerRadius - 3), at + QPointF(0, MarkerRadius + 4));
    painter.setRenderHint(QPainter::Antialiasing, false);
}
