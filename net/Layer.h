#pragma once
#include <cstddef>
#include <cstdint>

#include "common/Assert.h"
#include "net/AlignedFloats.h"

// Base of the layers: the neuron count and whether the layer was built.
class LayerFF
{
  public:
    std::uint32_t NeuronCount = 0; // 0; number of neurons
    bool Failed = true;            // true until the layer has been built completely
};

// A layer of back-propagation neurons, stored column-wise: neuron j's Sum, Output and Delta are
// element j of their arrays. Layers come in two layouts. An input-major layer keeps the weights and
// their changes with all neurons' values of input k side by side, so that one pass over the inputs
// advances every neuron's sum at once and the changes of an input row are computed together. A
// neuron-major layer (a wide one whose weights feed the error terms of the layer before it) keeps its
// weights and changes neuron by neuron, which makes that backward sum and the changes run across the
// inputs, and derives an input-major copy of its weights for the forward pass after every change. A
// small layer (at most 8 neurons) stays input-major: each input row fits one vector, and the backward
// sum turns blocks of 8 rows around in registers instead.
class LayerBP : public LayerFF
{
  public:
    // Builds neuronCount neurons with inputCount inputs each, all values 0, neuron-major when asked;
    // Failed and no neurons when neuronCount is 0 or memory runs out.
    LayerBP(std::uint32_t neuronCount, std::uint32_t inputCount, bool neuronMajor = false);
    LayerBP(const LayerBP&) = delete;
    LayerBP& operator=(const LayerBP&) = delete;

    void Compute(); // every neuron's Sum from Inputs, then its Output, index order
    // Compute of this layer and then of next, in one pass that overlaps the two; false, with nothing
    // computed, unless this is a linked tanh layer that feeds next, a small input-major layer.
    bool ComputeWithNext(LayerBP& next);
    // For rowCount rows of inputs (x[r * InputCount + k] input k of row r), next's outputs after Compute
    // of this layer and of next on each row, in out[r * 8 + p] for p < 8; neither layer's values change.
    // scratch holds RowsScratchFloats() floats, which the pass overwrites. False, with nothing computed,
    // unless this is a linked tanh layer that feeds next, a small input-major layer.
    bool ComputeRowsWithNext(const LayerBP& next, const float* x, std::size_t rowCount, float* scratch,
                             float* out) const;
    std::size_t RowsScratchFloats() const; // the scratch of ComputeRowsWithNext
    void ApplyWeightChanges();             // every weight minus its change
    void RandomizeWeights(float scale);    // neuron 0's weights first, one 15-bit draw per weight
    bool IsStable() const; // every change within Tolerance; LastExcess from the first neuron that is not

    // The steps of training, for the network: the error terms of an output layer, those of a hidden
    // layer from the next layer (which is neuron-major), and the weight changes, applied
    // at once when asked.
    void ComputeOutputDeltas(const float* targets);
    void ComputeHiddenDeltas(const LayerBP& next);
    void ComputeWeightChanges(bool apply);
    // ComputeHiddenDeltas, and next's changes applied in the same pass (each weight of next moves after
    // it is read); false, with nothing computed, unless next is a small input-major layer fed by this one.
    bool ComputeHiddenDeltasAndApplyChangesOf(LayerBP& next);

