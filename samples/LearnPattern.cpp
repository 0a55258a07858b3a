#include "samples/LearnPattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <new>

#include "common/NumberText.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "common/TextScanner.h"
#include "common/platform/Files.h"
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

namespace
{
void AppendSample(std::string& text, const TPatternElem& elem)
{
    // One sample's line is formatted in place and appended at once.
    char line[16 + 3 * FixedTextSize];
    char* out = line;
    *out++ = '\r';
    *out++ = '\n';
    // The label goes out as its signed 32-bit value printed unsigned, so -1 reads 4294967295.
    const auto label = static_cast<std::uint32_t>(static_cast<std::int32_t>(elem.Label));
    if (label < 10)
        *out++ = static_cast<char>('0' + label);
    else
        out = std::to_chars(out, out + 10, label).ptr;
    *out++ = ' ';
    out = WriteFixed(out, elem.Reading.Fx);
    *out++ = ' ';
    out = WriteFixed(out, elem.Reading.Fz);
    *out++ = ' ';
    out = WriteFixed(out, elem.Reading.My);
    text.append(line, out);
}

int OutOfMemoryFor(std::uint64_t samples)
{
    TFileError error;
    error.Problem = FileProblem::OutOfMemory;
    error.Expected = FileExpectation::Reading;
    error.Amount = samples;
    SetFileError(error);
    return FileRefused;
}

// Counts a label that is no class, and notes the first few.
void NoteLabel(TPatternReadReport& report, std::uint64_t line, std::uint64_t sample, std::uint32_t given)
{
    ++report.OddLabels;
    if (report.Notes.size() < TPatternReadReport::MaxNotes)
        report.Notes.push_back({line, sample, given});
}

// The samples of a pattern file, from a text in memory or a file streamed in blocks; report, when given,
// learns of the labels that are no class.
int ParseSamples(TTextScanner& scanner, std::vector<TPatternElem>& samples, TPatternReadReport* report)
{
    TPatternReadReport found;
    std::uint32_t count = 0;
    if (!scanner.ReadUnsigned(count))
        return scanner.Refuse(FileExpectation::SampleCount);
    const std::uint64_t countLine = scanner.NumberLine();

    // A count larger than the rest of the text can hold is not believed for the memory it asks; the
    // samples that are really there show how far it is off.
    std::vector<TPatternElem> read;
    try
    {
        read.reserve(std::min<std::uint64_t>(count, scanner.Remaining() / ShortestSampleText));
        Platform::PreferLargePages(read.data(), read.capacity() * sizeof(TPatternElem));
    }
    catch (const std::bad_alloc&)
    {
        return OutOfMemoryFor(count);
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // The sample is filled in its place at the end of the set: a copy assembled on the stack from
        // separate stores, then read back whole, would wait for those stores to complete.
        TPatternElem* elem = nullptr;
        try
        {
            elem = &read.emplace_back();
        }
        catch (const std::bad_alloc&)
        {
            return OutOfMemoryFor(count);
        }
        std::uint32_t label = 0;
        float values[3] = {};
        // Almost every line of a file is in the writer's short form and takes the shortest way; any
        // other text is read number by number, which finds what is wrong with it.
        if (!scanner.ReadShortRecord(label, values, 3))
        {
            if (!scanner.ReadUnsigned(label))
            {
                const int result = scanner.Refuse(FileExpectation::Label);
                if (result == FileRefused && LastFileError().Problem == FileProblem::Truncated)
                {
                    TFileError error;
                    error.Problem = FileProblem::CountTooLarge;
                    error.Line = countLine;
                    error.Column = 1;
                    error.Amount = count;
                    error.Found = i;
                    SetFileError(error);
                }
                return result;
            }
            for (float& value : values)
            {
                if (!scanner.ReadFloat(value))
                    return scanner.Refuse(FileExpectation::Reading);
                // A number beyond the float range reads as infinity, which no sensor gives, training
                // cannot use and the writer's "%f" turns into "inf", a text no reader takes back.
                if (!std::isfinite(value))
                    return scanner.RefuseNumber(FileProblem::ValueOutOfRange, FileExpectation::Reading);
            }
        }
        elem->Reading = {values[0], values[1], values[2]};
        // The label keeps the low byte of the number read; values other than 0 to 4 stay as they are.
        elem->Label = static_cast<std::int8_t>(static_cast<std::uint8_t>(label));
        if (label > 4 && report != nullptr) [[unlikely]]
            NoteLabel(found, scanner.NumberLine(), std::uint64_t(i) + 1, label);
    }
    if (scanner.ReadFailed())
        return FileCannotOpen;
    // Whatever follows the counted samples is not looked at.
    samples = std::move(read);
    if (report != nullptr)
        *report = std::move(found);
    ClearFileError();
    return FileOk;
}
} // namespace

