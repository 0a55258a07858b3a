#pragma once
#include <QDialog>
#include <QString>

#include "net/NetParams.h"

namespace Ui
{
class TNetParamsForm;
}

// Lets the teacher choose the training parameters: the activation, the learning rate, the momentum,
// the logistic kind's gain and the stability tolerance. OK takes them only when every value is a number
// in its range; otherwise the dialog stays open and says why.
class TNetParamsForm : public QDialog
{
    Q_OBJECT

  public:
    // Shows params, the values in effect.
    explicit TNetParamsForm(const TNetParams& params, QWidget* parent = nullptr);
    ~TNetParamsForm() override;

    void ShowParams(const TNetParams& params); // every control shows params
    void StartupButtonClick();                 // shows the values the program starts with
    void ActivationComboChanged(int kind);     // the formula of the kind; the gain only for the logistic kind
    // Takes the values and closes the dialog with Accepted, or shows the reason of the first refusal.
    void OkButtonClick();

    // The values of the controls in params; false with the reason when one is refused.
    bool ReadParams(TNetParams& params, QString& reason) const;
    // The reason shown under the values, empty while nothing is refused.
    QString Reason() const;

    // "Гиперболический тангенс" and the like, for the kinds 0 to 3.
    static QString ActivationName(int kind);
    // The kind's formula of the weighted sum s: "tanh(s)".
    static QString FormulaText(int kind);
    // A number as the dialog writes it: a decimal comma, no more digits than a float holds ("0,0001").
    static QString NumberText(float value);
    // A number as the teacher may type it, with a comma or a point; false for anything but a finite number.
    static bool ParseNumber(const QString& text, float& value);
    // The short line of the values in effect that the training dialog shows.
    static QString ParamsLine(const TNetParams& params);

    TNetParams Params; // the values shown first; after Accepted the values taken

  protected:
    void changeEvent(QEvent* event) override; // a new language: every text anew, the entries kept

  private:
    Ui::TNetParamsForm* Form; // the widgets of NetParamsForm.ui
};
