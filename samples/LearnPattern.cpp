#include "samples/LearnPattern.h"

#include <cmath>
#include <iterator>
#include <new>

#include "common/Random.h"
#include "common/TextFile.h"
#include "samples/SensorErrorSettings.h"
#include "scene/ForceSensor.h"

TLearnPattern LearnPattern;

namespace
{
// The shortest sample a reader can take is "0 0 0 0" (or "0.0.0.0"): seven characters, and it needs one
// more, a blank or a sign, to part it from the number before it. A count larger than the rest of the
// file divided by this cannot be real.
constexpr std::uint64_t ShortestSampleText = 8;

// The generated samples use the left-hand state of each class; the right-hand ones read alike.
constexpr ContactState GeneratedStates[] = {ContactState::LeftChamfer, ContactState::LeftOnePoint,
                                            ContactState::LeftTwoPoint, ContactState::LeftJamming};
} // namespace

ContactState GeneratedState(std::uint32_t draw)
{
    return draw < std::size(GeneratedStates) ? GeneratedStates[draw] : ContactState::NoContact;
}

void TLearnPattern::Clear()
{
    Elems.clear();
    FileName.clear();
    Cursor = 0;
}

void TLearnPattern::Add(const TPatternElem& elem)
{
    Elems.push_back(elem);
}

std::uint32_t TLearnPattern::Count() const
{
    return static_cast<std::uint32_t>(Elems.size());
}

int TLearnPattern::GetFirst(TPatternElem& elem)
{
    if (Elems.empty())
        return 1;
    Cursor = 0;
    elem = Elems[Cursor];
    return 0;
}

int TLearnPattern::GetNext(TPatternElem& elem)
{
    if (Cursor < Elems.size())
        ++Cursor;
    if (Cursor >= Elems.size())
        return 1;
    elem = Elems[Cursor];
    return 0;
}

const std::string& TLearnPattern::GetFileName() const
{
    return FileName;
}

std::string TLearnPattern::Format() const
{
    std::string text;
    // A line "4294967295 -0.123456 -0.123456 -0.123456" is about 40 characters for readings near 1.
    text.reserve(16 + Elems.size() * 48);
    AppendUnsigned(text, Count());
    for (const TPatternElem& elem : Elems)
    {
        text += LineEnd;
        // The label goes out as its signed 32-bit value printed unsigned, so -1 reads 4294967295.
        AppendUnsigned(text, static_cast<std::uint32_t>(static_cast<std::int32_t>(elem.Label)));
        text += ' ';
        AppendFixed(text, elem.Reading.Fx);
        text += ' ';
        AppendFixed(text, elem.Reading.Fz);
        text += ' ';
        AppendFixed(text, elem.Reading.My);
    }
    return text;
}

int TLearnPattern::Parse(std::string_view text, std::vector<TPatternElem>& samples)
{
    TTextScanner scanner(text);
    std::uint32_t count = 0;
    if (!scanner.ReadUnsigned(count))
        return FileRefused;
    if (count * ShortestSampleText > scanner.Remaining())
        return FileRefused;

    std::vector<TPatternElem> read;
    try
    {
        read.reserve(count);
    }
    catch (const std::bad_alloc&)
    {
        return FileRefused;
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t label = 0;
        TPatternElem elem;
        if (!scanner.ReadUnsigned(label) || !scanner.ReadFloat(elem.Reading.Fx) ||
            !scanner.ReadFloat(elem.Reading.Fz) || !scanner.ReadFloat(elem.Reading.My))
            return FileRefused;
        // A number beyond the float range reads as infinity, which no sensor gives, training cannot use
        // and the writer's "%f" turns into "inf", a text no reader takes back.
        if (!std::isfinite(elem.Reading.Fx) || !std::isfinite(elem.Reading.Fz) || !std::isfinite(elem.Reading.My))
            return FileRefused;
        // The label keeps the low byte of the number read; values other than 0 to 4 stay as they are.
        elem.Label = static_cast<std::int8_t>(static_cast<std::uint8_t>(label));
        read.push_back(elem);
    }
    // Whatever follows the counted samples is not looked at.
    samples = std::move(read);
    return FileOk;
}

int TLearnPattern::SaveToFile(const std::string& path)
{
    const int result = WriteTextFileAtomically(path, Format());
    if (result == FileOk)
        FileName = path;
    return result;
}

int TLearnPattern::LoadFromFile(const std::string& path)
{
    std::string text;
    int result = ReadTextFile(path, text);
    if (result != FileOk)
        return result;
    std::vector<TPatternElem> read;
    result = Parse(text, read);
    if (result != FileOk)
        return result;
    Elems = std::move(read);
    FileName = path;
    Cursor = 0;
    return FileOk;
}

void TLearnPattern::Generate(std::int32_t n)
{
    const TForceSensor sensor;
    Clear();
    for (std::int32_t i = 0; i < n; ++i)
    {
        // The class is drawn first; the sensor then draws its own noise for the matching state.
        const ContactState state = GeneratedState(RandomBelow(4));
        TPatternElem elem;
        elem.Label = ClassOfState(state);
        elem.Reading = sensor.Read(state, SensorErrors.GetSpreads());
        Add(elem);
    }
}
