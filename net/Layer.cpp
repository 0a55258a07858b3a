/*
 * Runs and trains one layer of a network by handing 8-wide padded float arrays to the vector
 * kernels. The forward pass goes from Inputs through Sums to Outputs; training goes from Outputs
 * to Deltas, then to weight changes, then to weights, so each step relies on the one before it.
 * Narrow and wide layers store their weights differently, and the methods pick the kernel by
 * testing whether NeuronWeights exists. ActivationKind, LearningRate, Momentum, Tolerance and
 * LastExcess are not members, so the layers share them.
 */
#include "net/Layer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "common/Random.h"
#include "net/Activation.h"
#include "net/Kernels.h"
#include "net/NetParams.h"

namespace
{
// The parameter is 64 bits wide so that adding 7 cannot wrap for a 32-bit count. 0 stays 0, 8
// stays 8 and 9 becomes 16.
std::uint64_t RoundUp8(std::uint64_t n)
{
    return (n + 7) / 8 * 8;
}
} // namespace

// For 10 neurons and 5 inputs the strides are 16 and 8: input-major gives 64 + 128 + 80 = 272
// floats, or 1088 bytes; neuron-major gives 64 + 128 + 256 = 448 floats, or 1792 bytes.
std::size_t LayerBytes(std::uint32_t neuronCount, std::uint32_t inputCount, bool neuronMajor)
{
    // The largest counts round up to 2^32 each, and their product of 2^64 already exceeds 64 bits,
    // so the sizes are worked out in 128.
    __extension__ using Wide = unsigned __int128;
    const Wide stride = RoundUp8(neuronCount);
    const Wide inputStride = RoundUp8(inputCount);
    Wide floats = 4 * stride + inputStride * stride +
                  (neuronMajor ? 2 * stride * inputStride : Wide(inputCount) * stride);
    const Wide bytes = floats * sizeof(float);
    return bytes > SIZE_MAX / 2 ? SIZE_MAX : static_cast<std::size_t>(bytes);
}

// Weights gets InputStride rows rather than InputCount, because the transposition of a
// neuron-major layer writes whole blocks of 8 rows.
LayerBP::LayerBP(std::uint32_t neuronCount, std::uint32_t inputCount, bool neuronMajor)
{
    // Testing the size first keeps the products below from overflowing. Returning here leaves
    // Failed true and NeuronCount 0.
    if (neuronCount == 0 || LayerBytes(neuronCount, inputCount, neuronMajor) > MaxNetBytes)
        return;
    const std::size_t stride = RoundUp8(neuronCount);
    const std::size_t inputStride = RoundUp8(inputCount);
    Sums = AlignedFloats::Zeros(stride);
    Outputs = AlignedFloats::Zeros(stride);
    Deltas = AlignedFloats::Zeros(stride);
    // Never empty, so that a layer without inputs has arrays.
    Weights = AlignedFloats::Zeros(inputStride * stride + 8);
    bool complete = Sums && Outputs && Deltas && Weights;
    if (complete && !neuronMajor)
    {
        WeightChanges = AlignedFloats::Zeros(inputCount * stride + 8);
        complete = bool(WeightChanges);
    }
    if (complete && neuronMajor)
    {
        // Whole blocks of 8 rows, the rows beyond the neurons zero, for the transposition.
        NeuronWeights = AlignedFloats::Zeros(stride * inputStride + 8);
        NeuronWeightChanges = AlignedFloats::Zeros(stride * inputStride + 8);
        complete = NeuronWeights && NeuronWeightChanges;
    }
    // A partly built layer gives back everything it got, so the arrays exist either all together
    // or not at all.
    if (!complete)
    {
        for (AlignedFloats* array :
             {&Sums, &Outputs, &Deltas, &Weights, &WeightChanges, &NeuronWeights, &NeuronWeightChanges})
            *array = AlignedFloats();
        return;
    }
    // The counts are set only once every array exists; the NeuronCount of 0 until then makes the
    // other methods' loops and early returns skip a failed layer.
    Stride = static_cast<std::uint32_t>(stride);
    InputStride = static_cast<std::uint32_t>(inputStride);
    NeuronCount = neuronCount;
    InputCount = inputCount;
    Unallocated = 0;
    Failed = false;
}

