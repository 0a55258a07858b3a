#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "common/Types.h"
#include "net/AlignedFloats.h"
#include "net/NetBP.h"

// Target output of each contact class for the outputs 0 to 4: +0.5 at the class, -0.5 elsewhere.
extern const float ClassTargets[ContactClassCount][ContactClassCount];
// Target of every output beyond the fifth, which stands for no class.
constexpr float SpareOutputTarget = -0.5f;

// The contact recogniser: three inputs (Fx, Fz, My), a hidden layer and at least six outputs, of
// which outputs 0 to 4 stand for the classes.
class TRecognitionNet : public NetBP
{
  public:
    TRecognitionNet() = default; // no layers, for Load
    TRecognitionNet(std::uint32_t inputs, std::uint32_t hidden, std::uint32_t outputs);
    // inputs, then one hidden layer per element of hidden (input side first), then outputs.
    TRecognitionNet(std::uint32_t inputs, const std::vector<std::uint32_t>& hidden, std::uint32_t outputs);

    // FileOk with FileName = path, or the FileResult of ReadFromFile with FileName unchanged.
    int Load(const std::string& path);
    // FileOk with FileName = path, or the FileResult of WriteToFile with FileName unchanged.
    int Save(const std::string& path);
    // One training step towards the target row of contact (0 to 4); other labels make no step.
    void LearnSample(const SensorReading& reading, ContactClass contact);
    // Forward pass over the current inputs; the class whose target is nearest to outputs 0 to 4, the
    // lowest class among equal distances; class 0 for a network with fewer than 5 outputs.
    ContactClass Recognize();
    // Recognize for each of count readings: classes[i] is what SetInput(readings[i]) then Recognize()
    // give, bit for bit, and outputs (when given) receives count rows of GetOutputCount() floats, row i
    // the output layer after reading i. Afterwards the layers hold the values of the last reading.
    void RecognizeBatch(const SensorReading* readings, std::size_t count, ContactClass* classes,
                        float* outputs = nullptr);
    void SetInput(const SensorReading& reading); // inputs 0, 1, 2 = Fx, Fz, My
    using NetBP::SetInput;
    // True for 3 inputs, at least 6 outputs, every layer built and connected.
    bool IsUsable() const;
    std::uint32_t GetOutputCount() const; // neurons of the last layer; 0 without layers

    std::string FileName; // empty; the file last loaded or saved successfully, at most 259 characters

  private:
    explicit TRecognitionNet(const std::vector<std::uint32_t>& sizes); // every layer's size, input first
    bool CanRecognizeInRows() const; // connected, 3 inputs, one hidden layer and at least 5 outputs
    bool ReserveBatchBuffers();      // the buffers below for the layers as they are; false without memory

    // RecognizeBatch's buffers, kept from call to call: the readings go through in parts of BatchPart,
    // and memory taken and given back for each part cost a page fault per page every time.
    static constexpr std::size_t BatchPart = 1024;
    AlignedFloats BatchInputs;  // BatchPart rows of 3 inputs
    AlignedFloats BatchRows;    // BatchPart rows of 8 outputs
    AlignedFloats BatchScratch; // the hidden layer's scratch for rows, BatchScratchFloats floats
    std::size_t BatchScratchFloats = 0;
};

// The class nearest to the outputs y[0..4]; distances accumulated in float, ties to the lowest class.
ContactClass NearestClass(const float* outputs);
