/*
 * Lets the user edit a set of training parameters and hands them back only once every value is
 * accepted. The constructor and the startup button fill the controls through ShowParams; nothing
 * typed reaches Params until OkButtonClick. That method has ReadParams parse the entries and pass
 * them to CheckNetParams for the ranges, then either stores the result and closes or shows the
 * reason and stays open. The row index in the activation list doubles as the activation kind, so
 * the rows, ActivationName and FormulaText must keep the same order.
 */
#include "net/forms/NetParamsForm.h"

#include <QEvent>
#include <QLocale>
#include <cmath>

#include "forms/FormFrame.h"
#include "forms/InterfaceLocale.h"
#include "net/StartupSettings.h"
#include "ui_NetParamsForm.h"

namespace
{
constexpr int KindCount = 4; // logistic, tanh, step, clamp
constexpr int LogisticKind = 0;
} // namespace

TNetParamsForm::TNetParamsForm(const TNetParams& params, QWidget* parent)
    : QDialog(parent), Params(params), Form(new Ui::TNetParamsForm)
{
    Form->setupUi(this);
    SetDialogFrame(*this);
    for (int kind = 0; kind < KindCount; ++kind)
    {
        Form->ActivationCombo->addItem(ActivationName(kind));
        Form->ActivationCombo->setItemData(kind, QStringLiteral("y = ") + FormulaText(kind), Qt::ToolTipRole);
    }
    // Connected after the rows are added, so filling the list does not call the slot; ShowParams
    // below sets the formula and the gain entry itself.
    connect(Form->ActivationCombo, &QComboBox::currentIndexChanged, this,
            &TNetParamsForm::ActivationComboChanged);
    connect(Form->StartupButton, &QPushButton::clicked, this, &TNetParamsForm::StartupButtonClick);
    connect(Form->OkButton, &QPushButton::clicked, this, &TNetParamsForm::OkButtonClick);
    connect(Form->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    ShowParams(params);
}

TNetParamsForm::~TNetParamsForm()
{
    delete Form;
}

void TNetParamsForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // A refusal already given stays on display until the next OK.
        const QString reason = Form->ReasonLabel->text();
        Form->retranslateUi(this);
        // The rows are renamed in place rather than rebuilt, which keeps the selected kind.
        for (int kind = 0; kind < KindCount; ++kind)
        {
            Form->ActivationCombo->setItemText(kind, ActivationName(kind));
            Form->ActivationCombo->setItemData(kind, QStringLiteral("y = ") + FormulaText(kind),
                                               Qt::ToolTipRole);
        }
        // Retranslating can put the form's own text into the formula label, so the formula of the
        // current kind is written again.
        ActivationComboChanged(Form->ActivationCombo->currentIndex());
        Form->ReasonLabel->setText(reason);
    }
    QDialog::changeEvent(event);
}

void TNetParamsForm::ShowParams(const TNetParams& params)
{
    // A kind outside 0 to 3 is shown as 1, the hyperbolic tangent: 7 selects row 1.
    const int kind =
        params.ActivationKind >= 0 && params.ActivationKind < KindCount ? params.ActivationKind : 1;
    Form->ActivationCombo->setCurrentIndex(kind);
    // The list signals only a change of row; when the kind is already selected, this call is what
    // updates the formula and the gain entry.
    ActivationComboChanged(kind);
    Form->LearningRateEdit->setText(NumberText(params.LearningRate));
    Form->MomentumEdit->setText(NumberText(params.Momentum));
    Form->GainEdit->setText(NumberText(params.SigmoidGain));
    Form->ToleranceEdit->setText(NumberText(params.Tolerance));
    Form->ReasonLabel->clear();
}

void TNetParamsForm::StartupButtonClick()
{
    ShowParams(StartupNetParams());
}

void TNetParamsForm::ActivationComboChanged(int kind)
{
    Form->FormulaLabel->setText(QStringLiteral("y = ") + FormulaText(kind));
    // ReadParams relies on this state too: a disabled entry is never a cause for refusal there.
    Form->GainEdit->setEnabled(kind == LogisticKind);
    Form->GainLabel->setEnabled(kind == LogisticKind);
}

void TNetParamsForm::OkButtonClick()
{
    // Read into a local, so a refusal leaves Params as it was.
    TNetParams params;
    QString reason;
    if (!ReadParams(params, reason))
    {
        Form->ReasonLabel->setText(reason);
        return;
    }
    Params = params;
    accept();
}

