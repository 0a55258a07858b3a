/*
 * Runs the window that shows the current network, its neurons' maps and the details of one chosen
 * neuron. A change leads to Refresh, which marks a hidden window stale or else reads the plane
 * from the controls and calls ComputePicture. That selects the neurons, computes their maps and
 * hands both to the view, whose Selection() then serves as the record of what is drawn.
 * ChosenLayer and ChosenNeuron are places in that selection, so they are renewed together with it,
 * and ShowChosen runs after both are in place.
 */
#include "app/NetworkViewForm.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "app/MapPlaneControls.h"
#include "app/NetworkView.h"
#include "net/NetParams.h"
#include "net/NeuronMap.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "ui_NetworkViewForm.h"

namespace
{
// The large map's side on screen, in pixels.
constexpr int LargeMapPixels = 256;

// The output that takes a map's full colour: the activation's own bound.
float OutputRange()
{
    // The small maps and the large one share this range, so the same output has the same tint in
    // both. With 0.5, an output of 0.25 is drawn at half strength.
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
    // Creates the widgets that the next lines hand to the plane controls and connect, so it has to
    // come first.
    Form->setupUi(this);
    setWindowFlags(Qt::Window);
    PlaneControls =
        new TMapPlaneControls(Form->XAxisBox, Form->YAxisBox, Form->FixedSlider, Form->FixedLabel, this);
    connect(PlaneControls, &TMapPlaneControls::PlaneChanged, this, &TNetworkViewForm::Refresh);
    connect(Form->NetView, &TNetworkView::NeuronClicked, this, &TNetworkViewForm::NetViewNeuronClick);
}

TNetworkViewForm::~TNetworkViewForm()
{
    // The Ui object is not a QObject and has no parent to delete it, unlike PlaneControls, which
    // belongs to this window.
    delete Form;
}

TNetworkView* TNetworkViewForm::View() const
{
    return Form->NetView;
}

void TNetworkViewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt already counts the widget as visible during this event, so Refresh goes on to compute.
    // Stale starts as true, which makes the first showing compute the picture.
    if (Stale)
        Refresh();
}

void TNetworkViewForm::Refresh()
{
    Stale = !isVisible();
    if (Stale)
        return;
    // Reading the plane may move the slider, but its signals are blocked meanwhile, so this does
    // not lead back into Refresh through PlaneChanged.
    PlaneControls->ReadPlane(Plane);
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
    // A reference into the view, valid for the old picture until SetNetwork replaces it. The
    // choice is therefore turned into network numbers here: place 2 among neurons 0, 4, 9 is
    // neuron 9, which may be at place 1 in the new picture.
    const TNetSelection& old = Form->NetView->Selection();
    const bool hadChosen = ChosenLayer >= 0 && ChosenLayer < static_cast<int>(old.Layers.size());
    if (hadChosen)
    {
        chosenLayer = old.Layers[ChosenLayer].Layer;
        chosenNeuron = old.Layers[ChosenLayer].Neurons[ChosenNeuron];
    }

    TNetSelection selection = SelectShownNeurons(*net);
    TNeuronMaps maps;
    // The maps share one size, which depends on how many are needed. 0 means that none can be
    // afforded; the image lists then stay empty and the view draws plain squares.
    Plane.Size = AffordableMapSize(*net, MappedNeurons(selection), NodeMapSize);
    std::vector<std::vector<QImage>> images(selection.Layers.size());
    if (Plane.Size != 0 && ComputeNeuronMaps(*net, Plane, selection, maps) == MapOk)
    {
        // A layer's maps lie one after another in a single array. With Size 32 a map has 1024
        // values, so the one for n = 2 starts at 2048.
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

    // Without a match the choice stays at -1, and ShowChosen falls back to the hint. The search
    // has to be done before the selection is moved into the view.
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
    // SetNetwork has cleared the view's choice, so it is set again afterwards.
    Form->NetView->SetChosen(ChosenLayer, ChosenNeuron);
    ShowChosen();
}

void TNetworkViewForm::NetViewNeuronClick(int layer, int neuron)
{
    ChooseNeuron(layer, neuron);
}

bool TNetworkViewForm::ChooseNeuron(int layer, int neuron)
{
    // The null rectangle for places outside the picture serves as the bounds check, so ShowChosen
    // can index the selection without one.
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
    // The size is worked out for a single neuron, apart from that of the small maps. It goes into
    // a copy of the plane, so Plane.Size keeps the value used for the picture.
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
        // Weights name their ends by place among the drawn neurons, so both lists below look up
        // the network's number through Neurons before naming a neuron.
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
    // A layer holds the weights coming into it, so the outgoing ones are found in the next drawn
    // layer. The list is skipped when that layer has no weights to drawn neurons.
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
    // A hidden window is passed over. The values stay on screen until HideActivations or a new
    // picture clears them.
    if (net != nullptr && isVisible())
        Form->NetView->SetActivations(ShownActivations(*net, Form->NetView->Selection()));
}

void TNetworkViewForm::HideActivations()
{
    Form->NetView->SetActivations({});
}
