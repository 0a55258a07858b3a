#include "samples/LearnPattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>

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
    History.Clear();
    Version = SavedVersion = NewVersion();
}

void TLearnPattern::RestoreModified(bool modified)
{
    // A number that no content has marks the set as differing from its file.
    SavedVersion = modified ? NewVersion() : Version;
}

std::uint64_t TLearnPattern::NewVersion()
{
    return ++LastVersion;
}

void TLearnPattern::Add(const TPatternElem& elem)
{
    TPatternStep step;
    step.Kind = TPatternStep::TKind::Append;
    step.Count = 1;
    step.Version = Version;
    Elems.push_back(elem);
    try
    {
        History.Record(std::move(step));
    }
    catch (...)
    {
        Elems.pop_back();
        throw;
    }
    Version = NewVersion();
}

std::uint32_t TLearnPattern::Count() const
{
    return static_cast<std::uint32_t>(Elems.size());
}

PatternWalkResult TLearnPattern::GetFirst(TPatternElem& elem)
{
    if (Elems.empty())
        return WalkEnd;
    Cursor = 0;
    elem = Elems[Cursor];
    return WalkSample;
}

PatternWalkResult TLearnPattern::GetNext(TPatternElem& elem)
{
    if (Cursor < Elems.size())
        ++Cursor;
    if (Cursor >= Elems.size())
        return WalkEnd;
    elem = Elems[Cursor];
    return WalkSample;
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
    {
        FileName = path;
        SavedVersion = Version;
    }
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
    if (IsModified())
    {
        // The set that is replaced holds work that no file has: undo can bring it back.
        TPatternStep step;
        step.Kind = TPatternStep::TKind::Replace;
        step.Elems = std::move(Elems);
        step.FileName = FileName;
        step.Version = Version;
        try
        {
            History.Record(std::move(step));
        }
        catch (const std::bad_alloc&)
        {
            Elems = std::move(step.Elems);
            return OutOfMemoryFor(read.size());
        }
    }
    else
        History.Clear();
    Elems = std::move(read);
    FileName = path;
    Cursor = 0;
    Version = SavedVersion = NewVersion();
    return FileOk;
}

GenerateResult TLearnPattern::Generate(std::int32_t n, TGenerateChoice choice)
{
    const TForceSensor sensor;
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    TPatternStep step;
    step.Version = Version;
    if (choice.Append)
    {
        step.Kind = TPatternStep::TKind::Append;
        step.Count = count;
    }
    else
    {
        // The old set goes into the step, so that undo brings it back even when memory runs out below.
        step.Kind = TPatternStep::TKind::Replace;
        step.Elems = std::move(Elems);
        step.FileName = std::move(FileName);
        Elems.clear();
        FileName.clear();
    }
    Cursor = 0;
    const std::size_t start = Elems.size();
    bool reserved = true;
    try
    {
        Elems.reserve(start + count);
        if (start == 0)
            Platform::PreferLargePages(Elems.data(), Elems.capacity() * sizeof(TPatternElem));
    }
    catch (const std::bad_alloc&)
    {
        // Added samples that do not fit change nothing; a replaced set is in the step.
        if (choice.Append)
            return static_cast<GenerateResult>(OutOfMemoryFor(count));
        reserved = false;
    }
    for (std::size_t i = 0; reserved && i < count; ++i)
    {
        // The class is drawn first; the sensor then draws its own noise for the matching state. Without
        // "Нет контакта" the draw is the one of four that the generator always made.
        const std::uint32_t draw = choice.IncludeNoContact ? RandomBelow(5) : RandomBelow(4) + 1;
        const ContactState state = draw == 0 ? ContactState::NoContact : GeneratedState(draw - 1);
        TPatternElem elem;
        elem.Label = ClassOfState(state);
        elem.Reading = sensor.Read(state, SensorErrors.GetSpreads());
        Elems.push_back(elem);
    }
    // The record of a step is small beside the samples; were even that refused, the change stays without
    // a way back rather than being lost.
    try
    {
        History.Record(std::move(step));
    }
    catch (const std::bad_alloc&)
    {
        History.Clear();
    }
    Version = NewVersion();
    if (!reserved)
        return static_cast<GenerateResult>(OutOfMemoryFor(count));
    return GenerateOk;
}

namespace
{
// The places in ascending order, each once, those past the end left out.
void SortPlaces(std::vector<std::uint32_t>& places, std::size_t size)
{
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    places.erase(std::lower_bound(places.begin(), places.end(), size), places.end());
}

// Moves the samples at the ascending places out of elems into removed, keeping the others' order.
void TakeOut(std::vector<TPatternElem>& elems, const std::vector<std::uint32_t>& places,
             std::vector<TPatternElem>& removed)
{
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < elems.size(); ++i)
    {
        if (next < places.size() && places[next] == i)
        {
            removed.push_back(elems[i]);
            ++next;
        }
        else
            elems[kept++] = elems[i];
    }
    elems.resize(kept);
}

