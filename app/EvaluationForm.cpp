/*
 * Turns a network and a set of samples into a confusion matrix, in pieces small enough to fit
 * between interface events, and derives the tables, the heat map and the curve points from it.
 * Showing the window, choosing a set and finishing a training pass lead to StartWork, which
 * records the job in the Job fields. SliceTimerTimer then adds pieces to JobSum, and SetDone
 * closes a set and moves on to the next one. JobSet is the state that ties them together: Done
 * means nothing is pending. RecognitionSystem and LearnPattern live outside the form and may
 * change between two slices, so they are looked up again before each piece.
 */
#include "app/EvaluationForm.h"

#include <QChart>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>

#include "app/ClassColors.h"
#include "app/FileDialogs.h"
#include "app/FileMessages.h"
#include "common/TextFile.h"
#include "forms/FormFrame.h"
#include "forms/PassAxis.h"
#include "net/Layer.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "ui_EvaluationForm.h"

namespace
{
// The columns of the per-class table.
enum ClassColumn
{
    // The order must match the header labels that ShowCodeTexts passes to the table.
    SupportColumn,
    PrecisionColumn,
    RecallColumn,
    F1Column,
    // Stays last, so that its value is the number of columns, 4.
    ClassColumnCount,
};

// The heat map runs from white for no sample to this blue for a whole row in one cell.
const QColor HeatColor(0x1F, 0x4E, 0x9A);
// Above this share of its row a cell is dark enough for white text.
constexpr double WhiteTextShare = 0.55;

// A slice stops starting new pieces after this long, well inside the repaint tick of the scene.
constexpr int DefaultSliceBudgetMs = 15;
// Work of at most this many weights times samples, a few milliseconds, is done at once whatever the
// clock says, so that a small set is always shown before the command that changed it returns.
constexpr double SmallWork = 16.0 * 1024 * 1024;

const QColor TrainingCurveColor(0x00, 0x80, 0x00);
const QColor CheckCurveColor(0xC0, 0x00, 0x00);

// Folds "no network" and "a network that cannot classify yet" into one null result, so that
// callers test a single case. The form does not own the network.
TRecognitionNet* UsableNet()
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    return net != nullptr && net->IsUsable() ? net : nullptr;
}

// A percentage with one decimal, or a dash when the ratio has no denominator.
QString Percent(const TRatio& ratio)
{
    return ratio.Defined ? QString::number(ratio.Value * 100.0, 'f', 1) : QStringLiteral("—");
}

QIcon ClassIcon(int contactClass)
{
    QPixmap swatch(12, 12);
    swatch.fill(ClassColor(contactClass));
    QPainter painter(&swatch);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    // A one-pixel outline covers one pixel more than the given width and height, so 11 frames the
    // whole 12 x 12 swatch.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(swatch);
}

// Blends each channel linearly from 255 at share 0 to HeatColor at share 1; adding 0.5 before the
// cast rounds to the nearest value. For share 0.5 the red channel is 255 - 224 * 0.5 = 143, and
// the whole colour is (143, 167, 205). The share must lie within 0 to 1 for the channels to stay
// in range.
QColor HeatCell(double share)
{
    const auto mix = [share](int channel) {
        return static_cast<int>(255.0 + (channel - 255.0) * share + 0.5);
    };
    return QColor(mix(HeatColor.red()), mix(HeatColor.green()), mix(HeatColor.blue()));
}

// The weights a forward pass multiplies, the cost of classifying one sample.
double WeightsPerSample(const TRecognitionNet& net)
{
    double weights = 0.0;
    // Starts at 1 because layer 0 has no layer before it to be weighted. Layers of 100, 20 and 5
    // neurons give 20 * 100 + 5 * 20 = 2100, so SmallWork lets up to 7989 samples through at once.
    for (std::uint32_t layer = 1; layer < net.LayerCount; ++layer)
        weights +=
            static_cast<double>(net.GetLayer(layer)->NeuronCount) * net.GetLayer(layer - 1)->NeuronCount;
    return weights;
}

