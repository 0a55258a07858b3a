/*
 * Opens the program's dialogs one after another, answers them with key presses and mouse clicks,
 * and checks what they leave behind in the network, the sample set, the sensor settings and their
 * own widgets. A command's dialog keeps the test inside the call that opened it, so its answers
 * are queued on a TModalDriver first, then the command is triggered, and Pending() at zero
 * afterwards shows that the queued steps were used up. Other tests build a dialog themselves, show
 * it without a modal loop and work on it directly. The program's state lies in global objects,
 * several of which are reset before each row, together with a new main window.
 */
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QValueAxis>
#include <functional>
#include <memory>

#include "ModalDriver.h"
#include "app/AboutForm.h"
#include "app/ClassColors.h"
#include "app/ClassLegend.h"
#include "app/EvaluationForm.h"
#include "app/Main.h"
#include "app/ProgramSettings.h"
#include "app/ViewWindows.h"
#include "forms/FormFrame.h"
#include "forms/PassAxis.h"
#include "net/Layer.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "net/forms/InputParm.h"
#include "net/forms/NetParamsForm.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "samples/forms/Config.h"
#include "samples/forms/InputNumbElem.h"
#include "samples/forms/Learn.h"
#include "scene/Peg.h"

// The dialogs, each opened by its command of the main window and answered as a user would.
class DialogsTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test finds these three by name: initTestCase runs once before the tests, init before and
    // cleanup after each row of each test. They have to stay private slots with exactly these
    // names to be called.
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the slot named without that ending,
    // which then runs once per row and takes the row's values with QFETCH.
    void NetworkSizeIsTakenWhenTheEntryIsLeft_data();
    void NetworkSizeIsTakenWhenTheEntryIsLeft();
    void NewNetworkHasTheConfirmedSize();
    void NewNetworkDialogClosedWithoutCountKeepsTheNetwork();
    void LabellingPreselectsTheClassOfTheScene_data();
    void LabellingPreselectsTheClassOfTheScene();
    void LabellingAddsTheChosenClassWithAFreshReading();
    void LabellingClosedWithTheCloseBoxAddsNothing();
    void Generation_data();
    void Generation();
    void SettingsDialog_data();
    void SettingsDialog();
    void SettingsFromGlobalConfigAtStartUp();
    void AboutBoxShowsTheIconAndCloses();

    void TrainingIsPausedContinuedSteppedAndStopped();
    void TrainingStopsAtThePassLimit_data();
    void TrainingStopsAtThePassLimit();
    void TrainingChartKeepsTheCurveOnItsAxes();
    void TrainingControlsExplainThemselves();
    void ClassLegendFillsEachSquareWithItsOwnTint();
    void PassIntervalsAreRoundNumbers();
    void PassAxesShowWholePassesOnly();
    void DialogTitlesFitTheirWindows_data();
    void DialogTitlesFitTheirWindows();
    void EscapeClosesEveryDialog_data();
    void EscapeClosesEveryDialog();
    void EnterPressesOk_data();
    void EnterPressesOk();
    void FileDialogsShowTheirFormsFilters_data();
    void FileDialogsShowTheirFormsFilters();

  private:
    // Serves as the current folder and as the place of the user settings for the whole run, so
    // relative names such as global.cfg resolve inside it. It is removed with the test object.
    QTemporaryDir Folder;
    // Made in init and deleted in cleanup. It also owns the dialogs that tests look up as its
    // children, so pointers to those are valid for one row at most.
    TMainForm* Window = nullptr;
};

namespace
{
// Finds a descendant at any depth by its object name and type. A miss ends the whole test program
// through qFatal instead of failing one test, so callers use the result without checking it for
// null; renaming a widget in a form shows up here at run time, not when compiling.
template <class T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no child %s", name);
    return child;
}

// Types the text into the entry and moves the focus on with Tab.
void EnterAndLeave(QLineEdit* edit, const QString& text)
{
    // An empty text types nothing, so after clear() the Tab leaves an empty entry, which is what
    // the rows named "empty" need. The Tab matters as much as the text: the dialog reads the entry
    // when the focus leaves it.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The step that closes a dialog with its close box, leaving it neither accepted nor confirmed.
TModalDriver::TStep CloseBox()
{
    return [](QWidget* modal) { modal->close(); };
}
// The step that answers the "Введите число больше 0" message with OK and counts it in shown.
TModalDriver::TStep NumberMessage(int& shown)
{
    // The counter is held by reference and has to outlive the driver. A failed check returns from
    // this step alone, not from the test, and shown then stays as it was, so the test's later
    // comparison of shown counts just the messages with the expected text.
    return [&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), QStringLiteral("Введите число больше 0"));
        ++shown;
        box->button(QMessageBox::Ok)->click();
    };
}
} // namespace

void DialogsTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
    // The settings of a test run stay apart from the user's and from every other test program's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
    // Comes after setPath, because a new path applies to QSettings objects made from then on and
    // not to those that exist already.
    ProgramSettings().clear();
}

// Peg, LearnPattern and SensorErrors outlive a window, so what one row left in them would leak
// into the next. global.cfg has to go before the window is made, since the main form reads it
// while starting up. RecognitionSystem is not reset here: a test that depends on the network's
// size calls NewNet itself.
void DialogsTest::init()
{
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    QFile::remove(QStringLiteral("global.cfg"));
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
}

void DialogsTest::cleanup()
{
    delete Window;
    Window = nullptr;
}

