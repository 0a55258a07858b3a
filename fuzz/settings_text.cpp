// Feeds arbitrary bytes to the settings reader: it must take what matches and never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "samples/SensorErrorSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SensorErrorSettings settings;
    settings.SetMistakes(7, 8, 9);
    settings.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
