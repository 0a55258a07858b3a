/*
 * Makes the view windows on first request, places them around the main window and passes the
 * program's events on to those that exist. An event never creates a window: each handler tests the
 * pointer first, and some also skip a hidden window. Opening goes through Open, which places a
 * window once and then raises it. The placement is a search over candidate corners, done by
 * ChooseWindowFrame with the rectangles that Place and ControlsOf collect.
 */
#include "app/ViewWindows.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "app/DecisionMapForm.h"
#include "app/EvaluationForm.h"
#include "app/NetworkViewForm.h"
#include "app/PaintBox.h"
#include "app/ReadingsForm.h"
#include "app/SampleSetForm.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"

// LastNet starts as the current network, so a NetworkChanged without a new network does nothing
// from the first call on.
TViewWindows::TViewWindows(QWidget* owner) : QObject(owner), Owner(owner), LastNet(RecognitionSystem.GetNet())
{
    Clock.start();
}

TEvaluationForm* TViewWindows::Evaluation()
{
    if (EvaluationView == nullptr)
    {
        // Connected in the branch that creates the window, so the signal is linked once however
        // often the window is asked for.
        EvaluationView = new TEvaluationForm(Owner);
        connect(EvaluationView, &TEvaluationForm::SamplesPicked, this, &TViewWindows::SamplesPicked);
    }
    return EvaluationView;
}

TDecisionMapForm* TViewWindows::Map()
{
    if (MapView == nullptr)
        MapView = new TDecisionMapForm(Owner);
    return MapView;
}

TNetworkViewForm* TViewWindows::Network()
{
    if (NetworkView == nullptr)
        NetworkView = new TNetworkViewForm(Owner);
    return NetworkView;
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
    // A hidden samples window counts as an empty selection, which clears the marks on the map.
    if (MapView != nullptr && SamplesView != nullptr)
        MapView->SetMarkedSamples(SamplesView->isVisible() ? SamplesView->SelectedSamples()
                                                           : std::vector<std::uint32_t>());
}

void TViewWindows::SamplesPicked(const std::vector<std::uint32_t>& samples, int label)
{
    // The map opens first so that the samples window is raised last. ShowSamples also creates
    // SamplesView, which the next line uses without a test.
    ShowMap();
    ShowSamples();
    SamplesView->ShowPicked(samples, label);
    // A map made just now has not seen the selection yet.
    SamplesSelected();
}

