/*
 * Turns a contact state into a scaled force reading by table lookup, then multiplies each
 * component by its own random factor. The error spreads are fetched anew for each reading, so
 * changed settings apply from the next one.
 */
#include "scene/ForceSensor.h"

#include "common/Random.h"
#include "samples/SensorErrorSettings.h"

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
// Indexed by the numeric value of ContactState, so the order must follow that enum; entries left
// out at the end would read as zero force.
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
    // A negative value wraps to a large unsigned one, so the single comparison below rejects both
    // ends.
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
    // Integer division comes first: spread 5 gives 2, hence factors 0.98 to 1.02, while spread 4
    // also gives 2, hence 0.98 to 1.01.
    const double half = spread / 2;
    const double v = value;
    return static_cast<float>(v + v * factorStep / 100.0 - v * half / 100.0);
}

SensorReading TForceSensor::Read(ContactState state) const
{
    SensorReading reading = NominalReading(state);
    std::uint32_t fxSpread = 0, fzSpread = 0, mySpread = 0;
    SensorErrors.GetMistakes(fxSpread, fzSpread, mySpread);
    // The noise is proportional, so a zero component stays zero, and a full-scale 1 can end above
    // 1.
    reading.Fx = DisturbedValue(reading.Fx, fxSpread, RandomBelow(fxSpread));
    reading.Fz = DisturbedValue(reading.Fz, fzSpread, RandomBelow(fzSpread));
    reading.My = DisturbedValue(reading.My, mySpread, RandomBelow(mySpread));
    return reading;
}
