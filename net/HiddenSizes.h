#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The hidden layers of a new network written as a list, "8,8" for a 3-8-8-6 network: what the
// desktop's "Новая многослойная сеть..." and glem-cli's new and train --hidden read.

enum HiddenSizesCheck : int
{
    HiddenSizesOk = 0,
    HiddenSizesNotNumbers = 1, // a part is not a whole number (empty parts and blanks inside one included)
    HiddenSizesOutOfRange = 2, // a size is 0 or above the largest allowed
    HiddenSizesTooMany = 3,    // more layers than a new network may have
};

// Reads whole numbers separated by commas; blanks around a number are allowed. On HiddenSizesOk sizes
// holds the list, otherwise it is left as it was.
HiddenSizesCheck ParseHiddenSizes(std::string_view text, std::uint64_t maxSize,
                                  std::vector<std::uint32_t>& sizes);

// "8,8" for {8, 8}: the list as ParseHiddenSizes reads it back.
std::string HiddenSizesText(const std::vector<std::uint32_t>& sizes);
// "3-8-8-6": every layer of a recognition network with these hidden layers.
std::string NetShapeText(const std::vector<std::uint32_t>& sizes);
