#include "app/AboutForm.h"

#include "ui_AboutForm.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), Form(new Ui::TAboutBox)
{
    Form->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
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