// Puts the samples back at their ascending places; removed is emptied.
void PutBack(std::vector<TPatternElem>& elems, const std::vector<std::uint32_t>& places,
             std::vector<TPatternElem>& removed)
{
    const std::size_t total = elems.size() + removed.size();
    elems.resize(total);
    // From the end, so that every sample moves once and none is overwritten before it has moved.
    std::size_t from = total - removed.size();
    std::size_t next = places.size();
    for (std::size_t i = total; i-- > 0;)
    {
        if (next > 0 && places[next - 1] == i)
            elems[i] = removed[--next];
        else
            elems[i] = elems[--from];
    }
    removed.clear();
}
} // namespace

PatternEditResult TLearnPattern::Delete(std::vector<std::uint32_t> places)
{
    SortPlaces(places, Elems.size());
    if (places.empty())
        return EditNothing;
    TPatternStep step;
    step.Kind = TPatternStep::TKind::Delete;
    step.Version = NewVersion(); // the new state's; Apply exchanges it with the old one
    step.Indices = std::move(places);
    try
    {
        step.Elems.reserve(step.Indices.size());
    }
    catch (const std::bad_alloc&)
    {
        return EditOutOfMemory;
    }
    return DoAndRecord(step);
}

PatternEditResult TLearnPattern::Relabel(std::vector<std::uint32_t> places, std::int8_t label)
{
    SortPlaces(places, Elems.size());
    places.erase(std::remove_if(places.begin(), places.end(),
                                [&](std::uint32_t i) { return Elems[i].Label == label; }),
                 places.end());
    if (places.empty())
        return EditNothing;
    TPatternStep step;
    step.Kind = TPatternStep::TKind::Relabel;
    step.Version = NewVersion();
    step.Indices = std::move(places);
    try
    {
        step.Labels.assign(step.Indices.size(), label);
    }
    catch (const std::bad_alloc&)
    {
        return EditOutOfMemory;
    }
    return DoAndRecord(step);
}

PatternEditResult TLearnPattern::DoAndRecord(TPatternStep& step)
{
    // Done first and recorded after; neither doing nor undoing a deletion or a relabelling needs
    // memory once the step is prepared, so a record that cannot be kept leaves the set as it was.
    Apply(step, false);
    try
    {
        History.Record(std::move(step));
    }
    catch (const std::bad_alloc&)
    {
        Apply(step, true);
        return EditOutOfMemory;
    }
    return EditOk;
}

void TLearnPattern::Apply(TPatternStep& step, bool undo)
{
    switch (step.Kind)
    {
    case TPatternStep::TKind::Append:
        if (undo)
        {
            step.Elems.assign(Elems.end() - static_cast<std::ptrdiff_t>(step.Count), Elems.end());
            Elems.resize(Elems.size() - step.Count);
        }
        else
        {
            Elems.insert(Elems.end(), step.Elems.begin(), step.Elems.end());
            step.Elems.clear();
        }
        break;
    case TPatternStep::TKind::Delete:
        if (undo)
            PutBack(Elems, step.Indices, step.Elems);
        else
            TakeOut(Elems, step.Indices, step.Elems);
        break;
    case TPatternStep::TKind::Relabel:
        for (std::size_t i = 0; i < step.Indices.size(); ++i)
            std::swap(Elems[step.Indices[i]].Label, step.Labels[i]);
        break;
    case TPatternStep::TKind::Replace:
        std::swap(Elems, step.Elems);
        std::swap(FileName, step.FileName);
        break;
    }
    std::swap(Version, step.Version);
    Cursor = 0;
}

bool TLearnPattern::Undo()
{
    TPatternStep* step = History.StepToUndo();
    if (step == nullptr)
        return false;
    try
    {
        Apply(*step, true);
    }
    catch (const std::bad_alloc&)
    {
        History.StepToRedo();
        return false;
    }
    return true;
}

bool TLearnPattern::Redo()
{
    TPatternStep* step = History.StepToRedo();
    if (step == nullptr)
        return false;
    try
    {
        Apply(*step, false);
    }
    catch (const std::bad_alloc&)
    {
        History.StepToUndo();
        return false;
    }
    return true;
}

bool TLearnPattern::CanUndo() const
{
    return History.CanUndo();
}

bool TLearnPattern::CanRedo() const
{
    return History.CanRedo();
}

bool TLearnPattern::IsModified() const
{
    return Version != SavedVersion;
}
