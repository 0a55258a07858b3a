#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ModalDriver.h"
#include "app/DecisionMapForm.h"
#include "app/EvaluationForm.h"
#include "app/JogButton.h"
#include "app/Main.h"
#include "app/ViewWindows.h"
#include "net/Layer.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

// The program keeps answering while "Проверка сети" classifies a check set of 4,000,000 samples and
// "Карта решений" is computed with a network of 300,000 hidden neurons, work of many minutes: every
// event posted to it is delivered within 100 ms, and a jog button held meanwhile moves the peg as on
// an idle program. It waits on the clock, so CTest labels it "timing".
class ResponsivenessTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void AnswersWhileLargeWorkRuns();

  private:
    // Runs the event loop for the given time while posting an event every ProbeMs; the longest an event
    // waited, in milliseconds.
    qint64 WorstDelay(int milliseconds, const std::function<void(qint64)>& meanwhile = {});

    QTemporaryDir Folder;
    TMainForm* Window = nullptr;
};

namespace
{
constexpr std::int32_t CheckCount = 4000000;
constexpr int BigHiddenCount = 300000;
// The longest an event may wait for the program.
constexpr qint64 MostDelayMs = 100;
constexpr int ProbeMs = 20;

// Records how long each posted event waited before it was delivered.
class TProbe : public QObject
{
  public:
    explicit TProbe(const QElapsedTimer& clock) : Clock(clock)
    {
    }
    void Post()
    {
        if (Waiting)
            return;
        Waiting = true;
        PostedAt = Clock.elapsed();
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        Waiting = false;
        Worst = std::max(Worst, Clock.elapsed() - PostedAt);
        ++Delivered;
        return true;
    }
    qint64 Worst = 0;
    int Delivered = 0;

  private:
    const QElapsedTimer& Clock;
    qint64 PostedAt = 0;
    bool Waiting = false;
};
} // namespace

void ResponsivenessTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
}

void ResponsivenessTest::cleanupTestCase()
{
    delete Window;
    Window = nullptr;
    LearnPattern.Clear();
}

qint64 ResponsivenessTest::WorstDelay(int milliseconds, const std::function<void(qint64)>& meanwhile)
{
    QElapsedTimer clock;
    clock.start();
    TProbe probe(clock);
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(ProbeMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (meanwhile)
            meanwhile(clock.elapsed());
        if (clock.elapsed() >= milliseconds)
            loop.quit();
        else
            probe.Post();
    });
    tick.start();
    probe.Post();
    loop.exec();
    // The last event may still be on its way; it counts too.
    QCoreApplication::sendPostedEvents(&probe, QEvent::User);
    return probe.Worst;
}

void ResponsivenessTest::AnswersWhileLargeWorkRuns()
{
    SensorErrors.SetMistakes(10, 10, 10);
    LearnPattern.Generate(200);
    TLearnPattern check;
    QCOMPARE(check.Generate(CheckCount), 0);

    Window->findChild<QAction*>(QStringLiteral("ViewEvaluationItem"))->trigger();
    Window->findChild<QAction*>(QStringLiteral("ViewMapItem"))->trigger();
    TEvaluationForm* evaluation = Window->Views()->Evaluation();
    TDecisionMapForm* map = Window->Views()->Map();
    evaluation->SetCheckSet(std::move(check));

    // The large network, made as a user makes it.
    TModalDriver driver;
    driver.Then([](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("InputParmEdit"));
        edit->setFocus();
        QTest::keyClicks(edit, QString::number(BigHiddenCount));
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("InputParmButton")), Qt::LeftButton);
    });
    Window->findChild<QAction*>(QStringLiteral("FileNewItem"))->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet()->GetLayer(1)->NeuronCount,
             static_cast<std::uint32_t>(BigHiddenCount));
    QVERIFY(evaluation->IsComputing());
    QVERIFY(map->IsComputing());

    // Three seconds of the work, with a jog of half a second in the middle: 1 + 32 steps of 0.75 px up
    // at 64 steps a second.
    auto* up = Window->findChild<TJogButton*>(QStringLiteral("UpButton"));
    const double startY = Peg.Y;
    bool pressed = false, released = false;
    const qint64 worst = WorstDelay(3000, [&](qint64 now) {
        if (!pressed && now >= 1000)
        {
            pressed = true;
            QTest::mousePress(up, Qt::LeftButton);
        }
        if (pressed && !released && now >= 1500)
        {
            released = true;
            QTest::mouseRelease(up, Qt::LeftButton);
        }
    });
    qInfo("the longest wait while the large work ran: %lld ms", static_cast<long long>(worst));
    QVERIFY2(worst <= MostDelayMs, qPrintable(QStringLiteral("an event waited %1 ms").arg(worst)));
    QVERIFY(released);
    const double moved = startY - Peg.Y;
    // Half a second at 64 steps a second is about 24 px; a build under the sanitizers on a loaded machine
    // has been seen a third short of that, which still shows a jog that answers.
    QVERIFY2(moved >= 12.0 && moved <= 30.0, qPrintable(QStringLiteral("the jog moved %1 px").arg(moved)));
    // The work went on and is far from done.
    QVERIFY(evaluation->IsComputing());
    QVERIFY(map->IsComputing());
    QVERIFY(map->Progress() < 100);
    QVERIFY2(evaluation->findChild<QLabel*>(QStringLiteral("AccuracyLabel"))
                 ->text()
                 .startsWith(QStringLiteral("Сеть проверяется: ")),
             "no progress shown");

    // A small network starts both over; they finish within seconds, and the program answers all along.
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    Window->Views()->NetworkChanged();
    QElapsedTimer finishing;
    finishing.start();
    qint64 worstFinishing = 0;
    while ((evaluation->IsComputing() || map->IsComputing()) && finishing.elapsed() < 60000)
        worstFinishing = std::max(worstFinishing, WorstDelay(200));
    QVERIFY(!evaluation->IsComputing());
    QVERIFY(!map->IsComputing());
    qInfo("the longest wait while it finished: %lld ms, in %lld ms", static_cast<long long>(worstFinishing),
          static_cast<long long>(finishing.elapsed()));
    QVERIFY2(worstFinishing <= MostDelayMs,
             qPrintable(QStringLiteral("an event waited %1 ms").arg(worstFinishing)));
    QCOMPARE(evaluation->Shown().Classified(), static_cast<std::uint64_t>(CheckCount));
}

QTEST_MAIN(ResponsivenessTest)
#include "ResponsivenessTest.moc"
