#include "net/forms/InputParm.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include "forms/FormFrame.h"
#include "ui_InputParm.h"

TInputParmForm::TInputParmForm(QWidget* parent) : QDialog(parent), Form(new Ui::TInputParmForm)
{
    Form->setupUi(this);
    SetDialogFrame(*this);
    connect(Form->InputParmButton, &QPushButton::clicked, this, &TInputParmForm::InputParmButtonClick);
    // The entry is left when the focus moves to another control of this dialog; closing the dialog or
    // switching to another window does not count.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == Form->InputParmEdit && now != nullptr && now->window() == this)
            InputParmEditExit();
    });
}

TInputParmForm::~TInputParmForm()
{
    // The base class hides the dialog as it is destroyed, which moves the focus after this part and its
    // form are gone: the focus watch ends first.
    qApp->disconnect(this);
    delete Form;
}

void TInputParmForm::InputParmEditExit()
{
    bool converted = false;
    const int count = Form->InputParmEdit->text().trimmed().toInt(&converted);
    if (converted && count > 0)
        HiddenCount = count;
    else
        QMessageBox::information(this, QString(), tr("Введите число больше 0"));
}

void TInputParmForm::InputParmButtonClick()
{
    // Enter presses the button without leaving the entry, so its count is taken here.
    if (Form->InputParmEdit->hasFocus())
        InputParmEditExit();
    accept();
}

void TInputParmForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        Form->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}