void TViewWindows::Raise(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void TViewWindows::Open(QWidget* window)
{
    // Placed once: after that the window opens where the user left it.
    if (!window->property("placedBeside").toBool())
    {
        // Placed before it is shown, so the window does not appear in one spot and then jump to
        // another.
        Place(*window);
        window->setProperty("placedBeside", true);
    }
    Raise(window);
}

void TViewWindows::ShowEvaluation()
{
    Open(Evaluation());
}

void TViewWindows::ShowMap()
{
    Open(Map());
}

void TViewWindows::ShowNetwork()
{
    Open(Network());
}

void TViewWindows::ShowReadings()
{
    Open(Readings());
}

void TViewWindows::SetAvailableGeometry(const QRect& available)
{
    Available = available;
}

void TViewWindows::Place(QWidget& window)
{
    // A rectangle given through SetAvailableGeometry wins over the screen; a null one hands the
    // choice back to the owner's screen.
    const QRect available =
        Available.isNull() && Owner->screen() != nullptr ? Owner->screen()->availableGeometry() : Available;
    if (available.isEmpty())
        return;
    // The window manager gives the window the frame it gave the main window.
    const QSize frame = Owner->frameGeometry().size() - Owner->size();
    // The main window must stay first in this list: ChooseWindowFrame measures its gap to the
    // first entry.
    QList<QRect> avoid = {Owner->frameGeometry()};
    for (QWidget* other : {static_cast<QWidget*>(EvaluationView), static_cast<QWidget*>(MapView),
                           static_cast<QWidget*>(ReadingsView), static_cast<QWidget*>(SamplesView),
                           static_cast<QWidget*>(NetworkView)})
        if (other != nullptr && other != &window && other->isVisible())
            avoid.append(other->frameGeometry());
    // Made smaller, a window keeps at least half its size: a narrow strip shows too little to read.
    const QSize least =
        (window.size() / 2).expandedTo(window.minimumSizeHint()).expandedTo(window.minimumSize());
    // Both sizes include the frame, and the minimum is held to the current size so that it never
    // exceeds the preferred one.
    const QRect chosen = ChooseWindowFrame(available, window.size() + frame,
                                           least.boundedTo(window.size()) + frame, ControlsOf(*Owner), avoid);
    // The chosen rectangle covers the frame too. QWidget::resize takes the size without it, while
    // move sets the corner of the frame, so only the size is reduced.
    window.resize(chosen.size() - frame);
    window.move(chosen.topLeft());
}

void TViewWindows::ShowSamples()
{
    Open(Samples());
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
    if (NetworkView != nullptr)
        NetworkView->Refresh();
    if (SamplesView != nullptr)
        SamplesView->AnswersChanged();
}

void TViewWindows::SamplesChanged()
{
    // The evaluation and samples windows are refreshed only while visible; the map is told even
    // when hidden.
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
    if (NetworkView != nullptr)
        NetworkView->Refresh();
}

void TViewWindows::ParametersChanged()
{
    // The activation kind and its gain change every neuron's output, so every map.
    if (MapView != nullptr)
        MapView->Refresh();
    if (NetworkView != nullptr)
        NetworkView->Refresh();
}

void TViewWindows::WatchTraining(TAutoLearnForm* dialog)
{
    // Qt drops the connection when the dialog is destroyed, so nothing has to be undone here.
    connect(dialog, &TAutoLearnForm::PassFinished, this, &TViewWindows::TrainingPass);
}

void TViewWindows::TrainingPass()
{
    if (EvaluationView != nullptr && EvaluationView->isVisible())
        EvaluationView->TrainingPass();
    if (MapView != nullptr)
        MapView->Refresh();
    if (NetworkView != nullptr)
        NetworkView->Refresh();
    if (SamplesView != nullptr)
        SamplesView->AnswersChanged();
}

void TViewWindows::Recognized(ContactClass recognized)
{
    // The time is in seconds since this object was made: 1500000000 ns is passed on as 1.5.
    if (ReadingsView != nullptr && ReadingsView->isVisible())
        ReadingsView->RecognitionTick(static_cast<double>(Clock.nsecsElapsed()) / 1e9, recognized);
    if (MapView != nullptr && MapView->isVisible())
        MapView->ShowReading(RecognitionSystem.LastReading);
    if (NetworkView != nullptr)
        NetworkView->ShowActivations();
}

void TViewWindows::JogStopped()
{
    if (MapView != nullptr)
        MapView->HideReading();
    if (NetworkView != nullptr)
        NetworkView->HideActivations();
}

QList<QRect> ControlsOf(QWidget& mainWindow)
{
    QList<QRect> parts;
    auto* window = qobject_cast<QMainWindow*>(&mainWindow);
    // Without a central widget the controls cannot be told from the scene, so the whole window is
    // kept clear.
    if (window == nullptr || window->centralWidget() == nullptr)
        return {mainWindow.frameGeometry()};
    QMenuBar* menu = window->menuBar();
    parts.append(QRect(menu->mapToGlobal(QPoint(0, 0)), menu->size()));
    // The controls are what lies outside the scene.
    const QWidget* area = window->centralWidget();
    const auto* scene = area->findChild<TPaintBox*>();
    // With no scene the rectangle is null and contains nothing, so every direct child counts as a
    // control.
    const QRect sceneRect = scene != nullptr ? scene->geometry() : QRect();
    QRect controls;
    for (const QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!sceneRect.contains(control->geometry()))
            controls |= control->geometry();
    // The controls become one bounding rectangle in screen coordinates, so gaps between them are
    // kept clear as well.
    if (!controls.isEmpty())
        parts.append(QRect(area->mapToGlobal(controls.topLeft()), controls.size()));
    return parts;
}

namespace
{
// An empty rectangle must give 0: a negative width times a negative height would look like a real
// area. The 64-bit product keeps large sizes from overflowing.
qint64 Area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : static_cast<qint64>(rect.width()) * rect.height();
}

// The largest frame with its top left at the corner that fits the area and stays clear of every
// rectangle of keepClear, cutting its width or its height at each rectangle in the way, whichever keeps
// more; empty when a rectangle covers the corner's reach either way.
QRect LargestClearFrame(const QRect& available, QPoint corner, QSize preferred, const QList<QRect>& keepClear)
{
    // QRect's right() is the last pixel inside, hence the + 1: with right() 1919 and a corner at
    // 1900, 20 pixels remain.
    QRect frame(corner, preferred.boundedTo(
                            QSize(available.right() - corner.x() + 1, available.bottom() - corner.y() + 1)));
    for (bool cut = true; cut && !frame.isEmpty();)
    {
        cut = false;
        for (const QRect& clear : keepClear)
        {
            if (!frame.intersects(clear))
                continue;
            // For an 800 x 600 frame at (0, 0) and a rectangle starting at (500, 400), the
            // narrower cut keeps 500 x 600 = 300000 and the shorter 800 x 400 = 320000, so the
            // height is cut. A rectangle that starts left of the corner makes the narrower cut
            // empty, with area 0.
            const QRect narrower(corner, QSize(clear.left() - corner.x(), frame.height()));
            const QRect shorter(corner, QSize(frame.width(), clear.top() - corner.y()));
            frame = Area(narrower) >= Area(shorter) ? narrower : shorter;
            // Every cut shrinks the frame, so the loop ends, at the latest with an empty frame.
            cut = true;
            break;
        }
    }
    return frame.isEmpty() ? QRect() : frame;
}

// The distance between two rectangles along the screen's axes; 0 when they touch or overlap.
int Gap(const QRect& a, const QRect& b)
{
    // Counts the free pixels between the sides: a ending at 99 and b starting at 110 are 10 apart.
    const int dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return dx + dy;
}
} // namespace

