#include "app/Main.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <chrono>
#include <new>

#include "app/AboutForm.h"
#include "app/ClassColors.h"
#include "app/FileDialogs.h"
#include "app/FileMessages.h"
#include "app/HelpForm.h"
#include "app/ImageSurface.h"
#include "app/JogButton.h"
#include "app/JogSpeed.h"
#include "app/Language.h"
#include "app/PaintBox.h"
#include "app/SaveQuestions.h"
#include "app/ViewWindows.h"
#include "app/WindowScale.h"
#include "common/FileError.h"
#include "common/TextFile.h"
#include "forms/FormFrame.h"
#include "forms/ProgramCaption.h"
#include "net/HiddenSizes.h"
#include "net/NetParams.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "net/forms/Autolearn.h"
#include "net/forms/InputParm.h"
#include "net/forms/NetParamsForm.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "samples/forms/Config.h"
#include "samples/forms/InputNumbElem.h"
#include "samples/forms/Learn.h"
#include "scene/HolePart.h"
#include "scene/Peg.h"
#include "ui_Main.h"

namespace Main
{
::MotionCommand MotionCommand = ::MotionCommand::None;
// The entries are empty texts until the constructor fills them, so nothing should read them before
// a TMainForm exists.
QString ContactClassNames[ContactClassCount];
} // namespace Main