// The caller hands the new item to a table with setItem, and the table then owns it.
QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

TEvaluationForm::TEvaluationForm(QWidget* parent)
    : QWidget(parent), Form(new Ui::TEvaluationForm), Slices(DefaultSliceBudgetMs)
{
    Form->setupUi(this);
    // Makes the form a window of its own even when it has a parent.
    setWindowFlags(Qt::Window);
    SetUpTables();
    SetUpChart();

    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenCheckSetDialog"));
    // The proxy model that UseFormFilter installs works only in Qt's own dialog; a native one
    // would ignore it.
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    UseFormFilter(*OpenDialog, QStringLiteral("Pattern|*.pat"));
    OpenDialog->setDefaultSuffix(QStringLiteral("pat"));
    // Comes after the tables, the chart and the dialog are made, because it writes into their
    // header items, series, axis and title.
    ShowCodeTexts();

    SliceTimer = new QTimer(this);
    SliceTimer->setObjectName(QStringLiteral("SliceTimer"));
    // With a zero interval the timer fires whenever the event loop has dealt with its waiting
    // events, so input and repaints get their turn between slices.
    SliceTimer->setInterval(0);
    connect(SliceTimer, &QTimer::timeout, this, &TEvaluationForm::SliceTimerTimer);

    // The buttons are connected by clicked, which setChecked does not emit, so the selection made
    // in SetCheckSet starts no second run.
    connect(Form->TrainingSetButton, &QRadioButton::clicked, this, &TEvaluationForm::TrainingSetButtonClick);
    connect(Form->CheckSetButton, &QRadioButton::clicked, this, &TEvaluationForm::CheckSetButtonClick);
    connect(Form->OpenCheckSetButton, &QPushButton::clicked, this, &TEvaluationForm::OpenCheckSetButtonClick);
    connect(Form->ConfusionTable, &QTableWidget::cellClicked, this, &TEvaluationForm::ConfusionTableClick);
}

TEvaluationForm::~TEvaluationForm()
{
    // Only the holder of the widget pointers is freed here; the widgets, the dialog and the timer
    // are children of the form and go with it.
    delete Form;
}

// Creates every header and cell item once. ShowCodeTexts and ShowConfusion later change these
// items without testing for null, so this must run before either.
void TEvaluationForm::SetUpTables()
{
    QTableWidget* classes = Form->ClassTable;
    classes->setRowCount(ContactClassCount);
    classes->setColumnCount(ClassColumnCount);
    QTableWidget* matrix = Form->ConfusionTable;
    matrix->setRowCount(ContactClassCount);
    matrix->setColumnCount(ContactClassCount);
    for (int k = 0; k < ContactClassCount; ++k)
    {
        classes->setVerticalHeaderItem(k, new QTableWidgetItem(ClassIcon(k), QString()));
        matrix->setVerticalHeaderItem(k, new QTableWidgetItem(ClassIcon(k), QString()));
        matrix->setHorizontalHeaderItem(k, new QTableWidgetItem(ClassIcon(k), QString()));
        for (int column = 0; column < ClassColumnCount; ++column)
            classes->setItem(k, column, Cell(QString()));
        for (int column = 0; column < ContactClassCount; ++column)
        {
            QTableWidgetItem* cell = Cell(QString());
            cell->setTextAlignment(Qt::AlignCenter);
            matrix->setItem(k, column, cell);
        }
    }
    for (QTableWidget* table : {classes, matrix})
    {
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(22);
        // Header, rows of 22 pixels and the frame above and below: the table is exactly as tall as
        // its content and needs no vertical scrolling.
        const int height =
            table->horizontalHeader()->sizeHint().height() + ContactClassCount * 22 + 2 * table->frameWidth();
        table->setFixedHeight(height);
    }
}

