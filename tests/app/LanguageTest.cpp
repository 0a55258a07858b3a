/*
 * Checks that the interface speaks Russian and English throughout. One test reads the translation
 * catalogue as XML and collects its faults; the others switch the language, through the menu of
 * the main window or by calling InstallLanguage(), and compare texts of live windows, message
 * boxes and file errors with literal strings. Two pieces of state outlive a test: the installed
 * language and the stored setting "interface/language". init() therefore clears the setting and
 * installs Russian before a test, and cleanup() puts Russian back after it, so the tests can run
 * in any order.
 */
#include <QAction>
#include <QChartView>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QXmlStreamReader>

#include "app/ClassColors.h"
#include "app/EvaluationForm.h"
#include "app/FileMessages.h"
#include "app/HelpForm.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/ProgramSettings.h"
#include "common/FileError.h"
#include "forms/ProgramCaption.h"
#include "net/forms/Autolearn.h"
#include "net/forms/InputParm.h"

// The interface's two languages: the English catalogue is whole, a switch retranslates the open windows
// at once, the choice is remembered and the command line wins for one run.
class LanguageTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void CatalogueTranslatesEveryText();
    void SwitchRetranslatesOpenWindowsAtOnce();
    void SwitchRetranslatesViewWindowsAndHelp();
    void ToolkitButtonsFollowTheLanguage();
    void ChoiceIsRememberedAndDefaultsToRussian();
    // Qt Test pairs a "_data" slot with the test of the same name by that suffix, then runs the
    // test once for each row, with init() and cleanup() around each run.
    void FileReasonsSpeakTheLanguage_data();
    void FileReasonsSpeakTheLanguage();
    void CommandLineWinsForOneRun_data();
    void CommandLineWinsForOneRun();
};

