#pragma once
#include <QMainWindow>
#include <QString>
#include <string>

#include "common/Types.h"
#include "scene/DrawSurface.h"

enum class TSaveMoment;
class QButtonGroup;
class QFileDialog;
class QTimer;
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

// The main window: the scene, the jog buttons, the recognised class and the menus. The ticks run
// only while a jog button is held down with the mouse.
class TMainForm : public QMainWindow
{
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Jogging: the three timers run from a press to the release of a jog button.
    void StartJog(::MotionCommand command);
    void StopJog();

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

    void TimerTimer();          // erases the peg, steps it in the selected mode, draws it
    void Timer1Timer();         // clears the scene and draws it anew
    void RecognizeTimerTimer(); // shows the class of a fresh reading

    void FormCreate(); // builds the first network
    void FormPaint();  // on every paint event: clears the scene image, draws the peg and the part over it

    // Menu "&Файл": networks.
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileExit();
    // Menu "&Обучение": training and sample sets.
    void N2Click();
    void N11Click();
    void N9Click();
    void N10Click();
    void N12Click();
    // Menu "&Настройки": sensor settings.
    void N5Click();
    void N6Click();
    void N7Click();
    // Menu "&Помощь".
    void HelpAbout();
    // Menu "&Вид": the windows that show what the network learned.
    TViewWindows* Views() const;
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

  private:
    bool AskToSave(TSaveMoment moment, bool network, bool samples);
    // Runs a file dialog, the save dialogs with the given name preset; the chosen path, or an empty
    // text when the user cancels.
    QString ChooseFile(QFileDialog* dialog, const std::string& presetName);
    QFileDialog* MakeFileDialog(const char* name, const QString& filter, const QString& suffix, bool save);
    // Reads the sensor settings and warns about a file that cannot be read or holds spreads beyond range.
    void LoadSettings(const QString& path);
    QTimer* MakeTimer(const char* name, int interval, void (TMainForm::*handler)());
    TColor SceneBackground() const; // the window's button-face colour, in which the scene is cleared

    Ui::TMainForm* Form;            // the widgets of Main.ui
    QButtonGroup* ControlModeItems; // the two items of ControlModeRadioGroup, ids 0 and 1
    QTimer* Timer;                  // the step tick, 1 ms
    QTimer* Timer1;                 // the repaint tick, 40 ms
    QTimer* RecognizeTimer;         // the recognition tick, 10 ms
    QFileDialog* OpenDialog;        // networks, "Image|*.img"
    QFileDialog* SaveDialog;
    QFileDialog* OpenPatternDialog; // sample sets, "Pattern|*.pat"
    QFileDialog* SavePatternDialog;
    QFileDialog* OpenConfigDialog; // sensor settings, "Configuration|*.cfg"
    QFileDialog* SaveConfigDialog;
    TViewWindows* ViewWindows; // the windows of the menu "&Вид"
};
