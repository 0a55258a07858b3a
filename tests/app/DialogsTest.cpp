#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ModalDriver.h"
#include "app/AboutForm.h"
#include "app/Main.h"
#include "net/Layer.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/forms/InputParm.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "samples/forms/Config.h"
#include "samples/forms/InputNumbElem.h"
#include "samples/forms/Learn.h"
#include "scene/Peg.h"

// The dialogs, each opened by its command of the main window and answered as a user would.
class DialogsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void NetworkSizeIsTakenWhenTheEntryIsLeft_data();
    void NetworkSizeIsTakenWhenTheEntryIsLeft();
    void NewNetworkHasTheConfirmedSize();
    void NewNetworkDialogClosedWithoutCountKeepsTheNetwork();
    void LabellingPreselectsTheClassOfTheScene_data();
    void LabellingPreselectsTheClassOfTheScene();
    void LabellingAddsTheChosenClassWithAFreshReading();
    void LabellingClosedWithTheCloseBoxAddsNothing();
    void Generation_data();
    void Generation();
    void SettingsDialog_data();
    void SettingsDialog();
    void SettingsFromGlobalConfigAtStartUp();
    void AboutBoxShowsTheIconAndCloses();

  private:
    QTemporaryDir Folder;
    TMainForm* Window = nullptr;
};

namespace
{
template <class T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no child %s", name);
    return child;
}

// Types the text into the entry and moves the focus on with Tab.
void EnterAndLeave(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The step that closes a dialog with its close box, leaving it neither accepted nor confirmed.
TModalDriver::TStep CloseBox()
{
    return [](QWidget* modal) { modal->close(); };
}
// The step that answers the "Введите число больше 0" message with OK and counts it in shown.
TModalDriver::TStep NumberMessage(int& shown)
{
    return [&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), QStringLiteral("Введите число больше 0"));
        ++shown;
        box->button(QMessageBox::Ok)->click();
    };
}
} // namespace

void DialogsTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
    // The labelling dialog's preselection is a remembered setting: the user's own stays apart.
    QStandardPaths::setTestModeEnabled(true);
    QSettings().remove(QStringLiteral("labelling/noPreselection"));
}

void DialogsTest::init()
{
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    QFile::remove(QStringLiteral("global.cfg"));
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
}

void DialogsTest::cleanup()
{
    delete Window;
    Window = nullptr;
}

void DialogsTest::NetworkSizeIsTakenWhenTheEntryIsLeft_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("messages");
    QTest::newRow("25") << QStringList{"25"} << 25 << 0;
    QTest::newRow("letters") << QStringList{"abc"} << 0 << 1;
    QTest::newRow("empty") << QStringList{""} << 0 << 1;
    QTest::newRow("zero") << QStringList{"0"} << 0 << 1;
    QTest::newRow("negative") << QStringList{"-3"} << 0 << 1;
    QTest::newRow("too large for 32 bits") << QStringList{"3000000000"} << 0 << 1;
    QTest::newRow("25, then x") << QStringList{"25", "x"} << 25 << 1;
}

void DialogsTest::NetworkSizeIsTakenWhenTheEntryIsLeft()
{
    QFETCH(QStringList, entries);
    QFETCH(int, count);
    QFETCH(int, messages);
    TInputParmForm dialog(Window);
    dialog.show();
    dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    int shown = 0;
    TModalDriver driver;
    for (int i = 0; i < messages; ++i)
        driver.Then(NumberMessage(shown));
    for (const QString& entry : entries)
        EnterAndLeave(Child<QLineEdit>(&dialog, "InputParmEdit"), entry);
    QCOMPARE(shown, messages);
    QCOMPARE(dialog.HiddenCount, count);
}

void DialogsTest::NewNetworkHasTheConfirmedSize()
{
    TModalDriver driver;
    driver.Then([](QWidget* modal) {
        auto* edit = Child<QLineEdit>(modal, "InputParmEdit");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("25"));
        QTest::mouseClick(Child<QPushButton>(modal, "InputParmButton"), Qt::LeftButton);
    });
    Child<QAction>(Window, "FileNewItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet()->GetLayer(1)->NeuronCount, 25u);
    QVERIFY(RecognitionSystem.GetNetFileName().empty());
}

