// The inner loops of the layers, one translation unit over the private headers in net/kernels/, so
// that every helper is inlined into each path's functions and none is shared between targets.
//
// The loops are written once with GCC's generic vectors and instantiated per target; the compiler
// lowers an 8-float vector to two SSE registers or one AVX register, and a 16-float vector to four
// SSE, two AVX or one AVX-512 register. Only element-wise IEEE operations appear, and the build forbids
// contraction into fused multiply-adds, so every width gives the same bits. Nothing from the standard
// library is used here, so no inline function compiled for a wide target can be shared with the plain
// path.
//
// Where each kernel of KernelTable is, and what each path makes of it (plain: SSE2 on x86-64, NEON
// elsewhere; AVX2; AVX-512):
//
//   kernel                header         plain                    AVX2              AVX-512
//   Forward               Forward.h      blocks of 8 as two of 4  blocks of 8       blocks of 8
//   ForwardTanhSmall      Forward.h      Forward, Tanh, Forward   pipeline of 8s    pipeline of 16s
//   ForwardRowsTanhSmall  ForwardRows.h  4 rows at a time         8 rows at a time  16 rows at a time
//   Tanh                  Tanh.h         8 chains of 4            5 chains of 8     4, 2, 1 chains of 16
//   BackSums              Backward.h     chunks of 16, then 8     the same          the same
//   SmallBack             Backward.h     blocks of 4 rows         blocks of 8 rows  16 rows, then 8
//   ChangesByInput        Changes.h      chunks of 8              chunks of 8       chunks of 16, then 8
//   ChangesByNeuron       Changes.h      chunks of 16, then 8     the same          the same
//   Transpose             Changes.h      8 x 8 blocks             the same          the same
//   Subtract              Changes.h      blocks of 8              the same          the same
//   FirstAbove            Checks.h       masks of 4               masks of 8        masks of 8
//   AnyNonFinite          Checks.h       masks of 4               masks of 8        masks of 8
//
// Vectors.h holds the vector types, loads, stores and the block transpositions that the others share; Tanh.h
// the vector tanh that Forward.h and ForwardRows.h build on. The pipelines of ForwardTanhSmall need 3 whole
// blocks; a shorter first layer goes as on the plain path. ChangesByInput takes two input rows to a 16-float
// vector on every path when a layer has at most 8 neurons. "The same" is one source that the compiler lowers
// to each path's registers. This file holds the table of each path, the choice of the path and the tanh of
// one float.

#include "net/Kernels.h"

#include "net/Activation.h"
#include "net/kernels/Backward.h"
#include "net/kernels/Changes.h"
#include "net/kernels/Checks.h"
#include "net/kernels/Forward.h"
#include "net/kernels/ForwardRows.h"
#include "net/kernels/Tanh.h"
#include "net/kernels/Vectors.h"

namespace
{
#define GLEM_KERNEL_SET(Suffix, Target, Wide, Sixteen, Fused)                                                \
    Target void Forward##Suffix(const float* x, std::uint32_t n, const float* w, std::uint32_t s,            \
                                float* sums)                                                                 \
    {                                                                                                        \
        ForwardBody<!Sixteen>(x, n, w, s, sums);                                                             \
    }                                                                                                        \
    Target void ForwardRowsTanhSmall##Suffix(const float* x, std::size_t rows, std::uint32_t n,              \
                                             const float* w1, std::uint32_t s1, std::uint32_t n1,            \
                                             const float* w2, std::uint32_t n2, float* scratch, float* out)  \
    {                                                                                                        \
        ForwardRowsTanhSmallBody<Wide, Sixteen>(x, rows, n, w1, s1, n1, w2, n2, scratch, out);               \
    }                                                                                                        \
    Target void ForwardTanhSmall##Suffix(const float* x, std::uint32_t n, const float* w1, std::uint32_t s1, \
                                         std::uint32_t n1, const float* w2, float* sums1, float* out1,       \
                                         float* sums2)                                                       \
    {                                                                                                        \
        ForwardTanhSmallBody<Fused, Sixteen>(x, n, w1, s1, n1, w2, sums1, out1, sums2);                      \
    }                                                                                                        \
    Target void Tanh##Suffix(const float* in, float* out, std::size_t count)                                 \
    {                                                                                                        \
        TanhBody<Wide, Sixteen>(in, out, count);                                                             \
    }                                                                                                        \
    Target void BackSums##Suffix(const float* d, std::uint32_t n, const float* w, std::uint32_t s,           \
                                 const float* y, bool t, float* deltas)                                      \
    {                                                                                                        \
        BackSumsBody(d, n, w, s, y, t, deltas);                                                              \
    }                                                                                                        \
    Target void SmallBack##Suffix(const float* nd, std::uint32_t nn, float* w, float* c, const float* y,     \
                                  std::uint32_t n, bool t, float r, float m, bool changes, float* deltas)    \
    {                                                                                                        \
        SmallBackBody<Wide, !Sixteen>(nd, nn, w, c, y, n, t, r, m, changes, deltas);                         \
    }                                                                                                        \
    Target void ChangesByInput##Suffix(const float* d, const float* x, ChangeFactors f,                      \
                                       const InputMajorRows& rows)                                           \
    {                                                                                                        \
        ChangesByInputBody<Wide>(d, x, f, rows);                                                             \
    }                                                                                                        \
    Target void ChangesByNeuron##Suffix(const float* d, const float* x, ChangeFactors f,                     \
                                        const NeuronMajorRows& rows)                                         \
    {                                                                                                        \
        ChangesByNeuronBody(d, x, f, rows);                                                                  \
    }                                                                                                        \
    Target void Transpose##Suffix(const float* nw, std::uint32_t rowStride, std::uint32_t s, float* w)       \
    {                                                                                                        \
        TransposeBody(nw, rowStride, s, w);                                                                  \
    }                                                                                                        \
    Target void Subtract##Suffix(float* w, const float* c, std::size_t count)                                \
    {                                                                                                        \
        SubtractBody(w, c, count);                                                                           \
    }                                                                                                        \
    Target std::uint32_t FirstAbove##Suffix(const float* c, std::uint32_t s, float tolerance)                \
    {                                                                                                        \
        return FirstAboveBody<Sixteen>(c, s, tolerance);                                                     \
    }                                                                                                        \
    Target bool AnyNonFinite##Suffix(const float* values, std::size_t count)                                 \
    {                                                                                                        \
        return AnyNonFiniteBody<Sixteen>(values, count);                                                     \
    }                                                                                                        \
    const KernelTable Kernels##Suffix = {                                                                    \
        .Forward = Forward##Suffix,                                                                          \
        .ForwardRowsTanhSmall = ForwardRowsTanhSmall##Suffix,                                                \
        .ForwardTanhSmall = ForwardTanhSmall##Suffix,                                                        \
        .Tanh = Tanh##Suffix,                                                                                \
        .BackSums = BackSums##Suffix,                                                                        \
        .SmallBack = SmallBack##Suffix,                                                                      \
        .ChangesByInput = ChangesByInput##Suffix,                                                            \
        .ChangesByNeuron = ChangesByNeuron##Suffix,                                                          \
        .Transpose = Transpose##Suffix,                                                                      \
        .Subtract = Subtract##Suffix,                                                                        \
        .FirstAbove = FirstAbove##Suffix,                                                                    \
        .AnyNonFinite = AnyNonFinite##Suffix,                                                                \
    };