// Both copies are written, so the forward pass and the backward sums agree without a
// transposition.
void LayerBP::SetWeight(std::uint32_t j, std::uint32_t k, float value)
{
    GLEM_ASSERT(j < NeuronCount && k < InputCount,
                "LayerBP::SetWeight needs a neuron below NeuronCount and an input below InputCount");
    Weights.Get()[std::size_t(k) * Stride + j] = value;
    if (NeuronWeights)
        NeuronWeights.Get()[std::size_t(j) * InputStride + k] = value;
}

void LayerBP::SetWeightChange(std::uint32_t j, std::uint32_t k, float value)
{
    GLEM_ASSERT(j < NeuronCount && k < InputCount,
                "LayerBP::SetWeightChange needs a neuron below NeuronCount and an input below InputCount");
    // Exactly one of the two change arrays exists in a built layer, so this test tells the layout.
    if (WeightChanges)
        WeightChanges.Get()[std::size_t(k) * Stride + j] = value;
    else
        NeuronWeightChanges.Get()[std::size_t(j) * InputStride + k] = value;
}

void LayerBP::RefreshInputMajorWeights()
{
    Kernels().Transpose(NeuronWeights.Get(), InputStride, Stride, Weights.Get());
}

void LayerBP::Compute()
{
    if (NeuronCount == 0)
        return;
    const KernelTable& kernels = Kernels();
    if (Inputs != nullptr)
        kernels.Forward(Inputs, InputCount, Weights.Get(), Stride, Sums.Get());
    else
        std::memset(Sums.Get(), 0, Stride * sizeof(float)); // unlinked inputs contribute nothing
    ComputeOutputs();
}

// On true, next is already computed and the caller must step past it, as NetBP::Compute does.
bool LayerBP::ComputeWithNext(LayerBP& next)
{
    if (!FeedsSmallTanhLayer(next))
        return false;
    Kernels().ForwardTanhSmall(Inputs, InputCount, Weights.Get(), Stride, NeuronCount, next.Weights.Get(),
                               Sums.Get(), Outputs.Get(), next.Sums.Get());
    next.ComputeOutputs();
    return true;
}

void LayerBP::ComputeOutputs()
{
    const float* sums = Sums.Get();
    float* outputs = Outputs.Get();
    switch (ActivationKind)
    {
    case 1:
        // The kernel takes whole blocks of 8, so it runs over the padding too. The other kinds
        // stop at NeuronCount and leave the padding at zero, which matters because a neuron-major
        // next layer reads these outputs up to its InputStride.
        Kernels().Tanh(sums, outputs, Stride);
        break;
    case 2:
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
            outputs[j] = StepOf(sums[j]);
        break;
    case 3:
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
            outputs[j] = ClampOf(sums[j]);
        break;
    default:
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
            outputs[j] = ActivationOf(ActivationKind, sums[j]);
    }
}

// A Stride of 8 means 1 to 8 neurons. Comparing the pointers proves that next really reads this
// layer's outputs, and the equal counts keep the kernel within next's weight rows.
bool LayerBP::FeedsSmallTanhLayer(const LayerBP& next) const
{
    return ActivationKind == 1 && NeuronCount > 0 && Inputs != nullptr && next.NeuronCount > 0 &&
           next.Stride == 8 && !next.NeuronWeights && next.Inputs == Outputs.Get() &&
           next.InputCount == NeuronCount;
}

bool LayerBP::ComputeRowsWithNext(const LayerBP& next, const float* x, std::size_t rowCount, float* scratch,
                                  float* out) const
{
    GLEM_ASSERT(
        rowCount == 0 || (x != nullptr && scratch != nullptr && out != nullptr),
        "LayerBP::ComputeRowsWithNext needs rowCount rows of inputs, its scratch and room for rowCount "
        "rows of 8 outputs");
    if (!FeedsSmallTanhLayer(next))
        return false;
    // The kernel applies tanh to both layers, which holds because they share one ActivationKind.
    Kernels().ForwardRowsTanhSmall(x, rowCount, InputCount, Weights.Get(), Stride, NeuronCount,
                                   next.Weights.Get(), next.NeuronCount, scratch, out);
    return true;
}

