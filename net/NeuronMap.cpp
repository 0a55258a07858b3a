/*
 * Chooses the neurons of a network worth drawing and computes the output of each over a grid of
 * sensor readings. SelectShownNeurons picks layers and neurons, AffordableMapSize limits the grid,
 * and both map functions end in ComputeNeuronMapRows, which runs one forward pass per grid point.
 * Those passes overwrite the network's own sums and outputs, which are put back at the end, so
 * nothing else may use the network meanwhile. ShownActivations runs no pass and reads the outputs
 * as they stand.
 */
#include "net/NeuronMap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "net/NetBP.h"

namespace
{
// A neuron and the sum of the magnitudes of its weights that rank it.
struct TRanked
{
    float Score;
    std::uint32_t Index;
};

// The better of two ranked neurons: the larger sum, then the lower index.
bool Better(const TRanked& a, const TRanked& b)
{
    // The index breaks ties, so equal sums give the same choice on every run.
    return a.Score > b.Score || (a.Score == b.Score && a.Index < b.Index);
}

// The sum that ranks neuron j of the layer: its outgoing weights, or its incoming ones in the last
// layer. A NaN sum ranks below every other, since the magnitudes are never negative.
float Score(const NetBP& net, std::uint32_t layer, std::uint32_t j)
{
    float sum = 0.0f;
    if (layer + 1 < net.LayerCount)
    {
        // Weight j of a neuron in the next layer belongs to this neuron's output, which holds only
        // when the layers are linked and their counts agree.
        const LayerBP& next = *net.GetLayer(layer + 1);
        for (std::uint32_t p = 0; p < next.NeuronCount; ++p)
            sum += std::fabs(next.GetWeight(p, j));
    }
    else
    {
        const LayerBP& own = *net.GetLayer(layer);
        for (std::uint32_t k = 0; k < own.InputCount; ++k)
            sum += std::fabs(own.GetWeight(j, k));
    }
    return std::isnan(sum) ? -1.0f : sum;
}

// The weights between the drawn neurons of two successive layers of the network.
std::vector<TShownWeight> WeightsBetween(const NetBP& net, const TShownLayer& before,
                                         const TShownLayer& layer)
{
    const LayerBP& own = *net.GetLayer(layer.Layer);
    std::vector<TShownWeight> weights;
    weights.reserve(before.Neurons.size() * layer.Neurons.size());
    // The stored from and to are positions in the drawn lists, not neuron numbers: with neurons 2
    // and 5 drawn before, from = 1 means neuron 5.
    for (std::uint32_t to = 0; to < layer.Neurons.size(); ++to)
        for (std::uint32_t from = 0; from < before.Neurons.size(); ++from)
            weights.push_back({from, to, own.GetWeight(layer.Neurons[to], before.Neurons[from])});
    return weights;
}

// Whether every drawn neuron of the selection exists in the network.
bool FitsNetwork(const NetBP& net, const TNetSelection& selection)
{
    for (const TShownLayer& shown : selection.Layers)
    {
        const LayerBP* layer = net.GetLayer(shown.Layer);
        if (layer == nullptr)
            return false;
        for (const std::uint32_t neuron : shown.Neurons)
            if (neuron >= layer->NeuronCount)
                return false;
    }
    return true;
}

// The sums and outputs of every neuron, kept while the maps are computed and put back after.
class TSavedValues
{
  public:
    explicit TSavedValues(NetBP& net) : Net(net)
    {
        // Saving and restoring walk the layers in the same order with one running position, so no
        // layer may be missing or change size in between.
        for (std::uint32_t i = 0; i < net.LayerCount; ++i)
        {
            const LayerBP& layer = *net.GetLayer(i);
            for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
            {
                Sums.push_back(layer.GetSum(j));
                Outputs.push_back(layer.GetOutput(j));
            }
        }
    }
    TSavedValues(const TSavedValues&) = delete;
    TSavedValues& operator=(const TSavedValues&) = delete;
    ~TSavedValues()
    {
        std::size_t at = 0;
        for (std::uint32_t i = 0; i < Net.LayerCount; ++i)
        {
            LayerBP& layer = *Net.GetLayer(i);
            for (std::uint32_t j = 0; j < layer.NeuronCount; ++j, ++at)
            {
                layer.SetSum(j, Sums[at]);
                layer.SetOutput(j, Outputs[at]);
            }
        }
    }

  private:
    NetBP& Net;
    std::vector<float> Sums;
    std::vector<float> Outputs;
};
} // namespace

