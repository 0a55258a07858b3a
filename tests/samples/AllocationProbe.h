#pragma once
#include <cstddef>

// The largest single allocation made through operator new since the last ResetLargestAllocation:
// a reader that trusts a huge count shows up here even when its allocation fails.
void ResetLargestAllocation();
std::size_t LargestAllocation();
