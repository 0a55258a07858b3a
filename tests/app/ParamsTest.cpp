/*
 * Drives the main window, the training parameters dialog, the training dialog and the view windows
 * with simulated input, and checks what they do to the network and the parameters in effect. The
 * network, parameters, samples, sensor errors and peg are global state that outlives a window, so
 * init resets the last three and builds a new main window before a test. A menu command that opens
 * a modal dialog does not return until the dialog closes. The tests therefore queue their steps in
 * a TModalDriver first, trigger the command, and then check that no step is pending. Trained
 * networks are compared through their text form, and replaced ones by pointer.
 */
#include <QBarSet>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "ModalDriver.h"
#include "app/DecisionMapForm.h"
#include "app/EvaluationForm.h"
#include "app/Main.h"
#include "app/ProgramSettings.h"
#include "app/ReadingsForm.h"
#include "app/ViewWindows.h"
#include "common/Random.h"
#include "net/Evaluation.h"
#include "net/Layer.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "net/forms/Autolearn.h"
#include "net/forms/NetParamsForm.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

Q_DECLARE_METATYPE(TNetParams)

// The training parameters dialog, what it changes, and networks of more than one hidden layer.
class ParamsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void DialogShowsTheValuesInEffect();
    // Qt Test pairs this with RefusalsSayWhy by name. It builds the rows, and init and cleanup
    // then run around each row, so a row starts with its own main window.
    void RefusalsSayWhy_data();
    void RefusalsSayWhy();
    void CommaOrPointAreBothDecimals();
    void StartUpButtonShowsTheStartUpValues();
    void MenuCommandSetsTheParametersOfTheNextPass();
    void EscapeKeepsTheParameters();
    void TrainingDialogShowsTheParametersInEffect();
    void DivergingRateKeepsTheLastGoodNetwork();
    void NextStartHasTheStartUpValues();
    void DeeperNetworkIsBuiltFromAList();
    void DeeperNetworkAsksAboutUnsavedTraining();
    void EveryWindowHandlesADeeperNetwork();

  private:
    // Serves as the working directory, the settings path and the place of the saved map picture;
    // it is removed together with the test object.
    QTemporaryDir Folder;
    // Owned here: init creates it and cleanup deletes it. A test that replaces it must delete the
    // old window itself, as NextStartHasTheStartUpValues does.
    TMainForm* Window = nullptr;
};

namespace
{
// Finds a descendant by both type and object name, so the right name on another widget class
// counts as missing. QVERIFY cannot be used in a function that returns a value; qFatal ends the
// whole program instead, so callers may use the result without a null check.
template <class T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no child %s", name);
    return child;
}

// Empties the field before inserting, so the text replaces the old value and an empty text leaves
// the field empty. The field must be enabled, because a disabled one ignores the Delete key.
void SetText(QWidget* dialog, const char* edit, const QString& text)
{
    auto* entry = Child<QLineEdit>(dialog, edit);
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    // Qt Test types Latin letters only; the Cyrillic ones go in as an input method would put them.
    entry->insert(text);
}

// Compares exactly, field by field. The gain counts even for the kinds that do not use it, so a
// dialog that altered a disabled gain field would be noticed.
bool SameParams(const TNetParams& a, const TNetParams& b)
{
    return a.ActivationKind == b.ActivationKind && a.SigmoidGain == b.SigmoidGain &&
           a.LearningRate == b.LearningRate && a.Momentum == b.Momentum && a.Tolerance == b.Tolerance;
}

// Needs an existing network. The text serves as a snapshot that stays valid while the network
// itself is trained further or replaced.
std::string NetValues()
{
    return RecognitionSystem.GetNet()->Format();
}

// init clears both the errors and the samples, so a test that trains has to call this itself.
void GenerateNoisySet(int count)
{
    SensorErrors.SetMistakes(10, 10, 10);
    LearnPattern.Generate(count);
}

// Ticks the training dialog's timer at once while it runs, at most ticks times; the ticks run.
int RunTicks(TAutoLearnForm& dialog, int ticks)
{
    // Calls the timer's slot directly, so no event loop or waiting is needed. The timer is checked
    // before each tick: a result below ticks means that training stopped by itself, and 0 means
    // that it was not running.
    int run = 0;
    for (; run < ticks && dialog.AutoLearnTimer->isActive(); ++run)
        dialog.AutoLearnTimerTimer();
    return run;
}