    float GetSum(std::uint32_t j) const
    {
        GLEM_ASSERT(j < NeuronCount, "LayerBP::GetSum needs a neuron index below NeuronCount");
        return Sums.Get()[j];
    }
    float GetOutput(std::uint32_t j) const
    {
        GLEM_ASSERT(j < NeuronCount, "LayerBP::GetOutput needs a neuron index below NeuronCount");
        return Outputs.Get()[j];
    }
    float GetDelta(std::uint32_t j) const
    {
        GLEM_ASSERT(j < NeuronCount, "LayerBP::GetDelta needs a neuron index below NeuronCount");
        return Deltas.Get()[j];
    }
    // The weight of input k of neuron j; a neuron-major layer answers from its own rows.
    float GetWeight(std::uint32_t j, std::uint32_t k) const
    {
        GLEM_ASSERT(j < NeuronCount && k < InputCount,
                    "LayerBP::GetWeight needs a neuron below NeuronCount and an input below InputCount");
        return NeuronWeights ? NeuronWeights.Get()[std::size_t(j) * InputStride + k]
                             : Weights.Get()[std::size_t(k) * Stride + j];
    }
    float GetWeightChange(std::uint32_t j, std::uint32_t k) const
    {
        GLEM_ASSERT(
            j < NeuronCount && k < InputCount,
            "LayerBP::GetWeightChange needs a neuron below NeuronCount and an input below InputCount");
        return NeuronWeightChanges ? NeuronWeightChanges.Get()[std::size_t(j) * InputStride + k]
                                   : WeightChanges.Get()[std::size_t(k) * Stride + j];
    }
    // True when every neuron's Sum, Output and Delta is finite; cheap enough to ask after every step.
    bool NeuronValuesFinite() const;
    const float* GetOutputs() const // the Stride outputs, for the next layer's Inputs
    {
        return Outputs.Get();
    }
    void SetSum(std::uint32_t j, float value)
    {
        GLEM_ASSERT(j < NeuronCount, "LayerBP::SetSum needs a neuron index below NeuronCount");
        Sums.Get()[j] = value;
    }
    void SetOutput(std::uint32_t j, float value)
    {
        GLEM_ASSERT(j < NeuronCount, "LayerBP::SetOutput needs a neuron index below NeuronCount");
        Outputs.Get()[j] = value;
    }
    void SetDelta(std::uint32_t j, float value)
    {
        GLEM_ASSERT(j < NeuronCount, "LayerBP::SetDelta needs a neuron index below NeuronCount");
        Deltas.Get()[j] = value;
    }
    void SetWeight(std::uint32_t j, std::uint32_t k, float value);
    void SetWeightChange(std::uint32_t j, std::uint32_t k, float value);

    std::uint32_t InputCount = 0;  // 0; inputs of each neuron: the previous layer's NeuronCount, 0 in layer 0
    std::uint32_t Unallocated = 1; // 1 until the arrays exist, then 0
    const float* Inputs = nullptr; // none; the previous layer's outputs, linked by NetBP::Connect

  private:
    bool FeedsSmallTanhLayer(const LayerBP& next) const; // the shape that the passes WithNext need
    void ComputeOutputs();                               // every neuron's Output from its Sum
    void RefreshInputMajorWeights();                     // the forward copy of a neuron-major layer's weights

    // The arrays, Stride elements per input row (NeuronCount rounded up to 8 with zeros beyond), for
    // the network's loops.
    std::uint32_t Stride = 0;          // 0; row length of the input-major arrays
    std::uint32_t InputStride = 0;     // 0; row length of the neuron-major rows (InputCount rounded up to 8)
    AlignedFloats Sums;                // Stride sums
    AlignedFloats Outputs;             // Stride outputs
    AlignedFloats Deltas;              // Stride error terms
    AlignedFloats Weights;             // InputCount rows of Stride weights; in a neuron-major layer a copy
                                       // derived from NeuronWeights after every change, never written else
    AlignedFloats WeightChanges;       // InputCount rows of Stride changes; none in a neuron-major layer
    AlignedFloats NeuronWeights;       // none, or NeuronCount rows of InputStride weights
    AlignedFloats NeuronWeightChanges; // none, or NeuronCount rows of InputStride changes
};

// Whether layer index of a network, with neuronCount neurons, keeps the neuron-major layout: from the
// second hidden layer on, unless the layer is small.
inline bool NeuronMajorLayer(std::uint32_t index, std::uint32_t neuronCount)
{
    return index >= 2 && neuronCount > 8;
}

// Memory that the arrays of a layer of these sizes take, or SIZE_MAX when it does not fit in memory.
std::size_t LayerBytes(std::uint32_t neuronCount, std::uint32_t inputCount, bool neuronMajor);

// Largest network, in bytes of its arrays, that the library builds (so also its largest layer); a larger
// one counts as out of memory.
constexpr std::size_t MaxNetBytes = std::size_t(1) << 30;
