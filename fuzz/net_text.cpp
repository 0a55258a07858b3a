// Feeds arbitrary bytes to the network file reader. A refused text leaves no layers behind; an accepted
// one has consistent counts, memory in proportion to the text, and a network that computes and learns.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "common/TextFile.h"
#include "net/NetBP.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NetBP net;
    const int result = net.Parse(text);
    FUZZ_CHECK(result == FileOk || result == FileRefused);
    if (result != FileOk)
    {
        FUZZ_CHECK(net.LayerCount == 0 && net.GetLayer(0) == nullptr && net.Failed);
        return 0;
    }
    FUZZ_CHECK(net.LayerCount > 0 && !net.Failed);
    std::size_t inputs = 0, outputs = 0;
    for (std::uint32_t i = 0; i < net.LayerCount; ++i)
    {
        const LayerBP* layer = net.GetLayer(i);
        FUZZ_CHECK(layer != nullptr && layer->NeuronCount > 0);
        FUZZ_CHECK(layer->InputCount == (i == 0 ? 0 : net.GetLayer(i - 1)->NeuronCount));
        // Each neuron's values take at least "|+0", "||0" per value and "|+" of the text.
        FUZZ_CHECK(std::size_t(layer->NeuronCount) * (3 * (layer->InputCount + 3) + 2) <= size);
    }
    inputs = net.GetLayer(0)->NeuronCount;
    outputs = net.GetLayer(net.LayerCount - 1)->NeuronCount;
    // What was read is a working network: it connects, computes and takes a training step.
    FUZZ_CHECK(net.Connect() == 0);
    const std::vector<float> input(inputs, 0.25f), target(outputs, 0.5f);
    net.LearnStep(input.data(), target.data());
    net.Compute();
    return 0;
}