// The step that types sizes into "Новая многослойная сеть..." and confirms them with Enter.
TModalDriver::TStep EnterSizes(const QString& sizes)
{
    // The sizes are captured by value because the step runs later, when the dialog is up and
    // EnterSizes has long returned.
    return [sizes](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Новая многослойная сеть"));
        auto* edit = dialog->findChild<QLineEdit*>();
        QVERIFY(edit != nullptr);
        // The dialog may open with the last sizes filled in; selecting them makes the typed text
        // replace them rather than join them.
        edit->selectAll();
        QTest::keyClicks(edit, sizes);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}
} // namespace

void ParamsTest::initTestCase()
{
    // A failed check in initTestCase makes Qt Test skip the test functions, so none of them runs
    // without its folder.
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
    // The settings of a test run stay apart from the user's and from every other test program's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
    // Has to follow setPath, which affects only QSettings objects created after it; clearing
    // earlier could wipe settings outside the folder.
    ProgramSettings().clear();
}

void ParamsTest::init()
{
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    Window = new TMainForm;
    Window->show();
    // Runs the event loop until the window is on screen, so that later clicks and keys meet a
    // window that is ready for them.
    QVERIFY(QTest::qWaitForWindowExposed(Window));
}

void ParamsTest::cleanup()
{
    delete Window;
    Window = nullptr;
}

void ParamsTest::DialogShowsTheValuesInEffect()
{
    // The fields come in the order kind, gain, learning rate, momentum, tolerance. The four
    // numbers differ, so two fields swapped in the dialog would show up below.
    const TNetParams logistic{0, 3.0f, 0.05f, 0.5f, 0.001f};
    TNetParamsForm dialog(logistic, Window);
    auto* kind = Child<QComboBox>(&dialog, "ActivationCombo");
    QCOMPARE(kind->count(), 4);
    QCOMPARE(kind->currentText(), QStringLiteral("Логистическая"));
    QCOMPARE(Child<QLabel>(&dialog, "FormulaLabel")->text(), QStringLiteral("y = 1/(e^(−g·s)+1) − 0,5"));
    QCOMPARE(Child<QLineEdit>(&dialog, "LearningRateEdit")->text(), QStringLiteral("0,05"));
    QCOMPARE(Child<QLineEdit>(&dialog, "MomentumEdit")->text(), QStringLiteral("0,5"));
    QCOMPARE(Child<QLineEdit>(&dialog, "GainEdit")->text(), QStringLiteral("3"));
    QCOMPARE(Child<QLineEdit>(&dialog, "ToleranceEdit")->text(), QStringLiteral("0,001"));
    QVERIFY(Child<QLineEdit>(&dialog, "GainEdit")->isEnabled());

    // Each kind has its name and formula; the gain is only the logistic kind's.
    const char* formulas[] = {"1/(e^(−g·s)+1) − 0,5", "tanh(s)", "±0,5 по знаку s", "s в пределах ±0,5"};
    // The position in the list is the ActivationKind value itself: 0 logistic, 1 hyperbolic
    // tangent, 2 step, 3 linear with saturation.
    for (int k = 0; k < 4; ++k)
    {
        kind->setCurrentIndex(k);
        QCOMPARE(Child<QLabel>(&dialog, "FormulaLabel")->text(),
                 QStringLiteral("y = ") + QString::fromUtf8(formulas[k]));
        QCOMPARE(kind->itemData(k, Qt::ToolTipRole).toString(),
                 QStringLiteral("y = ") + QString::fromUtf8(formulas[k]));
        QCOMPARE(Child<QLineEdit>(&dialog, "GainEdit")->isEnabled(), k == 0);
        QVERIFY(!kind->itemText(k).isEmpty());
    }
}

