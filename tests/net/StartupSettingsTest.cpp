/*
 * Checks the start-up values and the two calls that pass them on. ApplyNetParams copies into the
 * network's parameters and ApplySceneArea into HolePart, so the tests fill a TStartupSettings,
 * apply it and read those variables back.
 */
#include "net/StartupSettings.h"
#include "NetFixture.h"
#include "scene/HolePart.h"

namespace
{
class StartupSettingsTest : public NetFixture
{
};

// The values the desktop program and glem-cli have always started with; the results of both depend on
// them bit for bit.
TEST_F(StartupSettingsTest, DefaultsAreTheProgramsStartUpValues)
{
    const TStartupSettings settings = DefaultStartupSettings();
    EXPECT_EQ(settings.ActivationKind, 1) << "the hyperbolic tangent";
    EXPECT_EQ(Bits(settings.LearningRate), Bits(0.01f));
    EXPECT_EQ(Bits(settings.Tolerance), Bits(0.0001f));
    EXPECT_EQ(settings.AreaWidth, 325.0);
    EXPECT_EQ(settings.AreaHeight, 257.0);
    EXPECT_EQ(settings.HiddenCount, 1000u);
}

TEST_F(StartupSettingsTest, ApplyNetParamsTunesOnlyTheThreeParameters)
{
    TStartupSettings settings;
    // These three values differ from the defaults 1, 0.01 and 0.0001, so a call that copied
    // nothing would show. 0.25 and 0.125 are exact in binary.
    settings.ActivationKind = 3;
    settings.LearningRate = 0.25f;
    settings.Tolerance = 0.125f;
    ApplyNetParams(settings);
    EXPECT_EQ(ActivationKind, 3);
    EXPECT_EQ(LearningRate, 0.25f);
    EXPECT_EQ(Tolerance, 0.125f);
    EXPECT_EQ(SigmoidGain, 2.0f) << "the library's own value stays";
    EXPECT_EQ(Momentum, 0.0f) << "the library's own value stays";
}

TEST_F(StartupSettingsTest, ApplySceneAreaSizesThePart)
{
    // HolePart outlives this test, so it is put back at the end.
    const THolePart saved = HolePart;
    TStartupSettings settings;
    settings.AreaWidth = 400.0;
    settings.AreaHeight = 300.0;
    ApplySceneArea(settings);
    EXPECT_EQ(HolePart.AreaWidth, 400.0);
    EXPECT_EQ(HolePart.AreaHeight, 300.0);
    // Width 400 minus the margin of 10 gives 390.
    EXPECT_EQ(HolePart.SurfaceRightEnd().X, 390.0) << "the surface ends 10 pixels before the right edge";
    HolePart = saved;
}
} // namespace
