/*
 * Turns sensor readings into contact classes with a feed-forward network and trains that network
 * one sample at a time. A reading's Fx, Fz and My become the three inputs, a forward pass fills
 * the output layer, and the class whose target row lies nearest to the first five outputs is the
 * answer. Training steers towards the same target table, so both directions must agree on it.
 * Batches take a faster route through reused row buffers and fall back to single recognition
 * wherever that route is not available.
 */
#include "net/RecognitionNet.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/Assert.h"
#include "common/FileError.h"

const float ClassTargets[ContactClassCount][ContactClassCount] = {
    {0.5f, -0.5f, -0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f, -0.5f, -0.5f},
    {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f, 0.5f, -0.5f},
    {-0.5f, -0.5f, -0.5f, -0.5f, 0.5f},
};

TRecognitionNet::TRecognitionNet(std::uint32_t inputs, std::uint32_t hidden, std::uint32_t outputs)
    : NetBP({inputs, hidden, outputs})
{
}

namespace
{
// Inputs 3, hidden {20, 10} and outputs 6 give {3, 20, 10, 6}. The temporary result lives until
// the delegated constructor returns, so the pointer handed on to NetBP stays valid throughout.
std::vector<std::uint32_t> LayerSizes(std::uint32_t inputs, const std::vector<std::uint32_t>& hidden,
                                      std::uint32_t outputs)
{
    std::vector<std::uint32_t> sizes;
    sizes.reserve(hidden.size() + 2);
    sizes.push_back(inputs);
    sizes.insert(sizes.end(), hidden.begin(), hidden.end());
    sizes.push_back(outputs);
    return sizes;
}
} // namespace

TRecognitionNet::TRecognitionNet(std::uint32_t inputs, const std::vector<std::uint32_t>& hidden,
                                 std::uint32_t outputs)
    : TRecognitionNet(LayerSizes(inputs, hidden, outputs))
{
}

TRecognitionNet::TRecognitionNet(const std::vector<std::uint32_t>& sizes)
    : NetBP(static_cast<std::uint32_t>(sizes.size()), sizes.data())
{
}

// The name changes only on success, so after a failed load it still tells the last file that
// worked. TRecognitionSystem::OpenNet connects the network and checks IsUsable after this.
int TRecognitionNet::Load(const std::string& path)
{
    const int result = ReadFromFile(path);
    if (result == FileOk)
        FileName = path;
    return result;
}

int TRecognitionNet::Save(const std::string& path)
{
    const int result = WriteToFile(path);
    if (result == FileOk)
        FileName = path;
    return result;
}

void TRecognitionNet::SetInput(const SensorReading& reading)
{
    GLEM_ASSERT(
        GetLayer(0) == nullptr || GetLayer(0)->NeuronCount == 3,
        "TRecognitionNet::SetInput fills three inputs; the network's input layer must have 3 neurons");
    const float inputs[3] = {reading.Fx, reading.Fz, reading.My};
    NetBP::SetInput(inputs);
}

bool TRecognitionNet::IsUsable() const
{
    const LayerBP* input = GetLayer(0);
    const LayerBP* output = LayerCount >= 2 ? GetLayer(LayerCount - 1) : nullptr;
    return !Failed && IsConnected() && input != nullptr && input->NeuronCount == 3 && output != nullptr &&
           output->NeuronCount >= 6;
}

void TRecognitionNet::LearnSample(const SensorReading& reading, ContactClass contact)
{
    // These checks come first because contact indexes the target table below, and IsUsable ensures
    // that the output layer exists and has room for the five class targets. Contact 2 with six
    // outputs gives -0.5, -0.5, 0.5, -0.5, -0.5, -0.5.
    if (!IsContactClass(contact) || !IsUsable())
        return;
    // Outputs beyond the fifth stand for no class and are trained towards -0.5, like every output
    // that does not stand for the sample's class.
    const LayerBP* output = GetLayer(LayerCount - 1);
    std::vector<float> targets(output->NeuronCount, SpareOutputTarget);
    for (int p = 0; p < ContactClassCount; ++p)
        targets[p] = ClassTargets[contact][p];
    const float inputs[3] = {reading.Fx, reading.Fz, reading.My};
    LearnStep(inputs, targets.data());
}

// All target rows have the same length, so apart from rounding the nearest class is the one with
// the largest output. Outputs 0.4, -0.5, 0.1, -0.5, -0.5 give squared distances of 0.37 to class 0
// and 0.97 to class 2, and class 0 wins.
ContactClass NearestClass(const float* outputs)
{
    GLEM_ASSERT(outputs != nullptr, "NearestClass needs the five class outputs, not a null pointer");
    ContactClass best = NoContactClass;
    // A distance of 1e9 or more never replaces this start value, so infinite outputs leave
    // NoContactClass.
    float bestDistance = 1e9f;
    for (int k = 0; k < ContactClassCount; ++k)
    {
        float sum = 0.0f;
        for (int p = 0; p < ContactClassCount; ++p)
        {
            const float difference = ClassTargets[k][p] - outputs[p];
            sum = sum + difference * difference;
        }
        const float distance = std::sqrt(sum);
        // Only a strictly nearer class replaces the best one, so the lowest class wins a tie.
        if (!(distance >= bestDistance))
        {
            best = static_cast<ContactClass>(k);
            bestDistance = distance;
        }
    }
    return best;
}