// Each refused entry costs one message, and a count of 0 means that nothing was accepted.
// 3000000000 lies above 2147483647, the largest 32-bit int, and is refused like text. The last row
// enters 25 and then x: the second entry brings a message but leaves the 25 in place.
void DialogsTest::NetworkSizeIsTakenWhenTheEntryIsLeft_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("messages");
    QTest::newRow("25") << QStringList{"25"} << 25 << 0;
    QTest::newRow("letters") << QStringList{"abc"} << 0 << 1;
    QTest::newRow("empty") << QStringList{""} << 0 << 1;
    QTest::newRow("zero") << QStringList{"0"} << 0 << 1;
    QTest::newRow("negative") << QStringList{"-3"} << 0 << 1;
    QTest::newRow("too large for 32 bits") << QStringList{"3000000000"} << 0 << 1;
    QTest::newRow("25, then x") << QStringList{"25", "x"} << 25 << 1;
}

void DialogsTest::NetworkSizeIsTakenWhenTheEntryIsLeft()
{
    QFETCH(QStringList, entries);
    QFETCH(int, count);
    QFETCH(int, messages);
    TInputParmForm dialog(Window);
    dialog.show();
    dialog.activateWindow();
    // The focus moves between entries only in the active window, and activateWindow merely asks
    // for that, so the test waits until the request has taken effect.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    int shown = 0;
    TModalDriver driver;
    // One answer per expected message, queued before the typing because the message comes up while
    // the Tab is being handled. A message that fails to appear leaves shown below messages.
    for (int i = 0; i < messages; ++i)
        driver.Then(NumberMessage(shown));
    for (const QString& entry : entries)
        EnterAndLeave(Child<QLineEdit>(&dialog, "InputParmEdit"), entry);
    QCOMPARE(shown, messages);
    QCOMPARE(dialog.HiddenCount, count);
}

void DialogsTest::NewNetworkHasTheConfirmedSize()
{
    TModalDriver driver;
    // Queued before trigger(), which does not return until the dialog is closed. The step types
    // the number and clicks the button without pressing Tab, so confirming with the button has to
    // take the entry too.
    driver.Then([](QWidget* modal) {
        auto* edit = Child<QLineEdit>(modal, "InputParmEdit");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("25"));
        QTest::mouseClick(Child<QPushButton>(modal, "InputParmButton"), Qt::LeftButton);
    });
    Child<QAction>(Window, "FileNewItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    // The typed 25 must arrive as the neuron count of layer 1. The empty file name below shows
    // that a new network is not tied to a file from an earlier load or save.
    QCOMPARE(RecognitionSystem.GetNet()->GetLayer(1)->NeuronCount, 25u);
    QVERIFY(RecognitionSystem.GetNetFileName().empty());
}

void DialogsTest::NewNetworkDialogClosedWithoutCountKeepsTheNetwork()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    // The pointer itself is kept for comparison: a dialog closed without a count must leave this
    // very network object in place, not swap it for another one of the same size.
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    TModalDriver driver;
    driver.Then(CloseBox());
    Child<QAction>(Window, "FileNewItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet(), net);

    // Typed but never confirmed by leaving the entry: still no count.
    driver.Then([](QWidget* modal) {
        // Without a Tab the entry keeps the focus until the dialog closes, so the 12 stands in the
        // entry but has not been taken as the count.
        QTest::keyClicks(Child<QLineEdit>(modal, "InputParmEdit"), QStringLiteral("12"));
        modal->close();
    });
    Child<QAction>(Window, "FileNewItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet(), net);
}

// The state travels as an int and is cast back in the test. The rows mix left and right states,
// since both sides of a contact share one class. Free, on the surface and completed all lead to
// item 0, so that button also stands for states that have no class of their own.
void DialogsTest::LabellingPreselectsTheClassOfTheScene_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("item");
    QTest::newRow("free") << int(ContactState::NoContact) << "LearnItem0";
    QTest::newRow("on the surface") << int(ContactState::RightSurface) << "LearnItem0";
    QTest::newRow("chamfer") << int(ContactState::LeftChamfer) << "LearnItem1";
    QTest::newRow("one-point") << int(ContactState::RightOnePoint) << "LearnItem2";
    QTest::newRow("two-point") << int(ContactState::LeftTwoPoint) << "LearnItem3";
    QTest::newRow("jamming") << int(ContactState::RightJamming) << "LearnItem4";
    QTest::newRow("completed") << int(ContactState::LeftCompleted) << "LearnItem0";
}

void DialogsTest::LabellingPreselectsTheClassOfTheScene()
{
    QFETCH(int, state);
    QFETCH(QString, item);
    // Has to be set before the dialog is made, because the radio button is checked straight after
    // construction with no event in between.
    Peg.ReportedState = static_cast<ContactState>(state);
    TLearnForm dialog(Window);
    QVERIFY(dialog.findChild<QRadioButton*>(item)->isChecked());
    // Preselecting is not choosing: in the two-point row LearnItem3 is already checked while
    // ChosenClass is still 0. That difference is what lets a closed dialog add nothing.
    QCOMPARE(dialog.ChosenClass, 0);
}

void DialogsTest::LabellingAddsTheChosenClassWithAFreshReading()
{
    // Enter acts as "&Добавить" and takes the preselected two-point class.
    Peg.ReportedState = ContactState::LeftTwoPoint;
    TModalDriver driver;
    // The key goes to the dialog itself and no button is touched, so the class added is the
    // preselected one and the default button does the work.
    driver.Then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    QTest::mouseClick(Child<QPushButton>(Window, "LearnButton"), Qt::LeftButton);
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(LearnPattern.Count(), 1u);
    QCOMPARE(LearnPattern.Samples()[0].Label, TwoPointClass);
    // The expected value is a second reading of the same state with the spreads in force. The
    // comparison relies on the reading repeating itself, which is why it is made with SensorErrors
    // as init cleared it.
    const SensorReading twoPoint =
        RecognitionSystem.Sensor.Read(ContactState::LeftTwoPoint, SensorErrors.GetSpreads());
    QCOMPARE(LearnPattern.Samples()[0].Reading.Fx, twoPoint.Fx);

    // Jamming chosen for a free peg: the class as chosen, the reading of no contact.
    Peg.ReportedState = ContactState::NoContact;
    driver.Then([](QWidget* modal) {
        Child<QRadioButton>(modal, "LearnItem4")->click();
        QTest::mouseClick(Child<QPushButton>(modal, "ChooseButton"), Qt::LeftButton);
    });
    // The handler is called directly this time; the click on the button itself was covered by the
    // first half.
    Window->LearnButtonClick();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(LearnPattern.Count(), 2u);
    QCOMPARE(LearnPattern.Samples()[1].Label, JammingClass);
    QCOMPARE(LearnPattern.Samples()[1].Reading.Fx, 0.0f);
    QCOMPARE(LearnPattern.Samples()[1].Reading.Fz, 0.0f);
    QCOMPARE(LearnPattern.Samples()[1].Reading.My, 0.0f);
}

