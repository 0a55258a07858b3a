/*
 * Draws the live sensor readings as moving curves and the network's outputs as bars, with the
 * current states in text labels beside them. The constructor builds both charts once and keeps
 * pointers to their series, bars and axes; each tick then only replaces the data in them. The
 * words are set apart from the building, so that a change of language can set them again without
 * touching the curves. Much of what is shown is read from the program-wide RecognitionSystem, Peg
 * and SensorErrors at the moment of the call.
 */
#include "app/ReadingsForm.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QEvent>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "app/ClassColors.h"
#include "forms/FormFrame.h"
#include "net/DecisionMap.h"
#include "net/Layer.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"
#include "ui_ReadingsForm.h"

namespace
{
// The strip chart shows this many seconds back from the latest reading.
constexpr double StripSeconds = 5.0;
// Must equal the length of Bars in the class, because the loops below index that array up to this
// count.
constexpr int OutputCount = 6;
// Room above and below the sensor's range, as a share of it.
constexpr double ValueMargin = 0.05;

// Fx, Fz and My keep their colours in every chart of the program's views.
const QColor StripColors[3] = {QColor(0xC0, 0x00, 0x00), QColor(0x00, 0x60, 0xC0), QColor(0x00, 0x80, 0x00)};

// The size is in pixels, not points, so the chart text does not grow with the screen's point
// scaling.
QFont SmallFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

// Adds the class the state belongs to in brackets, so that the label can be compared with the
// network's answer, which is a class and not a state.
QString StateText(ContactState state)
{
    return QStringLiteral("%1 (%2)").arg(StateName(state), ClassName(ClassOfState(state)));
}
} // namespace

// The order matters: setupUi creates the chart views, the two set-up methods fill them and store
// the axes and bars, and ShowCodeTexts then writes through those stored pointers.
TReadingsForm::TReadingsForm(QWidget* parent) : QWidget(parent), Form(new Ui::TReadingsForm)
{
    Form->setupUi(this);
    // Makes this a window of its own even when it has a parent, which still owns it.
    setWindowFlags(Qt::Window);
    SetUpStripChart();
    SetUpOutputChart();
    ShowCodeTexts();
}

// Sets the texts that the form's own translation does not cover. It can be called again at any
// time, since it replaces texts and adds nothing.
void TReadingsForm::ShowCodeTexts()
{
    Form->StripChart->chart()->setTitle(tr("Показания за последние 5 с"));
    TimeAxis->setTitleText(tr("время до последнего показания, с"));
    ValueAxis->setTitleText(tr("о. е."));
    Form->OutputChart->chart()->setTitle(tr("Выходы сети: цель своего класса +0.5, остальных −0.5"));
    for (int output = 0; output < OutputCount; ++output)
        Bars[output]->setLabel(output < ContactClassCount ? ClassName(output) : tr("нет класса"));
    // The whole list is replaced, so a second call does not leave two categories under the bars.
    Categories->setCategories({tr("выходы 0–5")});
}

void TReadingsForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // This puts the form's initial texts back into its labels, overwriting the live values, so
        // the values are written again from the latest reading. Before the first tick there is
        // none and the initial texts stay.
        Form->retranslateUi(this);
        ShowCodeTexts();
        if (!History.empty())
            ShowStates(History.back().Reading);
    }
    QWidget::changeEvent(event);
}

TReadingsForm::~TReadingsForm()
{
    // The generated form object is not a QObject, so no parent frees it. The widgets it points to
    // belong to this window.
    delete Form;
}

void TReadingsForm::SetUpStripChart()
{
    auto* chart = new QChart();
    chart->setTitleFont(SmallFont());
    chart->setMargins(QMargins(4, 4, 4, 4));
    TimeAxis = new QValueAxis(chart);
    TimeAxis->setRange(-StripSeconds, 0.0);
    // Five seconds need six ticks, 5 + 1, which fall on the whole seconds from -5 to 0 and so suit
    // the integer label format.
    TimeAxis->setTickCount(static_cast<int>(StripSeconds) + 1);
    TimeAxis->setLabelFormat(QStringLiteral("%d"));
    ValueAxis = new QValueAxis(chart);
    ValueAxis->setLabelFormat(QStringLiteral("%.2f"));
    for (QValueAxis* axis : {TimeAxis, ValueAxis})
    {
        axis->setTitleFont(SmallFont());
        axis->setLabelsFont(SmallFont());
    }
    // The axes join the chart before the loop, because a series can be attached only to an axis of
    // the chart it belongs to. For the same reason addSeries precedes attachAxis.
    chart->addAxis(TimeAxis, Qt::AlignBottom);
    chart->addAxis(ValueAxis, Qt::AlignLeft);
    for (int component = 0; component < ForceAxisCount; ++component)
    {
        Strips[component] = new QLineSeries(chart);
        Strips[component]->setName(QString::fromLatin1(ForceAxisName(static_cast<ForceAxis>(component))));
        Strips[component]->setPen(QPen(StripColors[component], 1.5));
        chart->addSeries(Strips[component]);
        Strips[component]->attachAxis(TimeAxis);
        Strips[component]->attachAxis(ValueAxis);
    }
    chart->legend()->setFont(SmallFont());
    chart->legend()->setAlignment(Qt::AlignRight);
    ReplaceChart(*Form->StripChart, chart);
    // Gives the axis a range before the first reading arrives.
    FitValueAxis();
}

