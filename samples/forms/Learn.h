#pragma once
#include <QDialog>
#include <cstdint>

class QButtonGroup;
namespace Ui
{
class TLearnForm;
}

// Manual labelling: the user picks the contact class of the scene; the class that matches the peg's
// reported contact state is selected when the dialog opens, unless the student is to choose alone.
class TLearnForm : public QDialog
{
    Q_OBJECT

  public:
    // Without preselection no class is selected, and "&Добавить" waits until one is.
    explicit TLearnForm(QWidget* parent = nullptr, bool preselect = true);
    ~TLearnForm() override;

    void ChooseButtonClick(); // takes the selected class and closes the dialog as confirmed
    void LearnItemsClick();   // a class was chosen: "&Добавить" can take it

    std::uint8_t ChosenClass = 0; // the chosen ContactClass; 0 until "&Добавить" is pressed

  protected:
    void changeEvent(QEvent* event) override; // a new language retranslates the texts at once

  private:
    Ui::TLearnForm* Form;     // the widgets of Learn.ui
    QButtonGroup* LearnItems; // the five items of LearnRadioGroup, ids 0 to 4 as their classes
};
