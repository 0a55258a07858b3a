#pragma once
#include <cstddef>
#include <cstdint>

// Base of the layers: the neuron count and whether the layer was built.
class LayerFF
{
  public:
    std::uint32_t NeuronCount = 0; // 0; number of neurons
    bool Failed = true;            // true until the layer has been built completely
};

// A layer of back-propagation neurons, stored column-wise: neuron j's Sum, Output and Delta are
// element j of their arrays, and the weight of input k of neuron j is Weight(j, k). The weights and
// their changes lie input-major (all neurons' weights of input k side by side), so that one pass over
// the inputs advances every neuron's sum at once; a layer whose weights feed the error terms of the
// layer before it also keeps a neuron-major copy, in step, for that backward sum.
class LayerBP : public LayerFF
{
  public:
    // Builds neuronCount neurons with inputCount inputs each, all values 0, with the neuron-major copy
    // when asked; Failed and no neurons when neuronCount is 0 or memory runs out.
    LayerBP(std::uint32_t neuronCount, std::uint32_t inputCount, bool neuronMajorCopy = false);
    ~LayerBP();
    LayerBP(const LayerBP&) = delete;
    LayerBP& operator=(const LayerBP&) = delete;

    void Compute();                       // every neuron's Sum from Inputs, then its Output, index order
    void ApplyWeightChanges();            // every weight minus its change
    void RandomizeWeights(float scale);   // neuron 0's weights first, one 15-bit draw per weight
    bool IsStable() const;                // every change within Tolerance; LastExcess from the first neuron that is not

    // The steps of training, for the network: the error terms of an output layer, those of a hidden
    // layer from the next layer (which keeps the neuron-major copy), and the weight changes, applied
    // at once when asked.
    void ComputeOutputDeltas(const float* targets);
    void ComputeHiddenDeltas(const LayerBP& next);
    void ComputeWeightChanges(bool apply);

    float GetSum(std::uint32_t j) const { return Sums[j]; }
    float GetOutput(std::uint32_t j) const { return Outputs[j]; }
    float GetDelta(std::uint32_t j) const { return Deltas[j]; }
    float GetWeight(std::uint32_t j, std::uint32_t k) const { return Weights[std::size_t(k) * Stride + j]; }
    float GetWeightChange(std::uint32_t j, std::uint32_t k) const
    {
        return WeightChanges[std::size_t(k) * Stride + j];
    }
    void SetSum(std::uint32_t j, float value) { Sums[j] = value; }
    void SetOutput(std::uint32_t j, float value) { Outputs[j] = value; }
    void SetDelta(std::uint32_t j, float value) { Deltas[j] = value; }
    void SetWeight(std::uint32_t j, std::uint32_t k, float value);
    void SetWeightChange(std::uint32_t j, std::uint32_t k, float value);

    std::uint32_t InputCount = 0;  // 0; inputs of each neuron: the previous layer's NeuronCount, 0 in layer 0
    std::uint32_t Unallocated = 1; // 1 until the arrays exist, then 0
    const float* Inputs = nullptr; // none; the previous layer's outputs, linked by NetBP::Connect

    // The arrays, 64-byte aligned, Stride elements per input row (NeuronCount rounded up to 16 with
    // zeros beyond), for the network's loops.
    std::uint32_t Stride = 0;            // 0; row length of the input-major arrays
    float* Sums = nullptr;               // Stride sums
    float* Outputs = nullptr;            // Stride outputs
    float* Deltas = nullptr;             // Stride error terms
    float* Weights = nullptr;            // InputCount rows of Stride weights
    float* WeightChanges = nullptr;      // InputCount rows of Stride changes, 0 until the first step
    float* NeuronWeights = nullptr;      // none, or NeuronCount rows of InputCount weights (the copy)
    float* NeuronWeightChanges = nullptr; // none, or NeuronCount rows of InputCount changes (the copy)
    std::uint32_t InputStride = 0;        // 0; row length of the neuron-major copy (InputCount rounded up to 16)

  private:
    void FreeArrays();
    float* ScaledDeltas = nullptr;        // Stride values (1 - Momentum) * Delta, scratch of a training step
};

// Memory that the arrays of a layer of these sizes take, or SIZE_MAX when it does not fit in memory.
std::size_t LayerBytes(std::uint32_t neuronCount, std::uint32_t inputCount, bool neuronMajorCopy);