void TEvaluationForm::SetUpChart()
{
    auto* chart = new QChart();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    chart->setTitleFont(font);
    chart->setMargins(QMargins(4, 4, 4, 4));

    Training = new QLineSeries(chart);
    Training->setPen(QPen(TrainingCurveColor, 2));
    Check = new QLineSeries(chart);
    Check->setPen(QPen(CheckCurveColor, 2));
    chart->addSeries(Training);
    chart->addSeries(Check);

    PassAxis = new QValueAxis(chart);
    ShowPasses(*PassAxis, 0);
    auto* percentAxis = new QValueAxis(chart);
    percentAxis->setTitleText(QStringLiteral("%"));
    percentAxis->setLabelFormat(QStringLiteral("%d"));
    percentAxis->setRange(0, 100);
    // Six ticks over 0 to 100 put a label at every 20 percent.
    percentAxis->setTickCount(6);
    for (QValueAxis* axis : {PassAxis, percentAxis})
    {
        axis->setTitleFont(font);
        axis->setLabelsFont(font);
    }
    chart->addAxis(PassAxis, Qt::AlignBottom);
    chart->addAxis(percentAxis, Qt::AlignLeft);
    // An axis can be attached to a series only once both belong to the same chart, so this follows
    // addSeries and addAxis.
    for (QLineSeries* series : {Training, Check})
    {
        series->attachAxis(PassAxis);
        series->attachAxis(percentAxis);
    }
    chart->legend()->setFont(font);
    chart->legend()->setAlignment(Qt::AlignBottom);
    ReplaceChart(*Form->ProgressChart, chart);
    Form->ProgressChart->setRenderHint(QPainter::Antialiasing, true);
}

void TEvaluationForm::ShowCodeTexts()
{
    Form->ClassTable->setHorizontalHeaderLabels(
        {tr("Примеров"), tr("Точность, %"), tr("Полнота, %"), QStringLiteral("F1, %")});
    for (int k = 0; k < ContactClassCount; ++k)
    {
        Form->ClassTable->verticalHeaderItem(k)->setText(ClassName(k));
        Form->ConfusionTable->verticalHeaderItem(k)->setText(ClassName(k));
        Form->ConfusionTable->horizontalHeaderItem(k)->setText(ClassName(k));
    }
    Form->ProgressChart->chart()->setTitle(tr("Верно распознано по проходам обучения"));
    Training->setName(tr("обучающая выборка"));
    Check->setName(tr("проверочная выборка"));
    PassAxis->setTitleText(tr("проход"));
    OpenDialog->setWindowTitle(tr("Открыть проверочную выборку"));
}

void TEvaluationForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // The form's own texts are set first, so that the texts supplied by the code are written
        // over them and not the other way round.
        Form->retranslateUi(this);
        ShowCodeTexts();
        ShowSetName();
        // Work under way shows its progress on its next slice; finished numbers are shown again in the new
        // words.
        if (!IsComputing())
            ShowConfusion(UsableNet() != nullptr);
    }
    QWidget::changeEvent(event);
}

void TEvaluationForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

const TConfusion& TEvaluationForm::Shown() const
{
    return Confusion;
}

QLineSeries* TEvaluationForm::TrainingSeries() const
{
    return Training;
}

QLineSeries* TEvaluationForm::CheckSeries() const
{
    return Check;
}

void TEvaluationForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden window computes nothing; showing it again refreshes it.
    StopWork();
}

// Pass 0 asks for the display alone. It replaces the work under way, so a curve point still due
// from that work is dropped.
void TEvaluationForm::Refresh()
{
    StartWork(0);
}

// The curves describe one network's training, so they and the pass count start from nothing. In a
// hidden window the work is only stopped, which also lets go of the old network's pointer;
// showEvent classifies afresh.
void TEvaluationForm::NetworkReplaced()
{
    Passes = 0;
    Training->clear();
    Check->clear();
    ShowPasses(*PassAxis, 0);
    if (isVisible())
        Refresh();
    else
        StopWork();
}

