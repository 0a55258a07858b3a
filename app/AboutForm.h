#pragma once
#include <QDialog>

namespace Ui
{
class TAboutBox;
}

// The About box: the program's icon, name and purpose, and an OK button.
class TAboutBox : public QDialog
{
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    void OKButtonClick(); // closes the box

  protected:
    void changeEvent(QEvent* event) override; // a new language retranslates the texts at once

  private:
    void ShowVersion(); // "Версия" and the version number

    Ui::TAboutBox* Form; // the widgets of AboutForm.ui
};
