// The page's view of the core for the network's features: the training parameters and their check, a network
// of several hidden layers from a list of sizes, the drawn neurons of "Устройство сети" with their maps a few
// rows at a time, and the samples behind a cell of the confusion matrix. Every rule stays in the core.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/DecisionMap.h"
#include "net/Evaluation.h"
#include "net/HiddenSizes.h"
#include "net/Layer.h"
#include "net/NetParams.h"
#include "net/NeuronMap.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "samples/LearnPattern.h"
#include "web/BindingCheckSet.h"
#include "web/BindingPlane.h"

namespace
{
// The largest size of one hidden layer that a lesson's link or the dialog may ask for.
constexpr std::uint64_t MaxLayerSize = 1000000;

// The five parameters in the order of TNetParams.
TNetParams Params(int kind, double gain, double rate, double momentum, double tolerance)
{
    return {static_cast<std::int8_t>(kind >= -128 && kind <= 127 ? kind : -1), static_cast<float>(gain),
            static_cast<float>(rate), static_cast<float>(momentum), static_cast<float>(tolerance)};
}

// NetParamsOk, or the first parameter the library refuses; nothing is set.
int CheckTrainingParams(int kind, double gain, double rate, double momentum, double tolerance)
{
    return CheckNetParams(Params(kind, gain, rate, momentum, tolerance));
}

// The values the program starts with, as getTrainingParams gives the ones in effect.
std::vector<double> StartupTrainingParams()
{
    const TNetParams params = StartupNetParams();
    return {static_cast<double>(params.ActivationKind), params.SigmoidGain, params.LearningRate,
            params.Momentum, params.Tolerance};
}

// HiddenSizesOk when the text is a list of hidden sizes a new network may have.
int CheckHiddenSizes(const std::string& text)
{
    std::vector<std::uint32_t> sizes;
    const HiddenSizesCheck check = ParseHiddenSizes(text, MaxLayerSize, sizes);
    if (check == HiddenSizesOk && sizes.size() > TRecognitionSystem::MaxHiddenLayers)
        return HiddenSizesTooMany;
    return check;
}

// A new network with the hidden layers of the list: NewNetOk, or NewNetFailed with the current one kept.
int NewNetLayers(const std::string& text)
{
    std::vector<std::uint32_t> sizes;
    if (CheckHiddenSizes(text) != HiddenSizesOk ||
        ParseHiddenSizes(text, MaxLayerSize, sizes) != HiddenSizesOk)
        return NewNetFailed;
    return RecognitionSystem.NewNet(sizes);
}

// The hidden sizes of the current network.
std::vector<std::uint32_t> CurrentHiddenSizes()
{
    std::vector<std::uint32_t> sizes;
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    for (std::uint32_t i = 1; net != nullptr && i + 1 < net->LayerCount; ++i)
        sizes.push_back(net->GetLayer(i)->NeuronCount);
    return sizes;
}

// "8,8" for a 3-8-8-6 network, as the list is written; empty without a network.
std::string CurrentHiddenSizesText()
{
    return HiddenSizesText(CurrentHiddenSizes());
}

// "3-8-8-6" for the list, or for the current network when the list is empty.
std::string ShapeText(const std::string& text)
{
    std::vector<std::uint32_t> sizes;
    if (text.empty())
        sizes = CurrentHiddenSizes();
    else if (ParseHiddenSizes(text, MaxLayerSize, sizes) != HiddenSizesOk)
        return {};
    return NetShapeText(sizes);
}

int MaxHiddenLayers()
{
    return static_cast<int>(TRecognitionSystem::MaxHiddenLayers);
}

// What "Устройство сети" draws, kept between the calls that compute its maps row by row: the drawn neurons,
// and the one chosen to be shown large.
struct TPicture
{
    TNetSelection Selection;
    std::uint32_t Size = 0; // the maps' side; 0 when none are computed
};
TPicture Shown;
TPicture Chosen;
std::vector<float> MapValues; // the rows of the last mapRows call

TRecognitionNet* MappableNet()
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    return net != nullptr && CanMapNeurons(*net) ? net : nullptr;
}

// The drawn layers as flat numbers: the map side, the hidden layers left out, the layer count, then per
// layer its index, its neuron count, the drawn count and the drawn neurons, the weight count and each
// weight as from, to, value. Only the map side 0 and no layers without a network of three inputs.
std::vector<double> NetworkSelection()
{
    Shown = TPicture{};
    Chosen = TPicture{};
    TRecognitionNet* net = MappableNet();
    if (net == nullptr)
        return {0, 0, 0};
    Shown.Selection = SelectShownNeurons(*net);
    Shown.Size = AffordableMapSize(*net, MappedNeurons(Shown.Selection), NodeMapSize);
    std::vector<double> numbers = {static_cast<double>(Shown.Size),
                                   static_cast<double>(Shown.Selection.LayersLeftOut),
                                   static_cast<double>(Shown.Selection.Layers.size())};
    for (const TShownLayer& layer : Shown.Selection.Layers)
    {
        numbers.insert(numbers.end(),
                       {static_cast<double>(layer.Layer), static_cast<double>(layer.NeuronCount),
                        static_cast<double>(layer.Neurons.size())});
        numbers.insert(numbers.end(), layer.Neurons.begin(), layer.Neurons.end());
        numbers.push_back(static_cast<double>(layer.Weights.size()));
        for (const TShownWeight& weight : layer.Weights)
            numbers.insert(numbers.end(),
                           {static_cast<double>(weight.From), static_cast<double>(weight.To), weight.Value});
    }
    return numbers;
}