namespace
{
// One message of the catalogue as lupdate wrote it.
struct TMessage
{
    // Text of the last <name> element read before this message; it serves to locate a fault in the
    // report.
    QString Context;
    QString Source;
    QString Translation;
    QString Type; // "unfinished", "vanished", "obsolete" or empty for a finished one
};

// Reads the messages in file order. On a file that can't be opened the list is empty; on broken
// XML it holds what was read before the fault. Both cases set error, and success leaves it
// untouched, so the caller passes an empty string and tests it before using the list.
QList<TMessage> ReadCatalogue(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    QList<TMessage> messages;
    QString context;
    QXmlStreamReader xml(&file);
    // atEnd() is also true after a parse error, so broken XML ends the loop; hasError() below
    // tells the two endings apart.
    while (!xml.atEnd())
    {
        // The catalogue is read as a flat run of start tags. A <message> opens a new entry, and
        // the <source> and <translation> that follow fill the last one; the isEmpty() checks keep
        // last() from being called on an empty list when such a tag comes first.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            messages.append({context, {}, {}, {}});
        else if (xml.name() == QLatin1String("source") && !messages.isEmpty())
            messages.last().Source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && !messages.isEmpty())
        {
            // The attribute has to be read before the text: readElementText() moves the reader on
            // to the end tag, which has no attributes. It also raises an error if it meets a child
            // element, and that comes back through error.
            messages.last().Type = xml.attributes().value(QLatin1String("type")).toString();
            messages.last().Translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        error = path + QStringLiteral(": ") + xml.errorString();
    return messages;
}

// The places (%1, %2, ...) of a text, sorted, so that a translation keeps every number the program fills in.
QStringList Places(const QString& text)
{
    // A single digit is matched, and repeats are kept: "%2 из %1" and "%1 of %2" both give %1, %2
    // and agree, while "%1 %1" against "%1" differs.
    static const QRegularExpression place(QStringLiteral("%\\d"));
    QStringList found;
    for (auto it = place.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// Looks the menu action up by object name, which stays the same in both languages, unlike its
// text. The result is null if the window has no such action.
QAction* LanguageItem(TMainForm& window, const char* name)
{
    return window.findChild<QAction*>(QString::fromLatin1(name));
}
} // namespace

// Qt Test calls this before each test function and each data row. Without the removal, a language
// chosen by an earlier test would count as remembered in the next one.
void LanguageTest::init()
{
    ProgramSettings().remove(QStringLiteral("interface/language"));
    InstallLanguage(TLanguage::Russian);
}

// Runs even when a failed check has left the test early, so a test that stops in English doesn't
// pass English on.
void LanguageTest::cleanup()
{
    InstallLanguage(TLanguage::Russian);
}

void LanguageTest::CatalogueTranslatesEveryText()
{
    // The catalogue as lupdate extracts it from today's sources, so a new text without its English shows.
    QString error;
    // The path comes from the environment. If the variable is unset the path is empty, the open
    // fails and the next check reports it.
    const QList<TMessage> messages =
        ReadCatalogue(QString::fromLocal8Bit(qgetenv("GLEM_EXTRACTED_TS")), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Without this an empty catalogue would pass, because the loop below would find nothing to
    // fault.
    QVERIFY(!messages.isEmpty());
    // Faults are gathered instead of stopping at the first, so one run lists all messages that
    // need work, at most one fault for each.
    QStringList faults;
    for (const TMessage& message : messages)
    {
        const QString where =
            message.Context + QStringLiteral(" \"") + message.Source + QStringLiteral("\": ");
        // A finished message has no type, so any type at all is a fault, even when a translation
        // is present.
        if (!message.Type.isEmpty())
            faults << where + message.Type;
        else if (message.Translation.trimmed().isEmpty())
            faults << where + QStringLiteral("empty");
        else if (Places(message.Source) != Places(message.Translation))
            faults << where + QStringLiteral("places differ in \"") + message.Translation +
                          QStringLiteral("\"");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void LanguageTest::SwitchRetranslatesOpenWindowsAtOnce()
{
    TMainForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Declared after its parent, so it is destroyed first and leaves the parent's child list. In
    // the reverse order the parent would delete an object that lives on the stack.
    TInputParmForm dialog(&window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TAutoLearnForm learning(&window);
    learning.show();
    QVERIFY(QTest::qWaitForWindowExposed(&learning));
    auto* training = window.findChild<QMenu*>(QStringLiteral("N2"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
    auto* speeds = window.findChild<QMenu*>(QStringLiteral("JogSpeedMenu"));
    auto* learnButton = learning.findChild<QPushButton*>(QStringLiteral("AutoLearnButton"));
    auto* passLabel = learning.findChild<QLabel*>(QStringLiteral("PassLabel"));
    // The lambda below dereferences these pointers, so they are checked before its first call.
    QVERIFY(training != nullptr && label != nullptr && speeds != nullptr && learnButton != nullptr &&
            passLabel != nullptr);
    // The texts of the training dialog and the jog-speed menu are set from code as well as by the forms.
    const auto codeTexts = [&] {
        // Each call reads the texts afresh from the widgets, so the same lambda serves before and
        // after a switch. Entry 2 of the speed menu is the default speed, and the last text comes
        // from a global table, which has to follow the language as well.
        return QStringList{learning.windowTitle(),
                           learnButton->text(),
                           passLabel->text(),
                           speeds->title(),
                           speeds->actions().value(2)->text(),
                           Main::ContactClassNames[JammingClass]};
    };
    const QStringList russianCodeTexts = codeTexts();
    QCOMPARE(russianCodeTexts, (QStringList{QStringLiteral("Процесс обучения..."), QStringLiteral("&Обучить"),
                                            QStringLiteral("Проход 0 · шагов 0 · 0,0 с · распознано —"),
                                            QStringLiteral("&Скорость движения"),
                                            QStringLiteral("64 шага в секунду (по умолчанию)"),
                                            QStringLiteral("Заклинивание")}));
    QCOMPARE(training->title(), QStringLiteral("&Обучение"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Макет ГЛЕМ на базе нейросети"));
    // Kept from the live label, so the switch back is compared with what the form really showed at
    // the start.
    const QString russianLabel = label->text();

    QAction* english = LanguageItem(window, "EnglishItem");
    QAction* russian = LanguageItem(window, "RussianItem");
    QVERIFY(english != nullptr && russian != nullptr);
    QVERIFY(russian->isChecked());
    english->trigger();
    // No event loop turn: the windows have their new texts when the choice returns.
    QCOMPARE(training->title(), QStringLiteral("&Training"));
    QCOMPARE(window.windowTitle(), QStringLiteral("GLEM neural network demonstrator"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set the parameters"));
    QCOMPARE(label->text(), QStringLiteral("Enter the neuron count"));
    QCOMPARE(ClassName(JammingClass), QStringLiteral("Jamming"));
    QCOMPARE(ProgramTitle(), QStringLiteral("GLEM neural network demonstrator"));
    // English numbers have a decimal point.
    QCOMPARE(
        codeTexts(),
        (QStringList{QStringLiteral("Training..."), QStringLiteral("&Train"),
                     QStringLiteral("Pass 0 · steps 0 · 0.0 s · recognised —"), QStringLiteral("&Jog speed"),
                     QStringLiteral("64 steps a second (default)"), QStringLiteral("Jamming")}));

    // The way back is tested too: a text that changes to English but can't return to Russian would
    // pass the checks above.
    russian->trigger();
    QCOMPARE(training->title(), QStringLiteral("&Обучение"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Задайте параметры"));
    QCOMPARE(label->text(), russianLabel);
    QCOMPARE(ClassName(JammingClass), QStringLiteral("Заклинивание"));
    QCOMPARE(codeTexts(), russianCodeTexts);
}

// No main window exists here. The windows have no parent and the language is changed by
// InstallLanguage() directly, so they must react to the switch itself and not to a menu handler.
void LanguageTest::SwitchRetranslatesViewWindowsAndHelp()
{
    TEvaluationForm check;
    check.show();
    QVERIFY(QTest::qWaitForWindowExposed(&check));
    THelpForm help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    auto* classes = check.findChild<QTableWidget*>(QStringLiteral("ClassTable"));
    auto* chart = check.findChild<QChartView*>(QStringLiteral("ProgressChart"));
    auto* accuracy = check.findChild<QLabel*>(QStringLiteral("AccuracyLabel"));
    auto* page = help.findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    QVERIFY(classes != nullptr && chart != nullptr && accuracy != nullptr && page != nullptr);
    // The header items are looked up again in each call, so it doesn't matter if a switch replaces
    // them with new ones.
    const auto texts = [&] {
        return QStringList{check.windowTitle(),
                           classes->horizontalHeaderItem(0)->text(),
                           classes->verticalHeaderItem(JammingClass)->text(),
                           chart->chart()->title(),
                           accuracy->text(),
                           help.windowTitle()};
    };
    const QStringList russian{QStringLiteral("Проверка сети"),
                              QStringLiteral("Примеров"),
                              QStringLiteral("Заклинивание"),
                              QStringLiteral("Верно распознано по проходам обучения"),
                              QStringLiteral("В выборке нет примеров с метками 0–4"),
                              QStringLiteral("Справка")};
    QCOMPARE(texts(), russian);
    QVERIFY(page->toPlainText().contains(QStringLiteral("Урок в десять шагов")));

    QVERIFY(InstallLanguage(TLanguage::English));
    // The texts set from code change with those of the form, and the help shows its English page with
    // the numbers filled in, a decimal point in place of the comma.
    QCOMPARE(texts(),
             (QStringList{QStringLiteral("Network check"), QStringLiteral("Samples"),
                          QStringLiteral("Jamming"), QStringLiteral("Recognised correctly by training pass"),
                          QStringLiteral("No samples in the set are labelled 0–4"), QStringLiteral("Help")}));
    const QString english = page->toPlainText();
    QVERIFY(english.contains(QStringLiteral("A lesson in ten steps")));
    // "{{" opens a placeholder in the help page; one left in the text means a number was not
    // filled in.
    QVERIFY(!english.contains(QStringLiteral("{{")));
    QVERIFY(english.contains(QStringLiteral("Jammed on the left")));
    // The point is required between the digits: "0.75 pixels" matches, "0,75 pixels" does not.
    static const QRegularExpression step(QStringLiteral("moves the peg by \\d+\\.\\d+ pixels"));
    QVERIFY2(step.match(english).hasMatch(), qPrintable(english.left(2000)));

    QVERIFY(InstallLanguage(TLanguage::Russian));
    QCOMPARE(texts(), russian);
    QVERIFY(page->toPlainText().contains(QStringLiteral("Урок в десять шагов")));
}

void LanguageTest::ToolkitButtonsFollowTheLanguage()
{
    // init() has installed Russian, so starting with English makes both steps a real change.
    const std::pair<TLanguage, const char*> cases[] = {{TLanguage::English, "&Yes"},
                                                       {TLanguage::Russian, "&Да"}};
    for (const auto& [language, yes] : cases)
    {
        QVERIFY(InstallLanguage(language));
        // A new box is built for each language and never shown. This checks the text a button gets
        // on creation, not the retranslation of an open box.
        QMessageBox box(QMessageBox::Question, ProgramTitle(), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(yes));
    }
}

void LanguageTest::ChoiceIsRememberedAndDefaultsToRussian()
{
    QCOMPARE(LoadLanguage(), TLanguage::Russian);
    TMainForm window;
    LanguageItem(window, "EnglishItem")->trigger();
    QCOMPARE(LoadLanguage(), TLanguage::English);
    // Pins the stored code itself. LoadLanguage() alone would still agree if saving and loading
    // both changed to another code.
    QCOMPARE(ProgramSettings().value(QStringLiteral("interface/language")).toString(), QStringLiteral("en"));
    // A new window starts with the check mark on the remembered language.
    TMainForm next;
    QVERIFY(LanguageItem(next, "EnglishItem")->isChecked());
    LanguageItem(next, "RussianItem")->trigger();
    QCOMPARE(LoadLanguage(), TLanguage::Russian);
    // A stored text that names no language counts as none.
    ProgramSettings().setValue(QStringLiteral("interface/language"), QStringLiteral("de"));
    QCOMPARE(LoadLanguage(), TLanguage::Russian);
}

void LanguageTest::FileReasonsSpeakTheLanguage_data()
{
    QTest::addColumn<TLanguage>("language");
    // Both enums travel through the table as int and are cast back in the test.
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("expected");
    QTest::addColumn<quint64>("amount");
    QTest::addColumn<QString>("reason");
    const int comma = static_cast<int>(FileProblem::CommaForPoint);
    // These rows pass an expectation too, but the expected reason doesn't mention it: the amount
    // takes its place. The comma rows do the opposite and pass an amount of 0.
    const int memory = static_cast<int>(FileProblem::OutOfMemory);
    const int reading = static_cast<int>(FileExpectation::Reading);
    QTest::newRow("comma, ru") << TLanguage::Russian << comma << reading << quint64(0)
                               << "строка 2, столбец 9: запятая стоит там, где должна быть десятичная точка "
                                  "(ожидалось: показание датчика, десятичное число)";
    QTest::newRow("comma, en") << TLanguage::English << comma << reading << quint64(0)
                               << "line 2, column 9: a comma stands where a decimal point belongs "
                                  "(expected: a sensor reading, a decimal number)";
    // English counts only 1 as singular and groups thousands with commas.
    QTest::newRow("1 sample, en") << TLanguage::English << memory << reading << quint64(1)
                                  << "line 2, column 9: not enough memory for 1 sample";
    QTest::newRow("21 samples, en") << TLanguage::English << memory << reading << quint64(21)
                                    << "line 2, column 9: not enough memory for 21 samples";
    // Russian goes by the last digit here: 21 ends in 1 and takes the singular "примера", where
    // English has the plural "samples".
    QTest::newRow("21 samples, ru") << TLanguage::Russian << memory << reading << quint64(21)
                                    << "строка 2, столбец 9: не хватает памяти для 21 примера";
    QTest::newRow("4000000 samples, en") << TLanguage::English << memory << reading << quint64(4000000)
                                         << "line 2, column 9: not enough memory for 4,000,000 samples";
}

void LanguageTest::FileReasonsSpeakTheLanguage()
{
    QFETCH(TLanguage, language);
    QFETCH(int, problem);
    QFETCH(int, expected);
    QFETCH(quint64, amount);
    QFETCH(QString, reason);
    // The language has to be in place before FileErrorReason() is called, since the text is built
    // in that call.
    QVERIFY(InstallLanguage(language));
    TFileError error;
    error.Problem = static_cast<FileProblem>(problem);
    error.Expected = static_cast<FileExpectation>(expected);
    error.Line = 2;
    error.Column = 9;
    error.Amount = amount;
    QCOMPARE(FileErrorReason(error), reason);
}

void LanguageTest::CommandLineWinsForOneRun_data()
{
    QTest::addColumn<QString>("remembered");
    // Tells a missing option from an empty code. Both have code "", but without the option the
    // remembered language applies, while an empty code is refused.
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("expected"); // a TLanguage, or -1 for a refused code
    QTest::newRow("none given, English remembered")
        << "en" << false << "" << static_cast<int>(TLanguage::English);
    QTest::newRow("none given, nothing remembered")
        << "" << false << "" << static_cast<int>(TLanguage::Russian);
    QTest::newRow("en over Russian") << "ru" << true << "en" << static_cast<int>(TLanguage::English);
    QTest::newRow("ru over English") << "en" << true << "ru" << static_cast<int>(TLanguage::Russian);
    QTest::newRow("upper case") << "" << true << "EN" << static_cast<int>(TLanguage::English);
    // A refused code doesn't fall back to the remembered English; the result is no language at
    // all.
    QTest::newRow("unknown code") << "en" << true << "de" << -1;
    QTest::newRow("empty code") << "en" << true << "" << -1;
}

void LanguageTest::CommandLineWinsForOneRun()
{
    QFETCH(QString, remembered);
    QFETCH(bool, given);
    QFETCH(QString, code);
    QFETCH(int, expected);
    // An empty value stands for nothing remembered, so the key is left missing, as init() made it,
    // and not stored as an empty text.
    if (!remembered.isEmpty())
        ProgramSettings().setValue(QStringLiteral("interface/language"), remembered);
    const std::optional<TLanguage> language = StartupLanguage(given, code);
    QCOMPARE(language ? static_cast<int>(*language) : -1, expected);
    // The command line's language is not remembered.
    QCOMPARE(ProgramSettings().value(QStringLiteral("interface/language")).toString(), remembered);
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
