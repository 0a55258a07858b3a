#include "net/Kernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "net/Activation.h"
#include "net/AlignedFloats.h"

// Each kernel of the table on its own, against a scalar loop that does the same float operations in the
// same order, on every vector path this processor has. The shapes put the ends of the rows inside the
// kernels' blocks of 16, 32, 40 and 64, on one block and on many; the values mix ordinary numbers with
// signed zeros, denormals, infinities and NaNs. A NaN result only has to be a NaN: which of two NaN
// operands an instruction passes on is the processor's choice, and no result of the program depends on
// it.

namespace
{
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Denormal = 1.0e-39f;

// Finite values that the kernels must carry through exactly: signed zeros and denormals of both signs.
constexpr float FiniteSpecials[] = {
    0.0f, -0.0f, Denormal, -Denormal, std::numeric_limits<float>::denorm_min(), -3.0e-40f};
// And those that make every result they touch infinite or NaN.
constexpr float NonFiniteSpecials[] = {
    Infinity, -Infinity, NaN, -NaN, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};

enum class TMix
{
    Ordinary, // numbers in [-1, 1) and, at every seventh place or so, a signed zero or a denormal
    Special,  // the same, with infinities, NaNs and the largest floats among the rare values as well
};

// count deterministic values of the mix in a 64-byte aligned array, with room for whole blocks of 8.
AlignedFloats MakeValues(std::size_t count, TMix mix, std::uint32_t seed)
{
    AlignedFloats values = AlignedFloats::Zeros(count + 8);
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (std::size_t i = 0; i < count; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t pick = state >> 8;
        float value = static_cast<float>(pick) / 8388608.0f - 1.0f;
        if (pick % 7 == 3)
        {
            const std::size_t which =
                (pick >> 4) % (std::size(FiniteSpecials) + std::size(NonFiniteSpecials));
            if (which < std::size(FiniteSpecials))
                value = FiniteSpecials[which];
            else if (mix == TMix::Special)
                value = NonFiniteSpecials[which - std::size(FiniteSpecials)];
        }
        values.Get()[i] = value;
    }
    return values;
}

AlignedFloats Copy(const AlignedFloats& from, std::size_t count)
{
    AlignedFloats to = AlignedFloats::Zeros(count + 8);
    std::memcpy(to.Get(), from.Get(), count * sizeof(float));
    return to;
}

bool SameFloat(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

// "" when got and want agree on every one of count values, otherwise the first difference.
std::string FirstDifference(const float* got, const float* want, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (!SameFloat(got[i], want[i]))
            return "element " + std::to_string(i) + ": " + std::to_string(got[i]) + " (bits " +
                   std::to_string(std::bit_cast<std::uint32_t>(got[i])) + "), expected " +
                   std::to_string(want[i]) + " (bits " +
                   std::to_string(std::bit_cast<std::uint32_t>(want[i])) + ")";
    return "";
}

std::uint32_t RoundUp8(std::uint32_t n)
{
    return (n + 7) / 8 * 8;
}

// The scalar loops of the kernels' contracts.

void ReferenceForward(const float* x, std::uint32_t inputCount, const float* w, std::uint32_t stride,
                      float* sums)
{
    for (std::uint32_t j = 0; j < stride; ++j)
    {
        float acc = 0.0f;
        for (std::uint32_t k = 0; k < inputCount; ++k)
            acc = acc + (2.0f * x[k]) * (2.0f * w[std::size_t(k) * stride + j]);
        sums[j] = 0.5f * acc;
    }
}

// The tanh of one float is pinned to within one unit of std::tanh for every float by the exhaustive
// check; here every block of every path must give exactly its bits.
void ReferenceTanh(const float* in, float* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = TanhFloat(in[i]);
}

float TanhDerivativeTimes(float y, float s)
{
    return (1.0f - y * y) * s;
}

float Change(float rate, float momentum, float a, float x, float previous)
{
    return rate * ((a * x) + momentum * previous);
}

class KernelsTest : public ::testing::TestWithParam<KernelPath>
{
  protected:
    void SetUp() override
    {
        Saved = GetKernelPath();
        if (!SetKernelPath(GetParam()))
            GTEST_SKIP() << "this processor has no such vector path";
    }
    void TearDown() override
    {
        SetKernelPath(Saved);
    }

    KernelPath Saved = KernelPath::Plain;
};

// Row lengths: one block of 8, ends inside the blocks of 16, 32, 40 and 64 of the paths, one of each
// block, and many.
constexpr std::uint32_t Lengths[] = {8, 16, 24, 32, 40, 48, 56, 64, 72, 120, 136, 1000};

TEST_P(KernelsTest, ForwardSumsEveryColumnInInputOrder)
{
    const std::uint32_t inputCounts[] = {0, 1, 3, 17};
    for (const std::uint32_t stride : Lengths)
        for (const std::uint32_t inputCount : inputCounts)
            for (const TMix mix : {TMix::Ordinary, TMix::Special})
            {
                // The inputs stay finite, so that a non-finite weight spoils only its own column.
                const AlignedFloats x = MakeValues(inputCount, TMix::Ordinary, stride + inputCount);
                const AlignedFloats w =
                    MakeValues(std::size_t(inputCount) * stride, mix, stride * 3 + inputCount);
                AlignedFloats got = AlignedFloats::Zeros(stride), want = AlignedFloats::Zeros(stride);
                Kernels().Forward(x.Get(), inputCount, w.Get(), stride, got.Get());
                ReferenceForward(x.Get(), inputCount, w.Get(), stride, want.Get());
                EXPECT_EQ(FirstDifference(got.Get(), want.Get(), stride), "")
                    << "stride " << stride << " inputs " << inputCount << " mix " << int(mix);
            }
}

TEST_P(KernelsTest, TanhOfEveryBlockEqualsTheTanhOfOneFloat)
{
    for (const std::uint32_t count : Lengths)
        for (const TMix mix : {TMix::Ordinary, TMix::Special})
        {
            // Arguments over [-12, 12), past both of the formula's thresholds and the point where it
            // rounds to 1.
            AlignedFloats in = MakeValues(count, mix, count);
            for (std::uint32_t i = 0; i < count; ++i)
                in.Get()[i] *= 12.0f;
            AlignedFloats got = AlignedFloats::Zeros(count), want = AlignedFloats::Zeros(count);
            Kernels().Tanh(in.Get(), got.Get(), count);
            ReferenceTanh(in.Get(), want.Get(), count);
            EXPECT_EQ(FirstDifference(got.Get(), want.Get(), count), "")
                << "count " << count << " mix " << int(mix);
        }
}

TEST_P(KernelsTest, TanhKeepsTheSpecialValues)
{
    struct TCase
    {
        float In, Out;
    };
    const TCase cases[] = {
        {0.0f, 0.0f},
        {-0.0f, -0.0f},
        {Denormal, Denormal},
        {-Denormal, -Denormal},
        {Infinity, 1.0f},
        {-Infinity, -1.0f},
        {20.0f, 1.0f},
        {-20.0f, -1.0f},
        {std::numeric_limits<float>::max(), 1.0f},
        {NaN, NaN},
    };
    // Every case at every place of a row of 64, so that each lane of each block meets it.
    for (const TCase& c : cases)
        for (std::uint32_t place = 0; place < 64; ++place)
        {
            AlignedFloats in = AlignedFloats::Zeros(64), out = AlignedFloats::Zeros(64);
            in.Get()[place] = c.In;
            Kernels().Tanh(in.Get(), out.Get(), 64);
            ASSERT_TRUE(SameFloat(out.Get()[place], c.Out))
                << "tanh " << c.In << " at " << place << " gave " << out.Get()[place];
            for (std::uint32_t i = 0; i < 64; ++i)
                EXPECT_TRUE(i == place || std::bit_cast<std::uint32_t>(out.Get()[i]) == 0u)
                    << "tanh 0 at " << i;
        }
}

// A tanh layer and a small layer on one row: stride1 sums and outputs of the first layer and 8 sums of
// the second, as Forward and Tanh give them one after the other.
TEST_P(KernelsTest, ForwardTanhSmallEqualsForwardThenTanhThenForward)
{
    const std::uint32_t firstCounts[] = {1, 5, 8, 9, 16, 17, 23, 24, 40, 47, 48, 57, 64, 65, 1000};
    const std::uint32_t inputCounts[] = {1, 3};
    for (const std::uint32_t count1 : firstCounts)
        for (const std::uint32_t inputCount : inputCounts)
            for (const TMix mix : {TMix::Ordinary, TMix::Special})
            {
                const std::uint32_t stride1 = RoundUp8(count1);
                const AlignedFloats x = MakeValues(inputCount, TMix::Ordinary, count1);
                const AlignedFloats w1 = MakeValues(std::size_t(inputCount) * stride1, mix, count1 + 1);
                const AlignedFloats w2 = MakeValues(std::size_t(count1) * 8, mix, count1 + 2);
                AlignedFloats sums1 = AlignedFloats::Zeros(stride1), out1 = AlignedFloats::Zeros(stride1),
                              sums2 = AlignedFloats::Zeros(8);
                Kernels().ForwardTanhSmall(x.Get(), inputCount, w1.Get(), stride1, count1, w2.Get(),
                                           sums1.Get(), out1.Get(), sums2.Get());
                AlignedFloats wantSums1 = AlignedFloats::Zeros(stride1),
                              wantOut1 = AlignedFloats::Zeros(stride1), wantSums2 = AlignedFloats::Zeros(8);
                ReferenceForward(x.Get(), inputCount, w1.Get(), stride1, wantSums1.Get());
                ReferenceTanh(wantSums1.Get(), wantOut1.Get(), stride1);
                ReferenceForward(wantOut1.Get(), count1, w2.Get(), 8, wantSums2.Get());
                const std::string where = "neurons " + std::to_string(count1) + " inputs " +
                                          std::to_string(inputCount) + " mix " + std::to_string(int(mix));
                EXPECT_EQ(FirstDifference(sums1.Get(), wantSums1.Get(), stride1), "") << "sums1, " << where;
                EXPECT_EQ(FirstDifference(out1.Get(), wantOut1.Get(), stride1), "") << "out1, " << where;
                EXPECT_EQ(FirstDifference(sums2.Get(), wantSums2.Get(), 8), "") << "sums2, " << where;
            }
}

// The batch pass: each row's outputs p < count2 of the second layer, as the two layers give them row by
// row; rows that end inside the block of 16 rows, one block and several.
TEST_P(KernelsTest, ForwardRowsTanhSmallEqualsTheLayersRowByRow)
{
    struct TShape
    {
        std::uint32_t InputCount, Count1, Count2;
    };
    const TShape shapes[] = {{3, 1, 6}, {3, 3, 1},  {3, 4, 6},  {3, 5, 8},
                             {2, 8, 5}, {3, 17, 6}, {1, 40, 7}, {3, 45, 6}};
    const std::size_t rowCounts[] = {1, 15, 16, 17, 40};
    for (const TShape& shape : shapes)
        for (const std::size_t rowCount : rowCounts)
            for (const TMix mix : {TMix::Ordinary, TMix::Special})
            {
                const std::uint32_t stride1 = RoundUp8(shape.Count1);
                const AlignedFloats x = MakeValues(rowCount * shape.InputCount, TMix::Ordinary, shape.Count1);
                const AlignedFloats w1 =
                    MakeValues(std::size_t(shape.InputCount) * stride1, mix, shape.Count1 + 5);
                const AlignedFloats w2 = MakeValues(std::size_t(shape.Count1) * 8, mix, shape.Count1 + 6);
                AlignedFloats scratch =
                    AlignedFloats::Zeros(RowsScratchFloats(shape.InputCount, shape.Count1));
                AlignedFloats out = AlignedFloats::Zeros(rowCount * 8);
                Kernels().ForwardRowsTanhSmall(x.Get(), rowCount, shape.InputCount, w1.Get(), stride1,
                                               shape.Count1, w2.Get(), shape.Count2, scratch.Get(),
                                               out.Get());
                AlignedFloats sums1 = AlignedFloats::Zeros(stride1), out1 = AlignedFloats::Zeros(stride1),
                              sums2 = AlignedFloats::Zeros(8), out2 = AlignedFloats::Zeros(8);
                for (std::size_t r = 0; r < rowCount; ++r)
                {
                    ReferenceForward(x.Get() + r * shape.InputCount, shape.InputCount, w1.Get(), stride1,
                                     sums1.Get());
                    ReferenceTanh(sums1.Get(), out1.Get(), stride1);
                    ReferenceForward(out1.Get(), shape.Count1, w2.Get(), 8, sums2.Get());
                    ReferenceTanh(sums2.Get(), out2.Get(), 8);
                    ASSERT_EQ(FirstDifference(out.Get() + r * 8, out2.Get(), shape.Count2), "")
                        << "row " << r << " of " << rowCount << ", layers " << shape.InputCount << "-"
                        << shape.Count1 << "-" << shape.Count2 << " mix " << int(mix);
                }
            }
}

TEST_P(KernelsTest, BackSumsWeighTheNextErrorTermsInOrder)
{
    const std::uint32_t nextCounts[] = {1, 6, 21};
    for (const std::uint32_t rowStride : Lengths)
        for (const std::uint32_t nextCount : nextCounts)
            for (const bool tanhDerivative : {false, true})
                for (const TMix mix : {TMix::Ordinary, TMix::Special})
                {
                    const AlignedFloats d = MakeValues(nextCount, TMix::Ordinary, rowStride + nextCount);
                    const AlignedFloats w = MakeValues(std::size_t(nextCount) * rowStride, mix, rowStride);
                    const AlignedFloats y = MakeValues(rowStride, mix, rowStride + 1);
                    AlignedFloats got = AlignedFloats::Zeros(rowStride),
                                  want = AlignedFloats::Zeros(rowStride);
                    Kernels().BackSums(d.Get(), nextCount, w.Get(), rowStride, y.Get(), tanhDerivative,
                                       got.Get());
                    for (std::uint32_t j = 0; j < rowStride; ++j)
                    {
                        float s = 0.0f;
                        for (std::uint32_t k = 0; k < nextCount; ++k)
                            s = s + d.Get()[k] * w.Get()[std::size_t(k) * rowStride + j];
                        want.Get()[j] = tanhDerivative ? TanhDerivativeTimes(y.Get()[j], s) : s;
                    }
                    EXPECT_EQ(FirstDifference(got.Get(), want.Get(), rowStride), "")
                        << "row " << rowStride << " next " << nextCount << " tanh " << tanhDerivative
                        << " mix " << int(mix);
                }
}

// The error terms from a small next layer, and with changes that layer's weights moved in the same pass:
// each error term from the weights as they were, rows beyond count left alone.
TEST_P(KernelsTest, SmallBackReadsEachRowBeforeItMoves)
{
    const std::uint32_t counts[] = {1, 3, 4, 5, 8, 9, 15, 16, 17, 24, 31, 33, 40, 1000};
    const std::uint32_t nextCounts[] = {1, 5, 6, 8};
    struct TFactors
    {
        float Rate, Momentum;
    };
    const TFactors factors[] = {{0.01f, 0.0f}, {0.1f, 0.9f}};
    for (const std::uint32_t count : counts)
        for (const std::uint32_t nextCount : nextCounts)
            for (const bool tanhDerivative : {false, true})
                for (const bool changes : {false, true})
                    for (const TFactors& f : factors)
                    {
                        const std::uint32_t rows = RoundUp8(count);
                        const std::size_t size = std::size_t(rows) * 8;
                        const AlignedFloats d = MakeValues(8, TMix::Ordinary, count + nextCount);
                        const AlignedFloats y = MakeValues(rows, TMix::Special, count);
                        const AlignedFloats w0 = MakeValues(size, TMix::Special, count + 1);
                        const AlignedFloats c0 = MakeValues(size, TMix::Ordinary, count + 2);
                        AlignedFloats w = Copy(w0, size), c = Copy(c0, size),
                                      deltas = AlignedFloats::Zeros(rows);
                        Kernels().SmallBack(d.Get(), nextCount, w.Get(), changes ? c.Get() : nullptr, y.Get(),
                                            count, tanhDerivative, f.Rate, f.Momentum, changes, deltas.Get());
                        AlignedFloats wantW = Copy(w0, size), wantC = Copy(c0, size),
                                      wantDeltas = AlignedFloats::Zeros(rows);
                        for (std::uint32_t j = 0; j < rows; ++j)
                        {
                            float s = 0.0f;
                            for (std::uint32_t k = 0; k < nextCount; ++k)
                                s = s + d.Get()[k] * w0.Get()[std::size_t(j) * 8 + k];
                            wantDeltas.Get()[j] = tanhDerivative ? TanhDerivativeTimes(y.Get()[j], s) : s;
                            for (std::uint32_t k = 0; changes && j < count && k < 8; ++k)
                            {
                                float& change = wantC.Get()[std::size_t(j) * 8 + k];
                                change = Change(f.Rate, f.Momentum, (1.0f - f.Momentum) * d.Get()[k],
                                                y.Get()[j], change);
                                wantW.Get()[std::size_t(j) * 8 + k] -= change;
                            }
                        }
                        const std::string where =
                            "count " + std::to_string(count) + " next " + std::to_string(nextCount) +
                            " tanh " + std::to_string(tanhDerivative) + " changes " +
                            std::to_string(changes) + " momentum " + std::to_string(f.Momentum);
                        EXPECT_EQ(FirstDifference(deltas.Get(), wantDeltas.Get(), rows), "")
                            << "deltas, " << where;
                        EXPECT_EQ(FirstDifference(w.Get(), wantW.Get(), size), "") << "weights, " << where;
                        EXPECT_EQ(FirstDifference(c.Get(), wantC.Get(), size), "") << "changes, " << where;
                    }
}

struct TChangeFactors
{
    float Rate, Momentum;
    bool Apply;
};
constexpr TChangeFactors ChangeFactorCases[] = {
    {0.01f, 0.0f, false}, {0.01f, 0.0f, true}, {0.1f, 0.9f, false}, {0.1f, 0.9f, true}, {0.05f, 0.5f, true}};

// One case of ChangesByInput (input rows: row k takes x[k], value j of it d[j]) or ChangesByNeuron
// (neuron rows: row j takes d[j], value k of it x[k]); the factor of each row is ordinary, those across
// the row hold every special value.
void ExpectRowChanges(bool neuronRows, std::uint32_t rowCount, std::uint32_t rowLength,
                      const TChangeFactors& f)
{
    const std::size_t size = std::size_t(rowCount) * rowLength;
    const AlignedFloats rowFactors = MakeValues(rowCount, TMix::Ordinary, rowLength + rowCount);
    const AlignedFloats acrossFactors = MakeValues(rowLength, TMix::Special, rowLength);
    const float* d = neuronRows ? rowFactors.Get() : acrossFactors.Get();
    const float* x = neuronRows ? acrossFactors.Get() : rowFactors.Get();
    const AlignedFloats w0 = MakeValues(size, TMix::Special, rowLength + 1);
    const AlignedFloats c0 = MakeValues(size, TMix::Ordinary, rowLength + 2);
    AlignedFloats w = Copy(w0, size), c = Copy(c0, size);
    if (neuronRows)
        Kernels().ChangesByNeuron(d, x, {f.Rate, f.Momentum, f.Apply},
                                  {w.Get(), c.Get(), rowCount, rowLength});
    else
        Kernels().ChangesByInput(d, x, {f.Rate, f.Momentum, f.Apply},
                                 {w.Get(), c.Get(), rowCount, rowLength});
    AlignedFloats wantW = Copy(w0, size), wantC = Copy(c0, size);
    for (std::uint32_t r = 0; r < rowCount; ++r)
        for (std::uint32_t i = 0; i < rowLength; ++i)
        {
            const float dj = neuronRows ? d[r] : d[i], xk = neuronRows ? x[i] : x[r];
            float& change = wantC.Get()[std::size_t(r) * rowLength + i];
            change = Change(f.Rate, f.Momentum, (1.0f - f.Momentum) * dj, xk, change);
            if (f.Apply)
                wantW.Get()[std::size_t(r) * rowLength + i] -= change;
        }
    const std::string where = std::string(neuronRows ? "neuron" : "input") + " rows " +
                              std::to_string(rowCount) + " of " + std::to_string(rowLength) + " momentum " +
                              std::to_string(f.Momentum) + " apply " + std::to_string(f.Apply);
    EXPECT_EQ(FirstDifference(c.Get(), wantC.Get(), size), "") << "changes, " << where;
    EXPECT_EQ(FirstDifference(w.Get(), wantW.Get(), size), "") << "weights, " << where;
}

// Layers of at most 8 neurons take two input rows at a time: odd and even input counts.
TEST_P(KernelsTest, ChangesByInputMoveEveryInputRow)
{
    for (const std::uint32_t stride : Lengths)
        for (const std::uint32_t inputCount : {1u, 2u, 3u, 17u})
            for (const TChangeFactors& f : ChangeFactorCases)
                ExpectRowChanges(false, inputCount, stride, f);
}

TEST_P(KernelsTest, ChangesByNeuronMoveEveryNeuronRow)
{
    for (const std::uint32_t rowStride : Lengths)
        for (const std::uint32_t neuronCount : {1u, 3u, 17u})
            for (const TChangeFactors& f : ChangeFactorCases)
                ExpectRowChanges(true, neuronCount, rowStride, f);
}

TEST_P(KernelsTest, TransposeCopiesEveryValueAcross)
{
    const std::uint32_t sizes[] = {8, 16, 24, 40, 136};
    for (const std::uint32_t rowStride : sizes)
        for (const std::uint32_t stride : sizes)
        {
            const std::size_t size = std::size_t(rowStride) * stride;
            const AlignedFloats nw = MakeValues(size, TMix::Special, rowStride * 7 + stride);
            AlignedFloats w = AlignedFloats::Zeros(size);
            Kernels().Transpose(nw.Get(), rowStride, stride, w.Get());
            for (std::uint32_t j = 0; j < stride; ++j)
                for (std::uint32_t k = 0; k < rowStride; ++k)
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(w.Get()[std::size_t(k) * stride + j]),
                              std::bit_cast<std::uint32_t>(nw.Get()[std::size_t(j) * rowStride + k]))
                        << "rows of " << rowStride << ", " << stride << " rows: neuron " << j << " input "
                        << k;
        }
}

TEST_P(KernelsTest, SubtractTakesEveryChangeOff)
{
    for (const std::uint32_t count : Lengths)
    {
        const AlignedFloats w0 = MakeValues(count, TMix::Special, count);
        const AlignedFloats c = MakeValues(count, TMix::Special, count + 1);
        AlignedFloats w = Copy(w0, count), want = Copy(w0, count);
        Kernels().Subtract(w.Get(), c.Get(), count);
        for (std::uint32_t i = 0; i < count; ++i)
            want.Get()[i] = w0.Get()[i] - c.Get()[i];
        EXPECT_EQ(FirstDifference(w.Get(), want.Get(), count), "") << "count " << count;
    }
}

// The search behind the stability check: rows of lengths around its blocks of 8 and 32, a change beyond
// the tolerance at each edge of those blocks, and values that are not beyond it (the tolerance itself,
// NaN of either sign) before it.
TEST_P(KernelsTest, FirstAboveFindsTheFirstChangeBeyondTheTolerance)
{
    constexpr float tolerance = 0.001f;
    const float notAbove[] = {tolerance, -tolerance, 0.0005f, -0.0f, NaN, -NaN};
    const float above[] = {0.0011f, -0.5f, Infinity, -Infinity};
    const std::uint32_t strides[] = {8, 24, 32, 40, 64, 1000};
    const std::uint32_t positions[] = {0, 1, 7, 8, 23, 24, 31, 32, 33, 39, 63, 500, 999};
    for (const std::uint32_t stride : strides)
    {
        std::vector<float> changes(stride);
        for (std::uint32_t i = 0; i < stride; ++i)
            changes[i] = notAbove[i % std::size(notAbove)];
        EXPECT_EQ(Kernels().FirstAbove(changes.data(), stride, tolerance), stride) << "stride " << stride;
        for (const std::uint32_t position : positions)
            for (const float value : above)
            {
                if (position >= stride)
                    continue;
                std::vector<float> withOne = changes;
                withOne[position] = value;
                // A second one later never hides the first.
                if (position + 3 < stride)
                    withOne[position + 3] = 1.0f;
                EXPECT_EQ(Kernels().FirstAbove(withOne.data(), stride, tolerance), position)
                    << "stride " << stride << " value " << value;
            }
    }
}

TEST_P(KernelsTest, AnyNonFiniteFindsEachNonFiniteValueAnywhere)
{
    const float finite[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), Denormal,
                            -0.0f, 1.0f};
    const float nonFinite[] = {Infinity, -Infinity, NaN, -NaN, std::numeric_limits<float>::signaling_NaN()};
    for (const std::uint32_t count : Lengths)
    {
        std::vector<float> values(count);
        for (std::uint32_t i = 0; i < count; ++i)
            values[i] = finite[i % std::size(finite)];
        EXPECT_FALSE(Kernels().AnyNonFinite(values.data(), count)) << "count " << count;
        for (std::uint32_t position = 0; position < count; position += position < 72 ? 1 : 37)
            for (const float value : nonFinite)
            {
                const float kept = values[position];
                values[position] = value;
                EXPECT_TRUE(Kernels().AnyNonFinite(values.data(), count))
                    << "count " << count << " position " << position << " value " << value;
                values[position] = kept;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, KernelsTest,
                         ::testing::Values(KernelPath::Plain, KernelPath::Avx2, KernelPath::Avx512),
                         [](const ::testing::TestParamInfo<KernelPath>& path) {
                             switch (path.param)
                             {
                             case KernelPath::Avx2:
                                 return std::string("Avx2");
                             case KernelPath::Avx512:
                                 return std::string("Avx512");
                             default:
                                 return std::string("Plain");
                             }
                         });
} // namespace
