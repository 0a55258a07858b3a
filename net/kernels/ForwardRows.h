#pragma once
// The batch pass: a tanh layer and a following small layer on many rows of inputs, one row per vector
// lane. Private to net/Kernels.cpp.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "common/Assert.h"
#include "net/kernels/Tanh.h"
#include "net/kernels/Vectors.h"

namespace
{
// Whether the batch pass runs the plain path's tanh in a pipeline too: measured faster on x86-64 only.
#if defined(__x86_64__)
constexpr bool PlainPathPipelined = true;
#else
constexpr bool PlainPathPipelined = false;
#endif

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
} // namespace
