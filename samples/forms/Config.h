#pragma once
#include <QDialog>
#include <cstdint>

class QLineEdit;
namespace Ui
{
class TConfigForm;
}

// Edits the error spreads of the sensor, in whole percent. Only memory changes; files are written by
// the menu command that saves the settings.
class TConfigForm : public QDialog
{
    Q_OBJECT

  public:
    explicit TConfigForm(QWidget* parent = nullptr);
    ~TConfigForm() override;

    // Stores the three spreads and closes the dialog. A field that is not a whole number of 0 or more
    // keeps its previous spread, after the message "Введите число больше 0".
    void SaveConfigButtonClick();

  protected:
    void changeEvent(QEvent* event) override; // a new language retranslates the texts at once

  private:
    Ui::TConfigForm* Form; // the widgets of Config.ui
};
