/*
 * Drives a real main window with synthetic mouse, key and menu input and checks the peg's pose,
 * the scene image, the files written and the message texts. Before each test or data row the
 * global peg, sample set and sensor errors are reset and a fresh window opens. Jogging is timed by
 * a counter in the test that is advanced by hand before the step tick is called directly, so step
 * counts are exact. Dialogs run modally inside a menu trigger, so their answers are queued
 * beforehand, in the order the dialogs open.
 */
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ModalDriver.h"
#include "app/FileMessages.h"
#include "app/JogButton.h"
#include "app/JogSpeed.h"
#include "app/Main.h"
#include "app/PaintBox.h"
#include "common/FileError.h"
#include "net/Layer.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

// The main window as the user meets it: jogging with the mouse and the keys, the jog speed and the start
// pose, the scene image, the menu commands with their file dialogs and warnings, the close questions and
// the training dialog. The jog runs on a clock of the test's own, so that the ticks are driven here.
class MainFormTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls this slot once, then runs the tests in the order of declaration, with init()
    // before and cleanup() after each test function and each row of its data.
    void initTestCase();
    void init();
    void cleanup();

    void StartsIdleWithFixedLayoutAndMenus();
    void HoldingDownMovesThePegByTheClockUntilRelease();
    void LateTicksCatchUpAndAStallDoesNotJump();
    // A slot whose name ends in "_data" is not run as a test: it fills the rows for the test of
    // the same name, which then runs once per row.
    void ClickMovesOneStep_data();
    void ClickMovesOneStep();
    void AnyMouseButtonJogsButButtonKeysDoNot_data();
    void AnyMouseButtonJogsButButtonKeysDoNot();
    void ModeGroupSelectsTheStepMode();
    void JogKeysMoveAsTheButtons_data();
    void JogKeysMoveAsTheButtons();
    void JogKeysAreTakenFromEveryControl();
    void KeyJogStopsWhenTheWindowLosesTheKeyboard();
    void SpeedMenuSetsTheRateAndKeepsIt();
    void DamagedStoredSpeedFallsBackSilently_data();
    void DamagedStoredSpeedFallsBackSilently();
    void HomePoseItemPutsThePegBack();
    void DefaultPoseIsDrawnOnTheSceneImage();
    void TwoPointContactShowsRedSideAndCircle();
    void StepTickAtRestLeavesTheImageAsItWas();
    void EveryPaintDrawsTheWholeScene();
    void CloseQuestions_data();
    void CloseQuestions();
    void NoQuestionForObjectsWithFiles();
    void FilesRoundTripThroughTheDialogs();
    void SaveWithANameWritesWithoutADialog();
    void SaveDialogProposesOnlyTheObjectsOwnName_data();
    void SaveDialogProposesOnlyTheObjectsOwnName();
    void FailedOpenWarnsAndKeepsMemory();
    void FailedSaveWarnsAndKeepsTheName();
    void SaveOntoAFifoIsRefusedAndTheFifoStays();
    void HugeSetUnderAMemoryLimitGivesAWarning();
    void SpreadsBeyondRangeAreKeptWithAWarning_data();
    void SpreadsBeyondRangeAreKeptWithAWarning();
    void SettingsReadOnlyInPartAreNamed_data();
    void SettingsReadOnlyInPartAreNamed();
    void LabelsThatAreNoClassAreNamed_data();
    void LabelsThatAreNoClassAreNamed();
    void FileReasonsInRussian_data();
    void FileReasonsInRussian();
    void TrainingDialogRunsUntilFinished();
    void TrainingStopsAndSaysWhyWhenItCannotGoOn_data();
    void TrainingStopsAndSaysWhyWhenItCannotGoOn();

  private:
    // Looks a child up by type and object name, so the names in the tests must match those set on
    // the widgets and actions. A missing child ends the program with qFatal, because QVERIFY
    // expands to a plain "return;" and cannot stand in a function that returns a value.
    template <class T> T* Find(const char* name) const
    {
        T* child = Window->findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr)
            qFatal("no child %s", name);
        return child;
    }
    // Returns after the action's slot has run, including the dialogs it opens modally. Answers
    // queued in a TModalDriver after this call would come too late.
    void Trigger(const char* action) const
    {
        Find<QAction>(action)->trigger();
    }
    QString TempPath(const char* name) const
    {
        return Folder.filePath(QString::fromLatin1(name));
    }
    // True when at least one of the three timers is active. The negated form is therefore the
    // strict one: it shows that all three have stopped.
    bool TimersRunning() const
    {
        return Find<QTimer>("Timer")->isActive() || Find<QTimer>("Timer1")->isActive() ||
               Find<QTimer>("RecognizeTimer")->isActive();
    }
    // Gives the live image by reference: a test can wipe it through this, and must take a copy()
    // to compare with a later state.
    QImage& Scene() const
    {
        return Find<TPaintBox>("PaintBox1")->Image();
    }
    // True when some pixel of the box (inclusive) has the colour.
    bool BoxHasColor(int x1, int y1, int x2, int y2, QRgb color) const
    {
        // The mask drops the alpha byte, so the colour constants can be written without one.
        // Callers keep the box inside the image, since pixel() needs valid coordinates.
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if ((Scene().pixel(x, y) & 0xFFFFFFu) == (color & 0xFFFFFFu))
                    return true;
        return false;
    }

    // Creates the window on the test's clock.
    void OpenWindow()
    {
        Window = new TMainForm;
        // The lambda reads NowNs at the time of each call, so a change to the counter is seen by
        // the window at once. It captures this, which outlives the window.
        Window->SetJogClock([this] { return NowNs; });
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window));
    }
    // Lets the test's clock run on by ms milliseconds and has the step tick come.
    void TickAfter(std::int64_t ms)
    {
        // The counter is in nanoseconds: 10 ms adds 10,000,000. It has to move before the tick,
        // because the number of steps comes from the time passed and not from the number of ticks.
        NowNs += ms * 1'000'000;
        // Called directly whether or not the timer is active, so the tests can also show that a
        // tick after the release moves nothing.
        Window->TimerTimer();
    }
    void SendKey(QWidget* to, QEvent::Type type, int key, bool autoRepeat = false,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Built by hand because the QTest key functions cannot set the auto-repeat flag. sendEvent
        // delivers it synchronously, so the effect can be checked on the next line.
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(to, &event);
    }

    // Removed with all its contents when the test object is destroyed.
    QTemporaryDir Folder;
    // Owned by the test: made in OpenWindow(), deleted in cleanup(). Tests that need a second
    // window delete this one first.
    TMainForm* Window = nullptr;
    // Not reset between tests; the step counts depend on differences alone.
    std::int64_t NowNs = 1'000'000'000; // the jog clock of the window, in nanoseconds
};

namespace
{
// Red, green and blue without alpha; the comparisons mask the alpha byte of the pixel as well.
constexpr QRgb WhitePixel = 0xFFFFFF;
constexpr QRgb GreenPixel = 0x008000;
constexpr QRgb RedPixel = 0xFF0000;
} // namespace

void MainFormTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    // The program reads "global.cfg" from the working folder; the tests start without one.
    QVERIFY(QDir::setCurrent(Folder.path()));
    // The remembered settings go to the test's folder, never to the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
    // Both formats are redirected, so that QSettings made from just the two names lands in the
    // folder whichever of them is the default.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
}

// The peg, the sample set and the sensor errors are global and outlive the window, so they are
// reset here. The stored settings are cleared before OpenWindow(), because the window takes its
// jog speed from them when it is created. The network is not reset by a call here; tests that need
// a certain one call NewNet() first.
void MainFormTest::init()
{
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    QSettings(QStringLiteral("glem"), QStringLiteral("glem")).clear();
    OpenWindow();
}

void MainFormTest::cleanup()
{
    // Deleting skips the close questions.
    delete Window;
    // Deleting a null pointer does nothing, so a test that stops after deleting its window and
    // clearing this pointer still passes through here without a second delete.
    Window = nullptr;
}

