#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "net/NeuronMap.h"

// The colours of a sign: weights and outputs above 0 are blue, below 0 orange.
QColor PositiveColor();
QColor NegativeColor();
// A map of size x size outputs, row 0 at the bottom, each tinted from white towards its sign's colour
// by its magnitude against range (an output of range or more is the full colour).
QImage NeuronMapImage(const float* values, std::uint32_t size, float range);

// The network as a picture: the drawn layers as columns from the inputs on the left to the outputs on
// the right, each drawn neuron a square with its map inside, and every weight between drawn neurons a
// line, blue when positive and orange when negative, the wider the larger. Under a layer with more
// neurons than drawn it says how many are left out. While a reading is shown, each neuron's output is
// written beside it and its frame takes the sign's colour.
class TNetworkView : public QWidget
{
    Q_OBJECT

  public:
    explicit TNetworkView(QWidget* parent = nullptr);

    // What to draw: maps[l][n] the map of the n-th drawn neuron of selection.Layers[l] (none for the
    // input layer, or none at all); a message, when not empty, is written over the picture.
    void SetNetwork(TNetSelection selection, std::vector<std::vector<QImage>> maps, const QString& message);
    // The outputs of the drawn neurons for the current reading, as ShownActivations gives them; none hides.
    void SetActivations(std::vector<std::vector<float>> values);
    void SetChosen(int layer, int neuron); // places in the selection, framed thick; -1 for none

    const TNetSelection& Selection() const;
    QRect NodeRect(int layer, int neuron) const; // a drawn neuron's square in widget pixels
    QSize sizeHint() const override;

  signals:
    void NeuronClicked(int layer, int neuron); // places in the selection

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int NodeSide() const; // the squares' side, so that the longest column fits
    QPoint NodeCentre(int layer, int neuron) const;
    void DrawWeights(QPainter& painter) const;
    void DrawNodes(QPainter& painter) const;
    void DrawCaptions(QPainter& painter) const;

    TNetSelection Shown;                         // what is drawn
    std::vector<std::vector<QImage>> Maps;       // the drawn neurons' maps
    std::vector<std::vector<float>> Activations; // none; the current reading's outputs
    QString Message;                             // empty, or why there is no picture
    int ChosenLayer = -1;                        // -1; the chosen neuron's place
    int ChosenNeuron = -1;
};