void DialogsTest::LabellingClosedWithTheCloseBoxAddsNothing()
{
    // With the peg jammed a class other than 0 is preselected, so an added sample would show that
    // closing the dialog had taken the preselection for an answer.
    Peg.ReportedState = ContactState::LeftJamming;
    TModalDriver driver;
    driver.Then(CloseBox());
    Window->LearnButtonClick();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(LearnPattern.Count(), 0u);
}

void DialogsTest::Generation_data()
{
    QTest::addColumn<QString>("entry"); // typed before "&OK"; none closes with the close box
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("count"); // samples afterwards; -1 for the set as it was
    QTest::addColumn<bool>("message");
    QTest::newRow("3") << "3" << false << 3 << false;
    // Zero and negative numbers are valid answers here and empty the set without a message, unlike
    // the network size, where the same entries are refused. Only text that is no number brings the
    // message and keeps the set.
    QTest::newRow("0 empties") << "0" << false << 0 << false;
    QTest::newRow("negative empties") << "-2" << false << 0 << false;
    QTest::newRow("letters keep the set") << "abc" << false << -1 << true;
    QTest::newRow("empty keeps the set") << "" << false << -1 << true;
    QTest::newRow("close box keeps the set") << "7" << true << -1 << false;
}

// Starts from five samples saved under a name, so that a kept set and a replaced one differ in two
// ways: the kept one still has five samples and its file name, the replaced one has the new count
// and no file name.
void DialogsTest::Generation()
{
    QFETCH(QString, entry);
    QFETCH(bool, closeBox);
    QFETCH(int, count);
    QFETCH(bool, message);
    const std::string named = Folder.filePath(QStringLiteral("kept.pat")).toStdString();
    LearnPattern.Generate(5);
    QCOMPARE(LearnPattern.SaveToFile(named), 0);
    // A copy, not a reference, so the old readings are still there to compare with after the
    // command has run.
    const std::vector<TPatternElem> before = LearnPattern.Samples();

    int messagesShown = 0;
    TModalDriver driver;
    driver.Then([entry, closeBox](QWidget* modal) {
        QTest::keyClicks(Child<QLineEdit>(modal, "InputNumbElemEdit"), entry);
        if (closeBox)
            modal->close();
        else
            QTest::mouseClick(Child<QPushButton>(modal, "InputNumElemButton"), Qt::LeftButton);
    });
    // Queued after the dialog's own step, because the message is the answer to the button pressed
    // in that step and the steps are used in the order they were added.
    if (message)
        driver.Then(NumberMessage(messagesShown));
    Child<QAction>(Window, "N11")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(messagesShown, message ? 1 : 0);
    if (count < 0)
    {
        QCOMPARE(LearnPattern.Count(), 5u);
        QCOMPARE(LearnPattern.GetFileName(), named);
        QCOMPARE(LearnPattern.Samples()[4].Reading.Fx, before[4].Reading.Fx);
        return;
    }
    QCOMPARE(LearnPattern.Count(), static_cast<std::uint32_t>(count));
    QVERIFY(LearnPattern.GetFileName().empty());
    // Generated samples carry the labels from ChamferClass to JammingClass, so the class of no
    // contact does not occur. For a count of 0 the loop has nothing to check.
    for (const TPatternElem& elem : LearnPattern.Samples())
        QVERIFY(elem.Label >= ChamferClass && elem.Label <= JammingClass);
}

void DialogsTest::SettingsDialog_data()
{
    // The dialog opens with 10, 5 and 3, and each entry is judged by itself: x, 7 and -1 give 10,
    // 7 and 3, since the first and third keep their old values while the second is taken. Two
    // refused entries in one dialog still bring a single message.
    QTest::addColumn<QStringList>("entries"); // Fx, Fz, My; empty for the close box
    QTest::addColumn<QList<uint>>("spreads");
    QTest::addColumn<bool>("message");
    QTest::newRow("numbers") << QStringList{"7", "8", "9"} << QList<uint>{7, 8, 9} << false;
    QTest::newRow("zeros") << QStringList{"0", "0", "0"} << QList<uint>{0, 0, 0} << false;
    QTest::newRow("letters and a negative keep theirs")
        << QStringList{"x", "7", "-1"} << QList<uint>{10, 7, 3} << true;
    QTest::newRow("empty keeps its value") << QStringList{"4", "", "6"} << QList<uint>{4, 5, 6} << true;
    QTest::newRow("close box keeps all") << QStringList{} << QList<uint>{10, 5, 3} << false;
}

