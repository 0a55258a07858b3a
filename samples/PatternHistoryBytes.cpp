// The sample set's history as bytes and back. The layout, every number little-endian:
//   "GLEMHST1", the set's fingerprint (u64), its sample count (u32), the steps (u32), the done ones (u32),
//   then per step: kind (u8), whether its other side is the state the file holds (u8), Count (u32),
//   the samples (u32 n, then n times label i8 and Fx, Fz, My as the bits of f32), the places (u32 n, n u32),
//   the labels (u32 n, n i8) and the file name (u32 n, n bytes).
// A reader checks every length against the bytes that are left before it makes room for anything.
#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <string>

#include "samples/LearnPattern.h"

namespace
{
constexpr char Magic[8] = {'G', 'L', 'E', 'M', 'H', 'S', 'T', '1'};
constexpr std::size_t ElemBytes = 13;

// FNV-1a over the set's file text: the same text gives the same number in every build.
std::uint64_t Fingerprint(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

class TWriter
{
  public:
    void Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        Out.insert(Out.end(), bytes, bytes + size);
    }
    void U8(std::uint8_t value)
    {
        Out.push_back(value);
    }
    void U32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            Out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void U64(std::uint64_t value)
    {
        U32(static_cast<std::uint32_t>(value));
        U32(static_cast<std::uint32_t>(value >> 32));
    }
    void F32(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    std::vector<std::uint8_t> Out;
};

class TReader
{
  public:
    explicit TReader(std::string_view bytes) : In(bytes)
    {
    }
    bool Has(std::size_t size) const
    {
        return In.size() - At >= size;
    }
    bool U8(std::uint8_t& value)
    {
        if (!Has(1))
            return false;
        value = static_cast<std::uint8_t>(In[At++]);
        return true;
    }
    bool U32(std::uint32_t& value)
    {
        if (!Has(4))
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(In[At++])) << (8 * i);
        return true;
    }
    bool U64(std::uint64_t& value)
    {
        std::uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high))
            return false;
        value = low | (static_cast<std::uint64_t>(high) << 32);
        return true;
    }
    bool F32(float& value)
    {
        std::uint32_t bits = 0;
        if (!U32(bits))
            return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // A count of items of itemSize bytes each that the rest of the bytes can hold.
    bool Count(std::uint32_t& n, std::size_t itemSize)
    {
        return U32(n) && n <= (In.size() - At) / itemSize;
    }
    bool Text(std::string& text)
    {
        std::uint32_t n = 0;
        if (!Count(n, 1))
            return false;
        text.assign(In.substr(At, n));
        At += n;
        return true;
    }
    bool AtEnd() const
    {
        return At == In.size();
    }

  private:
    std::string_view In;
    std::size_t At = 0;
};

std::size_t HeldSamples(const TPatternStep& step)
{
    return step.Elems.size() + step.Indices.size();
}

void WriteStep(TWriter& out, const TPatternStep& step, bool otherIsSaved)
{
    out.U8(static_cast<std::uint8_t>(step.Kind));
    out.U8(otherIsSaved ? 1 : 0);
    out.U32(static_cast<std::uint32_t>(step.Count));
    out.U32(static_cast<std::uint32_t>(step.Elems.size()));
    for (const TPatternElem& elem : step.Elems)
    {
        out.U8(static_cast<std::uint8_t>(elem.Label));
        out.F32(elem.Reading.Fx);
        out.F32(elem.Reading.Fz);
        out.F32(elem.Reading.My);
    }
    out.U32(static_cast<std::uint32_t>(step.Indices.size()));
    for (const std::uint32_t place : step.Indices)
        out.U32(place);
    out.U32(static_cast<std::uint32_t>(step.Labels.size()));
    for (const std::int8_t label : step.Labels)
        out.U8(static_cast<std::uint8_t>(label));
    out.U32(static_cast<std::uint32_t>(step.FileName.size()));
    out.Bytes(step.FileName.data(), step.FileName.size());
}

bool ReadStep(TReader& in, TPatternStep& step, bool& otherIsSaved)
{
    std::uint8_t kind = 0, saved = 0;
    std::uint32_t count = 0, n = 0;
    if (!in.U8(kind) || kind > static_cast<std::uint8_t>(TPatternStep::TKind::Replace) || !in.U8(saved) ||
        saved > 1 || !in.U32(count) || !in.Count(n, ElemBytes))
        return false;
    step.Kind = static_cast<TPatternStep::TKind>(kind);
    otherIsSaved = saved == 1;
    step.Count = count;
    step.Elems.resize(n);
    for (TPatternElem& elem : step.Elems)
    {
        std::uint8_t label = 0;
        in.U8(label);
        elem.Label = static_cast<std::int8_t>(label);
        in.F32(elem.Reading.Fx);
        in.F32(elem.Reading.Fz);
        in.F32(elem.Reading.My);
    }
    if (!in.Count(n, 4))
        return false;
    step.Indices.resize(n);
    for (std::uint32_t& place : step.Indices)
        in.U32(place);
    if (!in.Count(n, 1))
        return false;
    step.Labels.resize(n);
    for (std::int8_t& label : step.Labels)
    {
        std::uint8_t byte = 0;
        in.U8(byte);
        label = static_cast<std::int8_t>(byte);
    }
    return in.Text(step.FileName);
}

bool Ascending(const std::vector<std::uint32_t>& places, std::size_t below)
{
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i] >= below || (i > 0 && places[i] <= places[i - 1]))
            return false;
    return true;
}

