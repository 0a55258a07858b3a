#include "app/NetworkViewForm.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "app/NetworkView.h"
#include "net/NetParams.h"
#include "net/NeuronMap.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/SensorErrorSettings.h"
#include "ui_NetworkViewForm.h"

namespace
{
// The slider divides the third component's range into about this many steps, as on the decision map.
constexpr int SliderSteps = 100;
// Room beyond the sensor's range on each side, as a share of the range.
constexpr float RangeMargin = 0.05f;
// The large map's side on screen, in pixels.
constexpr int LargeMapPixels = 256;

TAxisRange Widened(const TAxisRange& range)
{
    const float margin = (range.Max - range.Min) * RangeMargin;
    return {range.Min - margin, range.Max + margin};
}

// The output that takes a map's full colour: the activation's own bound.
float OutputRange()
{
    return ActivationKind == 1 ? 1.0f : 0.5f;
}

QString NeuronName(const TShownLayer& layer, std::uint32_t neuron, bool last)
{
    static const char* const inputNames[] = {"Fx", "Fz", "My"};
    if (layer.Layer == 0)
        return QStringLiteral("вход %1").arg(QString::fromLatin1(inputNames[neuron % 3]));
    if (last)
        return QStringLiteral("выход %1").arg(neuron);
    return QStringLiteral("нейрон %1 слоя %2").arg(neuron).arg(layer.Layer);
}

QString WeightText(float value)
{
    return QString::number(static_cast<double>(value), 'f', 6);
}
} // namespace

TNetworkViewForm::TNetworkViewForm(QWidget* parent) : QWidget(parent), Form(new Ui::TNetworkViewForm)
{
    Form->setupUi(this);
    setWindowFlags(Qt::Window);
    for (int axis = 0; axis < ForceAxisCount; ++axis)
    {
        const QString name = QString::fromLatin1(ForceAxisName(static_cast<ForceAxis>(axis)));
        Form->XAxisBox->addItem(name);
        Form->YAxisBox->addItem(name);
    }
    Form->XAxisBox->setCurrentIndex(static_cast<int>(ForceAxis::Fx));
    Form->YAxisBox->setCurrentIndex(static_cast<int>(ForceAxis::Fz));
    ReadAxes();

    connect(Form->XAxisBox, &QComboBox::currentIndexChanged, this, &TNetworkViewForm::XAxisBoxChange);
    connect(Form->YAxisBox, &QComboBox::currentIndexChanged, this, &TNetworkViewForm::YAxisBoxChange);
    connect(Form->FixedSlider, &QSlider::valueChanged, this, &TNetworkViewForm::FixedSliderChange);
    connect(Form->NetView, &TNetworkView::NeuronClicked, this, &TNetworkViewForm::NetViewNeuronClick);
}

TNetworkViewForm::~TNetworkViewForm()
{
    delete Form;
}

TNetworkView* TNetworkViewForm::View() const
{
    return Form->NetView;
}

void TNetworkViewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Stale)
        Refresh();
}

ForceAxis TNetworkViewForm::ThirdAxis() const
{
    return static_cast<ForceAxis>(3 - static_cast<int>(Plane.XAxis) - static_cast<int>(Plane.YAxis));
}

void TNetworkViewForm::ReadAxes()
{
    Plane.XAxis = static_cast<ForceAxis>(Form->XAxisBox->currentIndex());
    Plane.YAxis = static_cast<ForceAxis>(Form->YAxisBox->currentIndex());
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    Plane.XRange = Widened(SensorRange(Plane.XAxis, fx, fz, my));
    Plane.YRange = Widened(SensorRange(Plane.YAxis, fx, fz, my));
    FixedRange = SensorRange(ThirdAxis(), fx, fz, my);
    SetUpSlider();
    Plane.Fixed = FixedValue;
}

float TNetworkViewForm::SliderStep() const
{
    const float step = (FixedRange.Max - FixedRange.Min) / SliderSteps;
    return std::isfinite(step) && step > 0.0f ? step : 1.0f;
}

