#include <cmath>
#include <cstring>
#include <new>

#include "common/Assert.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/TextScanner.h"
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
// Networks of real sizes need about two; a chain of one-neuron layers would need far more, since every
// layer's arrays are padded to 8 neurons and aligned, and is refused instead.
constexpr std::size_t MemoryPerTextByte = 8;
constexpr std::size_t SmallFileAllowance = std::size_t(1) << 20;
// What a layer costs beyond the bytes of its arrays: their padding and alignment, and the layer itself.
constexpr std::size_t LayerOverhead = 1024;

std::size_t MemoryBudget(std::size_t textSize)
{
    const Wide budget = static_cast<Wide>(textSize) * MemoryPerTextByte + SmallFileAllowance;
    return budget < MaxNetBytes ? static_cast<std::size_t>(budget) : MaxNetBytes;
}

// The lines of a network's text, gathered a few kilobytes at a time on the stack and handed to the text
// in one piece: an append per value would copy each through a call of its own.
class TLineWriter
{
  public:
    explicit TLineWriter(std::string& text) : Text(text)
    {
    }
    TLineWriter(const TLineWriter&) = delete;
    TLineWriter& operator=(const TLineWriter&) = delete;

    // A line end and a marker of at most two characters.
    void Line(std::string_view marker)
    {
        Start(marker);
    }
    // A line end, a marker of at most two characters and a value.
    void Line(std::string_view marker, float value)
    {
        Start(marker);
        End = WriteFixed(End, value);
    }
    void Unsigned(std::uint64_t value)
    {
        Flush();
        AppendUnsigned(Text, value);
    }
    // Hands the lines gathered so far to the text.
    void Flush()
    {
        Text.append(Buffer, End);
        End = Buffer;
    }

  private:
    // Room for the longest line, then the line end and the marker.
    void Start(std::string_view marker)
    {
        GLEM_ASSERT(marker.size() <= 2, "a line of the network file has a marker of at most two characters");
        if (static_cast<std::size_t>(Buffer + sizeof Buffer - End) < MaxLine)
            Flush();
        std::memcpy(End, LineEnd.data(), LineEnd.size());
        std::memcpy(End + LineEnd.size(), marker.data(), marker.size());
        End += LineEnd.size() + marker.size();
    }

    static constexpr std::size_t MaxLine = 4 + FixedTextSize;
    std::string& Text;
    char Buffer[4096];
    char* End = Buffer;
};

// The reader's steps: each takes its part of the text, or notes on the scanner what it expected there and
// why it stopped, so that the first failure is the one the user hears about.
struct TNetReader
{
    TTextScanner& Scanner;
    bool Complete = true;

    bool Fail(FileExpectation expected)
    {
        if (Complete)
            Scanner.Refuse(expected);
        Complete = false;
        return false;
    }
    bool Fail(FileProblem problem, FileExpectation expected)
    {
        if (Complete)
            Scanner.RefuseNumber(problem, expected);
        Complete = false;
        return false;
    }
    bool Marker(std::string_view marker, FileExpectation expected)
    {
        Scanner.SkipSpace();
        return (Complete && Scanner.Literal(marker)) || Fail(expected);
    }
    bool Count(std::uint32_t& value, FileExpectation expected)
    {
        return (Complete && Scanner.ReadUnsigned(value)) || Fail(expected);
    }
    // A number beyond the float range reads as infinity, which the writer's "%f" turns into "inf", a text
    // no reader takes back; such a value is not part of a network file.
    bool Value(std::string_view marker, float& value)
    {
        if (!Marker(marker, FileExpectation::ValueMarker))
            return false;
        if (!Scanner.ReadFloat(value))
            return Fail(FileExpectation::Value);
        return std::isfinite(value) || Fail(FileProblem::ValueOutOfRange, FileExpectation::Value);
    }
};