namespace
{
// Read from the working folder at start-up; a missing file leaves every spread at 0.
const char* const GlobalConfigName = "global.cfg";
// The remembered choice that the labelling dialog opens with no class selected.
const char* const NoPreselectionKey = "labelling/noPreselection";

// The recognition tick classifies 64 readings a second and the repaint tick redraws the scene about
// 21 times a second, every third of those 64 ticks, as on the desktop the program was first made for.
constexpr std::uint32_t RecognitionsPerSecond = 64;
constexpr int RepaintIntervalMs = 47;

// A timer's interval for a rate: the period rounded down, so that a tick comes at least as often as
// a step falls due.
int IntervalFor(std::uint32_t perSecond)
{
    return std::max(1, static_cast<int>(1000 / std::max<std::uint32_t>(1, perSecond)));
}

std::int64_t SteadyClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The command of a jog key: the arrows as the four buttons; "," and "." (with "<" and ">" on the same
// keys, and "Б" and "Ю" there in the Russian layout) as "<" and ">".
::MotionCommand JogKeyCommand(int key)
{
    constexpr int CyrillicBe = 0x0411;
    constexpr int CyrillicYu = 0x042E;
    switch (key)
    {
    case Qt::Key_Up:
        return ::MotionCommand::Up;
    case Qt::Key_Down:
        return ::MotionCommand::Down;
    case Qt::Key_Right:
        return ::MotionCommand::Right;
    case Qt::Key_Left:
        return ::MotionCommand::Left;
    case Qt::Key_Comma:
    case Qt::Key_Less:
    case CyrillicBe:
        return ::MotionCommand::ClockWise;
    case Qt::Key_Period:
    case Qt::Key_Greater:
    case CyrillicYu:
        return ::MotionCommand::AntiClockWise;
    default:
        return ::MotionCommand::None;
    }
}

// Paths cross between Qt and the core as UTF-8 in both directions, so a name with Cyrillic letters
// comes back unchanged.
QString FromPath(const std::string& path)
{
    return QString::fromStdString(path);
}

std::string ToPath(const QString& path)
{
    return path.toStdString();
}

// Proposes the name in a save dialog. An empty name given to selectFile is ignored and would leave the
// name chosen last time, which belongs to another object, so the name entry is emptied instead.
void PresetFileName(QFileDialog* dialog, const QString& name)
{
    if (!name.isEmpty())
    {
        dialog->selectFile(name);
        return;
    }
    // The name entry is found by the object name it has inside Qt's own dialog. A native dialog
    // has no such child, so this depends on the DontUseNativeDialog option set in MakeFileDialog;
    // without a match nothing is cleared.
    if (auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameEdit->clear();
}

// Designer writes separators without names; each is named after the item that follows it, so that
// items added elsewhere in the menu do not move the name.
void NameSeparatorBefore(QMenu* menu, const QAction* item, const char* name)
{
    const QList<QAction*> actions = menu->actions();
    const qsizetype index = actions.indexOf(item);
    // The test index > 0 covers two cases: indexOf gives -1 for an item that is not in this menu,
    // and 0 for the first item, which has nothing before it. For an item at index 4, the action at
    // index 3 is named if it is a separator.
    if (index > 0 && actions[index - 1]->isSeparator())
        actions[index - 1]->setObjectName(QString::fromLatin1(name));
}
} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), Form(new Ui::TMainForm), JogClock(SteadyClockNs), StepsPerSecond(DefaultJogSpeed),
      HelpWindow(nullptr)
{
    // The icon lives in this static library; its resources are registered on first use.
    Q_INIT_RESOURCE(glem);
    UseFormFonts();
    Form->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/glem.png")));
    // A fixed window with a system menu and a minimise button, never maximised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Form->Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    MoveToFormPosition(*this);
    NameSeparatorBefore(Form->FileMenu, Form->FileExitItem, "N1");
    NameSeparatorBefore(Form->N2, Form->N11, "N13");
    NameSeparatorBefore(Form->N4, Form->N6, "N8");
    NameSeparatorBefore(Form->N2, Form->UndoSamplesItem, "UndoSeparator");
    NameSeparatorBefore(Form->N4, Form->NoPreselectionItem, "PreselectionSeparator");
    AddLanguageMenu(*menuBar(), Form->HelpMenu->menuAction());
    Form->NoPreselectionItem->setChecked(QSettings().value(QString::fromLatin1(NoPreselectionKey)).toBool());

    ControlModeItems = new QButtonGroup(this);
    ControlModeItems->addButton(Form->XYModeButton, static_cast<int>(ControlMode::XYMode));
    ControlModeItems->addButton(Form->GripperModeButton, static_cast<int>(ControlMode::GripperMode));

    Timer = MakeTimer("Timer", IntervalFor(StepsPerSecond), &TMainForm::TimerTimer);
    Timer1 = MakeTimer("Timer1", RepaintIntervalMs, &TMainForm::Timer1Timer);
    RecognizeTimer =
        MakeTimer("RecognizeTimer", IntervalFor(RecognitionsPerSecond), &TMainForm::RecognizeTick);

    OpenDialog = MakeFileDialog("OpenDialog", QStringLiteral("Image|*.img"), QStringLiteral("img"), false);
    SaveDialog = MakeFileDialog("SaveDialog", QStringLiteral("Image|*.img"), QStringLiteral("img"), true);
    OpenPatternDialog =
        MakeFileDialog("OpenPatternDialog", QStringLiteral("Pattern|*.pat"), QStringLiteral("pat"), false);
    SavePatternDialog =
        MakeFileDialog("SavePatternDialog", QStringLiteral("Pattern|*.pat"), QStringLiteral("pat"), true);
    OpenConfigDialog = MakeFileDialog("OpenConfigDialog", QStringLiteral("Configuration|*.cfg"),
                                      QStringLiteral("cfg"), false);
    SaveConfigDialog = MakeFileDialog("SaveConfigDialog", QStringLiteral("Configuration|*.cfg"),
                                      QStringLiteral("cfg"), true);

    connect(Form->UpButton, &TJogButton::MouseDown, this, &TMainForm::UpButtonMouseDown);
    connect(Form->UpButton, &TJogButton::MouseUp, this, &TMainForm::UpButtonMouseUp);
    connect(Form->DownButton, &TJogButton::MouseDown, this, &TMainForm::DownButtonMouseDown);
    connect(Form->DownButton, &TJogButton::MouseUp, this, &TMainForm::DownButtonMouseUp);
    connect(Form->RightButton, &TJogButton::MouseDown, this, &TMainForm::RightButtonMouseDown);
    connect(Form->RightButton, &TJogButton::MouseUp, this, &TMainForm::RightButtonMouseUp);
    connect(Form->LeftButton, &TJogButton::MouseDown, this, &TMainForm::LeftButtonMouseDown);
    connect(Form->LeftButton, &TJogButton::MouseUp, this, &TMainForm::LeftButtonMouseUp);
    connect(Form->ClockWiseButton, &TJogButton::MouseDown, this, &TMainForm::ClockWiseButtonMouseDown);
    connect(Form->ClockWiseButton, &TJogButton::MouseUp, this, &TMainForm::ClockWiseButtonMouseUp);
    connect(Form->AntiClockWiseButton, &TJogButton::MouseDown, this,
            &TMainForm::AntiClockWiseButtonMouseDown);
    connect(Form->AntiClockWiseButton, &TJogButton::MouseUp, this, &TMainForm::AntiClockWiseButtonMouseUp);
    connect(Form->LearnButton, &QPushButton::clicked, this, &TMainForm::LearnButtonClick);
    connect(Form->PaintBox1, &TPaintBox::Paint, this, &TMainForm::FormPaint);

    connect(Form->FileNewItem, &QAction::triggered, this, &TMainForm::FileNew);
    connect(Form->FileNewDeepItem, &QAction::triggered, this, &TMainForm::FileNewDeep);
    connect(Form->FileOpenItem, &QAction::triggered, this, &TMainForm::FileOpen);
    connect(Form->FileSaveItem, &QAction::triggered, this, &TMainForm::FileSave);
    connect(Form->FileSaveAsItem, &QAction::triggered, this, &TMainForm::FileSaveAs);
    connect(Form->FileExitItem, &QAction::triggered, this, &TMainForm::FileExit);
    connect(Form->N3, &QAction::triggered, this, &TMainForm::N2Click);
    connect(Form->NetParamsItem, &QAction::triggered, this, &TMainForm::NetParamsItemClick);
    connect(Form->N11, &QAction::triggered, this, &TMainForm::N11Click);
    connect(Form->N9, &QAction::triggered, this, &TMainForm::N9Click);
    connect(Form->N10, &QAction::triggered, this, &TMainForm::N10Click);
    connect(Form->N12, &QAction::triggered, this, &TMainForm::N12Click);
    connect(Form->N5, &QAction::triggered, this, &TMainForm::N5Click);
    connect(Form->N6, &QAction::triggered, this, &TMainForm::N6Click);
    connect(Form->N7, &QAction::triggered, this, &TMainForm::N7Click);
    connect(Form->HelpContentsItem, &QAction::triggered, this, &TMainForm::HelpContents);
    connect(Form->HelpAboutItem, &QAction::triggered, this, &TMainForm::HelpAbout);
    ScaleItems = new QActionGroup(this);
    const std::pair<QAction*, int> scaleItems[] = {{Form->ViewScale100Item, 100},
                                                   {Form->ViewScale150Item, 150},
                                                   {Form->ViewScale200Item, 200},
                                                   {Form->ViewScale300Item, 300}};
    for (const auto& [item, percent] : scaleItems)
    {
        ScaleItems->addAction(item);
        item->setData(percent);
        connect(item, &QAction::triggered, this, [this, percent = percent] { ViewScaleClick(percent); });
    }
    connect(Form->ViewContrastItem, &QAction::triggered, this, &TMainForm::ViewContrastClick);
    connect(Form->UndoSamplesItem, &QAction::triggered, this, &TMainForm::UndoSamplesItemClick);
    connect(Form->RedoSamplesItem, &QAction::triggered, this, &TMainForm::RedoSamplesItemClick);
    connect(Form->NoPreselectionItem, &QAction::toggled, this, &TMainForm::NoPreselectionItemClick);

    // The view windows follow what the commands change; connected after the commands themselves, they
    // see the result.
    ViewWindows = new TViewWindows(this);
    connect(Form->ViewEvaluationItem, &QAction::triggered, ViewWindows, &TViewWindows::ShowEvaluation);
    connect(Form->ViewMapItem, &QAction::triggered, ViewWindows, &TViewWindows::ShowMap);
    connect(Form->ViewNetworkItem, &QAction::triggered, ViewWindows, &TViewWindows::ShowNetwork);
    connect(Form->ViewReadingsItem, &QAction::triggered, ViewWindows, &TViewWindows::ShowReadings);
    connect(Form->ViewSamplesItem, &QAction::triggered, ViewWindows, &TViewWindows::ShowSamples);
    // The parameters change what the network answers, as the activation is not stored with it.
    for (QAction* item : {Form->FileNewItem, Form->FileNewDeepItem, Form->FileOpenItem, Form->NetParamsItem})
        connect(item, &QAction::triggered, ViewWindows, &TViewWindows::NetworkChanged);
    for (QAction* item : {Form->N11, Form->N9, Form->UndoSamplesItem, Form->RedoSamplesItem})
        connect(item, &QAction::triggered, ViewWindows, &TViewWindows::SamplesChanged);
    connect(Form->LearnButton, &QPushButton::clicked, ViewWindows, &TViewWindows::SamplesChanged);
    for (QAction* item : {Form->N5, Form->N7})
        connect(item, &QAction::triggered, ViewWindows, &TViewWindows::SpreadsChanged);

    AddJogItems();
    // The jog keys are taken from every control of the window before the control sees them.
    qApp->installEventFilter(this);

    FormCreate();

    // The part learns the size of the area it is drawn in, which the form gives the paint box.
    ApplySceneArea(DefaultStartupSettings());

    for (int i = 0; i < ContactClassCount; ++i)
        Main::ContactClassNames[i] = ClassName(i);
    // Every parameter, not only those the start-up settings name: a new window starts afresh.
    SetNetParams(StartupNetParams());
    // A missing start-up file is the usual case and is not reported; one that is there but cannot be
    // read is.
    if (QFileInfo::exists(QString::fromUtf8(GlobalConfigName)))
        LoadSettings(QString::fromUtf8(GlobalConfigName));

    ApplySceneLook(ReadSceneLook());
}

TMainForm::~TMainForm()
{
    // The Ui object is a plain holder of pointers without a Qt parent, so it must be deleted by
    // hand. The widgets it points to are children of the window and are destroyed with it.
    delete Form;
}

// Makes a stopped timer that is owned by the window and calls the given member on each timeout.
// StartJog and StopJog alone switch it.
QTimer* TMainForm::MakeTimer(const char* name, int interval, void (TMainForm::*handler)())
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    // Qt's default coarse timers may deviate by about 5 % of the interval; the precise type keeps
    // to milliseconds, which the 1 ms and 10 ms ticks need.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, handler);
    return timer;
}

