#pragma once
#include <cstddef>
#include <cstdint>

// The inner loops of the layers, each compiled once per vector width. Every version performs the same
// float operations in the same order on each element, so all give the same bits; the widest one the
// processor supports is chosen at start-up. All arrays are 64-byte aligned and their lengths (stride,
// rowStride) multiples of 8 floats.
enum class KernelPath : int
{
    Plain = 0,  // the generic vectors: SSE2 on x86-64, which every such processor has; NEON on aarch64
    Avx2 = 1,   // x86-64 only
    Avx512 = 2, // x86-64 only
};

// The weights and changes of a layer kept input-major: InputCount rows of Stride values, row k holding
// every neuron's value of input k.
struct InputMajorRows
{
    float* Weights;
    float* Changes;
    std::uint32_t InputCount;
    std::uint32_t Stride; // a multiple of 8
};

// The weights and changes of a layer kept neuron-major: NeuronCount rows of RowStride values, row j
// holding neuron j's value of every input.
struct NeuronMajorRows
{
    float* Weights;
    float* Changes;
    std::uint32_t NeuronCount;
    std::uint32_t RowStride; // a multiple of 8
};

// The factors of a weight change, c = Rate * ((a x) + Momentum * c), and whether w -= c follows.
struct ChangeFactors
{
    float Rate;
    float Momentum;
    bool Apply;
};

struct KernelTable
{
    // sums[j] = 0.5 * (sum over k of (2 x[k]) * (2 w[k * stride + j])), k in order, for j < stride.
    void (*Forward)(const float* x, std::uint32_t inputCount, const float* w, std::uint32_t stride,
                    float* sums);
    // A tanh layer and a following layer of at most 8 neurons kept input-major, on rowCount rows of
    // inputs, 16 rows at a time, one row per vector lane: x[r * inputCount + k] is input k of row r, and
    // out[r * 8 + p] receives the second layer's output p < count2 for row r, each bit for bit as
    // Forward and Tanh give it layer by layer. The first layer (weights w1, rows of stride1) has count1
    // neurons, all feeding the second (weights w2, count1 rows of 8). scratch holds
    // RowsScratchFloats(inputCount, count1) floats; nothing of the first layer is stored.
    void (*ForwardRowsTanhSmall)(const float* x, std::size_t rowCount, std::uint32_t inputCount,
                                 const float* w1, std::uint32_t stride1, std::uint32_t count1,
                                 const float* w2, std::uint32_t count2, float* scratch, float* out);
    // A tanh layer and a following layer of at most 8 neurons kept input-major, on one row of inputs,
    // bit for bit as Forward and Tanh give them layer by layer: sums1 and out1 (stride1 values) receive
    // the first layer's sums and outputs, sums2 (8 values) the second layer's sums over out1[k] for
    // k < count1 (its weights w2, count1 rows of 8).
    void (*ForwardTanhSmall)(const float* x, std::uint32_t inputCount, const float* w1, std::uint32_t stride1,
                             std::uint32_t count1, const float* w2, float* sums1, float* out1, float* sums2);
    // out[i] = TanhFloat(in[i]) for i < count (count a multiple of 8).
    void (*Tanh)(const float* in, float* out, std::size_t count);
    // s[j] = sum over k of nextDeltas[k] * nextWeights[k * rowStride + j], k in order, for j < rowStride;
    // with tanhDerivative, deltas[j] = (1 - y[j] y[j]) * s[j], otherwise deltas[j] = s[j].
    void (*BackSums)(const float* nextDeltas, std::uint32_t nextCount, const float* nextWeights,
                     std::uint32_t rowStride, const float* y, bool tanhDerivative, float* deltas);
    // The error terms of a layer from a following layer of at most 8 neurons kept input-major (row j of
    // w and c holds the 8 weights and changes that take this layer's output y[j]), for j < count rounded
    // up to 8: s = sum over k < nextCount of nextDeltas[k] * w[j * 8 + k] in k order, and deltas[j] as in
    // BackSums. With changes, each row j < count then moves after it is read: c[j * 8 + k] = rate *
    // ((a[k] * y[j]) + momentum * c[j * 8 + k]) with a[k] = (1 - momentum) * nextDeltas[k], and w -= c.
    // nextDeltas holds 8 values; w, c and y hold whole blocks of 8 rows.
    void (*SmallBack)(const float* nextDeltas, std::uint32_t nextCount, float* w, float* c, const float* y,
                      std::uint32_t count, bool tanhDerivative, float rate, float momentum, bool changes,
                      float* deltas);
    // Input-major rows, from a layer's error terms d: c = rate * ((a[j] * x[k]) + momentum * c) with
    // a[j] = (1 - momentum) * d[j], for k < InputCount, j < Stride; with Apply also w -= c.
    void (*ChangesByInput)(const float* d, const float* x, ChangeFactors factors, const InputMajorRows& rows);
    // Neuron-major rows: the same with d[j] for row j < NeuronCount and x[k] for k < RowStride.
    void (*ChangesByNeuron)(const float* d, const float* x, ChangeFactors factors,
                            const NeuronMajorRows& rows);
    // Input-major copy of neuron-major rows: w[k * stride + j] = nw[j * rowStride + k] for j < stride
    // and k < rowStride; nw holds stride rows, w rowStride rows.
    void (*Transpose)(const float* nw, std::uint32_t rowStride, std::uint32_t stride, float* w);
    // w[i] -= c[i] for i < count (a multiple of 8).
    void (*Subtract)(float* w, const float* c, std::size_t count);
    // The first j < stride with |c[j]| > tolerance, or stride when there is none.
    std::uint32_t (*FirstAbove)(const float* c, std::uint32_t stride, float tolerance);
    // Whether any of values[i], i < count (a multiple of 8), is infinite or NaN.
    bool (*AnyNonFinite)(const float* values, std::size_t count);
};

// The scratch that ForwardRowsTanhSmall needs: the doubled weights of both layers, 16 rows of doubled
// inputs and the doubled activations of the first layer for 16 rows.
constexpr std::size_t RowsScratchFloats(std::uint32_t inputCount, std::uint32_t count1)
{
    return std::size_t(count1) * (inputCount + 8 + 16) + std::size_t(inputCount) * 16;
}

// The kernels of the path in use.
const KernelTable& Kernels();
// Every path this processor can run, the plain one first; count in pathCount.
int SupportedKernelPaths(KernelPath paths[3]);
// Switches the path in use (for checks that compare paths); false when the processor lacks it.
bool SetKernelPath(KernelPath path);
KernelPath GetKernelPath();