// A layer's neuron count that the rest of the text cannot hold: the message gives how many it could.
void RefuseLayerCount(TNetReader& reader, std::uint32_t neuronCount, std::uint32_t inputCount)
{
    reader.Fail(FileProblem::CountTooLarge, FileExpectation::NeuronCount);
    TFileError error = LastFileError();
    error.Amount = neuronCount;
    const Wide perNeuron = 3 * (static_cast<Wide>(inputCount) + 3) + 2;
    error.Found = static_cast<std::uint64_t>(reader.Scanner.Remaining() / perNeuron);
    SetFileError(error);
}

bool AllFinite(const std::unique_ptr<LayerBP>* layers, std::uint32_t layerCount)
{
    for (std::uint32_t i = 0; i < layerCount; ++i)
    {
        const LayerBP* layer = layers[i].get();
        if (layer == nullptr)
            continue;
        for (std::uint32_t j = 0; j < layer->NeuronCount; ++j)
        {
            if (!std::isfinite(layer->GetSum(j)) || !std::isfinite(layer->GetOutput(j)) ||
                !std::isfinite(layer->GetDelta(j)))
                return false;
            for (std::uint32_t k = 0; k < layer->InputCount; ++k)
                if (!std::isfinite(layer->GetWeight(j, k)))
                    return false;
        }
    }
    return true;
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
    TLineWriter writer(text);
    writer.Unsigned(LayerCount);
    for (std::uint32_t i = 0; i < LayerCount; ++i)
    {
        const LayerBP* layer = Layers[i].get();
        const std::uint32_t neuronCount = layer != nullptr ? layer->NeuronCount : 0;
        const std::uint32_t inputCount = layer != nullptr ? layer->InputCount : 0;
        writer.Line("+");
        writer.Unsigned(neuronCount);
        writer.Line("|");
        writer.Unsigned(inputCount);
        for (std::uint32_t j = 0; j < neuronCount; ++j)
        {
            writer.Line("|+", layer->GetSum(j));
            writer.Line("||", layer->GetOutput(j));
            writer.Line("||", layer->GetDelta(j));
            for (std::uint32_t k = 0; k < inputCount; ++k)
                writer.Line("||", layer->GetWeight(j, k));
            writer.Line("|+");
        }
        writer.Line("+");
    }
    writer.Flush();
    return text;
}

