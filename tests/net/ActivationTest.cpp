/*
 * Checks the activation functions of a neuron, their derivatives and the float tanh behind one of
 * them. The kind is a setting outside the neuron, so a test sets it first, then fills in Sum or
 * Output and calls Activate or Derivative. The tanh tests call TanhFloat directly and compare bit
 * patterns where ordinary equality would be too weak.
 */
#include <cmath>
#include <limits>

#include "NetFixture.h"
#include "net/Activation.h"
#include "net/Neuron.h"

namespace
{
class ActivationTest : public NetFixture
{
};

struct TActivationCase
{
    std::int8_t Kind;
    float Sum;
    float Output;
};

TEST_F(ActivationTest, EveryKindGivesItsTableValue)
{
    const float logisticOne = 1.0f / (std::exp(-2.0f) + 1.0f) - 0.5f;
    // Kind 0 is a logistic curve moved down by a half, so a sum of 1 gives 0.880797 - 0.5 =
    // 0.380797. Kind 2 jumps to a half with the sign of the sum but gives 0 at 0, and kind 3 cuts
    // the sum off at a half either way. Unknown kinds give 0.
    const TActivationCase cases[] = {
        {0, 0.0f, 0.0f},           {0, 1.0f, logisticOne}, {1, 0.0f, 0.0f},   {1, 1.0f, 0.761594156f},
        {1, -1.0f, -0.761594156f}, {2, 0.0f, 0.0f},        {2, 1e-30f, 0.5f}, {2, -3.0f, -0.5f},
        {3, 0.5f, 0.5f},           {3, -0.7f, -0.5f},      {3, 0.25f, 0.25f}, {3, 2.0f, 0.5f},
        {9, 1.0f, 0.0f},           {-1, -1.0f, 0.0f},
    };
    for (const TActivationCase& c : cases)
    {
        SetActivationKind(static_cast<std::uint8_t>(c.Kind));
        NeuronFF neuron;
        neuron.Sum = c.Sum;
        EXPECT_FLOAT_EQ(neuron.Activate(), c.Output) << "kind " << int(c.Kind) << " sum " << c.Sum;
    }
}

TEST_F(ActivationTest, LogisticStaysWithinHalf)
{
    for (const float s : {-40.0f, -3.0f, 0.1f, 3.0f, 40.0f})
    {
        EXPECT_LE(ActivationOf(0, s), 0.5f) << s;
        EXPECT_GE(ActivationOf(0, s), -0.5f) << s;
    }
    // At 40 the float result may round to exactly a half, hence the inclusive bounds above; at 3
    // it is about 0.4975 and must stay strictly inside.
    EXPECT_GT(ActivationOf(0, -3.0f), -0.5f);
    EXPECT_LT(ActivationOf(0, 3.0f), 0.5f);
}

struct TDerivativeCase
{
    std::int8_t Kind;
    float Output;
    float Derivative;
};

TEST_F(ActivationTest, EveryKindGivesItsDerivative)
{
    // The derivative is worked out from Output, not Sum: kind 0 gives 2 * (0.5 + y) * (0.5 - y),
    // so 0.25 yields 0.375, and kind 1 gives 1 - y * y. The other kinds give 1.
    const TDerivativeCase cases[] = {
        {0, 0.0f, 0.5f},  {0, 0.25f, 2.0f * 0.75f * 0.25f},
        {1, 1.0f, 0.0f},  {1, -1.0f, 0.0f},
        {1, 0.5f, 0.75f}, {2, 0.5f, 1.0f},
        {3, -0.2f, 1.0f}, {9, 0.3f, 1.0f},
        {-7, 0.0f, 1.0f},
    };
    for (const TDerivativeCase& c : cases)
    {
        SetActivationKind(static_cast<std::uint8_t>(c.Kind));
        NeuronFF neuron;
        neuron.Output = c.Output;
        EXPECT_FLOAT_EQ(neuron.Derivative(), c.Derivative)
            << "kind " << int(c.Kind) << " output " << c.Output;
    }
}

TEST_F(ActivationTest, SetActivationKindReturnsThePreviousKindSignExtended)
{
    // Relies on the test starting with kind 0, a learning rate of 0.1 and a tolerance of 0.000001.
    // The kind is held as a signed byte, so 200 comes back as 200 - 256 = -56.
    EXPECT_EQ(SetActivationKind(1), 0);
    EXPECT_EQ(SetActivationKind(200), 1);
    EXPECT_EQ(SetActivationKind(3), -56);
    EXPECT_FLOAT_EQ(SetLearningRate(0.01f), 0.1f);
    EXPECT_FLOAT_EQ(SetTolerance(0.0001f), 0.000001f);
}

TEST_F(ActivationTest, TanhKeepsSignOfZeroNanAndSaturates)
{
    // 0.0f and -0.0f compare equal, so only their bits show a lost sign.
    EXPECT_EQ(Bits(TanhFloat(0.0f)), Bits(0.0f));
    EXPECT_EQ(Bits(TanhFloat(-0.0f)), Bits(-0.0f));
    EXPECT_TRUE(std::isnan(TanhFloat(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(TanhFloat(std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ(TanhFloat(-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_EQ(TanhFloat(20.0f), 1.0f);
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(TanhFloat(tiny), tiny);
}

// A sample across every binade, against the double-precision tanh rounded to float (the float tanh of
// the C library is itself up to two units off); the exhaustive check has its own test program.
TEST_F(ActivationTest, TanhIsWithinOneUlpOnASample)
{
    // A binade holds 2^23 bit patterns, so this step takes about 841 samples from each; the loop
    // stops before infinity.
    for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 9973)
    {
        for (const float x : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)})
        {
            const float ours = TanhFloat(x);
            const float reference = static_cast<float>(std::tanh(static_cast<double>(x)));
            // Neighbouring floats of one sign have consecutive bit patterns, so the difference
            // counts units in the last place. It is taken in 64 bits because patterns of opposite
            // sign could overflow 32.
            const std::int64_t distance =
                std::int64_t(std::int32_t(Bits(ours))) - std::int32_t(Bits(reference));
            ASSERT_LE(std::llabs(distance), 1) << "x " << x << " ours " << ours << " std " << reference;
        }
    }
}
} // namespace