// Each output is a bar set of its own with a single value, not one value in a common set, so that
// it can have its own colour and legend entry.
void TReadingsForm::SetUpOutputChart()
{
    auto* chart = new QChart();
    chart->setTitleFont(SmallFont());
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* series = new QBarSeries(chart);
    for (int output = 0; output < OutputCount; ++output)
    {
        Bars[output] = new QBarSet(QString(), series);
        // RecognitionTick replaces the value at index 0, so one must exist from the start.
        Bars[output]->append(0.0);
        Bars[output]->setColor(output < ContactClassCount ? ClassColor(output) : SpareOutputColor());
        Bars[output]->setBorderColor(QColor(0x20, 0x20, 0x20));
        series->append(Bars[output]);
    }
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis(chart);
    Categories = categories;
    auto* values = new QValueAxis(chart);
    // With five ticks over -1 to 1 the marks fall at -1, -0.5, 0, 0.5 and 1, so the target values
    // +0.5 and -0.5 lie on marks.
    values->setRange(-1.0, 1.0);
    values->setTickCount(5);
    values->setLabelFormat(QStringLiteral("%.1f"));
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(categories), static_cast<QAbstractAxis*>(values)})
    {
        axis->setTitleFont(SmallFont());
        axis->setLabelsFont(SmallFont());
    }
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    chart->legend()->setFont(SmallFont());
    chart->legend()->setAlignment(Qt::AlignRight);
    ReplaceChart(*Form->OutputChart, chart);
}

// Gives null for a component outside the three curves.
QLineSeries* TReadingsForm::Series(int component) const
{
    return component >= 0 && component < ForceAxisCount ? Strips[component] : nullptr;
}

QBarSet* TReadingsForm::OutputBar(int output) const
{
    return output >= 0 && output < OutputCount ? Bars[output] : nullptr;
}

// Takes the widest span over the three components and then adds the margin. With ranges of -2 to 3
// and -1 to 4, low is -2 and high is 4, the margin is 6 * 0.05 = 0.3, and the axis gets -2.3 to
// 4.3 before it is rounded to even tick steps.
void TReadingsForm::FitValueAxis()
{
    std::uint32_t fx = 0, fz = 0, my = 0;
    // Read again on every call, so that changed spreads take effect at the next tick.
    SensorErrors.GetMistakes(fx, fz, my);
    // Starting from zero keeps the zero level on the axis even if every range lay on one side of
    // it.
    double low = 0.0, high = 0.0;
    for (int component = 0; component < ForceAxisCount; ++component)
    {
        const TAxisRange range = SensorRange(static_cast<ForceAxis>(component), fx, fz, my);
        low = std::min(low, static_cast<double>(range.Min));
        high = std::max(high, static_cast<double>(range.Max));
    }
    const double margin = (high - low) * ValueMargin;
    ValueAxis->setRange(low - margin, high + margin);
    ValueAxis->applyNiceNumbers();
}

void TReadingsForm::RecognitionTick(double seconds, ContactClass recognized)
{
    const SensorReading reading = RecognitionSystem.LastReading;
    History.push_back({seconds, reading});
    // At time 12.0 a reading from 6.9 is dropped and one from 7.0 stays. The reading just added is
    // never too old for its own time, so the history is not empty after a tick.
    while (!History.empty() && History.front().Seconds < seconds - StripSeconds)
        History.pop_front();
    // The strip ends at the latest reading, so the times are redrawn relative to it on every tick.
    QList<QPointF> points[ForceAxisCount];
    for (const TTimedReading& past : History)
    {
        // A reading taken at 9.5 is drawn at -2.5 when the latest one is from 12.0.
        const double x = past.Seconds - seconds;
        points[0].append(QPointF(x, static_cast<double>(past.Reading.Fx)));
        points[1].append(QPointF(x, static_cast<double>(past.Reading.Fz)));
        points[2].append(QPointF(x, static_cast<double>(past.Reading.My)));
    }
    // The points are handed over as one list, so that the chart is notified once per curve and not
    // once per point.
    for (int component = 0; component < ForceAxisCount; ++component)
        Strips[component]->replace(points[component]);
    FitValueAxis();

    // Stored before ShowStates, which reads it from the member, and kept for a later change of
    // language.
    Recognized = recognized;
    ShowStates(reading);

    const TRecognitionNet* net = RecognitionSystem.GetNet();
    // The last layer holds the outputs. Without a usable network the pointer is null and every bar
    // drops to zero, so no old answer stays on show.
    const LayerBP* output = net != nullptr && net->IsUsable() ? net->GetLayer(net->LayerCount - 1) : nullptr;
    // Outputs 0 to 5 are read, so the last layer must have at least that many.
    for (int j = 0; j < OutputCount; ++j)
        Bars[j]->replace(0, output != nullptr
                                ? static_cast<double>(output->GetOutput(static_cast<std::uint32_t>(j)))
                                : 0.0);
}

// The reading is passed in, while the states are taken from the peg as it is now. After a change
// of language the labels can therefore show a newer state beside the reading of the latest tick.
void TReadingsForm::ShowStates(const SensorReading& reading)
{
    Form->StateLabel->setText(StateText(Peg.State));
    Form->ReportedLabel->setText(StateText(Peg.GetReportedState()));
    Form->RecognizedLabel->setText(ClassName(Recognized));
    Form->ReadingLabel->setText(tr("Fx = %1, Fz = %2, My = %3 о. е.")
                                    .arg(static_cast<double>(reading.Fx), 0, 'f', 3)
                                    .arg(static_cast<double>(reading.Fz), 0, 'f', 3)
                                    .arg(static_cast<double>(reading.My), 0, 'f', 3));
}
