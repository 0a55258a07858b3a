/*
 * Holds the mistake values of the three sensor channels and moves them to and from a text of three
 * lines in the fixed order Fx, Fz, My. Loading reads the whole file, then Parse takes line after
 * line and stops at the first one that does not match. Only then is the text looked at a second
 * time, to work out the reason and the line number for the report. FileName follows the last
 * successful load or save.
 */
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

// One bit per channel, so that several can be told at once: Fx and My above MaxMistake give 1 + 4
// = 5, and 0 means all three are within it.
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
    // No line end follows the last number; ReadLine accepts that, as its closing SkipSpace may
    // find nothing to skip.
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
    // Read into a local first, so that a line that fails leaves the caller's value as it was.
    std::uint32_t read = 0;
    if (!scanner.ReadUnsigned(read))
        return false;
    value = read;
    scanner.SkipSpace();
    return true;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipSpaceAt(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// Why the line of name that starts at from (or after white space there) does not match its pattern.
SettingsStop WhyNotRead(std::string_view text, std::size_t from, std::string_view name, std::size_t& at)
{
    at = SkipSpaceAt(text, from);
    if (from == 0 && text.starts_with("\xEF\xBB\xBF"))
        return SettingsStop::ByteOrderMark;
    if (at == text.size())
        return SettingsStop::Missing;
    // The first line's "+" must be the text's first character; later lines follow the white space that
    // ended the line before.
    if (at != from)
        return SettingsStop::LeadingSpace;
    if (!text.substr(at).starts_with("+") || !text.substr(at + 1).starts_with(name))
        return SettingsStop::WrongName;
    std::size_t p = SkipSpaceAt(text, at + 1 + name.size());
    if (!text.substr(p).starts_with("Mistake"))
        return SettingsStop::WrongName;
    p = SkipSpaceAt(text, p + 7);
    // Digits after an optional sign mean a number was there but was not accepted, hence
    // OutOfRange; "abc" or the end of the text gives NoNumber.
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    return p < text.size() && IsDigit(text[p]) ? SettingsStop::OutOfRange : SettingsStop::NoNumber;
}

std::uint64_t LineAt(std::string_view text, std::size_t at)
{
    std::uint64_t line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n' ? 1 : 0;
    return line;
}
} // namespace

// Values are stored as the lines are read: when the Fz line fails, Fx already has its new value
// while Fz and My keep their old ones.
void SensorErrorSettings::Parse(std::string_view text, TSettingsReadReport* report)
{
    TTextScanner scanner(text);
    const struct
    {
        std::string_view Name;
        std::uint32_t& Value;
    } lines[] = {{"Fx", FxMistake}, {"Fz", FzMistake}, {"My", MyMistake}};
    TSettingsReadReport found;
    for (int i = 0; i < 3; ++i)
    {
        const auto from = static_cast<std::size_t>(scanner.GetPosition());
        if (!ReadLine(scanner, lines[i].Name, lines[i].Value))
        {
            std::size_t at = from;
            const SettingsStop why = WhyNotRead(text, from, lines[i].Name, at);
            // A text that ends without a line end after its last line lacks the line after that one.
            const bool lineAfter = why == SettingsStop::Missing && at > 0 && text[at - 1] != '\n';
            found = {why, i, LineAt(text, at) + (lineAfter ? 1 : 0)};
            break;
        }
        // "10.5" reads as 10, and the reading of the next line stops at ".5".
        const auto after = static_cast<std::size_t>(scanner.GetPosition());
        // Checked here because after the last line no further reading would stumble over the rest.
        // The whole part is already stored by then.
        if (after + 1 < text.size() && (text[after] == '.' || text[after] == ',') && IsDigit(text[after + 1]))
        {
            found = {SettingsStop::Fraction, i, LineAt(text, after)};
            break;
        }
    }
    if (report != nullptr)
        *report = found;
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
    TSettingsReadReport ignored;
    return LoadFromFile(path, ignored);
}

int SensorErrorSettings::LoadFromFile(const std::string& path, TSettingsReadReport& report)
{
    std::string text;
    const int result = ReadTextFile(path, text);
    // An unreadable file leaves the values, FileName and report untouched.
    if (result != FileOk)
        return result;
    // A text that does not match still ends in FileOk with the new FileName; only report tells
    // that reading stopped early.
    Parse(text, &report);
    FileName = path;
    return FileOk;
}
