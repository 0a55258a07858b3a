// The form comes first: its setup names its dialog like the program-wide AutoLearnForm.
#include "ui_Autolearn.h"

#include "net/forms/Autolearn.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QMessageBox>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "forms/FormFrame.h"
#include "forms/InterfaceLocale.h"
#include "forms/PassAxis.h"
#include "forms/ProgramCaption.h"
#include "net/NetParams.h"
#include "net/RecognitionSystem.h"
#include "net/forms/NetParamsForm.h"
#include "samples/LearnPattern.h"

TAutoLearnForm* AutoLearnForm = nullptr;

namespace
{
// The pause between two passes; a longer pass delays the next one.
constexpr int PassPeriodMs = 100;
// The value axis before any excess has been measured: three decades around the usual tolerance.
constexpr double EmptyAxisLow = 1e-6;
constexpr double EmptyAxisHigh = 1e-3;

const QColor Silver(192, 192, 192);
const QColor LineGreen(0, 128, 0);

QString Decimal(double value, int decimals)
{
    return InterfaceLocale().toString(value, 'f', decimals);
}

// Seconds as "12,3 с" and, from a minute on, as "4 мин 05 с".
QString Duration(double seconds)
{
    if (seconds < 60.0)
        return Decimal(seconds, 1) + QCoreApplication::translate("TAutoLearnForm", " с");
    // The fraction is cut off, not rounded: 245.9 becomes 245, shown as 4 minutes and, padded to
    // two digits, 05 seconds.
    const auto whole = static_cast<long long>(seconds);
    return QCoreApplication::translate("TAutoLearnForm", "%1 мин %2 с")
        .arg(whole / 60)
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The stop rule in the teacher's words, for the chart's tooltip.
QString StopRuleText()
{
    // Tolerance is read when the text is built, so a tooltip quotes the value of that moment until
    // the text is built again.
    return QCoreApplication::translate(
               "TAutoLearnForm",
               "Обучение заканчивается, когда новая сеть из N нейронов промежуточного слоя "
               "сделала не меньше 6·N шагов и ни одно изменение веса последнего шага не "
               "больше допуска %1. До тех пор перед каждым примером проверяется, устойчива ли "
               "сеть; кривая показывает, на сколько первое слишком большое изменение превысило "
               "допуск (логарифмическая шкала). Пока идут первые 6·N шагов, проверки нет и "
               "кривая лежит внизу.")
        .arg(QString::number(static_cast<double>(Tolerance), 'g', 6));
}

// What the chart says when training has ended; nothing while it goes on.
QString OutcomeText(TrainingOutcome outcome)
{
    switch (outcome)
    {
    case TrainingOutcome::Finished:
        return QCoreApplication::translate("TAutoLearnForm", "Обучение завершено");
    case TrainingOutcome::Stopped:
        return QCoreApplication::translate("TAutoLearnForm", "Обучение остановлено");
    case TrainingOutcome::LimitReached:
        return QCoreApplication::translate("TAutoLearnForm", "Достигнут предел проходов");
    case TrainingOutcome::Diverged:
        return QCoreApplication::translate("TAutoLearnForm", "Обучение разошлось");
    case TrainingOutcome::OutOfMemory:
        return QCoreApplication::translate("TAutoLearnForm", "Не хватает памяти для обучения");
    case TrainingOutcome::NothingToLearn:
        return QCoreApplication::translate("TAutoLearnForm", "В выборке нет примеров для обучения");
    case TrainingOutcome::None:
        break;
    }
    return {};
}

// The power of ten at or below the value, and the one at or above it.
double DecadeBelow(double value)
{
    // The value must be above 0, as the logarithm of 0 is not finite. For 0.00003 the logarithm is
    // about -4.5, the floor -5 and the result 0.00001.
    return std::pow(10.0, std::floor(std::log10(value)));
}
double DecadeAbove(double value)
{
    // The same 0.00003 rounds up to -4 and gives 0.0001. A value of 1 gives 1 here and in
    // DecadeBelow, a case FitValueAxis has to widen.
    return std::pow(10.0, std::ceil(std::log10(value)));
}
} // namespace

TAutoLearnForm::TAutoLearnForm(QWidget* parent)
    : QDialog(parent), Form(new Ui::TAutoLearnForm), Training(RecognitionSystem, LearnPattern)
{
    // Creates the widgets, so it comes before SetupChart, which fills Chart1, and before the
    // connections to the buttons.
    Form->setupUi(this);
    SetDialogFrame(*this);
    SetupChart();
    // Not started here: UpdateControls starts and stops it to match the session's state.
    AutoLearnTimer = new QTimer(this);
    AutoLearnTimer->setObjectName(QStringLiteral("AutoLearnTimer"));
    AutoLearnTimer->setInterval(PassPeriodMs);
    connect(AutoLearnTimer, &QTimer::timeout, this, &TAutoLearnForm::AutoLearnTimerTimer);
    connect(Form->AutoLearnButton, &QPushButton::clicked, this, &TAutoLearnForm::AutoLearnButtonClick);
    connect(Form->PauseButton, &QPushButton::clicked, this, &TAutoLearnForm::PauseButtonClick);
    connect(Form->ContinueButton, &QPushButton::clicked, this, &TAutoLearnForm::ContinueButtonClick);
    connect(Form->StepButton, &QPushButton::clicked, this, &TAutoLearnForm::StepButtonClick);
    connect(Form->StopButton, &QPushButton::clicked, this, &TAutoLearnForm::StopButtonClick);
    connect(Form->PassLimitEdit, &QSpinBox::valueChanged, this, &TAutoLearnForm::PassLimitEditChanged);
    // Closing ends the training after the pass that has run.
    connect(this, &QDialog::finished, this, &TAutoLearnForm::StopButtonClick);
    Form->PassLabel->setText(PassText(TPassReport{}));
    Form->ParamsLabel->setText(TNetParamsForm::ParamsLine(GetNetParams()));
    // The session is still Waiting, so this disables Pause, Continue and Stop.
    UpdateControls();
}

TAutoLearnForm::~TAutoLearnForm()
{
    // Form is a plain object without a Qt parent, so it is deleted by hand, while the timer goes
    // with the dialog as its child.
    delete Form;
}

void TAutoLearnForm::SetupChart()
{
    auto* chart = new QChart();
    chart->setBackgroundBrush(Silver);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(2, 2, 6, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);

    Series1 = new QLineSeries(chart);
    Series1->setPen(QPen(LineGreen, 1));
    Series1->setPointsVisible(false);
    Series1->setName(LegendText(0.0));
    chart->addSeries(Series1);

    QFont axisFont(QStringLiteral("MS Sans Serif"));
    axisFont.setPixelSize(11);
    AxisX = new QValueAxis(chart);
    AxisX->setTitleText(tr("Обучение"));
    AxisX->setTitleFont(axisFont);
    AxisX->setLabelsFont(axisFont);
    ShowPasses(*AxisX, 0);
    chart->addAxis(AxisX, Qt::AlignTop);
    // A series can be attached only to an axis of its own chart, so addSeries and addAxis both
    // come first.
    Series1->attachAxis(AxisX);
    AxisY = new QLogValueAxis(chart);
    AxisY->setBase(10.0);
    AxisY->setLabelFormat(QStringLiteral("%.0e"));
    AxisY->setLabelsFont(axisFont);
    AxisY->setMinorTickCount(0);
    AxisY->setRange(EmptyAxisLow, EmptyAxisHigh);
    // Floor is the height at which a pass without an excess is drawn, since a logarithmic axis has
    // no place for 0. It has to stay equal to the bottom of the axis.
    Floor = EmptyAxisLow;
    chart->addAxis(AxisY, Qt::AlignLeft);
    Series1->attachAxis(AxisY);

    QLegend* legend = chart->legend();
    legend->setAlignment(Qt::AlignBottom);
    legend->setBackgroundVisible(true);
    legend->setBrush(Silver);
    legend->setPen(Qt::NoPen);
    legend->setLabelColor(LineGreen);
    QFont legendFont(QStringLiteral("Arial"));
    legendFont.setPixelSize(11);
    legend->setFont(legendFont);

    ReplaceChart(*Form->Chart1, chart);
    Form->Chart1->setRenderHint(QPainter::Antialiasing, false);
    Form->Chart1->setToolTip(StopRuleText());
    Form->AutoLearnLabel->setToolTip(StopRuleText());
}

void TAutoLearnForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // Read before retranslateUi, which may put the form's own text over the label.
        const bool saidOutcome = !Form->AutoLearnLabel->text().isEmpty();
        Form->retranslateUi(this);
        // retranslateUi knows only the texts of the form file, so those set from code are built
        // again from here on, with the figures kept in Values and LastReport.
        AxisX->setTitleText(tr("Обучение"));
        Form->Chart1->setToolTip(StopRuleText());
        Form->AutoLearnLabel->setToolTip(StopRuleText());
        Series1->setName(LegendText(Values.empty() ? 0.0 : Values.back()));
        Form->PassLabel->setText(PassText(LastReport));
        Form->ParamsLabel->setText(TNetParamsForm::ParamsLine(GetNetParams()));
        if (saidOutcome)
            Form->AutoLearnLabel->setText(OutcomeText(Training.GetOutcome()));
    }
    QDialog::changeEvent(event);
}