bool TNetParamsForm::ReadParams(TNetParams& params, QString& reason) const
{
    // Starting from the values in effect gives the gain a fallback: with tanh chosen and "abc" in
    // the gain entry, the earlier gain is kept.
    TNetParams read = Params;
    read.ActivationKind = static_cast<std::int8_t>(Form->ActivationCombo->currentIndex());
    // The order of the rows decides which bad entry is reported first. The names are only marked
    // for translation here and are looked up when a message is built.
    const struct
    {
        const QLineEdit* Edit;
        float TNetParams::*Value;
        const char* Name;
        const char* Example;
    } fields[] = {
        {Form->LearningRateEdit, &TNetParams::LearningRate, QT_TR_NOOP("Скорость обучения"), "0,01"},
        {Form->MomentumEdit, &TNetParams::Momentum, QT_TR_NOOP("Инерция"), "0,9"},
        {Form->GainEdit, &TNetParams::SigmoidGain, QT_TR_NOOP("Крутизна"), "2"},
        {Form->ToleranceEdit, &TNetParams::Tolerance, QT_TR_NOOP("Допуск"), "0,0001"},
    };
    for (const auto& field : fields)
    {
        // Another kind does not use the gain: its disabled entry gives a usable value, or the one in effect.
        if (!field.Edit->isEnabled())
        {
            float gain = 0.0f;
            if (ParseNumber(field.Edit->text(), gain) && gain > 0.0f)
                read.*field.Value = gain;
            continue;
        }
        if (!ParseNumber(field.Edit->text(), read.*field.Value))
        {
            // All three arguments go into one arg call, so a "%1" typed by the user is shown as
            // typed and not substituted again. The example follows the interface's decimal sign:
            // "0,01" becomes "0.01" where that is a point.
            reason = tr("%1: «%2» — не число; введите, например, %3")
                         .arg(tr(field.Name), field.Edit->text().trimmed(),
                              QString::fromLatin1(field.Example)
                                  .replace(QLatin1Char(','), InterfaceLocale().decimalPoint()));
            return false;
        }
    }
    switch (CheckNetParams(read))
    {
    case NetParamsOk:
        // The only write to params; on each refusal the caller's values stay untouched.
        params = read;
        return true;
    case BadActivationKind:
        reason = tr("Выберите функцию активации");
        break;
    case BadSigmoidGain:
        reason = tr("Крутизна должна быть больше 0");
        break;
    case BadLearningRate:
        reason = tr("Скорость обучения не может быть отрицательной");
        break;
    case BadMomentum:
        reason = tr("Инерция должна быть не меньше 0 и меньше 1");
        break;
    case BadTolerance:
        reason = tr("Допуск не может быть отрицательным");
        break;
    }
    return false;
}

QString TNetParamsForm::Reason() const
{
    return Form->ReasonLabel->text();
}

QString TNetParamsForm::ActivationName(int kind)
{
    switch (kind)
    {
    case 0:
        return tr("Логистическая");
    case 1:
        return tr("Гиперболический тангенс");
    case 2:
        return tr("Пороговая");
    case 3:
        return tr("Линейная с насыщением");
    }
    return {};
}

QString TNetParamsForm::FormulaText(int kind)
{
    switch (kind)
    {
    case 0:
        return tr("1/(e^(−g·s)+1) − 0,5");
    case 1:
        return QStringLiteral("tanh(s)");
    case 2:
        return tr("±0,5 по знаку s");
    case 3:
        return tr("s в пределах ±0,5");
    }
    return {};
}

// Small values come out in exponent form, 0.00001 as "1e-05", which ParseNumber reads back.
QString TNetParamsForm::NumberText(float value)
{
    // Seven significant digits give back the float that a typed decimal of up to seven digits became.
    return QString::number(static_cast<double>(value), 'g', 7)
        .replace(QLatin1Char('.'), InterfaceLocale().decimalPoint());
}

bool TNetParamsForm::ParseNumber(const QString& text, float& value)
{
    QString plain = text.trimmed();
    // With commas turned into points, "0,9" and "0.9" read the same in the C locale, whatever the
    // interface language. A comma never groups digits: "1,000" is 1, and "1,2,3" is refused.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool converted = false;
    const float number = QLocale::c().toFloat(plain, &converted);
    // The finite check is needed because "inf" and "nan" can convert successfully. On failure
    // value is left unchanged, which the callers' defaults depend on.
    if (!converted || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

QString TNetParamsForm::ParamsLine(const TNetParams& params)
{
    QString kind = ActivationName(params.ActivationKind);
    // The gain is named only for the logistic kind, the one whose formula uses it, as in
    // "Логистическая, g = 2".
    if (params.ActivationKind == LogisticKind)
        kind += QStringLiteral(", g = %1").arg(NumberText(params.SigmoidGain));
    return tr("%1 · скорость %2 · инерция %3 · допуск %4")
        .arg(kind, NumberText(params.LearningRate), NumberText(params.Momentum),
             NumberText(params.Tolerance));
}
