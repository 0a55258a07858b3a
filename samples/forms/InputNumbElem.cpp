/*
 * Turns the typed count and two check boxes into public fields that the caller reads once the
 * dialog has closed as confirmed.
 */
#include "samples/forms/InputNumbElem.h"

#include <QEvent>
#include <QMessageBox>

#include "forms/FormFrame.h"
#include "ui_InputNumbElem.h"

TInputNumbElemForm::TInputNumbElemForm(QWidget* parent) : QDialog(parent), Form(new Ui::TInputNumbElemForm)
{
    Form->setupUi(this);
    SetDialogFrame(*this);
    connect(Form->InputNumElemButton, &QPushButton::clicked, this,
            &TInputNumbElemForm::InputNumElemButtonClick);
}

TInputNumbElemForm::~TInputNumbElemForm()
{
    delete Form;
}

void TInputNumbElemForm::InputNumElemButtonClick()
{
    bool converted = false;
    const int count = Form->InputNumbElemEdit->text().trimmed().toInt(&converted);
    // Empty text, or a number too large for int, leaves converted false, so none of the three
    // results changes.
    if (converted)
    {
        // The results are stored before accept, so they are in place for whatever reacts to the
        // dialog's closing.
        ElemCount = count;
        Append = Form->AppendBox->isChecked();
        IncludeNoContact = Form->NoContactBox->isChecked();
        accept();
        return;
    }
    QMessageBox::information(this, QString(), tr("Введите число больше 0"));
    reject();
}

void TInputNumbElemForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        Form->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}