QString TAutoLearnForm::LegendText(double excess)
{
    return tr("превышение допуска: %1").arg(QString::number(excess, 'g', 3));
}

QString TAutoLearnForm::PassText(const TPassReport& report)
{
    // The share is undefined when no recognition followed the pass, and a dash then stands in its
    // place; 0.9537 is shown as 95.4 percent with the locale's decimal sign.
    const QString recognised = report.Recognised.Defined
                                   ? Decimal(100.0 * report.Recognised.Value, 1) + QStringLiteral(" %")
                                   : QStringLiteral("—");
    return tr("Проход %1 · шагов %2 · %3 · распознано %4")
        .arg(report.Pass)
        .arg(InterfaceLocale().toString(static_cast<qulonglong>(report.Steps)))
        .arg(Duration(report.Seconds))
        .arg(recognised);
}

void TAutoLearnForm::AutoLearnButtonClick()
{
    Form->AutoLearnLabel->clear();
    // Start itself runs no pass: UpdateControls starts the timer, and the first pass comes with
    // its first tick.
    Training.Start();
    UpdateControls();
}

void TAutoLearnForm::PauseButtonClick()
{
    Training.Pause();
    UpdateControls();
}

void TAutoLearnForm::ContinueButtonClick()
{
    Form->AutoLearnLabel->clear();
    Training.Continue();
    UpdateControls();
}