bool CanMapNeurons(const NetBP& net)
{
    const LayerBP* input = net.GetLayer(0);
    // A connected network has all its layers, which lets the code behind this check use them
    // without a null test. The three inputs are the Fx, Fz and My of a reading.
    return !net.Failed && net.IsConnected() && net.LayerCount >= 2 && input != nullptr &&
           input->NeuronCount == 3;
}

std::vector<std::uint32_t> StrongestNeurons(const NetBP& net, std::uint32_t layer, std::uint32_t limit)
{
    const LayerBP* own = net.GetLayer(layer);
    if (own == nullptr)
        return {};
    std::vector<std::uint32_t> chosen;
    if (own->NeuronCount <= limit)
    {
        for (std::uint32_t j = 0; j < own->NeuronCount; ++j)
            chosen.push_back(j);
        return chosen;
    }
    // A heap of the best limit so far, the worst of them on top: the memory stays limit entries
    // whatever the size of the layer.
    std::priority_queue<TRanked, std::vector<TRanked>, decltype(&Better)> best(&Better);
    // With Better as the queue's "less", the worst kept neuron is on top, ready to be replaced.
    // For limit 2 and sums 5, 1, 3 the heap holds 5 and 1, then 3 displaces 1, leaving neurons 0
    // and 2.
    for (std::uint32_t j = 0; j < own->NeuronCount && limit > 0; ++j)
    {
        const TRanked ranked{Score(net, layer, j), j};
        if (best.size() < limit)
            best.push(ranked);
        else if (Better(ranked, best.top()))
        {
            best.pop();
            best.push(ranked);
        }
    }
    for (; !best.empty(); best.pop())
        chosen.push_back(best.top().Index);
    // The heap gives up its worst first; sorting restores layer order, as in the short path above.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

TNetSelection SelectShownNeurons(const NetBP& net)
{
    TNetSelection selection;
    if (!CanMapNeurons(net))
        return selection;
    std::vector<std::uint32_t> layers;
    // One place is held back for the output layer. If MaxShownLayers were 4, six layers would give
    // 0, 1, 2 and then 5, with two left out.
    for (std::uint32_t i = 0; i < net.LayerCount && i + 1 < MaxShownLayers; ++i)
        layers.push_back(i);
    if (layers.back() != net.LayerCount - 1)
        layers.push_back(net.LayerCount - 1);
    selection.LayersLeftOut = net.LayerCount - static_cast<std::uint32_t>(layers.size());
    for (const std::uint32_t i : layers)
    {
        TShownLayer shown;
        shown.Layer = i;
        shown.NeuronCount = net.GetLayer(i)->NeuronCount;
        shown.Neurons = StrongestNeurons(net, i, MaxShownNeurons);
        // Across a gap there are no direct weights, and the indices of the earlier drawn layer
        // would not match this layer's inputs.
        if (!selection.Layers.empty() && selection.Layers.back().Layer + 1 == i)
            shown.Weights = WeightsBetween(net, selection.Layers.back(), shown);
        selection.Layers.push_back(std::move(shown));
    }
    return selection;
}

std::uint64_t ForwardWork(const NetBP& net)
{
    // One multiplication per weight: layers of 3, 4 and 2 neurons give 12 + 8 = 20.
    std::uint64_t work = 0;
    for (std::uint32_t i = 1; i < net.LayerCount; ++i)
        if (const LayerBP* layer = net.GetLayer(i))
            work += std::uint64_t(layer->NeuronCount) * layer->InputCount;
    return work;
}

std::uint64_t MappedNeurons(const TNetSelection& selection)
{
    std::uint64_t count = 0;
    for (const TShownLayer& shown : selection.Layers)
        if (shown.Layer > 0)
            count += shown.Neurons.size();
    return count;
}

std::uint32_t AffordableMapSize(const NetBP& net, std::uint64_t mappedNeurons, std::uint32_t wanted)
{
    // Raised to at least 1, as is the neuron count, because both are divisors below.
    const std::uint64_t work = std::max<std::uint64_t>(ForwardWork(net), 1);
    const std::uint64_t neurons = std::max<std::uint64_t>(mappedNeurons, 1);
    // A grid point costs one forward pass and one stored value per mapped neuron, so the tighter
    // limit decides. If 10 points are allowed, the side is 3, since 9 fits and 16 does not.
    const std::uint64_t points = std::min(MaxMapWork / work, MaxMapValues / neurons);
    auto side = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(points)));
    // The root of a double may land one off either way.
    while (side * side > points)
        --side;
    while ((side + 1) * (side + 1) <= points)
        ++side;
    side = std::min<std::uint64_t>({side, wanted, MaxMapSize});
    // A side below 2 is reported as 0, even when the caller wanted 1.
    return side < 2 ? 0 : static_cast<std::uint32_t>(side);
}

