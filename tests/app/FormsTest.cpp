/*
 * Builds the program's windows, shows them on the real platform and measures their texts, titles,
 * positions and legend in pixels. A table of factories drives the checks that cover all the forms:
 * the data functions pass an index into it, and each test builds a fresh window from that entry.
 * The fault helpers return an empty string for a text that fits and a description otherwise, so a
 * test can gather the descriptions into one message. The functions share the process's current
 * folder and installed language, so the test that switches the language puts Russian back.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "app/AboutForm.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "net/forms/Autolearn.h"
#include "net/forms/InputParm.h"
#include "net/forms/NetParamsForm.h"
#include "samples/forms/Config.h"
#include "samples/forms/InputNumbElem.h"
#include "samples/forms/Learn.h"

// Every window as it is drawn with the fonts of this machine: each text whole and readable inside its
// box, each title exactly its caption, each window where its form puts it.
class FormsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void TextsAreWholeAndReadable_data();
    void TextsAreWholeAndReadable();
    void TitlesAreTheCaptions_data();
    void TitlesAreTheCaptions();
    void WindowsOpenAtTheirFormPositions();
    void SeparatorsAreNamedAfterTheirPlaces();
    void FinishedLabelLeavesTheLegendFree();
    void ToolkitSpeaksRussian();

  private:
    // Becomes the current directory in initTestCase and is deleted from disk when the test object
    // is destroyed.
    QTemporaryDir Folder;
};

namespace
{
// The smallest text height, in pixels, that a reader can take in at a glance.
constexpr int ReadableHeight = 11;

using TFactory = std::function<QWidget*()>;

// One window under test; rows refer to it by its index in FormCases, so only an int passes through
// the data table.
struct TFormCase
{
    const char* Name;
    // Returns a new window that the caller owns; the tests put it straight into a unique_ptr.
    TFactory Make;
    const char* Caption;
};

// The table is initialised before main creates the QApplication, when no widget may exist yet, so
// it holds functions that build the windows and not the windows themselves.
const TFormCase FormCases[] = {
    {"main window", [] { return static_cast<QWidget*>(new TMainForm); }, "Макет ГЛЕМ на базе нейросети"},
    {"about box", [] { return static_cast<QWidget*>(new TAboutBox); }, "О программе"},
    {"network size", [] { return static_cast<QWidget*>(new TInputParmForm); }, "Задайте параметры"},
    {"training", [] { return static_cast<QWidget*>(new TAutoLearnForm); }, "Процесс обучения..."},
    {"sensor settings", [] { return static_cast<QWidget*>(new TConfigForm); }, "Настройки"},
    {"set length", [] { return static_cast<QWidget*>(new TInputNumbElemForm); }, "Введите длину выборки"},
    {"labelling", [] { return static_cast<QWidget*>(new TLearnForm); }, "Задайте состояние манипулятора"},
    {"training parameters",
     [] {
         return static_cast<QWidget*>(new TNetParamsForm(TNetParams{0, 2.0f, 0.01f, 0.9f, 0.0001f}));
     },
     "Параметры обучения"},
};

// What the training dialog's label can say.
const QString TrainingOutcomes[] = {
    QStringLiteral("Обучение завершено"),
    QStringLiteral("Обучение разошлось"),
    QStringLiteral("Не хватает памяти для обучения"),
    QStringLiteral("В выборке нет примеров для обучения"),
    QStringLiteral("Обучение остановлено"),
    QStringLiteral("Достигнут предел проходов"),
};

// A caption as drawn: the mnemonic marks are not shown.
QString Shown(QString text)
{
    // The doubled mark is parked as \x01 first, since the next line would otherwise delete both of
    // its characters. "A && &B" becomes "A \x01 &B", then "A \x01 B", and ends as "A & B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// What is wrong with one line of text drawn in the box with the alignment, or an empty text when the
// ink of every glyph lies inside the box and the font is tall enough to read.
// The text laid out in box by the alignment must have its ink inside clip, the box itself unless given.
QString LineFault(const QWidget* widget, const QString& text, const QRect& box, Qt::Alignment alignment,
                  std::optional<QRect> clip = std::nullopt)
{
    const QFontMetrics metrics = widget->fontMetrics();
    if (metrics.height() < ReadableHeight)
        return QStringLiteral("font %1 px high").arg(metrics.height());
    // The line's rectangle keeps its full size even when it is larger than the box, so an overflow
    // shows up as a position outside it. A 120 px text centred in a 100 px box starts 10 px left
    // of the box.
    const QRect line = QStyle::alignedRect(Qt::LeftToRight, alignment,
                                           QSize(metrics.horizontalAdvance(text), metrics.height()), box);
    // tightBoundingRect measures from the baseline, with negative y above it, so the ink is moved
    // down by the ascent as well. With the line's top at 5 and an ascent of 12 the baseline is at
    // 17, and ink whose top is -9 begins at 8.
    const QRect ink = metrics.tightBoundingRect(text).translated(line.left(), line.top() + metrics.ascent());
    if (!clip.value_or(box).contains(ink))
        return QStringLiteral("ink %1,%2 %3x%4 outside box %5,%6 %7x%8 in %9")
            .arg(ink.x())
            .arg(ink.y())
            .arg(ink.width())
            .arg(ink.height())
            .arg(box.x())
            .arg(box.y())
            .arg(box.width())
            .arg(box.height())
            .arg(QFontInfo(widget->font()).family() + QStringLiteral(" ") +
                 QString::number(QFontInfo(widget->font()).pixelSize()) + QStringLiteral(" px"));
    return {};
}

QString LabelFault(const QLabel* label)
{
    // A label that shows a picture or nothing has no text to measure and counts as free of faults.
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return {};
    const QRect box = label->contentsRect();
    if (label->wordWrap())
    {
        // Wrapped text does not go through LineFault, which lays out a single line, so the font
        // height is checked here too and then the height the text needs at the label's present
        // width.
        if (label->fontMetrics().height() < ReadableHeight)
            return QStringLiteral("font %1 px high").arg(label->fontMetrics().height());
        const int needed = label->heightForWidth(box.width());
        return needed <= box.height() ? QString() : QStringLiteral("needs %1 px of height").arg(needed);
    }
    // A label's indent moves its text in from the side it is aligned to.
    QRect textBox = box;
    // Only a positive indent counts, since a negative one leaves the distance to Qt. The indent
    // moves where the text starts, but the ink may still use the whole contents rectangle, which
    // is why box is passed as the clip.
    if (label->indent() > 0 && (label->alignment() & Qt::AlignLeft))
        textBox.setLeft(box.left() + label->indent());
    return LineFault(label, Shown(label->text()), textBox, label->alignment(), box);
}

QString ButtonFault(const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return {};
    // initFrom copies only the state common to all widgets, so the text is set separately before
    // the style is asked for the contents rectangle.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // A radio button's text is left-aligned beside its indicator. Any other button is measured as
    // a push button, with its text centred.
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    const QRect box = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, button);
    return LineFault(button, Shown(button->text()), box,
                     radio ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
}

// The title must fit a strip one font height tall at the top of the group. A group 200 px wide
// leaves 188 px for it.
QString GroupFault(const QGroupBox* group)
{
    const QFontMetrics metrics = group->fontMetrics();
    // The title sits on the frame, with a few pixels of the frame's line on either side.
    const QRect box = group->rect().adjusted(6, 0, -6, 0);
    return LineFault(group, Shown(group->title()), QRect(box.left(), 0, box.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop);
}
} // namespace

void FormsTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    // Relative paths resolve inside the temporary folder from here on, so this has to happen
    // before the first window is built.
    QVERIFY(QDir::setCurrent(Folder.path()));
}

void FormsTest::TextsAreWholeAndReadable_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<TLanguage>("language");
    // Eight forms in two languages give 16 rows.
    for (const TLanguage language : {TLanguage::Russian, TLanguage::English})
        for (int i = 0; i < static_cast<int>(std::size(FormCases)); ++i)
            QTest::addRow("%s, %s", FormCases[i].Name, qPrintable(LanguageCode(language))) << i << language;
}

void FormsTest::TextsAreWholeAndReadable()
{
    QFETCH(int, form);
    QFETCH(TLanguage, language);
    // The language is set before the window is built, so texts assigned in its constructor are
    // already translated.
    QVERIFY(InstallLanguage(language));
    // A failing QVERIFY returns from the function at once, and the guard restores Russian on that
    // path too. It is declared before the window and therefore runs after the window is destroyed.
    const auto russianAgain = qScopeGuard([] { InstallLanguage(TLanguage::Russian); });
    std::unique_ptr<QWidget> window(FormCases[form].Make());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Texts that appear later are measured too.
    if (auto* training = window->findChild<QLabel*>(QStringLiteral("AutoLearnLabel")))
    {
        // The label keeps the last outcome afterwards, and the sweep over all labels below
        // measures it again with that text.
        for (const QString& text : TrainingOutcomes)
        {
            training->setText(text);
            const QString fault = LabelFault(training);
            QVERIFY2(fault.isEmpty(), qPrintable(text + QStringLiteral(": ") + fault));
        }
    }
    if (auto* recognized = window->findChild<QLabel*>(QStringLiteral("RecognizeLabel")))
    {
        for (int i = 0; i < ContactClassCount; ++i)
        {
            recognized->setText(Main::ContactClassNames[i]);
            const QString fault = LabelFault(recognized);
            QVERIFY2(fault.isEmpty(), qPrintable(recognized->text() + QStringLiteral(": ") + fault));
        }
        // Replaces the last class name, so the sweep below measures the label with this text.
        recognized->setText(QStringLiteral("Выход нейросети"));
    }

    // The file dialogs the window keeps hidden are windows of their own, measured when they are shown.
    const auto inWindow = [&window](const QWidget* widget) { return widget->window() == window.get(); };
    QStringList faults;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (const QString fault = LabelFault(label); !fault.isEmpty() && inWindow(label))
            faults << label->objectName() + QStringLiteral(" \"") + label->text() + QStringLiteral("\": ") +
                          fault;
    // Buttons without an object name are measured, but their faults are dropped, as are those of
    // buttons in another window.
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (const QString fault = ButtonFault(button);
            !fault.isEmpty() && !button->objectName().isEmpty() && inWindow(button))
            faults << button->objectName() + QStringLiteral(" \"") + button->text() + QStringLiteral("\": ") +
                          fault;
    for (const QGroupBox* group : window->findChildren<QGroupBox*>())
        if (const QString fault = GroupFault(group); !fault.isEmpty() && inWindow(group))
            faults << group->objectName() + QStringLiteral(" \"") + group->title() + QStringLiteral("\": ") +
                          fault;
    // The faults are gathered and checked once, so a failing row lists every text that does not
    // fit and not just the first.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void FormsTest::TitlesAreTheCaptions_data()
{
    // The rows carry no language: the expected captions are Russian, which
    // TextsAreWholeAndReadable leaves installed when it ends.
    QTest::addColumn<int>("form");
    for (int i = 0; i < static_cast<int>(std::size(FormCases)); ++i)
        QTest::newRow(FormCases[i].Name) << i;
}

void FormsTest::TitlesAreTheCaptions()
{
    QFETCH(int, form);
    std::unique_ptr<QWidget> window(FormCases[form].Make());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QString::fromUtf8(FormCases[form].Caption));
    // The native window has its own copy of the title, and windowHandle() is null until that
    // window is created, so this has to follow show().
    QCOMPARE(window->windowHandle()->title(), QString::fromUtf8(FormCases[form].Caption));
    // A display name would be added to every title by the desktop's window manager.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

void FormsTest::WindowsOpenAtTheirFormPositions()
{
    TMainForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), QPoint(189, 165));
    // The box is declared after its parent and so destroyed first. In the opposite order the
    // parent would delete a child that lives on the stack.
    TAboutBox about(&window);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // For a top-level window pos() is in screen coordinates and includes the frame, while size()
    // leaves the frame out.
    QCOMPARE(about.pos(), QPoint(297, 217));
    QCOMPARE(about.size(), QSize(273, 174));
}

void FormsTest::SeparatorsAreNamedAfterTheirPlaces()
{
    TMainForm window;
    // Each pair is a separator's object name and the object name of the action that must come
    // right after it.
    const std::pair<const char*, const char*> separators[] = {
        {"N1", "FileExitItem"},
        {"N13", "N11"},
        {"N8", "N6"},
    };
    for (const auto& [name, next] : separators)
    {
        const auto* separator = window.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(separator != nullptr && separator->isSeparator(), name);
        // The separator has to be a child of the menu that shows it, since the menu is found
        // through the parent.
        const auto* menu = qobject_cast<QMenu*>(separator->parent());
        QVERIFY(menu != nullptr);
        const QList<QAction*> actions = menu->actions();
        const qsizetype at = actions.indexOf(separator);
        // indexOf gives -1 when the menu does not list the separator, and a separator in last
        // place has no successor to read. At index 3 the menu needs at least five actions.
        QVERIFY(at >= 0 && at + 1 < actions.size());
        QCOMPARE(actions[at + 1]->objectName(), QString::fromLatin1(next));
    }
}

void FormsTest::FinishedLabelLeavesTheLegendFree()
{
    TAutoLearnForm dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("AutoLearnLabel"));
    auto* view = dialog.findChild<QChartView*>(QStringLiteral("Chart1"));
    QVERIFY(label != nullptr && view != nullptr);
    // The longest value the legend shows: six digits, a sign and an exponent.
    dialog.Series1->append(0.0, -9.66665e-05);
    dialog.Series1->setName(TAutoLearnForm::LegendText(-9.66665e-05));
    // Lets the chart lay out its legend for the longer series name before the geometry is read.
    QApplication::processEvents();

    // The legend's rectangle goes from chart to scene, then to the view, then to the dialog, so
    // that it can be compared with the label's text in the same coordinates.
    const QRectF legendInScene = view->chart()->mapRectToScene(view->chart()->legend()->geometry());
    const QRect legend =
        view->mapFromScene(legendInScene).boundingRect().translated(view->mapTo(&dialog, QPoint(0, 0)));
    // An empty rectangle intersects nothing, so without this check the loop below would pass
    // without testing anything.
    QVERIFY(!legend.isEmpty());
    for (const QString& outcome : TrainingOutcomes)
    {
        label->setText(outcome);
        // The label wraps its text into the space left of the legend.
        const QRect text =
            label->fontMetrics()
                .boundingRect(label->contentsRect(), static_cast<int>(label->alignment()) | Qt::TextWordWrap,
                              label->text())
                .translated(label->mapTo(&dialog, QPoint(0, 0)));
        // Rectangles that merely touch do not intersect: text whose last column is 199 passes
        // beside a legend that starts at 200.
        QVERIFY2(!text.intersects(legend),
                 qPrintable(outcome + QStringLiteral(": text %1,%2 %3x%4, legend %5,%6 %7x%8")
                                          .arg(text.x())
                                          .arg(text.y())
                                          .arg(text.width())
                                          .arg(text.height())
                                          .arg(legend.x())
                                          .arg(legend.y())
                                          .arg(legend.width())
                                          .arg(legend.height())));
    }
}

void FormsTest::ToolkitSpeaksRussian()
{
    // The translations must be loaded before the message box is made, because its standard buttons
    // get their texts on creation.
    QVERIFY(LoadToolkitTranslations(*qApp));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Макет ГЛЕМ на базе нейросети"),
                    QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The box is never shown, as the button texts can be read without that. Shown drops the
    // mnemonic mark, so "&Да" would compare equal to "Да".
    QCOMPARE(Shown(box.button(QMessageBox::Yes)->text()), QStringLiteral("Да"));
    QCOMPARE(Shown(box.button(QMessageBox::No)->text()), QStringLiteral("Нет"));
    QCOMPARE(Shown(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Отмена"));
}

QTEST_MAIN(FormsTest)
#include "FormsTest.moc"