void TEvaluationForm::TrainingPass()
{
    // Counted before the work starts, so the first pass is 1 and 0 stays free to mean that no
    // curve point is due.
    ++Passes;
    ShowPasses(*PassAxis, Passes);
    StartWork(Passes);
}

// An undefined accuracy adds no point, rather than a false 0 percent. An accuracy of 0.9 in pass 3
// adds the point (3, 90).
void TEvaluationForm::AppendPoint(QLineSeries* series, const TConfusion& confusion, int pass)
{
    const TRatio accuracy = Accuracy(confusion);
    if (accuracy.Defined)
        series->append(pass, accuracy.Value * 100.0);
}

void TEvaluationForm::SetSliceBudget(int milliseconds)
{
    Slices.SetBudget(milliseconds);
}

bool TEvaluationForm::IsComputing() const
{
    return JobSet != TJobSet::Done;
}

// Runs the slices back to back without returning to the event loop, so no interface event is
// handled until the work is done.
void TEvaluationForm::FinishNow()
{
    while (IsComputing())
        SliceTimerTimer();
}

// Abandons the job without touching Confusion, so the numbers on display stay as they are.
void TEvaluationForm::StopWork()
{
    JobSet = TJobSet::Done;
    JobNet = nullptr;
    SliceTimer->stop();
}

// Meaningful only while a job is under way, since Done also yields the training set.
const std::vector<TPatternElem>& TEvaluationForm::JobSamples() const
{
    return JobSet == TJobSet::Check ? CheckSet.Samples() : LearnPattern.Samples();
}

// Replaces any earlier job. A pass other than 0 needs the training set and, if one was read, the
// check set for the curves, whichever is displayed; pass 0 needs just the displayed one.
void TEvaluationForm::StartWork(int pass)
{
    StopWork();
    ShowSetName();
    TRecognitionNet* net = UsableNet();
    if (net == nullptr)
    {
        // Without a usable network the matrix is emptied, so that the last network's results are
        // not left on display.
        Confusion = TConfusion{};
        ShowConfusion(false);
        return;
    }
    JobNet = net;
    JobPass = pass;
    // The button counts only together with a set that was read.
    JobShowsCheck = Form->CheckSetButton->isChecked() && HasCheckSet;
    // The training set is needed for its curve or for the display; the check set likewise.
    JobTraining = pass != 0 || !JobShowsCheck;
    // In pass 3 with a check set loaded, both sets are classified; with pass 0 and the check set
    // on display, only that one is.
    JobCheck = HasCheckSet && (pass != 0 || JobShowsCheck);
    JobSet = JobTraining ? TJobSet::Training : TJobSet::Check;
    JobNext = 0;
    // Reads the size through JobSet, which must therefore be set first.
    JobSize = JobSamples().size();
    JobSum = TConfusion{};
    // The first slice runs at once, and small work to its end: a small set is shown before this returns.
    const double samples = static_cast<double>((JobTraining ? LearnPattern.Samples().size() : 0) +
                                               (JobCheck ? CheckSet.Samples().size() : 0));
    if (samples * WeightsPerSample(*net) <= SmallWork)
        FinishNow();
    else
        SliceTimerTimer();
    if (IsComputing())
        SliceTimer->start();
}

