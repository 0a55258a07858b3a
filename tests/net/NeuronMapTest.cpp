/*
 * Checks the maps that show each drawn neuron's output over a grid of sensor readings, and the
 * choice of the neurons to draw. SelectShownNeurons picks layers, neurons and weights;
 * ComputeNeuronMaps fills one grid for each picked neuron past the input layer, and the slice and
 * single-neuron forms must give the same values. LiteralForward is the independent reference,
 * compared bit by bit. The remaining tests cover the limits on work and memory, refused requests,
 * and that mapping leaves the network's sums and outputs as they were.
 */
#include "net/NeuronMap.h"
#include "NetFixture.h"
#include "net/Activation.h"
#include "net/NetBP.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// A connected network of the sizes with weights drawn in [-0.5, 0.5] times the scale.
std::unique_ptr<NetBP> MakeNet(const std::vector<std::uint32_t>& sizes, float scale = 2.0f)
{
    // A scale of 0 gives zero weights, which tests use when they set the weights themselves. The
    // check on Connect is an EXPECT because ASSERT macros need a function that returns void.
    auto net = std::make_unique<NetBP>(static_cast<std::uint32_t>(sizes.size()), sizes.data());
    EXPECT_EQ(net->Connect(), ConnectOk);
    net->RandomizeWeights(scale);
    return net;
}

// The two ranges differ and neither is centred on zero, so exchanged axes or a mirrored grid
// change the values. The fixed third reading is not zero either, so leaving it out would show. The
// axes keep their defaults.
TMapPlane SmallPlane(std::uint32_t size)
{
    TMapPlane plane;
    plane.XRange = {-1.0f, 1.5f};
    plane.YRange = {-0.5f, 1.0f};
    plane.Fixed = 0.25f;
    plane.Size = size;
    return plane;
}

// The outputs of every layer for one reading, neuron by neuron as a single neuron computes them:
// the doubled inputs and weights summed in index order, halved, then the activation.
std::vector<std::vector<float>> LiteralForward(const NetBP& net, const SensorReading& reading)
{
    // Layer 0 has no computation of its own: its outputs are the three readings, in the order Fx,
    // Fz, My.
    std::vector<std::vector<float>> outputs = {{reading.Fx, reading.Fz, reading.My}};
    for (std::uint32_t i = 1; i < net.LayerCount; ++i)
    {
        const LayerBP& layer = *net.GetLayer(i);
        std::vector<float> y(layer.NeuronCount);
        for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
        {
            float sum = 0.0f;
            // Float addition depends on order, so summing the inputs in another order could change
            // the last bits and fail the exact comparisons.
            for (std::uint32_t k = 0; k < layer.InputCount; ++k)
                sum = sum + (2.0f * outputs.back()[k]) * (2.0f * layer.GetWeight(j, k));
            y[j] = ActivationOf(ActivationKind, 0.5f * sum);
        }
        // The new outputs are added only when the whole layer is done, because outputs.back() must
        // stay the previous layer during the loop.
        outputs.push_back(std::move(y));
    }
    return outputs;
}

class NeuronMapTest : public NetFixture
{
};

struct TMapCase
{
    std::vector<std::uint32_t> Sizes;
    std::uint8_t Kind;
};

