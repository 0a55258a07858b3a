/*
 * Checks single neurons first and whole layers after them: the forward sum, the zeroing of arrays
 * on resizing, the draws behind random weights, the stop test and the search for non-finite
 * values. The layer tests go through the get and set methods by neuron and input, so one
 * expectation serves both memory layouts and every kernel path. The activation kind, the
 * tolerance, LastExcess, the random state and the kernel path are shared by the whole process.
 * Each test therefore sets what it depends on, and those that switch the kernel path put the old
 * one back.
 */
#include "net/Neuron.h"

#include <iterator>
#include <limits>
#include <vector>

#include "NetFixture.h"
#include "net/Activation.h"
#include "net/Kernels.h"
#include "net/Layer.h"

namespace
{
class NeuronTest : public NetFixture
{
  protected:
    // A neuron with two inputs linked to x.
    void Link(NeuronBP& neuron, const float (&x)[2], float w0, float w1)
    {
        // The count comes first because it creates the arrays that the next lines fill. The neuron
        // keeps pointers into x, not values, so x must outlive every later Compute.
        neuron.SetInputCount(2);
        neuron.Inputs[0] = &x[0];
        neuron.Inputs[1] = &x[1];
        neuron.Weights[0] = w0;
        neuron.Weights[1] = w1;
    }
};

TEST_F(NeuronTest, ComputeDoublesTheWeightedSumWithoutBias)
{
    SetActivationKind(1);
    const float x[2] = {1.0f, 0.5f};
    NeuronBP neuron;
    // The products cancel: 0.25 * 1 - 0.5 * 0.5 = 0. With the second weight at 0.5 they add up to
    // 0.5, and doubling gives 1. All these numbers are exact in binary, so the test can ask for
    // equality.
    Link(neuron, x, 0.25f, -0.5f);
    neuron.Compute();
    EXPECT_EQ(neuron.Sum, 0.0f);
    neuron.Weights[1] = 0.5f;
    neuron.Compute();
    EXPECT_EQ(neuron.Sum, 1.0f);
    EXPECT_EQ(neuron.Output, TanhFloat(1.0f));
}

TEST_F(NeuronTest, NeuronWithoutInputsHasSumZero)
{
    SetActivationKind(1);
    NeuronBP neuron;
    // A stale sum shows that Compute starts from zero instead of adding to what the last call
    // left.
    neuron.Sum = 3.0f;
    neuron.Compute();
    EXPECT_EQ(neuron.Sum, 0.0f);
    EXPECT_EQ(neuron.Output, 0.0f);
}

TEST_F(NeuronTest, SetInputCountGivesZeroArrays)
{
    NeuronBP neuron;
    neuron.SetInputCount(3);
    ASSERT_EQ(neuron.InputCount, 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(neuron.Weights[i], 0.0f);
        EXPECT_EQ(neuron.WeightChanges[i], 0.0f);
        EXPECT_EQ(neuron.Inputs[i], nullptr);
    }
    // Going back to no inputs must leave null pointers, not arrays of length zero.
    neuron.SetInputCount(0);
    EXPECT_EQ(neuron.InputCount, 0u);
    EXPECT_EQ(neuron.Weights, nullptr);
    EXPECT_EQ(neuron.WeightChanges, nullptr);
}

TEST_F(NeuronTest, SetInputCountThroughTheBaseResizesTheWeightChangesToo)
{
    // Resized as a NeuronFF, a back-propagation neuron still gets changes for every input, so the
    // stability test reads only what exists.
    NeuronBP neuron;
    // The call goes through a NeuronFF reference, so the test fails if SetInputCount is resolved
    // by the static type and the derived array is forgotten.
    NeuronFF& base = neuron;
    base.SetInputCount(4);
    ASSERT_EQ(neuron.InputCount, 4u);
    ASSERT_NE(neuron.WeightChanges, nullptr);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(neuron.WeightChanges[i], 0.0f);
    EXPECT_TRUE(neuron.IsStable());
    base.SetInputCount(0);
    EXPECT_EQ(neuron.WeightChanges, nullptr);
}

TEST_F(NeuronTest, StabilityIsStrictAndRecordsTheFirstExcess)
{
    SetTolerance(0.0001f);
    NeuronBP neuron;
    neuron.SetInputCount(3);
    // Changes of exactly the tolerance, in either direction, still count as stable; only a greater
    // magnitude fails.
    neuron.WeightChanges[0] = 0.0001f;
    neuron.WeightChanges[1] = -0.0001f;
    // A marker value that no test of this neuron could produce, to see whether LastExcess is
    // written.
    LastExcess = 7.0f;
    EXPECT_TRUE(neuron.IsStable());
    EXPECT_EQ(LastExcess, 7.0f) << "a passing test leaves LastExcess alone";
    // Weight 1 exceeds by 0.00035 - 0.0001 = 0.00025. Weight 2 exceeds by far more, about 0.4999,
    // so the recorded value tells that the scan ended at the first excess and did not look for the
    // greatest.
    neuron.WeightChanges[1] = -0.00035f;
    neuron.WeightChanges[2] = 0.5f;
    EXPECT_FALSE(neuron.IsStable());
    EXPECT_NEAR(LastExcess, 0.00025f, 1e-9f);
}

TEST_F(NeuronTest, RandomizeWeightsTakesOneDrawPerWeight)
{
    NeuronBP neuron;
    neuron.SetInputCount(3);
    neuron.RandomizeWeights(2.0f);
    // Replays the draws behind the weights. The neuron must have started from this same state,
    // which the test leaves to the fixture. With a range of 2 a draw of 0 gives -1 and a draw of
    // 32767 gives 1.
    SetRandomState(InitialRandomState);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(neuron.Weights[i], (static_cast<float>(Random15()) / 32767.0f - 0.5f) * 2.0f);
    // A neuron without inputs must not advance the generator, or every weight drawn after it would
    // change.
    const std::uint64_t before = GetRandomState();
    NeuronBP empty;
    empty.RandomizeWeights(1.0f);
    EXPECT_EQ(GetRandomState(), before);
    neuron.RandomizeOutput();
    EXPECT_GE(neuron.Output, -0.5f);
    EXPECT_LE(neuron.Output, 0.5f);
}

TEST(LayerTest, EmptyLayerFailsAndHoldsNothing)
{
    // The layer asks for three inputs but no neurons. It reports 0 for both counts, and the
    // accessors below still work on the failed layer.
    LayerBP layer(0, 3);
    EXPECT_TRUE(layer.Failed);
    EXPECT_EQ(layer.NeuronCount, 0u);
    EXPECT_EQ(layer.InputCount, 0u);
    EXPECT_EQ(layer.Unallocated, 1u);
    EXPECT_EQ(layer.GetOutputs(), nullptr);
    EXPECT_TRUE(layer.IsStable());
}

TEST(LayerTest, RandomizeWeightsGoesNeuronByNeuron)
{
    SetRandomState(InitialRandomState);
    LayerBP layer(2, 3);
    ASSERT_FALSE(layer.Failed);
    layer.RandomizeWeights(1.0f);
    SetRandomState(InitialRandomState);
    // Neuron outside, input inside: this order decides which draw lands in which weight. Swapping
    // the loops in the layer would give other networks from the same random state.
    for (std::uint32_t j = 0; j < 2; ++j)
        for (std::uint32_t k = 0; k < 3; ++k)
        {
            const float expected = static_cast<float>(Random15()) / 32767.0f - 0.5f;
            EXPECT_EQ(layer.GetWeight(j, k), expected) << "neuron " << j << " weight " << k;
            EXPECT_GE(expected, -0.5f);
            EXPECT_LE(expected, 0.5f);
        }
}

TEST(LayerTest, StabilityReportsTheFirstNeuronInIndexOrder)
{
    // These tests have no fixture, so the parameters are reset here and again at the end to keep
    // the tolerance from leaking into later tests.
    ResetNetParams();
    SetTolerance(0.0001f);
    for (const bool neuronMajor : {false, true})
    {
        LayerBP layer(40, 13, neuronMajor);
        ASSERT_FALSE(layer.Failed);
        EXPECT_TRUE(layer.IsStable());
        // Neuron 17 must win over neuron 30, although a walk by inputs meets input 0 of neuron 30
        // first. Within neuron 17, input 1 only equals the tolerance, input 9 exceeds it by 0.0003
        // - 0.0001 = 0.0002, and input 12 comes too late. A scan in plain storage order could
        // report about 0.8999 instead.
        layer.SetWeightChange(30, 0, 0.9f); // a later neuron, earlier input
        layer.SetWeightChange(17, 12, 0.5f);
        layer.SetWeightChange(17, 9, -0.0003f);
        layer.SetWeightChange(17, 1, 0.0001f);
        EXPECT_FALSE(layer.IsStable()) << neuronMajor;
        EXPECT_NEAR(LastExcess, 0.0002f, 1e-9f) << neuronMajor;
        EXPECT_EQ(layer.GetWeightChange(17, 9), -0.0003f);
    }
    ResetNetParams();
}

// A training pass checks after every step that no sum, output or error term has left the finite
// floats. Each kind of non-finite value in each array, at the first, a middle and the last neuron and at
// the edges of a block of 8 and of 4, on every path; the largest floats, the smallest and -0 are finite.
TEST(LayerTest, NeuronValuesFiniteFindsEveryNonFiniteValueOnEveryPath)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float nonFinite[] = {infinity, -infinity, std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::signaling_NaN()};
    const float finite[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), -0.0f};
    // With 21 neurons there are two full blocks of 8 and a rest of 5, so index 20 lies in the
    // rest, where a vector loop needs its own handling.
    const std::uint32_t neurons[] = {0, 3, 4, 7, 8, 15, 20};
    using Setter = void (LayerBP::*)(std::uint32_t, float);
    const Setter setters[] = {&LayerBP::SetSum, &LayerBP::SetOutput, &LayerBP::SetDelta};
    KernelPath paths[3];
    const int pathCount = SupportedKernelPaths(paths);
    const KernelPath original = GetKernelPath();
    for (int p = 0; p < pathCount; ++p)
    {
        ASSERT_TRUE(SetKernelPath(paths[p]));
        LayerBP layer(21, 3);
        ASSERT_FALSE(layer.Failed);
        EXPECT_TRUE(layer.NeuronValuesFinite());
        for (std::size_t array = 0; array < 3; ++array)
            for (const std::uint32_t j : neurons)
            {
                // Only one value is bad at a time, as the others are finite, so a miss points to
                // exactly one array and one position.
                for (const float value : nonFinite)
                {
                    (layer.*setters[array])(j, value);
                    EXPECT_FALSE(layer.NeuronValuesFinite())
                        << "path " << int(paths[p]) << " array " << array << " neuron " << j << " " << value;
                }
                for (const float value : finite)
                {
                    (layer.*setters[array])(j, value);
                    EXPECT_TRUE(layer.NeuronValuesFinite())
                        << "path " << int(paths[p]) << " array " << array << " neuron " << j << " " << value;
                }
                (layer.*setters[array])(j, 0.0f);
            }
    }
    // The kernel path belongs to the process, so later tests would otherwise run on the last path
    // tried.
    SetKernelPath(original);
}

