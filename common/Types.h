#pragma once
#include <cstdint>

// A reading of the wrist force/torque sensor: lateral force, axial force and moment, each scaled so
// that the largest nominal magnitude is 1 before the noise.
struct SensorReading
{
    float Fx = 0.0f;
    float Fz = 0.0f;
    float My = 0.0f;
};

// The thirteen detailed contact states of the peg; left and right name the side of the hole where
// the deciding contact lies.
enum class ContactState : std::uint8_t
{
    NoContact = 0,
    LeftSurface = 1,
    RightSurface = 2,
    LeftChamfer = 3,
    RightChamfer = 4,
    LeftOnePoint = 5,
    RightOnePoint = 6,
    LeftTwoPoint = 7,
    RightTwoPoint = 8,
    LeftJamming = 9,
    RightJamming = 10,
    LeftCompleted = 11,
    RightCompleted = 12,
};
constexpr int ContactStateCount = 13;

// The five contact classes that the network recognises and that label samples. Stored as a signed
// byte: a sample file may carry other values, which training skips.
using ContactClass = std::int8_t;
constexpr ContactClass NoContactClass = 0;
constexpr ContactClass ChamferClass = 1;
constexpr ContactClass OnePointClass = 2;
constexpr ContactClass TwoPointClass = 3;
constexpr ContactClass JammingClass = 4;
constexpr int ContactClassCount = 5;

// Whether a label or a network's answer is one of the five classes 0 to 4.
constexpr bool IsContactClass(int value)
{
    return value >= 0 && value < ContactClassCount;
}

// The jog command of the button that is held. Right is 3 and Left 4; the clockwise button shows "<".
enum class MotionCommand : std::uint8_t
{
    None = 0,
    Up = 1,
    Down = 2,
    Right = 3,
    Left = 4,
    ClockWise = 5,
    AntiClockWise = 6,
};

// The selected item of the mode group: moves along the screen axes or along the peg's own axes.
enum class ControlMode : std::uint8_t
{
    XYMode = 0,
    GripperMode = 1,
};

// The class a detailed state belongs to: chamfer 1, one-point 2, two-point 3, jamming 4, others 0.
ContactClass ClassOfState(ContactState state);

// The Russian name of a detailed state ("Слева фаска"), UTF-8; "" for a value outside 0 to 12.
const char* ContactStateName(ContactState state);

// The Russian name of a class as the main window shows it ("Фаска"), UTF-8; "" outside 0 to 4.
const char* ContactClassName(ContactClass contactClass);
