#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include "common/Types.h"

class QWidget;
class TAutoLearnForm;
class TDecisionMapForm;
class TEvaluationForm;
class TNetworkViewForm;
class TReadingsForm;
class TSampleSetForm;
class TRecognitionNet;

// The windows of the menu "&Вид": each is made on first use, owned by the main window, and hidden
// rather than destroyed when closed. The main window tells them what its commands changed; a window
// that is not shown does nothing until it is shown again.
class TViewWindows : public QObject
{
    Q_OBJECT

  public:
    explicit TViewWindows(QWidget* owner);

    void ShowEvaluation(); // "Проверка сети"
    void ShowMap();        // "Карта решений"
    void ShowNetwork();    // "Устройство сети"
    void ShowReadings();   // "Показания датчика"
    void ShowSamples();    // "Выборка"

    void NetworkChanged(); // after "Новая сеть" or "Открыть сеть", whether or not it succeeded
    void SamplesChanged();    // after a set was generated, read, extended, edited, undone or redone
    void SpreadsChanged();    // after the sensor settings were edited or read
    void ParametersChanged(); // after the training parameters were set
    // Follows a training dialog: the windows update after each of its passes.
    void WatchTraining(TAutoLearnForm* dialog);
    void TrainingPass();
    // The recognition tick has classified RecognitionSystem.LastReading.
    void Recognized(ContactClass recognized);
    void JogStopped(); // the jog button was released

    TEvaluationForm* Evaluation(); // made on first use
    TDecisionMapForm* Map();
    TNetworkViewForm* Network();
    TReadingsForm* Readings();
    TSampleSetForm* Samples();

    // Moves a window beside the main window where it leaves the main window's menu and controls
    // uncovered, made smaller if the screen has no room for its size; covers as little of the scene
    // and of the other windows as the screen allows.
    void Place(QWidget& window);
    // The screen area that Place uses; a null rectangle means the main window's screen.
    void SetAvailableGeometry(const QRect& available);

  private:
    // Places the window on its first opening, then shows and raises it.
    void Open(QWidget* window);
    static void Raise(QWidget* window);
    void SamplesSelected(); // the selection of "Выборка" changed: the map rings it
    // A cell of "Проверка сети" was clicked: "Выборка" selects its samples and the map rings them.
    void SamplesPicked(const std::vector<std::uint32_t>& samples, int label);

    QWidget* Owner;                           // the main window
    QPointer<TEvaluationForm> EvaluationView; // none until first shown
    QPointer<TDecisionMapForm> MapView;
    QPointer<TNetworkViewForm> NetworkView;
    QPointer<TReadingsForm> ReadingsView;
    QPointer<TSampleSetForm> SamplesView;
    const TRecognitionNet* LastNet; // the network the windows last saw
    QElapsedTimer Clock;            // the time axis of the strip chart
    QRect Available;                // the screen area for Place; null for the main window's screen
};

// Where a window opens, as a frame rectangle: inside the available area and clear of every rectangle
// of keepClear, as large as the preferred size allows and never below the minimum; among the places
// that allow that, the one that loses least of the preferred size and covers least of the rectangles
// of avoid, then the one nearest to the first of them. Without any such place, the preferred size at
// the area's top left, held inside the area.
QRect ChooseWindowFrame(const QRect& available, const QSize& preferred, const QSize& minimum,
                        const QList<QRect>& keepClear, const QList<QRect>& avoid);

// The parts of a main window that a window opened beside it leaves uncovered, in screen coordinates:
// its menu bar and the bounds of the controls beside the scene.
QList<QRect> ControlsOf(QWidget& mainWindow);