GLEM_KERNEL_SET(Plain, , false, false, void)
#if defined(__x86_64__)
GLEM_KERNEL_SET(Avx2, __attribute__((target("avx2"))), false, true, VF)
#if defined(__clang__) // clang knows no vector width preference in a target attribute
GLEM_KERNEL_SET(Avx512, __attribute__((target("avx512f,avx512vl,avx512dq"))), true, true, VW)
#else
GLEM_KERNEL_SET(Avx512, __attribute__((target("avx512f,avx512vl,avx512dq,prefer-vector-width=512"))), true,
                true, VW)
#endif

bool Supports(KernelPath path)
{
    switch (path)
    {
    case KernelPath::Plain:
        return true;
    case KernelPath::Avx2:
        return __builtin_cpu_supports("avx2");
    case KernelPath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512dq");
    }
    return false;
}

const KernelTable* TableOf(KernelPath path)
{
    switch (path)
    {
    case KernelPath::Avx2:
        return &KernelsAvx2;
    case KernelPath::Avx512:
        return &KernelsAvx512;
    default:
        return &KernelsPlain;
    }
}

KernelPath WidestPath()
{
    __builtin_cpu_init();
    if (Supports(KernelPath::Avx512))
        return KernelPath::Avx512;
    if (Supports(KernelPath::Avx2))
        return KernelPath::Avx2;
    return KernelPath::Plain;
}
#else
// Elsewhere the generic vectors are the only path: the compiler lowers them to the target's own
// vector registers (NEON on aarch64), with the same element-wise operations.
bool Supports(KernelPath path)
{
    return path == KernelPath::Plain;
}

const KernelTable* TableOf(KernelPath)
{
    return &KernelsPlain;
}

KernelPath WidestPath()
{
    return KernelPath::Plain;
}
#endif

// Chosen on first use, so that networks built by static constructors find it too.
KernelPath CurrentPath = KernelPath::Plain;
const KernelTable* Current = nullptr;
} // namespace

const KernelTable& Kernels()
{
    if (Current == nullptr)
        SetKernelPath(WidestPath());
    return *Current;
}

int SupportedKernelPaths(KernelPath paths[3])
{
    int count = 0;
    const KernelPath all[3] = {KernelPath::Plain, KernelPath::Avx2, KernelPath::Avx512};
    for (KernelPath path : all)
        if (Supports(path))
            paths[count++] = path;
    return count;
}

bool SetKernelPath(KernelPath path)
{
    if (!Supports(path))
        return false;
    CurrentPath = path;
    Current = TableOf(path);
    return true;
}

KernelPath GetKernelPath()
{
    Kernels();
    return CurrentPath;
}

float TanhFloat(float x)
{
    // The plain path's loop on one element, so that single neurons and layers share the function.
    alignas(64) float in[8] = {x};
    alignas(64) float out[8];
    TanhPlain(in, out, 8);
    return out[0];
}