// Chooses neuron index of the network's layer (at least 1) to be mapped large: the side of its map, 0 when
// there is no such neuron or its map would take too long.
int ChooseMappedNeuron(int layer, int index)
{
    Chosen = TPicture{};
    TRecognitionNet* net = MappableNet();
    const LayerBP* own =
        net != nullptr && layer >= 1 ? net->GetLayer(static_cast<std::uint32_t>(layer)) : nullptr;
    if (own == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= own->NeuronCount)
        return 0;
    TShownLayer shown;
    shown.Layer = static_cast<std::uint32_t>(layer);
    shown.NeuronCount = own->NeuronCount;
    shown.Neurons = {static_cast<std::uint32_t>(index)};
    Chosen.Selection.Layers.push_back(std::move(shown));
    Chosen.Size = AffordableMapSize(*net, 1, LargeMapSize);
    return static_cast<int>(Chosen.Size);
}

// Rows first .. first + count - 1 of the drawn neurons' maps (chosen false) or of the chosen neuron's, the
// drawn neurons of every layer after the input layer in turn, count * side outputs each: a view of memory
// valid until the next call, empty for rows the core refuses or a network that changed since.
emscripten::val MapRows(bool chosen, int xAxis, int yAxis, double fixed, int first, int count)
{
    MapValues.clear();
    const TPicture& picture = chosen ? Chosen : Shown;
    TRecognitionNet* net = MappableNet();
    if (net != nullptr && picture.Size != 0 && xAxis >= 0 && xAxis <= 2 && yAxis >= 0 && yAxis <= 2 &&
        first >= 0 && count >= 0)
    {
        TNeuronMaps maps;
        if (ComputeNeuronMapRows(*net, SensorMapPlane(xAxis, yAxis, fixed, picture.Size), picture.Selection,
                                 static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count),
                                 maps) == MapOk)
            for (const std::vector<float>& layer : maps.Maps)
                MapValues.insert(MapValues.end(), layer.begin(), layer.end());
    }
    return emscripten::val(emscripten::typed_memory_view(MapValues.size(), MapValues.data()));
}

// The drawn neurons' outputs as the network holds them after the latest recognition, layer after layer.
std::vector<double> ShownActivationValues()
{
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    std::vector<double> values;
    if (net == nullptr)
        return values;
    for (const std::vector<float>& layer : ShownActivations(*net, Shown.Selection))
        values.insert(values.end(), layer.begin(), layer.end());
    return values;
}

// The places in the training set, ascending, of the samples with this label and this answer.
std::vector<int> SamplesOfCell(int label, int answer)
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    if (net == nullptr || !net->IsUsable())
        return {};
    const std::vector<std::uint32_t> places = SamplesInCell(*net, LearnPattern.Samples(), label, answer);
    return {places.begin(), places.end()};
}

// Samples first .. first + count - 1 of the training set (checkSet false) or the check set, classified: the
// samples in the matrix and the correct ones, [0, 0] without a usable network or past the set's end.
std::vector<double> ClassifyRange(bool checkSet, int first, int count)
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    const std::vector<TPatternElem>& samples = (checkSet ? PageCheckSet : LearnPattern).Samples();
    if (net == nullptr || !net->IsUsable() || first < 0 || count < 0 ||
        static_cast<std::size_t>(first) >= samples.size())
        return {0, 0};
    const std::size_t taken =
        std::min(samples.size() - static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    const TConfusion confusion = ClassifySamples(*net, samples.data() + first, taken);
    return {static_cast<double>(confusion.Classified()), static_cast<double>(confusion.Correct())};
}

// The activation kind in effect: the maps' colours reach their full strength at its bound.
int CurrentActivationKind()
{
    return ActivationKind;
}
} // namespace

EMSCRIPTEN_BINDINGS(glem_net)
{
    emscripten::function("checkTrainingParams", &CheckTrainingParams);
    emscripten::function("startupTrainingParams", &StartupTrainingParams);
    emscripten::function("checkHiddenSizes", &CheckHiddenSizes);
    emscripten::function("newNetLayers", &NewNetLayers);
    emscripten::function("hiddenSizesText", &CurrentHiddenSizesText);
    emscripten::function("netShapeText", &ShapeText);
    emscripten::function("maxHiddenLayers", &MaxHiddenLayers);
    emscripten::function("networkSelection", &NetworkSelection);
    emscripten::function("chooseMappedNeuron", &ChooseMappedNeuron);
    emscripten::function("neuronMapRows", &MapRows);
    emscripten::function("shownActivations", &ShownActivationValues);
    emscripten::function("samplesOfCell", &SamplesOfCell);
    emscripten::function("activationKind", &CurrentActivationKind);
    emscripten::function("classifyRange", &ClassifyRange);
}