void TEvaluationForm::SliceTimerTimer()
{
    // A tick with no job left just switches the timer off.
    if (!IsComputing())
    {
        SliceTimer->stop();
        return;
    }
    Slices.BeginSlice();
    bool more = true;
    while (more && IsComputing())
    {
        // A network or a set changed behind the window's back starts the work over.
        TRecognitionNet* net = UsableNet();
        const std::vector<TPatternElem>& samples = JobSamples();
        // Tested before each piece, because JobNext and JobSize are valid only for the set they
        // were taken from; a shrunken set would otherwise be read past its end.
        if (net != JobNet || samples.size() != JobSize)
        {
            // The same network with another set still owes its curve point, so the pass is kept.
            // For another network the pass no longer applies and only the display is refreshed.
            StartWork(net == JobNet ? JobPass : 0);
            return;
        }
        // The last piece is cut to what is left: with 1000 samples, 900 done and a piece size of
        // 256, it takes 100. An empty set gives 0 and is closed at once by the test below.
        const std::size_t count = std::min(Slices.PieceSize(), JobSize - JobNext);
        JobSum.Add(ClassifySamples(*net, samples.data() + JobNext, count));
        JobNext += count;
        if (JobNext == JobSize)
            SetDone();
        more = Slices.PieceDone(count);
    }
    if (!IsComputing())
    {
        SliceTimer->stop();
        return;
    }
    // The tables hold the samples of the shown set classified so far, never an earlier network's
    // numbers; they stay empty while a curve's set comes first.
    Confusion = (JobSet == TJobSet::Check) == JobShowsCheck ? JobSum : TConfusion{};
    ShowConfusion(true);
    // The share of the work done, over both sets when both are classified.
    const std::size_t trainingSize = JobTraining ? LearnPattern.Samples().size() : 0;
    const std::size_t total = trainingSize + (JobCheck ? CheckSet.Samples().size() : 0);
    // The training set comes first, so during the check set all of it counts as done. With 3000
    // training and 1000 check samples, 500 into the check set is 3500 of 4000, or 87.5 percent.
    const std::size_t done = (JobSet == TJobSet::Check ? trainingSize : 0) + JobNext;
    const double share = total == 0 ? 0.0 : 100.0 * static_cast<double>(done) / static_cast<double>(total);
    // Must follow ShowConfusion, which writes its own text to the same label.
    Form->AccuracyLabel->setText(tr("Сеть проверяется: %1 % примеров…").arg(share, 0, 'f', 1));
}

void TEvaluationForm::SetDone()
{
    const bool isCheck = JobSet == TJobSet::Check;
    // The point uses JobSum, so it has to be added before the sum is cleared below.
    if (JobPass != 0)
        AppendPoint(isCheck ? Check : Training, JobSum, JobPass);
    if (isCheck == JobShowsCheck)
    {
        Confusion = JobSum;
        ShowConfusion(true);
    }
    // Cleared between the sets, so that training samples are not counted in the check set's
    // matrix.
    JobSum = TConfusion{};
    JobNext = 0;
    if (!isCheck && JobCheck)
    {
        JobSet = TJobSet::Check;
        // Taken as the check set begins; the slice loop compares against it from here on.
        JobSize = CheckSet.Samples().size();
    }
    else
    {
        JobSet = TJobSet::Done;
        JobNet = nullptr;
    }
}

int TEvaluationForm::LoadCheckSet(const QString& path)
{
    // Reads into a local set and hands it over only on success, so a failed read cannot damage the
    // set in use.
    TLearnPattern read;
    const int result = read.LoadFromFile(path.toStdString());
    if (result == FileOk)
        SetCheckSet(std::move(read));
    return result;
}

void TEvaluationForm::SetCheckSet(TLearnPattern set)
{
    CheckSet = std::move(set);
    HasCheckSet = true;
    // The old points measured other samples and cannot share a curve with the new set's. The
    // training curve stays.
    Check->clear();
    Form->CheckSetButton->setEnabled(true);
    Form->CheckSetButton->setChecked(true);
    Refresh();
}

void TEvaluationForm::TrainingSetButtonClick()
{
    Refresh();
}

void TEvaluationForm::CheckSetButtonClick()
{
    Refresh();
}

