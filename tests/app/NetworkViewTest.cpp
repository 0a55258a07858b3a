#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <vector>

#include "app/Main.h"
#include "app/NetworkView.h"
#include "app/NetworkViewForm.h"
#include "app/ViewWindows.h"
#include "net/Layer.h"
#include "net/NetParams.h"
#include "net/NeuronMap.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

// The window "Устройство сети" driven offscreen over networks whose weights are known: its pixels
// against the weights' signs and the neurons' maps, and its updates from the main window.
class NetworkViewTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void NodesLinesAndMapsOfAKnownNetwork();
    void AChosenNeuronShowsItsMapLargeWithItsWeights();
    void OutputsAreShownWhileJoggingOnly();
    void ALayerOfMoreThan32ShowsTheStrongest32();
    void AHugeLayerIsDrawnWithASmallGrid();
    void ADeepNetworkDrawsItsFirstLayersAndItsOutputs();
    void ATrainingPassRedrawsThePicture();
    void NewParametersRedrawTheMaps();

  private:
    // A 3-2-6 network: hidden neuron 0 takes +Fz, neuron 1 -Fz; output 0 takes hidden 0 with +0.8,
    // output 1 hidden 1 with -0.8, and every other weight is 0.
    static void MakeKnownNetwork()
    {
        QCOMPARE(RecognitionSystem.NewNet(2), 0);
        TRecognitionNet& net = *RecognitionSystem.GetNet();
        for (std::uint32_t j = 0; j < 2; ++j)
            for (std::uint32_t k = 0; k < 3; ++k)
                net.GetLayer(1)->SetWeight(j, k, k == 1 ? (j == 0 ? 1.0f : -1.0f) : 0.0f);
        for (std::uint32_t p = 0; p < 6; ++p)
            for (std::uint32_t j = 0; j < 2; ++j)
                net.GetLayer(2)->SetWeight(p, j, 0.0f);
        net.GetLayer(2)->SetWeight(0, 0, 0.8f);
        net.GetLayer(2)->SetWeight(1, 1, -0.8f);
    }
    TNetworkViewForm* Shown()
    {
        Window->Views()->ShowNetwork();
        TNetworkViewForm* form = Window->Views()->Network();
        form->Refresh();
        return form;
    }
    static bool Bluish(QRgb pixel)
    {
        return qBlue(pixel) > qRed(pixel) + 60;
    }
    static bool Orangish(QRgb pixel)
    {
        return qRed(pixel) > qBlue(pixel) + 60;
    }
    static QString Describe(QRgb pixel)
    {
        return QStringLiteral("#%1").arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    }

    QTemporaryDir Folder;
    TMainForm* Window = nullptr;
};

void NetworkViewTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
}

void NetworkViewTest::init()
{
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
}

void NetworkViewTest::cleanup()
{
    delete Window;
    Window = nullptr;
}

void NetworkViewTest::NodesLinesAndMapsOfAKnownNetwork()
{
    MakeKnownNetwork();
    TNetworkView* view = Shown()->View();
    const TNetSelection& selection = view->Selection();
    QCOMPARE(selection.Layers.size(), std::size_t(3));
    QCOMPARE(selection.Layers[1].Neurons.size(), std::size_t(2));
    QCOMPARE(selection.Layers[2].Neurons.size(), std::size_t(6));
    const QImage picture = view->grab().toImage();

    // Every node in its frame; the input nodes grey inside.
    for (int l = 0; l < 3; ++l)
        for (int n = 0; n < static_cast<int>(selection.Layers[l].Neurons.size()); ++n)
        {
            const QRect box = view->NodeRect(l, n);
            QVERIFY(view->rect().contains(box));
            QCOMPARE(Describe(picture.pixel(box.left(), box.center().y())), QStringLiteral("#404040"));
        }
    QCOMPARE(Describe(picture.pixel(view->NodeRect(0, 0).topLeft() + QPoint(3, 3))),
             QStringLiteral("#eeeeee"));

    // The positive weight from hidden 0 to output 0 is a blue line, the negative one from hidden 1 to
    // output 1 an orange one; between hidden 0 and output 1, where the weight is 0, there is no line.
    const auto middle = [&](int from, int to) {
        return (view->NodeRect(1, from).center() + view->NodeRect(2, to).center()) / 2;
    };
    QVERIFY2(Bluish(picture.pixel(middle(0, 0))), qPrintable(Describe(picture.pixel(middle(0, 0)))));
    QVERIFY2(Orangish(picture.pixel(middle(1, 1))), qPrintable(Describe(picture.pixel(middle(1, 1)))));
    QCOMPARE(Describe(picture.pixel(middle(0, 3))), QStringLiteral("#ffffff"));

    // Hidden neuron 0 gives tanh(2 Fz): blue at the top of its map, where Fz is largest, orange at
    // the bottom, where Fz is below 0; neuron 1 the other way round.
    for (int n = 0; n < 2; ++n)
    {
        const QRect box = view->NodeRect(1, n);
        const QRgb top = picture.pixel(box.center().x(), box.top() + 3);
        const QRgb bottom = picture.pixel(box.center().x(), box.bottom() - 3);
        QVERIFY2(
            n == 0 ? Bluish(top) && Orangish(bottom) : Orangish(top) && Bluish(bottom),
            qPrintable(QStringLiteral("neuron %1: %2 over %3").arg(n).arg(Describe(top), Describe(bottom))));
    }
}

