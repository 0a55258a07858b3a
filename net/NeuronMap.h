#pragma once
#include <cstdint>
#include <vector>

#include "net/DecisionMap.h"

class NetBP;

// The inside of a network as a picture shows it: which neurons are drawn, the weights between them and
// the output of each drawn neuron over a plane of the force space. However large the network, what is
// kept is bounded by the caps below, and the maps' grid shrinks so that their work stays bounded too.

// Neurons drawn per layer: a larger layer shows the ones whose outgoing weights are largest.
constexpr std::uint32_t MaxShownNeurons = 32;
// Layers drawn: the input layer, the hidden layers after it up to this count less one, and the output
// layer; the hidden layers in between are left out.
constexpr std::uint32_t MaxShownLayers = 8;
// Weight products that one set of maps in a window may take: the grid's points times the network's
// weights, a few tens of milliseconds on the plain vector path.
constexpr std::uint64_t MaxMapWork = std::uint64_t(1) << 25;
// The grid side of the small map inside each drawn neuron, and of the large map of a chosen one.
constexpr std::uint32_t NodeMapSize = 32;
constexpr std::uint32_t LargeMapSize = 128;
// Outputs that one set of maps may hold, 64 MiB: one neuron's map of the largest grid.
constexpr std::uint64_t MaxMapValues = std::uint64_t(1) << 24;

// A weight between two drawn neurons.
struct TShownWeight
{
    std::uint32_t From = 0; // the place among the drawn neurons of the layer before
    std::uint32_t To = 0;   // the place among the drawn neurons of this layer
    float Value = 0.0f;     // the weight
};

// One drawn layer.
struct TShownLayer
{
    std::uint32_t Layer = 0;            // 0; its index in the network
    std::uint32_t NeuronCount = 0;      // 0; the neurons it has
    std::vector<std::uint32_t> Neurons; // the drawn ones, ascending, at most MaxShownNeurons
    std::vector<TShownWeight> Weights;  // from the drawn neurons of the layer drawn before, when that is
                                        // the network's previous layer; none else
    std::uint32_t LeftOut() const       // the neurons not drawn
    {
        return NeuronCount - static_cast<std::uint32_t>(Neurons.size());
    }
};

// What the picture of a network draws.
struct TNetSelection
{
    std::vector<TShownLayer> Layers; // none; the drawn layers, input layer first
    std::uint32_t LayersLeftOut = 0; // 0; hidden layers not drawn, all between the last two drawn
};

// The drawn neurons' outputs over a plane: Maps[l] holds Size * Size outputs for each drawn neuron of
// Layers[l] in turn (neuron n from n * Size * Size), row by row, row 0 at the lowest y; the input
// layer's entry is empty.
struct TNeuronMaps
{
    TMapPlane Plane;                      // the plane computed; Size 0 when nothing was
    std::vector<std::vector<float>> Maps; // one entry per drawn layer
};

// Results of the operations below, besides MapOk and the plane's MapBad... codes of DecisionMap.h.
enum : int
{
    NeuronMapNoNetwork = 10, // no connected network with 3 inputs and a layer after them
    NeuronMapBadNeuron = 11, // the layer is 0 or past the last, or the index past the layer
    NeuronMapTooMuch = 12,   // the grid's points times the mapped neurons exceed MaxMapValues
};

// True for a connected network with 3 inputs and at least one layer after them.
bool CanMapNeurons(const NetBP& net);
// Up to limit neurons of the layer, ascending: all of them when it has no more, else the ones whose
// outgoing weights have the largest sum of magnitudes (incoming for the last layer), the lower index
// first among equal sums. None for a layer past the last.
std::vector<std::uint32_t> StrongestNeurons(const NetBP& net, std::uint32_t layer, std::uint32_t limit);
// The layers, neurons and weights to draw; no layers for a network that CanMapNeurons refuses.
TNetSelection SelectShownNeurons(const NetBP& net);
// The weights of one forward pass: the sum over the layers after the input layer of neurons x inputs.
std::uint64_t ForwardWork(const NetBP& net);
// The largest grid side, at most wanted, whose points times ForwardWork fit MaxMapWork and times the
// mapped neurons fit MaxMapValues; 0 when even a side of 2 does not.
std::uint32_t AffordableMapSize(const NetBP& net, std::uint64_t mappedNeurons, std::uint32_t wanted);
// The drawn neurons that get a map: those of every drawn layer after the input layer.
std::uint64_t MappedNeurons(const TNetSelection& selection);

// The drawn neurons' maps over the plane, one forward pass per grid point, each output exactly what
// SetInput of the point's reading and Compute leave in the neuron. The network's sums and outputs are
// put back afterwards. MapOk, or a result code with maps empty.
int ComputeNeuronMaps(NetBP& net, const TMapPlane& plane, const TNetSelection& selection, TNeuronMaps& maps);
// Rows first .. first + count - 1 of the same maps, for a front end that computes them a few rows at a
// time: Maps[l] holds count * Size outputs for each drawn neuron in turn (neuron n from n * count * Size),
// each bit for bit the value of the whole map's row. MapBadRows when the rows pass the last; maps empty
// on any result but MapOk.
int ComputeNeuronMapRows(NetBP& net, const TMapPlane& plane, const TNetSelection& selection,
                         std::uint32_t first, std::uint32_t count, TNeuronMaps& maps);
// One neuron's map (layer >= 1), Size * Size outputs as above. MapOk, or a result code with values empty.
int ComputeNeuronMap(NetBP& net, const TMapPlane& plane, std::uint32_t layer, std::uint32_t index,
                     std::vector<float>& values);
// The drawn neurons' outputs as the network holds them now, such as after the recognition of a
// reading: values[l][n] for neuron n of Layers[l]; empty for a selection that does not fit the network.
std::vector<std::vector<float>> ShownActivations(const NetBP& net, const TNetSelection& selection);