void DialogsTest::SettingsDialog()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<uint>, spreads);
    QFETCH(bool, message);
    SensorErrors.SetMistakes(10, 5, 3);
    QStringList shown;
    int messagesShown = 0;
    TModalDriver driver;
    // Reads the three entries before changing them, so shown holds what the dialog opened with.
    // The values are compared after the command returns, where a failed comparison ends the test
    // and not just this step.
    driver.Then([&shown, entries](QWidget* modal) {
        const char* names[] = {"FxEdit", "FzEdit", "MyEdit"};
        for (const char* name : names)
            shown << Child<QLineEdit>(modal, name)->text();
        if (entries.isEmpty())
        {
            // An edit that must be lost: the row expects Fx to be 10 afterwards, so a 99 there
            // would mean that the close box had saved it.
            Child<QLineEdit>(modal, "FxEdit")->setText(QStringLiteral("99"));
            modal->close();
            return;
        }
        for (int i = 0; i < 3; ++i)
            Child<QLineEdit>(modal, names[i])->setText(entries[i]);
        QTest::mouseClick(Child<QPushButton>(modal, "SaveConfigButton"), Qt::LeftButton);
    });
    if (message)
        driver.Then(NumberMessage(messagesShown));
    Child<QAction>(Window, "N5")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(shown, QStringList({"10", "5", "3"}));
    QCOMPARE(messagesShown, message ? 1 : 0);
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(QList<uint>({fx, fz, my}), spreads);
    // Confirming the dialog changes the values in the program and does not tie them to a settings
    // file.
    QVERIFY(SensorErrors.FileName.empty());
}

