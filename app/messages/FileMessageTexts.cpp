/*
 * Composes the words shown for file trouble: a failed open or save, labels that are no class, a
 * settings file read only in part, and spreads that are too large. Each public function takes a
 * report or error code with a TMessageLanguage, picks Russian source texts, has the language
 * translate them, and puts in the numbers, names and paths afterwards. The functions build on each
 * other: FileFailureText takes its reason from FileErrorText or FileResultText, and the two
 * functions that add a path to a text wrap the one that makes it. Nothing is kept between calls,
 * and an empty string means there is nothing to report.
 */
#include "app/messages/FileMessageTexts.h"

#include <initializer_list>
#include <vector>

#include "common/FileError.h"
#include "common/TextFile.h"
#include "common/platform/Files.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

// Marks a source text for Qt's lupdate, which gathers every one of them into the English catalogue; in plain
// C++ the text stands as it is.
#define QT_TRANSLATE_NOOP(context, text) text

namespace
{
// The pattern's %1 to %9 replaced in one pass by the arguments, as QString::arg with several arguments does,
// so that a path or a reason that holds "%2" is shown as it stands.
std::string Fill(const std::string& pattern, std::initializer_list<std::string> arguments)
{
    // The arguments are copied into a vector because an initializer_list cannot be indexed.
    const std::vector<std::string> given(arguments);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        // A placeholder is one digit from 1 to 9 with an argument behind it; everything else is
        // copied as it stands. So "%2" with a single argument stays "%2", "%12" is "%1" followed
        // by a 2, and a lone percent sign, as in "%3 %.", needs no escape. The length is tested
        // first, so that a percent sign at the very end does not read past the pattern.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
            static_cast<std::size_t>(pattern[i + 1] - '1') < given.size())
        {
            text += given[static_cast<std::size_t>(pattern[i + 1] - '1')];
            // Steps over the digit; the loop's own step takes the percent sign.
            ++i;
        }
        else
            text.push_back(pattern[i]);
    }
    return text;
}

// Thousands apart by the given separator.
std::string Grouped(std::uint64_t value, const std::string& separator)
{
    const std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A separator goes before a digit when the digits from it to the end make whole groups of
        // three. 4000000 has seven digits, so separators fall at i = 1 (six left) and i = 4 (three
        // left). The test for 0 keeps 100 from starting with a separator.
        if (i != 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text.push_back(digits[i]);
    }
    return text;
}

// "для 1 примера", "для 21 примера", but "для 4 000 000 примеров".
std::string ForCount(std::uint64_t value, const char* one, const char* many, const TMessageLanguage& language)
{
    // The pattern is not translated, so the number stands before the word in every language. The
    // words reach Translate through variables, where lupdate cannot see them, so each caller has
    // to mark its literals with QT_TRANSLATE_NOOP.
    return Fill("%1 %2",
                {language.Number(value), language.Translate(language.IsSingular(value) ? one : many)});
}

// An empty result means that no expectation is to be shown; FileErrorText then leaves out the
// whole bracket. The texts are noun phrases without a full stop, because they are put inside
// "(ожидалось: %1)".
std::string ExpectationText(FileExpectation expected, const TMessageLanguage& language)
{
    switch (expected)
    {
    case FileExpectation::Nothing:
        return {};
    case FileExpectation::SampleCount:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "число примеров"));
    case FileExpectation::Label:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "номер класса примера"));
    case FileExpectation::Reading:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "показание датчика, десятичное число"));
    case FileExpectation::LayerCount:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "число слоёв"));
    case FileExpectation::LayerMarker:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "«+», открывающий или закрывающий слой"));
    case FileExpectation::NeuronCount:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "число нейронов слоя"));
    case FileExpectation::InputMarker:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "«|» перед числом входов"));
    case FileExpectation::InputCount:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "число входов слоя"));
    case FileExpectation::NeuronMarker:
        return language.Translate(
            QT_TRANSLATE_NOOP("FileMessages", "«|+», открывающий или закрывающий нейрон"));
    case FileExpectation::ValueMarker:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "«||» перед значением"));
    case FileExpectation::Value:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "значение нейрона, десятичное число"));
    case FileExpectation::EndOfText:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "конец файла после последнего слоя"));
    case FileExpectation::SettingsLine:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "строка вида «+Fx Mistake 10»"));
    }
    return {};
}

