// Feeds arbitrary bytes to the pattern file reader: it accepts a file or refuses it, never crashes, and
// never holds more samples than the text has room for.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "common/TextFile.h"
#include "samples/LearnPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<TPatternElem> samples(1);
    const int result = TLearnPattern::Parse(text, samples);
    FUZZ_CHECK(result == FileOk || result == FileRefused);
    if (result == FileRefused)
        FUZZ_CHECK(samples.size() == 1); // a refused file leaves the caller's set alone
    // A sample line holds at least a label and three numbers: "1 0 0 0" and its line end.
    FUZZ_CHECK(result != FileOk || samples.size() * 8 <= size);
    return 0;
}