// Tries every pairing of the candidate x and y positions. The rectangles of keepClear are a hard
// limit, since the frame is cut to miss them; those of avoid may be covered, at a cost. The
// cheapest frame wins, and equal costs go to the one nearest the first rectangle of avoid.
QRect ChooseWindowFrame(const QRect& available, const QSize& preferred, const QSize& minimum,
                        const QList<QRect>& keepClear, const QList<QRect>& avoid)
{
    // Corners on a coarse grid, and the corners that put the window flush against a rectangle's side.
    constexpr int Grid = 8;
    QList<int> xs, ys;
    for (int x = available.left(); x <= available.right(); x += Grid)
        xs.append(x);
    for (int y = available.top(); y <= available.bottom(); y += Grid)
        ys.append(y);
    for (const QList<QRect>* rects : {&keepClear, &avoid})
        for (const QRect& rect : *rects)
        {
            // The first position starts just right of the rectangle, the second ends just left of
            // it at the preferred width. Positions outside the available area are dropped in the
            // loop below.
            xs << rect.right() + 1 << rect.left() - preferred.width();
            ys << rect.bottom() + 1 << rect.top() - preferred.height();
        }
    const qint64 wanted = Area(QRect(QPoint(0, 0), preferred));
    QRect best;
    qint64 bestCost = std::numeric_limits<qint64>::max();
    int bestGap = std::numeric_limits<int>::max();
    for (int x : xs)
        for (int y : ys)
        {
            if (!available.contains(x, y))
                continue;
            const QRect frame = LargestClearFrame(available, QPoint(x, y), preferred, keepClear);
            if (frame.isEmpty() || frame.width() < minimum.width() || frame.height() < minimum.height())
                continue;
            // The cost is the area lost by cutting plus the area covered. An 800 x 600 frame cut
            // to 800 x 400 loses 160000; covering 100 x 100 of another window makes it 170000.
            // Where two windows of avoid overlap each other, the shared part counts twice.
            qint64 cost = wanted - Area(frame);
            for (const QRect& other : avoid)
                cost += Area(frame & other);
            const int gap = avoid.isEmpty() ? 0 : Gap(frame, avoid.first());
            // Strict comparisons keep the earlier candidate on a full tie.
            if (cost < bestCost || (cost == bestCost && gap < bestGap))
            {
                best = frame;
                bestCost = cost;
                bestGap = gap;
            }
        }
    if (!best.isNull())
        return best;
    // No corner left room for the minimum size, so the window goes to the top left, cut only to
    // the available area and without regard to keepClear or avoid.
    const QSize held = preferred.boundedTo(available.size());
    return QRect(available.topLeft(), held);
}