void MainFormTest::StartsIdleWithFixedLayoutAndMenus()
{
    QCOMPARE(Find<QLabel>("RecognizeLabel")->text(), QStringLiteral("Выход нейросети"));
    QVERIFY(!TimersRunning());
    // 64 steps and recognitions a second, a repaint every third of those ticks.
    QCOMPARE(Find<QTimer>("Timer")->interval(), 15);
    // Three periods of 15.625 ms are 46.875 ms, which gives 47; the step interval of 15 is the
    // single period rounded down.
    QCOMPARE(Find<QTimer>("Timer1")->interval(), 47);
    QCOMPARE(Find<QTimer>("RecognizeTimer")->interval(), 15);
    QCOMPARE(Window->windowTitle(), QStringLiteral("Макет ГЛЕМ на базе нейросети"));
    QCOMPARE(Window->centralWidget()->size(), QSize(471, 257));
    QCOMPARE(Find<TPaintBox>("PaintBox1")->size(), QSize(325, 257));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(Window->minimumSize(), Window->maximumSize());
    QVERIFY(!(Window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Find<QRadioButton>("XYModeButton")->isChecked());
    QCOMPARE(RecognitionSystem.GetNet()->GetLayer(1)->NeuronCount, 1000u);
    QVERIFY(RecognitionSystem.GetNetFileName().empty());

    const std::pair<const char*, const char*> items[] = {
        {"FileNewItem", "&Новая сеть..."},
        {"FileOpenItem", "&Открыть сеть..."},
        {"FileSaveItem", "&Сохранить сеть"},
        {"FileSaveAsItem", "Сохранить сеть &как..."},
        {"FileExitItem", "&Выход"},
        {"N3", "&Обучить по выборке..."},
        {"N11", "&Генерировать новую выборку..."},
        {"N9", "&Открыть выборку..."},
        {"N10", "&Сохранить выборку..."},
        {"N12", "Сохранить выборку &как..."},
        {"N5", "&Точность датчика..."},
        {"N6", "&Сохранить настройки..."},
        {"N7", "&Загрузить настройки..."},
        {"HelpAboutItem", "&О программе..."},
    };
    // Texts are compared with their "&" marks, so moving a mnemonic to another letter fails here
    // too.
    for (const auto& [name, text] : items)
        QCOMPARE(Find<QAction>(name)->text(), QString::fromUtf8(text));
    QStringList menus;
    for (QAction* menu : Find<QMenuBar>("MainMenu")->actions())
        menus << menu->text();
    // The language menu names itself in both languages, before "&Помощь".
    QCOMPARE(menus, QStringList({"&Файл", "&Обучение", "&Настройки", "&Вид", "Язык / &Language", "&Помощь"}));
}

// The pose is checked as start value plus a number of steps of 0.75. QCOMPARE compares doubles
// with a small relative tolerance, so the sum of many steps need not match the product bit for
// bit.
void MainFormTest::HoldingDownMovesThePegByTheClockUntilRelease()
{
    auto* down = Find<TJogButton>("DownButton");
    QTest::mousePress(down, Qt::LeftButton);
    QVERIFY(TimersRunning());
    QCOMPARE(Main::MotionCommand, MotionCommand::Down);
    // The press takes one step at once; at 64 a second half a second earns 32 more.
    QCOMPARE(Peg.Y, 80.75);
    for (int tick = 0; tick < 50; ++tick)
        TickAfter(10);
    // 50 ticks of 10 ms are 500 ms, and 500 / 15.625 = 32 steps. With the one from the press that
    // is 33, so Y is 104.75.
    QCOMPARE(Peg.Y, 80.0 + 33 * 0.75);
    // TickAfter() drives just the step tick, so the recognition is called by hand; the label must
    // then show one of the class names instead of its start text.
    Window->RecognizeTimerTimer();
    QStringList names;
    for (const QString& name : Main::ContactClassNames)
        names << name;
    QVERIFY2(names.contains(Find<QLabel>("RecognizeLabel")->text()),
             qPrintable(Find<QLabel>("RecognizeLabel")->text()));

    // The release takes the step that fell due since the last tick, and no more.
    NowNs += 20'000'000;
    // The release comes 520 ms after the press. That holds 33 whole periods (520 / 15.625 =
    // 33.28), of which 32 are already taken, so one step is added and the total is 34.
    QTest::mouseRelease(down, Qt::LeftButton);
    QVERIFY(!TimersRunning());
    QCOMPARE(Main::MotionCommand, MotionCommand::None);
    QCOMPARE(Peg.Y, 80.0 + 34 * 0.75);
    QCOMPARE(Peg.X, 100.0);
    TickAfter(1000);
    QCOMPARE(Peg.Y, 80.0 + 34 * 0.75);

    // Pressing again continues from the same pose.
    QTest::mousePress(down, Qt::LeftButton);
    QTest::mouseRelease(down, Qt::LeftButton);
    // The clock stands still between this press and release, so the press's own step is the whole
    // movement: 34 becomes 35.
    QCOMPARE(Peg.Y, 80.0 + 35 * 0.75);
}

void MainFormTest::LateTicksCatchUpAndAStallDoesNotJump()
{
    auto* up = Find<TJogButton>("UpButton");
    QTest::mousePress(up, Qt::LeftButton);
    // Ticks late and irregular over two seconds still give the 128 steps of the clock.
    for (int round = 0; round < 5; ++round)
        for (const std::int64_t ms : {40, 3, 90, 15, 16, 70, 1, 85, 80})
            TickAfter(ms);
    // One round adds 40 + 3 + 90 + 15 + 16 + 70 + 1 + 85 + 80 = 400 ms, so five rounds make 2000
    // ms, which is 128 periods exactly. The step of the press makes 129.
    QCOMPARE(Peg.Y, 80.0 - 129 * 0.75);
    // After five seconds without a tick, the peg moves the steps of a quarter of a second, not five
    // seconds'.
    TickAfter(5000);
    // 250 ms / 15.625 = 16 steps, so 129 becomes 145. Uncapped, five seconds would have been 320
    // steps.
    QCOMPARE(Peg.Y, 80.0 - 145 * 0.75);
    QTest::mouseRelease(up, Qt::LeftButton);
    // The rest of the stall is dropped and not saved up: the release finds no step due.
    QCOMPARE(Peg.Y, 80.0 - 145 * 0.75);
}

// One row per button with the pose after a single step from X 100, Y 80, angle 0.1. Y grows
// downwards, so "up" lowers it, and "<" raises the angle.
void MainFormTest::ClickMovesOneStep_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("angle");
    QTest::newRow("up") << "UpButton" << 100.0 << 79.25 << 0.1;
    QTest::newRow("down") << "DownButton" << 100.0 << 80.75 << 0.1;
    QTest::newRow("right") << "RightButton" << 100.75 << 80.0 << 0.1;
    QTest::newRow("left") << "LeftButton" << 99.25 << 80.0 << 0.1;
    QTest::newRow("<") << "ClockWiseButton" << 100.0 << 80.0 << 0.1 + 0.003;
    QTest::newRow(">") << "AntiClockWiseButton" << 100.0 << 80.0 << 0.1 - 0.003;
}

void MainFormTest::ClickMovesOneStep()
{
    QFETCH(QString, button);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, angle);
    // A click shorter than a period is the finest adjustment: one step, whatever the speed.
    for (const std::uint32_t speed : {16u, 64u, 1000u})
    {
        // Steps would add up over the three speeds, so each starts from the default pose.
        Peg = TPeg{};
        Window->SetJogSpeed(speed);
        QTest::mouseClick(Find<TJogButton>(qPrintable(button)), Qt::LeftButton);
        QCOMPARE(Peg.X, x);
        QCOMPARE(Peg.Y, y);
        QCOMPARE(Peg.Angle, angle);
        QVERIFY(!TimersRunning());
    }
}

void MainFormTest::AnyMouseButtonJogsButButtonKeysDoNot_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void MainFormTest::AnyMouseButtonJogsButButtonKeysDoNot()
{
    QFETCH(Qt::MouseButton, button);
    auto* down = Find<TJogButton>("DownButton");
    down->setFocus();
    // Space on the focused button and Alt with a letter are the ways to work a plain push button
    // from the keyboard. Neither may start a jog here.
    QTest::keyClick(down, Qt::Key_Space);
    QTest::keyClick(Window, Qt::Key_D, Qt::AltModifier);
    // Time is let run before the check, so that a jog started by mistake would show as movement as
    // well as in the timers.
    TickAfter(100);
    QVERIFY(!TimersRunning());
    QCOMPARE(Peg.Y, 80.0);

    QTest::mousePress(down, button);
    QVERIFY(TimersRunning());
    TickAfter(100);
    QTest::mouseRelease(down, button);
    QVERIFY(!TimersRunning());
    // 100 / 15.625 = 6.4, so six whole periods and the step of the press make seven.
    QCOMPARE(Peg.Y, 80.0 + 7 * 0.75);
}

void MainFormTest::ModeGroupSelectsTheStepMode()
{
    // Along the screen axes "&Right" keeps the height; along the tilted peg's own axis it does not.
    auto* right = Find<TJogButton>("RightButton");
    QTest::mouseClick(right, Qt::LeftButton);
    QCOMPARE(Peg.X, 100.75);
    QCOMPARE(Peg.Y, 80.0);

    QTest::mouseClick(Find<QRadioButton>("GripperModeButton"), Qt::LeftButton);
    QVERIFY(Find<QRadioButton>("GripperModeButton")->isChecked());
    QTest::mouseClick(right, Qt::LeftButton);
    // The first click left Y at 80, so the whole change comes from the second: sin(0.1) * 0.75 is
    // about 0.075, which puts Y near 79.925.
    QCOMPARE(Peg.Y, 80.0 - std::sin(0.1) * 0.75);
}

void MainFormTest::JogKeysMoveAsTheButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<MotionCommand>("command");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("angle");
    // Pressed, then a quarter of a second: 1 + 16 steps.
    const double d = 17 * 0.75;
    // 17 steps are 12.75 in length or 0.051 in angle: "up" ends at Y 67.25 and "," at angle 0.151.
    const double a = 17 * 0.003;
    QTest::newRow("up") << int(Qt::Key_Up) << MotionCommand::Up << 100.0 << 80.0 - d << 0.1;
    QTest::newRow("down") << int(Qt::Key_Down) << MotionCommand::Down << 100.0 << 80.0 + d << 0.1;
    QTest::newRow("right") << int(Qt::Key_Right) << MotionCommand::Right << 100.0 + d << 80.0 << 0.1;
    QTest::newRow("left") << int(Qt::Key_Left) << MotionCommand::Left << 100.0 - d << 80.0 << 0.1;
    QTest::newRow(",") << int(Qt::Key_Comma) << MotionCommand::ClockWise << 100.0 << 80.0 << 0.1 + a;
    QTest::newRow(".") << int(Qt::Key_Period) << MotionCommand::AntiClockWise << 100.0 << 80.0 << 0.1 - a;
    QTest::newRow("<") << int(Qt::Key_Less) << MotionCommand::ClockWise << 100.0 << 80.0 << 0.1 + a;
    QTest::newRow(">") << int(Qt::Key_Greater) << MotionCommand::AntiClockWise << 100.0 << 80.0 << 0.1 - a;
    // The keys of "," and "." in the Russian layout.
    QTest::newRow("Б") << 0x0411 << MotionCommand::ClockWise << 100.0 << 80.0 << 0.1 + a;
    QTest::newRow("Ю") << 0x042E << MotionCommand::AntiClockWise << 100.0 << 80.0 << 0.1 - a;
}

// The keys are sent to the window itself, as press, repeats and release. The pose is compared
// after the release, and the clock does not move between the last tick and the release, so the
// release adds nothing.
void MainFormTest::JogKeysMoveAsTheButtons()
{
    QFETCH(int, key);
    QFETCH(MotionCommand, command);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, angle);
    SendKey(Window, QEvent::KeyPress, key);
    QVERIFY(TimersRunning());
    QCOMPARE(Main::MotionCommand, command);
    // A held key repeats its press and release; the repeats neither restart nor stop the jog.
    for (int i = 0; i < 5; ++i)
    {
        // Five times 50 ms make the 250 ms, or 16 steps, that the rows count on. A repeat that
        // restarted the jog would add a step of its own and spoil the total.
        TickAfter(50);
        SendKey(Window, QEvent::KeyRelease, key, true);
        SendKey(Window, QEvent::KeyPress, key, true);
    }
    QVERIFY(TimersRunning());
    SendKey(Window, QEvent::KeyRelease, key);
    QVERIFY(!TimersRunning());
    QCOMPARE(Main::MotionCommand, MotionCommand::None);
    QCOMPARE(Peg.X, x);
    QCOMPARE(Peg.Y, y);
    QCOMPARE(Peg.Angle, angle);
    TickAfter(500);
    QCOMPARE(Peg.Y, y);

    // The release of another jog key leaves the jog of the held one running.
    SendKey(Window, QEvent::KeyPress, key);
    // Up is swapped for Down in the row where Up is the held key, so the released key differs from
    // the held one in each row.
    SendKey(Window, QEvent::KeyRelease, key == Qt::Key_Up ? Qt::Key_Down : Qt::Key_Up);
    QVERIFY(TimersRunning());
    SendKey(Window, QEvent::KeyRelease, key);
    QVERIFY(!TimersRunning());
}

// The key goes to the control that has the focus, so these checks cover controls that use arrows
// themselves. The steps add up over the test: Y comes from the mode button part and X from the one
// after it.
void MainFormTest::JogKeysAreTakenFromEveryControl()
{
    // Each button's tooltip names its key.
    const std::pair<const char*, const char*> keyNames[] = {
        {"UpButton", "«↑»"},    {"DownButton", "«↓»"},      {"LeftButton", "«←»"},
        {"RightButton", "«→»"}, {"ClockWiseButton", "«,»"}, {"AntiClockWiseButton", "«.»"}};
    for (const auto& [button, key] : keyNames)
        QVERIFY2(Find<TJogButton>(button)->toolTip().contains(QString::fromUtf8(key)), button);

    // On a mode item the arrows would switch the mode; they jog instead, and the mode stays.
    auto* xyMode = Find<QRadioButton>("XYModeButton");
    xyMode->setFocus();
    QTest::keyPress(xyMode, Qt::Key_Down);
    QCOMPARE(Main::MotionCommand, MotionCommand::Down);
    TickAfter(100);
    QTest::keyRelease(xyMode, Qt::Key_Down);
    QVERIFY(xyMode->isChecked());
    QCOMPARE(Peg.Y, 80.0 + 7 * 0.75);
    // An arrow can also move the focus between controls; it must stay where it was.
    QCOMPARE(xyMode, QApplication::focusWidget());

    auto* learn = Find<QPushButton>("LearnButton");
    QTest::keyPress(learn, Qt::Key_Left);
    QTest::keyRelease(learn, Qt::Key_Left);
    // No time passes between press and release, so this is one step to the left.
    QCOMPARE(Peg.X, 99.25);

    // Reached with Alt, the menu bar keeps its arrows for going from menu to menu.
    auto* menuBar = Find<QMenuBar>("MainMenu");
    QTest::keyClick(learn, Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), menuBar);
    // Remembered to show that the Right key below moves on to another menu, and does not just fail
    // to jog.
    QAction* first = menuBar->activeAction();
    QVERIFY(first != nullptr);
    QTest::keyClick(menuBar, Qt::Key_Right);
    QVERIFY(!TimersRunning());
    QVERIFY(menuBar->activeAction() != first);
    // Leaves the menu bar, so that the next keys meet the window in its normal state.
    QTest::keyClick(menuBar, Qt::Key_Escape);

    // With Ctrl or Alt an arrow is not a jog.
    QTest::keyPress(Window, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyPress(Window, Qt::Key_Up, Qt::AltModifier);
    QVERIFY(!TimersRunning());
    // Y still holds the seven steps made on the mode button, so neither of the two presses moved
    // the peg.
    QCOMPARE(Peg.Y, 80.0 + 7 * 0.75);
}

void MainFormTest::KeyJogStopsWhenTheWindowLosesTheKeyboard()
{
    SendKey(Window, QEvent::KeyPress, Qt::Key_Right);
    QVERIFY(TimersRunning());
    // Another window takes the keyboard; the release goes there and never comes here.
    QEvent deactivated(QEvent::WindowDeactivate);
    // Sent synchronously, so the timers can be checked straight away without the window losing the
    // focus on the desktop.
    QApplication::sendEvent(Window, &deactivated);
    QVERIFY(!TimersRunning());
    TickAfter(1000);
    // A whole second has run, yet X shows just the step taken at the press.
    QCOMPARE(Peg.X, 100.75);

    // A release that reaches another window, such as an open menu, stops the jog as well.
    SendKey(Window, QEvent::KeyPress, Qt::Key_Right);
    // A separate top-level widget that is not shown. The jog must end although the release is not
    // sent to the main window or to a child of it.
    QWidget elsewhere;
    SendKey(&elsewhere, QEvent::KeyRelease, Qt::Key_Right);
    QVERIFY(!TimersRunning());
}

