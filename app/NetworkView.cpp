/*
 * Draws a neural network as columns of squares joined by lines, and reports clicks on the squares
 * as places in that picture. SetNetwork stores the selection, its maps and a message;
 * SetActivations and SetChosen add to that state, and all three schedule a repaint. paintEvent
 * then draws weights, squares, captions and message in that order, so that later steps cover
 * earlier ones. Painting and hit testing share the geometry of NodeRect and NodeCentre, which is
 * worked out from the widget's current size, so a resize needs no separate layout step.
 */
#include "app/NetworkView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace
{
// Room around the columns and for the captions above and below them, in pixels.
constexpr int Margin = 12;
constexpr int CaptionHeight = 18;
// The squares' side at most and at least, and the gap between two squares as a share of the side.
constexpr int LargestSide = 44;
// This limit wins over the room available: NodeSide gives 8 even when the layers would ask for
// less.
constexpr int SmallestSide = 8;
constexpr double GapShare = 0.3;
// The widest line, for the largest weight drawn; the thinnest is one pixel.
constexpr double WidestLine = 6.0;

// Blends from white: share 0 gives white, share 1 the colour itself. At 0.5 the red part of the
// blue, 0x1F or about 0.12, becomes 0.5 + 0.06 = 0.56. The share has to lie within 0 to 1.
QColor Mixed(const QColor& color, double share)
{
    const double keep = 1.0 - share;
    return QColor::fromRgbF(static_cast<float>(keep + share * color.redF()),
                            static_cast<float>(keep + share * color.greenF()),
                            static_cast<float>(keep + share * color.blueF()));
}

// The number shown is the layer's place in the network, not its column, so it stays true when
// layers in between are left out.
QString LayerCaption(const TShownLayer& layer, bool last)
{
    if (layer.Layer == 0)
        return QStringLiteral("Входы");
    return last ? QStringLiteral("Выходы") : QStringLiteral("Слой %1").arg(layer.Layer);
}

// Indexed by the input's number in the network, which must therefore be 0, 1 or 2.
const char* const InputNames[] = {"Fx", "Fz", "My"};
} // namespace

QColor PositiveColor()
{
    return QColor(0x1F, 0x6F, 0xC0);
}

QColor NegativeColor()
{
    return QColor(0xE6, 0x6A, 0x0A);
}

QImage NeuronMapImage(const float* values, std::uint32_t size, float range)
{
    QImage image(static_cast<int>(size), static_cast<int>(size), QImage::Format_RGB32);
    const QColor positive = PositiveColor();
    const QColor negative = NegativeColor();
    for (std::uint32_t row = 0; row < size; ++row)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(size - 1 - row)));
        for (std::uint32_t column = 0; column < size; ++column)
        {
            const float value = values[std::size_t(row) * size + column];
            // A NaN output shows as grey: it has no sign.
            if (std::isnan(value))
            {
                line[column] = qRgb(0x80, 0x80, 0x80);
                continue;
            }
            // With range 0.5 an output of -0.25 gives share 0.5, a half-strength orange. Beyond
            // the range, infinity included, the share stays at 1.
            const double share = std::min(1.0, std::fabs(static_cast<double>(value)) / range);
            line[column] = Mixed(value >= 0.0f ? positive : negative, share).rgb();
        }
    }
    return image;
}

TNetworkView::TNetworkView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 240);
    // Qt does not clear the background before painting, so paintEvent has to fill the whole widget
    // itself, which it does first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TNetworkView::sizeHint() const
{
    return QSize(560, 520);
}

void TNetworkView::SetNetwork(TNetSelection selection, std::vector<std::vector<QImage>> maps,
                              const QString& message)
{
    Shown = std::move(selection);
    Maps = std::move(maps);
    Message = message;
    // Outputs and choice are places in the old selection and would point at other neurons in the
    // new one. A caller that wants to keep a choice sets it again after this call.
    Activations.clear();
    ChosenLayer = ChosenNeuron = -1;
    update();
}

void TNetworkView::SetActivations(std::vector<std::vector<float>> values)
{
    Activations = std::move(values);
    update();
}

void TNetworkView::SetChosen(int layer, int neuron)
{
    ChosenLayer = layer;
    ChosenNeuron = neuron;
    update();
}

const TNetSelection& TNetworkView::Selection() const
{
    return Shown;
}