void ParamsTest::RefusalsSayWhy_data()
{
    // The column names and types must match the QFETCH lines of RefusalsSayWhy, since the values
    // are looked up by name while the test runs.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("negative rate") << 1 << "LearningRateEdit"
                                   << "-0,1"
                                   << "Скорость обучения не может быть отрицательной";
    QTest::newRow("rate not a number") << 1 << "LearningRateEdit"
                                       << "быстро"
                                       << "Скорость обучения: «быстро» — не число; введите, например, 0,01";
    QTest::newRow("empty rate") << 1 << "LearningRateEdit"
                                << ""
                                << "Скорость обучения: «» — не число; введите, например, 0,01";
    // The bound itself is refused: momentum has to lie in the range from 0 up to but not including
    // 1.
    QTest::newRow("momentum of 1") << 1 << "MomentumEdit"
                                   << "1"
                                   << "Инерция должна быть не меньше 0 и меньше 1";
    QTest::newRow("momentum above 1") << 1 << "MomentumEdit"
                                      << "1,5"
                                      << "Инерция должна быть не меньше 0 и меньше 1";
    QTest::newRow("negative momentum") << 1 << "MomentumEdit"
                                       << "-0.2"
                                       << "Инерция должна быть не меньше 0 и меньше 1";
    // This row uses kind 0 because the gain field is enabled only for the logistic kind and could
    // not be typed into otherwise.
    QTest::newRow("gain of 0") << 0 << "GainEdit"
                               << "0"
                               << "Крутизна должна быть больше 0";
    // 1e99 would fit a double but is beyond the largest float, about 3.4e38, so it gets the same
    // message as text that is no number.
    QTest::newRow("infinite rate") << 1 << "LearningRateEdit"
                                   << "1e99"
                                   << "Скорость обучения: «1e99» — не число; введите, например, 0,01";
    QTest::newRow("negative tolerance") << 1 << "ToleranceEdit"
                                        << "-0,0001"
                                        << "Допуск не может быть отрицательным";
    QTest::newRow("two commas") << 1 << "ToleranceEdit"
                                << "0,0,1"
                                << "Допуск: «0,0,1» — не число; введите, например, 0,0001";
}

void ParamsTest::RefusalsSayWhy()
{
    QFETCH(int, kind);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const TNetParams before = GetNetParams();
    TNetParamsForm dialog(before, Window);
    dialog.show();
    // The kind is chosen before the text is typed, because that choice enables or disables the
    // gain field.
    Child<QComboBox>(&dialog, "ActivationCombo")->setCurrentIndex(kind);
    SetText(&dialog, edit.toLatin1().constData(), text);
    QTest::mouseClick(Child<QPushButton>(&dialog, "OkButton"), Qt::LeftButton);
    // Visibility is what shows that OK was refused: result() is also Rejected, that is 0, for a
    // dialog that has not been closed yet.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.Reason(), reason);
    // A refusal must leave both copies alone: the values the dialog hands back and the ones
    // training uses.
    QVERIFY(SameParams(dialog.Params, before));
    QVERIFY(SameParams(GetNetParams(), before));
}

void ParamsTest::CommaOrPointAreBothDecimals()
{
    for (const QString& text :
         {QStringLiteral("0,05"), QStringLiteral("0.05"), QStringLiteral(" 0,05 "), QStringLiteral("5e-2")})
    {
        float value = 0.0f;
        QVERIFY2(TNetParamsForm::ParseNumber(text, value), qPrintable(text));
        QCOMPARE(value, 0.05f);
    }
    // 7 is a marker that none of the refused texts could produce. It must still be there after the
    // four failures, so ParseNumber writes its output only on success.
    float value = 7.0f;
    for (const QString& text :
         {QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("0,05x"), QString()})
        QVERIFY2(!TNetParamsForm::ParseNumber(text, value), qPrintable(text));
    QCOMPARE(value, 7.0f);
    // What the dialog writes, it reads back as the same float.
    for (const float written : {0.01f, 0.0001f, 0.9f, 2.0f, 0.123456f, 1e-7f})
    {
        QVERIFY(TNetParamsForm::ParseNumber(TNetParamsForm::NumberText(written), value));
        QCOMPARE(value, written);
    }
}