void TAutoLearnForm::StepButtonClick()
{
    Form->AutoLearnLabel->clear();
    // The whole pass runs inside this call, so the window does not respond until it is over. A
    // session that was running comes out of it Paused or Ended, and UpdateControls then stops the
    // timer.
    ShowPass(Training.Step());
    UpdateControls();
}

void TAutoLearnForm::StopButtonClick()
{
    Training.Stop();
    // Stop changes nothing in a session that has already ended, so closing the dialog after a
    // finished training keeps that outcome and its text.
    if (Training.GetOutcome() == TrainingOutcome::Stopped)
        Form->AutoLearnLabel->setText(OutcomeText(TrainingOutcome::Stopped));
    UpdateControls();
}

void TAutoLearnForm::PassLimitEditChanged(int passes)
{
    // Without the lower bound, -1 would wrap to a limit of 4294967295 passes. A limit set during a
    // run to no more than the passes already made ends the run at the next tick.
    Training.SetPassLimit(static_cast<std::uint32_t>(std::max(0, passes)));
}

void TAutoLearnForm::AutoLearnTimerTimer()
{
    TPassReport report;
    // Tick gives false with LimitReached when the limit was used up before the tick. There are no
    // figures to show then, only the outcome, and the default report serves because SayOutcome
    // reads it only after a divergence.
    if (Training.Tick(report))
        ShowPass(report);
    else if (Training.GetOutcome() == TrainingOutcome::LimitReached)
        SayOutcome(report);
    UpdateControls();
}

void TAutoLearnForm::ShowPass(const TPassReport& report)
{
    // Kept so that changeEvent can write the same figures in another language.
    LastReport = report;
    Form->PassLabel->setText(PassText(report));
    if (report.Plotted)
        AppendPoint(static_cast<double>(LastExcess));
    SayOutcome(report);
    // Emitted last, when the pass line, the plot and the outcome already show this pass; a pass
    // that left no usable network sends no signal.
    if (report.Plotted)
        emit PassFinished();
}

