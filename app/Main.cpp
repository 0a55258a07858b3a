#include "app/Main.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <new>

#include "app/AboutForm.h"
#include "app/FileMessages.h"
#include "app/ImageSurface.h"
#include "app/JogButton.h"
#include "app/PaintBox.h"
#include "app/ViewWindows.h"
#include "common/FileError.h"
#include "common/TextFile.h"
#include "forms/FormFrame.h"
#include "forms/ProgramCaption.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "net/forms/Autolearn.h"
#include "net/forms/InputParm.h"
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
QString ContactClassNames[ContactClassCount];
} // namespace Main

namespace
{
// Read from the working folder at start-up; a missing file leaves every spread at 0.
const char* const GlobalConfigName = "global.cfg";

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
    if (auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameEdit->clear();
}

// Designer writes separators without names; each is named after the item that follows it, so that
// items added elsewhere in the menu do not move the name.
void NameSeparatorBefore(QMenu* menu, const QAction* item, const char* name)
{
    const QList<QAction*> actions = menu->actions();
    const qsizetype index = actions.indexOf(item);
    if (index > 0 && actions[index - 1]->isSeparator())
        actions[index - 1]->setObjectName(QString::fromLatin1(name));
}
} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), Form(new Ui::TMainForm)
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

    ControlModeItems = new QButtonGroup(this);
    ControlModeItems->addButton(Form->XYModeButton, static_cast<int>(ControlMode::XYMode));
    ControlModeItems->addButton(Form->GripperModeButton, static_cast<int>(ControlMode::GripperMode));

    Timer = MakeTimer("Timer", 1, &TMainForm::TimerTimer);
    Timer1 = MakeTimer("Timer1", 40, &TMainForm::Timer1Timer);
    RecognizeTimer = MakeTimer("RecognizeTimer", 10, &TMainForm::RecognizeTimerTimer);

    OpenDialog = MakeFileDialog("OpenDialog", QStringLiteral("Image (*.img)"), QStringLiteral("img"), false);
    SaveDialog = MakeFileDialog("SaveDialog", QStringLiteral("Image (*.img)"), QStringLiteral("img"), true);
    OpenPatternDialog =
        MakeFileDialog("OpenPatternDialog", QStringLiteral("Pattern (*.pat)"), QStringLiteral("pat"), false);
    SavePatternDialog =
        MakeFileDialog("SavePatternDialog", QStringLiteral("Pattern (*.pat)"), QStringLiteral("pat"), true);
    OpenConfigDialog = MakeFileDialog("OpenConfigDialog", QStringLiteral("Configuration (*.cfg)"),
                                      QStringLiteral("cfg"), false);
    SaveConfigDialog = MakeFileDialog("SaveConfigDialog", QStringLiteral("Configuration (*.cfg)"),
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
    connect(Form->FileOpenItem, &QAction::triggered, this, &TMainForm::FileOpen);
    connect(Form->FileSaveItem, &QAction::triggered, this, &TMainForm::FileSave);
    connect(Form->FileSaveAsItem, &QAction::triggered, this, &TMainForm::FileSaveAs);
    connect(Form->FileExitItem, &QAction::triggered, this, &TMainForm::FileExit);
    connect(Form->N3, &QAction::triggered, this, &TMainForm::N2Click);
    connect(Form->N11, &QAction::triggered, this, &TMainForm::N11Click);
    connect(Form->N9, &QAction::triggered, this, &TMainForm::N9Click);
    connect(Form->N10, &QAction::triggered, this, &TMainForm::N10Click);
    connect(Form->N12, &QAction::triggered, this, &TMainForm::N12Click);
    connect(Form->N5, &QAction::triggered, this, &TMainForm::N5Click);
    connect(Form->N6, &QAction::triggered, this, &TMainForm::N6Click);
    connect(Form->N7, &QAction::triggered, this, &TMainForm::N7Click);
    connect(Form->HelpAboutItem, &QAction::triggered, this, &TMainForm::HelpAbout);

    // The view windows follow what the commands change; connected after the commands themselves, they
    // see the result.
    ViewWindows = new TViewWindows(this);
    connect(Form->ViewEvaluationItem, &QAction::triggered, ViewWindows, &TViewWindows::ShowEvaluation);
    connect(Form->ViewMapItem, &QAction::triggered, ViewWindows, &TViewWindows::ShowMap);
    connect(Form->ViewReadingsItem, &QAction::triggered, ViewWindows, &TViewWindows::ShowReadings);
    for (QAction* item : {Form->FileNewItem, Form->FileOpenItem})
        connect(item, &QAction::triggered, ViewWindows, &TViewWindows::NetworkChanged);
    for (QAction* item : {Form->N11, Form->N9})
        connect(item, &QAction::triggered, ViewWindows, &TViewWindows::SamplesChanged);
    connect(Form->LearnButton, &QPushButton::clicked, ViewWindows, &TViewWindows::SamplesChanged);
    for (QAction* item : {Form->N5, Form->N7})
        connect(item, &QAction::triggered, ViewWindows, &TViewWindows::SpreadsChanged);

    FormCreate();

    // The part learns the size of the area it is drawn in, which the form gives the paint box.
    ApplySceneArea(DefaultStartupSettings());

    for (int i = 0; i < ContactClassCount; ++i)
        Main::ContactClassNames[i] = QString::fromUtf8(ContactClassName(static_cast<ContactClass>(i)));
    ApplyNetParams(DefaultStartupSettings());
    // A missing start-up file is the usual case and is not reported; one that is there but cannot be
    // read is.
    if (QFileInfo::exists(QString::fromUtf8(GlobalConfigName)))
        LoadSettings(QString::fromUtf8(GlobalConfigName));

    FormPaint();
}

