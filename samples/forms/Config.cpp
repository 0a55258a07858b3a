/*
 * Fills three text fields from SensorErrors when the dialog is built and writes them back when the
 * save button is clicked. Until that click the edits live in the fields alone, so closing the
 * dialog another way leaves SensorErrors as it was.
 */
#include "samples/forms/Config.h"

#include <QEvent>
#include <QMessageBox>

#include "forms/FormFrame.h"
#include "samples/SensorErrorSettings.h"
#include "ui_Config.h"

namespace
{
// The field's spread, or false when its text is not a whole number from 0 up.
bool ReadSpread(const QLineEdit* edit, std::uint32_t& spread)
{
    bool converted = false;
    const int value = edit->text().trimmed().toInt(&converted);
    // Text that is empty or beyond the range of int also fails here, so a spread of 4294967291
    // shown by the constructor is not read back. On failure spread stays untouched, which
    // SaveConfigButtonClick relies on.
    if (!converted || value < 0)
        return false;
    spread = static_cast<std::uint32_t>(value);
    return true;
}
} // namespace

TConfigForm::TConfigForm(QWidget* parent) : QDialog(parent), Form(new Ui::TConfigForm)
{
    Form->setupUi(this);
    SetDialogFrame(*this);

    std::uint32_t fx = 0;
    std::uint32_t fz = 0;
    std::uint32_t my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    Form->FxEdit->setText(QString::number(fx));
    Form->FzEdit->setText(QString::number(fz));
    Form->MyEdit->setText(QString::number(my));

    connect(Form->SaveConfigButton, &QPushButton::clicked, this, &TConfigForm::SaveConfigButtonClick);
}

TConfigForm::~TConfigForm()
{
    delete Form;
}

void TConfigForm::SaveConfigButtonClick()
{
    std::uint32_t fx = 0;
    std::uint32_t fz = 0;
    std::uint32_t my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    // Each result gets its own variable so that a bad first field does not keep the others from
    // being read, as a short-circuited condition would.
    const bool fxRead = ReadSpread(Form->FxEdit, fx);
    const bool fzRead = ReadSpread(Form->FzEdit, fz);
    const bool myRead = ReadSpread(Form->MyEdit, my);
    if (!fxRead || !fzRead || !myRead)
        QMessageBox::information(this, QString(), tr("Введите число больше 0"));
    SensorErrors.SetMistakes(fx, fz, my);
    accept();
}

void TConfigForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        Form->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}