void TEvaluationForm::OpenCheckSetButtonClick()
{
    if (OpenDialog->exec() != QDialog::Accepted)
        return;
    // Gives an empty string when the list is empty, where an index would be out of range.
    const QString path = OpenDialog->selectedFiles().value(0);
    if (!path.isEmpty())
        ReportFileResult(this, LoadCheckSet(path), path, TFileAction::Open);
}

// The row is the sample's label and the column the network's answer, as in Confusion.Counts. The
// samples are found by passing the network and the training set to SamplesInCell, not from the
// matrix, which holds counts and no places.
void TEvaluationForm::ConfusionTableClick(int label, int answer)
{
    TRecognitionNet* net = UsableNet();
    if (net == nullptr || (Form->CheckSetButton->isChecked() && HasCheckSet))
        return;
    emit SamplesPicked(SamplesInCell(*net, LearnPattern.Samples(), label, answer), label);
}

void TEvaluationForm::ShowSetName()
{
    if (Form->CheckSetButton->isChecked() && HasCheckSet)
        Form->SetLabel->setText(tr("Проверочная выборка «%1», примеров: %2; на ней сеть не обучается.")
                                    .arg(QFileInfo(QString::fromStdString(CheckSet.GetFileName())).fileName())
                                    .arg(CheckSet.Count()));
    else
        Form->SetLabel->setText(tr("Обучающая выборка, примеров: %1.").arg(LearnPattern.Count()));
}

// The flag only chooses the text of the accuracy label; everything else comes from Confusion.
void TEvaluationForm::ShowConfusion(bool haveNet)
{
    const bool checkSet = Form->CheckSetButton->isChecked() && HasCheckSet;
    const TRatio accuracy = Accuracy(Confusion);
    if (!haveNet)
        Form->AccuracyLabel->setText(tr("Нет сети, пригодной для распознавания"));
    else if (!accuracy.Defined)
        Form->AccuracyLabel->setText(tr("В выборке нет примеров с метками 0–4"));
    else
        Form->AccuracyLabel->setText(tr("Верно распознано: %1 % (%2 из %3)")
                                         .arg(Percent(accuracy))
                                         .arg(Confusion.Correct())
                                         .arg(Confusion.Classified()));
    Form->SkippedLabel->setText(tr("Пропущено примеров с меткой вне 0–4: %1").arg(Confusion.Skipped));

    for (int k = 0; k < ContactClassCount; ++k)
    {
        Form->ClassTable->item(k, SupportColumn)->setText(QString::number(Confusion.LabelTotal(k)));
        Form->ClassTable->item(k, PrecisionColumn)->setText(Percent(Precision(Confusion, k)));
        Form->ClassTable->item(k, RecallColumn)->setText(Percent(Recall(Confusion, k)));
        Form->ClassTable->item(k, F1Column)->setText(Percent(F1(Confusion, k)));
        const std::uint64_t rowTotal = Confusion.LabelTotal(k);
        for (int column = 0; column < ContactClassCount; ++column)
        {
            // The shade is the share of the row, so that rare classes show their errors as clearly as
            // common ones.
            const std::uint64_t count = Confusion.Counts[k][column];
            // A class without samples has a row total of 0; its cells get share 0 and stay white
            // instead of dividing by zero.
            const double share =
                rowTotal == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(rowTotal);
            QTableWidgetItem* cell = Form->ConfusionTable->item(k, column);
            cell->setText(QString::number(count));
            cell->setBackground(HeatCell(share));
            // In a row of 50 samples, 28 in a cell is 0.56 and gets white text, while 27 is 0.54
            // and stays black.
            cell->setForeground(share > WhiteTextShare ? Qt::white : Qt::black);
            // The arg call belongs to the second text alone; the check set's text has no place for
            // a number.
            cell->setToolTip(checkSet ? tr("Примеры проверочной выборки не выделяются")
                                      : tr("Примеров: %1. Щелчок выделяет их в окне «Выборка» и "
                                           "отмечает на карте решений")
                                            .arg(count));
        }
    }
}
