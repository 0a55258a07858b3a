/*
 * Checks the network engine against three independent yardsticks: numbers worked out by hand, a
 * slow reference network that runs the same step neuron by neuron, and a numerical gradient in
 * double precision. A typical test sets the global parameters, builds and connects a network,
 * gives it weights, runs LearnStep and then reads sums, outputs, deltas and weights back through
 * GetLayer. Activation kind, gain, rate, momentum, random state and kernel path are shared by the
 * engine and the reference, so they have to be set before the values that depend on them are
 * computed. Tests that switch the kernel path put the original back at the end.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "NetFixture.h"
#include "net/Kernels.h"
#include "net/NetBP.h"
#include "net/Neuron.h"

namespace
{
class NetBPTest : public NetFixture
{
};

// One neuron per layer makes each value a single product, so the whole step can be followed by
// hand. The exact checks hold only for values without rounding; the rest allow half a unit in the
// sixth decimal.
TEST_F(NetBPTest, WorkedStepOfThreeLayers)
{
    UseProgramParams();
    NetBP net{1, 1, 1};
    ASSERT_EQ(net.Connect(), 0);
    net.GetLayer(1)->SetWeight(0, 0, 0.5f);
    net.GetLayer(2)->SetWeight(0, 0, 0.5f);
    const float input = 1.0f, target = 0.5f;
    net.LearnStep(&input, &target);
    const LayerBP& hidden = *net.GetLayer(1);
    const LayerBP& output = *net.GetLayer(2);
    // The engine doubles the weighted sum: 2 * 1.0 * 0.5 = 1.0, and the output is tanh(1.0) =
    // 0.761594. The next layer then gets 2 * 0.761594 * 0.5 = 0.761594 as its sum.
    EXPECT_EQ(hidden.GetSum(0), 1.0f);
    EXPECT_NEAR(hidden.GetOutput(0), 0.761594, 5e-7);
    EXPECT_NEAR(output.GetSum(0), 0.761594, 5e-7);
    EXPECT_NEAR(output.GetOutput(0), 0.642015, 5e-7);
    // The derivative of tanh taken from the output, times the error: (1 - 0.642015^2) * (0.642015
    // - 0.5) = 0.587817 * 0.142015 = 0.083479.
    EXPECT_NEAR(output.GetDelta(0), 0.083479, 5e-7);
    // The hidden delta goes back through the output weight as it was before this step: (1 -
    // 0.761594^2) * 0.083479 * 0.5 = 0.017529. With the already changed weight 0.499364 it would
    // be about 0.017507, well outside the tolerance, so this line also guards the order of deltas
    // and weight updates.
    EXPECT_NEAR(hidden.GetDelta(0), 0.017529, 5e-7);
    // Rate times delta times the value on the input side: 0.01 * 0.083479 * 0.761594 = 0.000636.
    // The change is subtracted, which gives 0.5 - 0.000636 = 0.499364.
    EXPECT_NEAR(output.GetWeightChange(0, 0), 0.000636, 5e-7);
    EXPECT_NEAR(output.GetWeight(0, 0), 0.499364, 5e-7);
    EXPECT_NEAR(hidden.GetWeightChange(0, 0), 0.000175, 5e-7);
    EXPECT_NEAR(hidden.GetWeight(0, 0), 0.499825, 5e-7);
}

// Without a hidden layer the weight is fed by the input directly. The delta is (1 - 0.761594^2) *
// (0.761594 - 0.5) = 0.109863, and the new weight is 0.5 - 0.01 * 0.109863 * 1.0 = 0.498901.
TEST_F(NetBPTest, WorkedStepOfTwoLayers)
{
    UseProgramParams();
    NetBP net{1, 1};
    ASSERT_EQ(net.Connect(), 0);
    net.GetLayer(1)->SetWeight(0, 0, 0.5f);
    const float input = 1.0f, target = 0.5f;
    net.LearnStep(&input, &target);
    EXPECT_NEAR(net.GetLayer(1)->GetOutput(0), 0.761594, 5e-7);
    EXPECT_NEAR(net.GetLayer(1)->GetDelta(0), 0.109863, 5e-7);
    EXPECT_NEAR(net.GetLayer(1)->GetWeight(0, 0), 0.498901, 5e-7);
    EXPECT_EQ(net.GetLayer(0)->GetOutput(0), 1.0f) << "inputs pass no activation";
}

struct TConnectCase
{
    std::vector<std::uint32_t> Sizes;
    ConnectResult Result;
};

TEST_F(NetBPTest, ConnectReportsTheFirstEmptyLayer)
{
    // Layers are judged from the second one on, each by its own size and by the size of the layer
    // before it. In {3, 0, 6} layer 1 is itself empty and is reported before layer 2 can complain
    // about its predecessor; in {0, 4, 6} layer 1 has neurons but nothing to read. A single layer
    // has nothing to connect and succeeds.
    const TConnectCase cases[] = {
        {{3, 4, 6}, ConnectOk},         {{3}, ConnectOk},
        {{3, 0, 6}, ConnectEmptyLayer}, {{0, 4, 6}, ConnectEmptyPreviousLayer},
        {{3, 4, 0}, ConnectEmptyLayer},
    };
    for (const TConnectCase& c : cases)
    {
        NetBP net(static_cast<std::uint32_t>(c.Sizes.size()), c.Sizes.data());
        EXPECT_EQ(net.Connect(), c.Result) << "first sizes " << c.Sizes[0] << " " << c.Sizes.size();
        // A network that failed to connect still computes and trains without fault.
        const float inputs[3] = {1.0f, 2.0f, 3.0f}, targets[6] = {};
        net.LearnStep(inputs, targets);
        net.Compute();
    }
}

// Covers the edges of the interface: a network without layers, a step counter that goes on below
// zero instead of stopping there, an input layer whose neurons have no inputs, and a layer index
// one past the last, which gives a null pointer.
TEST_F(NetBPTest, CountersLayersAndStability)
{
    NetBP empty;
    EXPECT_EQ(empty.LayerCount, 0u);
    EXPECT_EQ(empty.GetStepsLeft(), 0);
    empty.CountStep();
    EXPECT_EQ(empty.GetStepsLeft(), -1);

    NetBP net{3, 5, 6};
    EXPECT_EQ(net.GetStepsLeft(), 15);
    EXPECT_EQ(net.GetLayer(0)->NeuronCount, 3u);
    EXPECT_EQ(net.GetLayer(0)->InputCount, 0u);
    EXPECT_EQ(net.GetLayer(2)->InputCount, 5u);
    EXPECT_EQ(net.GetLayer(3), nullptr);
    ASSERT_EQ(net.Connect(), 0);
    net.RandomizeWeights(1.0f);
    EXPECT_TRUE(net.IsStable()) << "no step has stored a change yet";
}

// A network that is too large ends up as one with no layers and Failed set. In the third case no
// single size is extreme, but the two middle layers need 100000 * 100000 = 10^10 weights between
// them, so the products have to be checked and not only the sizes. Connect still returns 0, as
// there is nothing left to connect, so only Failed tells the caller.
TEST_F(NetBPTest, TooLargeNetworkFailsWithoutAllocating)
{
    // The last sizes make a layer beyond any size_t after the sum is already over the limit: the sum stays
    // over instead of wrapping around.
    const std::vector<std::vector<std::uint32_t>> cases = {
        {3, 400000000u, 6}, {3, 4000000000u, 4000000000u}, {3, 100000u, 100000u, 6}};
    for (const std::vector<std::uint32_t>& sizes : cases)
    {
        NetBP net(static_cast<std::uint32_t>(sizes.size()), sizes.data());
        EXPECT_TRUE(net.Failed) << sizes[1];
        EXPECT_EQ(net.LayerCount, 0u) << sizes[1];
        EXPECT_EQ(net.Connect(), 0) << sizes[1];
    }
}

// The network of the class design, one object per neuron, each step following the order of
// operations literally; the engine must agree with it bit for bit.
class TReferenceNet
{
  public:
    // Each neuron keeps pointers to the Output fields of the layer before. They stay valid while
    // Layers grows, because the vector moves only the owning pointers and not the neuron arrays.
    // The test on i keeps the input layer, which has no predecessor, out of the wiring.
    explicit TReferenceNet(const std::vector<std::uint32_t>& sizes) : Sizes(sizes)
    {
        for (std::size_t i = 0; i < sizes.size(); ++i)
        {
            Layers.emplace_back(new NeuronBP[sizes[i]]);
            for (std::uint32_t j = 0; i > 0 && j < sizes[i]; ++j)
            {
                NeuronBP& neuron = Layers[i][j];
                neuron.SetInputCount(sizes[i - 1]);
                for (std::uint32_t k = 0; k < sizes[i - 1]; ++k)
                    neuron.Inputs[k] = &Layers[i - 1][k].Output;
            }
        }
    }

    // Draws layer by layer and neuron by neuron from the shared random state. The engine has to
    // consume the sequence in the same order, or the two networks would start from different
    // weights and no later comparison would mean anything.
    void RandomizeWeights()
    {
        for (std::size_t i = 0; i < Sizes.size(); ++i)
            for (std::uint32_t j = 0; j < Sizes[i]; ++j)
                Layers[i][j].RandomizeWeights(1.0f);
    }

    // Runs in full passes: outputs forwards, deltas backwards, then all changes, then all weights.
    // No weight may move before the last delta is done, since hidden deltas read the weights of
    // the layer above. Needs at least two layers, because last - 1 is unsigned and would wrap
    // around with one.
    void LearnStep(const float* inputs, const float* targets)
    {
        const std::size_t last = Sizes.size() - 1;
        for (std::uint32_t j = 0; j < Sizes[0]; ++j)
            Layers[0][j].Output = inputs[j];
        for (std::size_t i = 1; i <= last; ++i)
            for (std::uint32_t j = 0; j < Sizes[i]; ++j)
                Layers[i][j].Compute();
        for (std::uint32_t j = 0; j < Sizes[last]; ++j)
        {
            NeuronBP& neuron = Layers[last][j];
            neuron.Delta = neuron.Derivative() * (neuron.Output - targets[j]);
        }
        // Goes from the last hidden layer down to layer 1, as each delta needs those of the layer
        // above. The unsigned index ends the loop on reaching 0, so the input layer gets no delta;
        // with two layers the body never runs.
        for (std::size_t l = last - 1; l >= 1; --l)
            for (std::uint32_t j = 0; j < Sizes[l]; ++j)
            {
                float s = 0.0f;
                // Added in ascending k from zero. Float addition is not associative, so another
                // order could change the last bits and break the exact comparison.
                for (std::uint32_t k = 0; k < Sizes[l + 1]; ++k)
                    s = s + Layers[l + 1][k].Delta * Layers[l + 1][k].Weights[j];
                Layers[l][j].Delta = Layers[l][j].Derivative() * s;
            }
        for (std::size_t l = last; l >= 1; --l)
            for (std::uint32_t j = 0; j < Sizes[l]; ++j)
            {
                NeuronBP& neuron = Layers[l][j];
                // The rate multiplies the momentum term too, so an old change is carried over with
                // the factor rate * momentum. With rate 0.05, momentum 0.9, delta 0.2, input 0.5
                // and previous change 0.01 the result is 0.05 * (0.1 * 0.2 * 0.5 + 0.9 * 0.01) =
                // 0.05 * 0.019 = 0.00095. Regrouping the factors would alter the rounding.
                for (std::uint32_t k = 0; k < neuron.InputCount; ++k)
                    neuron.WeightChanges[k] =
                        LearningRate * ((1.0f - Momentum) * neuron.Delta * *neuron.Inputs[k] +
                                        Momentum * neuron.WeightChanges[k]);
            }
        for (std::size_t l = 1; l <= last; ++l)
            for (std::uint32_t j = 0; j < Sizes[l]; ++j)
            {
                NeuronBP& neuron = Layers[l][j];
                for (std::uint32_t k = 0; k < neuron.InputCount; ++k)
                    neuron.Weights[k] = neuron.Weights[k] - neuron.WeightChanges[k];
            }
    }

    std::vector<std::uint32_t> Sizes;
    std::vector<std::unique_ptr<NeuronBP[]>> Layers;
};

// The first difference between the engine and the reference, or "" when every value agrees.
std::string FirstDifference(const NetBP& net, const TReferenceNet& reference)
{
    // Starts at layer 1 because the input layer has no sums, deltas or weights to compare.
    for (std::uint32_t l = 1; l < net.LayerCount; ++l)
    {
        const LayerBP& layer = *net.GetLayer(l);
        for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
        {
            const NeuronBP& neuron = reference.Layers[l][j];
            const std::string where = "layer " + std::to_string(l) + " neuron " + std::to_string(j);
            // Comparing bit patterns tells 0.0 from -0.0, which == would not. The message prints
            // only the deltas, and with six decimals, so its two numbers may look equal when the
            // sum, the output or a low bit is what differs.
            if (Bits(layer.GetSum(j)) != Bits(neuron.Sum) ||
                Bits(layer.GetOutput(j)) != Bits(neuron.Output) ||
                Bits(layer.GetDelta(j)) != Bits(neuron.Delta))
                return where + " sum/output/delta " + std::to_string(layer.GetDelta(j)) + " vs " +
                       std::to_string(neuron.Delta);
            for (std::uint32_t k = 0; k < layer.InputCount; ++k)
                if (Bits(layer.GetWeight(j, k)) != Bits(neuron.Weights[k]) ||
                    Bits(layer.GetWeightChange(j, k)) != Bits(neuron.WeightChanges[k]))
                    return where + " weight " + std::to_string(k) + ": " +
                           std::to_string(layer.GetWeight(j, k)) + " vs " + std::to_string(neuron.Weights[k]);
        }
    }
    return "";
}

struct TTrainingCase
{
    std::vector<std::uint32_t> Sizes;
    std::int8_t Kind;
    float Rate;
    float Momentum;
    int Steps;
    // The default lets the table rows below leave the gain out; only the generated cases vary it.
    float Gain = 2.0f;
};

// Every activation kind, momentum 0 and 0.9 and two gains, on networks of two and three hidden layers:
// small ones, one whose second hidden layer is wide enough to keep its weights neuron by neuron, and
// one whose layers end inside blocks.
std::vector<TTrainingCase> ParameterCases()
{
    const std::vector<std::vector<std::uint32_t>> networks = {
        {3, 8, 8, 6}, {3, 8, 8, 8, 6}, {3, 20, 12, 6}, {3, 9, 17, 10, 6}};
    std::vector<TTrainingCase> cases;
    for (const std::vector<std::uint32_t>& sizes : networks)
        for (const int kind : {0, 1, 2, 3})
            for (const float momentum : {0.0f, 0.9f})
                for (const float gain : {2.0f, 0.7f})
                    cases.push_back({sizes, static_cast<std::int8_t>(kind), 0.05f, momentum, 60, gain});
    return cases;
}

// For each supported kernel path, trains the engine and the reference side by side from equal
// weights on equal data and then compares every stored value. Since the reference does not depend
// on how the engine lays out its blocks, agreement on each path also means that the paths agree
// with each other.
TEST_F(NetBPTest, TrainingAgreesBitForBitWithTheLiteralLoopOnEveryPath)
{
    // The hidden sizes are picked for their remainders: 17 is one block of 16 plus 1, 45 is two
    // blocks plus 13, 57 is three plus 9, and 70 is four plus 6. Changing a size can drop the
    // partial block it is there to reach.
    const TTrainingCase cases[] = {
        {{3, 1000, 6}, 1, 0.01f, 0.0f, 3000},
        {{3, 40, 21, 6}, 1, 0.05f, 0.5f, 400},
        {{3, 17, 6}, 0, 0.1f, 0.25f, 300},
        {{3, 17, 6}, 2, 0.1f, 0.0f, 100},
        {{3, 17, 6}, 3, 0.1f, 0.0f, 300},
        {{2, 5, 7}, 9, 0.1f, 0.0f, 20},
        // Hidden layers whose neurons end inside a block of 16 or of 8, with padding after the last.
        {{3, 17, 6}, 1, 0.1f, 0.0f, 300},
        {{3, 5, 6}, 1, 0.1f, 0.0f, 300},
        {{3, 40, 8}, 1, 0.05f, 0.0f, 300},
        {{3, 45, 6}, 1, 0.05f, 0.0f, 300},
        // Four blocks of 16, the last one partial; four and a half, the half partial.
        {{3, 57, 6}, 1, 0.05f, 0.0f, 300},
        {{3, 70, 6}, 1, 0.05f, 0.0f, 300},
    };
    std::vector<TTrainingCase> all(std::begin(cases), std::end(cases));
    for (const TTrainingCase& c : ParameterCases())
        all.push_back(c);
    KernelPath paths[3];
    const int pathCount = SupportedKernelPaths(paths);
    const KernelPath original = GetKernelPath();
    for (int p = 0; p < pathCount; ++p)
    {
        ASSERT_TRUE(SetKernelPath(paths[p]));
        for (const TTrainingCase& c : all)
        {
            // Clears what the previous case left in the global parameters, so that cases do not
            // depend on their order.
            ResetNetParams();
            // Set one by one: the kind 9 of the table is outside what a front end may set.
            SetActivationKind(static_cast<std::uint8_t>(c.Kind));
            SetSigmoidGain(c.Gain);
            SetLearningRate(c.Rate);
            SetMomentum(c.Momentum);
            SCOPED_TRACE("path " + std::to_string(int(paths[p])) + " kind " + std::to_string(c.Kind) +
                         " momentum " + std::to_string(c.Momentum) + " gain " + std::to_string(c.Gain) +
                         " layers " + std::to_string(c.Sizes.size()) + " hidden " +
                         std::to_string(c.Sizes[1]));
            NetBP net(static_cast<std::uint32_t>(c.Sizes.size()), c.Sizes.data());
            ASSERT_EQ(net.Connect(), 0);
            TReferenceNet reference(c.Sizes);
            // Both networks draw from the shared random state, so it is rewound before each of
            // them; otherwise the second would continue the sequence and get other weights.
            SetRandomState(InitialRandomState);
            net.RandomizeWeights(1.0f);
            SetRandomState(InitialRandomState);
            reference.RandomizeWeights();
            // Reseeded for each case, so a case sees the same data on every path. The
            // multiplication wraps modulo 2^32 by design of unsigned arithmetic.
            std::uint32_t state = 12345;
            auto next = [&state] {
                state = state * 1664525u + 1013904223u;
                // The shift leaves 24 bits, which a float holds exactly. The range runs from 0 /
                // 8388608 - 1 = -1 to 16777215 / 8388608 - 1, just below 1.
                return static_cast<float>(state >> 8) / 8388608.0f - 1.0f; // -1 to 1
            };
            std::vector<float> inputs(c.Sizes.front()), targets(c.Sizes.back());
            for (int step = 0; step < c.Steps; ++step)
            {
                for (float& x : inputs)
                    x = next();
                for (float& t : targets)
                    t = next() < 0.0f ? -0.5f : 0.5f;
                net.LearnStep(inputs.data(), targets.data());
                reference.LearnStep(inputs.data(), targets.data());
            }
            // Compared once per case, after the last step: the weights have by then accumulated
            // the changes of all steps.
            EXPECT_EQ(FirstDifference(net, reference), "");
            // Values that stay finite, so that the comparison above compares numbers.
            for (std::uint32_t l = 1; l < net.LayerCount; ++l)
                EXPECT_TRUE(net.GetLayer(l)->NeuronValuesFinite()) << "layer " << l;
        }
    }
    SetKernelPath(original);
}

// Take momentum 0, a positive delta and an input of -0.0: the new term is -0.0. A previous change
// of -0.001 adds -0.0 and the result is -0.0, while +0.001 adds +0.0 and gives +0.0. A kernel that
// skips the momentum term or treats zero inputs apart would lose this.
TEST_F(NetBPTest, NegativeZeroInputsKeepTheSignOfEveryChange)
{
    // A negative zero input makes a zero change whose sign comes from the previous change's sign; every
    // vector broadcast must keep it.
    const std::vector<std::vector<std::uint32_t>> networks = {{3, 6}, {3, 5, 6}};
    KernelPath paths[3];
    const int pathCount = SupportedKernelPaths(paths);
    const KernelPath original = GetKernelPath();
    for (int p = 0; p < pathCount; ++p)
        for (const std::vector<std::uint32_t>& sizes : networks)
        {
            ASSERT_TRUE(SetKernelPath(paths[p]));
            UseProgramParams();
            SCOPED_TRACE("path " + std::to_string(int(paths[p])) + " layers " + std::to_string(sizes.size()));
            NetBP net(static_cast<std::uint32_t>(sizes.size()), sizes.data());
            ASSERT_EQ(net.Connect(), 0);
            TReferenceNet reference(sizes);
            SetRandomState(InitialRandomState);
            net.RandomizeWeights(1.0f);
            SetRandomState(InitialRandomState);
            reference.RandomizeWeights();
            const float inputs[2][3] = {{0.7f, -0.4f, 0.9f}, {-0.0f, -0.0f, 0.3f}};
            const float targets[6] = {0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f};
            // Even steps use ordinary inputs and leave nonzero changes behind; odd steps then
            // apply the negative zeros on top of those.
            for (int step = 0; step < 4; ++step)
            {
                net.LearnStep(inputs[step % 2], targets);
                reference.LearnStep(inputs[step % 2], targets);
            }
            EXPECT_EQ(FirstDifference(net, reference), "");
        }
    SetKernelPath(original);
}

// Momentum is nonzero so that each step also depends on the changes stored by the one before; a
// difference there would show up in later weights.
TEST_F(NetBPTest, SeparateStepsEqualTheFusedLearnStep)
{
    UseProgramParams();
    Momentum = 0.5f;
    NetBP fused{3, 30, 6}, separate{3, 30, 6};
    ASSERT_EQ(fused.Connect(), 0);
    ASSERT_EQ(separate.Connect(), 0);
    fused.RandomizeWeights(1.0f);
    // The first network drew from the random state the test began with, so this rewind gives equal
    // weights only as long as that was InitialRandomState.
    SetRandomState(InitialRandomState);
    separate.RandomizeWeights(1.0f);
    const float inputs[3] = {0.3f, -0.9f, 0.5f}, targets[6] = {0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f};
    for (int step = 0; step < 5; ++step)
    {
        fused.LearnStep(inputs, targets);
        // The order is fixed: outputs need the inputs, deltas need the outputs and the old
        // weights, changes need the deltas, and only then may the weights move.
        separate.SetInput(inputs);
        separate.Compute();
        separate.ComputeDeltas(targets);
        separate.ComputeWeightChanges();
        separate.ApplyWeightChanges();
    }
    for (std::uint32_t l = 1; l < 3; ++l)
        for (std::uint32_t j = 0; j < fused.GetLayer(l)->NeuronCount; ++j)
            for (std::uint32_t k = 0; k < fused.GetLayer(l)->InputCount; ++k)
                ASSERT_EQ(Bits(fused.GetLayer(l)->GetWeight(j, k)),
                          Bits(separate.GetLayer(l)->GetWeight(j, k)))
                    << "layer " << l << " neuron " << j << " weight " << k;
}

// One nonzero change is enough to make the network unstable, and its magnitude counts, not its
// sign. The limit is 0.0001: |-0.00035| - 0.0001 = 0.00025 is the excess reported. A change of
// exactly 0.0001 still passes, so the limit itself counts as stable.
TEST_F(NetBPTest, StabilityFollowsTheStoredChanges)
{
    UseProgramParams();
    NetBP net{3, 4, 6};
    ASSERT_EQ(net.Connect(), 0);
    net.GetLayer(2)->SetWeightChange(3, 2, -0.00035f);
    LastExcess = 0.0f;
    EXPECT_FALSE(net.IsStable());
    EXPECT_NEAR(LastExcess, 0.00025f, 1e-9f);
    net.GetLayer(2)->SetWeightChange(3, 2, 0.0001f);
    EXPECT_TRUE(net.IsStable());
}

// The squared error E = 1/2 sum over p of (y_p - t_p)^2 of a network with the given weights, in double
// precision: w[l][j][k] is weight k of neuron j of layer l.
double SquaredError(std::int8_t kind, double gain, const std::vector<std::vector<std::vector<double>>>& w,
                    const std::vector<double>& inputs, const std::vector<double>& targets)
{
    std::vector<double> x = inputs;
    for (std::size_t l = 1; l < w.size(); ++l)
    {
        std::vector<double> y(w[l].size());
        for (std::size_t j = 0; j < w[l].size(); ++j)
        {
            double s = 0.0;
            for (std::size_t k = 0; k < x.size(); ++k)
                s += x[k] * w[l][j][k];
            s *= 2.0; // the doubled sum
            y[j] = kind == 0   ? 1.0 / (std::exp(-gain * s) + 1.0) - 0.5
                   : kind == 1 ? std::tanh(s)
                               : std::clamp(s, -0.5, 0.5);
        }
        x = y;
    }
    double e = 0.0;
    for (std::size_t p = 0; p < x.size(); ++p)
        e += 0.5 * (x[p] - targets[p]) * (x[p] - targets[p]);
    return e;
}

struct TGradientCase
{
    std::vector<std::uint32_t> Sizes;
    std::int8_t Kind;
    float Gain;
    float WeightScale; // the clamp kind needs every sum inside its linear part, where its derivative holds
};

// One step with no momentum changes every weight by the rate times the gradient of the squared error,
// divided by 2 for each doubled sum between the weight and the error: 2 for the output layer (its own
// sum), 4 for the layer before it, and so on. The gradient is the central difference of the error in
// double precision. Each kind whose derivative is the derivative of its function; networks with one,
// two and three hidden layers, a neuron-major layer among them.
TEST_F(NetBPTest, EveryWeightChangeIsTheRateTimesTheScaledNumericalGradient)
{
    const TGradientCase cases[] = {
        {{3, 5, 4}, 1, 2.0f, 1.0f},       {{3, 6, 5, 4}, 1, 2.0f, 1.0f}, {{3, 6, 10, 4}, 1, 2.0f, 1.0f},
        {{2, 4, 4, 4, 3}, 1, 2.0f, 2.0f}, {{3, 5, 4}, 0, 2.0f, 1.0f},    {{3, 6, 10, 4}, 0, 2.0f, 1.0f},
        {{3, 6, 5, 4}, 0, 0.7f, 2.0f},    {{3, 5, 4}, 3, 2.0f, 0.3f},    {{3, 6, 5, 4}, 3, 2.0f, 0.3f},
    };
    constexpr float rate = 0.01f;
    // Small enough for the central difference, whose error shrinks with h squared, yet large
    // enough to stand out from rounding in double precision. In float a shift of this size would
    // mostly drown in rounding.
    constexpr double h = 1e-5;
    for (const TGradientCase& c : cases)
    {
        ResetNetParams();
        SetActivationKind(static_cast<std::uint8_t>(c.Kind));
        SetLearningRate(rate);
        SigmoidGain = c.Gain;
        const std::size_t layers = c.Sizes.size();
        SCOPED_TRACE("kind " + std::to_string(c.Kind) + " gain " + std::to_string(c.Gain) + " layers " +
                     std::to_string(layers));
        NetBP net(static_cast<std::uint32_t>(layers), c.Sizes.data());
        ASSERT_EQ(net.Connect(), ConnectOk);
        net.RandomizeWeights(c.WeightScale);
        // The weights are copied before the step, because LearnStep overwrites them and the
        // gradient belongs to the point where the step started.
        std::vector<std::vector<std::vector<double>>> w(layers);
        for (std::size_t l = 1; l < layers; ++l)
        {
            const LayerBP& layer = *net.GetLayer(static_cast<std::uint32_t>(l));
            w[l].assign(layer.NeuronCount, std::vector<double>(layer.InputCount));
            for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
                for (std::uint32_t k = 0; k < layer.InputCount; ++k)
                    w[l][j][k] = layer.GetWeight(j, k);
        }
        std::vector<float> inputs(c.Sizes.front()), targets(c.Sizes.back());
        for (std::size_t i = 0; i < inputs.size(); ++i)
            inputs[i] = 0.9f - 0.6f * static_cast<float>(i);
        for (std::size_t p = 0; p < targets.size(); ++p)
            targets[p] = p % 2 == 0 ? 0.5f : -0.5f;
        const std::vector<double> x(inputs.begin(), inputs.end()), t(targets.begin(), targets.end());

        net.LearnStep(inputs.data(), targets.data());
        double scale = 2.0; // the output layer's own doubled sum
        // The scale doubles with each layer further back, since one more doubled sum lies on the
        // way to the error.
        for (std::size_t l = layers - 1; l >= 1; --l, scale *= 2.0)
        {
            const LayerBP& layer = *net.GetLayer(static_cast<std::uint32_t>(l));
            double largest = 0.0;
            for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
                for (std::uint32_t k = 0; k < layer.InputCount; ++k)
                {
                    const double kept = w[l][j][k];
                    // Only one weight is shifted at a time, and it is put back before the next, so
                    // every difference is taken around the same point.
                    w[l][j][k] = kept + h;
                    const double above = SquaredError(c.Kind, c.Gain, w, x, t);
                    w[l][j][k] = kept - h;
                    const double below = SquaredError(c.Kind, c.Gain, w, x, t);
                    w[l][j][k] = kept;
                    const double gradient = (above - below) / (2.0 * h);
                    // In the two-layer worked step the delta is 0.109863 and the input 1.0, so the
                    // true gradient is 2 * 0.109863 = 0.219726 and the change 0.01 * 0.219726 / 2
                    // = 0.001099.
                    const double expected = rate * gradient / scale;
                    largest = std::max(largest, std::fabs(gradient));
                    // The relative part allows for the engine's float rounding; the small absolute
                    // part keeps the check meaningful when the expected change is close to zero.
                    EXPECT_NEAR(layer.GetWeightChange(j, k), expected, 2e-4 * std::fabs(expected) + 1e-9)
                        << "layer " << l << " neuron " << j << " weight " << k << ", gradient " << gradient;
                }
            // A layer whose every gradient vanishes would pass whatever the step did.
            EXPECT_GT(largest, 1e-3) << "layer " << l << " has no gradient to compare";
        }
    }
}

#ifndef NDEBUG
// A debug build stops at the first caller's mistake and names it; a release build leaves the checks out.
TEST(NetBPDeathTest, NullArraysStopADebugBuild)
{
    // Call is a plain function pointer, so the lambdas below may not capture anything; that is why
    // Values is static.
    struct TMistake
    {
        const char* Name;
        void (*Call)(NetBP& net);
        const char* Message;
    };
    static const float Values[3] = {0.5f, 0.25f, 0.125f};
    // Each row has one null argument only, so the message shows which check fired. A null input to
    // LearnStep is reported under the name of SetInput, the call that checks it.
    const TMistake mistakes[] = {
        {"SetInput", [](NetBP& net) { net.SetInput(nullptr); }, "NetBP::SetInput needs one value per input"},
        {"ComputeDeltas", [](NetBP& net) { net.ComputeDeltas(nullptr); },
         "NetBP::ComputeDeltas needs one target per output"},
        {"LearnStep targets", [](NetBP& net) { net.LearnStep(Values, nullptr); },
         "NetBP::LearnStep needs one target per output"},
        {"LearnStep inputs", [](NetBP& net) { net.LearnStep(nullptr, Values); },
         "NetBP::SetInput needs one value per input"},
    };
    for (const TMistake& mistake : mistakes)
    {
        NetBP net{3, 4, 2};
        ASSERT_EQ(net.Connect(), 0);
        // The call runs in a child process, so the abort does not end the test program. The
        // message is matched as a regular expression against the child's error output.
        EXPECT_DEATH(mistake.Call(net), mistake.Message) << mistake.Name;
    }
}
#endif
} // namespace
