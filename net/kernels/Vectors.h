#pragma once
// The vector types of the kernels, their loads and stores, and the shuffles that turn blocks of rows
// around. Private to net/Kernels.cpp, which includes every header of this folder into its one
// translation unit; the other headers build on this one.
//
// Returning a wide vector from a function compiled without AVX draws a warning that the calling
// convention differs between targets. The helpers that return one are always inlined, so no such call
// is ever made; the warning is silenced here. Vectors go into the helpers by reference: a wide vector
// passed by value draws a note about its alignment that no pragma can silence.
#pragma GCC diagnostic ignored "-Wpsabi"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// The vector of as many 32-bit integers as V has floats.
template <typename V>
using IntsOf =
    std::conditional_t<sizeof(V) == sizeof(V4), VI4, std::conditional_t<sizeof(V) == sizeof(VF), VI, VIW>>;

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

// Lane I of v in each of the 8 lanes of a vector, taken within the registers.
template <int I, typename V> GLEM_INLINE VF LaneOf(const V& v)
{
    return __builtin_shufflevector(v, v, I, I, I, I, I, I, I, I);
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
} // namespace
