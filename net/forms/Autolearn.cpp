// The form comes first: its setup names its dialog like the program-wide AutoLearnForm.
#include "ui_Autolearn.h"

#include "net/forms/Autolearn.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>

#include "forms/FormFrame.h"
#include "forms/ProgramCaption.h"
#include "net/NetParams.h"
#include "net/RecognitionSystem.h"

TAutoLearnForm* AutoLearnForm = nullptr;

namespace
{
// The pause between two passes; a longer pass delays the next one.
constexpr int PassPeriodMs = 100;

const QColor Silver(192, 192, 192);
const QColor LineGreen(0, 128, 0);
} // namespace

TAutoLearnForm::TAutoLearnForm(QWidget* parent) : QDialog(parent), Form(new Ui::TAutoLearnForm)
{
    Form->setupUi(this);
    SetDialogFrame(*this);
    SetupChart();
    AutoLearnTimer = new QTimer(this);
    AutoLearnTimer->setObjectName(QStringLiteral("AutoLearnTimer"));
    AutoLearnTimer->setInterval(PassPeriodMs);
    connect(AutoLearnTimer, &QTimer::timeout, this, &TAutoLearnForm::AutoLearnTimerTimer);
    connect(Form->AutoLearnButton, &QPushButton::clicked, this, &TAutoLearnForm::AutoLearnButtonClick);
}

TAutoLearnForm::~TAutoLearnForm()
{
    delete Form;
}

void TAutoLearnForm::SetupChart()
{
    auto* chart = new QChart();
    chart->setBackgroundBrush(Silver);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);

    Series1 = new QLineSeries(chart);
    Series1->setPen(QPen(LineGreen, 1));
    Series1->setPointsVisible(false);
    chart->addSeries(Series1);

    AxisX = new QValueAxis(chart);
    AxisX->setTitleText(QStringLiteral("Обучение"));
    AxisX->setLabelFormat(QStringLiteral("%d"));
    QFont axisFont(QStringLiteral("MS Sans Serif"));
    axisFont.setPixelSize(11);
    AxisX->setTitleFont(axisFont);
    AxisX->setLabelsFont(axisFont);
    AxisX->setTickCount(2);
    chart->addAxis(AxisX, Qt::AlignTop);
    Series1->attachAxis(AxisX);
    AxisY = new QValueAxis(chart);
    AxisY->setVisible(false);
    chart->addAxis(AxisY, Qt::AlignLeft);
    Series1->attachAxis(AxisY);

    QLegend* legend = chart->legend();
    legend->setAlignment(Qt::AlignRight);
    legend->setBackgroundVisible(true);
    legend->setBrush(Silver);
    legend->setPen(Qt::NoPen);
    legend->setLabelColor(LineGreen);
    QFont legendFont(QStringLiteral("Arial"));
    legendFont.setPixelSize(11);
    legend->setFont(legendFont);

    ReplaceChart(*Form->Chart1, chart);
    Form->Chart1->setRenderHint(QPainter::Antialiasing, false);
}

void TAutoLearnForm::AutoLearnButtonClick()
{
    Form->AutoLearnLabel->clear();
    if (!AutoLearnTimer->isActive())
        AutoLearnTimer->start();
}

void TAutoLearnForm::AutoLearnTimerTimer()
{
    const int result = RecognitionSystem.LearnPass();
    ++PassCount;
    switch (result)
    {
    case LearnFinished:
        Finish(QStringLiteral("Обучение завершено"));
        break;
    case LearnDiverged:
        // The network is back as it was before this pass; the plot keeps only usable values.
        Finish(QStringLiteral("Обучение разошлось"));
        QMessageBox::warning(
            this, QString::fromUtf8(ProgramCaption),
            QStringLiteral("Обучение разошлось на проходе %1, шаге %2: появилось бесконечное "
                           "или нечисловое значение. Сеть возвращена к состоянию до этого "
                           "прохода.")
                .arg(PassCount)
                .arg(RecognitionSystem.GetPassSteps()));
        return;
    case LearnOutOfMemory:
        Finish(QStringLiteral("Не хватает памяти для обучения"));
        return;
    default:
        // A pass that neither finished nor made a step never will: no sample has a class from 0 to 4.
        if (RecognitionSystem.GetPassSteps() == 0)
        {
            Finish(QStringLiteral("В выборке нет примеров для обучения"));
            return;
        }
        break;
    }
    AppendPoint(static_cast<double>(LastExcess));
    emit PassFinished();
}

void TAutoLearnForm::Finish(const QString& text)
{
    AutoLearnTimer->stop();
    Form->AutoLearnLabel->setText(text);
}

void TAutoLearnForm::AppendPoint(double value)
{
    const auto count = Series1->count();
    Series1->append(static_cast<double>(count), value);
    Series1->setName(QString::number(value, 'g', 6));

    // The axes follow the points: all passes across, the values from the lowest to the highest.
    AxisX->setRange(0.0, std::max(1.0, static_cast<double>(count)));
    Lowest = count == 0 ? value : std::min(Lowest, value);
    Highest = count == 0 ? value : std::max(Highest, value);
    AxisY->setRange(Lowest, Highest > Lowest ? Highest : Lowest + 1.0);
}