void TAutoLearnForm::SayOutcome(const TPassReport& report)
{
    // Taken from the session and not from the report, which still says None when the run ended
    // without a pass.
    const TrainingOutcome outcome = Training.GetOutcome();
    if (outcome == TrainingOutcome::None)
        return;
    Form->AutoLearnLabel->setText(OutcomeText(outcome));
    if (outcome != TrainingOutcome::Diverged)
        return;
    // The network is back as it was before this pass; the plot keeps only usable values. The timer
    // stops before the warning's own event loop runs.
    UpdateControls();
    // The step named is GetPassSteps, counted within the diverged pass up to the failing step;
    // report.Steps would be the total of the session.
    QMessageBox::warning(this, ProgramTitle(),
                         tr("Обучение разошлось на проходе %1, шаге %2: появилось бесконечное "
                            "или нечисловое значение. Сеть возвращена к состоянию до этого "
                            "прохода. Скорость обучения %3 может быть слишком велика: её "
                            "меняет «Параметры обучения...» в меню «Обучение».")
                             .arg(report.Pass)
                             .arg(RecognitionSystem.GetPassSteps())
                             .arg(TNetParamsForm::NumberText(LearningRate)));
}

void TAutoLearnForm::UpdateControls()
{
    const TrainingState state = Training.GetState();
    // Starting an active QTimer begins its interval anew, so without the check each call from a
    // button would put off the next pass.
    if (state == TrainingState::Running && !AutoLearnTimer->isActive())
        AutoLearnTimer->start();
    else if (state != TrainingState::Running)
        AutoLearnTimer->stop();
    // The start and single-pass buttons are left alone, because Start and Step work from any
    // state.
    Form->PauseButton->setEnabled(state == TrainingState::Running);
    Form->ContinueButton->setEnabled(state == TrainingState::Paused);
    Form->StopButton->setEnabled(state == TrainingState::Running || state == TrainingState::Paused);
}

void TAutoLearnForm::AppendPoint(double value)
{
    // The series may have been emptied from outside, which starts the record again too.
    Values.resize(static_cast<std::size_t>(Series1->count()));
    // The number of points before this one is its place on the pass axis: the first lies at 0, and
    // Values[i] belongs to the point at i.
    const auto count = Series1->count();
    Values.push_back(value);
    // Values keeps the true excess, 0 included, while the series gets Floor in its place;
    // FitValueAxis needs that difference to find the points it has to move.
    Series1->append(static_cast<double>(count), value > 0.0 ? value : Floor);
    Series1->setName(LegendText(value));
    ShowPasses(*AxisX, static_cast<int>(count));
    FitValueAxis();
}

void TAutoLearnForm::FitValueAxis()
{
    // 0 means that no positive excess has been found yet; values of 0 or less are left out, as
    // they have no decade.
    double lowest = 0.0;
    double highest = 0.0;
    for (const double value : Values)
        if (value > 0.0)
        {
            lowest = lowest > 0.0 ? std::min(lowest, value) : value;
            highest = std::max(highest, value);
        }
    // Without a positive excess the axis keeps the range it has, at first the one from SetupChart.
    if (lowest <= 0.0)
        return;
    const double low = DecadeBelow(lowest);
    // Excesses of 0.00003 and 0.0002 give an axis from 0.00001 to 0.001. If the only excess is 1,
    // both decades are 1, and the factor of 10 keeps the axis from having no height.
    const double high = std::max(DecadeAbove(highest), low * 10.0);
    // Exact comparison will do, since the same decade is computed the same way each time; an
    // unchanged range leaves the points alone.
    if (low == AxisY->min() && high == AxisY->max())
        return;
    AxisY->setRange(low, high);
    // A change at the top alone moves no point. When the bottom goes from 0.000001 to 0.00001,
    // points drawn at the old Floor would fall below the plot.
    if (low != Floor)
    {
        // Points without an excess lie on the bottom of the axis, which has moved.
        Floor = low;
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(Values.size()));
        for (std::size_t i = 0; i < Values.size(); ++i)
            points.append(QPointF(static_cast<double>(i), Values[i] > 0.0 ? Values[i] : Floor));
        // Replaces all points in one step and keeps their number, so the next AppendPoint still
        // finds Values and the series of equal length.
        Series1->replace(points);
    }
}