void MainFormTest::SpeedMenuSetsTheRateAndKeepsIt()
{
    auto* menu = Find<QMenu>("JogSpeedMenu");
    QCOMPARE(menu->title(), QStringLiteral("&Скорость движения"));
    QVERIFY(Find<QMenu>("ViewMenu")->actions().contains(menu->menuAction()));
    QStringList captions;
    // Collected as a list, so that two checked items fail as surely as a wrong one.
    QList<QAction*> checked;
    for (QAction* item : menu->actions())
    {
        captions << item->text();
        if (item->isChecked())
            checked << item;
    }
    QCOMPARE(captions,
             QStringList({"16 шагов в секунду", "32 шага в секунду", "64 шага в секунду (по умолчанию)",
                          "128 шагов в секунду", "256 шагов в секунду", "1000 шагов в секунду"}));
    QCOMPARE(checked, QList<QAction*>({Find<QAction>("JogSpeed64Item")}));
    QCOMPARE(Window->JogSpeed(), 64u);

    const struct
    {
        // The interval is 1000 / rate rounded down: 62.5 gives 62, 7.8 gives 7, 3.9 gives 3. The
        // rounding does not change the speed, because the steps are counted from the clock and not
        // from the ticks.
        const char* Item;
        std::uint32_t Rate;
        int Interval;
    } speeds[] = {{"JogSpeed16Item", 16, 62},  {"JogSpeed32Item", 32, 31},    {"JogSpeed128Item", 128, 7},
                  {"JogSpeed256Item", 256, 3}, {"JogSpeed1000Item", 1000, 1}, {"JogSpeed64Item", 64, 15}};
    for (const auto& speed : speeds)
    {
        // Each rate is measured from the default pose. The last entry is 64, so the loop also
        // covers choosing the default again from another rate.
        Peg = TPeg{};
        Trigger(speed.Item);
        QVERIFY(Find<QAction>(speed.Item)->isChecked());
        QCOMPARE(Window->JogSpeed(), speed.Rate);
        QCOMPARE(Find<QTimer>("Timer")->interval(), speed.Interval);
        // Up in free space for one second: the press's step and one per period.
        auto* up = Find<TJogButton>("UpButton");
        QTest::mousePress(up, Qt::LeftButton);
        for (int tick = 0; tick < 100; ++tick)
            TickAfter(10);
        QTest::mouseRelease(up, Qt::LeftButton);
        // At 16 a second this is 17 steps, Y 67.25. At 1000 it is 1001 steps, ten of them in each
        // 10 ms tick, and Y is -670.75, so the way up has to be free that far.
        QCOMPARE(Peg.Y, 80.0 - (speed.Rate + 1) * 0.75);
    }

    // The choice is kept for the next run.
    Trigger("JogSpeed256Item");
    // The stored choice is read when a window is created, so the old one goes and a new one is
    // opened on the same settings, without the clearing that init() does.
    delete Window;
    OpenWindow();
    QCOMPARE(Window->JogSpeed(), 256u);
    QVERIFY(Find<QAction>("JogSpeed256Item")->isChecked());
    QCOMPARE(Find<QTimer>("Timer")->interval(), 3);

    // A speed the menu does not offer is the default.
    Window->SetJogSpeed(100);
    // 100 lies between two offered rates and is not rounded to the nearer 128: the result is 64,
    // and the check mark in the menu follows.
    QCOMPARE(Window->JogSpeed(), 64u);
    QVERIFY(Find<QAction>("JogSpeed64Item")->isChecked());
}

// Each row is a value as it may stand in the settings. The tags matter: the test takes its
// expected speed from the beginning of the tag.
void MainFormTest::DamagedStoredSpeedFallsBackSilently_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("empty") << QVariant(QString());
    QTest::newRow("letters") << QVariant(QStringLiteral("fast"));
    QTest::newRow("zero") << QVariant(0);
    QTest::newRow("not offered") << QVariant(65);
    QTest::newRow("negative") << QVariant(-64);
    QTest::newRow("fraction") << QVariant(QStringLiteral("64.5"));
    QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("4294967360"));
    QTest::newRow("a list") << QVariant(QStringList({"128", "256"}));
    // Blanks around an offered number are accepted, so this row alone expects 128.
    QTest::newRow("offered, with blanks") << QVariant(QStringLiteral(" 128 "));
}

void MainFormTest::DamagedStoredSpeedFallsBackSilently()
{
    QFETCH(QVariant, stored);
    delete Window;
    // Closed before the value is written, since a window that is already open would not read it.
    // The pointer is cleared so that cleanup() does not delete it twice if a check fails in
    // between.
    Window = nullptr;
    // The QSettings is a temporary: it is destroyed at the end of the statement, and that writes
    // the value out before the new window reads it.
    QSettings(QStringLiteral("glem"), QStringLiteral("glem"))
        .setValue(QStringLiteral("jog/stepsPerSecond"), stored);
    TModalDriver driver;
    // An answer that must stay unused. Pending() still being 1 afterwards shows that no message
    // box came up.
    driver.Then(ClickMessageButton(QMessageBox::Ok));
    OpenWindow();
    QCOMPARE(driver.Pending(), 1u);
    // "offered, with blanks" starts with the word, "not offered" does not.
    const std::uint32_t expected = QByteArray(QTest::currentDataTag()).startsWith("offered") ? 128 : 64;
    QCOMPARE(Window->JogSpeed(), expected);
    // The parsing function is asked directly with the same text, so the window and the function
    // are held to the same result.
    QCOMPARE(JogSpeedFromText(stored.toString()), expected);

    // The settings file itself unreadable: the default as well.
    delete Window;
    Window = nullptr;
    const QString file = QSettings(QStringLiteral("glem"), QStringLiteral("glem")).fileName();
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Broken section heads and bytes that are not valid UTF-8, so that the reader meets a file it
    // cannot parse, not just a bad value.
    damaged.write("[jog\n\xff\xfe=stepsPerSecond\n[[[");
    damaged.close();
    OpenWindow();
    QCOMPARE(Window->JogSpeed(), 64u);
    QCOMPARE(driver.Pending(), 1u);
}

void MainFormTest::HomePoseItemPutsThePegBack()
{
    auto* action = Find<QAction>("HomePoseItem");
    QCOMPARE(action->text(), QStringLiteral("&Исходное положение"));
    QVERIFY(Find<QMenu>("ViewMenu")->actions().contains(action));
    Window->FormPaint();
    // A separate copy, since Scene() refers to the image that the following paints change.
    const QImage atStart = Scene().copy();

    // Down in X-Y mode until the peg rests in the chamfer, still held.
    auto* down = Find<TJogButton>("DownButton");
    // The button is kept down through the Home command, so the command has to end a running jog
    // and not just move a resting peg.
    QTest::mousePress(down, Qt::LeftButton);
    for (int tick = 0; tick < 20; ++tick)
        TickAfter(100);
    // The 20 ticks of 100 ms ask for 1 + 128 steps, or 96.75 units. The contact ends the movement
    // earlier, so the exact number of ticks does not matter.
    QCOMPARE(Peg.GetReportedState(), ContactState::LeftChamfer);
    Window->FormPaint();
    QVERIFY(Scene() != atStart);

    Trigger("HomePoseItem");
    QVERIFY(!TimersRunning());
    QCOMPARE(Main::MotionCommand, MotionCommand::None);
    QCOMPARE(Peg.X, 100.0);
    QCOMPARE(Peg.Y, 80.0);
    QCOMPARE(Peg.Angle, 0.1);
    QCOMPARE(Peg.State, ContactState::NoContact);
    QCOMPARE(Peg.GetReportedState(), ContactState::NoContact);
    // The whole image must match the first one, which also shows that the peg's former place was
    // erased and that the command redraws by itself.
    QCOMPARE(Scene(), atStart);
    // The release that follows moves nothing.
    QTest::mouseRelease(down, Qt::LeftButton);
    QCOMPARE(Peg.Y, 80.0);

    // The Home key is its shortcut; the state is found from the pose, not kept from before.
    Peg.Y = 124.25;
    // 124.25 is 59 steps below the start. The contact states are set by hand to one the start pose
    // does not have, so a state left over from before would be seen.
    Peg.State = Peg.ReportedState = ContactState::LeftJamming;
    QTest::keyClick(Window, Qt::Key_Home);
    QCOMPARE(Peg.Y, 80.0);
    QCOMPARE(Peg.State, ContactState::NoContact);
    QCOMPARE(Peg.GetReportedState(), ContactState::NoContact);
}