TEST(LayerTest, BothLayoutsApplyTheSameChanges)
{
    LayerBP inputMajor(11, 21), neuronMajor(11, 21, true);
    for (std::uint32_t j = 0; j < 11; ++j)
        for (std::uint32_t k = 0; k < 21; ++k)
        {
            // Each weight is different, so a mixed-up index shows. Neuron 2, input 3 starts at 203
            // with a change of 0.5 and must end at 202.5, since changes are subtracted. These
            // values are exact floats.
            const float weight = static_cast<float>(j * 100 + k),
                        change = static_cast<float>(k) * 0.5f - 1.0f;
            inputMajor.SetWeight(j, k, weight);
            neuronMajor.SetWeight(j, k, weight);
            inputMajor.SetWeightChange(j, k, change);
            neuronMajor.SetWeightChange(j, k, change);
        }
    inputMajor.ApplyWeightChanges();
    neuronMajor.ApplyWeightChanges();
    for (std::uint32_t j = 0; j < 11; ++j)
        for (std::uint32_t k = 0; k < 21; ++k)
        {
            EXPECT_EQ(inputMajor.GetWeight(j, k),
                      static_cast<float>(j * 100 + k) - (static_cast<float>(k) * 0.5f - 1.0f));
            EXPECT_EQ(neuronMajor.GetWeight(j, k), inputMajor.GetWeight(j, k)) << j << " " << k;
        }
    // The forward copy of the neuron-major weights follows the change too.
    float inputs[21];
    for (std::uint32_t k = 0; k < 21; ++k)
        inputs[k] = static_cast<float>(k) * 0.01f - 0.1f;
    // Both layers read the same local array through a pointer, so it has to live until both
    // Compute calls are done.
    inputMajor.Inputs = inputs;
    neuronMajor.Inputs = inputs;
    inputMajor.Compute();
    neuronMajor.Compute();
    for (std::uint32_t j = 0; j < 11; ++j)
        EXPECT_EQ(neuronMajor.GetSum(j), inputMajor.GetSum(j)) << j;
}
#ifndef NDEBUG
// A debug build stops at an index beyond the layer and at a kernel length that breaks the rule of
// multiples of 8; a release build leaves the checks out.
TEST(LayerDeathTest, IndicesBeyondTheLayerAndRaggedLengthsStopADebugBuild)
{
    // One wrong call and a part of the message that the failed check must print.
    struct TMistake
    {
        const char* Name;
        void (*Call)(LayerBP& layer);
        const char* Message;
    };
    const TMistake mistakes[] = {
        {"GetOutput", [](LayerBP& layer) { static_cast<void>(layer.GetOutput(5)); },
         "GetOutput needs a neuron"},
        {"SetSum", [](LayerBP& layer) { layer.SetSum(7, 1.0f); }, "SetSum needs a neuron"},
        {"GetWeight", [](LayerBP& layer) { static_cast<void>(layer.GetWeight(0, 3)); }, "GetWeight needs"},
        {"SetWeight", [](LayerBP& layer) { layer.SetWeight(5, 0, 1.0f); }, "SetWeight needs"},
        {"SetWeightChange", [](LayerBP& layer) { layer.SetWeightChange(0, 4, 1.0f); },
         "SetWeightChange needs"},
        {"Tanh",
         [](LayerBP&) {
             // The array is longer than the 12 values asked for, so the length rule is the only
             // thing broken.
             alignas(64) float values[16] = {};
             Kernels().Tanh(values, values, 12);
         },
         "multiple of 8"},
        {"Subtract",
         [](LayerBP&) {
             alignas(64) float values[16] = {};
             Kernels().Subtract(values, values, 9);
         },
         "multiple of 8"},
    };
    for (const TMistake& mistake : mistakes)
    {
        // Five neurons and three inputs make 0 to 4 and 0 to 2 the valid indices. EXPECT_DEATH
        // runs the call in a child process, so the layer here stays untouched.
        LayerBP layer(5, 3);
        ASSERT_FALSE(layer.Failed);
        EXPECT_DEATH(mistake.Call(layer), mistake.Message) << mistake.Name;
    }
}
#endif
} // namespace