void DialogsTest::NewNetworkDialogClosedWithoutCountKeepsTheNetwork()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    TModalDriver driver;
    driver.Then(CloseBox());
    Child<QAction>(Window, "FileNewItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet(), net);

    // Typed but never confirmed by leaving the entry: still no count.
    driver.Then([](QWidget* modal) {
        QTest::keyClicks(Child<QLineEdit>(modal, "InputParmEdit"), QStringLiteral("12"));
        modal->close();
    });
    Child<QAction>(Window, "FileNewItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(RecognitionSystem.GetNet(), net);
}

void DialogsTest::LabellingPreselectsTheClassOfTheScene_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("item");
    QTest::newRow("free") << int(ContactState::NoContact) << "LearnItem0";
    QTest::newRow("on the surface") << int(ContactState::RightSurface) << "LearnItem0";
    QTest::newRow("chamfer") << int(ContactState::LeftChamfer) << "LearnItem1";
    QTest::newRow("one-point") << int(ContactState::RightOnePoint) << "LearnItem2";
    QTest::newRow("two-point") << int(ContactState::LeftTwoPoint) << "LearnItem3";
    QTest::newRow("jamming") << int(ContactState::RightJamming) << "LearnItem4";
    QTest::newRow("completed") << int(ContactState::LeftCompleted) << "LearnItem0";
}

void DialogsTest::LabellingPreselectsTheClassOfTheScene()
{
    QFETCH(int, state);
    QFETCH(QString, item);
    Peg.ReportedState = static_cast<ContactState>(state);
    TLearnForm dialog(Window);
    QVERIFY(dialog.findChild<QRadioButton*>(item)->isChecked());
    QCOMPARE(dialog.ChosenClass, 0);
}

void DialogsTest::LabellingAddsTheChosenClassWithAFreshReading()
{
    // Enter acts as "&Добавить" and takes the preselected two-point class.
    Peg.ReportedState = ContactState::LeftTwoPoint;
    TModalDriver driver;
    driver.Then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    QTest::mouseClick(Child<QPushButton>(Window, "LearnButton"), Qt::LeftButton);
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(LearnPattern.Count(), 1u);
    QCOMPARE(LearnPattern.Samples()[0].Label, TwoPointClass);
    const SensorReading twoPoint =
        RecognitionSystem.Sensor.Read(ContactState::LeftTwoPoint, SensorErrors.GetSpreads());
    QCOMPARE(LearnPattern.Samples()[0].Reading.Fx, twoPoint.Fx);

    // Jamming chosen for a free peg: the class as chosen, the reading of no contact.
    Peg.ReportedState = ContactState::NoContact;
    driver.Then([](QWidget* modal) {
        Child<QRadioButton>(modal, "LearnItem4")->click();
        QTest::mouseClick(Child<QPushButton>(modal, "ChooseButton"), Qt::LeftButton);
    });
    Window->LearnButtonClick();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(LearnPattern.Count(), 2u);
    QCOMPARE(LearnPattern.Samples()[1].Label, JammingClass);
    QCOMPARE(LearnPattern.Samples()[1].Reading.Fx, 0.0f);
    QCOMPARE(LearnPattern.Samples()[1].Reading.Fz, 0.0f);
    QCOMPARE(LearnPattern.Samples()[1].Reading.My, 0.0f);
}

void DialogsTest::LabellingClosedWithTheCloseBoxAddsNothing()
{
    Peg.ReportedState = ContactState::LeftJamming;
    TModalDriver driver;
    driver.Then(CloseBox());
    Window->LearnButtonClick();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(LearnPattern.Count(), 0u);
}

void DialogsTest::Generation_data()
{
    QTest::addColumn<QString>("entry"); // typed before "&OK"; none closes with the close box
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("count"); // samples afterwards; -1 for the set as it was
    QTest::addColumn<bool>("message");
    QTest::newRow("3") << "3" << false << 3 << false;
    QTest::newRow("0 empties") << "0" << false << 0 << false;
    QTest::newRow("negative empties") << "-2" << false << 0 << false;
    QTest::newRow("letters keep the set") << "abc" << false << -1 << true;
    QTest::newRow("empty keeps the set") << "" << false << -1 << true;
    QTest::newRow("close box keeps the set") << "7" << true << -1 << false;
}