std::size_t LayerBP::RowsScratchFloats() const
{
    // The leading :: reaches the free function that this member's name hides. With 4 inputs and 10
    // neurons it gives 10 * (4 + 8 + 16) + 4 * 16 = 344 floats.
    return ::RowsScratchFloats(InputCount, NeuronCount);
}

void LayerBP::ApplyWeightChanges()
{
    if (NeuronCount == 0)
        return;
    if (!NeuronWeights)
    {
        Kernels().Subtract(Weights.Get(), WeightChanges.Get(), std::size_t(InputCount) * Stride);
        return;
    }
    // Only the neuron-major weights are changed; the forward copy must then be rebuilt, or Compute
    // would go on using the old weights.
    Kernels().Subtract(NeuronWeights.Get(), NeuronWeightChanges.Get(),
                       std::size_t(NeuronCount) * InputStride);
    RefreshInputMajorWeights();
}

// A draw of 0 gives -scale / 2 and one of 32767 gives scale / 2. The loop order fixes which draw
// each weight gets, so both layouts start from the same weights for the same draws.
void LayerBP::RandomizeWeights(float scale)
{
    for (std::uint32_t j = 0; j < NeuronCount; ++j)
        for (std::uint32_t k = 0; k < InputCount; ++k)
            SetWeight(j, k, (static_cast<float>(Random15()) / 32767.0f - 0.5f) * scale);
}

bool LayerBP::NeuronValuesFinite() const
{
    // The padding beyond NeuronCount holds zeros.
    const KernelTable& kernels = Kernels();
    return !kernels.AnyNonFinite(Sums.Get(), Stride) && !kernels.AnyNonFinite(Outputs.Get(), Stride) &&
           !kernels.AnyNonFinite(Deltas.Get(), Stride);
}

bool LayerBP::IsStable() const
{
    if (NeuronWeightChanges)
    {
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
        {
            const float* row = NeuronWeightChanges.Get() + std::size_t(j) * InputStride;
            const std::uint32_t k = Kernels().FirstAbove(row, InputStride, Tolerance);
            // A find at or beyond InputCount lies in the padding and does not count.
            if (k < InputCount)
            {
                LastExcess = std::fabs(row[k]) - Tolerance;
                return false;
            }
        }
        return true;
    }
    // Most often every change is within the tolerance, which one pass over the whole array shows.
    const std::uint32_t total = InputCount * Stride;
    if (Kernels().FirstAbove(WeightChanges.Get(), total, Tolerance) == total)
        return true;
    // The earliest neuron with an unstable change: each input row is searched across the neurons at
    // once, then that neuron's changes are taken in input order for the first excess.
    std::uint32_t first = Stride;
    // With a Stride of 16, a find at 9 keeps the search length at 16, a later 11 changes nothing,
    // and a 3 shortens it to 8. Reaching 0 ends the loop, since no neuron comes earlier.
    for (std::uint32_t k = 0; k < InputCount && first > 0; ++k)
    {
        // The kernel searches whole blocks of 8; a find beyond the current first neuron changes nothing.
        const std::uint32_t length = (first + 7) / 8 * 8;
        const std::uint32_t j =
            Kernels().FirstAbove(WeightChanges.Get() + std::size_t(k) * Stride, length, Tolerance);
        first = j < first ? j : first;
    }
    if (first >= NeuronCount)
        return true;
    for (std::uint32_t k = 0; k < InputCount; ++k)
    {
        const float change = std::fabs(GetWeightChange(first, k));
        if (change > Tolerance)
        {
            LastExcess = change - Tolerance;
            return false;
        }
    }
    return true;
}

// Needs Outputs from a finished Compute, because the derivative is taken from the output and not
// from the sum. The difference is output minus target, which is why changes are later subtracted
// from the weights.
void LayerBP::ComputeOutputDeltas(const float* targets)
{
    GLEM_ASSERT(NeuronCount == 0 || targets != nullptr,
                "LayerBP::ComputeOutputDeltas needs one target per neuron");
    for (std::uint32_t j = 0; j < NeuronCount; ++j)
        Deltas.Get()[j] = DerivativeOf(ActivationKind, Outputs.Get()[j]) * (Outputs.Get()[j] - targets[j]);
}

