#pragma once
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/SceneLook.h"
#include "common/Types.h"
#include "scene/DrawSurface.h"
#include "scene/JogPacer.h"

enum class TSaveMoment;
class QActionGroup;
class QButtonGroup;
class QFileDialog;
class QTimer;
class THelpForm;
class TViewWindows;
namespace Ui
{
class TMainForm;
}

// The program-wide state of the main window's unit.
namespace Main
{
extern ::MotionCommand MotionCommand; // the command of the jog button now held; None at rest
extern QString
    ContactClassNames[ContactClassCount]; // the label's text per class; filled as the window is built
} // namespace Main

// The monotonic clock that paces the jog, in nanoseconds; the tests drive their own.
using TJogClock = std::function<std::int64_t()>;

// The main window: the scene, the jog buttons, the recognised class and the menus. The ticks run
// only while a jog button is held down with the mouse or a jog key on the keyboard.
class TMainForm : public QMainWindow
{
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Jogging: the three timers run from a press to the release of a jog button.
    void StartJog(::MotionCommand command);
    void StopJog();
    // A jog by hand: the press takes its first step at once, so that a click moves the peg one step;
    // the release takes the steps the clock owes up to it and stops.
    void PressJog(::MotionCommand command);
    void ReleaseJog();
    void SetJogClock(TJogClock clock);
    // The steps per second of the next press, which also set the step tick's interval; a speed that
    // "Скорость движения" does not offer gives the default.
    void SetJogSpeed(std::uint32_t stepsPerSecond);
    std::uint32_t JogSpeed() const;

    void UpButtonMouseDown();
    void UpButtonMouseUp();
    void DownButtonMouseDown();
    void DownButtonMouseUp();
    void RightButtonMouseDown();
    void RightButtonMouseUp();
    void LeftButtonMouseDown();
    void LeftButtonMouseUp();
    void ClockWiseButtonMouseDown();
    void ClockWiseButtonMouseUp();
    void AntiClockWiseButtonMouseDown();
    void AntiClockWiseButtonMouseUp();

    void TimerTimer();          // erases the peg, takes the steps due in the selected mode, draws it
    void Timer1Timer();         // clears the scene and draws it anew
    void RecognizeTimerTimer(); // shows the class of a fresh reading

    void FormCreate(); // builds the first network
    void FormPaint();  // on every paint event: clears the scene image, draws the peg and the part over it

    // Menu "&Файл": networks.
    void FileNew();
    // "Новая многослойная сеть...": asks for the hidden layers' sizes ("8,8") and builds that network.
    void FileNewDeep();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileExit();
    // Menu "&Обучение": training and sample sets.
    void N2Click();
    // "Параметры обучения...": the parameters dialog; what it takes holds from the next training pass.
    void NetParamsItemClick();
    void N11Click();
    void N9Click();
    void N10Click();
    void N12Click();
    // Menu "&Настройки": sensor settings.
    void N5Click();
    void N6Click();
    void N7Click();
    // Menu "&Помощь".
    void HelpContents(); // "Справка", F1: the help window, beside the main window
    void HelpAbout();
    // Menu "&Вид": the windows that show what the network learned.
    TViewWindows* Views() const;
    // "Масштаб" and "Контрастная сцена": the scene's look, applied at once and remembered.
    void ViewScaleClick(int percent);
    void ViewContrastClick(bool highContrast);
    // Shows the window in the look without remembering it (the stored look at start-up, screenshots).
    void ApplySceneLook(const TSceneLook& look);
    // Menu "&Вид": the jog speed, kept for the next run, and the peg's start pose.
    void JogSpeedItemClick(std::uint32_t stepsPerSecond);
    void HomePoseItemClick();
    // Jogging from the keyboard: the arrows move as the four buttons, "," and "." rotate as "<" and ">".
    void FormKeyDown(int key);
    void FormKeyUp(int key);
    // Manual labelling of the current reading.
    void LearnButtonClick();
    // Undo and redo of the changes of the sample set; the labelling dialog's preselection setting.
    void UndoSamplesItemClick();
    void RedoSamplesItemClick();
    void NoPreselectionItemClick();

    // The close questions: true when the window may close. They ask about an object without a file and
    // about one with unsaved changes.
    bool FormClose();
    // The questions before a command replaces the network or the set, about unsaved changes only: true
    // when the command may go on.
    bool AskBeforeReplacing(bool network, bool samples);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override; // a new language retranslates the menus and captions
    // Takes the jog keys before the focused control, whose arrows would otherwise move the focus or
    // the mode; a jog key held as the window loses the keyboard stops.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool AskToSave(TSaveMoment moment, bool network, bool samples);
    // Runs a file dialog, the save dialogs with the given name preset; the chosen path, or an empty
    // text when the user cancels.
    QString ChooseFile(QFileDialog* dialog, const std::string& presetName);
    QFileDialog* MakeFileDialog(const char* name, const QString& filter, const QString& suffix, bool save);
    // Reads the sensor settings and warns about a file that cannot be read or holds spreads beyond range.
    void LoadSettings(const QString& path);
    QTimer* MakeTimer(const char* name, int interval, void (TMainForm::*handler)());
    // The texts set from code in the language now installed; recognized is the class label's old text.
    void ShowCodeTexts(const QString& recognized);
    static QString FileDialogTitle(bool save);
    void AddJogItems(); // the speed submenu and "Исходное положение" at the end of "&Вид"
    void RecognizeTick(); // RecognizeTimerTimer when a recognition is due, at most one per tick

    Ui::TMainForm* Form;            // the widgets of Main.ui
    QButtonGroup* ControlModeItems; // the two items of ControlModeRadioGroup, ids 0 and 1
    QTimer* Timer;                  // the step tick, 1/JogSpeed s rounded down to whole ms
    QTimer* Timer1;                 // the repaint tick, 47 ms
    QTimer* RecognizeTimer;         // the recognition tick, 15 ms, paced to 64 a second
    TJogClock JogClock;             // the monotonic clock, steady_clock unless a test sets its own
    TJogPacer StepPacer;            // the steps of the hold under way
    TJogPacer RecognizePacer;       // the recognitions of the hold under way
    std::uint32_t StepsPerSecond;   // the jog speed, DefaultJogSpeed until the stored one is read
    int JogKey = 0;                 // the key that holds the jog under way; 0 for none
    QActionGroup* JogSpeedItems;    // the checkable items of "Скорость движения"
    QFileDialog* OpenDialog;        // networks, "Image|*.img"
    QFileDialog* SaveDialog;
    QFileDialog* OpenPatternDialog; // sample sets, "Pattern|*.pat"
    QFileDialog* SavePatternDialog;
    QFileDialog* OpenConfigDialog; // sensor settings, "Configuration|*.cfg"
    QFileDialog* SaveConfigDialog;
    TViewWindows* ViewWindows; // the windows of the menu "&Вид"
    QActionGroup* ScaleItems;  // the items of "Масштаб", one checked
    THelpForm* HelpWindow;     // made on first use of "Справка", then shown again
    std::vector<std::uint32_t> LastDeepSizes = {8, 8}; // {8, 8}; what "Новая многослойная сеть..." offers
};
