#include "net/NetBP.h"

#include <new>

#include "common/Assert.h"

NetBP::NetBP(std::initializer_list<std::uint32_t> sizes)
{
    StepsLeft = 15;
    BuildLayers(static_cast<std::uint32_t>(sizes.size()), sizes.begin());
}

NetBP::NetBP(std::uint32_t layerCount, const std::uint32_t* sizes)
{
    StepsLeft = 15;
    BuildLayers(layerCount, sizes);
}

void NetBP::BuildLayers(std::uint32_t layerCount, const std::uint32_t* sizes)
{
    // A network beyond MaxNetBytes counts as out of memory before anything is allocated.
    std::size_t bytes = 0;
    for (std::uint32_t i = 0; i < layerCount; ++i)
    {
        const std::size_t layer =
            LayerBytes(sizes[i], i == 0 ? 0 : sizes[i - 1], NeuronMajorLayer(i, sizes[i]));
        // Once over, the sum stays over: a saturated layer added to it would wrap around to a small size.
        if (layer > MaxNetBytes - bytes)
        {
            bytes = MaxNetBytes + 1;
            break;
        }
        bytes += layer;
    }
    if (layerCount == 0 || bytes > MaxNetBytes || !MakeLayerTable(layerCount))
    {
        Failed = true;
        return;
    }
    for (std::uint32_t i = 0; i < layerCount; ++i)
    {
        // Wide layers from the second hidden one on feed error terms back, so they keep the neuron-major
        // copy.
        Layers[i].reset(new (std::nothrow)
                            LayerBP(sizes[i], i == 0 ? 0 : sizes[i - 1], NeuronMajorLayer(i, sizes[i])));
        if (Layers[i] == nullptr || Layers[i]->Failed)
            Failed = true;
    }
}

bool NetBP::MakeLayerTable(std::uint32_t layerCount)
{
    // The table starts with no layers, so a layer that cannot be built leaves a gap that every loop skips.
    Layers.reset(new (std::nothrow) std::unique_ptr<LayerBP>[layerCount]);
    LayerCount = Layers != nullptr ? layerCount : 0;
    return Layers != nullptr;
}

void NetBP::FreeLayers()
{
    Layers.reset();
    LayerCount = 0;
}

ConnectResult NetBP::Connect()
{
    Connected = false;
    for (std::uint32_t i = 1; i < LayerCount; ++i)
    {
        LayerBP* layer = Layers[i].get();
        const LayerBP* previous = Layers[i - 1].get();
        if (layer == nullptr || layer->NeuronCount == 0)
            return ConnectEmptyLayer;
        if (previous == nullptr || previous->NeuronCount == 0 || layer->InputCount != previous->NeuronCount)
            return ConnectEmptyPreviousLayer;
        layer->Inputs = previous->GetOutputs();
    }
    Connected = LayerCount > 0;
    return ConnectOk;
}

void NetBP::SetInput(const float* values)
{
    GLEM_ASSERT(values != nullptr, "NetBP::SetInput needs one value per input neuron, not a null pointer");
    if (LayerCount == 0 || Layers[0] == nullptr)
        return;
    for (std::uint32_t j = 0; j < Layers[0]->NeuronCount; ++j)
        Layers[0]->SetOutput(j, values[j]);
}

void NetBP::Compute()
{
    for (std::uint32_t i = 1; i < LayerCount; ++i)
    {
        if (Layers[i] == nullptr)
            continue;
        // A tanh layer that feeds a small following layer is computed together with it.
        if (i + 1 < LayerCount && Layers[i + 1] != nullptr && Layers[i]->ComputeWithNext(*Layers[i + 1]))
            ++i;
        else
            Layers[i]->Compute();
    }
}

void NetBP::ComputeDeltas(const float* targets)
{
    GLEM_ASSERT(targets != nullptr,
                "NetBP::ComputeDeltas needs one target per output neuron, not a null pointer");
    if (!Connected || LayerCount < 2)
        return;
    Layers[LayerCount - 1]->ComputeOutputDeltas(targets);
    for (std::uint32_t l = LayerCount - 2; l >= 1; --l)
        Layers[l]->ComputeHiddenDeltas(*Layers[l + 1]);
}

void NetBP::ComputeWeightChanges()
{
    if (!Connected)
        return;
    for (std::uint32_t l = LayerCount - 1; l >= 1; --l)
        Layers[l]->ComputeWeightChanges(false);
}

void NetBP::ApplyWeightChanges()
{
    for (std::uint32_t i = 0; i < LayerCount; ++i)
        if (Layers[i] != nullptr)
            Layers[i]->ApplyWeightChanges();
}

void NetBP::LearnStep(const float* inputs, const float* targets)
{
    GLEM_ASSERT(targets != nullptr,
                "NetBP::LearnStep needs one target per output neuron, not a null pointer");
    SetInput(inputs);
    Compute();
    if (!Connected)
        return;
    if (LayerCount < 2)
        return;
    // A layer's changes read only its error terms and the previous layer's outputs, and its weights
    // are read only by the error terms of the previous layer; so each layer's changes are applied as
    // soon as those error terms exist, in the same pass when the layer is small.
    Layers[LayerCount - 1]->ComputeOutputDeltas(targets);
    for (std::uint32_t l = LayerCount - 2; l >= 1; --l)
        if (!Layers[l]->ComputeHiddenDeltasAndApplyChangesOf(*Layers[l + 1]))
        {
            Layers[l]->ComputeHiddenDeltas(*Layers[l + 1]);
            Layers[l + 1]->ComputeWeightChanges(true);
        }
    Layers[1]->ComputeWeightChanges(true);
}

void NetBP::RandomizeWeights(float scale)
{
    for (std::uint32_t i = 0; i < LayerCount; ++i)
        if (Layers[i] != nullptr)
            Layers[i]->RandomizeWeights(scale);
}

bool NetBP::IsStable() const
{
    for (std::uint32_t i = 1; i < LayerCount; ++i)
        if (Layers[i] != nullptr && !Layers[i]->IsStable())
            return false;
    return true;
}

LayerBP* NetBP::GetLayer(std::uint32_t i) const
{
    return i < LayerCount ? Layers[i].get() : nullptr;
}
