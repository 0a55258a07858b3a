#pragma once
#include <QString>
#include <QWidget>

namespace Ui
{
class THelpForm;
}

// The window "Справка": what the modes and buttons do, what the colours and the five classes mean with
// the sensor's reading for each, the three files, and a lesson in ten steps. It stays open beside the
// main window.
class THelpForm : public QWidget
{
    Q_OBJECT

  public:
    explicit THelpForm(QWidget* parent = nullptr);
    ~THelpForm() override;

    void CloseButtonClick(); // hides the window

    // The help text as HTML in the interface's language, with the numbers of the scene and the sensor
    // filled in.
    static QString HelpText();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override; // a new language: the page of that language

  private:
    Ui::THelpForm* Form; // the widgets of HelpForm.ui
};
