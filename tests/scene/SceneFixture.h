#pragma once
#include "common/Random.h"
#include "common/Types.h"
#include "net/StartupSettings.h"
#include "scene/HolePart.h"
#include "scene/Peg.h"

#include <gtest/gtest.h>

#include <ostream>

// Every scene test starts from the program's start-up: the peg at its defaults, the part sized to the
// drawing area and the generator at its initial state.
class SceneTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Peg = TPeg{};
        HolePart = THolePart{};
        ApplySceneArea(DefaultStartupSettings());
        SetRandomState(InitialRandomState);
    }

    void TearDown() override
    {
        Peg = TPeg{};
    }

    static void Hold(MotionCommand command, int steps, ControlMode mode = ControlMode::XYMode)
    {
        for (int i = 0; i < steps; ++i)
            Peg.Step(mode, command);
    }

    // Places the peg and classifies the pose.
    static ContactState DetectAt(double x, double y, double angle)
    {
        Peg.X = x;
        Peg.Y = y;
        Peg.Angle = angle;
        return Peg.DetectContact();
    }
};

// Readable names in failure messages.
inline std::ostream& operator<<(std::ostream& out, ContactState state)
{
    return out << static_cast<int>(state) << " (" << ContactStateName(state) << ")";
}

inline std::ostream& operator<<(std::ostream& out, MotionCommand command)
{
    return out << "command " << static_cast<int>(command);
}

inline std::ostream& operator<<(std::ostream& out, ControlMode mode)
{
    return out << (mode == ControlMode::XYMode ? "XYMode" : "GripperMode");
}
