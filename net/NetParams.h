#pragma once
#include <cstdint>

// The library-wide parameters that every neuron reads. The program tunes them once at start-up
// (tanh, 0.01, 0.0001); SigmoidGain and Momentum keep their initial values.
extern std::int8_t ActivationKind; // 0 logistic, 1 tanh, 2 step, 3 clamp, others give 0; initially 0
extern float SigmoidGain;          // steepness of the logistic kind; 2.0
extern float LearningRate;         // factor of every weight change; initially 0.1
extern float Momentum;             // share of the previous change in the next one; 0.0
extern float Tolerance;            // largest weight change that counts as stable; initially 0.000001
extern float LastExcess; // by how much the first unstable change of the last failed test exceeded Tolerance

int SetActivationKind(std::uint8_t kind); // the previous kind, sign-extended
float SetLearningRate(float rate);        // the previous rate
float SetTolerance(float tolerance);      // the previous tolerance

// The initial values of all six, for tests and for tools that start from a clean library.
void ResetNetParams();
