#pragma once
// The weight changes of a layer in either layout, their subtraction from the weights, and the
// input-major copy of neuron-major weights. Private to net/Kernels.cpp.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "common/Assert.h"
#include "net/Kernels.h"
#include "net/kernels/Vectors.h"

namespace
{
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
} // namespace
