#include <cmath>
#include <new>

#include "common/TextFile.h"
#include "net/NetBP.h"

// The network file: counts as "%u", values as "%f", CR LF between lines and none after the last.

namespace
{
__extension__ using Wide = unsigned __int128;

// Fewest bytes a layer's lines can take in a file that the reader accepts: "+N", "|M" and "+"
// take at least 5, and every neuron its 3 + M values of at least three characters ("||0") and "|+".
Wide LeastLayerBytes(std::uint32_t neuronCount, std::uint32_t inputCount)
{
    return 5 + static_cast<Wide>(neuronCount) * (3 * (static_cast<Wide>(inputCount) + 3) + 2);
}

// Memory the layers of a file may take, per byte of its text, beyond a fixed allowance for small files.
// Networks of real sizes need about two; a chain of one-neuron layers would need fifty, since every
// layer's arrays are padded to 16 neurons, and is refused instead.
constexpr std::size_t MemoryPerTextByte = 8;
constexpr std::size_t SmallFileAllowance = std::size_t(1) << 20;
// What a layer costs beyond the bytes of its arrays: their padding and alignment, and the layer itself.
constexpr std::size_t LayerOverhead = 1024;

std::size_t MemoryBudget(std::size_t textSize)
{
    const Wide budget = static_cast<Wide>(textSize) * MemoryPerTextByte + SmallFileAllowance;
    return budget < MaxNetBytes ? static_cast<std::size_t>(budget) : MaxNetBytes;
}

void AppendLine(std::string& text, std::string_view marker)
{
    text += LineEnd;
    text += marker;
}

bool Marker(TTextScanner& scanner, std::string_view marker)
{
    scanner.SkipSpace();
    return scanner.Literal(marker);
}

// A number beyond the float range reads as infinity, which the writer's "%f" turns into "inf", a text
// no reader takes back; such a value is not part of a network file.
bool Value(TTextScanner& scanner, std::string_view marker, float& value)
{
    return Marker(scanner, marker) && scanner.ReadFloat(value) && std::isfinite(value);
}
} // namespace

std::string NetBP::Format() const
{
    std::string text;
    std::size_t values = 0;
    for (std::uint32_t i = 0; i < LayerCount; ++i)
        if (Layers[i] != nullptr)
            values += std::size_t(Layers[i]->NeuronCount) * (Layers[i]->InputCount + 5);
    text.reserve(16 + values * 14);
    AppendUnsigned(text, LayerCount);
    for (std::uint32_t i = 0; i < LayerCount; ++i)
    {
        const LayerBP* layer = Layers[i].get();
        const std::uint32_t neuronCount = layer != nullptr ? layer->NeuronCount : 0;
        const std::uint32_t inputCount = layer != nullptr ? layer->InputCount : 0;
        AppendLine(text, "+");
        AppendUnsigned(text, neuronCount);
        AppendLine(text, "|");
        AppendUnsigned(text, inputCount);
        for (std::uint32_t j = 0; j < neuronCount; ++j)
        {
            AppendLine(text, "|+");
            AppendFixed(text, layer->GetSum(j));
            AppendLine(text, "||");
            AppendFixed(text, layer->GetOutput(j));
            AppendLine(text, "||");
            AppendFixed(text, layer->GetDelta(j));
            for (std::uint32_t k = 0; k < inputCount; ++k)
            {
                AppendLine(text, "||");
                AppendFixed(text, layer->GetWeight(j, k));
            }
            AppendLine(text, "|+");
        }
        AppendLine(text, "+");
    }
    return text;
}

int NetBP::Parse(std::string_view text)
{
    if (Layers != nullptr)
        return FileCannotOpen;
    TTextScanner scanner(text);
    std::uint32_t layerCount = 0;
    scanner.SkipSpace();
    // Every layer takes at least five bytes, so no count beyond the text's size allocates a table.
    const bool countRead = scanner.ReadUnsigned(layerCount) && layerCount > 0 &&
                           static_cast<Wide>(layerCount) * 5 <= scanner.Remaining();
    bool complete = countRead && MakeLayerTable(layerCount);
    std::size_t bytes = 0;
    const std::size_t budget = MemoryBudget(text.size());
    for (std::uint32_t i = 0; complete && i < layerCount; ++i)
    {
        std::uint32_t neuronCount = 0, inputCount = 0;
        complete = Marker(scanner, "+") && scanner.ReadUnsigned(neuronCount) && Marker(scanner, "|") &&
                   scanner.ReadUnsigned(inputCount);
        // Counts that contradict each other, an empty layer, or more neurons than the rest of the text
        // can hold are refused before the layer is built.
        const std::uint32_t expectedInputs = i == 0 ? 0 : Layers[i - 1]->NeuronCount;
        complete = complete && neuronCount > 0 && inputCount == expectedInputs &&
                   LeastLayerBytes(neuronCount, inputCount) <= scanner.Remaining() + 5;
        if (!complete)
            break;
        const std::size_t layerBytes = LayerBytes(neuronCount, inputCount, NeuronMajorLayer(i, neuronCount));
        complete = layerBytes < budget && layerBytes + LayerOverhead <= budget - bytes;
        if (!complete)
            break;
        bytes += layerBytes + LayerOverhead;
        Layers[i].reset(new (std::nothrow)
                            LayerBP(neuronCount, inputCount, NeuronMajorLayer(i, neuronCount)));
        LayerBP* layer = Layers[i].get();
        complete = layer != nullptr && !layer->Failed;
        for (std::uint32_t j = 0; complete && j < neuronCount; ++j)
        {
            float sum = 0.0f, output = 0.0f, delta = 0.0f;
            complete =
                Value(scanner, "|+", sum) && Value(scanner, "||", output) && Value(scanner, "||", delta);
            layer->SetSum(j, sum);
            layer->SetOutput(j, output);
            layer->SetDelta(j, delta);
            for (std::uint32_t k = 0; complete && k < inputCount; ++k)
            {
                float weight = 0.0f;
                complete = Value(scanner, "||", weight);
                layer->SetWeight(j, k, weight);
            }
            complete = complete && Marker(scanner, "|+");
        }
        complete = complete && Marker(scanner, "+");
    }
    scanner.SkipSpace();
    if (complete && scanner.AtEnd())
        return FileOk;
    // Nothing of a refused file stays: the network is empty again, and marked as failed.
    FreeLayers();
    Failed = true;
    return FileRefused;
}

int NetBP::WriteToFile(const std::string& path) const
{
    if (!PathFits(path))
        return FilePathTooLong;
    return WriteTextFileAtomically(path, Format());
}

int NetBP::ReadFromFile(const std::string& path)
{
    if (Layers != nullptr)
        return FileCannotOpen;
    std::string text;
    const int result = ReadTextFile(path, text);
    if (result == FileRefused)
        Failed = true;
    if (result != FileOk)
        return result;
    return Parse(text);
}
