#include "app/AboutForm.h"

#include "GlemVersion.h"
#include "forms/FormFrame.h"
#include "ui_AboutForm.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), Form(new Ui::TAboutBox)
{
    // The icon lives in this static library; its resources are registered on first use.
    Q_INIT_RESOURCE(glem);
    Form->setupUi(this);
    SetDialogFrame(*this);
    Form->Version->setText(QStringLiteral("Версия %1").arg(QString::fromLatin1(GlemVersion)));
    connect(Form->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

TAboutBox::~TAboutBox()
{
    delete Form;
}

void TAboutBox::OKButtonClick()
{
    accept();
}