void MainFormTest::DefaultPoseIsDrawnOnTheSceneImage()
{
    // Draws into the scene image directly, without waiting for a paint event.
    Window->FormPaint();
    // The part: surface, chamfer face and wall on each side.
    const QPoint partPixels[] = {{10, 128},  {50, 128},  {97, 128},  {110, 141}, {124, 200}, {124, 240},
                                 {300, 128}, {250, 128}, {214, 141}, {200, 200}, {200, 240}};
    for (const QPoint& p : partPixels)
        QVERIFY2((Scene().pixel(p) & 0xFFFFFFu) == WhitePixel,
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // The corner circles in their boxes, green, and the white lower edge between them.
    QVERIFY(BoxHasColor(70, 80, 74, 84, GreenPixel));
    QVERIFY(BoxHasColor(125, 75, 129, 79, GreenPixel));
    QVERIFY(!BoxHasColor(60, 60, 140, 100, RedPixel));
    // The circle boxes centre on (72, 82) and (127, 77). A line between them passes x = 90 at
    // about y = 80.4, inside this box. The box keeps clear of both circles, so the white found
    // here is the edge.
    QVERIFY(BoxHasColor(85, 79, 95, 83, WhitePixel));
    // Away from the figures the area keeps the window's face colour.
    const QRgb background = Window->palette().color(QPalette::Button).rgb();
    QCOMPARE(Scene().pixel(20, 20) & 0xFFFFFFu, background & 0xFFFFFFu);
    QCOMPARE(Scene().pixel(160, 200) & 0xFFFFFFu, background & 0xFFFFFFu);
}

void MainFormTest::TwoPointContactShowsRedSideAndCircle()
{
    // Only the state is changed and the peg stays at the start pose, so the corners are where the
    // default drawing has them and the colours alone differ.
    Peg.State = ContactState::LeftTwoPoint;
    Window->FormPaint();
    QVERIFY(BoxHasColor(125, 75, 129, 79, RedPixel));
    QVERIFY(BoxHasColor(70, 80, 74, 84, GreenPixel));
    // Up the sides, the left one is red and the right one white.
    const TPoint ll = Peg.LowerLeft();
    const TPoint ul = Peg.UpperLeft();
    const int sideY = 20;
    // The share of the way from the lower corner to the upper one at height sideY: 0 at the lower
    // corner, 1 at the upper. With corners at Y 82 and -18, for example, it would be 62 / 100 =
    // 0.62, and X is taken at the same share.
    const double t = (ll.Y - sideY) / (ll.Y - ul.Y);
    const int leftAtY = static_cast<int>(ll.X + t * (ul.X - ll.X));
    // One pixel of room on each side, because the cast cuts the fraction off and the line drawing
    // may round the other way.
    QVERIFY(BoxHasColor(leftAtY - 1, sideY, leftAtY + 1, sideY, RedPixel));
    const TPoint lr = Peg.LowerRight();
    const TPoint ur = Peg.UpperRight();
    const double u = (lr.Y - sideY) / (lr.Y - ur.Y);
    const int rightAtY = static_cast<int>(lr.X + u * (ur.X - lr.X));
    QVERIFY(BoxHasColor(rightAtY - 1, sideY, rightAtY + 1, sideY, WhitePixel));
    QVERIFY(!BoxHasColor(rightAtY - 1, sideY, rightAtY + 1, sideY, RedPixel));
}

void MainFormTest::StepTickAtRestLeavesTheImageAsItWas()
{
    Window->FormPaint();
    // Copied before the tick, because the tick draws into this same image.
    const QImage before = Scene().copy();
    Window->TimerTimer(); // no button held: erased and drawn again at the same pose
    QCOMPARE(Scene(), before);
}

void MainFormTest::EveryPaintDrawsTheWholeScene()
{
    // Erasing the peg wipes the part's lines where the two cross; here the whole image is wiped, as if
    // a covering window had left nothing behind.
    const QRgb background = Window->palette().color(QPalette::Button).rgb();
    Scene().fill(background);
    // Makes sure the wipe reached the image; otherwise the checks below could pass on the old
    // drawing.
    QVERIFY(!BoxHasColor(10, 128, 97, 128, WhitePixel));
    // Uncovering the window is a paint event; what it shows is the whole scene again.
    const QImage shown = Find<TPaintBox>("PaintBox1")->grab().toImage();
    for (const QPoint at :
         {QPoint(50, 128), QPoint(110, 141), QPoint(124, 200), QPoint(250, 128), QPoint(200, 200)})
        QCOMPARE(shown.pixel(at) & 0xFFFFFFu, WhitePixel);
    QVERIFY(BoxHasColor(70, 80, 74, 84, GreenPixel));
    // These last two look at the scene image, not at the grabbed picture: the paint has to restore
    // the image that later erasing and drawing builds on.
    QVERIFY(BoxHasColor(10, 128, 97, 128, WhitePixel));
}

void MainFormTest::CloseQuestions_data()
{
    // One answer for each question in the order asked: the network first, then the sample set. A
    // Cancel to either keeps the window open, while a Yes whose save dialog is cancelled does not.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("no, no") << QList<int>{QMessageBox::No, QMessageBox::No} << true;
    QTest::newRow("cancel, no") << QList<int>{QMessageBox::Cancel, QMessageBox::No} << false;
    QTest::newRow("no, cancel") << QList<int>{QMessageBox::No, QMessageBox::Cancel} << false;
    QTest::newRow("yes with a cancelled save, no") << QList<int>{QMessageBox::Yes, QMessageBox::No} << true;
}

void MainFormTest::CloseQuestions()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, closes);
    QStringList asked;
    TModalDriver driver;
    for (int answer : answers)
    {
        // The answer is captured by value because the loop variable is gone by the time the dialog
        // opens; the list of texts is captured by reference because it is read after the trigger.
        driver.Then([&asked, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            asked << box->text();
            QCOMPARE(box->windowTitle(), QStringLiteral("Макет ГЛЕМ на базе нейросети"));
            QCOMPARE(box->icon(), QMessageBox::Question);
            // No is the default button, so a bare Enter does not start a save.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            box->button(static_cast<QMessageBox::StandardButton>(answer))->click();
        });
        // Queued between the two questions, since the save dialog opens before the question about
        // the sample set.
        if (answer == QMessageBox::Yes)
            driver.Then(CancelDialog()); // the save dialog of the network
    }
    Trigger("FileExitItem");
    QCOMPARE(driver.Pending(), 0u);
    // The same two texts are expected in each row, so the second question is asked even after the
    // first was cancelled.
    QCOMPARE(asked, QStringList({"Сохранить нейросеть?", "Сохранить выборку?"}));
    QCOMPARE(Window->isVisible(), !closes);
}

void MainFormTest::NoQuestionForObjectsWithFiles()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("named.img").toStdString()), 0);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("named.pat").toStdString()), 0);
    TModalDriver driver;
    // Stays queued on purpose: a question or dialog on closing would use it up and Pending() would
    // drop to 0.
    driver.Then(CancelDialog());
    QVERIFY(Window->close());
    QCOMPARE(driver.Pending(), 1u);
}

void MainFormTest::FilesRoundTripThroughTheDialogs()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(3);
    SensorErrors.SetMistakes(10, 5, 0);
    {
        TModalDriver driver;
        // Answers are used in the order they are queued, which has to match the order of the three
        // triggers below.
        driver.Then(ChooseInFileDialog(TempPath("net.img")))
            .Then(ChooseInFileDialog(TempPath("set.pat")))
            .Then(ChooseInFileDialog(TempPath("sensor.cfg")));
        Trigger("FileSaveAsItem");
        Trigger("N12");
        Trigger("N6");
        QCOMPARE(driver.Pending(), 0u);
    }
    QCOMPARE(QString::fromStdString(RecognitionSystem.GetNetFileName()), TempPath("net.img"));
    QCOMPARE(QString::fromStdString(LearnPattern.GetFileName()), TempPath("set.pat"));
    QCOMPARE(QString::fromStdString(SensorErrors.FileName), TempPath("sensor.cfg"));
    QFile config(TempPath("sensor.cfg"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    // The exact bytes: CR LF between the lines and none after the last one.
    QCOMPARE(config.readAll(), QByteArray("+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0"));

    const std::vector<TPatternElem> saved = LearnPattern.Samples();
    // A size other than the saved 5, so that finding 5 neurons afterwards can only come from the
    // file.
    QCOMPARE(RecognitionSystem.NewNet(7), 0);
    LearnPattern.Clear();
    SensorErrors.Clear();
    {
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(TempPath("net.img")))
            .Then(ChooseInFileDialog(TempPath("set.pat")))
            .Then(ChooseInFileDialog(TempPath("sensor.cfg")));
        Trigger("FileOpenItem");
        Trigger("N9");
        Trigger("N7");
        QCOMPARE(driver.Pending(), 0u);
    }
    QCOMPARE(RecognitionSystem.GetNet()->GetLayer(1)->NeuronCount, 5u);
    QCOMPARE(LearnPattern.Count(), 3u);
    // The count is checked just before, and a failed QCOMPARE leaves the function, so the index
    // stays within both lists.
    for (std::size_t i = 0; i < saved.size(); ++i)
        QCOMPARE(LearnPattern.Samples()[i].Label, saved[i].Label);
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(fx, 10u);
    QCOMPARE(fz, 5u);
    QCOMPARE(my, 0u);
}

