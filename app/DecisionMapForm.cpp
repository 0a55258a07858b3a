#include "app/DecisionMapForm.h"

#include <QBuffer>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/FileMessages.h"
#include "app/MapPlaneControls.h"
#include "common/FileError.h"
#include "common/OutputCheck.h"
#include "common/TextFile.h"
#include "forms/ProgramCaption.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/ForceSensor.h"
#include "ui_DecisionMapForm.h"

namespace
{
// Columns and rows of the map.
constexpr std::uint32_t MapSize = 256;
// A slice stops starting new rows after this long, well inside the 40 ms repaint tick of the scene.
constexpr int DefaultSliceBudgetMs = 15;
// Samples recognised per batch while the points are classified.
constexpr std::size_t PointBatch = 1024;

// One state of each kind of contact: their nominal readings are named on the map.
constexpr ContactState NamedStates[] = {ContactState::NoContact, ContactState::LeftChamfer,
                                        ContactState::LeftOnePoint, ContactState::LeftTwoPoint,
                                        ContactState::LeftJamming};

// Every how many samples one is drawn, so that at most MaxDrawnPoints are: the time and the memory of
// the points stay bounded whatever the size of the set.
std::size_t PointStride(std::size_t sampleCount)
{
    return sampleCount / MaxDrawnPoints + 1;
}

TRecognitionNet* UsableNet()
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    return net != nullptr && net->IsUsable() ? net : nullptr;
}

QPointF OnPlane(const SensorReading& reading, const TMapPlane& plane)
{
    return QPointF(AxisValue(reading, plane.XAxis), AxisValue(reading, plane.YAxis));
}
} // namespace

TDecisionMapForm::TDecisionMapForm(QWidget* parent)
    : QWidget(parent), Form(new Ui::TDecisionMapForm), Slices(DefaultSliceBudgetMs)
{
    Form->setupUi(this);
    setWindowFlags(Qt::Window);
    PlaneControls =
        new TMapPlaneControls(Form->XAxisBox, Form->YAxisBox, Form->FixedSlider, Form->FixedLabel, this);
    Plane.Size = MapSize;
    ReadAxes();

    SliceTimer = new QTimer(this);
    SliceTimer->setObjectName(QStringLiteral("SliceTimer"));
    SliceTimer->setInterval(0);

    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setNameFilter(QStringLiteral("PNG (*.png)"));
    SaveDialog->setDefaultSuffix(QStringLiteral("png"));
    SaveDialog->setWindowTitle(QStringLiteral("Сохранить карту"));

    connect(PlaneControls, &TMapPlaneControls::PlaneChanged, this, &TDecisionMapForm::Refresh);
    connect(Form->SaveButton, &QPushButton::clicked, this, &TDecisionMapForm::SaveButtonClick);
    connect(SliceTimer, &QTimer::timeout, this, &TDecisionMapForm::SliceTimerTimer);
}

TDecisionMapForm::~TDecisionMapForm()
{
    delete Form;
}

void TDecisionMapForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

void TDecisionMapForm::SetSliceBudget(int milliseconds)
{
    Slices.SetBudget(milliseconds);
}

bool TDecisionMapForm::IsComputing() const
{
    return Computing;
}

ForceAxis TDecisionMapForm::ThirdAxis() const
{
    return PlaneControls->ThirdAxis();
}

void TDecisionMapForm::ReadAxes()
{
    PlaneControls->ReadPlane(Plane);
}

void TDecisionMapForm::Refresh()
{
    if (!isVisible())
        return;
    StartComputing();
}

void TDecisionMapForm::StartComputing()
{
    ReadAxes();
    NextCell = 0;
    NextPoint = 0;
    Grid.assign(static_cast<std::size_t>(Plane.Size) * Plane.Size, NoContactClass);
    Points.clear();
    if (UsableNet() == nullptr)
    {
        Computing = false;
        SliceTimer->stop();
        ShowMap(QStringLiteral("Нет сети, пригодной для распознавания"));
        return;
    }
    if (CheckMapPlane(Plane) != MapOk)
    {
        Computing = false;
        SliceTimer->stop();
        ShowMap(QStringLiteral("Для этих разбросов датчика карту построить нельзя"));
        return;
    }
    Computing = true;
    Form->StatusLabel->setText(QStringLiteral("Карта вычисляется..."));
    SliceTimer->start();
}

