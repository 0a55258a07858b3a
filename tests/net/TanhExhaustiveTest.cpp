#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "net/Activation.h"
#include "net/Kernels.h"

namespace
{
// Distance in units in the last place between two floats, across zero as well.
std::int64_t UlpDistance(float a, float b)
{
    auto ordered = [](float x) {
        const std::int32_t bits = std::bit_cast<std::int32_t>(x);
        return bits < 0 ? std::int64_t(INT32_MIN) - bits : std::int64_t(bits);
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Under an emulator the check takes every Nth block of 65536 consecutive inputs, N being the environment's
// GLEM_TANH_BLOCK_STRIDE; without it, every block.
std::uint64_t BlockStride()
{
    const char* text = std::getenv("GLEM_TANH_BLOCK_STRIDE");
    const long stride = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
    return stride > 1 ? static_cast<std::uint64_t>(stride) : 1;
}

// Every float input on the plain path against the double-precision tanh rounded to float, and every
// wider path against the plain one bit for bit. The C library's float tanh is itself up to two units
// away from the rounded value, so against it each input may differ by one unit more than it does.
TEST(TanhExhaustiveTest, EveryFloatIsWithinOneUlpOnEveryPath)
{
    KernelPath paths[3];
    const int pathCount = SupportedKernelPaths(paths);
    const KernelPath original = GetKernelPath();
    constexpr std::size_t Block = 1 << 16;
    alignas(64) static float in[Block], plain[Block], other[Block];
    std::int64_t worst = 0, worstAgainstFloatTanh = 0, libraryWorst = 0;
    std::uint64_t worstBits = 0, inexact = 0;
    const std::uint64_t stride = BlockStride();
    for (std::uint64_t start = 0; start < (std::uint64_t(1) << 32); start += Block * stride)
    {
        for (std::size_t i = 0; i < Block; ++i)
            in[i] = std::bit_cast<float>(static_cast<std::uint32_t>(start + i));
        SetKernelPath(KernelPath::Plain);
        Kernels().Tanh(in, plain, Block);
        for (std::size_t i = 0; i < Block; ++i)
        {
            if (std::isnan(in[i]))
            {
                ASSERT_TRUE(std::isnan(plain[i])) << std::hex << start + i;
                continue;
            }
            const float rounded = static_cast<float>(std::tanh(static_cast<double>(in[i])));
            const float library = std::tanh(in[i]);
            const std::int64_t distance = UlpDistance(plain[i], rounded);
            const std::int64_t libraryDistance = UlpDistance(library, rounded);
            inexact += distance != 0;
            if (distance > worst)
                worst = distance, worstBits = start + i;
            libraryWorst = std::max(libraryWorst, libraryDistance);
            worstAgainstFloatTanh =
                std::max(worstAgainstFloatTanh, UlpDistance(plain[i], library) - libraryDistance);
        }
        for (int p = 1; p < pathCount; ++p)
        {
            SetKernelPath(paths[p]);
            Kernels().Tanh(in, other, Block);
            for (std::size_t i = 0; i < Block; ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(other[i]), std::bit_cast<std::uint32_t>(plain[i]))
                    << "path " << int(paths[p]) << " input bits " << std::hex << start + i;
        }
    }
    SetKernelPath(original);
    std::cout << "inputs off the rounded tanh by one unit: " << inexact
              << "; the C library's float tanh is up to " << libraryWorst << " units off it\n";
    EXPECT_LE(worst, 1) << "worst input bits " << std::hex << worstBits;
    EXPECT_LE(worstAgainstFloatTanh, 1);
}
} // namespace
