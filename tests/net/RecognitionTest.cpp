/*
 * Tests the path from a sensor reading to a contact class and the training that leads there. A
 * TRecognitionSystem owns one network, trains it pass by pass on the global LearnPattern, and
 * loads, saves or replaces it; a refused or failed operation must leave the old network in place.
 * Many tests build a second network from the same random state, drive it by hand and compare
 * values, often bit for bit. The sample set, the peg, the sensor errors, the parameters and the
 * random state are global, so fixtures and tests reset or restore them around each use.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "common/TextFile.h"
#include "net/Kernels.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"
#include "tests/TempFolder.h"

namespace
{
// The outputs of the five classes and the class that must be chosen for them.
struct TNearestCase
{
    float Outputs[5];
    ContactClass Expected;
};

TEST(NearestClassTest, LowestClassWinsEqualDistances)
{
    // The expected class is the one with the greatest output, as 0.7 against 0.69 shows in the
    // last case. Where outputs tie, as with five zeros or the two values of 0.3, the lowest class
    // is taken, so the result does not depend on chance.
    const TNearestCase cases[] = {
        {{0.5f, -0.5f, -0.5f, -0.5f, -0.5f}, 0}, {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0},
        {{-0.5f, 0.3f, 0.3f, -0.5f, -0.5f}, 1},  {{-0.5f, -0.5f, -0.5f, -0.5f, 0.9f}, 4},
        {{-1.0f, -1.0f, -1.0f, 1.0f, -1.0f}, 3}, {{0.2f, 0.1f, 0.7f, 0.0f, 0.69f}, 2},
    };
    for (const TNearestCase& c : cases)
        EXPECT_EQ(NearestClass(c.Outputs), c.Expected) << c.Outputs[0] << " " << c.Outputs[1];
}

TEST(NearestClassTest, TargetsHoldHalfAtTheClass)
{
    // NearestClass and the training share this table, so a change to it would move both the
    // learned outputs and the decision.
    for (int k = 0; k < ContactClassCount; ++k)
        for (int p = 0; p < ContactClassCount; ++p)
            EXPECT_EQ(ClassTargets[k][p], k == p ? 0.5f : -0.5f);
}

// Gives each test an empty sample set and a system without a network.
class RecognitionTest : public NetFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first, so UseProgramParams has the last word on the parameters.
        NetFixture::SetUp();
        UseProgramParams();
        LearnPattern.Clear();
    }
    void TearDown() override
    {
        // The samples are global and would otherwise be trained on by the next test that calls
        // LearnPass.
        LearnPattern.Clear();
        NetFixture::TearDown();
    }
    static void AddSample(ContactClass label, float fx, float fz, float my)
    {
        TPatternElem elem;
        // Any label can be stored, even one outside 0 to 4; it is the training step that skips
        // such samples.
        elem.Label = label;
        elem.Reading = {fx, fz, my};
        LearnPattern.Add(elem);
    }
    static std::string Weights(const TRecognitionNet& net)
    {
        // The step count is not part of this text: a saved network and its reopened copy compare
        // equal although their steps left differ. Use ExactValues below where the count matters.
        return net.Format(); // every value of the network, as text
    }

    TRecognitionSystem System;
};

TEST_F(RecognitionTest, SixthOutputNeverChangesTheClass)
{
    TRecognitionNet net(3, 2, 6);
    ASSERT_EQ(net.Connect(), 0);
    // The new network's weights are zero, so all outputs are 0 and the tie goes to class 0.
    EXPECT_EQ(net.Recognize(), 0) << "all outputs 0";
    LayerBP& output = *net.GetLayer(2);
    // One chain of weights drives only the spare output. With tanh of the doubled sum the hidden
    // neuron gives about 0.964 and output 5 about 0.99998. The five class outputs stay 0, so the
    // class must stay 0 too.
    net.GetLayer(1)->SetWeight(0, 0, 1.0f);
    output.SetWeight(5, 0, 3.0f);
    net.SetInput(SensorReading{1.0f, 1.0f, 1.0f});
    EXPECT_EQ(net.Recognize(), 0);
    EXPECT_GT(output.GetOutput(5), 0.9f);
}

TEST_F(RecognitionTest, LearnSampleTrainsTheSpareOutputTowardsMinusHalf)
{
    // Seven outputs leave two beyond the five classes, and both must be pulled towards -0.5.
    TRecognitionNet net(3, 4, 7);
    ASSERT_EQ(net.Connect(), 0);
    net.RandomizeWeights(1.0f);
    net.LearnSample({0.5f, -0.2f, 0.9f}, 2);
    const LayerBP& output = *net.GetLayer(2);
    for (std::uint32_t p = 0; p < 7; ++p)
    {
        const float target = p == 2 ? 0.5f : -0.5f;
        const float y = output.GetOutput(p);
        // The error term uses the output from before the weights were changed, which the layer
        // still holds after the step. The comparison is by bits, so the order of the factors
        // matters as well.
        EXPECT_EQ(Bits(output.GetDelta(p)), Bits((1.0f - y * y) * (y - target))) << "output " << p;
    }
    const std::string before = Weights(net);
    // Label 5 would be a valid output index of this network, but not a class, so it must not be
    // trained.
    net.LearnSample({0.5f, -0.2f, 0.9f}, 5);
    net.LearnSample({0.5f, -0.2f, 0.9f}, -1);
    EXPECT_EQ(Weights(net), before) << "labels outside 0 to 4 make no step";
}

TEST_F(RecognitionTest, NewNetBuildsTheStartUpNetwork)
{
    ASSERT_EQ(System.NewNet(1000), 0);
    const TRecognitionNet* net = System.GetNet();
    ASSERT_NE(net, nullptr);
    // Three inputs take Fx, Fz and My. The six outputs are five classes and a spare one, and the
    // warm-up is six steps per hidden neuron.
    EXPECT_EQ(net->GetLayer(0)->NeuronCount, 3u);
    EXPECT_EQ(net->GetLayer(1)->NeuronCount, 1000u);
    EXPECT_EQ(net->GetLayer(2)->NeuronCount, 6u);
    EXPECT_EQ(net->GetStepsLeft(), 6000);
    EXPECT_EQ(System.GetNetFileName(), "");
    EXPECT_TRUE(System.IsStable());
    // The last weight of the last neuron shows that the random fill reached the end. No draw gives
    // exactly 0, since half of 32767 is not a whole number.
    EXPECT_NE(net->GetLayer(2)->GetWeight(5, 999), 0.0f);
}

TEST_F(RecognitionTest, NewNetRefusesSizesItCannotBuildAndKeepsTheNetwork)
{
    ASSERT_EQ(System.NewNet(5), 0);
    const TRecognitionNet* net = System.GetNet();
    const std::string before = Weights(*net);
    // The range runs from no neurons at all to the greatest 32-bit value. Refusal must come before
    // the current network is given up.
    for (std::uint32_t hidden : {0u, 71582789u, 71582788u, 4294967295u})
    {
        EXPECT_EQ(System.NewNet(hidden), 1) << hidden;
        // The same pointer is expected, not just equal values: callers may still hold it after a
        // refusal.
        EXPECT_EQ(System.GetNet(), net) << hidden;
        EXPECT_EQ(Weights(*System.GetNet()), before) << hidden;
    }
}

TEST_F(RecognitionTest, NewNetBuildsEveryHiddenLayerOfAList)
{
    ASSERT_EQ(System.NewNet(std::vector<std::uint32_t>{8, 5, 2}), NewNetOk);
    const TRecognitionNet* net = System.GetNet();
    ASSERT_EQ(net->LayerCount, 5u);
    // The list is framed by the fixed input and output layers, so three hidden sizes make five
    // layers.
    const std::uint32_t sizes[] = {3, 8, 5, 2, 6};
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(net->GetLayer(i)->NeuronCount, sizes[i]) << i;
    // A layer has one input per neuron of the layer before it, here the five of layer 2.
    EXPECT_EQ(net->GetLayer(3)->InputCount, 5u);
    EXPECT_TRUE(net->IsUsable());
    EXPECT_EQ(net->GetStepsLeft(), 6 * (8 + 5 + 2)) << "six warm-up steps per hidden neuron";
    // Layer 2 has five neurons with eight inputs each, so this is its last weight.
    EXPECT_NE(net->GetLayer(2)->GetWeight(4, 7), 0.0f);

    // A single size builds exactly the network of the one-layer command, from the same draws.
    TRecognitionSystem one;
    // The state is set again before each of the two networks, because building the first one uses
    // up draws.
    SetRandomState(InitialRandomState);
    ASSERT_EQ(one.NewNet(std::vector<std::uint32_t>{4}), NewNetOk);
    TRecognitionSystem other;
    SetRandomState(InitialRandomState);
    ASSERT_EQ(other.NewNet(4u), NewNetOk);
    EXPECT_EQ(Weights(*one.GetNet()), Weights(*other.GetNet()));
}

TEST_F(RecognitionTest, NewNetRefusesListsItCannotBuildAndKeepsTheNetwork)
{
    ASSERT_EQ(System.NewNet(5), 0);
    const TRecognitionNet* net = System.GetNet();
    const std::string before = Weights(*net);
    // An empty list, a layer of size zero, a total that is too large and one layer more than
    // allowed.
    const std::vector<std::vector<std::uint32_t>> refused = {
        {},
        {8, 0},
        {40000000, 40000000}, // the warm-up no longer fits 32 bits
        std::vector<std::uint32_t>(TRecognitionSystem::MaxHiddenLayers + 1, 2),
    };
    for (const auto& hidden : refused)
    {
        EXPECT_EQ(System.NewNet(hidden), NewNetFailed) << hidden.size();
        EXPECT_EQ(System.GetNet(), net);
        EXPECT_EQ(Weights(*System.GetNet()), before);
    }
    // The greatest allowed depth itself still works, so the limit is inclusive.
    EXPECT_EQ(System.NewNet(std::vector<std::uint32_t>(TRecognitionSystem::MaxHiddenLayers, 2)), NewNetOk);
}

// A deeper network trains pass by pass like the one-layer kind and keeps finite values.
TEST_F(RecognitionTest, DeeperNetworkTrains)
{
    ASSERT_EQ(System.NewNet(std::vector<std::uint32_t>{4, 4}), NewNetOk);
    AddSample(1, 0.5f, 0.1f, 0.1f);
    AddSample(2, 0.9f, 0.5f, 0.05f);
    const std::string before = Weights(*System.GetNet());
    EXPECT_EQ(System.LearnPass(), LearnNotFinished);
    EXPECT_NE(Weights(*System.GetNet()), before);
    // Two hidden layers of four neurons give 6 * 8 = 48 warm-up steps, and each of the two samples
    // uses one.
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 48 - 2);
}

TEST_F(RecognitionTest, WithoutANetworkNothingBreaks)
{
    EXPECT_EQ(System.GetNet(), nullptr);
    EXPECT_EQ(System.GetNetFileName(), "");
    AddSample(1, 0.1f, 0.2f, 0.3f);
    // Without a network the pass gives the same result as a pass over an empty set: not finished.
    EXPECT_EQ(System.LearnPass(), 1);
    TTempFolder dir;
    EXPECT_NE(System.SaveNet(dir.File("none.img")), FileOk);
    // A refused save must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.img")));
}

TEST_F(RecognitionTest, SaveAndOpenRememberThePath)
{
    TTempFolder dir;
    ASSERT_EQ(System.NewNet(7), 0);
    const std::string text = Weights(*System.GetNet());
    // The folder does not exist. The path is remembered only after a successful save, so the name
    // stays empty.
    EXPECT_EQ(System.SaveNet(dir.File("missing/net.img")), FileCannotOpen);
    EXPECT_EQ(System.GetNetFileName(), "");
    const std::string path = dir.File("net.img");
    ASSERT_EQ(System.SaveNet(path), FileOk);
    EXPECT_EQ(System.GetNetFileName(), path);
    EXPECT_EQ(TTempFolder::Read(path), text);

    TRecognitionSystem other;
    ASSERT_EQ(other.OpenNet(path), FileOk);
    EXPECT_EQ(other.GetNetFileName(), path);
    // A network from a file counts as trained, so no warm-up is left, although the one that was
    // saved had all its steps to go.
    EXPECT_EQ(other.GetNet()->GetStepsLeft(), 0);
    EXPECT_EQ(Weights(*other.GetNet()), text);
}

TEST_F(RecognitionTest, OpenNetKeepsTheNetworkWhenTheFileIsUnusable)
{
    TTempFolder dir;
    // The first two have a shape that readings or classes do not fit: one input too few, and no
    // sixth output.
    TRecognitionNet twoInputs(2, 4, 6), fiveOutputs(3, 4, 5), good(3, 4, 6);
    const std::string goodText = good.Format();
    const struct
    {
        const char* Why;
        std::string Path;
    } cases[] = {
        {"missing", dir.File("missing.img")},
        {"a folder", dir.Path().string()},
        {"empty", dir.Write("empty.img", "")},
        {"truncated", dir.Write("cut.img", goodText.substr(0, goodText.size() - 30))},
        {"two inputs", dir.Write("two.img", twoInputs.Format())},
        {"five outputs", dir.Write("five.img", fiveOutputs.Format())},
        {"one layer", dir.Write("one.img", "1\r\n+3\r\n|0\r\n" + std::string("|+0\r\n||0\r\n||0\r\n|+\r\n") +
                                               "|+0\r\n||0\r\n||0\r\n|+\r\n|+0\r\n||0\r\n||0\r\n|+\r\n+")},
        {"path too long", dir.File(std::string(300, 'p'))},
    };
    ASSERT_EQ(System.NewNet(3), 0);
    // Saving first gives the system a file name, so the loop can check that a failed open keeps
    // the name as well as the network.
    ASSERT_EQ(System.SaveNet(dir.File("current.img")), FileOk);
    const TRecognitionNet* net = System.GetNet();
    const std::string before = Weights(*net);
    for (const auto& c : cases)
    {
        EXPECT_NE(System.OpenNet(c.Path), FileOk) << c.Why;
        EXPECT_EQ(System.GetNet(), net) << c.Why;
        // Every case starts from the same network, so a failure that damaged it would also show in
        // the cases after it.
        EXPECT_EQ(Weights(*System.GetNet()), before) << c.Why;
        EXPECT_EQ(System.GetNetFileName(), dir.File("current.img")) << c.Why;
    }
}

TEST_F(RecognitionTest, OpenNetAcceptsAnyHiddenShapeWithThreeInputsAndSixOutputs)
{
    TTempFolder dir;
    // Eight outputs are accepted, while five are refused above: the sixth is required and further
    // ones do no harm.
    TRecognitionNet wide(3, 4, 8);
    ASSERT_EQ(System.OpenNet(dir.Write("wide.img", wide.Format())), FileOk);
    EXPECT_EQ(System.GetNet()->GetLayer(2)->NeuronCount, 8u);
    const std::uint32_t sizes[] = {3, 5, 4, 6};
    // A plain NetBP writes the same format, so the number of layers comes from the file and is not
    // tied to three.
    NetBP deep(4, sizes);
    ASSERT_EQ(System.OpenNet(dir.Write("deep.img", deep.Format())), FileOk);
    EXPECT_EQ(System.GetNet()->LayerCount, 4u);
}

TEST_F(RecognitionTest, FirstPassesOfATinyNetwork)
{
    ASSERT_EQ(System.NewNet(1), 0);
    // The counter runs 6 to 2 in the first pass of four samples. In the second pass two steps
    // bring it to 0, then the stop test runs before each of the last two samples, fails, and the
    // steps go on to -2.
    ASSERT_EQ(System.GetNet()->GetStepsLeft(), 6);
    AddSample(1, 0.5f, 0.1f, 0.1f);
    AddSample(2, 0.9f, 0.5f, 0.05f);
    AddSample(3, 0.2f, -0.4f, -0.08f);
    AddSample(4, 0.5f, 1.0f, 1.0f);
    // A marker that stays as long as no stop test fails. It is checked before IsStable is called
    // below, because that failing call overwrites it.
    LastExcess = 42.0f;
    EXPECT_EQ(System.LearnPass(), 1);
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 2);
    EXPECT_EQ(LastExcess, 42.0f) << "no stop test while warming up";
    EXPECT_FALSE(System.IsStable());
    EXPECT_EQ(System.LearnPass(), 1);
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), -2) << "the tests before the last two samples failed";
    EXPECT_NE(LastExcess, 42.0f);
}

// The parameters set between two passes hold from the next pass on: the second pass trains exactly as
// steps under the new parameters would, and its stop test takes the new tolerance.
TEST_F(RecognitionTest, ParametersSetBetweenPassesHoldFromTheNextPass)
{
    const SensorReading readings[3] = {{0.5f, 0.1f, 0.1f}, {0.9f, 0.5f, 0.05f}, {0.2f, -0.4f, -0.08f}};
    const ContactClass labels[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i)
        AddSample(labels[i], readings[i].Fx, readings[i].Fz, readings[i].My);
    SetRandomState(InitialRandomState);
    // Five hidden neurons mean 30 warm-up steps, far more than the six steps of two passes, so no
    // stop test disturbs the comparison.
    ASSERT_EQ(System.NewNet(5), NewNetOk);
    // Built by hand to match NewNet(5): same sizes, same random state, same range of 1 for the
    // weights. All three networks therefore start out equal.
    TRecognitionNet reference(3, 5, 6);
    ASSERT_EQ(reference.Connect(), ConnectOk);
    SetRandomState(InitialRandomState);
    reference.RandomizeWeights(1.0f);
    TRecognitionNet unchanged(3, 5, 6); // trained under the start-up parameters throughout
    ASSERT_EQ(unchanged.Connect(), ConnectOk);
    SetRandomState(InitialRandomState);
    unchanged.RandomizeWeights(1.0f);
    const TNetParams second = {0, 0.7f, 0.05f, 0.9f, 1e-7f};
    for (const TNetParams& params : {StartupNetParams(), second})
    {
        // The parameters are global, so the system's pass and the reference steps below run under
        // the same set in each round.
        ASSERT_EQ(SetNetParams(params), NetParamsOk);
        ASSERT_EQ(System.LearnPass(), LearnNotFinished);
        for (int i = 0; i < 3; ++i)
            reference.LearnSample(readings[i], labels[i]);
    }
    // Back to the start-up set, which the third network is to use for both of its passes.
    ASSERT_EQ(SetNetParams(StartupNetParams()), NetParamsOk);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 3; ++i)
            unchanged.LearnSample(readings[i], labels[i]);
    // Layer 0 is the input layer; the trained weights start at layer 1.
    for (std::uint32_t l = 1; l < 3; ++l)
    {
        const LayerBP& got = *System.GetNet()->GetLayer(l);
        const LayerBP& want = *reference.GetLayer(l);
        for (std::uint32_t j = 0; j < got.NeuronCount; ++j)
            for (std::uint32_t k = 0; k < got.InputCount; ++k)
                ASSERT_EQ(Bits(got.GetWeight(j, k)), Bits(want.GetWeight(j, k)))
                    << "layer " << l << " neuron " << j << " weight " << k;
    }
    EXPECT_NE(Weights(*System.GetNet()), Weights(unchanged)) << "the second pass took the new parameters";
    ASSERT_EQ(SetNetParams(second), NetParamsOk);
    // Ends the warm-up early, as otherwise the next pass would train without asking the stop test.
    System.GetNet()->SetStepsLeft(0);
    ASSERT_FALSE(System.IsStable()) << "the last step changed some weight by more than 1e-7";
    // Only the tolerance differs, so the different outcome of the next pass can come from nothing
    // else.
    TNetParams lenient = second;
    lenient.Tolerance = 1.0f;
    ASSERT_EQ(SetNetParams(lenient), NetParamsOk);
    EXPECT_EQ(System.LearnPass(), LearnFinished) << "the pass's stop test takes the new tolerance";
}

TEST_F(RecognitionTest, EmptySetChangesNothing)
{
    ASSERT_EQ(System.NewNet(2), 0);
    const std::string before = Weights(*System.GetNet());
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_EQ(System.LearnPass(), 1);
    // Two hidden neurons give 12 warm-up steps, and passes without samples use none of them.
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 12);
    EXPECT_EQ(Weights(*System.GetNet()), before);
}

TEST_F(RecognitionTest, SamplesWithOtherLabelsMakeNoStep)
{
    ASSERT_EQ(System.NewNet(2), 0);
    const std::string before = Weights(*System.GetNet());
    // One label above the classes and one below. Skipped samples must not count as steps, or the
    // warm-up would end without training.
    AddSample(5, 0.1f, 0.2f, 0.3f);
    AddSample(-3, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(System.LearnPass(), 1);
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 12);
    EXPECT_EQ(Weights(*System.GetNet()), before);
    // Class 0 is an ordinary class. Of the three samples now in the set only this one makes a
    // step, so 12 becomes 11.
    AddSample(0, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(System.LearnPass(), 1);
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 11);
}

TEST_F(RecognitionTest, NetworkFromAFileIsTrainedAlready)
{
    TTempFolder dir;
    ASSERT_EQ(System.NewNet(4), 0);
    AddSample(1, 0.5f, 0.1f, 0.1f);
    // One sample per pass, so 30 passes are enough to use up the 24 warm-up steps of four hidden
    // neurons.
    for (int pass = 0; pass < 30; ++pass)
        System.LearnPass();
    ASSERT_EQ(System.SaveNet(dir.File("trained.img")), FileOk);
    ASSERT_EQ(System.OpenNet(dir.File("trained.img")), FileOk);
    const std::string before = Weights(*System.GetNet());
    LastExcess = 42.0f;
    // The result is finished at once and no weight moves. The marker in LastExcess also survives,
    // so no stop test failed on the way.
    EXPECT_EQ(System.LearnPass(), 0);
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 0);
    EXPECT_EQ(LastExcess, 42.0f);
    EXPECT_EQ(Weights(*System.GetNet()), before);
}

TEST_F(RecognitionTest, TrainedNetworkStaysTrained)
{
    SetTolerance(1.0f); // every change counts as stable once the warm-up is over
    ASSERT_EQ(System.NewNet(1), 0);
    AddSample(1, 0.5f, 0.1f, 0.1f);
    AddSample(2, 0.9f, 0.5f, 0.05f);
    AddSample(3, 0.2f, -0.4f, -0.08f);
    // Six warm-up steps and three samples: 3 left after the first pass, 0 after the second. The
    // third pass finds the changes within the tolerance before its first step and is finished.
    EXPECT_EQ(System.LearnPass(), 1);
    EXPECT_EQ(System.LearnPass(), 1);
    EXPECT_EQ(System.LearnPass(), 0);
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 0);
    const std::string before = Weights(*System.GetNet());
    // A new sample does not wake a trained network. Training it again takes a new network.
    AddSample(4, 0.5f, 1.0f, 1.0f);
    EXPECT_EQ(System.LearnPass(), 0);
    EXPECT_EQ(System.LearnPass(), 0);
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 0);
    EXPECT_EQ(Weights(*System.GetNet()), before);
}

TEST_F(RecognitionTest, TrainingMarksTheNetworkModifiedUntilItIsSavedOrReplaced)
{
    TTempFolder dir;
    ASSERT_EQ(System.NewNet(2), 0);
    EXPECT_FALSE(System.IsNetModified()); // nothing to lose in a network just built
    EXPECT_EQ(System.LearnPass(), LearnNotFinished);
    EXPECT_FALSE(System.IsNetModified()) << "a pass over an empty set makes no step";
    AddSample(1, 0.5f, 0.1f, 0.1f);
    // The first real step sets the mark. Below, a successful save, an open and a new network each
    // clear it, and a failed save does not.
    System.LearnPass();
    EXPECT_TRUE(System.IsNetModified());
    ASSERT_EQ(System.SaveNet(dir.File("saved.img")), FileOk);
    EXPECT_FALSE(System.IsNetModified());
    System.LearnPass();
    EXPECT_TRUE(System.IsNetModified());
    EXPECT_NE(System.SaveNet(dir.File("missing-folder/x.img")), FileOk);
    EXPECT_TRUE(System.IsNetModified()) << "a failed save keeps the work unsaved";
    ASSERT_EQ(System.OpenNet(dir.File("saved.img")), FileOk);
    EXPECT_FALSE(System.IsNetModified());
    System.LearnPass(); // a network from a file is trained already: no step
    EXPECT_FALSE(System.IsNetModified());
    ASSERT_EQ(System.NewNet(3), 0);
    System.LearnPass();
    ASSERT_TRUE(System.IsNetModified());
    // The network being replaced has unsaved work here, yet NewNet goes ahead without objection;
    // asking the user is up to the caller.
    ASSERT_EQ(System.NewNet(3), 0);
    EXPECT_FALSE(System.IsNetModified());
}

TEST_F(RecognitionTest, DeletingEverySampleLeavesASetThatTrainsAsAnEmptyOne)
{
    ASSERT_EQ(System.NewNet(2), 0);
    AddSample(1, 0.5f, 0.1f, 0.1f);
    AddSample(3, 0.2f, -0.4f, -0.08f);
    // The set has held samples before, so this differs from a set that was never filled.
    ASSERT_EQ(LearnPattern.Delete({0, 1}), EditOk);
    const std::string before = Weights(*System.GetNet());
    EXPECT_EQ(System.LearnPass(), LearnNotFinished);
    // The step count belongs to the latest pass, so it tells a pass that did nothing from one that
    // trained.
    EXPECT_EQ(System.GetPassSteps(), 0u);
    EXPECT_EQ(Weights(*System.GetNet()), before);
    EXPECT_FALSE(System.IsNetModified());
}

TEST_F(RecognitionTest, RecognizeClassifiesAFreshReadingOfThePeg)
{
    // Without spreads two readings of the same state are equal, which the comparisons below rely
    // on.
    SensorErrors.Clear(); // undisturbed readings
    // The peg is global and the fixture's own code does not restore it, so the test does so
    // itself.
    const ContactState savedState = Peg.ReportedState;
    EXPECT_EQ(System.Recognize(), NoContactClass) << "no network yet";
    ASSERT_EQ(System.NewNet(20), 0);
    for (const ContactState state :
         {ContactState::NoContact, ContactState::LeftChamfer, ContactState::RightOnePoint,
          ContactState::LeftTwoPoint, ContactState::RightJamming})
    {
        Peg.ReportedState = state;
        const SensorReading reading = System.CurrentReading();
        const SensorReading expected = System.Sensor.Read(state, SensorErrors.GetSpreads());
        EXPECT_EQ(reading.Fx, expected.Fx);
        EXPECT_EQ(reading.Fz, expected.Fz);
        EXPECT_EQ(reading.My, expected.My);
        TRecognitionNet& net = *System.GetNet();
        net.SetInput(reading);
        // The class found by hand from the same reading; the system must reach the same one
        // through its own fresh reading.
        const ContactClass direct = net.Recognize();
        EXPECT_EQ(System.Recognize(), direct) << int(state);
        // The input layer hands the values on unchanged, in the order Fx, Fz, My, so output 1 is
        // Fz.
        EXPECT_EQ(net.GetLayer(0)->GetOutput(1), reading.Fz);
    }
    Peg.ReportedState = savedState;
}

// The sensor keeps no spreads of its own: each reading takes the settings as they are at that moment.
TEST_F(RecognitionTest, CurrentReadingTakesTheSettingsAfreshEachTime)
{
    const ContactState savedState = Peg.ReportedState;
    Peg.ReportedState = ContactState::LeftOnePoint;
    // Any spread above zero makes a reading draw from the shared generator, so the state of the
    // generator shows which settings were used.
    SensorErrors.SetMistakes(50, 50, 50);
    const std::uint64_t before = GetRandomState();
    // Only the effect on the random state matters here, not the reading.
    System.CurrentReading();
    EXPECT_NE(GetRandomState(), before) << "the spreads draw their numbers";
    SensorErrors.SetMistakes(0, 0, 0);
    const std::uint64_t between = GetRandomState();
    const SensorReading reading = System.CurrentReading();
    EXPECT_EQ(GetRandomState(), between) << "nothing is drawn without spreads";
    // Without spreads these are the plain values for a left one-point contact, so they can be
    // compared exactly.
    EXPECT_EQ(reading.Fx, 1.0f);
    EXPECT_EQ(reading.Fz, 0.533333361f);
    EXPECT_EQ(reading.My, 0.0500000007f);
    SensorErrors.Clear();
    Peg.ReportedState = savedState;
}

// Readings over the sensor's range and beyond, led by the values that take the odd paths of the
// activation and of the nearest class: signed zeros, denormals, huge magnitudes, infinities and NaN.
std::vector<SensorReading> BatchReadings(std::size_t count)
{
    // A generator of its own with a fixed start, so each call gives the same readings and the
    // shared random state is left alone. The unsigned product wraps by design.
    std::uint32_t state = 2024;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly. The greatest, 16777215, divided
        // by 5592405 is 3, so the result ends at 1.5.
        return static_cast<float>(state >> 8) / 5592405.0f - 1.5f; // -1.5 to 1.5
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<SensorReading> readings = {
        {0.0f, 0.0f, 0.0f},  {-0.0f, -0.0f, -0.0f}, {1e-40f, -1e-40f, 1e-45f}, {1e6f, -1e6f, 3e5f},
        {inf, 0.5f, -0.5f},  {-inf, inf, 0.1f},     {nan, 0.2f, 0.3f},         {0.3f, nan, -nan},
        {1.0f, 1.0f, -1.0f}, {-1.0f, 0.25f, 0.75f},
    };
    while (readings.size() < count)
        readings.push_back({next(), next(), next()});
    // Cuts the list when fewer readings are wanted than the ten special ones; a count of 1 keeps
    // just the zeros.
    readings.resize(count);
    return readings;
}

// One network shape, activation kind and batch size. Connected tells whether Connect is called
// before the weights are drawn.
struct TBatchCase
{
    std::uint32_t Hidden;
    std::uint32_t Outputs;
    std::int8_t Kind;
    bool Connected;
    std::size_t Count;
};

// Holds the comparison that the test below runs for each kernel path and each case.
class RecognizeBatchTest : public NetFixture
{
  protected:
    // Two networks with the same weights: one recognises the batch, the other one reading at a time.
    static void ExpectBatchEqualsSingleReadings(const TBatchCase& c)
    {
        SetActivationKind(static_cast<std::uint8_t>(c.Kind));
        TRecognitionNet batch(3, c.Hidden, c.Outputs), single(3, c.Hidden, c.Outputs);
        if (c.Connected)
        {
            ASSERT_EQ(batch.Connect(), 0);
            ASSERT_EQ(single.Connect(), 0);
        }
        // Both networks draw from the same state, so they start with equal weights and any
        // difference comes from the batch code.
        SetRandomState(InitialRandomState);
        batch.RandomizeWeights(1.0f);
        SetRandomState(InitialRandomState);
        single.RandomizeWeights(1.0f);
        const std::vector<SensorReading> readings = BatchReadings(c.Count);
        const std::uint32_t outputCount = batch.GetOutputCount();
        ASSERT_EQ(outputCount, c.Outputs);
        // One entry more than needed, filled with a value that is no class, shows a write beyond
        // the end. The output rows below have such a marker too.
        std::vector<ContactClass> classes(c.Count + 1, -7);
        std::vector<float> outputs(c.Count * outputCount + 1, 42.0f);
        batch.RecognizeBatch(readings.data(), c.Count, classes.data(), outputs.data());
        EXPECT_EQ(classes.back(), -7) << "a class beyond the last reading was written";
        EXPECT_EQ(outputs.back(), 42.0f) << "a row beyond the last reading was written";
        for (std::size_t i = 0; i < c.Count; ++i)
        {
            // Row i of the batch holds the outputs of reading i, one after another: with six
            // outputs, output 2 of reading 3 is at 3 * 6 + 2 = 20. Bits are compared because NaN
            // is unequal to itself and -0 equals 0.
            single.SetInput(readings[i]);
            ASSERT_EQ(classes[i], single.Recognize()) << "reading " << i;
            const LayerBP& output = *single.GetLayer(2);
            for (std::uint32_t p = 0; p < outputCount; ++p)
                ASSERT_EQ(Bits(outputs[i * outputCount + p]), Bits(output.GetOutput(p)))
                    << "reading " << i << " output " << p;
        }
        // Afterwards the batch network must look as if it had taken the readings one by one, so
        // code that reads its layers sees the last reading. With an empty batch neither network
        // has computed anything, and they still match.
        for (std::uint32_t l = 0; l < 3; ++l)
            for (std::uint32_t j = 0; j < batch.GetLayer(l)->NeuronCount; ++j)
                ASSERT_EQ(Bits(batch.GetLayer(l)->GetOutput(j)), Bits(single.GetLayer(l)->GetOutput(j)))
                    << "layer " << l << " neuron " << j << " keeps the last reading's value";
        // Without the output rows the classes are the same.
        std::vector<ContactClass> classesOnly(c.Count);
        batch.RecognizeBatch(readings.data(), c.Count, classesOnly.data());
        EXPECT_TRUE(std::equal(classesOnly.begin(), classesOnly.end(), classes.begin()));
    }
};

TEST_F(RecognizeBatchTest, EqualsOneRecognizePerReadingOnEveryPath)
{
    // The shapes vary around the block sizes of the kernels. Among them are an empty batch, a
    // single reading, only four outputs, three activation kinds and networks that were never
    // connected.
    const TBatchCase cases[] = {
        {1000, 6, 1, true, 700}, {20, 6, 1, true, 333}, {5, 7, 1, true, 97}, {9, 9, 1, true, 1},
        {17, 6, 0, true, 150},   {17, 6, 3, true, 50},  {8, 6, 1, true, 0},  {6, 4, 1, true, 20},
        {12, 6, 1, false, 20},   {3, 6, 1, true, 40}, // too few hidden neurons for the tanh pipeline
    };
    KernelPath paths[3];
    const int pathCount = SupportedKernelPaths(paths);
    const KernelPath original = GetKernelPath();
    for (int p = 0; p < pathCount; ++p)
    {
        ASSERT_TRUE(SetKernelPath(paths[p]));
        for (const TBatchCase& c : cases)
        {
            // Names the case in each failure message, since the assertions inside the shared
            // method know only the reading or neuron.
            SCOPED_TRACE("path " + std::to_string(int(paths[p])) + " hidden " + std::to_string(c.Hidden) +
                         " outputs " + std::to_string(c.Outputs) + " kind " + std::to_string(c.Kind) +
                         " count " + std::to_string(c.Count));
            // An ASSERT in there leaves only that method, so the remaining cases still run.
            ExpectBatchEqualsSingleReadings(c);
        }
    }
    // Put back for the tests that follow, as the path holds for the whole process.
    SetKernelPath(original);
}

#ifndef NDEBUG
// Each call breaks one precondition that a debug build checks: the size of the input layer, the
// class outputs, the readings and the room for the classes.
TEST(RecognitionNetDeathTest, CallersMistakesStopADebugBuild)
{
    // One input more than a reading has values, so the fourth would never be set.
    TRecognitionNet fourInputs(4, 2, 6);
    ASSERT_EQ(fourInputs.Connect(), 0);
    EXPECT_DEATH(fourInputs.SetInput(SensorReading{}), "input layer must have 3 neurons");
    EXPECT_DEATH(NearestClass(nullptr), "NearestClass needs the five class outputs");
    TRecognitionNet net(3, 2, 6);
    ASSERT_EQ(net.Connect(), 0);
    ContactClass contact = 0;
    const SensorReading reading;
    EXPECT_DEATH(net.RecognizeBatch(nullptr, 1, &contact), "RecognizeBatch needs count readings");
    EXPECT_DEATH(net.RecognizeBatch(&reading, 1, nullptr), "RecognizeBatch needs count readings");
    // Null pointers are allowed when the count is 0. This call runs in the test process itself and
    // must simply return.
    net.RecognizeBatch(nullptr, 0, nullptr); // an empty batch reads and writes nothing
}
#endif
// Every value of a network bit for bit, with its step count: what a restored network must match.
std::vector<std::uint32_t> ExactValues(const NetBP& net)
{
    std::vector<std::uint32_t> bits;
    const auto add = [&](float value) {
        std::uint32_t b = 0;
        // Copying the bytes keeps differences that == on floats would hide, such as -0 against 0,
        // and lets equal NaN patterns match.
        std::memcpy(&b, &value, sizeof b);
        bits.push_back(b);
    };
    for (std::uint32_t i = 0; i < net.LayerCount; ++i)
    {
        const LayerBP& layer = *net.GetLayer(i);
        for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
        {
            add(layer.GetSum(j));
            add(layer.GetOutput(j));
            add(layer.GetDelta(j));
            for (std::uint32_t k = 0; k < layer.InputCount; ++k)
            {
                add(layer.GetWeight(j, k));
                add(layer.GetWeightChange(j, k));
            }
        }
    }
    // The count can be negative after the warm-up; the cast keeps it distinct, as -2 becomes
    // 4294967294.
    bits.push_back(static_cast<std::uint32_t>(net.GetStepsLeft()));
    return bits;
}

// Covers the weights and their changes as well as the sums, outputs and error terms of each layer.
bool EveryValueFinite(const NetBP& net)
{
    for (std::uint32_t i = 0; i < net.LayerCount; ++i)
    {
        const LayerBP& layer = *net.GetLayer(i);
        for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
        {
            if (!std::isfinite(layer.GetSum(j)) || !std::isfinite(layer.GetOutput(j)) ||
                !std::isfinite(layer.GetDelta(j)))
                return false;
            for (std::uint32_t k = 0; k < layer.InputCount; ++k)
                if (!std::isfinite(layer.GetWeight(j, k)) || !std::isfinite(layer.GetWeightChange(j, k)))
                    return false;
        }
    }
    return true;
}

// A set whose training overflows: the passes before the diverging one, the weight every weight of the
// network is set to (0 keeps the random ones), and the sample that overflows, after good ones.
struct TDivergenceCase
{
    const char* Name;
    float Weight;
    float Reading;
    std::uint64_t GoodSamples;
};

TEST_F(RecognitionTest, DivergingStepPutsTheNetworkBackAsBeforeThePass)
{
    // An ordinary reading overflows with weights of 3e38: three inputs of 0.5 already add up to
    // 4.5e38, beyond the greatest float of about 3.4e38.
    const TDivergenceCase cases[] = {
        {"a reading of 1e38 as the only sample", 0.0f, 1e38f, 0},
        {"weights of 3e38 and ordinary readings", 3e38f, 0.5f, 0},
        {"weights of 3e38 after good samples", 3e38f, 0.5f, 3},
    };
    for (const TDivergenceCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The samples of the case before would otherwise be trained on first.
        LearnPattern.Clear();
        ASSERT_EQ(System.NewNet(3), 0);
        TRecognitionNet& net = *System.GetNet();
        if (c.Weight != 0.0f)
            for (std::uint32_t i = 1; i < net.LayerCount; ++i)
                for (std::uint32_t j = 0; j < net.GetLayer(i)->NeuronCount; ++j)
                    for (std::uint32_t k = 0; k < net.GetLayer(i)->InputCount; ++k)
                        net.GetLayer(i)->SetWeight(j, k, c.Weight);
        for (std::uint64_t n = 0; n < c.GoodSamples; ++n)
            AddSample(static_cast<ContactClass>(n % 5), 0.1f, -0.2f, 0.05f);
        AddSample(1, c.Reading, c.Reading, c.Reading);
        // Taken right before the pass, with the step count, so good steps made before the overflow
        // have to be undone too.
        const std::vector<std::uint32_t> before = ExactValues(net);
        // The second pass starts from the restored network and must diverge just as the first did.
        for (int pass = 0; pass < 2; ++pass)
        {
            EXPECT_EQ(System.LearnPass(), LearnDiverged);
            EXPECT_GE(System.GetPassSteps(), 1u);
            // With weights this large one of the good samples may overflow before the last sample
            // is reached, so only the range of steps is fixed.
            EXPECT_LE(System.GetPassSteps(), c.GoodSamples + 1);
            EXPECT_TRUE(ExactValues(net) == before) << "pass " << pass;
            EXPECT_TRUE(EveryValueFinite(net));
            EXPECT_FALSE(System.IsNetModified()) << "the network is as it was before the pass";
        }
    }
}

// A set of parameters that the check lets through can still make training diverge: the pass reports it
// and puts the network back, as for any divergence, and so does every later pass.
TEST_F(RecognitionTest, ParametersThatDivergeAreHandledAsAnyDivergence)
{
    ASSERT_EQ(System.NewNet(4), NewNetOk);
    for (int n = 0; n < 6; ++n)
        AddSample(static_cast<ContactClass>(n % 5), 0.4f, -0.3f, 0.2f);
    // The check accepts this set although the third value is 1e38: passing it means the parameters
    // are allowed, not that training with them converges.
    ASSERT_EQ(SetNetParams({3, 2.0f, 1e38f, 0.9f, 0.0001f}), NetParamsOk);
    // The snapshot follows the change of parameters, so the comparison covers only what the pass
    // does to the network.
    const std::vector<std::uint32_t> before = ExactValues(*System.GetNet());
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_EQ(System.LearnPass(), LearnDiverged) << "pass " << pass;
        EXPECT_TRUE(ExactValues(*System.GetNet()) == before) << "pass " << pass;
        EXPECT_TRUE(EveryValueFinite(*System.GetNet()));
    }
}

TEST_F(RecognitionTest, DivergenceIsFoundAtTheStepThatMakesIt)
{
    ASSERT_EQ(System.NewNet(3), 0);
    for (int n = 0; n < 7; ++n)
        AddSample(2, 0.3f, 0.1f, -0.1f);
    // Seven good samples, then the one that overflows, then another good one. A count of 8
    // includes the diverging step and shows that the ninth was not tried.
    AddSample(1, 1e38f, 1e38f, 1e38f);
    AddSample(2, 0.3f, 0.1f, -0.1f);
    EXPECT_EQ(System.LearnPass(), LearnDiverged);
    EXPECT_EQ(System.GetPassSteps(), 8u);
}

TEST_F(RecognitionTest, StopFlagEndsThePassAfterAWholeStep)
{
    // The pass looks at the flag once per this many steps, so it can end late by up to one
    // interval but never within a step.
    constexpr std::uint32_t interval = TRecognitionSystem::StopCheckInterval;
    const auto addSamples = [](std::uint32_t count) {
        // Labels repeat every 5 samples and readings every 7, and both start over with each call.
        // The first samples are therefore the same for any count.
        for (std::uint32_t n = 0; n < count; ++n)
            AddSample(static_cast<ContactClass>(n % 5), 0.01f * static_cast<float>(n % 7), 0.2f, -0.1f);
    };
    // More than three intervals, so a pass that ignored the flag would be clearly longer than one
    // that stops.
    addSamples(3 * interval + 10);
    ASSERT_EQ(System.NewNet(2), 0);
    std::atomic<bool> stop{false};
    EXPECT_EQ(System.LearnPass(&stop), LearnNotFinished) << "a clear flag changes nothing";
    EXPECT_EQ(System.GetPassSteps(), 3 * interval + 10);

    // A new network from a known state, as the pass above has already changed the first one.
    SetRandomState(InitialRandomState);
    ASSERT_EQ(System.NewNet(2), 0);
    // Set before the pass begins, and still one full interval is trained before the flag takes
    // effect.
    stop = true;
    EXPECT_EQ(System.LearnPass(&stop), LearnStopped);
    EXPECT_EQ(System.GetPassSteps(), interval);
    // Unlike a diverged pass, a stopped one keeps its steps, so the network holds the work of the
    // first interval.
    const std::vector<std::uint32_t> stopped = ExactValues(*System.GetNet());

    // The stopped network is the one that a set of just the samples before the stop trains.
    LearnPattern.Clear();
    // Exactly the samples the stopped pass got through.
    addSamples(interval);
    SetRandomState(InitialRandomState);
    TRecognitionSystem other;
    ASSERT_EQ(other.NewNet(2), 0);
    EXPECT_EQ(other.LearnPass(), LearnNotFinished);
    // The comparison includes the step count, so stopping neither loses a step nor counts one
    // twice.
    EXPECT_TRUE(ExactValues(*other.GetNet()) == stopped);
}
} // namespace
