#pragma once
#include <cstdint>
#include <memory>

// The neuron classes of the library, one object per neuron with its own arrays. The layers of a
// network keep the same fields in contiguous arrays instead (Layer.h); these classes compute exactly
// what one column of such a layer computes and serve single neurons and checks of the layers.

// Abstract base: the weighted sum and the output.
class Neuron
{
  public:
    virtual ~Neuron() = default;
    virtual float Activate() = 0; // the activation function of Sum

    float Sum = 0.0f;    // the weighted sum of the inputs from the last Compute
    float Output = 0.0f; // the output, or the input value itself in the input layer
    bool Failed = false; // an allocation of the neuron's arrays failed (the neuron has no inputs)
};

// Feed-forward neuron with one weight and one input link per input.
class NeuronFF : public Neuron
{
  public:
    NeuronFF() = default;
    NeuronFF(const NeuronFF&) = delete;
    NeuronFF& operator=(const NeuronFF&) = delete;

    float Activate() override;      // the function of ActivationKind at Sum
    virtual void Compute();         // Sum = 2 * sum of x_i * w_i in index order, Output = Activate()
    virtual void RandomizeOutput(); // Output = r / 32767 - 0.5 with one 15-bit draw
    virtual void RandomizeWeights(float scale); // weight i = (r_i / 32767 - 0.5) * scale, one draw each
    virtual float Derivative();                 // the derivative of the activation, through Output
    // New arrays of n zero weights and empty links; on a failed allocation Failed and no inputs. Virtual,
    // so that a neuron reached through a base reference resizes every array of its own, never leaving one
    // shorter than InputCount.
    virtual void SetInputCount(std::uint32_t n);

    std::uint32_t InputCount = 0;           // number of inputs
    std::unique_ptr<float[]> Weights;       // InputCount weights; none before SetInputCount
    std::unique_ptr<const float*[]> Inputs; // InputCount links to the outputs feeding this neuron
};

// Back-propagation neuron: error term and the change of each weight at the last training step.
class NeuronBP : public NeuronFF
{
  public:
    NeuronBP() = default;

    // The NeuronFF arrays and InputCount zero weight changes; on a failed allocation Failed.
    void SetInputCount(std::uint32_t n) override;
    // True when every |WeightChanges[i]| <= Tolerance; otherwise LastExcess = the first excess.
    bool IsStable() const;

    float Delta = 0.0f;                     // error term of the last training step
    std::unique_ptr<float[]> WeightChanges; // InputCount amounts subtracted at the last step
};
