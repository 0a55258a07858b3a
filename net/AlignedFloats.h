#pragma once
#include <cstddef>
#include <memory>

// An array of floats that owns its memory, on a 64-byte boundary: one cache line, the width of an
// AVX-512 register, so that the kernels' vector loads never straddle lines.
class AlignedFloats
{
  public:
    AlignedFloats() = default; // no array
    // count zeros, or no array when the memory cannot be had; never throws.
    static AlignedFloats Zeros(std::size_t count);

    float* Get() const
    {
        return Data.get();
    }
    explicit operator bool() const
    {
        return Data != nullptr;
    }

  private:
    struct Deleter
    {
        void operator()(float* array) const;
    };
    std::unique_ptr<float[], Deleter> Data; // none, or the array
};
