#include "samples/SensorErrorSettings.h"

#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/TextScanner.h"

SensorErrorSettings SensorErrors;

void SensorErrorSettings::Clear()
{
    FileName.clear();
    FxMistake = FzMistake = MyMistake = 0;
}

void SensorErrorSettings::GetMistakes(std::uint32_t& fx, std::uint32_t& fz, std::uint32_t& my) const
{
    fx = FxMistake;
    fz = FzMistake;
    my = MyMistake;
}

TSensorSpreads SensorErrorSettings::GetSpreads() const
{
    return TSensorSpreads{FxMistake, FzMistake, MyMistake};
}

void SensorErrorSettings::SetMistakes(std::uint32_t fx, std::uint32_t fz, std::uint32_t my)
{
    FxMistake = fx;
    FzMistake = fz;
    MyMistake = my;
}

unsigned SensorErrorSettings::MistakesOutOfRange() const
{
    return (FxMistake > MaxMistake ? 1u : 0u) | (FzMistake > MaxMistake ? 2u : 0u) |
           (MyMistake > MaxMistake ? 4u : 0u);
}

std::string SensorErrorSettings::Format() const
{
    std::string text = "+Fx Mistake ";
    AppendUnsigned(text, FxMistake);
    text += LineEnd;
    text += "+Fz Mistake ";
    AppendUnsigned(text, FzMistake);
    text += LineEnd;
    text += "+My Mistake ";
    AppendUnsigned(text, MyMistake);
    return text;
}

namespace
{
// One line's pattern "+Fx Mistake %u\n": the blanks and the line end match any run of white space.
bool ReadLine(TTextScanner& scanner, std::string_view name, std::uint32_t& value)
{
    if (!scanner.Literal('+') || !scanner.Literal(name))
        return false;
    scanner.SkipSpace();
    if (!scanner.Literal("Mistake"))
        return false;
    scanner.SkipSpace();
    std::uint32_t read = 0;
    if (!scanner.ReadUnsigned(read))
        return false;
    value = read;
    scanner.SkipSpace();
    return true;
}
} // namespace

void SensorErrorSettings::Parse(std::string_view text)
{
    TTextScanner scanner(text);
    ReadLine(scanner, "Fx", FxMistake) && ReadLine(scanner, "Fz", FzMistake) &&
        ReadLine(scanner, "My", MyMistake);
}

int SensorErrorSettings::SaveToFile(const std::string& path)
{
    const int result = WriteTextFileAtomically(path, Format());
    if (result == FileOk)
        FileName = path;
    return result;
}

int SensorErrorSettings::LoadFromFile(const std::string& path)
{
    std::string text;
    const int result = ReadTextFile(path, text);
    if (result != FileOk)
        return result;
    Parse(text);
    FileName = path;
    return FileOk;
}