QString TMainForm::FileDialogTitle(bool save)
{
    return save ? tr("Сохранить как") : tr("Открыть");
}

QFileDialog* TMainForm::MakeFileDialog(const char* name, const QString& filter, const QString& suffix,
                                       bool save)
{
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(QString::fromLatin1(name));
    // Qt's own dialog looks the same everywhere and can be driven by the tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    UseFormFilter(*dialog, filter);
    dialog->setDefaultSuffix(suffix);
    dialog->setWindowTitle(FileDialogTitle(save));
    return dialog;
}

// Blocks until the dialog is closed. Callers test only for an empty text, so a cancelled dialog
// and an empty selection look the same to them.
QString TMainForm::ChooseFile(QFileDialog* dialog, const std::string& presetName)
{
    if (dialog->acceptMode() == QFileDialog::AcceptSave)
        PresetFileName(dialog, FromPath(presetName));
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // value(0) returns an empty text for an empty list, where indexing would be out of range.
    return dialog->selectedFiles().value(0);
}

void TMainForm::StartJog(::MotionCommand command)
{
    const std::int64_t now = JogClock();
    RecognizePacer.Start(now, RecognitionsPerSecond);
    StepPacer.Start(now, StepsPerSecond);
    RecognizeTimer->start();
    Timer->start();
    Timer1->start();
    Main::MotionCommand = command;
}