TEST_F(NeuronMapTest, EveryMapPointIsTheOutputOfASingleForwardPass)
{
    // One and two hidden layers, a hidden layer wider than the drawn 32, a wide second hidden layer
    // (kept neuron-major), and each activation kind.
    const TMapCase cases[] = {
        {{3, 5, 6}, 1}, {{3, 4, 4, 6}, 1}, {{3, 40, 6}, 1}, {{3, 12, 20, 6}, 1},
        {{3, 5, 6}, 0}, {{3, 5, 6}, 2},    {{3, 6, 7}, 3},
    };
    for (const TMapCase& c : cases)
    {
        // The kind is a global that LiteralForward reads as well, so it is set once before both
        // sides compute.
        SetActivationKind(c.Kind);
        const auto net = MakeNet(c.Sizes);
        const TNetSelection selection = SelectShownNeurons(*net);
        const TMapPlane plane = SmallPlane(7);
        TNeuronMaps maps;
        ASSERT_EQ(ComputeNeuronMaps(*net, plane, selection, maps), MapOk);
        ASSERT_EQ(maps.Maps.size(), selection.Layers.size());
        // The input layer has no maps, but its empty entry keeps the places in Maps in step with
        // those in Layers.
        EXPECT_TRUE(maps.Maps[0].empty());
        for (std::uint32_t row = 0; row < plane.Size; ++row)
            for (std::uint32_t column = 0; column < plane.Size; ++column)
            {
                const auto expected = LiteralForward(*net, MapReading(plane, column, row));
                for (std::size_t l = 1; l < selection.Layers.size(); ++l)
                {
                    const TShownLayer& shown = selection.Layers[l];
                    ASSERT_EQ(maps.Maps[l].size(), shown.Neurons.size() * plane.Size * plane.Size);
                    for (std::size_t n = 0; n < shown.Neurons.size(); ++n)
                    {
                        // Values run by neuron, then row, then column. With a side of 7, place 2,
                        // row 3, column 4 is at (2 * 7 + 3) * 7 + 4 = 123.
                        const float value = maps.Maps[l][(n * plane.Size + row) * plane.Size + column];
                        // The map is found by place among the drawn neurons, the expected value by
                        // the neuron's own index. The two part ways when a layer of 40 has only 32
                        // drawn.
                        EXPECT_EQ(Bits(value), Bits(expected[shown.Layer][shown.Neurons[n]]))
                            << "kind " << int(c.Kind) << ", layer " << shown.Layer << ", neuron "
                            << shown.Neurons[n] << ", point " << column << "," << row << ": " << value;
                    }
                }
            }
    }
}

TEST_F(NeuronMapTest, OneNeuronsMapEqualsItsPlaceInTheWholeView)
{
    SetActivationKind(1);
    const auto net = MakeNet({3, 4, 4, 6});
    const TMapPlane plane = SmallPlane(9);
    const TNetSelection selection = SelectShownNeurons(*net);
    TNeuronMaps maps;
    ASSERT_EQ(ComputeNeuronMaps(*net, plane, selection, maps), MapOk);
    std::vector<float> values;
    ASSERT_EQ(ComputeNeuronMap(*net, plane, 2, 3, values), MapOk);
    // A side of 9 makes 81 values a map, so neuron 3 takes places 243 to 323. The layer has four
    // neurons and all are drawn, which makes its place equal to its index.
    const std::vector<float> expected(maps.Maps[2].begin() + 3 * 81, maps.Maps[2].begin() + 4 * 81);
    EXPECT_EQ(values, expected);
}