// Whether a relabelling or a replacement, which undo and redo alike, applies to a set of size samples;
// size becomes the size on its other side.
bool ExchangeFits(const TPatternStep& step, std::size_t& size)
{
    if (step.Kind == TPatternStep::TKind::Relabel)
        return step.Labels.size() == step.Indices.size() && !step.Indices.empty() && step.Elems.empty() &&
               Ascending(step.Indices, size);
    size = step.Elems.size();
    return step.Indices.empty() && step.Labels.empty();
}

// Whether a done step undoes from a set of size samples; size becomes the size before it.
bool UndoFits(const TPatternStep& step, std::size_t& size)
{
    switch (step.Kind)
    {
    case TPatternStep::TKind::Append:
        if (!step.Elems.empty() || step.Count == 0 || step.Count > size || !step.Indices.empty())
            return false;
        size -= step.Count;
        return step.Labels.empty();
    case TPatternStep::TKind::Delete:
        if (step.Elems.size() != step.Indices.size() || step.Indices.empty() || !step.Labels.empty())
            return false;
        size += step.Indices.size();
        return Ascending(step.Indices, size);
    case TPatternStep::TKind::Relabel:
    case TPatternStep::TKind::Replace:
        return ExchangeFits(step, size);
    }
    return false;
}

// Whether an undone step redoes on a set of size samples; size becomes the size after it.
bool RedoFits(const TPatternStep& step, std::size_t& size)
{
    switch (step.Kind)
    {
    case TPatternStep::TKind::Append:
        size += step.Elems.size();
        return step.Count == step.Elems.size() && step.Count > 0 && step.Indices.empty() &&
               step.Labels.empty();
    case TPatternStep::TKind::Delete:
        if (!step.Elems.empty() || step.Indices.empty() || !step.Labels.empty() ||
            !Ascending(step.Indices, size))
            return false;
        size -= step.Indices.size();
        return true;
    case TPatternStep::TKind::Relabel:
    case TPatternStep::TKind::Replace:
        return ExchangeFits(step, size);
    }
    return false;
}
} // namespace

std::vector<std::uint8_t> TLearnPattern::HistoryBytes(const THistoryBound& bound) const
{
    const std::deque<TPatternStep>& steps = History.AllSteps();
    const std::size_t done = History.UndoCount();
    // The steps nearest the current set: the latest done ones first, then the earliest undone ones.
    std::size_t held = 0;
    std::size_t first = done;
    while (first > 0 && done - first < bound.MaxSteps &&
           held + HeldSamples(steps[first - 1]) <= bound.MaxSamples)
        held += HeldSamples(steps[--first]);
    std::size_t last = done;
    while (last < steps.size() && last - first < bound.MaxSteps &&
           held + HeldSamples(steps[last]) <= bound.MaxSamples)
        held += HeldSamples(steps[last++]);

    const std::string text = Format();
    TWriter out;
    out.Bytes(Magic, sizeof Magic);
    out.U64(Fingerprint(text));
    out.U32(Count());
    out.U32(static_cast<std::uint32_t>(last - first));
    out.U32(static_cast<std::uint32_t>(done - first));
    for (std::size_t i = first; i < last; ++i)
        WriteStep(out, steps[i], steps[i].Version == SavedVersion && Version != SavedVersion);
    return std::move(out.Out);
}

HistoryBytesResult TLearnPattern::RestoreHistory(std::string_view bytes)
{
    TReader in(bytes);
    if (!in.Has(sizeof Magic) || bytes.substr(0, sizeof Magic) != std::string_view(Magic, sizeof Magic))
        return HistoryRefused;
    in = TReader(bytes.substr(sizeof Magic));
    std::uint64_t fingerprint = 0;
    std::uint32_t count = 0, stepCount = 0, done = 0;
    if (!in.U64(fingerprint) || !in.U32(count) || !in.U32(stepCount) || !in.U32(done) || done > stepCount ||
        stepCount > TPatternHistory::MaxSteps)
        return HistoryRefused;
    if (count != Count() || fingerprint != Fingerprint(Format()))
        return HistoryOtherSet;

    std::deque<TPatternStep> steps;
    std::vector<bool> otherIsSaved;
    std::size_t held = 0;
    try
    {
        for (std::uint32_t i = 0; i < stepCount; ++i)
        {
            TPatternStep step;
            bool saved = false;
            if (!ReadStep(in, step, saved))
                return HistoryRefused;
            held += HeldSamples(step);
            steps.push_back(std::move(step));
            otherIsSaved.push_back(saved);
        }
    }
    catch (const std::bad_alloc&)
    {
        return HistoryRefused;
    }
    if (!in.AtEnd() || held > TPatternHistory::MaxHeldSamples)
        return HistoryRefused;
    // Every step must apply to the set it meets, undone back from the set as it is and redone forward.
    std::size_t size = Elems.size();
    for (std::size_t i = done; i-- > 0;)
        if (!UndoFits(steps[i], size))
            return HistoryRefused;
    size = Elems.size();
    for (std::size_t i = done; i < steps.size(); ++i)
        if (!RedoFits(steps[i], size))
            return HistoryRefused;

    // The states on the steps' other sides get numbers of their own; the one the file holds gets the
    // saved number, which only a set with unsaved changes leaves free.
    const bool modified = IsModified();
    for (std::size_t i = 0; i < steps.size(); ++i)
        steps[i].Version = otherIsSaved[i] && modified ? SavedVersion : NewVersion();
    History.Assign(std::move(steps), done);
    return HistoryOk;
}