void MainFormTest::SaveWithANameWritesWithoutADialog()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("again.img").toStdString()), 0);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("again.pat").toStdString()), 0);
    // Both files are removed after they gave the objects their names. Finding them again below
    // proves that the commands wrote them.
    QFile::remove(TempPath("again.img"));
    QFile::remove(TempPath("again.pat"));
    {
        TModalDriver driver;
        driver.Then(CancelDialog());
        Trigger("FileSaveItem");
        Trigger("N10");
        // The queued cancel is still there, so neither save opened a dialog.
        QCOMPARE(driver.Pending(), 1u);
    }
    QVERIFY(QFile::exists(TempPath("again.img")));
    QVERIFY(QFile::exists(TempPath("again.pat")));

    // A new network has no file: saving asks for a name, proposing none.
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    QString proposed = QStringLiteral("unset");
    TModalDriver asking;
    asking.Then([&proposed](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // value(0) gives an empty string when nothing is selected, where an index would fail.
        proposed = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    Trigger("FileSaveItem");
    QCOMPARE(asking.Pending(), 0u);
    QVERIFY2(!proposed.endsWith(QStringLiteral(".img")), qPrintable(proposed));
}

void MainFormTest::SaveDialogProposesOnlyTheObjectsOwnName_data()
{
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("name");
    QTest::newRow("network") << "FileSaveAsItem"
                             << "FileSaveItem"
                             << "first.img";
    QTest::newRow("sample set") << "N12"
                                << "N10"
                                << "first.pat";
}

void MainFormTest::SaveDialogProposesOnlyTheObjectsOwnName()
{
    QFETCH(QString, saveAs);
    QFETCH(QString, save);
    QFETCH(QString, name);
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(3);
    // Makes a dialog step that notes the proposed name and closes the dialog without saving. The
    // string is held by reference and must outlive the trigger. The name is read from the line
    // edit inside the Qt file dialog, found by its object name.
    const auto proposal = [](QString& proposed) {
        return [&proposed](QWidget* modal) {
            auto* nameEdit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameEdit != nullptr);
            proposed = nameEdit->text();
            modal->close();
        };
    };
    // A start value that no dialog would propose, so an untouched string cannot pass for an
    // answer.
    QString again = QStringLiteral("unset");
    QString fresh = QStringLiteral("unset");
    // The dialog object lives as long as the window, so each use gets a driver of its own.
    {
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(Folder.filePath(name)));
        Trigger(saveAs.toLatin1().constData());
        QCOMPARE(driver.Pending(), 0u);
    }
    {
        TModalDriver driver;
        driver.Then(proposal(again));
        Trigger(saveAs.toLatin1().constData());
        QCOMPARE(driver.Pending(), 0u);
    }
    QVERIFY(QFile::exists(Folder.filePath(name)));
    // An object that has a file is offered its own name.
    QCOMPARE(QFileInfo(again).fileName(), name);

    // A new object has no file: one Enter must not replace the file of the old one.
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    // Both objects are replaced, so the test body serves the network row and the sample set row
    // alike.
    LearnPattern.Generate(4);
    {
        TModalDriver driver;
        driver.Then(proposal(fresh));
        Trigger(save.toLatin1().constData());
        QCOMPARE(driver.Pending(), 0u);
    }
    // The dialog has been used twice with the old name by now, so an empty field shows that the
    // name was cleared before this opening.
    QCOMPARE(fresh, QString());
}

void MainFormTest::FailedOpenWarnsAndKeepsMemory()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(4);
    // Saved, so that opening asks no question before its file dialog.
    QCOMPARE(LearnPattern.SaveToFile(TempPath("four.pat").toStdString()), 0);
    SensorErrors.SetMistakes(1, 2, 3);
    QFile bad(TempPath("bad.img"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a network");
    bad.close();
    // Compared as a pointer at the end: a failed load must leave the very same network object in
    // place, not an equal new one.
    const TRecognitionNet* net = RecognitionSystem.GetNet();

    // Each case names the command, the file to choose and a part of the expected reason. The file
    // that is no network is also opened as a sample set, so both readers have to report the place
    // of the error.
    const std::tuple<const char*, QString, const char*> cases[] = {
        {"FileOpenItem", TempPath("bad.img"), "строка 1, столбец 1: "},
        {"FileOpenItem", TempPath("missing.img"), "такого файла или папки нет"},
        {"N9", TempPath("missing.pat"), "такого файла или папки нет"},
        {"N7", TempPath("missing.cfg"), "такого файла или папки нет"},
        {"N9", TempPath("bad.img"), "строка 1, столбец 1: "},
    };
    for (const auto& [action, path, reason] : cases)
    {
        QString text;
        QString caption;
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(path)).Then([&text, &caption](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            text = box->text();
            caption = box->windowTitle();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->button(QMessageBox::Ok)->click();
        });
        Trigger(action);
        QCOMPARE(driver.Pending(), 0u);
        QCOMPARE(caption, QStringLiteral("Макет ГЛЕМ на базе нейросети"));
        // The message must name both the file and the reason.
        QVERIFY2(text.contains(path) && text.contains(QString::fromUtf8(reason)), qPrintable(text));
    }
    // Checked once after all five failures, so none of them may have touched the network, the
    // samples or the spreads.
    QCOMPARE(RecognitionSystem.GetNet(), net);
    QCOMPARE(LearnPattern.Count(), 4u);
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(fx, 1u);
    QCOMPARE(fz, 2u);
    QCOMPARE(my, 3u);
}

void MainFormTest::FailedSaveWarnsAndKeepsTheName()
{
    // The folder does not exist, so creating the file fails whatever the rights of the user. The
    // text is searched for this part without the ending added below.
    const QString unreachable = TempPath("no-such-folder/file");
    const char* actions[] = {"FileSaveAsItem", "N12", "N6"};
    for (const char* action : actions)
    {
        QString text;
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(unreachable + QStringLiteral(".x")))
            .Then(ClickMessageButton(QMessageBox::Ok, &text));
        Trigger(action);
        QCOMPARE(driver.Pending(), 0u);
        QVERIFY2(text.contains(QStringLiteral("Не удалось сохранить")) && text.contains(unreachable) &&
                     text.contains(QStringLiteral("такого файла или папки нет")),
                 qPrintable(text));
    }
    // A failed save must not leave its path behind as the object's name, or the next plain save
    // would go there without asking.
    QVERIFY(RecognitionSystem.GetNetFileName().empty());
    QVERIFY(LearnPattern.GetFileName().empty());
    QVERIFY(SensorErrors.FileName.empty());
}

void MainFormTest::SaveOntoAFifoIsRefusedAndTheFifoStays()
{
    const QString fifo = TempPath("pipe.pat");
    // Opening a FIFO for writing normally blocks until a reader comes, so a save that went ahead
    // would hang the test instead of failing it.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    LearnPattern.Generate(3);
    QString text;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(fifo)).Then(ClickMessageButton(QMessageBox::Ok, &text));
    Trigger("N12");
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(text.contains(fifo) && text.contains(QStringLiteral("канал (FIFO)")), qPrintable(text));
    // lstat reads the entry itself without following links or opening it. If the save had replaced
    // the FIFO by a plain file, the type would show it.
    struct stat status = {};
    QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &status) == 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QVERIFY(LearnPattern.GetFileName().empty());
}

