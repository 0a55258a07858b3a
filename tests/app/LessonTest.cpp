#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ModalDriver.h"
#include "app/EvaluationForm.h"
#include "app/JogButton.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "app/ViewWindows.h"
#include "net/Layer.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/ForceSensor.h"
#include "scene/Peg.h"

// One whole lesson as a teacher runs it, from start-up, with real mouse events and the real clock:
// the peg is steered by holding the jog buttons into a chamfer, a one-point and a two-point contact,
// one sample is labelled in each, a network of 5 hidden neurons is trained with "Шаг" and
// "Продолжить", and "Проверка сети" shows how it classifies the set. Without "global.cfg" the spreads
// are 0, so the jog draws no random numbers and the network's weights, the samples and the training
// are the same in every run. It waits on the clock, so CTest labels it "timing".
class LessonTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void WholeLesson();

  private:
    template <class T> static T* Child(QObject* parent, const char* name)
    {
        T* child = parent->findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr)
            qFatal("no child %s", name);
        return child;
    }
    // Holds the button as a hand does, at least 100 ms, until reached() holds or the time runs out;
    // false when it never held.
    bool HoldUntil(const char* button, const std::function<bool()>& reached);
    // Labels the current reading through "&Добавить", checking the class the dialog preselects.
    void Label(const char* expectedItem, int expectedClass, ContactState state);
    void CreateNetwork(int hiddenCount);
    void Train(int passes);

    QTemporaryDir Folder;
    TMainForm* Window = nullptr;
};

namespace
{
// A press shorter than this is a click, not a hold.
constexpr int LeastHoldMs = 100;
// No hold of the lesson takes longer than this at 64 steps a second; the longest, the turn, is about 2.3 s.
constexpr int LongestHoldMs = 8000;
// How often the hand looks at the scene while it holds a button.
constexpr int LookMs = 2;
// The nominal readings of the three states are learnt by 5 hidden neurons in about 230 passes.
constexpr int HiddenCount = 5;
constexpr int TrainingPasses = 240;

bool IsChamfer(ContactState state)
{
    return state == ContactState::LeftChamfer || state == ContactState::RightChamfer;
}
bool IsOnePoint(ContactState state)
{
    return state == ContactState::LeftOnePoint || state == ContactState::RightOnePoint;
}
bool IsTwoPoint(ContactState state)
{
    return state == ContactState::LeftTwoPoint || state == ContactState::RightTwoPoint;
}
} // namespace

void LessonTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    // An empty working folder: no "global.cfg", so every spread is 0; no stored speed, so 64 steps a second.
    QVERIFY(QDir::setCurrent(Folder.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
    // The program's own start-up: the toolkit's Russian texts, then the main window, shown.
    LoadToolkitTranslations(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
    QCOMPARE(Window->JogSpeed(), 64u);
    QCOMPARE(LearnPattern.Count(), 0u);
    QCOMPARE(Peg.GetReportedState(), ContactState::NoContact);
}

void LessonTest::cleanupTestCase()
{
    // The close questions are answered No: nothing is kept.
    TModalDriver driver;
    driver.Then(ClickMessageButton(QMessageBox::No)).Then(ClickMessageButton(QMessageBox::No));
    Window->close();
    delete Window;
}

bool LessonTest::HoldUntil(const char* button, const std::function<bool()>& reached)
{
    auto* jog = Child<TJogButton>(Window, button);
    QElapsedTimer held;
    held.start();
    QTest::mousePress(jog, Qt::LeftButton);
    // The hand lets go once it sees the state, but never before a hold of LeastHoldMs.
    while (!(reached() && held.elapsed() >= LeastHoldMs) && held.elapsed() < LongestHoldMs)
        QTest::qWait(LookMs);
    QTest::mouseRelease(jog, Qt::LeftButton);
    return reached();
}

void LessonTest::Label(const char* expectedItem, int expectedClass, ContactState state)
{
    const std::size_t before = LearnPattern.Count();
    bool preselected = false;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        preselected = Child<QRadioButton>(modal, expectedItem)->isChecked();
        QTest::mouseClick(Child<QPushButton>(modal, "ChooseButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(Window, "LearnButton"), Qt::LeftButton);
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(preselected, expectedItem);
    QCOMPARE(LearnPattern.Count(), before + 1);
    const TPatternElem& added = LearnPattern.Samples().back();
    QCOMPARE(int(added.Label), expectedClass);
    // Without spreads the reading is the state's own.
    const SensorReading nominal = NominalReading(state);
    QCOMPARE(added.Reading.Fx, nominal.Fx);
    QCOMPARE(added.Reading.Fz, nominal.Fz);
    QCOMPARE(added.Reading.My, nominal.My);
}

void LessonTest::CreateNetwork(int hiddenCount)
{
    const TRecognitionNet* old = RecognitionSystem.GetNet();
    TModalDriver driver;
    driver.Then([hiddenCount](QWidget* modal) {
        auto* edit = Child<QLineEdit>(modal, "InputParmEdit");
        edit->setFocus();
        QTest::keyClicks(edit, QString::number(hiddenCount));
        QTest::mouseClick(Child<QPushButton>(modal, "InputParmButton"), Qt::LeftButton);
    });
    Child<QAction>(Window, "FileNewItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    TRecognitionNet* net = RecognitionSystem.GetNet();
    QVERIFY(net != nullptr && net != old);
    QCOMPARE(net->LayerCount, 3u);
    QCOMPARE(net->GetLayer(1)->NeuronCount, static_cast<std::uint32_t>(hiddenCount));
}

void LessonTest::Train(int passes)
{
    bool stepped = false, limitReached = false;
    QString outcome;
    int points = 0;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        if (dialog == nullptr)
        {
            modal->close();
            return;
        }
        auto* limit = Child<QSpinBox>(dialog, "PassLimitEdit");
        limit->setFocus();
        limit->selectAll();
        QTest::keyClicks(limit, QString::number(passes));
        QCOMPARE(limit->value(), passes);
        // One pass, then the run goes on by itself, a pass every 100 ms, up to the limit.
        QTest::mouseClick(Child<QPushButton>(dialog, "StepButton"), Qt::LeftButton);
        stepped = dialog->Session().GetPasses() == 1 && !dialog->AutoLearnTimer->isActive();
        QTest::mouseClick(Child<QPushButton>(dialog, "ContinueButton"), Qt::LeftButton);
        QElapsedTimer clock;
        clock.start();
        while (dialog->Session().GetState() != TrainingState::Ended &&
               clock.elapsed() < 2 * 100 * passes + 10000)
            QTest::qWait(20);
        limitReached = dialog->Session().GetOutcome() == TrainingOutcome::LimitReached &&
                       dialog->Session().GetPasses() == static_cast<std::uint32_t>(passes);
        outcome = Child<QLabel>(dialog, "AutoLearnLabel")->text();
        points = dialog->Series1->count();
        dialog->close();
    });
    Child<QAction>(Window, "N3")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(stepped, "Шаг made no single pass");
    QVERIFY2(limitReached, qPrintable(outcome));
    QCOMPARE(outcome, QStringLiteral("Достигнут предел проходов"));
    QCOMPARE(points, passes);
}

void LessonTest::WholeLesson()
{
    // Down onto the surface and on to the left chamfer.
    QVERIFY2(HoldUntil("DownButton", [] { return IsChamfer(Peg.GetReportedState()); }), "no chamfer contact");
    Label("LearnItem1", 1, Peg.GetReportedState());
    if (QTest::currentTestFailed())
        return;
    // Down along the chamfer, into the hole, until one corner touches the wall.
    QVERIFY2(HoldUntil("DownButton", [] { return IsOnePoint(Peg.GetReportedState()); }),
             "no one-point contact");
    Label("LearnItem2", 2, Peg.GetReportedState());
    if (QTest::currentTestFailed())
        return;
    // ">" turns the peg free of the wall and tilts it the other way; down again, it meets both walls.
    QVERIFY2(HoldUntil("AntiClockWiseButton", [] { return Peg.Angle < -0.33; }), "the peg did not turn");
    QVERIFY2(HoldUntil("DownButton", [] { return IsTwoPoint(Peg.GetReportedState()); }),
             "no two-point contact");
    Label("LearnItem3", 3, Peg.GetReportedState());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(LearnPattern.Count(), 3u);

    // The evaluation watches the training from the start.
    Child<QAction>(Window, "ViewEvaluationItem")->trigger();
    TEvaluationForm* evaluation = Window->Views()->Evaluation();
    QVERIFY(QTest::qWaitForWindowExposed(evaluation));
    CreateNetwork(HiddenCount);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(evaluation->TrainingSeries()->count(), 0);
    Train(TrainingPasses);
    if (QTest::currentTestFailed())
        return;

    // One point per pass on the training set's curve, and the table of the trained network.
    QCOMPARE(evaluation->TrainingSeries()->count(), TrainingPasses);
    QCOMPARE(evaluation->TrainingSeries()->points().constLast(), QPointF(TrainingPasses, 100.0));
    QVERIFY(Child<QRadioButton>(evaluation, "TrainingSetButton")->isChecked());
    QCOMPARE(Child<QLabel>(evaluation, "AccuracyLabel")->text(),
             QStringLiteral("Верно распознано: 100.0 % (3 из 3)"));
    auto* matrix = Child<QTableWidget>(evaluation, "ConfusionTable");
    for (int label = 0; label < ContactClassCount; ++label)
        for (int column = 0; column < ContactClassCount; ++column)
            QCOMPARE(matrix->item(label, column)->text(),
                     QString::number(label == column && label >= 1 && label <= 3 ? 1 : 0));
    // The network itself gives each sample its label, one reading at a time as the jog does.
    TRecognitionNet& net = *RecognitionSystem.GetNet();
    for (const TPatternElem& sample : LearnPattern.Samples())
    {
        net.SetInput(sample.Reading);
        QCOMPARE(int(net.Recognize()), int(sample.Label));
    }
}

QTEST_MAIN(LessonTest)
#include "LessonTest.moc"
