#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/JogButton.h"
#include "app/Main.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

// Jogging with real mouse events on the real clock, at the default speed: what a hand on the mouse
// gets. These checks wait on the clock, so CTest labels them "timing".
class JogTimingTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void PressAndHold_data();
    void PressAndHold();

  private:
    QTemporaryDir Folder;
    TMainForm* Window = nullptr;
};

void JogTimingTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
    // No stored speed: the default, 64 steps a second.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
}

void JogTimingTest::init()
{
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
    QCOMPARE(Window->JogSpeed(), 64u);
}

void JogTimingTest::cleanup()
{
    delete Window;
    Window = nullptr;
}

void JogTimingTest::PressAndHold_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    // 1 + 6.4 steps of 0.75 px, about 5 px: a short press is a fine adjustment.
    QTest::newRow("100 ms") << 100 << 3.0 << 7.0;
    // 1 + 128 steps, about 97 px of the 320 px scene.
    QTest::newRow("2 s") << 2000 << 90.0 << 102.0;
}

void JogTimingTest::PressAndHold()
{
    QFETCH(int, holdMs);
    QFETCH(double, least);
    QFETCH(double, most);
    // Up from the start pose is free space however far the peg goes.
    auto* up = Window->findChild<TJogButton*>(QStringLiteral("UpButton"));
    QVERIFY(up != nullptr);
    QElapsedTimer held;
    held.start();
    QTest::mousePress(up, Qt::LeftButton);
    QTest::qWait(holdMs);
    QTest::mouseRelease(up, Qt::LeftButton);
    const double moved = 80.0 - Peg.Y;
    QVERIFY2(moved >= least && moved <= most,
             qPrintable(QStringLiteral("%1 px in %2 ms").arg(moved).arg(held.elapsed())));
    QCOMPARE(Peg.X, 100.0);
}

QTEST_MAIN(JogTimingTest)
#include "JogTimingTest.moc"