void TMainForm::StopJog()
{
    RecognizeTimer->stop();
    Timer->stop();
    Timer1->stop();
    StepPacer.Stop();
    RecognizePacer.Stop();
    Main::MotionCommand = ::MotionCommand::None;
    ViewWindows->JogStopped();
}

void TMainForm::PressJog(::MotionCommand command)
{
    StartJog(command);
    TimerTimer();
}

void TMainForm::ReleaseJog()
{
    JogKey = 0;
    TimerTimer();
    StopJog();
}

void TMainForm::SetJogClock(TJogClock clock)
{
    JogClock = std::move(clock);
}

void TMainForm::SetJogSpeed(std::uint32_t stepsPerSecond)
{
    StepsPerSecond = OfferedJogSpeed(stepsPerSecond);
    Timer->setInterval(IntervalFor(StepsPerSecond));
    for (QAction* item : JogSpeedItems->actions())
        item->setChecked(item->data().toUInt() == StepsPerSecond);
}

std::uint32_t TMainForm::JogSpeed() const
{
    return StepsPerSecond;
}

void TMainForm::JogSpeedItemClick(std::uint32_t stepsPerSecond)
{
    SetJogSpeed(stepsPerSecond);
    SaveJogSpeed(StepsPerSecond);
}

void TMainForm::HomePoseItemClick()
{
    if (Main::MotionCommand != ::MotionCommand::None)
        StopJog();
    JogKey = 0;
    Peg = TPeg{};
    Peg.ReportedState = Peg.DetectContact();
    FormPaint();
    Form->PaintBox1->update();
}