// The error term of hidden neuron j is its derivative times the next layer's error terms weighed by the
// weights that take j's output. Every sum is doubled (2 * sum of x w), so the true derivative of the
// squared error by a sum has a factor of 2 for each doubled sum on the way to the output, which these
// error terms and the changes leave out: a layer's change is the rate times the gradient divided by 2 for
// its own sum and by 2 more for every layer after it. The training numbers of every network depend on
// it, so the factor stays out; the numerical-gradient test pins it.
void LayerBP::ComputeHiddenDeltas(const LayerBP& next)
{
    // The kernels can include only the tanh derivative. For other kinds they leave the bare
    // weighted sum in Deltas, and the last loop multiplies it by the derivative.
    const bool tanhKind = ActivationKind == 1;
    if (next.NeuronWeights)
        Kernels().BackSums(next.Deltas.Get(), next.NeuronCount, next.NeuronWeights.Get(), next.InputStride,
                           Outputs.Get(), tanhKind, Deltas.Get());
    else if (next.Stride == 8 && next.InputCount == NeuronCount)
        Kernels().SmallBack(next.Deltas.Get(), next.NeuronCount, next.Weights.Get(), nullptr, Outputs.Get(),
                            NeuronCount, tanhKind, 0.0f, 0.0f, false, Deltas.Get());
    else
        for (std::uint32_t j = 0; j < NeuronCount && j < next.InputCount; ++j)
        {
            // This plain loop serves the remaining shapes, such as a wide input-major next layer,
            // and adds in the same k order as the kernels, since float sums depend on order.
            float s = 0.0f;
            for (std::uint32_t k = 0; k < next.NeuronCount; ++k)
                s = s + next.Deltas.Get()[k] * next.GetWeight(k, j);
            Deltas.Get()[j] = tanhKind ? (1.0f - Outputs.Get()[j] * Outputs.Get()[j]) * s : s;
        }
    if (!tanhKind)
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
            Deltas.Get()[j] = DerivativeOf(ActivationKind, Outputs.Get()[j]) * Deltas.Get()[j];
}

// The error terms of next must be final before the call. After true, the changes of next are
// already applied, so calling its ComputeWeightChanges as well would move its weights twice.
bool LayerBP::ComputeHiddenDeltasAndApplyChangesOf(LayerBP& next)
{
    if (NeuronCount == 0 || next.NeuronWeights || next.Stride != 8 || next.Inputs != Outputs.Get() ||
        next.InputCount != NeuronCount)
        return false;
    const bool tanhKind = ActivationKind == 1;
    Kernels().SmallBack(next.Deltas.Get(), next.NeuronCount, next.Weights.Get(), next.WeightChanges.Get(),
                        Outputs.Get(), NeuronCount, tanhKind, LearningRate, Momentum, true, Deltas.Get());
    if (!tanhKind)
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
            Deltas.Get()[j] = DerivativeOf(ActivationKind, Outputs.Get()[j]) * Deltas.Get()[j];
    return true;
}

// With error term 0.5, input 2, rate 0.1, momentum 0.5 and an old change of 0.4, the new change is
// 0.1 * (0.5 * 0.5 * 2 + 0.5 * 0.4) = 0.07. When applying, the previous layer's error terms must
// be computed first, as they need the weights from before the move.
void LayerBP::ComputeWeightChanges(bool apply)
{
    if (NeuronCount == 0 || Inputs == nullptr)
        return;
    const KernelTable& kernels = Kernels();
    const ChangeFactors factors = {LearningRate, Momentum, apply};
    if (!NeuronWeights)
    {
        kernels.ChangesByInput(Deltas.Get(), Inputs, factors,
                               {Weights.Get(), WeightChanges.Get(), InputCount, Stride});
        return;
    }
    kernels.ChangesByNeuron(Deltas.Get(), Inputs, factors,
                            {NeuronWeights.Get(), NeuronWeightChanges.Get(), NeuronCount, InputStride});
    // Without apply the weights have not moved, so the forward copy still matches and the
    // transposition is spared.
    if (apply)
        RefreshInputMajorWeights();
}
