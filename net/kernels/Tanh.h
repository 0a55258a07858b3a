#pragma once
// The hyperbolic tangent of vectors, in three stages that loops can overlap, and the tanh kernel.
// Private to net/Kernels.cpp.
#include <cstddef>
#include <utility>

#include "common/Assert.h"
#include "net/kernels/Vectors.h"

namespace
{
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

// TanhOf for a vector of 4, 8 or 16 floats that fills one register of the target.
template <typename V> GLEM_INLINE V TanhV(const V& x)
{
    return TanhOf<V, IntsOf<V>, true>(x);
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
} // namespace