void NetworkViewTest::AChosenNeuronShowsItsMapLargeWithItsWeights()
{
    MakeKnownNetwork();
    TNetworkViewForm* form = Shown();
    TNetworkView* view = form->View();
    // A click on hidden neuron 1 chooses it.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->NodeRect(1, 1).center());
    auto* label = form->findChild<QLabel*>(QStringLiteral("ChosenLabel"));
    QCOMPARE(label->text(), QStringLiteral("нейрон 1 слоя 1"));
    const QString weights = form->findChild<QPlainTextEdit*>(QStringLiteral("WeightsText"))->toPlainText();
    QVERIFY2(weights.contains(QStringLiteral("от вход Fz: -1.000000")), qPrintable(weights));
    QVERIFY2(weights.contains(QStringLiteral("к выход 1: -0.800000")), qPrintable(weights));

    // The large map is the core's map of that neuron on the window's plane, pixel for pixel.
    TMapPlane plane;
    plane.XAxis = ForceAxis::Fx;
    plane.YAxis = ForceAxis::Fz;
    const TAxisRange fx = SensorRange(ForceAxis::Fx, 0, 0, 0), fz = SensorRange(ForceAxis::Fz, 0, 0, 0);
    plane.XRange = {fx.Min - (fx.Max - fx.Min) * 0.05f, fx.Max + (fx.Max - fx.Min) * 0.05f};
    plane.YRange = {fz.Min - (fz.Max - fz.Min) * 0.05f, fz.Max + (fz.Max - fz.Min) * 0.05f};
    plane.Size = LargeMapSize;
    std::vector<float> values;
    QCOMPARE(ComputeNeuronMap(*RecognitionSystem.GetNet(), plane, 1, 1, values), MapOk);
    const QImage expected = NeuronMapImage(values.data(), LargeMapSize, 1.0f).scaled(256, 256);
    QCOMPARE(label->parentWidget()->findChild<QLabel*>(QStringLiteral("ChosenMap"))->pixmap().toImage(),
             expected.convertToFormat(QImage::Format_RGB32));

    // The chosen node is framed thick in black.
    const QImage picture = view->grab().toImage();
    const QRect box = view->NodeRect(1, 1);
    QCOMPARE(Describe(picture.pixel(box.left() + 1, box.center().y())), QStringLiteral("#000000"));
    QVERIFY(!form->ChooseNeuron(1, 2));
}

void NetworkViewTest::OutputsAreShownWhileJoggingOnly()
{
    MakeKnownNetwork();
    TNetworkView* view = Shown()->View();
    // A reading with Fz above 0: hidden 0 gives a positive output, hidden 1 a negative one.
    RecognitionSystem.GetNet()->SetInput(SensorReading{0.2f, 0.6f, 0.1f});
    Window->Views()->Recognized(RecognitionSystem.GetNet()->Recognize());
    QImage picture = view->grab().toImage();
    const auto frame = [&](int n) {
        const QRect box = view->NodeRect(1, n);
        return picture.pixel(box.left(), box.center().y());
    };
    QVERIFY2(Bluish(frame(0)), qPrintable(Describe(frame(0))));
    QVERIFY2(Orangish(frame(1)), qPrintable(Describe(frame(1))));
    Window->Views()->JogStopped();
    picture = view->grab().toImage();
    QCOMPARE(Describe(frame(0)), QStringLiteral("#404040"));
    QCOMPARE(Describe(frame(1)), QStringLiteral("#404040"));
}

