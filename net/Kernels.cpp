#include "net/Kernels.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "common/Assert.h"
#include "net/Activation.h"

// Returning a wide vector from a function compiled without AVX draws a warning that the calling
// convention differs between targets. The helpers that return one are always inlined, so no such call
// is ever made; the warning is silenced here. Vectors go into the helpers by reference: a wide vector
// passed by value draws a note about its alignment that no pragma can silence.
#pragma GCC diagnostic ignored "-Wpsabi"

// The loops are written once with GCC's generic vectors and instantiated per target; the compiler
// lowers an 8-float vector to two SSE registers or one AVX register, and a 16-float vector to four
// SSE, two AVX or one AVX-512 register. Only element-wise IEEE
// operations appear, and the build forbids contraction into fused multiply-adds, so every width gives
// the same bits. Nothing from the standard library is used here, so no inline function compiled for a
// wide target can be shared with the plain path.

namespace
{
using V4 = float __attribute__((vector_size(16))); // 4 floats: one SSE or NEON register
using VF = float __attribute__((vector_size(32))); // 8 floats
using VW = float __attribute__((vector_size(64))); // 16 floats
using VI4 = int __attribute__((vector_size(16)));  // 4 32-bit integers
using VI = int __attribute__((vector_size(32)));   // 8 32-bit integers
using VIW = int __attribute__((vector_size(64)));  // 16 32-bit integers

#define GLEM_INLINE inline __attribute__((always_inline))

template <typename V> GLEM_INLINE V LoadAs(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename V> GLEM_INLINE void StoreAs(float* p, const V& v)
{
    std::memcpy(p, &v, sizeof v);
}
GLEM_INLINE VF Load(const float* p)
{
    return LoadAs<VF>(p);
}
GLEM_INLINE void Store(float* p, const VF& v)
{
    StoreAs(p, v);
}
// Copies, not sums with zero, so that -0 stays -0.
GLEM_INLINE VF Splat(float x)
{
    return VF{x, x, x, x, x, x, x, x};
}

// tanh of a vector of floats in float arithmetic: both formulas below on every lane, the fitting one
// kept. Below |x| = 0.625: tanh |x| = |x| + |x| (x^2 P(x^2)), P a near-minimax fit of degree 4; the
// last addition rounds once, and the small term's errors shrink with its size. Above:
// tanh |x| = 1 - 2 / (e^(2|x|) + 1) with 2|x| = n ln 2 + r, |r| <= ln 2 / 2; ln 2 is split so that
// r's leading part is exact, and r's small part enters s = e^r - 1 = r + r^2 Q(r) (Q a fit of degree
// 4) without a rounding of its own. The denominator 2^n + 1 + 2^n s rounds once. The quotient is below
// 0.45 there and the result lies in [1/2, 1), so the quotient's errors count less than half in the
// result: the error before the last rounding stays below one unit, and the rounded result is within
// one unit of the correctly rounded tanh (checked for every float). Beyond |x| = 9.5 the result
// rounds to 1 anyway. Only element-wise IEEE float operations appear, the division included, so every
// path gives the same bits.
// The computation goes in three stages, so that a loop can run each stage on a different block of
// values (TanhStart, TanhMiddle, TanhFinish); TanhOf runs all three on one vector. V is a vector of
// floats, VInt the vector of as many 32-bit integers.
constexpr float TanhShifter = 12583039.0f; // 1.5 * 2^23 + 127: adding it rounds to an integer n + 127
// Comparisons and selections work on the bits: a float's magnitude orders like its bits, and the sign of
// a difference of two magnitudes' bits, spread by an arithmetic shift, is the mask of "below". The
// compiler would split comparisons of vectors wider than a register into single elements.
constexpr int TanhLimit = 0x41180000;      // 9.5
constexpr int TanhSmallLimit = 0x3F200000; // 0.625
constexpr int FloatInfinity = 0x7F800000;

// The values that pass from the first stage to the second: the argument's bits, its magnitude a, and
// the reduction 2a = n ln 2 + r with n + 127 in t's low bits and r in two parts. Few of them, so that a
// loop that keeps three blocks in flight keeps them all in registers. OneRegister says that V fits one
// register of the target, so that its comparisons stay vector instructions. With Early the first stage
// also takes c = a^2, r, the first three steps of the small formula's polynomial and the first step of
// e^r's, which shortens the second stage's chain to about a third of the tanh's, for four registers
// more.
template <typename V, typename VInt, bool OneRegister, bool Early = false> struct TanhFront
{
    VInt XBits;
    V A, T, RHi, RLo;
    V C, R, P, Q; // with Early only
};

// The values that pass from the second stage to the third: the small formula's result, and e^r - 1.
template <typename V, typename VInt, bool OneRegister> struct TanhBack
{
    VInt XBits;
    V Small, T, S;
};

// Lane by lane, a if d < 0 and b if not. A vector of one register compares in one instruction and
// selects by the result in one more (three on SSE2). GCC would split the comparison of a wider vector
// into single elements, so there the sign spread by a shift is the mask.
template <bool OneRegister, typename VInt>
GLEM_INLINE VInt SelectBelowZero(const VInt& d, const VInt& a, const VInt& b)
{
    if constexpr (OneRegister)
        return d < 0 ? a : b;
    else
    {
        const VInt below = d >> 31;
        return (a & below) | (b & ~below);
    }
}

// The coefficients of the polynomials in the formulas above, the highest degree first.
constexpr float SmallCoefficients[5] = {-5.704042502e-03f, 2.063786238e-02f, -5.373915657e-02f,
                                        1.333143115e-01f, -3.333328068e-01f};
constexpr float ExpCoefficients[5] = {1.394759282e-03f, 8.369864896e-03f, 4.166624695e-02f, 1.666650921e-01f,
                                      0.5f};

// Horner's steps From to To - 1 at c of the polynomial with coefficients k, on p: step 0 takes the
// first coefficient, each later step i makes p c + k[i].
template <int From, int To, typename V> GLEM_INLINE V Horner(const float (&k)[5], const V& c, const V& p)
{
    if constexpr (From >= To)
        return p;
    else if constexpr (From == 0)
        return Horner<1, To>(k, c, V{} + k[0]);
    else
        return Horner<From + 1, To>(k, c, p * c + k[From]);
}

template <typename V, typename VInt, bool OneRegister, bool Early>
GLEM_INLINE void TanhStart(const V& x, TanhFront<V, VInt, OneRegister, Early>& f)
{
    constexpr float InvLn2 = 1.44269504f;
    constexpr float Ln2Hi = 0.693145751953125f; // ln 2 split so that n * Ln2Hi is exact
    constexpr float Ln2Lo = 1.42860677e-06f;
    std::memcpy(&f.XBits, &x, sizeof f.XBits);
    VInt aBits = f.XBits & 0x7FFFFFFF;
    // NaN is not below the limit: it becomes 9.5 here and is restored at the end. Both are non-negative,
    // so this is the smaller of the two as integers.
    if constexpr (OneRegister)
        aBits = aBits < TanhLimit ? aBits : TanhLimit;
    else
        aBits = SelectBelowZero<false>(aBits - TanhLimit, aBits, VInt{} + TanhLimit);
    std::memcpy(&f.A, &aBits, sizeof f.A);
    const V y = f.A + f.A;
    f.T = y * InvLn2 + TanhShifter;
    const V n = f.T - TanhShifter;
    f.RHi = y - n * Ln2Hi;
    f.RLo = n * -Ln2Lo;
    if constexpr (Early)
    {
        f.C = f.A * f.A;
        f.P = Horner<0, 4>(SmallCoefficients, f.C, V{});
        f.R = f.RHi + f.RLo;
        f.Q = Horner<0, 2>(ExpCoefficients, f.R, V{});
    }
}

template <typename V, typename VInt, bool OneRegister, bool Early>
GLEM_INLINE void TanhMiddle(const TanhFront<V, VInt, OneRegister, Early>& f,
                            TanhBack<V, VInt, OneRegister>& b)
{
    const V c = Early ? f.C : f.A * f.A;
    const V p = Early ? Horner<4, 5>(SmallCoefficients, c, f.P) : Horner<0, 5>(SmallCoefficients, c, V{});
    b.Small = f.A + f.A * (c * p);
    const V r = Early ? f.R : f.RHi + f.RLo;
    const V q = Early ? Horner<2, 5>(ExpCoefficients, r, f.Q) : Horner<0, 5>(ExpCoefficients, r, V{});
    b.S = f.RHi + (f.RLo + (r * r) * q);
    b.T = f.T;
    b.XBits = f.XBits;
}

template <typename V, typename VInt, bool OneRegister>
GLEM_INLINE V TanhFinish(const TanhBack<V, VInt, OneRegister>& b)
{
    VInt tBits;
    std::memcpy(&tBits, &b.T, sizeof tBits);
    const VInt scaleBits = tBits << 23;
    V scale;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    const V large = 1.0f - 2.0f / ((scale + 1.0f) + scale * b.S);

    const VInt aBits = b.XBits & 0x7FFFFFFF;
    VInt smallBits, largeBits;
    std::memcpy(&smallBits, &b.Small, sizeof smallBits);
    std::memcpy(&largeBits, &large, sizeof largeBits);
    VInt fBits = SelectBelowZero<OneRegister>(aBits - TanhSmallLimit, smallBits, largeBits);
    fBits = fBits | (b.XBits & static_cast<int>(0x80000000u));
    fBits = SelectBelowZero<OneRegister>(aBits - (FloatInfinity + 1), fBits, b.XBits);
    V out;
    std::memcpy(&out, &fBits, sizeof out);
    return out;
}

template <typename V, typename VInt, bool OneRegister = false> GLEM_INLINE V TanhOf(const V& x)
{
    TanhFront<V, VInt, OneRegister> f;
    TanhStart(x, f);
    TanhBack<V, VInt, OneRegister> b;
    TanhMiddle(f, b);
    return TanhFinish(b);
}

// Holds v as it stands here in one register: GCC may not move its computation to a later round of a
// loop, nor compute it twice. For vectors of one SSE, AVX or AVX-512 register. clang would check the
// register's size against the target of each function that the call passes through, and it does not move the
// computation anyway.
template <typename V> GLEM_INLINE void Settle([[maybe_unused]] V& v)
{
#if !defined(__clang__)
    asm("" : "+v"(v));
#endif
}

template <typename V, typename VInt, bool OneRegister, bool Early>
GLEM_INLINE void Settle(TanhFront<V, VInt, OneRegister, Early>& f)
{
    Settle(f.XBits);
    Settle(f.A);
    Settle(f.T);
    Settle(f.RHi);
    Settle(f.RLo);
    if constexpr (Early)
    {
        Settle(f.C);
        Settle(f.R);
        Settle(f.P);
        Settle(f.Q);
    }
}

template <typename V, typename VInt, bool OneRegister>
GLEM_INLINE void Settle(TanhBack<V, VInt, OneRegister>& b)
{
    Settle(b.XBits);
    Settle(b.Small);
    Settle(b.T);
    Settle(b.S);
}

// With Split, each block of 8 sums is two vectors of 4. Where registers hold 4 floats, GCC keeps an
// 8-float vector that lives on from one loop iteration to the next in memory, and each addition to it
// would wait for the store of the one before. Each sum adds in the form of the batch pass's: the
// compiler hands an addition its operands in the same order in both, and with NaNs of both signs that
// order decides which NaN a sum keeps.
template <bool Split>
GLEM_INLINE void ForwardBody(const float* x, std::uint32_t inputCount, const float* w, std::uint32_t stride,
                             float* sums)
{
    GLEM_ASSERT(stride % 8 == 0, "the forward kernel needs a row length that is a multiple of 8");
    for (std::uint32_t jb = 0; jb < stride; jb += 8)
        if constexpr (Split)
        {
            V4 lo{}, hi{};
            for (std::uint32_t k = 0; k < inputCount; ++k)
            {
                const float x2 = 2.0f * x[k];
                const float* row = w + std::size_t(k) * stride + jb;
                lo = lo + x2 * (2.0f * LoadAs<V4>(row));
                hi = hi + x2 * (2.0f * LoadAs<V4>(row + 4));
            }
            StoreAs(sums + jb, 0.5f * lo);
            StoreAs(sums + jb + 4, 0.5f * hi);
        }
        else
        {
            VF acc{};
            for (std::uint32_t k = 0; k < inputCount; ++k)
            {
                const float x2 = 2.0f * x[k];
                acc = acc + x2 * (2.0f * Load(w + std::size_t(k) * stride + jb));
            }
            Store(sums + jb, 0.5f * acc);
        }
}

// The vector of as many 32-bit integers as V has floats.
template <typename V>
using IntsOf =
    std::conditional_t<sizeof(V) == sizeof(V4), VI4, std::conditional_t<sizeof(V) == sizeof(VF), VI, VIW>>;

// Whether the batch pass runs the plain path's tanh in a pipeline too: measured faster on x86-64 only.
#if defined(__x86_64__)
constexpr bool PlainPathPipelined = true;
#else
constexpr bool PlainPathPipelined = false;
#endif

// TanhOf for a vector of 4, 8 or 16 floats that fills one register of the target.
template <typename V> GLEM_INLINE V TanhV(const V& x)
{
    return TanhOf<V, IntsOf<V>, true>(x);
}

// The first layer's sum of neuron j on the lanes of V from row r0 of x2, for ForwardLanes. A function
// that is always inlined rather than a lambda: a lambda that returns a wide vector stays a call where
// nothing is inlined, and a call between targets passes such a vector in the wrong registers.
template <typename V>
GLEM_INLINE V FirstLayerSum(const float* __restrict x2, std::uint32_t inputCount, const float* __restrict w1d,
                            std::uint32_t r0, std::uint32_t j)
{
    const float* w1Row = w1d + std::size_t(j) * inputCount;
    V acc{};
    for (std::uint32_t k = 0; k < inputCount; ++k)
        acc = acc + LoadAs<V>(x2 + std::size_t(k) * 16 + r0) * w1Row[k];
    return acc;
}

// The tanh of pairs pairs of blocks of V (at least 2 pairs), as a pipeline of the tanh's three stages
// in two streams: each round finishes one pair, takes the next through the middle stage, starts the
// one after and takes the arguments of the pair after that. Every stage finds its operands computed a
// round earlier, so the processor's queues hold only short runs of waiting operations, where the tanh
// of a block in one piece is a long chain that fills them; the arguments come a round ahead, as their
// source may be a chain of its own. source(j) gives block j's arguments and sink(j, y) takes their
// tanh y. V is one register.
template <typename V, typename VInt, typename Source, typename Sink>
GLEM_INLINE void TanhPairsPipeline(std::size_t pairs, const Source& source, const Sink& sink)
{
    TanhFront<V, VInt, true> f0, f1;
    TanhBack<V, VInt, true> b0, b1;
    TanhStart(source(0), f0);
    TanhStart(source(1), f1);
    TanhMiddle(f0, b0);
    TanhMiddle(f1, b1);
    TanhStart(source(2), f0);
    TanhStart(source(3), f1);
    V a0{}, a1{}; // the arguments of the pair that the next round starts
    if (pairs > 2)
    {
        a0 = source(4);
        a1 = source(5);
    }
    // Round p: pair p - 2 finished, p - 1 in the middle, p started, the arguments of p + 1 taken.
    for (std::size_t p = 2; p < pairs; ++p)
    {
        sink(2 * p - 4, TanhFinish(b0));
        sink(2 * p - 3, TanhFinish(b1));
        TanhMiddle(f0, b0);
        TanhMiddle(f1, b1);
        TanhStart(a0, f0);
        TanhStart(a1, f1);
        if (p + 1 < pairs)
        {
            a0 = source(2 * p + 2);
            a1 = source(2 * p + 3);
        }
        Settle(a0);
        Settle(a1);
        Settle(b0);
        Settle(b1);
        Settle(f0);
        Settle(f1);
    }
    sink(2 * pairs - 4, TanhFinish(b0));
    sink(2 * pairs - 3, TanhFinish(b1));
    TanhMiddle(f0, b0);
    TanhMiddle(f1, b1);
    sink(2 * pairs - 2, TanhFinish(b0));
    sink(2 * pairs - 1, TanhFinish(b1));
}

// The sources and sinks of TanhPairsPipeline and TanhBlocks, as classes whose calls are always inlined:
// a lambda that returns a wide vector stays a call where nothing is inlined, with the vector in the
// wrong registers.
template <typename V> struct LoadedBlocks // block j from in + j * lanes
{
    const float* In;
    GLEM_INLINE V operator()(std::size_t j) const
    {
        return LoadAs<V>(In + j * (sizeof(V) / sizeof(float)));
    }
};

template <typename V> struct StoredBlocks // block j to out + j * lanes
{
    float* Out;
    GLEM_INLINE void operator()(std::size_t j, const V& y) const
    {
        StoreAs(Out + j * (sizeof(V) / sizeof(float)), y);
    }
};

// The tanh of blocks j to j + N - 1 of V, N the count of I, from source to sink as in TanhPairsPipeline:
// each stage on every block before the next stage, so that the blocks' chains run side by side, each
// in one register.
template <typename V, typename VInt, typename Source, typename Sink, int... I>
GLEM_INLINE void TanhBlocks(const Source& source, const Sink& sink, std::size_t j,
                            std::integer_sequence<int, I...>)
{
    TanhFront<V, VInt, true> f[sizeof...(I)];
    TanhBack<V, VInt, true> b[sizeof...(I)];
    (TanhStart(source(j + I), f[I]), ...);
    (TanhMiddle(f[I], b[I]), ...);
    (sink(j + I, TanhFinish(b[I])), ...);
}

// ForwardLanes' first layer: neuron j's sums on the lanes from row R0, halved, and its doubled outputs
// into y2.
template <typename V> struct FirstLayerArguments
{
    const float* X2;
    std::uint32_t InputCount;
    const float* W1d;
    std::uint32_t R0;
    GLEM_INLINE V operator()(std::size_t j) const
    {
        return 0.5f * FirstLayerSum<V>(X2, InputCount, W1d, R0, static_cast<std::uint32_t>(j));
    }
};

template <typename V> struct DoubledOutputs
{
    float* Y2;
    GLEM_INLINE void operator()(std::size_t j, const V& y) const
    {
        StoreAs(Y2 + j * (sizeof(V) / sizeof(float)), 2.0f * y);
    }
};

// ForwardLanes' second layer: acc2[p] over the first layer's doubled outputs y2 (count1 vectors of V) for
// p < count2, count2 at most Outputs.
template <typename V, std::uint32_t Outputs>
GLEM_INLINE void SecondLayerLanes(const float* __restrict y2, const float* __restrict w2d,
                                  std::uint32_t count1, std::uint32_t count2, V acc2[8])
{
    for (std::uint32_t j = 0; j < count1; ++j)
    {
        const V yj = LoadAs<V>(y2 + std::size_t(j) * (sizeof(V) / sizeof(float)));
        const float* w2Row = w2d + std::size_t(j) * 8;
        for (std::uint32_t p = 0; p < Outputs; ++p)
            if (Outputs != 8 || p < count2)
                acc2[p] = acc2[p] + yj * w2Row[p];
    }
}

// The two layers of ForwardRowsTanhSmall on the lanes of V (4, 8 or 16 rows) from row r0 of x2, with the
// doubled weights: w1d[j * inputCount + k] and w2d[j * 8 + p]. Each product keeps the operands'
// order of Forward: the doubled input first, the doubled weight second.
template <typename V>
GLEM_INLINE void ForwardLanes(const float* __restrict x2, std::uint32_t inputCount,
                              const float* __restrict w1d, std::uint32_t count1, const float* __restrict w2d,
                              std::uint32_t count2, float* __restrict y2, float* __restrict out,
                              std::uint32_t r0)
{
    // First every activation of the first layer, doubled, kept in y2 (count1 vectors of V): then the
    // second layer's 8 sums, each in its own register, over them. Apart, each loop keeps its values in
    // registers even where there are only 16 of them.
    std::uint32_t j = 0;
    // Several neurons at a time: two a round in a pipeline of the tanh's stages, wherever there are 4 or
    // more. The plain path of aarch64, whose timing nobody has measured, keeps eight neurons of 4 lanes in
    // independent chains side by side, as in the tanh kernel. The rest one at a time.
    constexpr bool Pipelined = sizeof(V) != sizeof(V4) || PlainPathPipelined;
    if constexpr (Pipelined)
        if (count1 >= 4)
        {
            TanhPairsPipeline<V, IntsOf<V>>(count1 / 2, FirstLayerArguments<V>{x2, inputCount, w1d, r0},
                                            DoubledOutputs<V>{y2});
            j = count1 / 2 * 2;
        }
    if constexpr (!Pipelined)
        for (; j + 8 <= count1; j += 8)
            TanhBlocks<V4, VI4>(FirstLayerArguments<V4>{x2, inputCount, w1d, r0}, DoubledOutputs<V4>{y2}, j,
                                std::make_integer_sequence<int, 8>());
    for (; j < count1; ++j)
        StoreAs(y2 + std::size_t(j) * (sizeof(V) / sizeof(float)),
                2.0f * TanhV<V>(0.5f * FirstLayerSum<V>(x2, inputCount, w1d, r0, j)));
    V acc2[8] = {};
    // The recognition networks have 6 outputs: their sums go without a check of the count per output.
    if (count2 == 6)
        SecondLayerLanes<V, 6>(y2, w2d, count1, count2, acc2);
    else
        SecondLayerLanes<V, 8>(y2, w2d, count1, count2, acc2);
    for (std::uint32_t p = 0; p < 8; ++p)
        StoreAs(out + std::size_t(p) * 16 + r0, TanhV<V>(0.5f * acc2[p]));
}

template <bool Wide, bool Sixteen>
GLEM_INLINE void ForwardRowsTanhSmallBody(const float* __restrict x, std::size_t rowCount,
                                          std::uint32_t inputCount, const float* __restrict w1,
                                          std::uint32_t stride1, std::uint32_t count1,
                                          const float* __restrict w2, std::uint32_t count2,
                                          float* __restrict scratch, float* __restrict out)
{
    GLEM_ASSERT(
        stride1 % 8 == 0 && count1 <= stride1 && count2 <= 8,
        "the forward pass over rows needs a row length that is a multiple of 8 and covers its neurons, and "
        "at most 8 neurons in the second layer");
    // Doubling is exact, so the doubled weights, taken once, are the very factors that Forward makes.
    float* w1d = scratch;
    float* w2d = w1d + std::size_t(count1) * inputCount;
    float* x2 = w2d + std::size_t(count1) * 8;
    float* y2 = x2 + std::size_t(inputCount) * 16;
    for (std::uint32_t j = 0; j < count1; ++j)
        for (std::uint32_t k = 0; k < inputCount; ++k)
            w1d[std::size_t(j) * inputCount + k] = 2.0f * w1[std::size_t(k) * stride1 + j];
    for (std::size_t i = 0; i < std::size_t(count1) * 8; ++i)
        w2d[i] = 2.0f * w2[i];
    alignas(64) float lanes[8 * 16];
    for (std::size_t r0 = 0; r0 < rowCount; r0 += 16)
    {
        const std::size_t rows = rowCount - r0 < 16 ? rowCount - r0 : 16;
        for (std::uint32_t k = 0; k < inputCount; ++k)
            for (std::size_t r = 0; r < 16; ++r)
                x2[std::size_t(k) * 16 + r] = r < rows ? 2.0f * x[(r0 + r) * inputCount + k] : 0.0f;
        // All 16 rows in one vector where a register holds them; AVX2 takes them in two halves of 8, and
        // the plain path in quarters of 4, so that its sums stay in registers.
        if constexpr (Wide)
            ForwardLanes<VW>(x2, inputCount, w1d, count1, w2d, count2, y2, lanes, 0);
        else if constexpr (!Sixteen)
            for (std::uint32_t h = 0; h < 16; h += 4)
                ForwardLanes<V4>(x2, inputCount, w1d, count1, w2d, count2, y2, lanes, h);
        else
            for (std::uint32_t h = 0; h < 16; h += 8)
                ForwardLanes<VF>(x2, inputCount, w1d, count1, w2d, count2, y2, lanes, h);
        for (std::size_t r = 0; r < rows; ++r)
            for (std::uint32_t p = 0; p < 8; ++p)
                out[(r0 + r) * 8 + p] = lanes[p * 16 + r];
    }
}

// Lane I of v in each of the 8 lanes of a vector, taken within the registers.
template <int I, typename V> GLEM_INLINE VF LaneOf(const V& v)
{
    return __builtin_shufflevector(v, v, I, I, I, I, I, I, I, I);
}

// The second layer's sums over the outputs of one block of the first layer, doubled in y2: each lane
// I below available adds its product in lane order, as Forward does over the block's inputs.
template <typename V, int... I>
GLEM_INLINE void SmallLayerChain(const V& y2, const float* __restrict w2, std::uint32_t available, VF& acc2,
                                 std::integer_sequence<int, I...>)
{
    ((I < static_cast<int>(available) ? void(acc2 = acc2 + LaneOf<I>(y2) * (2.0f * Load(w2 + I * 8)))
                                      : void()),
     ...);
}

// The first layer's sums of one block of V's width, from neuron jb on, stored and returned.
template <typename V>
GLEM_INLINE V TanhLayerSums(const float* __restrict x, std::uint32_t inputCount, const float* __restrict w1,
                            std::uint32_t stride1, std::uint32_t jb, float* __restrict sums1)
{
    V acc{};
    for (std::uint32_t k = 0; k < inputCount; ++k)
    {
        const float x2 = 2.0f * x[k];
        acc = acc + x2 * (2.0f * LoadAs<V>(w1 + std::size_t(k) * stride1 + jb));
    }
    const V sums = 0.5f * acc;
    StoreAs(sums1 + jb, sums);
    return sums;
}

// One block of V's width of ForwardTanhSmall's first layer, from neuron jb on: its sums and outputs
// stored, and the outputs doubled returned.
template <typename V>
GLEM_INLINE V TanhLayerBlock(const float* __restrict x, std::uint32_t inputCount, const float* __restrict w1,
                             std::uint32_t stride1, std::uint32_t jb, float* __restrict sums1,
                             float* __restrict out1)
{
    const V y = TanhV<V>(TanhLayerSums<V>(x, inputCount, w1, stride1, jb, sums1));
    StoreAs(out1 + jb, y);
    return 2.0f * y;
}

// Two neurons of a whole block of 16, I and I + 1, in the second layer's sums: both neurons' products
// in one 16-float multiplication, then its halves added in lane order.
template <int I> GLEM_INLINE void SmallLayerPair(const VW& y2, const float* __restrict w2, VF& acc2)
{
    const VW yy = __builtin_shufflevector(y2, y2, I, I, I, I, I, I, I, I, I + 1, I + 1, I + 1, I + 1, I + 1,
                                          I + 1, I + 1, I + 1);
    const VW products = yy * (2.0f * LoadAs<VW>(w2 + I * 8));
    acc2 = acc2 + __builtin_shufflevector(products, products, 0, 1, 2, 3, 4, 5, 6, 7);
    acc2 = acc2 + __builtin_shufflevector(products, products, 8, 9, 10, 11, 12, 13, 14, 15);
}

template <int... I>
GLEM_INLINE void SmallLayerPairs(const VW& y2, const float* __restrict w2, VF& acc2,
                                 std::integer_sequence<int, I...>)
{
    (SmallLayerPair<2 * I>(y2, w2, acc2), ...);
}

// The second layer's sums over one block of the first layer's doubled outputs y2, from neuron jb on.
// The outputs come straight from the registers: a read of one float out of a wider store that has not
// reached the cache yet would wait for it.
template <typename V>
GLEM_INLINE void SmallLayerBlock(const V& y2, std::uint32_t jb, std::uint32_t count1,
                                 const float* __restrict w2, VF& acc2)
{
    if constexpr (sizeof(V) == sizeof(VW))
        if (jb + 16 <= count1)
        {
            SmallLayerPairs(y2, w2 + std::size_t(jb) * 8, acc2, std::make_integer_sequence<int, 8>());
            return;
        }
    if (jb < count1)
        SmallLayerChain(y2, w2 + std::size_t(jb) * 8, count1 - jb, acc2,
                        std::make_integer_sequence<int, int(sizeof(V) / sizeof(float))>());
}

// One whole block of the second layer's chain, over the doubled outputs y2 of the first layer's block
// from w2 on: blocks of 16 take two neurons to a multiplication.
template <typename V> GLEM_INLINE void SmallLayerWholeBlock(const V& y2, const float* __restrict w2, VF& acc2)
{
    if constexpr (sizeof(V) == sizeof(VW))
        SmallLayerPairs(y2, w2, acc2, std::make_integer_sequence<int, 8>());
    else
        SmallLayerChain(y2, w2, 8, acc2, std::make_integer_sequence<int, 8>());
}

// The blocks of V (16 or 8 floats) of ForwardTanhSmall, as a pipeline: each round finishes the tanh of
// one block, takes the middle stage of the next, starts the one after and takes the first layer's sums
// of the block after that, and adds the block finished in the round before into the second layer's
// chain. Each stage then finds its operands computed a round earlier, and the processor's queues hold
// only short runs of waiting operations: the tanh of a block in one piece is a long chain, whose
// waiting operations would fill the queues and stall the second layer's chain beside it. A round
// lasts as long as its longest stage, so the sums, whose chain is as long as a stage's, come a round
// ahead of the tanh. The row holds at least 3 whole blocks.
template <typename V, typename VInt>
GLEM_INLINE void ForwardTanhSmallPipeline(const float* __restrict x, std::uint32_t inputCount,
                                          const float* __restrict w1, std::uint32_t stride1,
                                          std::uint32_t count1, const float* __restrict w2,
                                          float* __restrict sums1, float* __restrict out1, VF& acc2)
{
    constexpr std::uint32_t Lanes = sizeof(V) / sizeof(float);
    GLEM_ASSERT(stride1 >= 3 * Lanes, "the forward pass's pipeline needs at least 3 whole blocks");
    const std::uint32_t blocks = stride1 / Lanes;
    // AVX-512 takes the polynomials' first steps in the first stage, so that each stage's chain is
    // about a third of the tanh's; AVX2 has not the registers for the values that this passes on.
    TanhFront<V, VInt, true, sizeof(V) == sizeof(VW)> front;
    TanhBack<V, VInt, true> back;
    TanhStart(TanhLayerSums<V>(x, inputCount, w1, stride1, 0, sums1), front);
    TanhMiddle(front, back);
    TanhStart(TanhLayerSums<V>(x, inputCount, w1, stride1, Lanes, sums1), front);
    V done = TanhFinish(back);
    StoreAs(out1, done);
    V done2 = 2.0f * done;
    TanhMiddle(front, back);
    TanhStart(TanhLayerSums<V>(x, inputCount, w1, stride1, 2 * Lanes, sums1), front);
    V ahead{}; // the sums of the block that the next round starts
    if (blocks > 3)
        ahead = TanhLayerSums<V>(x, inputCount, w1, stride1, 3 * Lanes, sums1);
    // Round b: block b - 2 finished, b - 1 in the middle, b started, the sums of b + 1 taken, b - 3 into
    // the chain. The neurons stop within the last 8 of the row, so every block before the last three is
    // whole.
    for (std::uint32_t b = 3; b < blocks; ++b)
    {
        const V y = TanhFinish(back);
        StoreAs(out1 + (b - 2) * Lanes, y);
        const V y2 = 2.0f * y;
        TanhMiddle(front, back);
        TanhStart(ahead, front);
        if (b + 1 < blocks)
            ahead = TanhLayerSums<V>(x, inputCount, w1, stride1, (b + 1) * Lanes, sums1);
        Settle(ahead);
        Settle(back);
        Settle(front);
        SmallLayerWholeBlock(done2, w2 + std::size_t(b - 3) * Lanes * 8, acc2);
        done2 = y2;
    }
    const V last2 = TanhFinish(back);
    StoreAs(out1 + (blocks - 2) * Lanes, last2);
    TanhMiddle(front, back);
    SmallLayerBlock(done2, (blocks - 3) * Lanes, count1, w2, acc2);
    const V last1 = TanhFinish(back);
    StoreAs(out1 + (blocks - 1) * Lanes, last1);
    SmallLayerBlock(2.0f * last2, (blocks - 2) * Lanes, count1, w2, acc2);
    SmallLayerBlock(2.0f * last1, (blocks - 1) * Lanes, count1, w2, acc2);
}

// Wide and Sixteen as the path's. Each round takes several blocks of one register through the tanh,
// stage by stage over all of them: independent chains side by side, where the long chain of one tanh
// leaves room for the others, and the values that the registers cannot hold wait in the cache at
// little cost. A block of one register keeps the selections single instructions (three on SSE2).
// AVX-512 takes four blocks of 16 per round, then two; AVX2 five of 8; the plain path eight of 4. Each
// measured fastest on its path: one vector of 64 floats was 5% slower on AVX-512, the pipeline of
// pairs 4% slower on AVX2, and two chains of 4 floats with selections by shifted masks 23% slower on
// the plain path.
template <bool Wide, bool Sixteen> GLEM_INLINE void TanhBody(const float* in, float* out, std::size_t count)
{
    GLEM_ASSERT(count % 8 == 0, "the tanh kernel needs a count that is a multiple of 8");
    std::size_t i = 0;
    if constexpr (Wide)
    {
        for (; i + 64 <= count; i += 64)
            TanhBlocks<VW, VIW>(LoadedBlocks<VW>{in}, StoredBlocks<VW>{out}, i / 16,
                                std::make_integer_sequence<int, 4>());
        for (; i + 32 <= count; i += 32)
            TanhBlocks<VW, VIW>(LoadedBlocks<VW>{in}, StoredBlocks<VW>{out}, i / 16,
                                std::make_integer_sequence<int, 2>());
        for (; i + 16 <= count; i += 16)
            StoreAs(out + i, TanhOf<VW, VIW, true>(LoadAs<VW>(in + i)));
    }
    else if constexpr (Sixteen)
        for (; i + 40 <= count; i += 40)
            TanhBlocks<VF, VI>(LoadedBlocks<VF>{in}, StoredBlocks<VF>{out}, i / 8,
                               std::make_integer_sequence<int, 5>());
    else
        for (; i + 32 <= count; i += 32)
            TanhBlocks<V4, VI4>(LoadedBlocks<V4>{in}, StoredBlocks<V4>{out}, i / 4,
                                std::make_integer_sequence<int, 8>());
    for (; i < count; i += 8)
        Store(out + i, TanhOf<VF, VI, Sixteen>(Load(in + i)));
}

// Block is the vector of the pipeline's blocks, 16 floats on AVX-512 and 8 on AVX2, where the first
// layer has at least 3 of them; or void on the plain path, where the layers go one after the other, as
// Compute does them: there the separate passes measured faster than any overlapped one. On AVX-512 the
// second layer takes its products two neurons to a multiplication.
template <typename Block, bool Sixteen>
GLEM_INLINE void ForwardTanhSmallBody(const float* __restrict x, std::uint32_t inputCount,
                                      const float* __restrict w1, std::uint32_t stride1, std::uint32_t count1,
                                      const float* __restrict w2, float* __restrict sums1,
                                      float* __restrict out1, float* __restrict sums2)
{
    GLEM_ASSERT(stride1 % 8 == 0 && count1 <= stride1 && count1 + 8 > stride1,
                "the forward pass of a tanh layer and a small layer needs a row length that is a multiple of "
                "8 and its neurons rounded up to 8");
    if constexpr (!std::is_void_v<Block>)
    {
        constexpr std::uint32_t Lanes = sizeof(Block) / sizeof(float);
        const std::uint32_t whole = stride1 / Lanes * Lanes;
        if (whole >= 3 * Lanes)
        {
            // A last block of 8 beyond the blocks of 16 has its tanh first, so that its latency passes
            // beside the pipeline's work rather than after it; its outputs join the chain last.
            VF last{};
            if (whole < stride1)
                last = TanhLayerBlock<VF>(x, inputCount, w1, stride1, whole, sums1, out1);
            VF acc2{};
            ForwardTanhSmallPipeline<Block, IntsOf<Block>>(x, inputCount, w1, stride1, count1, w2, sums1,
                                                           out1, acc2);
            if (whole < stride1)
                SmallLayerBlock(last, whole, count1, w2, acc2);
            Store(sums2, 0.5f * acc2);
            return;
        }
    }
    ForwardBody<!Sixteen>(x, inputCount, w1, stride1, sums1);
    TanhBody<std::is_same_v<Block, VW>, Sixteen>(sums1, out1, stride1);
    ForwardBody<!Sixteen>(out1, count1, w2, 8, sums2);
}

// One chunk of V's width of BackSums, from column jb on.
template <typename V>
GLEM_INLINE void BackSumsChunk(const float* nextDeltas, std::uint32_t nextCount, const float* nextWeights,
                               std::uint32_t rowStride, std::uint32_t jb, const float* y, bool tanhDerivative,
                               float* deltas)
{
    V s{};
    for (std::uint32_t k = 0; k < nextCount; ++k)
        s = s + nextDeltas[k] * LoadAs<V>(nextWeights + std::size_t(k) * rowStride + jb);
    if (tanhDerivative)
    {
        const V yj = LoadAs<V>(y + jb);
        s = (1.0f - yj * yj) * s;
    }
    StoreAs(deltas + jb, s);
}

GLEM_INLINE void BackSumsBody(const float* nextDeltas, std::uint32_t nextCount, const float* nextWeights,
                              std::uint32_t rowStride, const float* y, bool tanhDerivative, float* deltas)
{
    GLEM_ASSERT(rowStride % 8 == 0, "the backward sums need a row length that is a multiple of 8");
    std::uint32_t jb = 0;
    for (; jb + 16 <= rowStride; jb += 16)
        BackSumsChunk<VW>(nextDeltas, nextCount, nextWeights, rowStride, jb, y, tanhDerivative, deltas);
    for (; jb < rowStride; jb += 8)
        BackSumsChunk<VF>(nextDeltas, nextCount, nextWeights, rowStride, jb, y, tanhDerivative, deltas);
}

// The 8 x 8 block of rows r[i] (element k of row i) as columns: t[k] holds element k of every row.
GLEM_INLINE void TransposeBlock(const VF r[8], VF t[8])
{
    VF a[8], b[8];
    for (int i = 0; i < 8; i += 2)
    {
        a[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        a[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    for (int i = 0; i < 8; i += 4)
    {
        b[i] = __builtin_shufflevector(a[i], a[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        b[i + 1] = __builtin_shufflevector(a[i], a[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        b[i + 2] = __builtin_shufflevector(a[i + 1], a[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        b[i + 3] = __builtin_shufflevector(a[i + 1], a[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int i = 0; i < 4; ++i)
    {
        t[i] = __builtin_shufflevector(b[i], b[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        t[i + 4] = __builtin_shufflevector(b[i], b[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// 16 rows of 8 (r[i] holds rows 2i and 2i + 1) as columns: t[k] holds element k of every row, in
// three rounds of two-vector shuffles.
GLEM_INLINE void TransposeBlock16(const VW r[8], VW t[8])
{
    VW a[8], b[8], c[8];
    for (int v = 0; v < 8; v += 2)
    {
        a[v] =
            __builtin_shufflevector(r[v], r[v + 1], 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27);
        a[v + 1] = __builtin_shufflevector(r[v], r[v + 1], 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29,
                                           30, 31);
    }
    for (int h = 0; h < 8; h += 4)
        for (int v = h; v < h + 2; ++v)
        {
            b[v] = __builtin_shufflevector(a[v], a[v + 2], 0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 24, 25,
                                           28, 29);
            b[v + 2] = __builtin_shufflevector(a[v], a[v + 2], 2, 3, 6, 7, 10, 11, 14, 15, 18, 19, 22, 23, 26,
                                               27, 30, 31);
        }
    for (int v = 0; v < 4; ++v)
    {
        c[v] = __builtin_shufflevector(b[v], b[v + 4], 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28,
                                       30);
        c[v + 4] = __builtin_shufflevector(b[v], b[v + 4], 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27,
                                           29, 31);
    }
    // The rounds leave column k in vector k with its three bits reversed.
    constexpr int Reversed[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int k = 0; k < 8; ++k)
        t[k] = c[Reversed[k]];
}

GLEM_INLINE void TransposeRows(const VF r[8], VF t[8])
{
    TransposeBlock(r, t);
}
GLEM_INLINE void TransposeRows(const VW r[8], VW t[8])
{
    TransposeBlock16(r, t);
}

template <typename V>
GLEM_INLINE V SmallBackSum(const V t[8], const float* nextDeltas, std::uint32_t nextCount)
{
    V s{};
    for (std::uint32_t k = 0; k < 8; ++k)
        if (k < nextCount)
            s = s + nextDeltas[k] * t[k];
    return s;
}

// The products a y[i] of the rows that one vector of V holds, one row per 8 floats.
template <typename V> GLEM_INLINE V RowProducts(const VF& aa, const float* y)
{
    if constexpr (sizeof(V) == sizeof(VF))
        return aa * y[0];
    else
    {
        const VF p0 = aa * y[0], p1 = aa * y[1];
        return __builtin_shufflevector(p0, p1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
}

// The products a y[i] of rows 2I and 2I + 1 of a whole block of 16, from the block's 16 values of y:
// one permutation spreads the two values over the halves of a vector, and one multiplication takes
// both rows.
template <int I> GLEM_INLINE VW PairProducts(const VF& aa, const VW& yBlock)
{
    const VW aaPair = __builtin_shufflevector(aa, aa, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    const VW yy = __builtin_shufflevector(yBlock, yBlock, 2 * I, 2 * I, 2 * I, 2 * I, 2 * I, 2 * I, 2 * I,
                                          2 * I, 2 * I + 1, 2 * I + 1, 2 * I + 1, 2 * I + 1, 2 * I + 1,
                                          2 * I + 1, 2 * I + 1, 2 * I + 1);
    return aaPair * yy;
}

// The changes of the rows that vector I of a whole block holds (r, from w): rows 2I and 2I + 1 of a
// block of 16, or row I of a block of 8.
template <typename V, int I>
GLEM_INLINE void RowChanges(const VF& aa, const float* __restrict y, const V& r, float* __restrict w,
                            float* __restrict c, float rate, float momentum)
{
    constexpr int Lanes = sizeof(V) / sizeof(float);
    V products;
    if constexpr (sizeof(V) == sizeof(VW))
        products = PairProducts<I>(aa, LoadAs<VW>(y));
    else
        products = RowProducts<V>(aa, y + I);
    const V change = rate * (products + momentum * LoadAs<V>(c + I * Lanes));
    StoreAs(c + I * Lanes, change);
    StoreAs(w + I * Lanes, r - change);
}

// The changes of a whole block of 8 vectors of rows (r[i] holds vector i of w): no row count to check.
template <typename V, int... I>
GLEM_INLINE void WholeBlockChanges(const VF& aa, const float* __restrict y, const V r[8], float* __restrict w,
                                   float* __restrict c, float rate, float momentum,
                                   std::integer_sequence<int, I...>)
{
    (RowChanges<V, I>(aa, y, r[I], w, c, rate, momentum), ...);
}

// One block of SmallBack: the 8 or 16 rows (8 floats each) from w on, of which rows < rows exist; V
// holds one row of 8 floats or two. The weights of the block are read before any of them moves.
// Outputs, when not 0, is nextCount known in advance.
template <typename V, std::uint32_t Outputs = 0>
GLEM_INLINE void SmallBackBlock(const float* __restrict nextDeltas, std::uint32_t nextCount, const VF& aa,
                                float* __restrict w, float* __restrict c, const float* __restrict y,
                                std::uint32_t rows, bool tanhDerivative, float rate, float momentum,
                                float* __restrict deltas)
{
    constexpr std::uint32_t perVector = sizeof(V) / sizeof(VF);
    V r[8], t[8];
    for (std::uint32_t i = 0; i < 8; ++i)
        r[i] = LoadAs<V>(w + i * 8 * perVector);
    TransposeRows(r, t);
    V s = SmallBackSum(t, nextDeltas, Outputs != 0 ? Outputs : nextCount);
    if (tanhDerivative)
    {
        const V yj = LoadAs<V>(y);
        s = (1.0f - yj * yj) * s;
    }
    StoreAs(deltas, s);
    if (c == nullptr)
        return;
    if constexpr (sizeof(V) == sizeof(VF))
    {
        // Blocks of 8 rows read their weights again from the cache. With AVX2's 16 registers GCC would
        // keep the 8 rows read for the transposition on the stack, a store and a load each, and each
        // store waits its turn with the rows' own. The empty statement hides what w points to, so that
        // the reads are not merged with the first ones.
        asm("" : "+r"(w));
        for (std::uint32_t i = 0; i < 8; ++i)
            r[i] = LoadAs<V>(w + i * 8);
    }
    if (rows == 8 * perVector)
    {
        WholeBlockChanges<V>(aa, y, r, w, c, rate, momentum, std::make_integer_sequence<int, 8>());
        return;
    }
    std::uint32_t i = 0;
    for (; i + perVector <= rows; i += perVector)
    {
        const V change = rate * (RowProducts<V>(aa, y + i) + momentum * LoadAs<V>(c + i * 8));
        StoreAs(c + i * 8, change);
        StoreAs(w + i * 8, r[i / perVector] - change);
    }
    // An odd last row of a block of 16.
    for (; i < rows; ++i)
    {
        const VF change = rate * ((aa * y[i]) + momentum * Load(c + i * 8));
        Store(c + i * 8, change);
        Store(w + i * 8, Load(w + i * 8) - change);
    }
}

// The 4 x 4 blocks of 4 rows of 8 (lo[i] and hi[i] hold elements 0-3 and 4-7 of row i) as columns:
// t[k] holds element k of the 4 rows. Shuffles within 4-float vectors, which every target has.
GLEM_INLINE void TransposeRows4(const V4 lo[4], const V4 hi[4], V4 t[8])
{
    for (int h = 0; h < 2; ++h)
    {
        const V4* r = h == 0 ? lo : hi;
        const V4 a0 = __builtin_shufflevector(r[0], r[1], 0, 4, 1, 5);
        const V4 a1 = __builtin_shufflevector(r[0], r[1], 2, 6, 3, 7);
        const V4 a2 = __builtin_shufflevector(r[2], r[3], 0, 4, 1, 5);
        const V4 a3 = __builtin_shufflevector(r[2], r[3], 2, 6, 3, 7);
        t[4 * h + 0] = __builtin_shufflevector(a0, a2, 0, 1, 4, 5);
        t[4 * h + 1] = __builtin_shufflevector(a0, a2, 2, 3, 6, 7);
        t[4 * h + 2] = __builtin_shufflevector(a1, a3, 0, 1, 4, 5);
        t[4 * h + 3] = __builtin_shufflevector(a1, a3, 2, 3, 6, 7);
    }
}

// SmallBack on 4 rows of 8 from w on, of which rows < rows exist, with vectors of 4 floats: the
// weights of the rows are read before any of them moves.
GLEM_INLINE void SmallBackBlock4(const float* __restrict nextDeltas, std::uint32_t nextCount, const V4& aLo,
                                 const V4& aHi, float* __restrict w, float* __restrict c,
                                 const float* __restrict y, std::uint32_t rows, bool tanhDerivative,
                                 float rate, float momentum, float* __restrict deltas)
{
    V4 lo[4], hi[4], t[8];
    for (int i = 0; i < 4; ++i)
    {
        lo[i] = LoadAs<V4>(w + i * 8);
        hi[i] = LoadAs<V4>(w + i * 8 + 4);
    }
    TransposeRows4(lo, hi, t);
    V4 s{};
    for (std::uint32_t k = 0; k < 8; ++k)
        if (k < nextCount)
            s = s + nextDeltas[k] * t[k];
    if (tanhDerivative)
    {
        const V4 yj = LoadAs<V4>(y);
        s = (1.0f - yj * yj) * s;
    }
    StoreAs(deltas, s);
    if (c == nullptr)
        return;
    for (std::uint32_t i = 0; i < rows; ++i)
    {
        const V4 changeLo = rate * ((aLo * y[i]) + momentum * LoadAs<V4>(c + i * 8));
        const V4 changeHi = rate * ((aHi * y[i]) + momentum * LoadAs<V4>(c + i * 8 + 4));
        StoreAs(c + i * 8, changeLo);
        StoreAs(c + i * 8 + 4, changeHi);
        StoreAs(w + i * 8, lo[i] - changeLo);
        StoreAs(w + i * 8 + 4, hi[i] - changeHi);
    }
}

// The blocks of SmallBack on the AVX paths: blocks of 16 rows, two rows per 16-float vector, where a
// register holds 16 floats (the narrower paths would split every shuffle of such blocks into many),
// then blocks of 8. Outputs as in SmallBackBlock.
template <bool Wide, std::uint32_t Outputs = 0>
GLEM_INLINE void SmallBackBlocks(const float* __restrict nextDeltas, std::uint32_t nextCount, const VF& aa,
                                 float* __restrict w, float* __restrict c, const float* __restrict y,
                                 std::uint32_t count, bool tanhDerivative, float rate, float momentum,
                                 bool changes, float* __restrict deltas)
{
    const std::uint32_t blocks = (count + 7) / 8 * 8; // the rows that exist: whole blocks of 8
    auto rowsFrom = [count](std::uint32_t jb, std::uint32_t size) {
        return count - jb < size ? count - jb : size;
    };
    std::uint32_t jb = 0;
    for (; Wide && jb + 16 <= blocks; jb += 16)
        SmallBackBlock<VW, Outputs>(nextDeltas, nextCount, aa, w + std::size_t(jb) * 8,
                                    changes ? c + std::size_t(jb) * 8 : nullptr, y + jb, rowsFrom(jb, 16),
                                    tanhDerivative, rate, momentum, deltas + jb);
    for (; jb < count; jb += 8)
        SmallBackBlock<VF, Outputs>(nextDeltas, nextCount, aa, w + std::size_t(jb) * 8,
                                    changes ? c + std::size_t(jb) * 8 : nullptr, y + jb, rowsFrom(jb, 8),
                                    tanhDerivative, rate, momentum, deltas + jb);
}

template <bool Wide, bool Narrow>
GLEM_INLINE void SmallBackBody(const float* __restrict nextDeltas, std::uint32_t nextCount,
                               float* __restrict w, float* __restrict c, const float* __restrict y,
                               std::uint32_t count, bool tanhDerivative, float rate, float momentum,
                               bool changes, float* __restrict deltas)
{
    GLEM_ASSERT(nextCount <= 8 && (!changes || c != nullptr),
                "the small backward pass needs at most 8 next neurons, and the changes when it applies them");
    if constexpr (Narrow)
    {
        // The plain path's registers hold 4 floats: blocks of 4 rows, turned around 4 x 4 at a time.
        // Each shuffle of 8-float vectors would become many there.
        const std::uint32_t blocks = (count + 7) / 8 * 8; // the rows that exist: whole blocks of 8
        const float scale = 1.0f - momentum;
        const V4 aLo = changes ? scale * LoadAs<V4>(nextDeltas) : V4{},
                 aHi = changes ? scale * LoadAs<V4>(nextDeltas + 4) : V4{};
        for (std::uint32_t jb = 0; jb < blocks; jb += 4)
            SmallBackBlock4(nextDeltas, nextCount, aLo, aHi, w + std::size_t(jb) * 8,
                            changes ? c + std::size_t(jb) * 8 : nullptr, y + jb,
                            jb < count ? (count - jb < 4 ? count - jb : 4) : 0, tanhDerivative, rate,
                            momentum, deltas + jb);
        return;
    }
    const VF aa = changes ? (1.0f - momentum) * Load(nextDeltas) : VF{};
    // The recognition networks have 6 outputs: their blocks go without a check of the count per output.
    if (nextCount == 6)
        SmallBackBlocks<Wide, 6>(nextDeltas, nextCount, aa, w, c, y, count, tanhDerivative, rate, momentum,
                                 changes, deltas);
    else
        SmallBackBlocks<Wide>(nextDeltas, nextCount, aa, w, c, y, count, tanhDerivative, rate, momentum,
                              changes, deltas);
}

// One chunk of a change row: c = rate * (ax + momentum * c), then w -= c when asked.
template <typename V>
GLEM_INLINE void ChangeChunk(const V& ax, float* __restrict c, float* __restrict w,
                             const ChangeFactors& factors)
{
    const V change = factors.Rate * (ax + factors.Momentum * LoadAs<V>(c));
    StoreAs(c, change);
    if (factors.Apply)
        StoreAs(w, LoadAs<V>(w) - change);
}

template <bool Wide>
GLEM_INLINE void ChangesByInputBody(const float* __restrict d, const float* __restrict x,
                                    ChangeFactors factors, const InputMajorRows& rows)
{
    // The factors a[j] = (1 - momentum) d[j] are taken afresh for each input row: cheaper than a pass of
    // their own, as the rows wait for their stores anyway.
    const float scale = 1.0f - factors.Momentum;
    GLEM_ASSERT(rows.Stride % 8 == 0, "the input-major changes need a row length that is a multiple of 8");
    const std::uint32_t stride = rows.Stride;
    std::uint32_t k = 0;
    if (stride == 8)
    {
        // A layer of at most 8 neurons: two input rows per 16-float vector.
        const VF a = scale * Load(d);
        const VW aa = __builtin_shufflevector(a, a, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
        for (; k + 2 <= rows.InputCount; k += 2)
        {
            const VF x0 = Splat(x[k]), x1 = Splat(x[k + 1]);
            const VW xx =
                __builtin_shufflevector(x0, x1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            ChangeChunk<VW>(aa * xx, rows.Changes + std::size_t(k) * 8, rows.Weights + std::size_t(k) * 8,
                            factors);
        }
    }
    for (; k < rows.InputCount; ++k)
    {
        const float xk = x[k];
        float* cRow = rows.Changes + std::size_t(k) * stride;
        float* wRow = rows.Weights + std::size_t(k) * stride;
        std::uint32_t jb = 0;
        // Chunks of 16 only where a register holds them: elsewhere GCC would build the 16-float copies
        // of the factors on the stack and read them from there on every chunk.
        for (; Wide && jb + 16 <= stride; jb += 16)
            ChangeChunk<VW>((scale * LoadAs<VW>(d + jb)) * xk, cRow + jb, wRow + jb, factors);
#pragma GCC unroll 4
        for (; jb < stride; jb += 8)
            ChangeChunk<VF>((scale * Load(d + jb)) * xk, cRow + jb, wRow + jb, factors);
    }
}

GLEM_INLINE void ChangesByNeuronBody(const float* __restrict d, const float* __restrict x,
                                     ChangeFactors factors, const NeuronMajorRows& rows)
{
    GLEM_ASSERT(rows.RowStride % 8 == 0,
                "the neuron-major changes need a row length that is a multiple of 8");
    const std::uint32_t rowStride = rows.RowStride;
    for (std::uint32_t j = 0; j < rows.NeuronCount; ++j)
    {
        const float aj = (1.0f - factors.Momentum) * d[j];
        float* cRow = rows.Changes + std::size_t(j) * rowStride;
        float* wRow = rows.Weights + std::size_t(j) * rowStride;
        std::uint32_t kb = 0;
        for (; kb + 16 <= rowStride; kb += 16)
            ChangeChunk<VW>(aj * LoadAs<VW>(x + kb), cRow + kb, wRow + kb, factors);
        for (; kb < rowStride; kb += 8)
            ChangeChunk<VF>(aj * Load(x + kb), cRow + kb, wRow + kb, factors);
    }
}

GLEM_INLINE void TransposeBody(const float* nw, std::uint32_t rowStride, std::uint32_t stride, float* w)
{
    GLEM_ASSERT(rowStride % 8 == 0 && stride % 8 == 0,
                "the transposition needs row lengths that are multiples of 8");
    for (std::uint32_t jb = 0; jb < stride; jb += 8)
        for (std::uint32_t kb = 0; kb < rowStride; kb += 8)
        {
            VF r[8], t[8];
            for (std::uint32_t i = 0; i < 8; ++i)
                r[i] = Load(nw + std::size_t(jb + i) * rowStride + kb);
            TransposeBlock(r, t);
            for (std::uint32_t k = 0; k < 8; ++k)
                Store(w + std::size_t(kb + k) * stride + jb, t[k]);
        }
}

GLEM_INLINE void SubtractBody(float* w, const float* c, std::size_t count)
{
    GLEM_ASSERT(count % 8 == 0, "the subtraction needs a count that is a multiple of 8");
    for (std::size_t i = 0; i < count; i += 8)
        Store(w + i, Load(w + i) - Load(c + i));
}

// Whether any lane of a mask is set: the halves folded onto each other, down to one lane.
GLEM_INLINE bool AnyLane(const VI4& mask)
{
    const VI4 pairs = mask | __builtin_shufflevector(mask, mask, 2, 3, 0, 1);
    return (pairs[0] | pairs[1]) != 0;
}
GLEM_INLINE bool AnyLane(const VI& mask)
{
    return AnyLane(__builtin_shufflevector(mask, mask, 0, 1, 2, 3) |
                   __builtin_shufflevector(mask, mask, 4, 5, 6, 7));
}

// Whether the magnitude of each lane of the block at c is above tolerance, as a mask per lane; NaN never
// is.
template <typename V> GLEM_INLINE IntsOf<V> AboveLanes(const float* c, float tolerance)
{
    IntsOf<V> bits;
    std::memcpy(&bits, c, sizeof bits);
    bits &= 0x7FFFFFFF;
    V magnitude;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    return magnitude > tolerance;
}

// The same for one value.
GLEM_INLINE bool Above(float value, float tolerance)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= 0x7FFFFFFF;
    float magnitude;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    return magnitude > tolerance;
}

// Whether any of the Count values from c on is above tolerance: the masks of its blocks of V gathered
// with an OR and looked at once.
template <typename V, std::uint32_t Count> GLEM_INLINE bool AnyAbove(const float* c, float tolerance)
{
    constexpr std::uint32_t Lanes = sizeof(V) / sizeof(float);
    IntsOf<V> above{};
    for (std::uint32_t i = 0; i < Count; i += Lanes)
        above |= AboveLanes<V>(c + i, tolerance);
    return AnyLane(above);
}

// Blocks of 32 values, then of 8, each looked at once; the block that holds a change above tolerance is
// then searched value by value, in order. Vectors of one register of the path: GCC would split the
// comparison of a wider vector into single elements.
template <bool Sixteen>
GLEM_INLINE std::uint32_t FirstAboveBody(const float* c, std::uint32_t stride, float tolerance)
{
    GLEM_ASSERT(stride % 8 == 0, "the search for a large change needs a length that is a multiple of 8");
    using V = std::conditional_t<Sixteen, VF, V4>;
    for (std::uint32_t jb = 0; jb < stride;)
    {
        const std::uint32_t block = stride - jb >= 32 ? 32 : 8;
        if (block == 32 ? AnyAbove<V, 32>(c + jb, tolerance) : AnyAbove<V, 8>(c + jb, tolerance))
            for (std::uint32_t i = 0; i < block; ++i)
                if (Above(c[jb + i], tolerance))
                    return jb + i;
        jb += block;
    }
    return stride;
}

// Whether a block of integers holds a float that is infinite or NaN, as a mask per lane: exactly when all
// its exponent bits are set.
template <typename VInt> GLEM_INLINE VInt NonFiniteLanes(const float* values)
{
    constexpr int ExponentBits = 0x7F800000;
    VInt bits;
    std::memcpy(&bits, values, sizeof bits);
    return (bits & ExponentBits) == ExponentBits;
}

// The masks of the blocks are gathered with an OR and looked at once at the end: no exit on the way, so
// that the loop stays a stream of independent operations. Blocks of 8 where a register holds them, of 4
// on the plain path: GCC would split the comparison of a wider vector into single elements.
template <bool Sixteen> GLEM_INLINE bool AnyNonFiniteBody(const float* values, std::size_t count)
{
    GLEM_ASSERT(count % 8 == 0, "the search for a non-finite value needs a count that is a multiple of 8");
    using VInt = std::conditional_t<Sixteen, VI, VI4>;
    constexpr std::size_t Lanes = sizeof(VInt) / sizeof(int);
    VInt found{};
    for (std::size_t i = 0; i < count; i += Lanes)
        found |= NonFiniteLanes<VInt>(values + i);
    return AnyLane(found);
}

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