// Gives the reason alone, without the place or the expectation, which FileErrorText adds around
// it. Amount and Found change their meaning with Problem, so each case must be read together with
// the code that fills the error. The texts carry no closing full stop, since FileFailureText's
// pattern supplies it.
std::string What(const TFileError& error, const TMessageLanguage& language)
{
    switch (error.Problem)
    {
    case FileProblem::None:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "ошибки нет"));
    case FileProblem::NotFound:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "такого файла или папки нет"));
    case FileProblem::PermissionDenied:
        return language.Translate(
            QT_TRANSLATE_NOOP("FileMessages", "нет прав доступа к файлу или его папке"));
    case FileProblem::ReadOnlyFilesystem:
        return language.Translate(
            QT_TRANSLATE_NOOP("FileMessages", "файловая система доступна только для чтения"));
    case FileProblem::NoSpace:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "на диске не осталось места"));
    case FileProblem::NameTooLong:
        return language.Translate(
            QT_TRANSLATE_NOOP("FileMessages", "имя в пути длиннее, чем допускает файловая система"));
    case FileProblem::PathTooLong:
        return Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "путь длиннее %1 символов")),
                    {std::to_string(MaxPathLength)});
    case FileProblem::IsFolder:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "это папка, а не файл"));
    case FileProblem::NotRegularFile:
        return language.Translate(
            QT_TRANSLATE_NOOP("FileMessages", "это устройство, канал (FIFO) или сокет, а не обычный файл"));
    case FileProblem::TooLarge:
        // The shift divides by 1048576 and drops the remainder, so a limit of 67108864 bytes would
        // be shown as 64. A limit that is not a whole number of such units would be shown too
        // small.
        return Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "файл больше %1 МБ")),
                    {language.Number(MaxTextFileSize >> 20)});
    case FileProblem::OutOfMemory:
        // An Amount of 0 stands for an unknown size, and the message then names no figure.
        if (error.Amount == 0)
            return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "не хватает памяти"));
        // Expected serves here only to choose the unit: for a reading or a label Amount counts
        // samples, otherwise bytes. An Amount of 21 thus gives "21 примера" in the first case and
        // "21 байта" in the second.
        return Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "не хватает памяти для %1")),
                    {error.Expected == FileExpectation::Reading || error.Expected == FileExpectation::Label
                         ? ForCount(error.Amount, QT_TRANSLATE_NOOP("FileMessages", "примера"),
                                    QT_TRANSLATE_NOOP("FileMessages", "примеров"), language)
                         : ForCount(error.Amount, QT_TRANSLATE_NOOP("FileMessages", "байта"),
                                    QT_TRANSLATE_NOOP("FileMessages", "байт"), language)});
    case FileProblem::SystemFailure:
        // The system's description goes in without passing through Translate, so it appears just
        // as the platform function returns it. The number beside it identifies the error whatever
        // the language of that description.
        return Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "ошибка системы %1 (%2)")),
                    {std::to_string(error.SystemError), Platform::SystemErrorText(error.SystemError)});
    case FileProblem::ByteOrderMark:
        return language.Translate(
            QT_TRANSLATE_NOOP("FileMessages", "текст начинается с метки порядка байтов"));
    case FileProblem::CommaForPoint:
        return language.Translate(
            QT_TRANSLATE_NOOP("FileMessages", "запятая стоит там, где должна быть десятичная точка"));
    case FileProblem::Unexpected:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "неожиданный текст"));
    case FileProblem::CountTooLarge:
        // Amount is the count written in the file and Found the number of records that follow it.
        return Fill(language.Translate(QT_TRANSLATE_NOOP(
                        "FileMessages", "число %1 больше количества записей после него (%2)")),
                    {language.Number(error.Amount), language.Number(error.Found)});
    case FileProblem::ValueOutOfRange:
        // For a layer count, Found is the number of layers the file claims and Amount how many fit
        // in the memory set aside. A Found of 0 means there is no such figure to show, and the
        // general text below is used instead.
        if (error.Expected == FileExpectation::LayerCount && error.Found != 0)
            return Fill(language.Translate(QT_TRANSLATE_NOOP(
                            "FileMessages",
                            "в сети %1 слоёв — больше, чем может содержать файл такого размера: в память, "
                            "отведённую для чтения, помещаются только первые %2")),
                        {language.Number(error.Found), language.Number(error.Amount)});
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "число вне допустимого диапазона"));
    case FileProblem::NonFiniteValue:
        // Without a line the value was not met in a text but in the network itself, so the message
        // speaks of the network and of the file that would come of it.
        return error.Line != 0 ? language.Translate(QT_TRANSLATE_NOOP("FileMessages", "число бесконечно"))
                               : language.Translate(QT_TRANSLATE_NOOP(
                                     "FileMessages", "сеть содержит бесконечное или нечисловое значение, "
                                                     "а такой файл не прочитает ни одна программа"));
    case FileProblem::Truncated:
        return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "файл обрывается раньше времени"));
    case FileProblem::InconsistentCount:
        // Found is the number of inputs of the layer and Amount the number of neurons in the layer
        // before it; swapping them would turn the statement round.
        return Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages",
                                                         "у слоя %1 входов, а у слоя перед ним %2 нейронов")),
                    {language.Number(error.Found), language.Number(error.Amount)});
    }
    // Each case above returns, so only a Problem value without a case of its own gets here.
    return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "неизвестная ошибка"));
}