TMainForm::~TMainForm()
{
    delete Form;
}

QTimer* TMainForm::MakeTimer(const char* name, int interval, void (TMainForm::*handler)())
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, handler);
    return timer;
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
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(suffix);
    dialog->setWindowTitle(save ? QStringLiteral("Сохранить как") : QStringLiteral("Открыть"));
    return dialog;
}

QString TMainForm::ChooseFile(QFileDialog* dialog, const std::string& presetName)
{
    if (dialog->acceptMode() == QFileDialog::AcceptSave)
        PresetFileName(dialog, FromPath(presetName));
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

void TMainForm::StartJog(::MotionCommand command)
{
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
    Main::MotionCommand = ::MotionCommand::None;
    ViewWindows->JogStopped();
}

void TMainForm::UpButtonMouseDown()
{
    StartJog(::MotionCommand::Up);
}

void TMainForm::UpButtonMouseUp()
{
    StopJog();
}

void TMainForm::DownButtonMouseDown()
{
    StartJog(::MotionCommand::Down);
}

void TMainForm::DownButtonMouseUp()
{
    StopJog();
}

void TMainForm::RightButtonMouseDown()
{
    StartJog(::MotionCommand::Right);
}

void TMainForm::RightButtonMouseUp()
{
    StopJog();
}

void TMainForm::LeftButtonMouseDown()
{
    StartJog(::MotionCommand::Left);
}

void TMainForm::LeftButtonMouseUp()
{
    StopJog();
}

void TMainForm::ClockWiseButtonMouseDown()
{
    StartJog(::MotionCommand::ClockWise);
}

void TMainForm::ClockWiseButtonMouseUp()
{
    StopJog();
}

void TMainForm::AntiClockWiseButtonMouseDown()
{
    StartJog(::MotionCommand::AntiClockWise);
}

void TMainForm::AntiClockWiseButtonMouseUp()
{
    StopJog();
}

void TMainForm::TimerTimer()
{
    TImageSurface canvas(Form->PaintBox1->Image(), SceneBackground());
    Peg.Draw(canvas, false);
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
    Form->PaintBox1->repaint();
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
    TImageSurface canvas(Form->PaintBox1->Image(), SceneBackground());
    canvas.Clear();
    Peg.Draw(canvas, true);
    HolePart.Draw(canvas, White);
}

TColor TMainForm::SceneBackground() const
{
    return palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
}

void TMainForm::FileNew()
{
    TInputParmForm dialog(this);
    dialog.exec();
    // Without a count the user confirmed, the network stays as it is.
    if (dialog.HiddenCount <= 0)
        return;
    if (RecognitionSystem.NewNet(static_cast<std::uint32_t>(dialog.HiddenCount)) != 0)
        QMessageBox::warning(this, QString::fromUtf8(ProgramCaption),
                             QStringLiteral("Не удалось создать сеть из %1 нейронов промежуточного слоя; "
                                            "прежняя сеть сохранена.")
                                 .arg(dialog.HiddenCount));
}

void TMainForm::FileOpen()
{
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
    close();
}

void TMainForm::N2Click()
{
    TAutoLearnForm dialog(this);
    AutoLearnForm = &dialog;
    ViewWindows->WatchTraining(&dialog);
    dialog.Series1->clear();
    dialog.exec();
    AutoLearnForm = nullptr;
}

void TMainForm::N11Click()
{
    TInputNumbElemForm dialog(this);
    // The set is replaced only for a count the user confirmed; a count of 0 or less empties it.
    if (dialog.exec() == QDialog::Accepted)
        LearnPattern.Generate(dialog.ElemCount);
}

void TMainForm::N9Click()
{
    const QString path = ChooseFile(OpenPatternDialog, {});
    if (!path.isEmpty())
        ReportFileResult(this, GuardedFileOperation([&] { return LearnPattern.LoadFromFile(ToPath(path)); }),
                         path, TFileAction::Open);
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
    if (ReportFileResult(this, GuardedFileOperation([&] { return SensorErrors.LoadFromFile(ToPath(path)); }),
                         path, TFileAction::Open))
        ReportSpreadsOutOfRange(this, path);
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

void TMainForm::LearnButtonClick()
{
    TLearnForm dialog(this);
    // Only a class the user confirmed labels a sample.
    if (dialog.exec() != QDialog::Accepted)
        return;
    TPatternElem elem;
    elem.Label = static_cast<std::int8_t>(dialog.ChosenClass);
    elem.Reading = RecognitionSystem.CurrentReading();
    LearnPattern.Add(elem);
}

namespace
{
// A question with Yes, No and Cancel, the question icon and No as the default answer.
QMessageBox::StandardButton AskToSave(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QString::fromUtf8(ProgramCaption), text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
}
} // namespace

bool TMainForm::FormClose()
{
    // Both names are taken before anything is asked; a save answered with Yes does not change the
    // second question.
    const bool netHasFile = !RecognitionSystem.GetNetFileName().empty();
    const bool patternHasFile = !LearnPattern.GetFileName().empty();
    bool canClose = true;
    if (!netHasFile)
    {
        const auto answer = AskToSave(this, QStringLiteral("Сохранить нейросеть?"));
        if (answer == QMessageBox::Yes)
            FileSaveAs();
        else if (answer != QMessageBox::No)
            canClose = false;
    }
    if (!patternHasFile)
    {
        const auto answer = AskToSave(this, QStringLiteral("Сохранить выборку?"));
        if (answer == QMessageBox::Yes)
            N12Click();
        else if (answer != QMessageBox::No)
            canClose = false;
    }
    return canClose;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormClose())
    {
        event->ignore();
        return;
    }
    StopJog();
    event->accept();
}