void NetworkViewTest::ALayerOfMoreThan32ShowsTheStrongest32()
{
    QCOMPARE(RecognitionSystem.NewNet(40), 0);
    TRecognitionNet& net = *RecognitionSystem.GetNet();
    // Hidden neurons 5 to 12 send nothing, so they are the ones left out.
    for (std::uint32_t j = 5; j <= 12; ++j)
        for (std::uint32_t p = 0; p < 6; ++p)
            net.GetLayer(2)->SetWeight(p, j, 0.0f);
    Window->Views()->NetworkChanged();
    const TShownLayer& hidden = Shown()->View()->Selection().Layers[1];
    QCOMPARE(hidden.Neurons.size(), std::size_t(32));
    QCOMPARE(hidden.LeftOut(), 8u);
    for (const std::uint32_t j : hidden.Neurons)
        QVERIFY(j < 5 || j > 12);
}

void NetworkViewTest::AHugeLayerIsDrawnWithASmallGrid()
{
    QCOMPARE(RecognitionSystem.NewNet(300000), 0);
    Window->Views()->NetworkChanged();
    TNetworkViewForm* form = Shown();
    QCOMPARE(form->View()->Selection().Layers[1].LeftOut(), 300000u - 32u);
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(),
             QStringLiteral("Сеть 3-300000-6; карты 3 × 3 точек"));
    QVERIFY(form->ChooseNeuron(2, 0));
}

void NetworkViewTest::ADeepNetworkDrawsItsFirstLayersAndItsOutputs()
{
    QCOMPARE(RecognitionSystem.NewNet(std::vector<std::uint32_t>(TRecognitionSystem::MaxHiddenLayers, 5)), 0);
    Window->Views()->NetworkChanged();
    TNetworkViewForm* form = Shown();
    const TNetSelection& selection = form->View()->Selection();
    QCOMPARE(selection.Layers.size(), std::size_t(MaxShownLayers));
    QCOMPARE(selection.LayersLeftOut, TRecognitionSystem::MaxHiddenLayers + 2 - MaxShownLayers);
    QCOMPARE(selection.Layers.back().Layer, TRecognitionSystem::MaxHiddenLayers + 1);
    // Every drawn neuron lies inside the view, the output layer in the last column.
    for (int l = 0; l < static_cast<int>(selection.Layers.size()); ++l)
        for (int n = 0; n < static_cast<int>(selection.Layers[l].Neurons.size()); ++n)
            QVERIFY(form->View()->rect().contains(form->View()->NodeRect(l, n)));
    QVERIFY(form->View()->NodeRect(MaxShownLayers - 1, 0).left() >
            form->View()->NodeRect(MaxShownLayers - 2, 0).right());
    QVERIFY(form->ChooseNeuron(MaxShownLayers - 1, 5));
    const QString weights = form->findChild<QPlainTextEdit*>(QStringLiteral("WeightsText"))->toPlainText();
    QVERIFY2(weights.contains(QStringLiteral("от слоёв, которые не показаны")), qPrintable(weights));
}

void NetworkViewTest::ATrainingPassRedrawsThePicture()
{
    MakeKnownNetwork();
    TNetworkViewForm* form = Shown();
    RecognitionSystem.GetNet()->GetLayer(2)->SetWeight(0, 0, -0.25f);
    Window->Views()->TrainingPass();
    const TShownWeight& first = form->View()->Selection().Layers[2].Weights.front();
    QCOMPARE(first.Value, -0.25f);
    const QImage picture = form->View()->grab().toImage();
    const QPoint middle = (form->View()->NodeRect(1, 0).center() + form->View()->NodeRect(2, 0).center()) / 2;
    QVERIFY2(Orangish(picture.pixel(middle)), qPrintable(Describe(picture.pixel(middle))));
}

void NetworkViewTest::NewParametersRedrawTheMaps()
{
    MakeKnownNetwork();
    TNetworkViewForm* form = Shown();
    const auto topOfHidden0 = [&] {
        const QRect box = form->View()->NodeRect(1, 0);
        return form->View()->grab().toImage().pixel(box.center().x(), box.top() + 3);
    };
    // Under tanh the top of the map is nearly, not quite, the full colour; the step kind gives +0.5
    // there, its bound, so the full colour itself.
    QVERIFY(topOfHidden0() != PositiveColor().rgb());
    const int kind = SetActivationKind(2);
    Window->Views()->ParametersChanged();
    const QRgb stepped = topOfHidden0();
    SetActivationKind(static_cast<std::uint8_t>(kind));
    QCOMPARE(Describe(stepped), Describe(PositiveColor().rgb()));
}

QTEST_MAIN(NetworkViewTest)
#include "NetworkViewTest.moc"