void TMainForm::ShowCodeTexts(const QString& recognized)
{
    // The recognised class under the buttons keeps showing the same class in the new words.
    for (int i = 0; i < ContactClassCount; ++i)
    {
        const bool shown = recognized == Main::ContactClassNames[i];
        Main::ContactClassNames[i] = ClassName(i);
        if (shown)
            Form->RecognizeLabel->setText(Main::ContactClassNames[i]);
    }
    for (QFileDialog* dialog : findChildren<QFileDialog*>(Qt::FindDirectChildrenOnly))
        dialog->setWindowTitle(FileDialogTitle(dialog->acceptMode() == QFileDialog::AcceptSave));
    if (auto* speedMenu = findChild<QMenu*>(QStringLiteral("JogSpeedMenu")))
        speedMenu->setTitle(tr("&Скорость движения"));
    const QList<QAction*> speedItems = JogSpeedItems->actions();
    for (qsizetype i = 0; i < speedItems.size() && i < static_cast<qsizetype>(std::size(JogSpeeds)); ++i)
        speedItems[i]->setText(JogSpeedCaption(JogSpeeds[i]));
    if (auto* home = findChild<QAction*>(QStringLiteral("HomePoseItem")))
        home->setText(tr("&Исходное положение"));
}

void TMainForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        const QString recognized = Form->RecognizeLabel->text();
        Form->retranslateUi(this);
        ShowCodeTexts(recognized);
    }
    QMainWindow::changeEvent(event);
}

void TMainForm::AddJogItems()
{
    Form->ViewMenu->addSeparator();
    QMenu* speedMenu = Form->ViewMenu->addMenu(tr("&Скорость движения"));
    speedMenu->setObjectName(QStringLiteral("JogSpeedMenu"));
    JogSpeedItems = new QActionGroup(this);
    for (const TJogSpeed& speed : JogSpeeds)
    {
        QAction* item = speedMenu->addAction(JogSpeedCaption(speed));
        item->setObjectName(QStringLiteral("JogSpeed%1Item").arg(speed.StepsPerSecond));
        item->setCheckable(true);
        item->setData(speed.StepsPerSecond);
        JogSpeedItems->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, rate = speed.StepsPerSecond] { JogSpeedItemClick(rate); });
    }
    QAction* home = Form->ViewMenu->addAction(tr("&Исходное положение"));
    home->setObjectName(QStringLiteral("HomePoseItem"));
    home->setShortcut(QKeySequence(Qt::Key_Home));
    connect(home, &QAction::triggered, this, &TMainForm::HomePoseItemClick);
    SetJogSpeed(LoadJogSpeed());
}

void TMainForm::FormKeyDown(int key)
{
    JogKey = key;
    PressJog(JogKeyCommand(key));
}

