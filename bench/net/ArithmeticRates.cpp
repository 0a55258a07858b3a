#include "ArithmeticRates.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <vector>

#pragma GCC diagnostic ignored "-Wpsabi" // the vector helpers below are inlined into their callers

namespace
{
using V4 = float __attribute__((vector_size(16)));
using V8 = float __attribute__((vector_size(32)));
using V16 = float __attribute__((vector_size(64)));

constexpr int Rounds = 1 << 20;
constexpr int Chains = 8; // independent chains: more than latency times issue rate of any unit here

// Keeps a vector in its register and unknown to the compiler, so that no round is folded away.
#if defined(__x86_64__)
#define GLEM_OPAQUE(v) __asm__ volatile("" : "+x"(v))
#else
#define GLEM_OPAQUE(v) __asm__ volatile("" : "+w"(v))
#endif

// Rounds of 8 independent operations (or of one dependent chain) on vectors of V, in named variables
// so that they stay in registers; the result is returned so that nothing is left out. The step is 0
// for additions and 1 for multiplications, which keeps the values finite and normal; the compiler
// does not know it. Written out in each function of a target, so that the register constraint is
// checked for that target's vectors.
#define GLEM_RUN(V, Op, Independent)                                                                         \
    V a0 = V{} + seed, a1 = a0 + 1.0f, a2 = a0 + 2.0f, a3 = a0 + 3.0f, a4 = a0 + 4.0f, a5 = a0 + 5.0f,       \
      a6 = a0 + 6.0f, a7 = a0 + 7.0f;                                                                        \
    const V s = V{} + step;                                                                                  \
    for (int r = 0; r < Rounds; ++r)                                                                         \
    {                                                                                                        \
        a0 = a0 Op s;                                                                                        \
        GLEM_OPAQUE(a0);                                                                                     \
        if (Independent)                                                                                     \
        {                                                                                                    \
            a1 = a1 Op s;                                                                                    \
            a2 = a2 Op s;                                                                                    \
            a3 = a3 Op s;                                                                                    \
            a4 = a4 Op s;                                                                                    \
            a5 = a5 Op s;                                                                                    \
            a6 = a6 Op s;                                                                                    \
            a7 = a7 Op s;                                                                                    \
            GLEM_OPAQUE(a1);                                                                                 \
            GLEM_OPAQUE(a2);                                                                                 \
            GLEM_OPAQUE(a3);                                                                                 \
            GLEM_OPAQUE(a4);                                                                                 \
            GLEM_OPAQUE(a5);                                                                                 \
            GLEM_OPAQUE(a6);                                                                                 \
            GLEM_OPAQUE(a7);                                                                                 \
        }                                                                                                    \
    }                                                                                                        \
    const V sum = ((a0 + a1) + (a2 + a3)) + ((a4 + a5) + (a6 + a7));                                         \
    return sum[0];

#define GLEM_RATE_SET(Suffix, Target, V)                                                                     \
    Target float AddThroughput##Suffix(float seed, float step){                                              \
        GLEM_RUN(V, +, true)} Target float MultiplyThroughput##Suffix(float seed, float step){               \
        GLEM_RUN(V, *, true)} Target float AddLatency##Suffix(float seed, float step){                       \
        GLEM_RUN(V, +, false)} Target float MultiplyLatency##Suffix(float seed, float step)                  \
    {                                                                                                        \
        GLEM_RUN(V, *, false)                                                                                \
    }

GLEM_RATE_SET(Plain, , V4)
#if defined(__x86_64__)
GLEM_RATE_SET(Avx2, __attribute__((target("avx2"))), V8)
GLEM_RATE_SET(Avx512, __attribute__((target("avx512f,avx512vl,avx512dq"))), V16)
#endif

// The median over 5 runs of the processor time of one call, in nanoseconds.
template <typename F> double MedianNs(F run)
{
    std::vector<double> times;
    volatile float sink = 0.0f;
    for (int i = 0; i < 5; ++i)
    {
        const double start = ProcessorNs();
        sink = sink + run();
        times.push_back(ProcessorNs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}
} // namespace

double ProcessorNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

TArithmeticRates MeasureArithmeticRates(KernelPath path)
{
    float (*add)(float, float) = AddThroughputPlain;
    float (*multiply)(float, float) = MultiplyThroughputPlain;
    float (*addLatency)(float, float) = AddLatencyPlain;
    float (*multiplyLatency)(float, float) = MultiplyLatencyPlain;
    int lanes = 4;
#if defined(__x86_64__)
    if (path == KernelPath::Avx2)
    {
        add = AddThroughputAvx2;
        multiply = MultiplyThroughputAvx2;
        addLatency = AddLatencyAvx2;
        multiplyLatency = MultiplyLatencyAvx2;
        lanes = 8;
    }
    else if (path == KernelPath::Avx512)
    {
        add = AddThroughputAvx512;
        multiply = MultiplyThroughputAvx512;
        addLatency = AddLatencyAvx512;
        multiplyLatency = MultiplyLatencyAvx512;
        lanes = 16;
    }
#endif
    TArithmeticRates rates;
    rates.Lanes = lanes;
    const double operations = double(Rounds) * Chains * lanes;
    static volatile float zero = 0.0f, one = 1.0f;
    rates.AddsPerNs = operations / MedianNs([&] { return add(1.0f, zero); });
    rates.MultipliesPerNs = operations / MedianNs([&] { return multiply(1.0f, one); });
    rates.AddLatencyNs = MedianNs([&] { return addLatency(1.0f, zero); }) / Rounds;
    rates.MultiplyLatencyNs = MedianNs([&] { return multiplyLatency(1.0f, one); }) / Rounds;
    // The path's own activation kernel over 64 KB of sums in [-4, 4], both of its formulas in play.
    constexpr std::size_t Count = 16384;
    float* in = static_cast<float*>(::operator new[](Count * sizeof(float), std::align_val_t(64)));
    float* out = static_cast<float*>(::operator new[](Count * sizeof(float), std::align_val_t(64)));
    for (std::size_t i = 0; i < Count; ++i)
        in[i] = static_cast<float>(i % 1000) * 0.008f - 4.0f;
    constexpr int Passes = 200;
    rates.TanhNs = MedianNs([&] {
                       for (int p = 0; p < Passes; ++p)
                           Kernels().Tanh(in, out, Count);
                       return out[Count / 2];
                   }) /
                   (double(Passes) * Count);
    ::operator delete[](in, std::align_val_t(64));
    ::operator delete[](out, std::align_val_t(64));
    return rates;
}
