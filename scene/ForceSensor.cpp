#include "scene/ForceSensor.h"

#include "common/Random.h"

namespace
{
// Nominal readings of each state; the left and right state of a pair read alike.
struct TNominal
{
    float Fx, Fz, My;
};
constexpr TNominal NoForce{0.0f, 0.0f, 0.0f};
constexpr TNominal Chamfer{0.6f, 1.2f, 0.06f};
constexpr TNominal OnePoint{0.9f, 8.0f, 0.025f};
constexpr TNominal TwoPoint{0.2f, -6.0f, -0.04f};
constexpr TNominal Jamming{0.5f, 15.0f, 0.5f};
constexpr TNominal Nominal[ContactStateCount] = {
    NoForce,  NoForce,  NoForce, Chamfer, Chamfer, OnePoint, OnePoint,
    TwoPoint, TwoPoint, Jamming, Jamming, NoForce, NoForce,
};

// The largest nominal magnitude of each component maps to 1.
constexpr double FxDivisor = 0.9;
constexpr double FzDivisor = 15.0;
constexpr double MyFactor = 2.0;
} // namespace

SensorReading NominalReading(ContactState state)
{
    const auto index = static_cast<unsigned>(state);
    const TNominal nominal = index < ContactStateCount ? Nominal[index] : NoForce;
    SensorReading reading;
    reading.Fx = static_cast<float>(nominal.Fx / FxDivisor);
    reading.Fz = static_cast<float>(nominal.Fz / FzDivisor);
    reading.My = static_cast<float>(nominal.My * MyFactor);
    return reading;
}

float DisturbedValue(float value, std::uint32_t spread, std::uint32_t k)
{
    const double factorStep = k;
    // The half is the integer half on purpose, and spread / 2.0 would be wrong: the factors stay whole
    // percents, so an odd spread such as 5 gives the symmetric 0.98 .. 1.02 and an even one such as 10
    // gives 0.95 .. 1.04, one step more below 1 than above. Every sample set and network the program
    // has made holds readings disturbed by exactly these factors.
    const double half = spread / 2;
    const double v = value;
    return static_cast<float>(v + v * factorStep / 100.0 - v * half / 100.0);
}

SensorReading TForceSensor::Read(ContactState state, const TSensorSpreads& spreads) const
{
    SensorReading reading = NominalReading(state);
    reading.Fx = DisturbedValue(reading.Fx, spreads.Fx, RandomBelow(spreads.Fx));
    reading.Fz = DisturbedValue(reading.Fz, spreads.Fz, RandomBelow(spreads.Fz));
    reading.My = DisturbedValue(reading.My, spreads.My, RandomBelow(spreads.My));
    return reading;
}
