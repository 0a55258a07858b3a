// The page's view of the core for the lesson's remaining features: the readings of the samples selected
// in "Выборка", which "Карта решений" marks, and the sample set's history as bytes, which the page keeps
// with the work in the browser's storage so that undo still works after a reload.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "samples/LearnPattern.h"
#include "samples/PatternHistoryBytes.h"

namespace
{
// Fx, Fz and My of each sample at the places, in their order; a place past the end is left out.
std::vector<double> SampleReadings(const std::vector<int>& places)
{
    const std::vector<TPatternElem>& samples = LearnPattern.Samples();
    std::vector<double> values;
    for (const int place : places)
        if (place >= 0 && static_cast<std::size_t>(place) < samples.size())
        {
            const SensorReading& reading = samples[static_cast<std::size_t>(place)].Reading;
            values.insert(values.end(), {reading.Fx, reading.Fz, reading.My});
        }
    return values;
}

// The latest steps within the page's bound, as a Uint8Array of their own.
emscripten::val HistoryBytes()
{
    const std::vector<std::uint8_t> bytes = LearnPattern.HistoryBytes(THistoryBound{});
    return emscripten::val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// HistoryOk, HistoryRefused or HistoryOtherSet; the bytes come as a Uint8Array.
int RestoreHistory(const std::string& bytes)
{
    return LearnPattern.RestoreHistory(bytes);
}
} // namespace

EMSCRIPTEN_BINDINGS(glem_lesson_more)
{
    emscripten::function("sampleReadings", &SampleReadings);
    emscripten::function("historyBytes", &HistoryBytes);
    emscripten::function("restoreHistory", &RestoreHistory);
}