// The position is also the value of TSettingsReadReport::Setting and the bit number in outOfRange,
// so a change of order would name the wrong spreads. The bound of 3 in the loops and the test for
// Setting above 2 depend on the length.
const char* const SpreadNames[] = {"Fx", "Fz", "My"};

// The names of the spreads from first on, "Fz, My".
std::string SpreadsFrom(int first)
{
    // A first of 1 gives "Fz, My"; a first of 3 gives an empty string, which SettingsStopText
    // relies on.
    std::string names;
    for (int i = first; i < 3; ++i)
        names += (names.empty() ? "" : ", ") + std::string(SpreadNames[i]);
    return names;
}
} // namespace

std::string TRussianMessages::Translate(const char* source) const
{
    // The source must not be null, since a std::string is built from it.
    return source;
}

std::string TRussianMessages::Number(std::uint64_t value) const
{
    // The no-break space keeps a number from being split between two lines. It takes more than one
    // byte in UTF-8, which is why Grouped receives its separator as a string and not as a char.
    return Grouped(value, "\u00A0");
}

bool TRussianMessages::IsSingular(std::uint64_t value) const
{
    // The last digit decides, except for numbers ending in 11: 1, 21 and 101 are singular, while
    // 0, 11 and 111 are not. 111 fails because 111 % 100 is 11.
    return value % 10 == 1 && value % 100 != 11;
}

std::string TEnglishNumbers::Number(std::uint64_t value) const
{
    return Grouped(value, ",");
}

bool TEnglishNumbers::IsSingular(std::uint64_t value) const
{
    // Unlike in Russian, 21 and 101 take the plural here, as does 0.
    return value == 1;
}

// The coarse reason, known from the result code alone. Only FileCannotOpen depends on opening; a
// code without a case, FileOk among them, is reported as unknown together with its number.
std::string FileResultText(int result, bool opening, const TMessageLanguage& language)
{
    switch (result)
    {
    case FileCannotOpen:
        return opening ? language.Translate(
                             QT_TRANSLATE_NOOP("FileMessages", "файл не удаётся открыть или прочитать"))
                       : language.Translate(
                             QT_TRANSLATE_NOOP("FileMessages", "файл не удаётся создать или записать"));
    case FileRefused:
        return language.Translate(QT_TRANSLATE_NOOP(
            "FileMessages", "содержимое файла не подходит для этой программы или файл слишком велик"));
    case FilePathTooLong:
        return Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "путь длиннее %1 символов")),
                    {std::to_string(MaxPathLength)});
    default:
        return Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "неизвестная ошибка (код %1)")),
                    {std::to_string(result)});
    }
}

std::string FileErrorText(const TFileError& error, const TMessageLanguage& language)
{
    std::string text;
    if (error.Line != 0)
    {
        text = Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "строка %1")),
                    {std::to_string(error.Line)});
        if (error.Column != 0)
            text += Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", ", столбец %1")),
                         {std::to_string(error.Column)});
        text += ": ";
    }
    text += What(error, language);
    const std::string expected = ExpectationText(error.Expected, language);
    // For OutOfMemory the expectation has already chosen the unit in What; the file did not break
    // it, so it is not shown as something that was expected.
    if (!expected.empty() && error.Problem != FileProblem::OutOfMemory)
        text += Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", " (ожидалось: %1)")), {expected});
    return text;
}

