#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "common/Random.h"
#include "net/NetParams.h"
#include "net/StartupSettings.h"

// Every network test starts from the library's initial parameters and the generator's first state.
class NetFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ResetNetParams();
        SetRandomState(InitialRandomState);
    }
    void TearDown() override
    {
        ResetNetParams();
    }
};

// The parameters the program sets at start-up.
inline void UseProgramParams()
{
    ApplyNetParams(DefaultStartupSettings());
}

inline std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}
