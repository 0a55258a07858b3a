#include "app/ViewWindows.h"

#include <QWidget>

#include "app/DecisionMapForm.h"
#include "app/EvaluationForm.h"
#include "app/ReadingsForm.h"
#include "app/SampleSetForm.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"

TViewWindows::TViewWindows(QWidget* owner) : QObject(owner), Owner(owner), LastNet(RecognitionSystem.GetNet())
{
    Clock.start();
}

TEvaluationForm* TViewWindows::Evaluation()
{
    if (EvaluationView == nullptr)
        EvaluationView = new TEvaluationForm(Owner);
    return EvaluationView;
}

TDecisionMapForm* TViewWindows::Map()
{
    if (MapView == nullptr)
        MapView = new TDecisionMapForm(Owner);
    return MapView;
}

TReadingsForm* TViewWindows::Readings()
{
    if (ReadingsView == nullptr)
        ReadingsView = new TReadingsForm(Owner);
    return ReadingsView;
}

TSampleSetForm* TViewWindows::Samples()
{
    if (SamplesView == nullptr)
    {
        SamplesView = new TSampleSetForm(Owner);
        connect(SamplesView, &TSampleSetForm::SamplesEdited, this, &TViewWindows::SamplesChanged);
        connect(SamplesView, &TSampleSetForm::SelectionChanged, this, &TViewWindows::SamplesSelected);
    }
    return SamplesView;
}

void TViewWindows::SamplesSelected()
{
    if (MapView != nullptr && SamplesView != nullptr)
        MapView->SetMarkedSamples(SamplesView->isVisible() ? SamplesView->SelectedSamples()
                                                           : std::vector<std::uint32_t>());
}

void TViewWindows::Raise(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void TViewWindows::ShowEvaluation()
{
    Raise(Evaluation());
}

void TViewWindows::ShowMap()
{
    Raise(Map());
}

void TViewWindows::ShowReadings()
{
    Raise(Readings());
}

void TViewWindows::ShowSamples()
{
    Raise(Samples());
}

void TViewWindows::NetworkChanged()
{
    // A failed command keeps the network; a new one always lives at another address, since it is
    // made before the old one is freed.
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    if (net == LastNet)
        return;
    LastNet = net;
    if (EvaluationView != nullptr)
        EvaluationView->NetworkReplaced();
    if (MapView != nullptr)
        MapView->Refresh();
    if (SamplesView != nullptr)
        SamplesView->AnswersChanged();
}

void TViewWindows::SamplesChanged()
{
    if (EvaluationView != nullptr && EvaluationView->isVisible())
        EvaluationView->Refresh();
    if (SamplesView != nullptr && SamplesView->isVisible())
        SamplesView->Refresh();
    if (MapView != nullptr)
        MapView->Refresh();
}

void TViewWindows::SpreadsChanged()
{
    if (MapView != nullptr)
        MapView->Refresh();
}

void TViewWindows::WatchTraining(TAutoLearnForm* dialog)
{
    connect(dialog, &TAutoLearnForm::PassFinished, this, &TViewWindows::TrainingPass);
}

void TViewWindows::TrainingPass()
{
    if (EvaluationView != nullptr && EvaluationView->isVisible())
        EvaluationView->TrainingPass();
    if (MapView != nullptr)
        MapView->Refresh();
    if (SamplesView != nullptr)
        SamplesView->AnswersChanged();
}

void TViewWindows::Recognized(ContactClass recognized)
{
    if (ReadingsView != nullptr && ReadingsView->isVisible())
        ReadingsView->RecognitionTick(static_cast<double>(Clock.nsecsElapsed()) / 1e9, recognized);
    if (MapView != nullptr && MapView->isVisible())
        MapView->ShowReading(RecognitionSystem.LastReading);
}

void TViewWindows::JogStopped()
{
    if (MapView != nullptr)
        MapView->HideReading();
}