void DialogsTest::SettingsFromGlobalConfigAtStartUp()
{
    // The window from init started without a settings file. The file is read during construction,
    // so a second window has to be made once the file exists.
    delete Window;
    QFile config(QStringLiteral("global.cfg"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The lines end in CR and LF, and the last one has no line end at all, so the reader must cope
    // with both. The three numbers come back as 10, 5 and 0.
    config.write("+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0");
    // Closing writes the buffered text to the disk; the new window would otherwise find a file
    // that may still be empty.
    config.close();
    Window = new TMainForm;
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(QList<uint>({fx, fz, my}), QList<uint>({10, 5, 0}));
    QCOMPARE(SensorErrors.FileName, std::string("global.cfg"));
    QFile::remove(QStringLiteral("global.cfg"));
}

void DialogsTest::AboutBoxShowsTheIconAndCloses()
{
    bool iconShown = false;
    QString name;
    TModalDriver driver;
    // Copies what it sees into local variables, because the box and its labels need not exist any
    // more once trigger() has returned.
    driver.Then([&](QWidget* modal) {
        QVERIFY(qobject_cast<TAboutBox*>(modal) != nullptr);
        iconShown = !Child<QLabel>(modal, "ProgramIcon")->pixmap().isNull();
        name = Child<QLabel>(modal, "ProductName")->text();
        QTest::mouseClick(Child<QPushButton>(modal, "OKButton"), Qt::LeftButton);
    });
    Child<QAction>(Window, "HelpAboutItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY(iconShown);
    QCOMPARE(name, QStringLiteral("Макет ГЛЕМ на базе нейросети"));
}

namespace
{
using TDialogFactory = std::function<QDialog*(QWidget*)>;

// A dialog the shared tests can make by number. The name becomes the row's tag in the test output.
struct TDialogCase
{
    const char* Name;
    TDialogFactory Make;
};

// The position in this table is the form number that the tests pass around. EnterPressesOk_data
// writes these numbers out by hand, so a new entry belongs at the end, or the numbers there have
// to be changed with it.
const TDialogCase DialogCases[] = {
    {"about box", [](QWidget* owner) -> QDialog* { return new TAboutBox(owner); }},
    {"network size", [](QWidget* owner) -> QDialog* { return new TInputParmForm(owner); }},
    {"training", [](QWidget* owner) -> QDialog* { return new TAutoLearnForm(owner); }},
    {"sensor settings", [](QWidget* owner) -> QDialog* { return new TConfigForm(owner); }},
    {"set length", [](QWidget* owner) -> QDialog* { return new TInputNumbElemForm(owner); }},
    {"labelling", [](QWidget* owner) -> QDialog* { return new TLearnForm(owner); }},
    {"training parameters",
     [](QWidget* owner) -> QDialog* { return new TNetParamsForm(GetNetParams(), owner); }},
};

// Shown without exec(), so control comes straight back and the test can press keys itself. The
// caller owns the dialog and destroys it at the end of the test, before cleanup deletes the parent
// window; a destroyed child leaves its parent's list, so it is not deleted twice. Activation is
// only requested here, and callers wait for it.
std::unique_ptr<QDialog> ShowDialog(int form, QWidget* owner)
{
    std::unique_ptr<QDialog> dialog(DialogCases[form].Make(owner));
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

// The key to whatever has the focus in the dialog, as the keyboard would send it.
void PressKey(QDialog* dialog, Qt::Key key)
{
    // There is no focus widget while no window of the program is active, and it may belong to
    // another window. In both cases the dialog itself gets the key.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && focus->window() == dialog ? focus : dialog, key);
}

// The network written out as text, so that two states can be compared with one string comparison
// to see whether training has touched it.
std::string NetValues()
{
    return RecognitionSystem.GetNet()->Format();
}

// Ticks the training dialog's timer at once, as long as it runs, at most ticks times.
int RunTicks(TAutoLearnForm& dialog, int ticks)
{
    // Looks at the timer before each tick, because a tick can end the training and stop the timer.
    // With a pass limit of 4 and 30 ticks allowed, the loop ends after four.
    int run = 0;
    for (; run < ticks && dialog.AutoLearnTimer->isActive(); ++run)
        dialog.AutoLearnTimerTimer();
    return run;
}

// The labels of the axis above or below the plot, from left to right, as the chart draws them.
QStringList NumbersBeside(const QChartView* view, Qt::Alignment side)
{
    // The plot area is given in the chart's own coordinates while the labels are measured in the
    // scene's, so it is mapped first; otherwise the comparison below would mix two systems.
    const QRectF plot = view->chart()->mapRectToScene(view->chart()->plotArea());
    QList<std::pair<qreal, QString>> found;
    for (const QGraphicsItem* item : view->scene()->items())
    {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible())
            continue;
        bool number = false;
        // A text that does not parse as a number, such as an axis title, is left out by this flag.
        text->toPlainText().toDouble(&number);
        const QRectF box = text->sceneBoundingRect();
        const bool beside = side == Qt::AlignBottom ? box.top() >= plot.bottom() : box.bottom() <= plot.top();
        if (number && beside)
            found.append({box.center().x(), text->toPlainText()});
    }
    // The scene returns its items in an order that says nothing about their place, so the labels
    // are sorted by the x of their centres.
    std::sort(found.begin(), found.end());
    QStringList labels;
    for (const auto& [x, label] : found)
        labels << label;
    return labels;
}

// Varied samples of the four generated classes, which a network of two hidden neurons cannot fit.
void GenerateNoisySet(int count)
{
    // The spreads stay in force after the call; init clears them before the next row.
    SensorErrors.SetMistakes(10, 10, 10);
    LearnPattern.Generate(count);
}
} // namespace

void DialogsTest::TrainingIsPausedContinuedSteppedAndStopped()
{
    // The network and the set are global and have to be in place before the dialog starts to train
    // on them.
    QCOMPARE(RecognitionSystem.NewNet(2), 0);
    GenerateNoisySet(30);
    TAutoLearnForm dialog(Window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* learn = Child<QPushButton>(&dialog, "AutoLearnButton");
    auto* pause = Child<QPushButton>(&dialog, "PauseButton");
    auto* resume = Child<QPushButton>(&dialog, "ContinueButton");
    auto* step = Child<QPushButton>(&dialog, "StepButton");
    auto* stop = Child<QPushButton>(&dialog, "StopButton");
    auto* label = Child<QLabel>(&dialog, "AutoLearnLabel");
    auto* passes = Child<QLabel>(&dialog, "PassLabel");
    QVERIFY(!pause->isEnabled() && !resume->isEnabled() && !stop->isEnabled());
    QVERIFY(learn->isEnabled() && step->isEnabled());

    // The timer's ticks are run at once instead of waiting 100 ms for each.
    QTest::mouseClick(learn, Qt::LeftButton);
    QVERIFY(dialog.AutoLearnTimer->isActive());
    QCOMPARE(dialog.AutoLearnTimer->interval(), 100);
    QVERIFY(pause->isEnabled() && stop->isEnabled() && !resume->isEnabled());
    // Each tick runs one pass and adds one point to the curve, so the number of points serves as
    // the number of passes throughout this test.
    dialog.AutoLearnTimerTimer();
    dialog.AutoLearnTimerTimer();
    QCOMPARE(dialog.Series1->count(), 2);
    const QString figures = QStringLiteral("Проход 2 · шагов %1 · ").arg(dialog.Session().GetSteps());
    QVERIFY2(passes->text().startsWith(figures), qPrintable(passes->text()));
    // Works the share out again from the current network and set instead of trusting the dialog's
    // figure. The Russian locale writes a decimal comma, so a share of 0.8667 has to appear as
    // 86,7 %.
    const TRatio share = Accuracy(ClassifySamples(*RecognitionSystem.GetNet(), LearnPattern.Samples()));
    const QString recognised = QStringLiteral("распознано ") +
                               QLocale(QLocale::Russian).toString(100.0 * share.Value, 'f', 1) + " %";
    QVERIFY2(passes->text().endsWith(recognised), qPrintable(passes->text() + " / " + recognised));

    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(!dialog.AutoLearnTimer->isActive());
    QVERIFY(!pause->isEnabled() && resume->isEnabled() && stop->isEnabled());
    // A tick that was already due when the pause came trains nothing.
    const std::string paused = NetValues();
    dialog.AutoLearnTimerTimer();
    QCOMPARE(dialog.Series1->count(), 2);
    QVERIFY(NetValues() == paused);

    // A single step during a pause runs one pass and leaves the timer stopped, so the training is
    // still paused afterwards and can be continued.
    QTest::mouseClick(step, Qt::LeftButton);
    QCOMPARE(dialog.Series1->count(), 3);
    QVERIFY(!dialog.AutoLearnTimer->isActive());
    QVERIFY(passes->text().startsWith(QStringLiteral("Проход 3 · ")));
    QVERIFY(resume->isEnabled());

    QTest::mouseClick(resume, Qt::LeftButton);
    QVERIFY(dialog.AutoLearnTimer->isActive());
    dialog.AutoLearnTimerTimer();
    QCOMPARE(dialog.Series1->count(), 4);
    // Taken after the fourth pass: stopping must neither train further nor put earlier weights
    // back.
    const std::string afterFour = NetValues();
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(!dialog.AutoLearnTimer->isActive());
    QCOMPARE(label->text(), QStringLiteral("Обучение остановлено"));
    QVERIFY(NetValues() == afterFour);
    QVERIFY(!pause->isEnabled() && !resume->isEnabled() && !stop->isEnabled());

    // A stopped training starts again from where it stopped, on the same curve.
    QTest::mouseClick(learn, Qt::LeftButton);
    QVERIFY(label->text().isEmpty());
    dialog.AutoLearnTimerTimer();
    QCOMPARE(dialog.Series1->count(), 5);
    // The points count from 0, so the fifth one lies at 4. A curve begun anew by the restart would
    // end at 0.
    QCOMPARE(dialog.Series1->points().constLast().x(), 4.0);
}

void DialogsTest::TrainingStopsAtThePassLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("one pass") << 1;
    QTest::newRow("four passes") << 4;
    QTest::newRow("no limit") << 0;
}

void DialogsTest::TrainingStopsAtThePassLimit()
{
    QFETCH(int, limit);
    // Two hidden neurons never settle on this set: only the limit or Stop end the training.
    QCOMPARE(RecognitionSystem.NewNet(2), 0);
    GenerateNoisySet(40);
    TAutoLearnForm dialog(Window);
    dialog.show();
    auto* edit = Child<QSpinBox>(&dialog, "PassLimitEdit");
    QCOMPARE(edit->value(), 0);
    // The spin box shows a word in place of its lowest value: 0 stands for no limit.
    QCOMPARE(edit->text(), QStringLiteral("нет"));
    edit->setValue(limit);
    QCOMPARE(dialog.Session().GetPassLimit(), static_cast<std::uint32_t>(limit));
    auto* label = Child<QLabel>(&dialog, "AutoLearnLabel");
    auto* learn = Child<QPushButton>(&dialog, "AutoLearnButton");
    // Well above the largest limit in the table, so in the limited rows it is the limit that ends
    // the run and not this loop.
    constexpr int Unlimited = 30;

    QTest::mouseClick(learn, Qt::LeftButton);
    RunTicks(dialog, Unlimited);
    if (limit == 0)
    {
        QCOMPARE(dialog.Series1->count(), Unlimited);
        QVERIFY(dialog.AutoLearnTimer->isActive());
        QVERIFY(label->text().isEmpty());
        QTest::mouseClick(Child<QPushButton>(&dialog, "StopButton"), Qt::LeftButton);
        QVERIFY(!dialog.AutoLearnTimer->isActive());
        QCOMPARE(label->text(), QStringLiteral("Обучение остановлено"));
        return;
    }
    QCOMPARE(dialog.Series1->count(), limit);
    QVERIFY(!dialog.AutoLearnTimer->isActive());
    QCOMPARE(label->text(), QStringLiteral("Достигнут предел проходов"));
    QVERIFY(
        Child<QLabel>(&dialog, "PassLabel")->text().startsWith(QStringLiteral("Проход %1 · ").arg(limit)));

    // Each run has the passes of the limit.
    QTest::mouseClick(learn, Qt::LeftButton);
    RunTicks(dialog, Unlimited);
    // The limit counts the passes of one run while the curve keeps growing: with a limit of 4 the
    // second run brings it from 4 points to 8.
    QCOMPARE(dialog.Series1->count(), 2 * limit);
    QCOMPARE(label->text(), QStringLiteral("Достигнут предел проходов"));
}

void DialogsTest::TrainingChartKeepsTheCurveOnItsAxes()
{
    // A fresh network warms up for 18 steps, three passes of this set, before the first stability test;
    // those passes have no excess yet and lie on the bottom of the axis.
    QCOMPARE(RecognitionSystem.NewNet(3), 0);
    GenerateNoisySet(6);
    // A global that outlives the dialogs, set back so that a value from an earlier training cannot
    // show up in this one.
    LastExcess = 0.0f;
    TAutoLearnForm dialog(Window);
    dialog.show();
    dialog.AutoLearnButtonClick();
    RunTicks(dialog, 40);
    // Lets the chart handle what the ticks have queued before its axes are read.
    QApplication::processEvents();
    auto* view = Child<QChartView>(&dialog, "Chart1");
    const QList<QAbstractAxis*> across = view->chart()->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> up = view->chart()->axes(Qt::Vertical);
    QCOMPARE(across.size(), 1);
    QCOMPARE(up.size(), 1);
    auto* passAxis = qobject_cast<QValueAxis*>(across[0]);
    auto* excessAxis = qobject_cast<QLogValueAxis*>(up[0]);
    QVERIFY(passAxis != nullptr && excessAxis != nullptr);
    QVERIFY(excessAxis->isVisible() && excessAxis->labelsVisible());

    const QList<QPointF> points = dialog.Series1->points();
    // At least four points are needed, since points[3] is read below as the first one after the
    // warm-up.
    QVERIFY(points.size() > 3);
    for (qsizetype i = 0; i < points.size(); ++i)
    {
        const QPointF point = points[i];
        QVERIFY2(point.x() >= passAxis->min() && point.x() <= passAxis->max(),
                 qPrintable(QString::number(i)));
        QVERIFY2(point.y() >= excessAxis->min() && point.y() <= excessAxis->max(),
                 qPrintable(QStringLiteral("point %1 at %2 outside %3 to %4")
                                .arg(i)
                                .arg(point.y())
                                .arg(excessAxis->min())
                                .arg(excessAxis->max())));
    }
    // A logarithmic axis has no place for 0, so passes without an excess are drawn at the axis
    // minimum. The fourth point is the first to rise above it.
    for (qsizetype i = 0; i < 3; ++i)
        QCOMPARE(points[i].y(), excessAxis->min());
    QVERIFY(points[3].y() > excessAxis->min());
    QCOMPARE(dialog.Series1->name(), TAutoLearnForm::LegendText(static_cast<double>(LastExcess)));
    QVERIFY(dialog.Series1->name().startsWith(QStringLiteral("превышение допуска: ")));
}

void DialogsTest::TrainingControlsExplainThemselves()
{
    TAutoLearnForm dialog(Window);
    // Gathers the names of all controls without a tool tip, so that one failure lists them
    // together.
    QStringList silent;
    for (const QWidget* widget : dialog.findChildren<QWidget*>())
    {
        const bool control = qobject_cast<const QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
                             qobject_cast<const QLabel*>(widget) != nullptr ||
                             qobject_cast<const QChartView*>(widget) != nullptr;
        // Qt names the helper widgets inside its own composite controls with the prefix qt_; the
        // form cannot be expected to explain those.
        if (control && !widget->objectName().startsWith(QStringLiteral("qt_")) && widget->toolTip().isEmpty())
            silent << widget->objectName();
    }
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QLatin1Char(' '))));
    // The chart says when training ends, with the tolerance the program uses.
    const QString rule = Child<QChartView>(&dialog, "Chart1")->toolTip();
    QVERIFY2(rule.contains(QStringLiteral("6·N")) && rule.contains(QStringLiteral("0.0001")),
             qPrintable(rule));
}