// The smaller of what height and width allow. At 560 x 520 with 4 columns, the longest of 10
// neurons, the room is 520 - 24 - 36 = 460, so the height allows 460 / 13 = 35; the width allows
// 536 / 4 / 2 = 67, half a column, leaving the rest for lines and numbers. The side is 35.
int TNetworkView::NodeSide() const
{
    std::size_t longest = 1;
    for (const TShownLayer& layer : Shown.Layers)
        longest = std::max(longest, layer.Neurons.size());
    const int room = height() - 2 * Margin - 2 * CaptionHeight;
    const int byHeight = static_cast<int>(room / (static_cast<double>(longest) * (1.0 + GapShare)));
    const int columns = std::max<int>(1, static_cast<int>(Shown.Layers.size()));
    const int byWidth = (width() - 2 * Margin) / columns / 2;
    return std::clamp(std::min(byHeight, byWidth), SmallestSide, LargestSide);
}

// Columns share the width evenly and each is centred on the widget's middle. With side 35 the
// pitch is 45.5, so neuron 0 of 10 lies 4.5 pitches, 204 pixels, above the middle. The layer must
// exist, as it is not checked here; x does not depend on the neuron.
QPoint TNetworkView::NodeCentre(int layer, int neuron) const
{
    const int columns = static_cast<int>(Shown.Layers.size());
    const double columnWidth = static_cast<double>(width() - 2 * Margin) / std::max(1, columns);
    const int x = Margin + static_cast<int>((layer + 0.5) * columnWidth);
    const int count = static_cast<int>(Shown.Layers[layer].Neurons.size());
    const double pitch = NodeSide() * (1.0 + GapShare);
    const int y = height() / 2 + static_cast<int>((neuron - (count - 1) / 2.0) * pitch);
    return QPoint(x, y);
}

// Places outside the selection give a null rectangle, which contains no point; a drawn square is
// at least 8 pixels wide, so callers can use isNull to tell the two apart.
QRect TNetworkView::NodeRect(int layer, int neuron) const
{
    if (layer < 0 || layer >= static_cast<int>(Shown.Layers.size()) || neuron < 0 ||
        neuron >= static_cast<int>(Shown.Layers[layer].Neurons.size()))
        return {};
    const int side = NodeSide();
    const QPoint centre = NodeCentre(layer, neuron);
    return QRect(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

void TNetworkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawWeights(painter);
    DrawNodes(painter);
    DrawCaptions(painter);
    if (!Message.isEmpty())
    {
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(Margin, Margin, -Margin, -Margin),
                         Qt::AlignCenter | Qt::TextWordWrap, Message);
    }
}

void TNetworkView::DrawWeights(QPainter& painter) const
{
    // One scale for the whole picture, so that widths compare between layers. NaN and infinite
    // weights are kept out, as one infinity would shrink the other lines to the thinnest.
    float largest = 0.0f;
    for (const TShownLayer& layer : Shown.Layers)
        for (const TShownWeight& weight : layer.Weights)
            if (std::isfinite(weight.Value))
                largest = std::max(largest, std::fabs(weight.Value));
    if (largest == 0.0f)
        return;
    for (int l = 1; l < static_cast<int>(Shown.Layers.size()); ++l)
        for (const TShownWeight& weight : Shown.Layers[l].Weights)
        {
            // A weight of 0 carries nothing and is not drawn.
            if (weight.Value == 0.0f || !std::isfinite(weight.Value))
                continue;
            // A weight of half the largest gets 1 + 5 * 0.5 = 3.5 pixels. The early return above
            // keeps the divisor from being 0.
            const double width = 1.0 + (WidestLine - 1.0) * std::fabs(weight.Value) / largest;
            painter.setPen(QPen(weight.Value > 0.0f ? PositiveColor() : NegativeColor(), width, Qt::SolidLine,
                                Qt::FlatCap));
            // From and To are places among the drawn neurons of the two neighbouring columns, not
            // neuron numbers. The lines run to the centres, and the squares drawn later hide their
            // ends.
            painter.drawLine(NodeCentre(l - 1, static_cast<int>(weight.From)),
                             NodeCentre(l, static_cast<int>(weight.To)));
        }
}

