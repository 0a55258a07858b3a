#pragma once
#include "net/Kernels.h"

// What this machine's float arithmetic does on one vector path, measured with loops of that path's
// vector width: the figures behind the limit estimate that the benchmark prints.
struct TArithmeticRates
{
    int Lanes = 0;                  // floats per vector of the path: 4 (SSE2, NEON), 8 (AVX2), 16 (AVX-512)
    double AddsPerNs = 0.0;         // float additions per nanosecond, many independent chains
    double MultipliesPerNs = 0.0;   // float multiplications per nanosecond, many independent chains
    double AddLatencyNs = 0.0;      // one addition of a dependent chain, in nanoseconds
    double MultiplyLatencyNs = 0.0; // one multiplication of a dependent chain, in nanoseconds
    double TanhNs = 0.0;            // one TanhFloat of the path's Tanh kernel over a long array
};

// Processor time of this process so far, in nanoseconds: the clock of every measurement here, which a
// shared machine's waits for a processor do not move.
double ProcessorNs();

// Measures the rates of path, which must be the path in use; processor time, medians of 5 runs.
TArithmeticRates MeasureArithmeticRates(KernelPath path);