void TNetworkViewForm::SetUpSlider()
{
    // Whole steps from 0, so that the reading without force is always one of the positions.
    const float step = SliderStep();
    const int low = static_cast<int>(std::floor(FixedRange.Min / step));
    const int high = static_cast<int>(std::ceil(FixedRange.Max / step));
    const int position = std::clamp(static_cast<int>(std::lround(FixedValue / step)), low, high);
    const QSignalBlocker blocker(Form->FixedSlider);
    Form->FixedSlider->setRange(low, high);
    Form->FixedSlider->setValue(position);
    FixedValue = static_cast<float>(position) * step;
    ShowFixedValue();
}

void TNetworkViewForm::ShowFixedValue()
{
    Form->FixedLabel->setText(QStringLiteral("%1 = %2 о. е.")
                                  .arg(QString::fromLatin1(ForceAxisName(ThirdAxis())))
                                  .arg(static_cast<double>(FixedValue), 0, 'f', 3));
}

void TNetworkViewForm::XAxisBoxChange()
{
    if (Form->XAxisBox->currentIndex() == Form->YAxisBox->currentIndex())
    {
        const QSignalBlocker blocker(Form->YAxisBox);
        Form->YAxisBox->setCurrentIndex(static_cast<int>(Plane.XAxis));
    }
    FixedValue = 0.0f;
    Refresh();
}

void TNetworkViewForm::YAxisBoxChange()
{
    if (Form->XAxisBox->currentIndex() == Form->YAxisBox->currentIndex())
    {
        const QSignalBlocker blocker(Form->XAxisBox);
        Form->XAxisBox->setCurrentIndex(static_cast<int>(Plane.YAxis));
    }
    FixedValue = 0.0f;
    Refresh();
}

void TNetworkViewForm::FixedSliderChange()
{
    FixedValue = static_cast<float>(Form->FixedSlider->value()) * SliderStep();
    ShowFixedValue();
    Refresh();
}

void TNetworkViewForm::Refresh()
{
    Stale = !isVisible();
    if (Stale)
        return;
    ReadAxes();
    ComputePicture();
}

void TNetworkViewForm::ComputePicture()
{
    TRecognitionNet* net = RecognitionSystem.GetNet();
    if (net == nullptr || !CanMapNeurons(*net))
    {
        Form->NetView->SetNetwork({}, {}, QStringLiteral("Нет сети с тремя входами"));
        Form->StatusLabel->setText(QString());
        ChosenLayer = ChosenNeuron = -1;
        ShowChosen();
        return;
    }
    // The chosen neuron stays chosen when the new picture draws it too.
    std::uint32_t chosenLayer = 0, chosenNeuron = 0;
    const TNetSelection& old = Form->NetView->Selection();
    const bool hadChosen = ChosenLayer >= 0 && ChosenLayer < static_cast<int>(old.Layers.size());
    if (hadChosen)
    {
        chosenLayer = old.Layers[ChosenLayer].Layer;
        chosenNeuron = old.Layers[ChosenLayer].Neurons[ChosenNeuron];
    }

    TNetSelection selection = SelectShownNeurons(*net);
    TNeuronMaps maps;
    Plane.Size = AffordableMapSize(*net, MappedNeurons(selection), NodeMapSize);
    std::vector<std::vector<QImage>> images(selection.Layers.size());
    if (Plane.Size != 0 && ComputeNeuronMaps(*net, Plane, selection, maps) == MapOk)
    {
        const std::size_t points = std::size_t(Plane.Size) * Plane.Size;
        for (std::size_t l = 1; l < selection.Layers.size(); ++l)
            for (std::size_t n = 0; n < selection.Layers[l].Neurons.size(); ++n)
                images[l].push_back(
                    NeuronMapImage(maps.Maps[l].data() + n * points, Plane.Size, OutputRange()));
    }
    QString sizes;
    for (std::uint32_t i = 0; i < net->LayerCount; ++i)
        sizes += (i == 0 ? QString() : QStringLiteral("-")) + QString::number(net->GetLayer(i)->NeuronCount);
    Form->StatusLabel->setText(
        Plane.Size != 0 ? QStringLiteral("Сеть %1; карты %2 × %2 точек").arg(sizes).arg(Plane.Size)
                        : QStringLiteral("Сеть %1; карты не строятся: сеть слишком велика").arg(sizes));

    ChosenLayer = ChosenNeuron = -1;
    for (int l = 0; hadChosen && l < static_cast<int>(selection.Layers.size()); ++l)
    {
        const std::vector<std::uint32_t>& neurons = selection.Layers[l].Neurons;
        const auto at = std::find(neurons.begin(), neurons.end(), chosenNeuron);
        if (selection.Layers[l].Layer == chosenLayer && at != neurons.end())
        {
            ChosenLayer = l;
            ChosenNeuron = static_cast<int>(at - neurons.begin());
        }
    }
    Form->NetView->SetNetwork(std::move(selection), std::move(images), QString());
    Form->NetView->SetChosen(ChosenLayer, ChosenNeuron);
    ShowChosen();
}

