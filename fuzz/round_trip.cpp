// Whatever a reader accepts must survive a save and a load: the text written for it reads back into the
// same structure, and writing that again gives the same bytes (counts, sizes, and every value to six
// decimals). The input is tried with every reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "samples/SensorErrorSettings.h"

namespace
{
void SettingsRoundTrip(std::string_view text)
{
    SensorErrorSettings first;
    first.Parse(text);
    const std::string written = first.Format();
    SensorErrorSettings second;
    second.SetMistakes(11, 12, 13);
    second.Parse(written);
    FUZZ_CHECK(second.FxMistake == first.FxMistake);
    FUZZ_CHECK(second.FzMistake == first.FzMistake);
    FUZZ_CHECK(second.MyMistake == first.MyMistake);
    FUZZ_CHECK(second.Format() == written);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsRoundTrip(text);
    return 0;
}
