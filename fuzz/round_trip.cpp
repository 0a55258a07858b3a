// Whatever a reader accepts must survive a save and a load: the text written for it reads back into the
// same structure, and writing that again gives the same bytes (counts, sizes, and every value to six
// decimals). The input is tried with every reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "common/TextFile.h"
#include "net/NetBP.h"
#include "samples/LearnPattern.h"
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

void PatternRoundTrip(std::string_view text)
{
    std::vector<TPatternElem> read;
    if (TLearnPattern::Parse(text, read) != FileOk)
        return;
    TLearnPattern first;
    for (const TPatternElem& elem : read)
        first.Add(elem);
    const std::string written = first.Format();
    std::vector<TPatternElem> reread;
    FUZZ_CHECK(TLearnPattern::Parse(written, reread) == FileOk);
    FUZZ_CHECK(reread.size() == read.size());
    TLearnPattern second;
    for (std::size_t i = 0; i < reread.size(); ++i)
    {
        FUZZ_CHECK(reread[i].Label == read[i].Label);
        second.Add(reread[i]);
    }
    // Equal bytes mean equal counts, labels and every value to six decimals.
    FUZZ_CHECK(second.Format() == written);
}

void NetRoundTrip(std::string_view text)
{
    NetBP first;
    if (first.Parse(text) != FileOk)
        return;
    const std::string written = first.Format();
    NetBP second;
    FUZZ_CHECK(second.Parse(written) == FileOk);
    FUZZ_CHECK(second.LayerCount == first.LayerCount);
    for (std::uint32_t i = 0; i < first.LayerCount; ++i)
    {
        FUZZ_CHECK(second.GetLayer(i)->NeuronCount == first.GetLayer(i)->NeuronCount);
        FUZZ_CHECK(second.GetLayer(i)->InputCount == first.GetLayer(i)->InputCount);
    }
    FUZZ_CHECK(second.Format() == written);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsRoundTrip(text);
    PatternRoundTrip(text);
    NetRoundTrip(text);
    return 0;
}