void TDecisionMapForm::SliceTimerTimer()
{
    if (!Computing)
    {
        SliceTimer->stop();
        return;
    }
    Slices.BeginSlice();
    const std::size_t cells = Grid.size();
    std::vector<SensorReading> readings;
    std::vector<ContactClass> classes;
    std::size_t count = 0;
    do
    {
        // The network is looked up on every piece: a menu command may have replaced it since.
        TRecognitionNet* net = UsableNet();
        if (net == nullptr)
        {
            Computing = false;
            SliceTimer->stop();
            ShowMap(QStringLiteral("Нет сети, пригодной для распознавания"));
            return;
        }
        const std::vector<TPatternElem>& samples = LearnPattern.Samples();
        const std::size_t stride = PointStride(samples.size());
        if (NextCell < cells)
        {
            // Each grid point gets the class that SetInput and Recognize give its reading, in pieces
            // that may end inside a row.
            count = std::min(Slices.PieceSize(), cells - NextCell);
            readings.resize(count);
            for (std::size_t i = 0; i < count; ++i)
            {
                const std::size_t cell = NextCell + i;
                readings[i] = MapReading(Plane, static_cast<std::uint32_t>(cell % Plane.Size),
                                         static_cast<std::uint32_t>(cell / Plane.Size));
            }
            net->RecognizeBatch(readings.data(), count, Grid.data() + NextCell);
            NextCell += count;
        }
        else if (NextPoint * stride < samples.size())
        {
            // Only the samples that are drawn are classified: every stride-th one of a large set.
            const std::size_t left = (samples.size() - NextPoint * stride + stride - 1) / stride;
            count = std::min({Slices.PieceSize(), PointBatch, left});
            readings.resize(count);
            classes.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                readings[i] = samples[(NextPoint + i) * stride].Reading;
            net->RecognizeBatch(readings.data(), count, classes.data());
            for (std::size_t i = 0; i < count; ++i)
            {
                const int label = samples[(NextPoint + i) * stride].Label;
                const bool classified = IsContactClass(label);
                Points.push_back({OnPlane(readings[i], Plane), label, classified && classes[i] != label});
            }
            NextPoint += count;
        }
        else
        {
            Computing = false;
            SliceTimer->stop();
            ShowMap({});
            return;
        }
    } while (Slices.PieceDone(count));
    Form->StatusLabel->setText(QStringLiteral("Карта вычисляется: %1 %").arg(Progress()));
}

int TDecisionMapForm::Progress() const
{
    if (!Computing)
        return 100;
    return static_cast<int>(Grid.empty() ? 0 : NextCell * 100 / Grid.size());
}

void TDecisionMapForm::ShowMap(const QString& message)
{
    std::vector<TMapLabel> labels;
    for (const ContactState state : NamedStates)
        labels.push_back({OnPlane(NominalReading(state), Plane),
                          QString::fromUtf8(ContactClassName(ClassOfState(state)))});
    if (message.isEmpty())
        Form->MapView->SetMap(Plane, Grid, std::move(Points), std::move(labels));
    else
        Form->MapView->SetMap(Plane, {}, {}, std::move(labels));
    Points.clear();
    ShowMarks();
    Form->MapView->SetMessage(message);
    Form->StatusLabel->setText(message.isEmpty() ? QStringLiteral("Карта %1 × %1 точек; %2 = %3 о. е.")
                                                       .arg(Plane.Size)
                                                       .arg(QString::fromLatin1(ForceAxisName(ThirdAxis())))
                                                       .arg(static_cast<double>(Plane.Fixed), 0, 'f', 3)
                                                 : message);
}

void TDecisionMapForm::FinishNow()
{
    while (Computing)
        SliceTimerTimer();
}

void TDecisionMapForm::ShowReading(const SensorReading& reading)
{
    Form->MapView->SetMarker(OnPlane(reading, Form->MapView->Plane()));
}

void TDecisionMapForm::SetMarkedSamples(std::vector<std::uint32_t> samples)
{
    MarkedSamples = std::move(samples);
    ShowMarks();
}

void TDecisionMapForm::ShowMarks()
{
    // A place that an edit has since taken from the set is left out.
    const std::vector<TPatternElem>& samples = LearnPattern.Samples();
    std::vector<QPointF> values;
    values.reserve(MarkedSamples.size());
    for (const std::uint32_t sample : MarkedSamples)
        if (sample < samples.size())
            values.push_back(OnPlane(samples[sample].Reading, Form->MapView->Plane()));
    Form->MapView->SetMarks(std::move(values));
}

void TDecisionMapForm::HideReading()
{
    Form->MapView->SetMarker(std::nullopt);
}

bool TDecisionMapForm::SavePicture(const QString& path, QString* reason) const
{
    // A map half computed would be saved as its previous state, so nothing is written.
    if (Computing)
    {
        if (reason != nullptr)
            *reason = QStringLiteral("карта ещё вычисляется (готово %1 %)").arg(Progress());
        return false;
    }
    // A folder, a device or a FIFO is refused before anything is written; the file itself appears only
    // when it is complete, and a failure leaves any earlier file as it was.
    const int check = CheckOutput(path.toStdString());
    if (check != FileOk)
    {
        if (reason != nullptr)
            *reason = LastFileError().Problem != FileProblem::None
                          ? FileErrorReason(LastFileError())
                          : FileResultReason(check, TFileAction::Save);
        return false;
    }
    // The core's writer tells why a write failed, a full disk included, in words the warning can use.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !Form->MapView->grab().toImage().save(&buffer, "PNG"))
    {
        if (reason != nullptr)
            *reason = QStringLiteral("не удалось закодировать изображение PNG");
        return false;
    }
    const int result = WriteTextFileAtomically(
        path.toStdString(), std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    if (result != FileOk && reason != nullptr)
        *reason = LastFileError().Problem != FileProblem::None ? FileErrorReason(LastFileError())
                                                               : FileResultReason(result, TFileAction::Save);
    return result == FileOk;
}

void TDecisionMapForm::SaveButtonClick()
{
    if (Computing)
    {
        QMessageBox::information(
            this, QString::fromUtf8(ProgramCaption),
            QStringLiteral("Карта ещё вычисляется (готово %1 %). Сохраните её, когда она "
                           "будет готова.")
                .arg(Progress()));
        return;
    }
    if (SaveDialog->exec() != QDialog::Accepted)
        return;
    const QString path = SaveDialog->selectedFiles().value(0);
    if (path.isEmpty())
        return;
    QString reason;
    if (!SavePicture(path, &reason))
        QMessageBox::warning(this, QString::fromUtf8(ProgramCaption),
                             QStringLiteral("Не удалось сохранить карту в файл «%1»: %2").arg(path, reason));
}