// Runs in two roles. The parent writes the file and starts the same program for this one function;
// the child finds the folder in its environment, limits its own memory and opens the file. A
// lowered hard limit cannot be raised again by an ordinary process, so it must not be set in the
// process that runs the other tests.
void MainFormTest::HugeSetUnderAMemoryLimitGivesAWarning()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
    // The limit is set in a child process of this test, which runs only this function; the parent
    // writes the file and reads the child's verdict.
    const QByteArray childFolder = qgetenv("GLEM_MEMORY_CHILD");
    if (childFolder.isEmpty())
    {
        constexpr qint64 lines = 6'000'000; // "1 0 0 0" and a line end: 54 MB
        QStorageInfo disk(Folder.path());
        // 512LL << 20 is 536,870,912 bytes, about ten times what the file takes.
        if (disk.bytesAvailable() < 512LL << 20)
            QSKIP("less than 512 MB free for the 54 MB set");
        QFile huge(TempPath("huge.pat"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(QByteArray::number(lines));
        // 100,000 samples of 9 bytes each, 900,000 bytes a block; 60 blocks give the 6,000,000
        // lines. The line end leads each sample because the count before the first block has none.
        const QByteArray block = QByteArray("\r\n1 0 0 0").repeated(100'000);
        for (qint64 written = 0; written < lines; written += 100'000)
            QVERIFY(huge.write(block) == block.size());
        huge.close();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child makes a temporary folder of its own in initTestCase(), so it has to be told
        // where the parent's file lies.
        environment.insert(QStringLiteral("GLEM_MEMORY_CHILD"), Folder.path());
        child.setProcessEnvironment(environment);
        // Both output streams come back as one, so a failure text shows whatever the child
        // printed.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("HugeSetUnderAMemoryLimitGivesAWarning")});
        QVERIFY(child.waitForFinished(120'000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // The exit code is not enough: a skipped test also ends with 0. The PASS line shows that
        // the function ran through.
        QVERIFY2(output.contains("PASS   : MainFormTest::HugeSetUnderAMemoryLimitGivesAWarning()"),
                 output.constData());
        QFile::remove(TempPath("huge.pat"));
        return;
    }

    const QString path = QDir(QString::fromLocal8Bit(childFolder)).filePath(QStringLiteral("huge.pat"));
    LearnPattern.Generate(3);
    // Saved, so that opening asks no question before its file dialog.
    QCOMPARE(LearnPattern.SaveToFile(TempPath("three.pat").toStdString()), 0);
    {
        // The file dialog's helper threads start before the limit.
        TModalDriver driver;
        // Opens and cancels the dialog once, so that what it needs is already in memory when the
        // limit is measured.
        driver.Then(CancelDialog());
        Trigger("N9");
    }
    // The address space of now and 64 MB more: the set's 6,000,000 samples of 16 bytes do not fit.
    QFile statm(QStringLiteral("/proc/self/statm"));
    QVERIFY(statm.open(QIODevice::ReadOnly));
    // The first field of statm is the total size of the process in pages.
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    // With 100,000 pages of 4096 bytes, for example, the limit is 409,600,000 + 67,108,864 bytes.
    // The samples need 96,000,000 bytes, which is more than the 64 MB of room.
    const rlim_t limit = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + (64LL << 20));
    const rlimit memory = {limit, limit};
    QVERIFY(::setrlimit(RLIMIT_AS, &memory) == 0);
    QString text;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(path)).Then(ClickMessageButton(QMessageBox::Ok, &text));
    Trigger("N9");
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(text.contains(QStringLiteral("Не удалось открыть файл")) &&
                 text.contains(QStringLiteral("не хватает памяти")),
             qPrintable(text));
    // The three samples from before must survive, so the set in memory may not be given up until
    // the new one is complete.
    QCOMPARE(LearnPattern.Count(), 3u);
}

void MainFormTest::SpreadsBeyondRangeAreKeptWithAWarning_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<uint>>("spreads");
    QTest::addColumn<QString>("warning");
    // -5 is kept as the 32-bit unsigned value 4294967296 - 5 = 4294967291, which is beyond the
    // range and gives the warning.
    QTest::newRow("negative Fx") << QByteArray("+Fx Mistake -5\r\n+Fz Mistake 5\r\n+My Mistake 0")
                                 << QList<uint>{4294967291u, 5, 0} << QStringLiteral("разброс по Fx больше");
    // 2147483648 is the first value beyond the range. The warning names both spreads in one
    // message.
    QTest::newRow("Fz and My") << QByteArray(
                                      "+Fx Mistake 1\r\n+Fz Mistake 2147483648\r\n+My Mistake 4294967295")
                               << QList<uint>{1, 2147483648u, 4294967295u}
                               << QStringLiteral("разброс по Fz, My больше");
    QTest::newRow("the largest taken")
        << QByteArray("+Fx Mistake 2147483647\r\n+Fz Mistake 0\r\n+My Mistake 0")
        << QList<uint>{2147483647u, 0, 0} << QString();
}

void MainFormTest::SpreadsBeyondRangeAreKeptWithAWarning()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<uint>, spreads);
    QFETCH(QString, warning);
    QFile file(TempPath("range.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QString text;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(file.fileName()));
    // The warning is a second dialog after the file dialog; the row without one queues no answer
    // for it.
    if (!warning.isEmpty())
        driver.Then(ClickMessageButton(QMessageBox::Ok, &text));
    Trigger("N7");
    QCOMPARE(driver.Pending(), 0u);
    // The thousands are set apart by no-break spaces, which would not match the plain spaces in
    // the expected text.
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    QVERIFY2(text.contains(warning) &&
                 (warning.isEmpty() || text.contains(QStringLiteral("2 147 483 647 %"))),
             qPrintable(text));
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(QList<uint>({fx, fz, my}), spreads);
    // The warning does not turn the load into a failure: the values are taken and the file becomes
    // the settings' file.
    QCOMPARE(QString::fromStdString(SensorErrors.FileName), file.fileName());
}

void MainFormTest::SettingsReadOnlyInPartAreNamed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<uint>>("spreads");
    QTest::addColumn<QStringList>("warning");
    // The complete file, which the rows below spoil in one place each.
    const QByteArray good("+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + good << QList<uint>{7, 7, 7}
                                     << QStringList{"строка 1", "метки порядка байтов", "Fx, Fz, My"};
    QTest::newRow("lines in another order")
        << QByteArray("+Fz Mistake 5\r\n+Fx Mistake 10\r\n+My Mistake 0") << QList<uint>{7, 7, 7}
        << QStringList{"строка 1", "не с «+Fx Mistake»"};
    QTest::newRow("misspelt name") << QByteArray("+Fx Mistake 10\r\n+Fz Mistak 5\r\n+My Mistake 0")
                                   << QList<uint>{10, 7, 7}
                                   << QStringList{"строка 2", "не с «+Fz Mistake»", "Fz, My"};
    QTest::newRow("too large") << QByteArray("+Fx Mistake 4294967296\r\n+Fz Mistake 5\r\n+My Mistake 0")
                               << QList<uint>{7, 7, 7} << QStringList{"строка 1", "больше 4294967295"};
    // 10 is taken from "10.5", and the rest of the line then stops the reading, so the message
    // speaks of Fz and My.
    QTest::newRow("fraction") << QByteArray("+Fx Mistake 10.5\r\n+Fz Mistake 5\r\n+My Mistake 0")
                              << QList<uint>{10, 7, 7}
                              << QStringList{"строка 1", "не целое число", "Fz, My не прочитан"};
    QTest::newRow("complete") << good << QList<uint>{10, 5, 0} << QStringList{};
}

// The settings are read only in part; it is not about write protection. The values are set to 7
// first, a number none of the rows contains, so each 7 found afterwards marks a spread that was
// not read.
void MainFormTest::SettingsReadOnlyInPartAreNamed()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<uint>, spreads);
    QFETCH(QStringList, warning);
    SensorErrors.SetMistakes(7, 7, 7);
    QFile file(TempPath("part.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QString text;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(file.fileName()));
    if (!warning.isEmpty())
        driver.Then(ClickMessageButton(QMessageBox::Ok, &text));
    Trigger("N7");
    QCOMPARE(driver.Pending(), 0u);
    // An empty list means that no warning is expected, and the loop then checks nothing.
    for (const QString& part : warning)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(QList<uint>({fx, fz, my}), spreads);
}

void MainFormTest::LabelsThatAreNoClassAreNamed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("warning");
    const QByteArray reading(" 0.100000 0.200000 0.300000");
    QTest::newRow("beyond 8 bits") << QByteArray("2\r\n257") + reading + "\r\n1" + reading
                                   << QStringList{"строка 2", "класс 257", "прочитан как 1"};
    QTest::newRow("outside 0 to 4, kept")
        << QByteArray("1\r\n7") + reading << QStringList{"строка 2", "класс 7, вне 0–4"};
    // 128 is one more than a signed byte holds and becomes 128 - 256 = -128.
    QTest::newRow("wraps to negative")
        << QByteArray("1\r\n128") + reading << QStringList{"класс 128", "прочитан как -128"};
    QByteArray many("5");
    for (int i = 0; i < 5; ++i)
        many += "\r\n9" + reading;
    QTest::newRow("many") << many << QStringList{"строка 4", "и ещё у 2 примеров"};
    QTest::newRow("all classes") << QByteArray("1\r\n4") + reading << QStringList{};
}

void MainFormTest::LabelsThatAreNoClassAreNamed()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, warning);
    QFile file(TempPath("labels.pat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QString text;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(file.fileName()));
    if (!warning.isEmpty())
        driver.Then(ClickMessageButton(QMessageBox::Ok, &text));
    Trigger("N9");
    QCOMPARE(driver.Pending(), 0u);
    for (const QString& part : warning)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
    // A set with such labels is loaded all the same and keeps its file name.
    QCOMPARE(QString::fromStdString(LearnPattern.GetFileName()), file.fileName());
}

void MainFormTest::FileReasonsInRussian_data()
{
    QTest::addColumn<int>("problem");
    QTest::addColumn<quint64>("line");
    QTest::addColumn<quint64>("column");
    QTest::addColumn<int>("expected");
    QTest::addColumn<quint64>("amount");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<quint64>("found");
    // Writes one row in the order of the columns above. The enums travel as int and are cast back
    // in the test. A line or column of 0 means that the place is not known and is left out of the
    // text.
    const auto row = [](const char* name, FileProblem problem, quint64 line, quint64 column,
                        FileExpectation expected, quint64 amount, const char* reason, quint64 found = 0) {
        QTest::newRow(name) << static_cast<int>(problem) << line << column << static_cast<int>(expected)
                            << amount << QString::fromUtf8(reason) << found;
    };
    row("no space", FileProblem::NoSpace, 0, 0, FileExpectation::Nothing, 0, "на диске не осталось места");
    row("read-only", FileProblem::ReadOnlyFilesystem, 0, 0, FileExpectation::Nothing, 0,
        "файловая система доступна только для чтения");
    row("permission", FileProblem::PermissionDenied, 0, 0, FileExpectation::Nothing, 0,
        "нет прав доступа к файлу или его папке");
    row("name too long", FileProblem::NameTooLong, 0, 0, FileExpectation::Nothing, 0,
        "имя в пути длиннее, чем допускает файловая система");
    // What Amount counts depends on the expectation: samples for a reading or a label, bytes when
    // nothing is expected. With 0 the text names no amount.
    row("memory for samples", FileProblem::OutOfMemory, 0, 0, FileExpectation::Reading, 4000000,
        "не хватает памяти для 4 000 000 примеров");
    // 21 takes the form "примера" where 4 000 000 takes "примеров", so the ending has to follow
    // the number.
    row("memory for one sample", FileProblem::OutOfMemory, 0, 0, FileExpectation::Label, 21,
        "не хватает памяти для 21 примера");
    row("memory for bytes", FileProblem::OutOfMemory, 0, 0, FileExpectation::Nothing, 1000,
        "не хватает памяти для 1 000 байт");
    row("memory unknown", FileProblem::OutOfMemory, 0, 0, FileExpectation::Nothing, 0, "не хватает памяти");
    row("comma at line and column", FileProblem::CommaForPoint, 2, 9, FileExpectation::Reading, 0,
        "строка 2, столбец 9: запятая стоит там, где должна быть десятичная точка (ожидалось: показание "
        "датчика, десятичное число)");
    row("line only", FileProblem::Truncated, 7, 0, FileExpectation::NeuronMarker, 0,
        "строка 7: файл обрывается раньше времени (ожидалось: «|+», открывающий или закрывающий нейрон)");
    row("value out of range", FileProblem::ValueOutOfRange, 3, 1, FileExpectation::Label, 0,
        "строка 3, столбец 1: число вне допустимого диапазона (ожидалось: номер класса примера)");
    // The two numbers have separate fields: 3000 is the count the file states, 1645 the number of
    // layers that fit.
    row("more layers than the file may hold", FileProblem::ValueOutOfRange, 1, 0, FileExpectation::LayerCount,
        1645,
        "строка 1: в сети 3 000 слоёв — больше, чем может содержать файл такого размера: в память, "
        "отведённую "
        "для чтения, помещаются только первые 1 645 (ожидалось: число слоёв)",
        3000);
}

void MainFormTest::FileReasonsInRussian()
{
    QFETCH(int, problem);
    QFETCH(quint64, line);
    QFETCH(quint64, column);
    QFETCH(int, expected);
    QFETCH(quint64, amount);
    QFETCH(QString, reason);
    QFETCH(quint64, found);
    TFileError error;
    error.Problem = static_cast<FileProblem>(problem);
    error.Line = line;
    error.Column = column;
    error.Expected = static_cast<FileExpectation>(expected);
    error.Amount = amount;
    error.Found = found;
    // The locale writes thousands apart with a no-break space.
    QCOMPARE(FileErrorReason(error).replace(QChar(0x00A0), QLatin1Char(' ')), reason);
}

void MainFormTest::TrainingDialogRunsUntilFinished()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(20);
    // Start values that a finished run cannot leave, so that a step that did not run is noticed.
    // The lambda copies the results out before it closes the dialog, since the chart goes with the
    // dialog.
    int points = -1;
    QString legend;
    double lastValue = -1.0;
    bool timerStopped = false;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(AutoLearnForm, dialog);
        QCOMPARE(dialog->Series1->count(), 0);
        QCOMPARE(dialog->Series1->color(), QColor(0, 128, 0));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AutoLearnButton")), Qt::LeftButton);
        QVERIFY(dialog->AutoLearnTimer->isActive());
        // The test runs the timer's ticks itself, one after another.
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("AutoLearnLabel"));
        // The bound keeps a training that does not end from hanging the test; the label check
        // below then fails.
        for (int pass = 0; pass < 100000 && dialog->AutoLearnTimer->isActive(); ++pass)
            dialog->AutoLearnTimerTimer();
        QCOMPARE(label->text(), QStringLiteral("Обучение завершено"));
        timerStopped = !dialog->AutoLearnTimer->isActive();
        points = dialog->Series1->count();
        legend = dialog->Series1->name();
        lastValue = dialog->Series1->points().constLast().y();
        // The first point lies at x = 0, so the last of n points is at n - 1.
        QCOMPARE(dialog->Series1->points().constLast().x(), static_cast<double>(points - 1));
        dialog->close();
    });
    // A second opening starts with an empty chart again.
    driver.Then([](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->Series1->count(), 0);
        dialog->close();
    });
    // One trigger for each queued step. The first returns when its dialog has closed, and the
    // second then opens a new one.
    Trigger("N3");
    Trigger("N3");
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY(timerStopped);
    QVERIFY(points >= 1);
    // LastExcess is a global and keeps its value after the dialog is gone, so legend and curve can
    // be compared with it here.
    QCOMPARE(legend, TAutoLearnForm::LegendText(static_cast<double>(LastExcess)));
    // The curve shows the excess itself; a pass without one lies on the bottom of the axis.
    if (LastExcess > 0.0f)
        QCOMPARE(lastValue, static_cast<double>(LastExcess));
    // The global pointer is set while the dialog is open, as checked above, and has to be null
    // again afterwards.
    QCOMPARE(AutoLearnForm, nullptr);
}

