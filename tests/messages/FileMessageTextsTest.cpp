/*
 * Checks the wording of the messages about files: places, problems, odd labels and settings that
 * were read only in part. The tests fill the error or report structures by hand, without reading a
 * file, and compare the finished text letter for letter. Most run on the Russian messages, whose
 * source texts appear as they are; a second language object puts marks around each translated
 * piece. A changed source text, number format or separator therefore has to be changed here as
 * well.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/messages/FileMessageTexts.h"
#include "common/FileError.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace
{
// The no-break space of the Russian numbers, written out so that a failure shows where it stands.
const std::string Nbsp = "\u00A0";

// English numbers with the source texts marked, to see which texts pass through the translation.
class TMarkedEnglish : public TEnglishNumbers
{
  public:
    // Wraps the source text instead of translating it, so a piece that bypasses translation shows
    // up without the angle brackets.
    std::string Translate(const char* source) const override
    {
        return std::string("<") + source + ">";
    }
};

// Builds an error as a reader would report it. A line or column of 0 stands for an unknown place,
// which the message then leaves out.
TFileError Error(FileProblem problem, FileExpectation expected, std::uint64_t line, std::uint64_t column,
                 std::uint64_t amount = 0, std::uint64_t found = 0)
{
    TFileError error;
    error.Problem = problem;
    error.Expected = expected;
    error.Line = line;
    error.Column = column;
    error.Amount = amount;
    error.Found = found;
    return error;
}
} // namespace

TEST(FileMessageTextsTest, RussianNumbersAreGroupedByNoBreakSpaces)
{
    const TRussianMessages russian;
    const struct
    {
        // The last case is the largest 64-bit value, with seven groups. Only the first group may
        // be shorter than three digits; later ones keep their zeros, as in 1 000.
        std::uint64_t Value;
        std::string Text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1" + Nbsp + "000"},
                 {1645, "1" + Nbsp + "645"},
                 {4000000, "4" + Nbsp + "000" + Nbsp + "000"},
                 {18446744073709551615u, "18" + Nbsp + "446" + Nbsp + "744" + Nbsp + "073" + Nbsp + "709" +
                                             Nbsp + "551" + Nbsp + "615"}};
    for (const auto& c : cases)
        EXPECT_EQ(russian.Number(c.Value), c.Text) << c.Value;
    EXPECT_EQ(TMarkedEnglish().Number(4000000), "4,000,000");
}

TEST(FileMessageTextsTest, SingularFollowsTheLanguage)
{
    const TRussianMessages russian;
    const TMarkedEnglish english;
    const struct
    {
        std::uint64_t Value;
        bool Russian;
        // Russian takes the singular for numbers ending in 1 but not in 11, so 21 and 4000001 have
        // it and 11 and 111 do not; English has it for 1 alone.
        bool English;
    } cases[] = {
        {1, true, true}, {11, false, false}, {21, true, false}, {111, false, false}, {4000001, true, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(russian.IsSingular(c.Value), c.Russian) << c.Value;
        EXPECT_EQ(english.IsSingular(c.Value), c.English) << c.Value;
    }
}

TEST(FileMessageTextsTest, ReasonNamesThePlaceTheProblemAndTheExpectation)
{
    const TRussianMessages russian;
    const struct
    {
        TFileError Error;
        std::string Text;
    } cases[] = {
        {Error(FileProblem::CommaForPoint, FileExpectation::Reading, 2, 9),
         "строка 2, столбец 9: запятая стоит там, где должна быть десятичная точка (ожидалось: показание "
         "датчика, "
         "десятичное число)"},
        {Error(FileProblem::Truncated, FileExpectation::Nothing, 0, 0), "файл обрывается раньше времени"},
        {Error(FileProblem::Unexpected, FileExpectation::LayerCount, 1, 0),
         "строка 1: неожиданный текст (ожидалось: число слоёв)"},
        // Memory names what did not fit instead of what was expected.
        {Error(FileProblem::OutOfMemory, FileExpectation::Reading, 2, 9, 21),
         "строка 2, столбец 9: не хватает памяти для 21 примера"},
        {Error(FileProblem::OutOfMemory, FileExpectation::Value, 0, 0, 4000000),
         "не хватает памяти для 4" + Nbsp + "000" + Nbsp + "000 байт"},
        {Error(FileProblem::CountTooLarge, FileExpectation::SampleCount, 1, 1, 5000, 2),
         "строка 1, столбец 1: число 5" + Nbsp +
             "000 больше количества записей после него (2) (ожидалось: число "
             "примеров)"},
        {Error(FileProblem::NonFiniteValue, FileExpectation::Nothing, 0, 0),
         "сеть содержит бесконечное или нечисловое значение, а такой файл не прочитает ни одна программа"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorText(c.Error, russian), c.Text);
}

TEST(FileMessageTextsTest, EveryPieceIsTranslatedOnItsOwn)
{
    // The noun for the samples is translated first and then put into the translated sentence,
    // hence the nested marks. The colon between place and problem stands outside them, and the
    // number has the English commas.
    EXPECT_EQ(FileErrorText(Error(FileProblem::OutOfMemory, FileExpectation::Label, 3, 4, 4000000),
                            TMarkedEnglish()),
              "<строка 3><, столбец 4>: <не хватает памяти для 4,000,000 <примеров>>");
}

TEST(FileMessageTextsTest, FailureTakesTheDetailOverTheResultAndKeepsPercentsOfThePath)
{
    const TRussianMessages russian;
    // The "%2" in the file name must come out unchanged and not be taken for a placeholder. The
    // detail, a truncated file, replaces the general text for FileRefused.
    EXPECT_EQ(FileFailureText(FileRefused, Error(FileProblem::Truncated, FileExpectation::Nothing, 0, 0),
                              "сеть %2.img", true, russian),
              "Не удалось открыть файл\nсеть %2.img\n\nфайл обрывается раньше времени.");
    // With an empty error there is no detail, so the result code supplies the reason; false
    // selects the wording for saving.
    EXPECT_EQ(FileFailureText(FileCannotOpen, TFileError{}, "a.pat", false, russian),
              "Не удалось сохранить файл\na.pat\n\nфайл не удаётся создать или записать.");
    // 7 has no text of its own, so the message shows the number instead of staying silent.
    EXPECT_EQ(FileFailureText(7, TFileError{}, "a.cfg", true, russian),
              "Не удалось открыть файл\na.cfg\n\nнеизвестная ошибка (код 7).");
}

TEST(FileMessageTextsTest, OddLabelsShowTheFirstThreeAndCountTheRest)
{
    TPatternReadReport report;
    EXPECT_EQ(OddLabelsWarning(report, "a.pat", TRussianMessages()), "");
    // The total is kept apart from the notes: with 25 odd labels and three shown, the message
    // speaks of 22 more, although only four notes are held.
    report.OddLabels = 25;
    // Each note holds the line, the sample number and the label as written. 300 does not fit in 8
    // bits and reads as 300 - 256 = 44; 4294967295 has all its bits set and reads as -1. The label
    // 7 fits, so only the range is mentioned.
    report.Notes = {{2, 1, 7}, {3, 2, 300}, {4, 3, 4294967295u}, {5, 4, 9}};
    EXPECT_EQ(OddLabelsWarning(report, "a.pat", TRussianMessages()),
              "В выборке\na.pat\n\nНе у всех примеров класс от 0 до 4:\n"
              "строка 2: у примера 1 класс 7, вне 0–4;\n"
              "строка 3: у примера 2 класс 300, который не помещается в 8 бит; он прочитан как 44, вне 0–4;\n"
              "строка 4: у примера 3 класс 4294967295, который не помещается в 8 бит; он прочитан как -1, "
              "вне 0–4;\n"
              "и ещё у 22 примеров с классом, который не помещается в 8 бит или лежит вне 0–4.\n\n"
              "Примеры с классом вне 0–4 не участвуют в обучении и проверке.");
}

TEST(FileMessageTextsTest, SettingsStopNamesTheLineAndTheSpreadsKept)
{
    const struct
    {
        SettingsStop Stop;
        // Index of the line where reading stopped: 0 for Fx, 1 for Fz, 2 for My. A wrong name at 1
        // loses Fz and My, a fraction at 1 only My, and a fraction at 2 nothing more, so the
        // closing sentence is absent.
        int Setting;
        std::string Text;
    } cases[] = {
        {SettingsStop::None, 0, ""},
        {SettingsStop::WrongName, 1,
         "Файл настроек\ns.cfg\n\nпрочитан не весь: строка 2: строка начинается не с «+Fz Mistake» (три "
         "строки — "
         "+Fx, +Fz и +My Mistake, в этом порядке). Разброс по Fz, My не прочитан и остался прежним."},
        // A fraction keeps the whole part of its own line.
        {SettingsStop::Fraction, 1,
         "Файл настроек\ns.cfg\n\nпрочитан не весь: строка 2: разброс по Fz — не целое число; прочитана "
         "только "
         "целая часть. Разброс по My не прочитан и остался прежним."},
        {SettingsStop::Fraction, 2,
         "Файл настроек\ns.cfg\n\nпрочитан не весь: строка 2: разброс по My — не целое число; прочитана "
         "только "
         "целая часть."},
    };
    for (const auto& c : cases)
    {
        TSettingsReadReport report;
        report.Stop = c.Stop;
        report.Setting = c.Setting;
        // The same line for all cases, also the one that stops at My: the message takes the line
        // from here and does not work it out from the setting.
        report.Line = 2;
        EXPECT_EQ(SettingsStopWarning(report, "s.cfg", TRussianMessages()), c.Text);
    }
}

TEST(FileMessageTextsTest, SpreadsOutOfRangeAreNamed)
{
    EXPECT_EQ(SpreadsOutOfRangeWarning(0, "s.cfg", TRussianMessages()), "");
    // The number is a set of bits, one for each spread: 5 is 1 + 4, the first and the third, so Fx
    // and My are named and Fz is not.
    EXPECT_EQ(SpreadsOutOfRangeWarning(5, "s.cfg", TRussianMessages()),
              "В файле настроек\ns.cfg\n\nразброс по Fx, My больше 2" + Nbsp + "147" + Nbsp + "483" + Nbsp +
                  "647 %. Такие значения приняты, но показания датчика с ними теряют смысл.");
}
