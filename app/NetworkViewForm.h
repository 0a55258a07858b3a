#pragma once
#include <QWidget>
#include <cstdint>

#include "net/DecisionMap.h"

class TMapPlaneControls;
class TNetworkView;
namespace Ui
{
class TNetworkViewForm;
}

// The window "Устройство сети": every neuron of the current network with a small map of its output
// over a plane of the force space, the third component on a slider as in "Карта решений", and the
// weights as lines. A neuron clicked shows its map large with its weights; while a jog button is held,
// the current reading's outputs are written beside the neurons.
class TNetworkViewForm : public QWidget
{
    Q_OBJECT

  public:
    explicit TNetworkViewForm(QWidget* parent = nullptr);
    ~TNetworkViewForm() override;

    // The network, its parameters, the spreads or its weights changed: the picture is computed anew
    // when the window is shown, and at its next showing otherwise.
    void Refresh();
    void ShowActivations(); // the outputs the network holds after the latest recognition
    void HideActivations();
    // Shows the drawn neuron at these places of the picture large; false when there is none there.
    bool ChooseNeuron(int layer, int neuron);
    TNetworkView* View() const;

    void NetViewNeuronClick(int layer, int neuron); // a drawn neuron clicked

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Everything the picture needs from the network, computed at once; the one place that computes.
    void ComputePicture();
    void ShowChosen(); // the chosen neuron's large map and weights, or the hint to click one

    Ui::TNetworkViewForm* Form;       // the widgets of NetworkViewForm.ui
    TMapPlane Plane;                  // the plane of the maps; its Size is chosen for each network
    TMapPlaneControls* PlaneControls; // the axis boxes and the slider of the third component
    bool Stale = true;                // true; something changed while the window was hidden
    int ChosenLayer = -1;             // -1; the chosen neuron's places in the picture
    int ChosenNeuron = -1;
};
