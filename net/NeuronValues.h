#pragma once
#include <cstdint>

#include "net/Layer.h"
#include "net/NetBP.h"

// Visits the sum, the output and the error term of every neuron, layer by layer from the input layer,
// in one fixed order: visit(value, set) for each, where set(v) writes v in its place.
template <typename TVisit> void VisitNeuronValues(const NetBP& net, TVisit visit)
{
    for (std::uint32_t i = 0; i < net.LayerCount; ++i)
    {
        LayerBP& layer = *net.GetLayer(i);
        for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
        {
            visit(layer.GetSum(j), [&](float v) { layer.SetSum(j, v); });
            visit(layer.GetOutput(j), [&](float v) { layer.SetOutput(j, v); });
            visit(layer.GetDelta(j), [&](float v) { layer.SetDelta(j, v); });
        }
    }
}
