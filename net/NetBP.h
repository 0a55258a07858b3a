#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "net/Layer.h"

// How NetBP::Connect ended.
enum ConnectResult : int
{
    ConnectOk = 0,         // every layer is linked to the one before it
    ConnectEmptyLayer = 1, // layer i >= 1 is missing or has no neurons; the layers before it are linked
    ConnectEmptyPreviousLayer =
        2, // the layer before layer i is missing or empty, or its size is not i's input count
};

// Base of the networks: the layer count and the failure flag.
class SomeNeuralNet
{
  public:
    std::uint32_t LayerCount = 0; // number of layers; none until they are built or read
    bool Failed = false;          // the layers could not be built or a network file not be read
};

// A fully connected, strictly layered back-propagation network trained one sample at a time. Layer 0
// holds the inputs; every neuron of layer i >= 1 has one input per neuron of layer i - 1 and no bias.
class NetBP : public SomeNeuralNet
{
  public:
    NetBP() = default; // no layers, StepsLeft 0; ready for ReadFromFile
    // Layers of the given sizes, all values 0, StepsLeft 15; Failed when memory runs out.
    NetBP(std::initializer_list<std::uint32_t> sizes);
    NetBP(std::uint32_t layerCount, const std::uint32_t* sizes);
    NetBP(const NetBP&) = delete;
    NetBP& operator=(const NetBP&) = delete;

    // Every layer linked to the previous one's outputs, or the first empty layer that stopped it.
    ConnectResult Connect();
    // Output i of layer 0 = values[i]; values holds one number per input neuron.
    void SetInput(const float* values);
    void Compute(); // forward pass over layers 1 .. LayerCount - 1
    // Error terms, output layer first; targets holds one number per output neuron.
    void ComputeDeltas(const float* targets);
    void ComputeWeightChanges(); // LearningRate * ((1 - Momentum) * Delta * x + Momentum * previous)
    void ApplyWeightChanges();   // every weight minus its change
    // SetInput, Compute, deltas, changes, apply; one input per input neuron, one target per output.
    void LearnStep(const float* inputs, const float* targets);
    void RandomizeWeights(float scale);       // layer by layer, neuron by neuron, one draw per weight
    bool IsStable() const;                    // every change of layers >= 1 within Tolerance; else LastExcess
    LayerBP* GetLayer(std::uint32_t i) const; // layer i, or none when i >= LayerCount
    bool IsConnected() const
    {
        return Connected;
    }

    void SetStepsLeft(std::int32_t n)
    {
        StepsLeft = n;
    }
    std::int32_t GetStepsLeft() const
    {
        return StepsLeft;
    }
    void CountStep()
    {
        StepsLeft = static_cast<std::int32_t>(static_cast<std::uint32_t>(StepsLeft) - 1u);
    }

    // The network file: the layer count, then per layer "+N", "|M" and per neuron "|+Sum", "||Output",
    // "||Delta", "||weight" per input and "|+", then "+"; CR LF between lines, none after the last.
    std::string Format() const;
    // FileOk with the layers of text built; FileCannotOpen when the network already has layers;
    // FileRefused (and Failed) for a text that is not a complete network file with consistent counts,
    // or whose network would not fit in memory. Nothing is allocated beyond what the text can hold.
    int Parse(std::string_view text);
    // FileOk, FileCannotOpen (also for a write error), FileRefused for a network holding an infinite or
    // NaN value, which no reader takes back, or FilePathTooLong; the old file stays whole on failure.
    int WriteToFile(const std::string& path) const;
    // FileOk; FileCannotOpen (no file, or layers already built), FileRefused or FilePathTooLong.
    int ReadFromFile(const std::string& path);

  private:
    void BuildLayers(std::uint32_t layerCount, const std::uint32_t* sizes);
    // An empty table of layerCount layers, with LayerCount set; false, with nothing kept, when memory runs
    // out.
    bool MakeLayerTable(std::uint32_t layerCount);
    void FreeLayers(); // no layers, LayerCount 0

    std::unique_ptr<std::unique_ptr<LayerBP>[]> Layers; // LayerCount layers, input layer first; none at first
    std::int32_t StepsLeft = 0; // training steps before the network may stop as stable; 15 when sized
    bool Connected = false;     // Connect linked every layer to the one before it
};
