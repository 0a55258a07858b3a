/*
 * Offers the contact classes as one exclusive group of radio buttons and hands the picked one over
 * in ChosenClass. The constructor either checks the class of the peg's reported state or clears
 * the selection, and in the latter case the choose button stays disabled until an item is clicked.
 */
#include "samples/forms/Learn.h"

#include <QButtonGroup>
#include <QEvent>

#include "common/Types.h"

#include "forms/FormFrame.h"
#include "scene/Peg.h"
#include "ui_Learn.h"

TLearnForm::TLearnForm(QWidget* parent, bool preselect) : QDialog(parent), Form(new Ui::TLearnForm)
{
    Form->setupUi(this);
    SetDialogFrame(*this);

    LearnItems = new QButtonGroup(this);
    // The class values serve as button ids, so a class finds its button and checkedId gives a
    // class without a lookup table.
    LearnItems->addButton(Form->LearnItem0, NoContactClass);
    LearnItems->addButton(Form->LearnItem1, ChamferClass);
    LearnItems->addButton(Form->LearnItem2, OnePointClass);
    LearnItems->addButton(Form->LearnItem3, TwoPointClass);
    LearnItems->addButton(Form->LearnItem4, JammingClass);
    // Surface contacts and a completed insertion count as no contact.
    if (preselect)
        LearnItems->button(ClassOfState(Peg.GetReportedState()))->setChecked(true);
    else if (QAbstractButton* designed = LearnItems->checkedButton())
    {
        // An exclusive group keeps one item checked; it lets go only while it is not exclusive.
        LearnItems->setExclusive(false);
        designed->setChecked(false);
        LearnItems->setExclusive(true);
    }
    Form->ChooseButton->setEnabled(preselect);

    connect(Form->ChooseButton, &QPushButton::clicked, this, &TLearnForm::ChooseButtonClick);
    // idClicked follows a click but not setChecked, so the constructor has to enable the button
    // itself for a preselected class.
    connect(LearnItems, &QButtonGroup::idClicked, this, &TLearnForm::LearnItemsClick);
}

TLearnForm::~TLearnForm()
{
    delete Form;
}

void TLearnForm::LearnItemsClick()
{
    Form->ChooseButton->setEnabled(true);
}

void TLearnForm::ChooseButtonClick()
{
    const int selected = LearnItems->checkedId();
    // The id is tested before the cast because checkedId returns -1 when nothing is checked, which
    // would become 255 as a std::uint8_t.
    if (IsContactClass(selected))
        ChosenClass = static_cast<std::uint8_t>(selected);
    accept();
}

void TLearnForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        Form->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}
