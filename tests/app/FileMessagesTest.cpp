// The desktop program's file messages against the page's: the desktop writes the numbers through its locale
// and the page through the plain Russian language of the shared table, and both must give the same text.
#include <QtTest>

#include "app/FileMessages.h"
#include "app/Language.h"
#include "app/messages/FileMessageTexts.h"
#include "common/FileError.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

// Fills error and report values by hand, renders each through the overload that takes only the
// value and through the one that also takes TRussianMessages, and compares the two strings
// exactly. The first overload has no language parameter, so Russian is installed before the other
// functions run. Reasons come as table rows, while the two warnings are built in place.
class FileMessagesTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void ReasonsAreThePagesWords_data();
    void ReasonsAreThePagesWords();
    void WarningsAreThePagesWords();
};

void FileMessagesTest::initTestCase()
{
    // If this check fails, Qt Test runs none of the other functions, so the texts are not compared
    // in a wrong language.
    QVERIFY(InstallLanguage(TLanguage::Russian));
}

void FileMessagesTest::ReasonsAreThePagesWords_data()
{
    // The enums travel as int, which Qt's meta-type system knows without registration. The column
    // names and types must match the QFETCH lines of ReasonsAreThePagesWords.
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("expected");
    QTest::addColumn<quint64>("amount");
    QTest::addColumn<quint64>("found");
    const auto row = [](const char* name, FileProblem problem, FileExpectation expected, quint64 amount,
                        quint64 found) {
        QTest::newRow(name) << static_cast<int>(problem) << static_cast<int>(expected) << amount << found;
    };
    // Counts of every length, so that the thousands are grouped alike.
    row("count of 4 digits", FileProblem::CountTooLarge, FileExpectation::SampleCount, 5000, 1);
    // The amount is 2^64 - 1, the largest quint64, so a path through a signed or narrower type
    // would change the text.
    row("count of 20 digits", FileProblem::CountTooLarge, FileExpectation::SampleCount, 18446744073709551615u,
        123456789);
    // Russian gives 21 the singular noun form but a number ending in 11 the genitive plural, so
    // this row and the next share a last digit yet fall under different rules.
    row("memory for 21 samples", FileProblem::OutOfMemory, FileExpectation::Reading, 21, 0);
    row("memory for 1 000 011 bytes", FileProblem::OutOfMemory, FileExpectation::Value, 1000011, 0);
    row("layers", FileProblem::ValueOutOfRange, FileExpectation::LayerCount, 1645, 3000);
    row("inputs", FileProblem::InconsistentCount, FileExpectation::InputCount, 10000, 999);
    row("too large", FileProblem::TooLarge, FileExpectation::Nothing, 0, 0);
}

void FileMessagesTest::ReasonsAreThePagesWords()
{
    QFETCH(int, problem);
    QFETCH(int, expected);
    QFETCH(quint64, amount);
    QFETCH(quint64, found);
    TFileError error;
    error.Problem = static_cast<FileProblem>(problem);
    error.Expected = static_cast<FileExpectation>(expected);
    error.Line = 12345;
    error.Column = 9;
    error.Amount = amount;
    error.Found = found;
    QCOMPARE(FileErrorReason(error), QString::fromStdString(FileErrorText(error, TRussianMessages())));
}

void FileMessagesTest::WarningsAreThePagesWords()
{
    TPatternReadReport labels;
    labels.OddLabels = 4000003;
    labels.Notes = {{1234567, 1000, 300}, {1234568, 1001, 7}, {1234569, 1002, 255}};
    QCOMPARE(OddLabelsText(labels), QString::fromStdString(OddLabelsText(labels, TRussianMessages())));
    TSettingsReadReport settings;
    settings.Stop = SettingsStop::NoNumber;
    settings.Setting = 1;
    settings.Line = 10000;
    QCOMPARE(SettingsStopText(settings),
             QString::fromStdString(SettingsStopText(settings, TRussianMessages())));
}

QTEST_MAIN(FileMessagesTest)
#include "FileMessagesTest.moc"
