#pragma once
// The forward kernels on one row of inputs: the weighted sums of a layer, and a tanh layer together
// with a following small layer. Private to net/Kernels.cpp.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "common/Assert.h"
#include "net/kernels/Tanh.h"
#include "net/kernels/Vectors.h"

namespace
{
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
} // namespace