void DialogsTest::ClassLegendFillsEachSquareWithItsOwnTint()
{
    TClassLegend legend;
    // The widget is drawn into an image without being shown, so it needs its full size first for
    // all squares to lie inside the picture.
    legend.resize(legend.sizeHint());
    const QImage image = legend.grab().toImage();
    for (int k = 0; k < ContactClassCount; ++k)
    {
        const QRect swatch = legend.SwatchRect(k);
        // Inside the frame, away from the dot in the middle.
        const QColor area = image.pixelColor(swatch.left() + 2, swatch.top() + 2);
        const QColor dot = image.pixelColor(swatch.center());
        QVERIFY2(
            area == ClassTint(k),
            qPrintable(
                QStringLiteral("class %1: %2 instead of %3").arg(k).arg(area.name(), ClassTint(k).name())));
        QVERIFY2(dot == ClassColor(k), qPrintable(QStringLiteral("class %1's dot: %2 instead of %3")
                                                      .arg(k)
                                                      .arg(dot.name(), ClassColor(k).name())));
    }
}

void DialogsTest::PassIntervalsAreRoundNumbers()
{
    // The interval is the smallest of 1, 2 or 5 times a power of ten that covers the passes in at
    // most five steps. 25 passes fit five steps of 5, while 26 do not and go on to 10; likewise
    // 100 gives 20 and 101 gives 50. No passes at all still give 1, so the axis has a usable step.
    const std::pair<int, int> cases[] = {{0, 1},    {1, 1},      {5, 1},      {6, 2},           {10, 2},
                                         {11, 5},   {25, 5},     {26, 10},    {99, 20},         {100, 20},
                                         {101, 50}, {1000, 200}, {2001, 500}, {1000000, 200000}};
    for (const auto& [passes, interval] : cases)
        QVERIFY2(PassInterval(passes) == interval,
                 qPrintable(QStringLiteral("%1 passes: %2").arg(passes).arg(PassInterval(passes))));
}

