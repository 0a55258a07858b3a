#pragma once
#include <QDialog>
#include <cstdint>

namespace Ui
{
class TInputNumbElemForm;
}

// Asks for the length of the sample set to generate.
class TInputNumbElemForm : public QDialog
{
    Q_OBJECT

  public:
    explicit TInputNumbElemForm(QWidget* parent = nullptr);
    ~TInputNumbElemForm() override;

    // A whole number closes the dialog as confirmed with ElemCount and the two options set; any other text
    // shows "Введите число больше 0" and closes it as cancelled, so that the set stays as it is.
    void InputNumElemButtonClick();

    std::int32_t ElemCount = 0;    // the requested number of samples; 0 until a number is accepted
    bool Append = false;           // false; add the samples to the set instead of replacing it
    bool IncludeNoContact = false; // false; draw "Нет контакта" too

  protected:
    void changeEvent(QEvent* event) override; // a new language retranslates the texts at once

  private:
    Ui::TInputNumbElemForm* Form; // the widgets of InputNumbElem.ui
};