std::string TLearnPattern::Format() const
{
    std::string text;
    // A line "4294967295 -0.123456 -0.123456 -0.123456" is about 40 characters for readings near 1.
    text.reserve(16 + Elems.size() * 48);
    AppendUnsigned(text, Count());
    for (const TPatternElem& elem : Elems)
        AppendSample(text, elem);
    return text;
}

int TLearnPattern::Parse(std::string_view text, std::vector<TPatternElem>& samples,
                         TPatternReadReport* report)
{
    TTextScanner scanner(text);
    return ParseSamples(scanner, samples, report);
}

int TLearnPattern::SaveToFile(const std::string& path)
{
    // The text goes out a block at a time, so that a large set needs no second copy in memory.
    TTextFileWriter writer;
    int result = writer.Create(path);
    if (result != FileOk)
        return result;
    AppendUnsigned(writer.Text(), Count());
    for (std::size_t i = 0; i < Elems.size() && result == FileOk; ++i)
    {
        AppendSample(writer.Text(), Elems[i]);
        if ((i & 1023) == 1023)
            result = writer.Flush();
    }
    if (result == FileOk)
        result = writer.Commit();
    if (result == FileOk)
        FileName = path;
    return result;
}

int TLearnPattern::LoadFromFile(const std::string& path)
{
    TPatternReadReport ignored;
    return LoadFromFile(path, ignored);
}

int TLearnPattern::LoadFromFile(const std::string& path, TPatternReadReport& report)
{
    report = TPatternReadReport{};
    if (!PathFits(path))
    {
        TFileError error;
        error.Problem = FileProblem::PathTooLong;
        SetFileError(error);
        return FilePathTooLong;
    }
    Platform::TInputFile file;
    int result = file.Open(path);
    if (result != FileOk)
        return result;
    std::vector<TPatternElem> read;
    {
        TTextScanner scanner(file);
        result = ParseSamples(scanner, read, &report);
    }
    if (result != FileOk)
        return result;
    Elems = std::move(read);
    FileName = path;
    Cursor = 0;
    return FileOk;
}

int TLearnPattern::Generate(std::int32_t n)
{
    const TForceSensor sensor;
    Clear();
    if (n > 0)
    {
        try
        {
            Elems.reserve(static_cast<std::size_t>(n));
            Platform::PreferLargePages(Elems.data(), Elems.capacity() * sizeof(TPatternElem));
        }
        catch (const std::bad_alloc&)
        {
            return OutOfMemoryFor(static_cast<std::uint64_t>(n));
        }
    }
    for (std::int32_t i = 0; i < n; ++i)
    {
        // The class is drawn first; the sensor then draws its own noise for the matching state.
        const ContactState state = GeneratedState(RandomBelow(4));
        TPatternElem elem;
        elem.Label = ClassOfState(state);
        elem.Reading = sensor.Read(state, SensorErrors.GetSpreads());
        Add(elem);
    }
    return FileOk;
}
