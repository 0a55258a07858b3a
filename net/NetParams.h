#pragma once
#include <cstdint>

// The library-wide parameters that every neuron reads. The program tunes them at start-up (tanh, 0.01,
// 0.0001); a front end may set all five again between training passes, and each pass uses the values
// in effect as it starts (nothing changes them while a pass runs: the program has one thread).
extern std::int8_t ActivationKind; // 0 logistic, 1 tanh, 2 step, 3 clamp, others give 0; initially 0
extern float SigmoidGain;          // steepness of the logistic kind; 2.0
extern float LearningRate;         // factor of every weight change; initially 0.1
extern float Momentum;             // share of the previous change in the next one; 0.0
extern float Tolerance;            // largest weight change that counts as stable; initially 0.000001
extern float LastExcess; // by how much the first unstable change of the last failed test exceeded Tolerance

int SetActivationKind(std::uint8_t kind); // the previous kind, sign-extended
float SetLearningRate(float rate);        // the previous rate
float SetTolerance(float tolerance);      // the previous tolerance
float SetSigmoidGain(float gain);         // the previous gain
float SetMomentum(float momentum);        // the previous momentum

// The five parameters of training as one value, for the front ends that let the user choose them; the
// program's start-up set is StartupNetParams (StartupSettings.h).
struct TNetParams
{
    std::int8_t ActivationKind; // 0 logistic, 1 tanh, 2 step, 3 clamp
    float SigmoidGain;          // steepness of the logistic kind
    float LearningRate;         // factor of every weight change
    float Momentum;             // share of the previous change in the next one
    float Tolerance;            // largest weight change that counts as stable
};

constexpr float InitialSigmoidGain = 2.0f; // the library's gain until a front end sets another
constexpr float InitialMomentum = 0.0f;    // the library's momentum until a front end sets another

// Which parameter a check refuses first, in the order of the fields.
enum NetParamsCheck : int
{
    NetParamsOk = 0,
    BadActivationKind = 1, // not one of the four kinds 0 to 3
    BadSigmoidGain = 2,    // not a finite number above 0
    BadLearningRate = 3,   // not a finite number of at least 0
    BadMomentum = 4,       // not a finite number from 0 up to, but not including, 1
    BadTolerance = 5,      // not a finite number of at least 0
};

NetParamsCheck CheckNetParams(const TNetParams& params);
TNetParams GetNetParams(); // the five values in effect
// Sets all five after CheckNetParams; on a refusal nothing changes. The check's result.
NetParamsCheck SetNetParams(const TNetParams& params);

// The initial values of all six, for tests and for tools that start from a clean library.
void ResetNetParams();