void TMainForm::FormKeyUp(int key)
{
    if (key == JogKey)
        ReleaseJog();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
    {
        const auto* keyEvent = static_cast<const QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (JogKeyCommand(key) != ::MotionCommand::None)
        {
            // The release stops the jog wherever the keyboard has gone meanwhile, a menu included.
            if (type == QEvent::KeyRelease && !keyEvent->isAutoRepeat() && key == JogKey)
                FormKeyUp(key);
            // The menu bar, reached with Alt or F10, keeps its arrows for going from menu to menu.
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget == nullptr || widget->window() != this ||
                qobject_cast<const QMenuBar*>(widget) != nullptr)
                return false;
            // With Ctrl, Alt or Meta the key is a command of the control or the menu, not a jog.
            if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            // A held key repeats its press; only the first one starts the jog.
            if (type == QEvent::KeyPress && !keyEvent->isAutoRepeat())
                FormKeyDown(key);
            return true;
        }
    }
    else if (watched == this && type == QEvent::WindowDeactivate && JogKey != 0)
    {
        // The release of a key held as the window lost the keyboard would never come here.
        ReleaseJog();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::UpButtonMouseDown()
{
    PressJog(::MotionCommand::Up);
}

void TMainForm::UpButtonMouseUp()
{
    ReleaseJog();
}

void TMainForm::DownButtonMouseDown()
{
    PressJog(::MotionCommand::Down);
}

void TMainForm::DownButtonMouseUp()
{
    ReleaseJog();
}

void TMainForm::RightButtonMouseDown()
{
    PressJog(::MotionCommand::Right);
}

void TMainForm::RightButtonMouseUp()
{
    ReleaseJog();
}

void TMainForm::LeftButtonMouseDown()
{
    PressJog(::MotionCommand::Left);
}

void TMainForm::LeftButtonMouseUp()
{
    ReleaseJog();
}

void TMainForm::ClockWiseButtonMouseDown()
{
    PressJog(::MotionCommand::ClockWise);
}

void TMainForm::ClockWiseButtonMouseUp()
{
    ReleaseJog();
}

void TMainForm::AntiClockWiseButtonMouseDown()
{
    PressJog(::MotionCommand::AntiClockWise);
}

void TMainForm::AntiClockWiseButtonMouseUp()
{
    ReleaseJog();
}

void TMainForm::TimerTimer()
{
    TImageSurface canvas(*Form->PaintBox1);
    Peg.Draw(canvas, false);
    // Steps follow the clock: a tick that comes late takes the steps it owes.
    for (std::uint32_t due = StepPacer.TakeDue(JogClock()); due > 0; --due)
        switch (ControlModeItems->checkedId())
        {
        case static_cast<int>(ControlMode::XYMode):
            Peg.Step(ControlMode::XYMode, Main::MotionCommand);
            break;
        case static_cast<int>(ControlMode::GripperMode):
            Peg.Step(ControlMode::GripperMode, Main::MotionCommand);
            break;
        default:
            break;
        }
    Peg.Draw(canvas, true);
    Form->PaintBox1->update();
}

void TMainForm::Timer1Timer()
{
    // Unlike update(), repaint() paints before it returns, so the scene is refreshed at this tick
    // even while the step tick keeps the event loop busy.
    Form->PaintBox1->repaint();
}

void TMainForm::RecognizeTick()
{
    // Recognitions that fell due while the program was busy merge into one.
    if (RecognizePacer.TakeDue(JogClock()) > 0)
        RecognizeTimerTimer();
}

void TMainForm::RecognizeTimerTimer()
{
    const ContactClass recognized = RecognitionSystem.Recognize();
    if (IsContactClass(recognized))
        Form->RecognizeLabel->setText(Main::ContactClassNames[recognized]);
    ViewWindows->Recognized(recognized);
}

void TMainForm::FormCreate()
{
    RecognitionSystem.NewNet(DefaultStartupSettings().HiddenCount);
}

void TMainForm::FormPaint()
{
    TImageSurface canvas(*Form->PaintBox1);
    canvas.Clear();
    Peg.Draw(canvas, true);
    HolePart.Draw(canvas, White);
}

void TMainForm::FileNew()
{
    TInputParmForm dialog(this);
    dialog.exec();
    // Without a count the user confirmed, the network stays as it is; a trained one is asked about.
    if (dialog.HiddenCount <= 0 || !AskBeforeReplacing(true, false))
        return;
    if (RecognitionSystem.NewNet(static_cast<std::uint32_t>(dialog.HiddenCount)) != 0)
        QMessageBox::warning(this, ProgramTitle(),
                             tr("Не удалось создать сеть из %1 нейронов промежуточного слоя; "
                                "прежняя сеть сохранена.")
                                 .arg(dialog.HiddenCount));
}

void TMainForm::FileNewDeep()
{
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Новая многослойная сеть"));
    dialog.setLabelText(tr("Размеры промежуточных слоёв через запятую,\n"
                           "например 8,8 для сети 3-8-8-6:"));
    dialog.setTextValue(QString::fromStdString(HiddenSizesText(LastDeepSizes)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<std::uint32_t> sizes;
    if (ParseHiddenSizes(dialog.textValue().toStdString(), UINT32_MAX, sizes) != HiddenSizesOk)
    {
        QMessageBox::warning(this, ProgramTitle(),
                             tr("Введите от 1 до %1 целых чисел больше 0 через запятую, например 8,8.")
                                 .arg(TRecognitionSystem::MaxHiddenLayers));
        return;
    }
    LastDeepSizes = sizes;
    if (!AskBeforeReplacing(true, false))
        return;
    if (RecognitionSystem.NewNet(sizes) != NewNetOk)
        QMessageBox::warning(this, ProgramTitle(),
                             tr("Не удалось создать сеть %1; прежняя сеть сохранена.")
                                 .arg(QString::fromStdString(NetShapeText(sizes))));
}

void TMainForm::FileOpen()
{
    if (!AskBeforeReplacing(true, false))
        return;
    const QString path = ChooseFile(OpenDialog, {});
    if (!path.isEmpty())
        ReportFileResult(this, GuardedFileOperation([&] { return RecognitionSystem.OpenNet(ToPath(path)); }),
                         path, TFileAction::Open);
}

void TMainForm::FileSave()
{
    const std::string name = RecognitionSystem.GetNetFileName();
    if (name.empty())
        FileSaveAs();
    else
        ReportFileResult(this, GuardedFileOperation([&] { return RecognitionSystem.SaveNet(name); }),
                         FromPath(name), TFileAction::Save);
}

void TMainForm::FileSaveAs()
{
    const QString path = ChooseFile(SaveDialog, RecognitionSystem.GetNetFileName());
    if (!path.isEmpty())
        ReportFileResult(this, GuardedFileOperation([&] { return RecognitionSystem.SaveNet(ToPath(path)); }),
                         path, TFileAction::Save);
}

void TMainForm::FileExit()
{
    // close() goes through closeEvent, so leaving by the menu asks the same questions as the
    // window's close button.
    close();
}

// The dialog lives on the stack and AutoLearnForm points to it only while exec() runs. The pointer
// must be cleared before this returns, or it would refer to a destroyed dialog. WatchTraining
// comes before exec() so that the view windows are attached before training can begin.
void TMainForm::N2Click()
{
    TAutoLearnForm dialog(this);
    AutoLearnForm = &dialog;
    ViewWindows->WatchTraining(&dialog);
    dialog.Series1->clear();
    dialog.exec();
    AutoLearnForm = nullptr;
}

void TMainForm::NetParamsItemClick()
{
    TNetParamsForm dialog(GetNetParams(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetNetParams(dialog.Params);
    // The activation and its gain change every neuron's output, so the maps of the view windows.
    ViewWindows->ParametersChanged();
}

void TMainForm::N11Click()
{
    TInputNumbElemForm dialog(this);
    // The set is replaced only for a count the user confirmed; a count of 0 or less empties it. Samples
    // that are added lose nothing, so only a replacement asks about unsaved work.
    if (dialog.exec() != QDialog::Accepted || (!dialog.Append && !AskBeforeReplacing(false, true)))
        return;
    LearnPattern.Generate(dialog.ElemCount, {dialog.IncludeNoContact, dialog.Append});
}

void TMainForm::N9Click()
{
    if (!AskBeforeReplacing(false, true))
        return;
    const QString path = ChooseFile(OpenPatternDialog, {});
    if (path.isEmpty())
        return;
    TPatternReadReport report;
    if (ReportFileResult(
            this, GuardedFileOperation([&] { return LearnPattern.LoadFromFile(ToPath(path), report); }), path,
            TFileAction::Open))
        ReportOddLabels(this, path, report);
}

void TMainForm::N10Click()
{
    const std::string name = LearnPattern.GetFileName();
    if (name.empty())
        N12Click();
    else
        ReportFileResult(this, GuardedFileOperation([&] { return LearnPattern.SaveToFile(name); }),
                         FromPath(name), TFileAction::Save);
}

void TMainForm::N12Click()
{
    const QString path = ChooseFile(SavePatternDialog, LearnPattern.GetFileName());
    if (!path.isEmpty())
        ReportFileResult(this, GuardedFileOperation([&] { return LearnPattern.SaveToFile(ToPath(path)); }),
                         path, TFileAction::Save);
}

void TMainForm::N5Click()
{
    TConfigForm dialog(this);
    dialog.exec();
}

void TMainForm::N6Click()
{
    const QString path = ChooseFile(SaveConfigDialog, SensorErrors.FileName);
    if (!path.isEmpty())
        ReportFileResult(this, GuardedFileOperation([&] { return SensorErrors.SaveToFile(ToPath(path)); }),
                         path, TFileAction::Save);
}

void TMainForm::N7Click()
{
    const QString path = ChooseFile(OpenConfigDialog, {});
    if (!path.isEmpty())
        LoadSettings(path);
}

void TMainForm::LoadSettings(const QString& path)
{
    TSettingsReadReport report;
    if (ReportFileResult(
            this, GuardedFileOperation([&] { return SensorErrors.LoadFromFile(ToPath(path), report); }), path,
            TFileAction::Open))
    {
        ReportSettingsStop(this, path, report);
        ReportSpreadsOutOfRange(this, path);
    }
}

void TMainForm::HelpContents()
{
    if (HelpWindow == nullptr)
    {
        HelpWindow = new THelpForm(this);
        ViewWindows->Place(*HelpWindow);
    }
    HelpWindow->show();
    HelpWindow->raise();
    HelpWindow->activateWindow();
}

void TMainForm::HelpAbout()
{
    TAboutBox dialog(this);
    dialog.exec();
}

TViewWindows* TMainForm::Views() const
{
    return ViewWindows;
}

void TMainForm::ViewScaleClick(int percent)
{
    TSceneLook look = Form->PaintBox1->Look();
    look.ScalePercent = percent;
    ApplySceneLook(look);
    WriteSceneLook(look);
}

void TMainForm::ViewContrastClick(bool highContrast)
{
    TSceneLook look = Form->PaintBox1->Look();
    look.HighContrast = highContrast;
    ApplySceneLook(look);
    WriteSceneLook(look);
}

void TMainForm::ApplySceneLook(const TSceneLook& look)
{
    // The menu bar, its menus and the area of controls grow with the scene; the dialogs keep their
    // designed size.
    const double factor = look.ScalePercent / 100.0;
    ScaleArea(*Form->ClientArea, styleSheet(), factor);
    Form->MainMenu->setStyleSheet(ScaledStyleSheet(styleSheet(), factor));
    // The window takes its new size now, not when the layout's request comes round in the event loop.
    layout()->activate();
    for (QAction* item : ScaleItems->actions())
        item->setChecked(item->data().toInt() == look.ScalePercent);
    Form->ViewContrastItem->setChecked(look.HighContrast);
    Form->PaintBox1->SetLook(look);
    FormPaint();
}

void TMainForm::LearnButtonClick()
{
    TLearnForm dialog(this, !Form->NoPreselectionItem->isChecked());
    // Only a class the user confirmed labels a sample.
    if (dialog.exec() != QDialog::Accepted)
        return;
    TPatternElem elem;
    elem.Label = static_cast<std::int8_t>(dialog.ChosenClass);
    elem.Reading = RecognitionSystem.CurrentReading();
    LearnPattern.Add(elem);
}

void TMainForm::UndoSamplesItemClick()
{
    LearnPattern.Undo();
}

void TMainForm::RedoSamplesItemClick()
{
    LearnPattern.Redo();
}

void TMainForm::NoPreselectionItemClick()
{
    QSettings().setValue(QString::fromLatin1(NoPreselectionKey), Form->NoPreselectionItem->isChecked());
}

bool TMainForm::AskToSave(TSaveMoment moment, bool network, bool samples)
{
    // Both objects are looked at before anything is asked; a save answered with Yes does not change the
    // second question.
    return AskToSaveFirst(
        this,
        {{"Сохранить нейросеть?",
          network && ShouldAskToSave(moment, !RecognitionSystem.GetNetFileName().empty(),
                                     RecognitionSystem.IsNetModified()),
          [this] { FileSave(); }},
         {"Сохранить выборку?",
          samples && ShouldAskToSave(moment, !LearnPattern.GetFileName().empty(), LearnPattern.IsModified()),
          [this] { N10Click(); }}});
}

bool TMainForm::AskBeforeReplacing(bool network, bool samples)
{
    return AskToSave(TSaveMoment::Replacing, network, samples);
}

bool TMainForm::FormClose()
{
    return AskToSave(TSaveMoment::Closing, true, true);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window open and a running jog untouched. Once closing is
    // agreed, the timers are stopped first, so no tick draws or recognises after the window has
    // closed.
    if (!FormClose())
    {
        event->ignore();
        return;
    }
    StopJog();
    event->accept();
}