ContactClass TRecognitionNet::Recognize()
{
    // A network with the input layer alone has no output layer to judge, hence at least two
    // layers.
    const LayerBP* output = LayerCount >= 2 ? GetLayer(LayerCount - 1) : nullptr;
    if (!IsConnected() || output == nullptr || output->NeuronCount < ContactClassCount)
        return NoContactClass;
    Compute();
    return NearestClass(output->GetOutputs());
}

std::uint32_t TRecognitionNet::GetOutputCount() const
{
    const LayerBP* output = LayerCount >= 1 ? GetLayer(LayerCount - 1) : nullptr;
    return output != nullptr ? output->NeuronCount : 0;
}

bool TRecognitionNet::CanRecognizeInRows() const
{
    // The layer count is tested before layers 0 and 2 are dereferenced; ReserveBatchBuffers and
    // the row loop rely on this shape too.
    return IsConnected() && LayerCount == 3 && GetLayer(0)->NeuronCount == 3 &&
           GetLayer(2)->NeuronCount >= ContactClassCount;
}

void TRecognitionNet::RecognizeBatch(const SensorReading* readings, std::size_t count, ContactClass* classes,
                                     float* outputs)
{
    GLEM_ASSERT(count == 0 || (readings != nullptr && classes != nullptr),
                "TRecognitionNet::RecognizeBatch needs count readings and room for count classes");
    const std::uint32_t outputCount = GetOutputCount();
    std::size_t i = 0;
    // Every reading but the last goes through both layers in rows, a vector lane per reading, where the
    // network has that shape; the last one goes through Recognize, so that the layers hold its values
    // afterwards. The rows go in parts of a fixed size, so the memory taken does not grow with count.
    const bool inRows = count > 1 && CanRecognizeInRows() && ReserveBatchBuffers();
    // Fetched only after ReserveBatchBuffers, which may have just allocated them.
    float* x = BatchInputs.Get();
    float* rows = BatchRows.Get();
    for (; inRows && i + 1 < count; i += BatchPart)
    {
        // The last reading is held back: a count of 2500 gives parts of 1024, 1024 and 451,
        // leaving reading 2499 for Recognize.
        const std::size_t filled = count - 1 - i < BatchPart ? count - 1 - i : BatchPart;
        for (std::size_t r = 0; r < filled; ++r)
        {
            x[r * 3] = readings[i + r].Fx;
            x[r * 3 + 1] = readings[i + r].Fz;
            x[r * 3 + 2] = readings[i + r].My;
        }
        // On failure i still points at the start of this part, so the loop at the end recognizes
        // it and all later readings singly.
        if (!GetLayer(1)->ComputeRowsWithNext(*GetLayer(2), x, filled, BatchScratch.Get(), rows))
            break;
        for (std::size_t r = 0; r < filled; ++r)
        {
            // Rows lie 8 floats apart here but outputCount apart in outputs: with six outputs, row
            // 2 is read from float 16 and written to float 12.
            const float* y = rows + r * 8;
            classes[i + r] = NearestClass(y);
            if (outputs != nullptr)
                std::memcpy(outputs + (i + r) * outputCount, y, outputCount * sizeof(float));
        }
    }
    // The step of BatchPart can overshoot: for 2500 readings i ends at 3072 and is brought back to
    // 2499. After a break, or without rows, i is kept.
    i = count == 0 || i < count - 1 ? i : count - 1;
    const LayerBP* output = outputCount > 0 ? GetLayer(LayerCount - 1) : nullptr;
    for (; i < count; ++i)
    {
        SetInput(readings[i]);
        classes[i] = Recognize();
        if (outputs != nullptr && output != nullptr)
            std::memcpy(outputs + i * outputCount, output->GetOutputs(), outputCount * sizeof(float));
    }
}

bool TRecognitionNet::ReserveBatchBuffers()
{
    if (!BatchInputs)
        BatchInputs = AlignedFloats::Zeros(BatchPart * 3);
    if (!BatchRows)
        BatchRows = AlignedFloats::Zeros(BatchPart * 8);
    // Sized for the hidden layer as it is now.
    const std::size_t scratchFloats = GetLayer(1)->RowsScratchFloats();
    // The scratch only grows, so a smaller hidden layer reuses it. A failed allocation records
    // size 0, which makes the next call that needs scratch try again.
    if (BatchScratchFloats < scratchFloats)
    {
        BatchScratch = AlignedFloats::Zeros(scratchFloats);
        BatchScratchFloats = BatchScratch ? scratchFloats : 0;
    }
    return BatchInputs && BatchRows && BatchScratch;
}
