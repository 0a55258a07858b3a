/*
 * Fills the About dialog from its generated form and puts the version line in by code, once on
 * construction and again on each language change, before the event goes on to QDialog.
 */
#include "app/AboutForm.h"

#include <QEvent>

#include "GlemVersion.h"
#include <QEvent>

#include "forms/FormFrame.h"
#include "ui_AboutForm.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), Form(new Ui::TAboutBox)
{
    // The icon lives in this static library; its resources are registered on first use.
    Q_INIT_RESOURCE(glem);
    Form->setupUi(this);
    SetDialogFrame(*this);
    ShowVersion();
    connect(Form->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

TAboutBox::~TAboutBox()
{
    delete Form;
}

void TAboutBox::ShowVersion()
{
    Form->Version->setText(tr("Версия %1").arg(QString::fromLatin1(GlemVersion)));
}

void TAboutBox::OKButtonClick()
{
    accept();
}

void TAboutBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        Form->retranslateUi(this);
        // This line is composed from tr() and GlemVersion, so it is built again to follow the new
        // language.
        ShowVersion();
    }
    QDialog::changeEvent(event);
}