int NetBP::Parse(std::string_view text)
{
    if (Layers != nullptr)
        return FileCannotOpen;
    TTextScanner scanner(text);
    TNetReader reader{scanner};
    std::uint32_t layerCount = 0;
    std::uint64_t layerCountLine = 0;
    // Every layer takes at least five bytes, so no count beyond the text's size allocates a table.
    if (reader.Count(layerCount, FileExpectation::LayerCount))
    {
        layerCountLine = scanner.NumberLine();
        if (layerCount == 0 || static_cast<Wide>(layerCount) * 5 > scanner.Remaining())
            reader.Fail(FileProblem::ValueOutOfRange, FileExpectation::LayerCount);
    }
    if (reader.Complete)
    {
        if (!MakeLayerTable(layerCount))
            reader.Fail(FileProblem::OutOfMemory, FileExpectation::LayerCount);
    }
    std::size_t bytes = 0;
    const std::size_t budget = MemoryBudget(text.size());
    for (std::uint32_t i = 0; reader.Complete && i < layerCount; ++i)
    {
        std::uint32_t neuronCount = 0, inputCount = 0;
        if (!reader.Marker("+", FileExpectation::LayerMarker) ||
            !reader.Count(neuronCount, FileExpectation::NeuronCount))
            break;
        // An empty layer, or more neurons than the rest of the text can hold, is refused before the layer
        // is built; so are counts that contradict each other.
        if (neuronCount == 0)
        {
            reader.Fail(FileProblem::ValueOutOfRange, FileExpectation::NeuronCount);
            break;
        }
        if (LeastLayerBytes(neuronCount, 0) > scanner.Remaining() + 5)
        {
            RefuseLayerCount(reader, neuronCount, 0);
            break;
        }
        if (!reader.Marker("|", FileExpectation::InputMarker) ||
            !reader.Count(inputCount, FileExpectation::InputCount))
            break;
        const std::uint32_t expectedInputs = i == 0 ? 0 : Layers[i - 1]->NeuronCount;
        if (inputCount != expectedInputs)
        {
            reader.Fail(FileProblem::InconsistentCount, FileExpectation::InputCount);
            TFileError error = LastFileError();
            error.Amount = expectedInputs;
            error.Found = inputCount;
            SetFileError(error);
            break;
        }
        if (LeastLayerBytes(neuronCount, inputCount) > scanner.Remaining() + 5)
        {
            RefuseLayerCount(reader, neuronCount, inputCount);
            break;
        }
        const std::size_t layerBytes = LayerBytes(neuronCount, inputCount, NeuronMajorLayer(i, neuronCount));
        if (layerBytes < budget && layerBytes + LayerOverhead > budget - bytes)
        {
            // Layers that fit one by one, but not all together: the count is beyond what a file of this
            // size may hold. Amount: the layers that fit, Found: the count.
            reader.Fail(FileProblem::ValueOutOfRange, FileExpectation::LayerCount);
            TFileError error = LastFileError();
            error.Line = layerCountLine;
            error.Column = 0;
            error.Amount = i;
            error.Found = layerCount;
            SetFileError(error);
            break;
        }
        if (layerBytes >= budget)
        {
            reader.Fail(FileProblem::OutOfMemory, FileExpectation::NeuronCount);
            TFileError error = LastFileError();
            error.Amount = layerBytes;
            SetFileError(error);
            break;
        }
        bytes += layerBytes + LayerOverhead;
        Layers[i].reset(new (std::nothrow)
                            LayerBP(neuronCount, inputCount, NeuronMajorLayer(i, neuronCount)));
        LayerBP* layer = Layers[i].get();
        if (layer == nullptr || layer->Failed)
        {
            reader.Fail(FileProblem::OutOfMemory, FileExpectation::NeuronCount);
            TFileError error = LastFileError();
            error.Amount = layerBytes;
            SetFileError(error);
            break;
        }
        for (std::uint32_t j = 0; reader.Complete && j < neuronCount; ++j)
        {
            float sum = 0.0f, output = 0.0f, delta = 0.0f;
            if (!reader.Value("|+", sum) || !reader.Value("||", output) || !reader.Value("||", delta))
                break;
            layer->SetSum(j, sum);
            layer->SetOutput(j, output);
            layer->SetDelta(j, delta);
            for (std::uint32_t k = 0; reader.Complete && k < inputCount; ++k)
            {
                float weight = 0.0f;
                if (reader.Value("||", weight))
                    layer->SetWeight(j, k, weight);
            }
            if (reader.Complete)
                reader.Marker("|+", FileExpectation::NeuronMarker);
        }
        if (reader.Complete)
            reader.Marker("+", FileExpectation::LayerMarker);
    }
    if (reader.Complete)
    {
        scanner.SkipSpace();
        if (scanner.AtEnd())
        {
            ClearFileError();
            return FileOk;
        }
        reader.Fail(FileExpectation::EndOfText);
    }
    // Nothing of a refused file stays: the network is empty again, and marked as failed.
    FreeLayers();
    Failed = true;
    return FileRefused;
}

int NetBP::WriteToFile(const std::string& path) const
{
    if (!PathFits(path))
    {
        TFileError error;
        error.Problem = FileProblem::PathTooLong;
        SetFileError(error);
        return FilePathTooLong;
    }
    // "%f" writes infinity and NaN as words that no reader takes back.
    if (!AllFinite(Layers.get(), LayerCount))
    {
        TFileError error;
        error.Problem = FileProblem::NonFiniteValue;
        SetFileError(error);
        return FileRefused;
    }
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
