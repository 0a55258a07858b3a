#pragma once
// The backward kernels: the error terms of a layer from a wide neuron-major next layer, and from a
// small input-major one with that layer's changes applied in the same pass. Private to net/Kernels.cpp.
#include <cstdint>
#include <utility>

#include "common/Assert.h"
#include "net/kernels/Vectors.h"

namespace
{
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
} // namespace