std::string FileFailureText(int result, const TFileError& error, const std::string& path, bool opening,
                            const TMessageLanguage& language)
{
    // The detail in error takes precedence over the result code, which is used only when error
    // names no problem.
    const std::string reason = error.Problem == FileProblem::None ? FileResultText(result, opening, language)
                                                                  : FileErrorText(error, language);
    // The two directions are whole patterns rather than one with a verb put in, so that a
    // translation is free to build each sentence its own way. The full stop after %2 is the
    // reason's only one.
    const std::string text =
        opening
            ? language.Translate(QT_TRANSLATE_NOOP("FileMessages", "Не удалось открыть файл\n%1\n\n%2."))
            : language.Translate(QT_TRANSLATE_NOOP("FileMessages", "Не удалось сохранить файл\n%1\n\n%2."));
    return Fill(text, {path, reason});
}

std::string OddLabelsText(const TPatternReadReport& report, const TMessageLanguage& language)
{
    if (report.OddLabels == 0)
        return {};
    // A few lines show what is wrong; a file of thousands of them would fill the screen.
    constexpr std::size_t ShownNotes = 3;
    std::vector<std::string> lines;
    for (const TLabelNote& note : report.Notes)
    {
        if (lines.size() == ShownNotes)
            break;
        // The label as a signed 8-bit number: the low eight bits are kept and then read with a
        // sign. 259 becomes 3, 300 becomes 44 and 200 becomes -56, while 7 stays 7.
        const int kept = static_cast<std::int8_t>(static_cast<std::uint8_t>(note.Given));
        std::string line =
            Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "строка %1: у примера %2 класс %3")),
                 {language.Number(note.Line), language.Number(note.Sample), std::to_string(note.Given)});
        // A label above 255 has lost bits and may have landed on a real class: 259 is said to
        // count as class 3, but 300, read as 44, lies outside 0–4. A smaller label is called
        // outside 0–4 without a test, which relies on notes being made only for odd labels. Its
        // value as read is added only when the sign changed it, so 200 mentions -56 and 7 mentions
        // nothing more.
        if (note.Given > 0xFF)
            line += Fill(language.Translate(QT_TRANSLATE_NOOP(
                             "FileMessages", ", который не помещается в 8 бит; он прочитан как %1")),
                         {std::to_string(kept)}) +
                    (kept >= 0 && kept <= 4
                         ? language.Translate(QT_TRANSLATE_NOOP("FileMessages", " и считается этим классом"))
                         : language.Translate(QT_TRANSLATE_NOOP("FileMessages", ", вне 0–4")));
        else
            line += language.Translate(QT_TRANSLATE_NOOP("FileMessages", ", вне 0–4")) +
                    (kept != static_cast<int>(note.Given)
                         ? Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "; он прочитан как %1")),
                                {std::to_string(kept)})
                         : std::string());
        lines.push_back(line);
    }
    // OddLabels counts all the odd labels, so the remainder covers the notes passed over above as
    // well as labels that have no note. With 24 odd labels and three shown, the last line speaks
    // of "21 примера". The subtraction is unsigned and needs OddLabels to be no less than the
    // number of lines.
    const std::uint64_t more = report.OddLabels - lines.size();
    if (more > 0)
        lines.push_back(Fill(
            language.Translate(QT_TRANSLATE_NOOP(
                "FileMessages", "и ещё у %1 с классом, который не помещается в 8 бит или лежит вне 0–4")),
            {ForCount(more, QT_TRANSLATE_NOOP("FileMessages", "примера"),
                      QT_TRANSLATE_NOOP("FileMessages", "примеров"), language)}));
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : ";\n") + line;
    // The lines were joined with a semicolon between them and none at the end, so the full stop
    // that opens the closing text ends the list.
    return language.Translate(QT_TRANSLATE_NOOP("FileMessages", "Не у всех примеров класс от 0 до 4:\n")) +
           joined +
           language.Translate(QT_TRANSLATE_NOOP(
               "FileMessages", ".\n\nПримеры с классом вне 0–4 не участвуют в обучении и проверке."));
}

std::string OddLabelsWarning(const TPatternReadReport& report, const std::string& path,
                             const TMessageLanguage& language)
{
    // The empty text is passed on as it is, so a caller can test the warning itself to learn
    // whether there is anything to show.
    const std::string text = OddLabelsText(report, language);
    if (text.empty())
        return {};
    return Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "В выборке\n%1\n\n")), {path}) + text;
}