void TNetworkViewForm::NetViewNeuronClick(int layer, int neuron)
{
    ChooseNeuron(layer, neuron);
}

bool TNetworkViewForm::ChooseNeuron(int layer, int neuron)
{
    if (Form->NetView->NodeRect(layer, neuron).isNull())
        return false;
    ChosenLayer = layer;
    ChosenNeuron = neuron;
    Form->NetView->SetChosen(layer, neuron);
    ShowChosen();
    return true;
}

void TNetworkViewForm::ShowChosen()
{
    const TNetSelection& selection = Form->NetView->Selection();
    TRecognitionNet* net = RecognitionSystem.GetNet();
    if (ChosenLayer < 0 || net == nullptr)
    {
        Form->ChosenLabel->setText(QStringLiteral("Щёлкните по нейрону, чтобы увидеть его карту и веса"));
        Form->ChosenMap->clear();
        Form->WeightsText->clear();
        return;
    }
    const int count = static_cast<int>(selection.Layers.size());
    const TShownLayer& layer = selection.Layers[ChosenLayer];
    const std::uint32_t neuron = layer.Neurons[ChosenNeuron];
    Form->ChosenLabel->setText(NeuronName(layer, neuron, ChosenLayer + 1 == count));

    std::vector<float> values;
    const std::uint32_t size = AffordableMapSize(*net, 1, LargeMapSize);
    TMapPlane plane = Plane;
    plane.Size = size;
    if (layer.Layer > 0 && size != 0 && ComputeNeuronMap(*net, plane, layer.Layer, neuron, values) == MapOk)
        Form->ChosenMap->setPixmap(QPixmap::fromImage(
            NeuronMapImage(values.data(), size, OutputRange()).scaled(LargeMapPixels, LargeMapPixels)));
    else
        Form->ChosenMap->clear();

    QStringList lines;
    if (ChosenLayer > 0)
    {
        const TShownLayer& before = selection.Layers[ChosenLayer - 1];
        lines << QStringLiteral("Входные веса:");
        for (const TShownWeight& weight : layer.Weights)
            if (weight.To == static_cast<std::uint32_t>(ChosenNeuron))
                lines << QStringLiteral("  от %1: %2")
                             .arg(NeuronName(before, before.Neurons[weight.From], false),
                                  WeightText(weight.Value));
        if (layer.Weights.empty())
            lines << QStringLiteral("  от слоёв, которые не показаны");
        else if (before.LeftOut() > 0)
            lines << QStringLiteral("  и от %1 не показанных нейронов").arg(before.LeftOut());
    }
    if (ChosenLayer + 1 < count && !selection.Layers[ChosenLayer + 1].Weights.empty())
    {
        const TShownLayer& after = selection.Layers[ChosenLayer + 1];
        lines << QStringLiteral("Выходные веса:");
        for (const TShownWeight& weight : after.Weights)
            if (weight.From == static_cast<std::uint32_t>(ChosenNeuron))
                lines << QStringLiteral("  к %1: %2")
                             .arg(NeuronName(after, after.Neurons[weight.To], ChosenLayer + 2 == count),
                                  WeightText(weight.Value));
        if (after.LeftOut() > 0)
            lines << QStringLiteral("  и к %1 не показанным нейронам").arg(after.LeftOut());
    }
    Form->WeightsText->setPlainText(lines.join(QLatin1Char('\n')));
}

void TNetworkViewForm::ShowActivations()
{
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    if (net != nullptr && isVisible())
        Form->NetView->SetActivations(ShownActivations(*net, Form->NetView->Selection()));
}

void TNetworkViewForm::HideActivations()
{
    Form->NetView->SetActivations({});
}
