/*
 * Checks the five global network parameters: the values used at start-up, setting and reading them
 * as one set, and the ranges outside which a set is refused. CheckNetParams only judges a set,
 * while SetNetParams judges it and then changes the globals or leaves them as they were. The
 * globals outlive a test, so NetFixture resets them before and after each one.
 */
#include "net/NetParams.h"

#include <limits>

#include "NetFixture.h"
#include "net/StartupSettings.h"

namespace
{
class NetParamsTest : public NetFixture
{
};

TEST_F(NetParamsTest, StartupParamsAreTheProgramsValues)
{
    const TNetParams params = StartupNetParams();
    EXPECT_EQ(params.ActivationKind, 1);
    // Comparing bits is stricter than comparing floats: it would tell -0.0f from 0.0f in the
    // momentum below.
    EXPECT_EQ(Bits(params.SigmoidGain), Bits(2.0f));
    EXPECT_EQ(Bits(params.LearningRate), Bits(0.01f));
    EXPECT_EQ(Bits(params.Momentum), Bits(0.0f));
    EXPECT_EQ(Bits(params.Tolerance), Bits(0.0001f));
    EXPECT_EQ(CheckNetParams(params), NetParamsOk);
}

TEST_F(NetParamsTest, SetNetParamsSetsAllFiveAndGetNetParamsReadsThem)
{
    // The four floats differ from one another, so two fields exchanged on the way in or out would
    // show.
    const TNetParams params = {0, 0.75f, 0.2f, 0.9f, 0.003f};
    ASSERT_EQ(SetNetParams(params), NetParamsOk);
    EXPECT_EQ(ActivationKind, 0);
    EXPECT_EQ(SigmoidGain, 0.75f);
    EXPECT_EQ(LearningRate, 0.2f);
    EXPECT_EQ(Momentum, 0.9f);
    EXPECT_EQ(Tolerance, 0.003f);
    const TNetParams read = GetNetParams();
    EXPECT_EQ(read.ActivationKind, 0);
    EXPECT_EQ(read.SigmoidGain, 0.75f);
    EXPECT_EQ(read.LearningRate, 0.2f);
    EXPECT_EQ(read.Momentum, 0.9f);
    EXPECT_EQ(read.Tolerance, 0.003f);
    // The single setters return the value they replace, so a caller can put it back later.
    EXPECT_EQ(SetSigmoidGain(3.0f), 0.75f);
    EXPECT_EQ(SetMomentum(0.25f), 0.9f);
    EXPECT_EQ(SigmoidGain, 3.0f);
    EXPECT_EQ(Momentum, 0.25f);
}

// Each refused value alone in an otherwise sound set: the check names it, and nothing changes.
TEST_F(NetParamsTest, OutOfRangeValuesAreRefusedWithTheirReason)
{
    // These must be constexpr: the lambdas below read them without a capture, and only a lambda
    // without captures converts to the plain function pointer in Spoil.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct TCase
    {
        const char* Name;
        void (*Spoil)(TNetParams&);
        NetParamsCheck Result;
    };
    // Zero is refused for the gain but allowed for rate and tolerance, and momentum must stay
    // below 1. NaN needs its own cases because each ordered comparison with it is false: a test
    // such as "value < 0" would let it through.
    const TCase cases[] = {
        {"kind -1", [](TNetParams& p) { p.ActivationKind = -1; }, BadActivationKind},
        {"kind 4", [](TNetParams& p) { p.ActivationKind = 4; }, BadActivationKind},
        {"gain 0", [](TNetParams& p) { p.SigmoidGain = 0.0f; }, BadSigmoidGain},
        {"gain -1", [](TNetParams& p) { p.SigmoidGain = -1.0f; }, BadSigmoidGain},
        {"gain NaN", [](TNetParams& p) { p.SigmoidGain = nan; }, BadSigmoidGain},
        {"gain inf", [](TNetParams& p) { p.SigmoidGain = inf; }, BadSigmoidGain},
        {"rate -0.01", [](TNetParams& p) { p.LearningRate = -0.01f; }, BadLearningRate},
        {"rate NaN", [](TNetParams& p) { p.LearningRate = nan; }, BadLearningRate},
        {"rate inf", [](TNetParams& p) { p.LearningRate = inf; }, BadLearningRate},
        {"momentum 1", [](TNetParams& p) { p.Momentum = 1.0f; }, BadMomentum},
        {"momentum -0.1", [](TNetParams& p) { p.Momentum = -0.1f; }, BadMomentum},
        {"momentum NaN", [](TNetParams& p) { p.Momentum = nan; }, BadMomentum},
        {"tolerance -1e-6", [](TNetParams& p) { p.Tolerance = -1e-6f; }, BadTolerance},
        {"tolerance NaN", [](TNetParams& p) { p.Tolerance = nan; }, BadTolerance},
        {"tolerance inf", [](TNetParams& p) { p.Tolerance = inf; }, BadTolerance},
    };
    for (const TCase& c : cases)
    {
        ResetNetParams();
        TNetParams params = StartupNetParams();
        c.Spoil(params);
        EXPECT_EQ(CheckNetParams(params), c.Result) << c.Name;
        EXPECT_EQ(SetNetParams(params), c.Result) << c.Name;
        // The reset left kind 0 and rate 0.1, while the start-up set holds kind 1 and rate 0.01. A
        // set applied in spite of its bad field would therefore show in at least one of the two.
        EXPECT_EQ(ActivationKind, 0) << c.Name << ": a refused set changes nothing";
        EXPECT_EQ(LearningRate, 0.1f) << c.Name;
    }
    // The edges that are sound: no learning, no tolerance, every kind, a momentum just below 1.
    for (const int kind : {0, 1, 2, 3})
        EXPECT_EQ(CheckNetParams({static_cast<std::int8_t>(kind), 2.0f, 0.0f, 0.999f, 0.0f}), NetParamsOk)
            << kind;
}
} // namespace