TEST_F(NeuronMapTest, MapsComputedInSlicesOfRowsEqualTheWholeMaps)
{
    SetActivationKind(1);
    const auto net = MakeNet({3, 4, 5, 6});
    const TMapPlane plane = SmallPlane(7);
    const TNetSelection selection = SelectShownNeurons(*net);
    TNeuronMaps whole;
    ASSERT_EQ(ComputeNeuronMaps(*net, plane, selection, whole), MapOk);
    const std::size_t side = plane.Size;
    // One row a slice, a slice that leaves a shorter last one, and all rows at once.
    for (const std::uint32_t rows : {1u, 3u, 7u})
        for (std::uint32_t first = 0; first < plane.Size; first += rows)
        {
            // With 3 rows a slice, the 7 rows split into 3, 3 and 1.
            const std::uint32_t count = std::min(rows, plane.Size - first);
            TNeuronMaps slice;
            ASSERT_EQ(ComputeNeuronMapRows(*net, plane, selection, first, count, slice), MapOk);
            for (std::size_t l = 1; l < selection.Layers.size(); ++l)
            {
                const std::size_t neurons = selection.Layers[l].Neurons.size();
                ASSERT_EQ(slice.Maps[l].size(), neurons * count * side);
                for (std::size_t n = 0; n < neurons; ++n)
                    for (std::size_t at = 0; at < count * side; ++at)
                        ASSERT_EQ(Bits(slice.Maps[l][n * count * side + at]),
                                  Bits(whole.Maps[l][n * side * side + first * side + at]))
                            << "rows " << rows << ", first " << first << ", layer " << l << ", neuron " << n;
            }
        }
    // Rows past the last are refused with nothing computed; no rows at all is an empty slice.
    const struct
    {
        // In 32 bits 0xFFFFFFFF + 2 wraps to 1, so a check on the plain sum would accept it. A
        // start at 7 with no rows is the end of the grid and allowed, while a start at 8 is
        // refused even for no rows.
        std::uint32_t First, Count;
        int Result;
    } edges[] = {{7, 1, MapBadRows},
                 {6, 2, MapBadRows},
                 {8, 0, MapBadRows},
                 {0xFFFFFFFFu, 2, MapBadRows},
                 {7, 0, MapOk}};
    for (const auto& edge : edges)
    {
        TNeuronMaps maps;
        EXPECT_EQ(ComputeNeuronMapRows(*net, plane, selection, edge.First, edge.Count, maps), edge.Result)
            << edge.First << "+" << edge.Count;
        // This holds both when a refusal leaves no layers at all and when the empty slice has
        // layers without values.
        for (std::size_t l = 0; l < maps.Maps.size(); ++l)
            EXPECT_TRUE(maps.Maps[l].empty());
    }
}

TEST_F(NeuronMapTest, TheNetworksSumsAndOutputsArePutBack)
{
    SetActivationKind(1);
    const auto net = MakeNet({3, 5, 6});
    const float inputs[3] = {0.3f, -0.2f, 0.7f};
    net->SetInput(inputs);
    net->Compute();
    // A value that no forward pass gives, so that a pass left behind shows.
    net->GetLayer(1)->SetSum(2, 123.0f);
    // Sum and output of each neuron, input layer included, since setting a reading for the maps
    // would change that layer too.
    std::vector<float> before;
    for (std::uint32_t i = 0; i < net->LayerCount; ++i)
        for (std::uint32_t j = 0; j < net->GetLayer(i)->NeuronCount; ++j)
            before.insert(before.end(), {net->GetLayer(i)->GetSum(j), net->GetLayer(i)->GetOutput(j)});
    TNeuronMaps maps;
    ASSERT_EQ(ComputeNeuronMaps(*net, SmallPlane(5), SelectShownNeurons(*net), maps), MapOk);
    std::vector<float> after;
    for (std::uint32_t i = 0; i < net->LayerCount; ++i)
        for (std::uint32_t j = 0; j < net->GetLayer(i)->NeuronCount; ++j)
            after.insert(after.end(), {net->GetLayer(i)->GetSum(j), net->GetLayer(i)->GetOutput(j)});
    EXPECT_EQ(after, before);
}