void TNetworkView::DrawNodes(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont small = painter.font();
    // The small font stays set on the painter, so the captions and the message are written in it
    // too.
    small.setPixelSize(10);
    painter.setFont(small);
    for (int l = 0; l < static_cast<int>(Shown.Layers.size()); ++l)
        for (int n = 0; n < static_cast<int>(Shown.Layers[l].Neurons.size()); ++n)
        {
            const QRect box = NodeRect(l, n);
            // Maps may be empty, or hold an empty list for a layer, as it does for the inputs, so
            // both indices are checked before use.
            const bool hasMap = l < static_cast<int>(Maps.size()) && n < static_cast<int>(Maps[l].size()) &&
                                !Maps[l][n].isNull();
            if (hasMap)
                painter.drawImage(box, Maps[l][n]);
            else
                painter.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
            // The inputs are named where the square has room for the name.
            if (Shown.Layers[l].Layer == 0 && box.width() >= 16)
            {
                painter.setPen(Qt::black);
                painter.drawText(box, Qt::AlignCenter,
                                 QString::fromLatin1(InputNames[Shown.Layers[l].Neurons[n]]));
            }
            const bool active =
                l < static_cast<int>(Activations.size()) && n < static_cast<int>(Activations[l].size());
            const float value = active ? Activations[l][n] : 0.0f;
            QColor frame(0x40, 0x40, 0x40);
            if (active)
                frame = value >= 0.0f ? PositiveColor() : NegativeColor();
            const bool chosen = l == ChosenLayer && n == ChosenNeuron;
            // Black for the chosen neuron takes precedence over the colour of the sign.
            painter.setPen(QPen(chosen ? QColor(Qt::black) : frame, chosen || active ? 3 : 1));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel outline is drawn one pixel larger than its rectangle to the right and
            // below, so the box is shrunk to keep the frame on the square.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            if (active)
            {
                // On white, so that the lines beneath leave the number readable.
                const QString text = QString::number(static_cast<double>(value), 'f', 2);
                QRect place = painter.fontMetrics().boundingRect(text).adjusted(-1, 0, 1, 0);
                place.moveCenter(QPoint(box.right() + 4 + place.width() / 2, box.center().y()));
                painter.fillRect(place, Qt::white);
                painter.setPen(Qt::black);
                painter.drawText(place, Qt::AlignCenter, text);
            }
        }
    painter.setRenderHint(QPainter::Antialiasing);
}

void TNetworkView::DrawCaptions(QPainter& painter) const
{
    painter.setPen(Qt::black);
    const int count = static_cast<int>(Shown.Layers.size());
    for (int l = 0; l < count; ++l)
    {
        const TShownLayer& layer = Shown.Layers[l];
        const int x = NodeCentre(l, 0).x();
        const QRect top(x - 60, NodeRect(l, 0).top() - CaptionHeight - 2, 120, CaptionHeight);
        painter.drawText(top, Qt::AlignCenter, LayerCaption(layer, l + 1 == count));
        if (layer.LeftOut() > 0)
        {
            const QRect bottom(x - 70, NodeRect(l, static_cast<int>(layer.Neurons.size()) - 1).bottom() + 2,
                               140, CaptionHeight);
            painter.drawText(bottom, Qt::AlignCenter, QStringLiteral("не показано: %1").arg(layer.LeftOut()));
        }
    }
    if (Shown.LayersLeftOut > 0 && count >= 2)
    {
        // The caption goes between the last two columns. Two are needed, since count - 2 is used
        // as a layer index.
        const int x = (NodeCentre(count - 2, 0).x() + NodeCentre(count - 1, 0).x()) / 2;
        // Below the columns, where no neuron is drawn.
        painter.drawText(QRect(x - 60, height() - Margin - 2 * CaptionHeight, 120, 2 * CaptionHeight),
                         Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("… слоёв не показано: %1").arg(Shown.LayersLeftOut));
    }
}

void TNetworkView::mousePressEvent(QMouseEvent* event)
{
    for (int l = 0; l < static_cast<int>(Shown.Layers.size()); ++l)
        for (int n = 0; n < static_cast<int>(Shown.Layers[l].Neurons.size()); ++n)
            if (NodeRect(l, n).contains(event->position().toPoint()))
            {
                emit NeuronClicked(l, n);
                return;
            }
    // A press beside the squares gets the default handling, which lets it pass on to the parent
    // widget.
    QWidget::mousePressEvent(event);
}