void DialogsTest::PassAxesShowWholePassesOnly()
{
    TEvaluationForm* evaluation = Window->Views()->Evaluation();
    evaluation->resize(640, 520);
    evaluation->show();
    QApplication::processEvents();
    auto* progress = Child<QChartView>(evaluation, "ProgressChart");
    // Before the first pass the axis runs from 0 to 1 and not over an empty range.
    QCOMPARE(NumbersBeside(progress, Qt::AlignBottom), QStringList({"0", "1"}));
    for (int pass = 0; pass < 7; ++pass)
        evaluation->TrainingPass();
    QApplication::processEvents();
    // Seven passes are too many for five steps of 1, so the labels go by 2.
    QCOMPARE(NumbersBeside(progress, Qt::AlignBottom), QStringList({"0", "2", "4", "6"}));

    // The training dialog counts its points from 0 on the axis at the top.
    QCOMPARE(RecognitionSystem.NewNet(2), 0);
    GenerateNoisySet(20);
    TAutoLearnForm dialog(Window);
    dialog.show();
    QApplication::processEvents();
    auto* chart = Child<QChartView>(&dialog, "Chart1");
    QCOMPARE(NumbersBeside(chart, Qt::AlignTop), QStringList({"0", "1"}));
    dialog.AutoLearnButtonClick();
    RunTicks(dialog, 12);
    QApplication::processEvents();
    // Twelve passes are the points 0 to 11. Five steps of 2 reach only 10, so the interval becomes
    // 5.
    QCOMPARE(NumbersBeside(chart, Qt::AlignTop), QStringList({"0", "5", "10"}));
}

void DialogsTest::DialogTitlesFitTheirWindows_data()
{
    QTest::addColumn<int>("form");
    for (int i = 0; i < static_cast<int>(std::size(DialogCases)); ++i)
        QTest::newRow(DialogCases[i].Name) << i;
}