void DialogsTest::Generation()
{
    QFETCH(QString, entry);
    QFETCH(bool, closeBox);
    QFETCH(int, count);
    QFETCH(bool, message);
    const std::string named = Folder.filePath(QStringLiteral("kept.pat")).toStdString();
    LearnPattern.Generate(5);
    QCOMPARE(LearnPattern.SaveToFile(named), 0);
    const std::vector<TPatternElem> before = LearnPattern.Samples();

    int messagesShown = 0;
    TModalDriver driver;
    driver.Then([entry, closeBox](QWidget* modal) {
        QTest::keyClicks(Child<QLineEdit>(modal, "InputNumbElemEdit"), entry);
        if (closeBox)
            modal->close();
        else
            QTest::mouseClick(Child<QPushButton>(modal, "InputNumElemButton"), Qt::LeftButton);
    });
    if (message)
        driver.Then(NumberMessage(messagesShown));
    Child<QAction>(Window, "N11")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(messagesShown, message ? 1 : 0);
    if (count < 0)
    {
        QCOMPARE(LearnPattern.Count(), 5u);
        QCOMPARE(LearnPattern.GetFileName(), named);
        QCOMPARE(LearnPattern.Samples()[4].Reading.Fx, before[4].Reading.Fx);
        return;
    }
    QCOMPARE(LearnPattern.Count(), static_cast<std::uint32_t>(count));
    QVERIFY(LearnPattern.GetFileName().empty());
    for (const TPatternElem& elem : LearnPattern.Samples())
        QVERIFY(elem.Label >= ChamferClass && elem.Label <= JammingClass);
}

void DialogsTest::SettingsDialog_data()
{
    QTest::addColumn<QStringList>("entries"); // Fx, Fz, My; empty for the close box
    QTest::addColumn<QList<uint>>("spreads");
    QTest::addColumn<bool>("message");
    QTest::newRow("numbers") << QStringList{"7", "8", "9"} << QList<uint>{7, 8, 9} << false;
    QTest::newRow("zeros") << QStringList{"0", "0", "0"} << QList<uint>{0, 0, 0} << false;
    QTest::newRow("letters and a negative keep theirs")
        << QStringList{"x", "7", "-1"} << QList<uint>{10, 7, 3} << true;
    QTest::newRow("empty keeps its value") << QStringList{"4", "", "6"} << QList<uint>{4, 5, 6} << true;
    QTest::newRow("close box keeps all") << QStringList{} << QList<uint>{10, 5, 3} << false;
}

void DialogsTest::SettingsDialog()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<uint>, spreads);
    QFETCH(bool, message);
    SensorErrors.SetMistakes(10, 5, 3);
    QStringList shown;
    int messagesShown = 0;
    TModalDriver driver;
    driver.Then([&shown, entries](QWidget* modal) {
        const char* names[] = {"FxEdit", "FzEdit", "MyEdit"};
        for (const char* name : names)
            shown << Child<QLineEdit>(modal, name)->text();
        if (entries.isEmpty())
        {
            Child<QLineEdit>(modal, "FxEdit")->setText(QStringLiteral("99"));
            modal->close();
            return;
        }
        for (int i = 0; i < 3; ++i)
            Child<QLineEdit>(modal, names[i])->setText(entries[i]);
        QTest::mouseClick(Child<QPushButton>(modal, "SaveConfigButton"), Qt::LeftButton);
    });
    if (message)
        driver.Then(NumberMessage(messagesShown));
    Child<QAction>(Window, "N5")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(shown, QStringList({"10", "5", "3"}));
    QCOMPARE(messagesShown, message ? 1 : 0);
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(QList<uint>({fx, fz, my}), spreads);
    QVERIFY(SensorErrors.FileName.empty());
}

void DialogsTest::SettingsFromGlobalConfigAtStartUp()
{
    delete Window;
    QFile config(QStringLiteral("global.cfg"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0");
    config.close();
    Window = new TMainForm;
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(QList<uint>({fx, fz, my}), QList<uint>({10, 5, 0}));
    QCOMPARE(SensorErrors.FileName, std::string("global.cfg"));
    QFile::remove(QStringLiteral("global.cfg"));
}

void DialogsTest::AboutBoxShowsTheIconAndCloses()
{
    bool iconShown = false;
    QString name;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        QVERIFY(qobject_cast<TAboutBox*>(modal) != nullptr);
        iconShown = !Child<QLabel>(modal, "ProgramIcon")->pixmap().isNull();
        name = Child<QLabel>(modal, "ProductName")->text();
        QTest::mouseClick(Child<QPushButton>(modal, "OKButton"), Qt::LeftButton);
    });
    Child<QAction>(Window, "HelpAboutItem")->trigger();
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY(iconShown);
    QCOMPARE(name, QStringLiteral("Макет ГЛЕМ на базе нейросети"));
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