TEST_F(NeuronMapTest, TheStrongestOutgoingWeightsChooseTheDrawnNeurons)
{
    const auto net = MakeNet({3, 40, 6}, 0.0f);
    LayerBP& output = *net->GetLayer(2);
    // Neuron j of the hidden layer sends weights of magnitude j / 100 with alternating signs, except
    // that neurons 3 and 4 tie with the largest ones, and one huge negative weight lifts neuron 0.
    for (std::uint32_t j = 0; j < 40; ++j)
        for (std::uint32_t p = 0; p < 6; ++p)
            output.SetWeight(p, j, (p % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(j) / 100.0f);
    for (std::uint32_t p = 0; p < 6; ++p)
    {
        output.SetWeight(p, 3, 0.39f);
        output.SetWeight(p, 4, -0.39f);
    }
    // Neuron 0 had only zero weights; this one gives it a total of 50, the largest of the layer.
    output.SetWeight(0, 0, -50.0f);
    const std::vector<std::uint32_t> chosen = StrongestNeurons(*net, 1, 32);
    // Neuron 39 and the ties 3 and 4 and 0; then 38 down to 11, the lower indices going first when
    // their sums equal.
    std::vector<std::uint32_t> expected = {0, 3, 4};
    // The four strongest, 0, 3, 4 and 39, leave room for 28 more, 38 down to 11. The result is
    // sorted by index and not by strength, and leaves out the eight neurons 1, 2 and 5 to 10.
    for (std::uint32_t j = 11; j < 40; ++j)
        expected.push_back(j);
    EXPECT_EQ(chosen, expected);

    const TNetSelection selection = SelectShownNeurons(*net);
    ASSERT_EQ(selection.Layers.size(), 3u);
    EXPECT_EQ(selection.Layers[1].Neurons, expected);
    EXPECT_EQ(selection.Layers[1].LeftOut(), 8u);
    EXPECT_EQ(selection.Layers[0].LeftOut(), 0u);
    EXPECT_EQ(selection.Layers[2].Neurons.size(), 6u);
    // Every weight between drawn neurons, by place: from hidden place 0 (neuron 0) to output 0.
    EXPECT_EQ(selection.Layers[2].Weights.size(), 32u * 6u);
    // Weights are kept with the layer they lead into, so these are the ones from the three inputs.
    EXPECT_EQ(selection.Layers[1].Weights.size(), 3u * 32u);
    const TShownWeight& first = selection.Layers[2].Weights.front();
    // From and To count places in the drawn lists, not neuron indices: place 3 of the hidden layer
    // is neuron 11.
    EXPECT_EQ(first.From, 0u);
    EXPECT_EQ(first.To, 0u);
    EXPECT_EQ(first.Value, -50.0f);
}

TEST_F(NeuronMapTest, TheLastLayerIsRankedByItsIncomingWeights)
{
    const auto net = MakeNet({3, 2, 40}, 0.0f);
    LayerBP& output = *net->GetLayer(2);
    // The output layer sends no weights on, so what it receives decides. Neuron j gets a single
    // weight of 40 - j, which makes the first 32 neurons the strongest.
    for (std::uint32_t j = 0; j < 40; ++j)
        output.SetWeight(j, 1, static_cast<float>(40 - j));
    std::vector<std::uint32_t> expected;
    for (std::uint32_t j = 0; j < 32; ++j)
        expected.push_back(j);
    EXPECT_EQ(StrongestNeurons(*net, 2, 32), expected);
    EXPECT_EQ(StrongestNeurons(*net, 2, 0), std::vector<std::uint32_t>{});
    // Layer 3 is one past the last; asking for it gives an empty list, as does asking for no
    // neurons.
    EXPECT_EQ(StrongestNeurons(*net, 3, 32), std::vector<std::uint32_t>{});
}

TEST_F(NeuronMapTest, AManyLayerNetworkDrawsItsFirstLayersAndItsOutputLayer)
{
    std::vector<std::uint32_t> sizes = {3};
    for (int i = 0; i < 40; ++i)
        sizes.push_back(4);
    sizes.push_back(6);
    const auto net = MakeNet(sizes);
    const TNetSelection selection = SelectShownNeurons(*net);
    ASSERT_EQ(selection.Layers.size(), MaxShownLayers);
    // The last drawn place is kept for the output layer, so the layers left out are the ones just
    // before it.
    for (std::uint32_t l = 0; l + 1 < MaxShownLayers; ++l)
        EXPECT_EQ(selection.Layers[l].Layer, l);
    EXPECT_EQ(selection.Layers.back().Layer, 41u);
    EXPECT_EQ(selection.LayersLeftOut, 42u - MaxShownLayers);
    EXPECT_EQ(selection.Layers[MaxShownLayers - 2].Weights.size(), 16u);
    // No weights join the two drawn layers that are not neighbours.
    EXPECT_TRUE(selection.Layers.back().Weights.empty());

    const std::uint32_t size = AffordableMapSize(*net, MappedNeurons(selection), 16);
    ASSERT_EQ(size, 16u);
    TNeuronMaps maps;
    TMapPlane plane = SmallPlane(size);
    ASSERT_EQ(ComputeNeuronMaps(*net, plane, selection, maps), MapOk);
    const auto expected = LiteralForward(*net, MapReading(plane, 3, 5));
    // Row 5, column 3 of output neuron 0. Its value depends on the layers that are not drawn, so
    // the forward pass has to run through those too.
    EXPECT_EQ(Bits(maps.Maps.back()[5 * 16 + 3]), Bits(expected[41][0]));
}

TEST_F(NeuronMapTest, AHugeLayerIsDrawnAndMappedWithinTheBounds)
{
    const auto net = MakeNet({3, 300000, 6});
    const TNetSelection selection = SelectShownNeurons(*net);
    ASSERT_EQ(selection.Layers.size(), 3u);
    EXPECT_EQ(selection.Layers[1].Neurons.size(), MaxShownNeurons);
    EXPECT_EQ(selection.Layers[1].LeftOut(), 300000u - MaxShownNeurons);
    EXPECT_EQ(selection.Layers[2].Weights.size(), MaxShownNeurons * 6u);
    // 2.7 million weights a pass leave room for a grid of 3 x 3 within the work allowed.
    const std::uint32_t size = AffordableMapSize(*net, MappedNeurons(selection), 32);
    // A pass costs 300000 * 3 + 300000 * 6 weights. The 2^25 allowed pay for 12 such passes:
    // enough for 9 points, but not for the 16 of a 4 x 4 grid.
    EXPECT_EQ(size, 3u);
    EXPECT_LE(std::uint64_t(size) * size * ForwardWork(*net), MaxMapWork);
    TNeuronMaps maps;
    ASSERT_EQ(ComputeNeuronMaps(*net, SmallPlane(size), selection, maps), MapOk);
    EXPECT_EQ(maps.Maps[1].size(), MaxShownNeurons * 9u);
}

// Mapped is given apart from the sizes because the two limits grow differently: work with the
// weights of the whole network, memory with the number of neurons whose maps are kept.
struct TSizeCase
{
    std::vector<std::uint32_t> Sizes;
    std::uint64_t Mapped;
    std::uint32_t Wanted;
    std::uint32_t Expected;
};

TEST_F(NeuronMapTest, TheAffordableGridKeepsWorkAndMemoryBounded)
{
    // The side is the largest whose square fits both limits. For 288 weights, 341 * 341 * 288 =
    // 33488928 stays within 2^25 = 33554432, while a side of 342 would need 33685632.
    const TSizeCase cases[] = {
        {{3, 32, 6}, 38, 32, 32},        // small: as wanted
        {{3, 32, 6}, 38, 4096, 341},     // 2^25 / 288 points of work
        {{3, 1, 6}, 7, 4096, 1548},      // 2^24 / 7 values of memory
        {{3, 1, 6}, 1, 4096, 1930},      // 2^25 / 9 points of work
        {{3, 1, 6}, 0, 1, 0},            // a grid needs a side of 2
        {{3, 3000, 3000, 6}, 38, 32, 0}, // 9 million weights a pass: not even 2 x 2
    };
    for (const TSizeCase& c : cases)
    {
        const auto net = MakeNet(c.Sizes, 0.0f);
        EXPECT_EQ(AffordableMapSize(*net, c.Mapped, c.Wanted), c.Expected)
            << c.Sizes[1] << " hidden, " << c.Mapped << " mapped, " << c.Wanted << " wanted";
    }
}

TEST_F(NeuronMapTest, BadRequestsAreRefusedWithNothingComputed)
{
    const auto net = MakeNet({3, 4, 6});
    // The vector starts with a value in it, so that the check below proves a refusal empties it
    // and leaves no old map behind.
    std::vector<float> values = {1.0f};
    // Layer 0 is refused because inputs have no map; the next two requests are one past the last
    // neuron and one past the last layer.
    EXPECT_EQ(ComputeNeuronMap(*net, SmallPlane(4), 0, 0, values), NeuronMapBadNeuron);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(ComputeNeuronMap(*net, SmallPlane(4), 1, 4, values), NeuronMapBadNeuron);
    EXPECT_EQ(ComputeNeuronMap(*net, SmallPlane(4), 3, 0, values), NeuronMapBadNeuron);
    TMapPlane same = SmallPlane(4);
    same.YAxis = same.XAxis;
    EXPECT_EQ(ComputeNeuronMap(*net, same, 1, 0, values), MapBadAxes);
    EXPECT_EQ(ComputeNeuronMap(*net, SmallPlane(1), 1, 0, values), MapBadSize);
    EXPECT_TRUE(values.empty());

    // A selection of another network's neurons.
    TNetSelection other = SelectShownNeurons(*MakeNet({3, 9, 6}));
    TNeuronMaps maps;
    EXPECT_EQ(ComputeNeuronMaps(*net, SmallPlane(4), other, maps), NeuronMapBadNeuron);
    EXPECT_TRUE(maps.Maps.empty());
    EXPECT_TRUE(ShownActivations(*net, other).empty());
    // Every drawn neuron of a 4096 x 4096 grid would take 10 GiB.
    EXPECT_EQ(ComputeNeuronMaps(*net, SmallPlane(4096), SelectShownNeurons(*net), maps), NeuronMapTooMuch);

    // Without connected layers, or with another number of inputs, there is nothing to map.
    NetBP unconnected({3, 4, 6});
    EXPECT_EQ(ComputeNeuronMap(unconnected, SmallPlane(4), 1, 0, values), NeuronMapNoNetwork);
    EXPECT_TRUE(SelectShownNeurons(unconnected).Layers.empty());
    // A grid point is a reading of three values, so a network with two inputs is treated like one
    // that cannot be mapped, although it is connected.
    const auto twoInputs = MakeNet({2, 4, 6});
    EXPECT_EQ(ComputeNeuronMap(*twoInputs, SmallPlane(4), 1, 0, values), NeuronMapNoNetwork);
    NetBP empty;
    EXPECT_FALSE(CanMapNeurons(empty));
    EXPECT_EQ(ForwardWork(empty), 0u);
}

TEST_F(NeuronMapTest, ActivationsAreTheOutputsTheNetworkHolds)
{
    SetActivationKind(1);
    const auto net = MakeNet({3, 40, 6});
    const float inputs[3] = {0.5f, 0.1f, -0.3f};
    net->SetInput(inputs);
    net->Compute();
    const TNetSelection selection = SelectShownNeurons(*net);
    const auto values = ShownActivations(*net, selection);
    ASSERT_EQ(values.size(), 3u);
    // SetInput stores the inputs as the outputs of layer 0, where the activations of the first
    // drawn layer are read from.
    EXPECT_EQ(values[0], std::vector<float>(std::begin(inputs), std::end(inputs)));
    ASSERT_EQ(values[1].size(), 32u);
    for (std::size_t n = 0; n < 32; ++n)
        EXPECT_EQ(Bits(values[1][n]), Bits(net->GetLayer(1)->GetOutput(selection.Layers[1].Neurons[n])));
    EXPECT_EQ(Bits(values[2][5]), Bits(net->GetLayer(2)->GetOutput(5)));
}
} // namespace
