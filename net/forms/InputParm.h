#pragma once
#include <QDialog>
#include <cstdint>

namespace Ui
{
class TInputParmForm;
}

// Asks for the number of neurons of the hidden layer of a new network.
class TInputParmForm : public QDialog
{
    Q_OBJECT

  public:
    explicit TInputParmForm(QWidget* parent = nullptr);
    ~TInputParmForm() override;

    // Takes the entry's number when the entry loses the focus to another control of the dialog;
    // anything but a whole number above 0 gets the message "Введите число больше 0" and is not taken.
    void InputParmEditExit();
    void InputParmButtonClick(); // closes the dialog; pressed by Enter in the entry, takes its count first

    std::int32_t HiddenCount = 0; // the last accepted count; 0 while none was accepted

  protected:
    void changeEvent(QEvent* event) override; // a new language retranslates the texts at once

  private:
    Ui::TInputParmForm* Form; // the widgets of InputParm.ui
};