void DialogsTest::DialogTitlesFitTheirWindows()
{
    QFETCH(int, form);
    std::unique_ptr<QDialog> dialog(DialogCases[form].Make(Window));
    const QString title = dialog->windowTitle();
    // The width the title bar needs for this title. The first check keeps the figure honest by
    // asking for over 40 pixels more than the bare text, the second holds the dialog to it.
    const int needed = TitleBarWidth(title);
    // The bar holds more than the text in the dialog's own font.
    QVERIFY(needed > dialog->fontMetrics().horizontalAdvance(title) + 40);
    QVERIFY2(needed <= dialog->width(),
             qPrintable(
                 QStringLiteral("\"%1\" needs %2 px in %3 px").arg(title).arg(needed).arg(dialog->width())));
    // The dialog cannot be made narrower than it opens, so its title cannot be cut off by
    // resizing.
    QCOMPARE(dialog->minimumWidth(), dialog->width());
    // The controls stay inside the widened window.
    for (const QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            QVERIFY2(dialog->rect().contains(child->geometry()), qPrintable(child->objectName()));
}

void DialogsTest::EscapeClosesEveryDialog_data()
{
    // The same rows, one for each entry of DialogCases; the call also adds the column that the
    // test fetches.
    DialogTitlesFitTheirWindows_data();
}

void DialogsTest::EscapeClosesEveryDialog()
{
    QFETCH(int, form);
    std::unique_ptr<QDialog> dialog = ShowDialog(form, Window);
    QTRY_COMPARE(QApplication::activeWindow(), dialog.get());
    // Null for the other dialogs. Training is started first, so that Escape arrives in the middle
    // of a run and has to stop the timer as well as close the window.
    auto* training = qobject_cast<TAutoLearnForm*>(dialog.get());
    if (training != nullptr)
        training->AutoLearnButtonClick();
    PressKey(dialog.get(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Training closed while it runs ends with the pass it has run.
    if (training != nullptr)
        QVERIFY(!training->AutoLearnTimer->isActive());
}

void DialogsTest::EnterPressesOk_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("entry"); // the entry typed into first, or none
    QTest::addColumn<QString>("text");
    // The numbers are positions in DialogCases. Number 2, the training dialog, has no row here.
    QTest::newRow("about box") << 0 << QString() << QString();
    QTest::newRow("network size") << 1 << "InputParmEdit"
                                  << "25";
    QTest::newRow("sensor settings") << 3 << "FxEdit"
                                     << "7";
    QTest::newRow("set length") << 4 << "InputNumbElemEdit"
                                << "3";
    QTest::newRow("labelling") << 5 << QString() << QString();
    // Typed with a decimal comma; the test expects it to be read as 0.25.
    QTest::newRow("training parameters") << 6 << "MomentumEdit"
                                         << "0,25";
}

void DialogsTest::EnterPressesOk()
{
    QFETCH(int, form);
    QFETCH(QString, entry);
    QFETCH(QString, text);
    // Three different values, so that a mix-up of the entries shows. With 7 typed into Fx the
    // result has to be 7, 2 and 3.
    SensorErrors.SetMistakes(1, 2, 3);
    std::unique_ptr<QDialog> dialog = ShowDialog(form, Window);
    QTRY_COMPARE(QApplication::activeWindow(), dialog.get());
    if (!entry.isEmpty())
    {
        auto* edit = Child<QLineEdit>(dialog.get(), entry.toLatin1().constData());
        edit->setFocus();
        // Selects the text already there, so that typing replaces it: a 7 typed next to an
        // existing 1 would give another number.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Goes to the entry when it has the focus, so the entry must both take its text and let Enter
    // through to the dialog's default button.
    PressKey(dialog.get(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Enter in the entry takes what was typed, as leaving it would.
    if (auto* size = qobject_cast<TInputParmForm*>(dialog.get()))
        QCOMPARE(size->HiddenCount, 25);
    if (auto* length = qobject_cast<TInputNumbElemForm*>(dialog.get()))
        QCOMPARE(length->ElemCount, 3);
    if (auto* params = qobject_cast<TNetParamsForm*>(dialog.get()))
        QCOMPARE(params->Params.Momentum, 0.25f);
    if (qobject_cast<TConfigForm*>(dialog.get()) != nullptr)
    {
        std::uint32_t fx = 0, fz = 0, my = 0;
        SensorErrors.GetMistakes(fx, fz, my);
        QCOMPARE(QList<uint>({fx, fz, my}), QList<uint>({7, 2, 3}));
    }
}

// The label is what the filter box shows and also what the list's type column must say for a file
// of that kind. Each file name is one of those the test creates in the shared folder.
void DialogsTest::FileDialogsShowTheirFormsFilters_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("file");
    QTest::newRow("open network") << "OpenDialog"
                                  << "Image"
                                  << "net.img";
    QTest::newRow("save network") << "SaveDialog"
                                  << "Image"
                                  << "net.img";
    QTest::newRow("open set") << "OpenPatternDialog"
                              << "Pattern"
                              << "set.pat";
    QTest::newRow("save set") << "SavePatternDialog"
                              << "Pattern"
                              << "set.pat";
    QTest::newRow("open settings") << "OpenConfigDialog"
                                   << "Configuration"
                                   << "spreads.cfg";
    QTest::newRow("save settings") << "SaveConfigDialog"
                                   << "Configuration"
                                   << "spreads.cfg";
    QTest::newRow("open check set") << "OpenCheckSetDialog"
                                    << "Pattern"
                                    << "set.pat";
}

void DialogsTest::FileDialogsShowTheirFormsFilters()
{
    QFETCH(QString, dialog);
    QFETCH(QString, label);
    QFETCH(QString, file);
    // One folder for every row, so that the dialogs' file system model has it at hand after the first.
    const QDir files(Folder.filePath(QStringLiteral("files")));
    QVERIFY(files.mkpath(QStringLiteral(".")));
    for (const char* name : {"net.img", "set.pat", "spreads.cfg"})
    {
        QFile touched(files.filePath(QString::fromLatin1(name)));
        // Opening for writing creates an empty file, and the destructor closes it. The name alone
        // decides the type shown, so no content is needed.
        QVERIFY(touched.open(QIODevice::WriteOnly));
    }
    // The check set's dialog is a child of the evaluation form and the others are found under the
    // main window, so the search starts from the right owner.
    QWidget* owner = dialog == QStringLiteral("OpenCheckSetDialog")
                         ? static_cast<QWidget*>(Window->Views()->Evaluation())
                         : static_cast<QWidget*>(Window);
    auto* fileDialog = Child<QFileDialog>(owner, dialog.toLatin1().constData());
    // A native dialog would have neither the fileTypeCombo nor the treeView that are looked up
    // below; those belong to Qt's own file dialog.
    QVERIFY(fileDialog->testOption(QFileDialog::DontUseNativeDialog));
    fileDialog->setDirectory(files.path());
    fileDialog->show();
    QCOMPARE(Child<QComboBox>(fileDialog, "fileTypeCombo")->currentText(), label);

    // The type column of the list names the file by the filter's label.
    auto* list = Child<QTreeView>(fileDialog, "treeView");
    // Looks the row up afresh at each call, because rows appear and move while the folder is being
    // read. Column 0 holds the name and column 2 the type; until the file turns up the result is
    // empty, which the wait below takes as not yet.
    const auto typeShown = [&]() -> QString {
        const QAbstractItemModel* model = list->model();
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row)
            if (model->index(row, 0, root).data().toString() == file)
                return model->index(row, 2, root).data().toString();
        return {};
    };
    // The model reads the folder in a thread of its own, which a busy machine may hold up.
    QTRY_COMPARE_WITH_TIMEOUT(typeShown(), label, 30000);
    fileDialog->hide();
}

// Supplies a main() that makes the QApplication the widgets need and runs the slots of the class.
// The moc file is included below because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