void MainFormTest::TrainingStopsAndSaysWhyWhenItCannotGoOn_data()
{
    QTest::addColumn<QList<int>>("labels");
    // 0 means that the weights of the new network stay as they are.
    QTest::addColumn<float>("weight");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    const QString nothing = QStringLiteral("В выборке нет примеров для обучения");
    QTest::newRow("empty set") << QList<int>{} << 0.0f << nothing << QString();
    // All four are outside the classes 0 to 4, among them both ends of the signed byte, so the set
    // has samples but none to train on.
    QTest::newRow("no class from 0 to 4") << QList<int>{5, -1, 127, -128} << 0.0f << nothing << QString();
    // Weights this large overflow the first step's sums.
    QTest::newRow("diverging") << QList<int>{1} << 3e38f << QStringLiteral("Обучение разошлось")
                               << QStringLiteral("Обучение разошлось на проходе 1, шаге 1");
}

void MainFormTest::TrainingStopsAndSaysWhyWhenItCannotGoOn()
{
    QFETCH(QList<int>, labels);
    QFETCH(float, weight);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QCOMPARE(RecognitionSystem.NewNet(3), 0);
    TRecognitionNet& net = *RecognitionSystem.GetNet();
    if (weight != 0.0f)
        for (std::uint32_t i = 1; i < net.LayerCount; ++i)
            for (std::uint32_t j = 0; j < net.GetLayer(i)->NeuronCount; ++j)
                for (std::uint32_t k = 0; k < net.GetLayer(i)->InputCount; ++k)
                    net.GetLayer(i)->SetWeight(j, k, weight);
    for (const int label : labels)
        LearnPattern.Add(TPatternElem{static_cast<std::int8_t>(label), SensorReading{0.5f, -0.25f, 0.125f}});
    // The state before the training, saved after the weights were set, so that it can be compared
    // byte for byte at the end.
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("before.img").toStdString()), 0);

    QString shown;
    QString warning;
    int points = -1;
    bool stopped = false;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        QVERIFY(dialog != nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AutoLearnButton")), Qt::LeftButton);
        QVERIFY(dialog->AutoLearnTimer->isActive());
        // The first tick, run here, ends it and stops the timer, so that no further tick comes.
        dialog->AutoLearnTimerTimer();
        stopped = !dialog->AutoLearnTimer->isActive();
        shown = dialog->findChild<QLabel*>(QStringLiteral("AutoLearnLabel"))->text();
        points = dialog->Series1->count();
        dialog->close();
    });
    // Just the diverging row brings a message box; for an empty set the label in the dialog says
    // it all.
    if (!message.isEmpty())
        driver.Then(ClickMessageButton(QMessageBox::Ok, &warning));
    Trigger("N3");
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY(stopped);
    QCOMPARE(shown, outcome);
    // The pass that failed leaves no point on the chart.
    QCOMPARE(points, 0);
    // Compared by its beginning, since more text may follow. In the rows without a message the
    // text stays empty and matches the empty expectation.
    QVERIFY2(warning.startsWith(message), qPrintable(warning));

    // The network is the one from before the training, value for value.
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("after.img").toStdString()), 0);
    QFile before(TempPath("before.img"));
    QFile after(TempPath("after.img"));
    QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    // Equal bytes show that the failed first step left no changed weight behind, not even in part.
    QCOMPARE(after.readAll(), before.readAll());
}

// Supplies main() with a QApplication and runs the slots of the class. The generated file is
// included after it because a class with Q_OBJECT that is declared in a source file needs its
// meta-object code in that same file.
QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