void ParamsTest::StartUpButtonShowsTheStartUpValues()
{
    // Each of the five values differs from its start-up value, so a field that the start-up button
    // forgot would be caught.
    TNetParamsForm dialog(TNetParams{3, 5.0f, 0.5f, 0.9f, 0.1f}, Window);
    dialog.show();
    // A refused OK comes first so that a reason is on display; the start-up button then has to
    // clear it along with the values.
    SetText(&dialog, "LearningRateEdit", QStringLiteral("-1"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "OkButton"), Qt::LeftButton);
    QVERIFY(!dialog.Reason().isEmpty());
    QTest::mouseClick(Child<QPushButton>(&dialog, "StartupButton"), Qt::LeftButton);
    QVERIFY(dialog.Reason().isEmpty());
    QCOMPARE(Child<QComboBox>(&dialog, "ActivationCombo")->currentText(),
             QStringLiteral("Гиперболический тангенс"));
    QCOMPARE(Child<QLineEdit>(&dialog, "LearningRateEdit")->text(), QStringLiteral("0,01"));
    QCOMPARE(Child<QLineEdit>(&dialog, "MomentumEdit")->text(), QStringLiteral("0"));
    QCOMPARE(Child<QLineEdit>(&dialog, "GainEdit")->text(), QStringLiteral("2"));
    QCOMPARE(Child<QLineEdit>(&dialog, "ToleranceEdit")->text(), QStringLiteral("0,0001"));
    // The button only fills in the fields; this OK checks that the values shown are accepted and
    // handed over in Params.
    QTest::mouseClick(Child<QPushButton>(&dialog, "OkButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(SameParams(dialog.Params, StartupNetParams()));
}

// The dialog's values are those the next pass trains with: the pass equals one under the same values
// set directly.
void ParamsTest::MenuCommandSetsTheParametersOfTheNextPass()
{
    GenerateNoisySet(40);
    // Set directly before NewNet, so that the reference network below can be given the same
    // starting weights by repeating the two calls.
    SetRandomState(InitialRandomState);
    QCOMPARE(RecognitionSystem.NewNet(6), NewNetOk);
    const std::string start = NetValues();

    TModalDriver driver;
    // Queued before the trigger, because trigger() returns only once the dialog has been closed by
    // this very step.
    driver.Then([](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("Параметры обучения"));
        Child<QComboBox>(modal, "ActivationCombo")->setCurrentIndex(3);
        SetText(modal, "LearningRateEdit", QStringLiteral("0,2"));
        SetText(modal, "MomentumEdit", QStringLiteral("0.5"));
        SetText(modal, "ToleranceEdit", QStringLiteral("0,001"));
        // Enter is OK, wherever the focus is.
        QTest::keyClick(Child<QLineEdit>(modal, "ToleranceEdit"), Qt::Key_Return);
    });
    Child<QAction>(Window, "NetParamsItem")->trigger();
    // Without this check a dialog that did not open would go unnoticed, as the checks inside the
    // step would simply not run.
    QCOMPARE(driver.Pending(), 0u);
    // The step leaves the gain alone, so it keeps its start-up value of 2; the other four are the
    // ones typed in.
    const TNetParams expected{3, 2.0f, 0.2f, 0.5f, 0.001f};
    QVERIFY(SameParams(GetNetParams(), expected));
    QCOMPARE(RecognitionSystem.LearnPass(), int(LearnNotFinished));
    const std::string trained = NetValues();

    // The same pass under the values set directly.
    TRecognitionSystem reference;
    SetRandomState(InitialRandomState);
    QCOMPARE(reference.NewNet(6), NewNetOk);
    // Confirms equal starting points; otherwise a difference after the pass could come from the
    // initial weights instead of the parameters.
    QCOMPARE(reference.GetNet()->Format(), start);
    QCOMPARE(SetNetParams(expected), NetParamsOk);
    QCOMPARE(reference.LearnPass(), int(LearnNotFinished));
    QCOMPARE(reference.GetNet()->Format(), trained);
    // And not the pass of the start-up values.
    SetNetParams(StartupNetParams());
    TRecognitionSystem startup;
    SetRandomState(InitialRandomState);
    QCOMPARE(startup.NewNet(6), NewNetOk);
    QCOMPARE(startup.LearnPass(), int(LearnNotFinished));
    // Shows that the equality above means something: from the same start and samples, other
    // parameters do give another network.
    QVERIFY(startup.GetNet()->Format() != trained);
}

void ParamsTest::EscapeKeepsTheParameters()
{
    // The rate typed below, 0,5, differs from the 0,01 in effect, so a value that slipped through
    // on Escape would be seen.
    const TNetParams before = GetNetParams();
    TModalDriver driver;
    driver.Then([](QWidget* modal) {
        SetText(modal, "LearningRateEdit", QStringLiteral("0,5"));
        QTest::keyClick(Child<QLineEdit>(modal, "LearningRateEdit"), Qt::Key_Escape);
    });
    Child<QAction>(Window, "NetParamsItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY(SameParams(GetNetParams(), before));
}

void ParamsTest::TrainingDialogShowsTheParametersInEffect()
{
    {
        TAutoLearnForm dialog(Window);
        QCOMPARE(Child<QLabel>(&dialog, "ParamsLabel")->text(),
                 QStringLiteral("Гиперболический тангенс · скорость 0,01 · инерция 0 · допуск 0,0001"));
    }
    // Changes the global parameters and does not restore them; the main window that init builds
    // for the next test brings the start-up values back.
    SetNetParams(TNetParams{0, 3.5f, 0.1f, 0.9f, 0.001f});
    TAutoLearnForm dialog(Window);
    auto* line = Child<QLabel>(&dialog, "ParamsLabel");
    QCOMPARE(line->text(),
             QStringLiteral("Логистическая, g = 3,5 · скорость 0,1 · инерция 0,9 · допуск 0,001"));
    dialog.show();
    // The dialog is shown first so that its layout has given the label its real width; the line
    // with the gain must then fit without being cut off.
    QVERIFY(line->sizeHint().width() <= line->width());
    SetNetParams(TNetParams{3, 2.0f, 0.1f, 0.9f, 0.001f});
    QVERIFY(TNetParamsForm::ParamsLine(GetNetParams()).contains(QStringLiteral("Линейная с насыщением")));
}

// A rate that makes the weights overflow ends training at once with the reason, and the network is as
// the last whole pass left it.
void ParamsTest::DivergingRateKeepsTheLastGoodNetwork()
{
    GenerateNoisySet(40);
    QCOMPARE(RecognitionSystem.NewNet(5), NewNetOk);
    TModalDriver driver;
    driver.Then([](QWidget* modal) {
        Child<QComboBox>(modal, "ActivationCombo")->setCurrentIndex(3);
        // 1e30 is still a finite float, so the dialog accepts it, and the overflow happens only
        // during training.
        SetText(modal, "LearningRateEdit", QStringLiteral("1e30"));
        QTest::mouseClick(Child<QPushButton>(modal, "OkButton"), Qt::LeftButton);
    });
    Child<QAction>(Window, "NetParamsItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(GetNetParams().LearningRate, 1e30f);
    // Taken before the first pass. Training diverges on pass 1, so the last good network is this
    // untrained one.
    const std::string before = NetValues();

    TAutoLearnForm dialog(Window);
    QString warning;
    // The warning is a modal box raised inside a tick, so its answer has to be queued before the
    // ticks run.
    driver.Then(ClickMessageButton(QMessageBox::Ok, &warning));
    dialog.AutoLearnButtonClick();
    // Fewer than 50 ticks means that the dialog stopped its own timer rather than the loop
    // reaching its limit.
    QVERIFY(RunTicks(dialog, 50) < 50);
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(warning.contains(QStringLiteral("Обучение разошлось на проходе 1")), qPrintable(warning));
    QVERIFY2(warning.contains(QStringLiteral("Скорость обучения 1e+30")), qPrintable(warning));
    QVERIFY(!dialog.AutoLearnTimer->isActive());
    QCOMPARE(dialog.Session().GetOutcome(), TrainingOutcome::Diverged);
    QVERIFY(Child<QLabel>(&dialog, "AutoLearnLabel")->text().contains(QStringLiteral("разошлось")));
    QCOMPARE(NetValues(), before);
    QVERIFY(RecognitionSystem.GetNet()->IsUsable());
}

void ParamsTest::NextStartHasTheStartUpValues()
{
    SetNetParams(TNetParams{0, 4.0f, 0.3f, 0.7f, 0.01f});
    // Stands in for a restart of the program within one process. The parameters are global and
    // would survive the old window, so the new window has to reset them; cleanup deletes the new
    // one.
    delete Window;
    Window = new TMainForm;
    QVERIFY(SameParams(GetNetParams(), StartupNetParams()));
}

void ParamsTest::DeeperNetworkIsBuiltFromAList()
{
    TModalDriver driver;
    driver.Then(EnterSizes(QStringLiteral("6,4")));
    Child<QAction>(Window, "FileNewDeepItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    // The count includes the input and output layers: sizes 6,4 give 3-6-4-6, with the input at
    // index 0 and the output at index 3.
    QCOMPARE(net->LayerCount, 4u);
    QCOMPARE(net->GetLayer(1)->NeuronCount, 6u);
    QCOMPARE(net->GetLayer(2)->NeuronCount, 4u);
    QCOMPARE(net->GetLayer(3)->NeuronCount, 6u);
    QCOMPARE(net->GetStepsLeft(), 60);
    QVERIFY(RecognitionSystem.GetNetFileName().empty());

    // A list that is not one is refused with a message, and the network stays.
    QString message;
    driver.Then(EnterSizes(QStringLiteral("6,,4"))).Then(ClickMessageButton(QMessageBox::Ok, &message));
    Child<QAction>(Window, "FileNewDeepItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(message.contains(QStringLiteral("через запятую")), qPrintable(message));
    // The same pointer means that the network object was not replaced, not merely that an equal
    // one was built.
    QCOMPARE(RecognitionSystem.GetNet(), net);

    // The dialog offers the last sizes built; closing it changes nothing.
    driver.Then([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The refused 6,,4 came after 6,4, so this also shows that only sizes that led to a
        // network are remembered.
        QCOMPARE(dialog->textValue(), QStringLiteral("6,4"));
        dialog->reject();
    });
    Child<QAction>(Window, "FileNewDeepItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet(), net);
}

void ParamsTest::DeeperNetworkAsksAboutUnsavedTraining()
{
    GenerateNoisySet(10);
    QCOMPARE(RecognitionSystem.NewNet(3), NewNetOk);
    // One pass is enough to mark the network as modified, which is what makes the save question
    // appear.
    RecognitionSystem.LearnPass();
    QVERIFY(RecognitionSystem.IsNetModified());
    const TRecognitionNet* trained = RecognitionSystem.GetNet();
    QString question;
    TModalDriver driver;
    // The sizes are asked for first and the question about saving comes second, so the steps are
    // queued in that order. Cancel at the question gives up the new network too.
    driver.Then(EnterSizes(QStringLiteral("5,5"))).Then(ClickMessageButton(QMessageBox::Cancel, &question));
    Child<QAction>(Window, "FileNewDeepItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(question, QStringLiteral("Сохранить нейросеть?"));
    QCOMPARE(RecognitionSystem.GetNet(), trained);

    // Answering No drops the training and goes on to build 3-5-5-6, hence the four layers below.
    driver.Then(EnterSizes(QStringLiteral("5,5"))).Then(ClickMessageButton(QMessageBox::No));
    Child<QAction>(Window, "FileNewDeepItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet()->LayerCount, 4u);
}

// The evaluation, the map, the readings, the sample window and training all work on a 3-8-5-6 network.
void ParamsTest::EveryWindowHandlesADeeperNetwork()
{
    GenerateNoisySet(60);
    TModalDriver driver;
    driver.Then(EnterSizes(QStringLiteral("8,5")));
    Child<QAction>(Window, "FileNewDeepItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet()->LayerCount, 4u);
    TViewWindows* views = Window->Views();
    for (const char* item : {"ViewEvaluationItem", "ViewMapItem", "ViewReadingsItem", "ViewSamplesItem"})
        Child<QAction>(Window, item)->trigger();

    TAutoLearnForm dialog(Window);
    // Has to come before training starts, so that the evaluation window hears of each pass; the
    // five ticks then give five points in its series.
    views->WatchTraining(&dialog);
    dialog.AutoLearnButtonClick();
    QCOMPARE(RunTicks(dialog, 5), 5);
    dialog.StopButtonClick();
    QCOMPARE(views->Evaluation()->TrainingSeries()->count(), 5);
    // Computed anew from the final weights and the same samples, so a window left at an earlier
    // pass would not match.
    const TConfusion expected = ClassifySamples(*RecognitionSystem.GetNet(), LearnPattern.Samples());
    const TConfusion& shown = views->Evaluation()->Shown();
    QCOMPARE(shown.Classified(), expected.Classified());
    QCOMPARE(shown.Correct(), expected.Correct());

    TDecisionMapForm* map = views->Map();
    // Completes the map's computation at once instead of leaving it to the event loop, so the
    // picture saved below is a finished one.
    map->FinishNow();
    QVERIFY(!map->IsComputing());
    QVERIFY(map->SavePicture(Folder.filePath(QStringLiteral("deep-map.png"))));

    Peg.State = ContactState::LeftOnePoint;
    Peg.ReportedState = ContactState::LeftTwoPoint;
    Window->StartJog(MotionCommand::Down);
    // Calls the timer's handler by hand for exactly one recognition while jogging, without waiting
    // for the timer.
    Window->RecognizeTimerTimer();
    Window->StopJog();
    // The output layer is at index 3 here, not 2 as with a single hidden layer. Its outputs remain
    // readable after the jog has stopped.
    const LayerBP* output = RecognitionSystem.GetNet()->GetLayer(3);
    for (int j = 0; j < 6; ++j)
        QCOMPARE(views->Readings()->OutputBar(j)->at(0),
                 static_cast<double>(output->GetOutput(static_cast<std::uint32_t>(j))));
}

// The Q_OBJECT class is defined in this .cpp file, so the moc output has to be included after it
// for the slots to be found and the program to link.
QTEST_MAIN(ParamsTest)
#include "ParamsTest.moc"