std::string SettingsStopText(const TSettingsReadReport& report, const TMessageLanguage& language)
{
    // Setting indexes SpreadNames just below, so a value outside 0 to 2 has to leave before that.
    if (report.Stop == SettingsStop::None || report.Setting < 0 || report.Setting > 2)
        return {};
    const std::string name = SpreadNames[report.Setting];
    // The beginning of the line as it stands in the settings file, for Setting 1 "«+Fz Mistake»".
    // It is file syntax and therefore not translated.
    const std::string pattern = "«+" + name + " Mistake»";
    std::string why;
    switch (report.Stop)
    {
    // Already returned above, so this case is not reached.
    case SettingsStop::None:
        return {};
    case SettingsStop::ByteOrderMark:
        why = language.Translate(QT_TRANSLATE_NOOP(
            "FileMessages", "текст начинается с метки порядка байтов, которой в файле настроек не бывает"));
        break;
    case SettingsStop::LeadingSpace:
        why = Fill(language.Translate(QT_TRANSLATE_NOOP(
                       "FileMessages", "перед %1 стоят пробелы, а файл должен начинаться с него")),
                   {pattern});
        break;
    case SettingsStop::WrongName:
        why = Fill(language.Translate(QT_TRANSLATE_NOOP(
                       "FileMessages",
                       "строка начинается не с %1 (три строки — +Fx, +Fz и +My Mistake, в этом порядке)")),
                   {pattern});
        break;
    case SettingsStop::NoNumber:
        why = Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "после %1 нет целого числа")),
                   {pattern});
        break;
    case SettingsStop::OutOfRange:
        // 4294967295 is the largest unsigned 32-bit number. This case and the next name the spread
        // alone, because they concern its value and not the way its line begins.
        why = Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "разброс по %1 больше 4294967295")),
                   {name});
        break;
    case SettingsStop::Fraction:
        why = Fill(language.Translate(QT_TRANSLATE_NOOP(
                       "FileMessages", "разброс по %1 — не целое число; прочитана только целая часть")),
                   {name});
        break;
    case SettingsStop::Missing:
        why = Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "файл кончается раньше %1")),
                   {pattern});
        break;
    }
    // The lines are read in the order of SpreadNames, so a stop leaves the spread at fault and
    // those after it unread. Fraction is the exception: the whole part was taken, so the unread
    // ones start one further on. NoNumber at Setting 1 gives "Fz, My", Fraction there gives "My",
    // and Fraction at Setting 2 gives nothing, which drops the last sentence.
    const std::string rest =
        SpreadsFrom(report.Stop == SettingsStop::Fraction ? report.Setting + 1 : report.Setting);
    std::string text = Fill(language.Translate(QT_TRANSLATE_NOOP("FileMessages", "строка %1: %2.")),
                            {language.Number(report.Line), why});
    if (!rest.empty())
        text += Fill(language.Translate(
                         QT_TRANSLATE_NOOP("FileMessages", " Разброс по %1 не прочитан и остался прежним.")),
                     {rest});
    return text;
}

std::string SettingsStopWarning(const TSettingsReadReport& report, const std::string& path,
                                const TMessageLanguage& language)
{
    const std::string text = SettingsStopText(report, language);
    if (text.empty())
        return {};
    // The heading ends in a colon and a space, so the text follows it on the same line.
    return Fill(language.Translate(
                    QT_TRANSLATE_NOOP("FileMessages", "Файл настроек\n%1\n\nпрочитан не весь: ")),
                {path}) +
           text;
}

std::string SpreadsOutOfRangeWarning(unsigned outOfRange, const std::string& path,
                                     const TMessageLanguage& language)
{
    if (outOfRange == 0)
        return {};
    std::string components;
    // Bit 0 stands for Fx, bit 1 for Fz and bit 2 for My, so an outOfRange of 5 gives "Fx, My".
    // Higher bits are not looked at.
    for (unsigned bit = 0; bit < 3; ++bit)
        if ((outOfRange & (1u << bit)) != 0)
            components += (components.empty() ? "" : ", ") + std::string(SpreadNames[bit]);
    // The percent sign after %3 is followed by a full stop and not a digit, so Fill leaves it in
    // the text as the unit.
    return Fill(language.Translate(QT_TRANSLATE_NOOP(
                    "FileMessages", "В файле настроек\n%1\n\nразброс по %2 больше %3 %. Такие значения "
                                    "приняты, но показания датчика с ними теряют смысл.")),
                {path, components, language.Number(MaxMistake)});
}