int ComputeNeuronMaps(NetBP& net, const TMapPlane& plane, const TNetSelection& selection, TNeuronMaps& maps)
{
    return ComputeNeuronMapRows(net, plane, selection, 0, plane.Size, maps);
}

int ComputeNeuronMapRows(NetBP& net, const TMapPlane& plane, const TNetSelection& selection,
                         std::uint32_t first, std::uint32_t count, TNeuronMaps& maps)
{
    // Cleared first, so a refusal leaves no maps from an earlier call.
    maps = TNeuronMaps{};
    if (!CanMapNeurons(net))
        return NeuronMapNoNetwork;
    if (const int result = CheckMapPlane(plane); result != MapOk)
        return result;
    // Subtracting avoids overflow in first + count: for size 10, first 8 and count 3, 3 > 2 is
    // refused.
    if (first > plane.Size || count > plane.Size - first)
        return MapBadRows;
    if (!FitsNetwork(net, selection))
        return NeuronMapBadNeuron;
    const std::size_t points = std::size_t(count) * plane.Size;
    // Only the requested rows count towards the limit, so a plane too large for one call can be
    // computed in bands.
    if (MappedNeurons(selection) * points > MaxMapValues)
        return NeuronMapTooMuch;
    // One entry per selected layer, in the same order; the input layer's entry stays empty.
    std::vector<std::vector<float>> values(selection.Layers.size());
    std::vector<const LayerBP*> layers(selection.Layers.size());
    for (std::size_t l = 0; l < selection.Layers.size(); ++l)
    {
        layers[l] = net.GetLayer(selection.Layers[l].Layer);
        if (selection.Layers[l].Layer > 0)
            values[l].resize(selection.Layers[l].Neurons.size() * points);
    }
    // Must exist before the first SetInput. Its destructor restores the network even when an
    // exception ends the loop.
    const TSavedValues saved(net);
    for (std::uint32_t row = 0; row < count; ++row)
        for (std::uint32_t column = 0; column < plane.Size; ++column)
        {
            const SensorReading reading = MapReading(plane, column, first + row);
            const float inputs[3] = {reading.Fx, reading.Fz, reading.My};
            net.SetInput(inputs);
            net.Compute();
            // Counted from the first requested row, whereas the reading above uses the row of the
            // whole plane.
            const std::size_t point = std::size_t(row) * plane.Size + column;
            for (std::size_t l = 0; l < selection.Layers.size(); ++l)
            {
                if (values[l].empty())
                    continue;
                const std::vector<std::uint32_t>& neurons = selection.Layers[l].Neurons;
                // Each neuron's map is contiguous, row by row. With size 4 and 2 rows there are 8
                // points, so neuron position 1 at row 1, column 2 is stored at 1 * 8 + 6 = 14.
                for (std::size_t n = 0; n < neurons.size(); ++n)
                    values[l][n * points + point] = layers[l]->GetOutput(neurons[n]);
            }
        }
    maps.Plane = plane;
    maps.Maps = std::move(values);
    return MapOk;
}

int ComputeNeuronMap(NetBP& net, const TMapPlane& plane, std::uint32_t layer, std::uint32_t index,
                     std::vector<float>& values)
{
    values.clear();
    const LayerBP* own = net.GetLayer(layer);
    // Input neurons have no map. The network is tested here only to choose the error; for a valid
    // neuron, the call below tests it.
    if (layer == 0 || own == nullptr || index >= own->NeuronCount)
        return CanMapNeurons(net) ? NeuronMapBadNeuron : NeuronMapNoNetwork;
    TNetSelection selection;
    TShownLayer shown;
    shown.Layer = layer;
    shown.NeuronCount = own->NeuronCount;
    shown.Neurons = {index};
    selection.Layers.push_back(std::move(shown));
    TNeuronMaps maps;
    const int result = ComputeNeuronMaps(net, plane, selection, maps);
    if (result == MapOk)
        values = std::move(maps.Maps.front());
    return result;
}

std::vector<std::vector<float>> ShownActivations(const NetBP& net, const TNetSelection& selection)
{
    // A selection made for a larger network gives an empty result instead of reading past a layer.
    if (!FitsNetwork(net, selection))
        return {};
    std::vector<std::vector<float>> values;
    for (const TShownLayer& shown : selection.Layers)
    {
        const LayerBP& layer = *net.GetLayer(shown.Layer);
        std::vector<float> outputs;
        // Input neurons are included here, unlike in the maps.
        for (const std::uint32_t neuron : shown.Neurons)
            outputs.push_back(layer.GetOutput(neuron));
        values.push_back(std::move(outputs));
    }
    return values;
}
