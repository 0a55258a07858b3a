#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include "common/Types.h"

class QWidget;
class TAutoLearnForm;
class TDecisionMapForm;
class TEvaluationForm;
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
    void ShowReadings();   // "Показания датчика"
    void ShowSamples();    // "Выборка"

    void NetworkChanged(); // after "Новая сеть" or "Открыть сеть", whether or not it succeeded
    void SamplesChanged(); // after a set was generated, read, extended, edited, undone or redone
    void SpreadsChanged(); // after the sensor settings were edited or read
    // Follows a training dialog: the windows update after each of its passes.
    void WatchTraining(TAutoLearnForm* dialog);
    void TrainingPass();
    // The recognition tick has classified RecognitionSystem.LastReading.
    void Recognized(ContactClass recognized);
    void JogStopped(); // the jog button was released

    TEvaluationForm* Evaluation(); // made on first use
    TDecisionMapForm* Map();
    TReadingsForm* Readings();
    TSampleSetForm* Samples();

  private:
    static void Raise(QWidget* window);
    void SamplesSelected(); // the selection of "Выборка" changed: the map rings it

    QWidget* Owner;                           // the main window
    QPointer<TEvaluationForm> EvaluationView; // none until first shown
    QPointer<TDecisionMapForm> MapView;
    QPointer<TReadingsForm> ReadingsView;
    QPointer<TSampleSetForm> SamplesView;
    const TRecognitionNet* LastNet; // the network the windows last saw
    QElapsedTimer Clock;            // the time axis of the strip chart
};
