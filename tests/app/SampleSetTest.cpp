#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "FindChild.h"
#include "ModalDriver.h"
#include "app/DecisionMapForm.h"
#include "app/DecisionMapView.h"
#include "app/EvaluationForm.h"
#include "app/Main.h"
#include "app/ProgramSettings.h"
#include "app/SampleSetForm.h"
#include "app/SampleSetModel.h"
#include "app/ViewWindows.h"
#include "common/Random.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

// Work that is never lost and the samples in view: the questions before closing and before the commands
// that replace the network or the set, undo and redo of the set, the window "Выборка" and its marks on
// the decision map, generation's options and the labelling dialog's preselection setting.
class SampleSetTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ClosingAfterLabellingANamedSetAsksAndUndoRestoresItByteForByte();
    void ClosingAsksAboutANamedNetworkTrainedSince();
    void QuestionsBeforeCommandsThatReplace_data();
    void QuestionsBeforeCommandsThatReplace();
    void NoQuestionWhenNothingIsUnsaved_data();
    void NoQuestionWhenNothingIsUnsaved();
    void GenerationAddsAndDrawsNoContactOnRequest();
    void WindowShowsEveryRowWithTheNetworksAnswer();
    void FilterShowsOneClassAndCountsStayWhole();
    void DeleteAndRelabelSelectedRowsAndUndoThem();
    void SelectedSamplesAreRingedOnTheMap();
    void ConfusionCellSelectsItsSamplesAndRingsThem();
    void DeletingEverySampleTrainsWithTheEmptySetMessage();
    void LabellingWithoutPreselectionWaitsForAChoiceAndIsRemembered();

  private:
    void Trigger(const char* action) const
    {
        Find<QAction>(Window, action)->trigger();
    }
    QString TempPath(const char* name) const
    {
        return Folder.filePath(QString::fromLatin1(name));
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    TSampleSetForm* OpenSamplesWindow() const
    {
        Trigger("ViewSamplesItem");
        TSampleSetForm* form = Window->Views()->Samples();
        if (!form->isVisible())
            qFatal("the window Выборка is not shown");
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            qFatal("the window Выборка is not active");
        return form;
    }
    static void AddSample(int label, float fx, float fz, float my)
    {
        LearnPattern.Add(TPatternElem{static_cast<std::int8_t>(label), SensorReading{fx, fz, my}});
    }
    // A key as the user presses it in the window, which becomes active first: a modal window that has
    // closed leaves none active on the offscreen platform, and shortcuts reach only an active one.
    static void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        widget->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(widget->window()))
            qFatal("the window does not become active");
        QTest::keyClick(widget, key, modifiers);
    }
    // The rows of the table, ranges of the given rows selected as a user's clicks would leave them.
    static void SelectRows(TSampleSetForm* form, const QList<int>& rows)
    {
        auto* view = form->findChild<QTableView*>(QStringLiteral("SamplesView"));
        view->clearSelection();
        for (const int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QTemporaryDir Folder;
    TMainForm* Window = nullptr;
};

namespace
{
// Answers one question: records its text and checks the form every question has.
TModalDriver::TStep Answer(QMessageBox::StandardButton button, QStringList& asked)
{
    return [button, &asked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr)
        {
            asked << QStringLiteral("<%1>").arg(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
            return;
        }
        asked << box->text();
        QCOMPARE(box->windowTitle(), QStringLiteral("Макет ГЛЕМ на базе нейросети"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        box->button(button)->click();
    };
}

// Types a count into the generation dialog, sets its two options and confirms.
TModalDriver::TStep GenerateDialog(const QString& count, bool append, bool noContact)
{
    return [=](QWidget* modal) {
        QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("InputNumbElemEdit")), count);
        modal->findChild<QCheckBox*>(QStringLiteral("AppendBox"))->setChecked(append);
        modal->findChild<QCheckBox*>(QStringLiteral("NoContactBox"))->setChecked(noContact);
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("InputNumElemButton")),
                          Qt::LeftButton);
    };
}

TModalDriver::TStep NetSizeDialog(const QString& count)
{
    return [=](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("InputParmEdit"));
        edit->setFocus();
        QTest::keyClicks(edit, count);
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("InputParmButton")), Qt::LeftButton);
    };
}

// Trains the current network for a few passes, so that it holds work no file has.
void TrainALittle()
{
    if (LearnPattern.Count() == 0)
        LearnPattern.Add(TPatternElem{1, SensorReading{0.5f, 0.1f, 0.1f}});
    for (int pass = 0; pass < 3; ++pass)
        RecognitionSystem.LearnPass();
}
} // namespace

void SampleSetTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
    // The settings of a test run stay apart from the user's and from every other test program's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
    ProgramSettings().clear();
}

void SampleSetTest::init()
{
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    SetRandomState(InitialRandomState);
    Window = new TMainForm;
    Window->show();
    // Shortcuts such as Ctrl+Z reach only an active window.
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window));
    QCOMPARE(RecognitionSystem.NewNet(4), 0);
}

void SampleSetTest::cleanup()
{
    delete Window; // deleting skips the close questions
    Window = nullptr;
    QSettings().clear();
}

void SampleSetTest::ClosingAfterLabellingANamedSetAsksAndUndoRestoresItByteForByte()
{
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("net.img").toStdString()), 0);
    LearnPattern.Generate(4);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("named.pat").toStdString()), 0);
    const QByteArray saved = Bytes(TempPath("named.pat"));

    // A sample labelled by hand, as the user does it: the button, then Enter in the dialog.
    Peg.ReportedState = ContactState::LeftOnePoint;
    {
        TModalDriver driver;
        driver.Then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
        QTest::mouseClick(Find<QPushButton>(Window, "LearnButton"), Qt::LeftButton);
        QCOMPARE(driver.Pending(), 0u);
    }
    QCOMPARE(LearnPattern.Count(), 5u);

    // The set has a file, yet closing asks about it; Cancel keeps the window and the sample.
    QStringList asked;
    {
        TModalDriver driver;
        driver.Then(Answer(QMessageBox::Cancel, asked));
        QVERIFY(!Window->close());
        QCOMPARE(driver.Pending(), 0u);
    }
    QCOMPARE(asked, QStringList({"Сохранить выборку?"}));
    QVERIFY(Window->isVisible());
    QCOMPARE(LearnPattern.Count(), 5u);

    // Ctrl+Z takes the sample away again: saved, the file is the one from before, byte for byte.
    Press(Window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(LearnPattern.Count(), 4u);
    QVERIFY(!LearnPattern.IsModified());
    QVERIFY(QFile::remove(TempPath("named.pat")));
    Trigger("N10"); // a set with a name is saved without a dialog
    QCOMPARE(Bytes(TempPath("named.pat")), saved);
    // Ctrl+Y does the labelling again, and closing asks again.
    Press(Window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(LearnPattern.Count(), 5u);
    asked.clear();
    {
        TModalDriver driver;
        driver.Then(Answer(QMessageBox::No, asked));
        QVERIFY(Window->close());
        QCOMPARE(driver.Pending(), 0u);
    }
    QCOMPARE(asked, QStringList({"Сохранить выборку?"}));
}

void SampleSetTest::ClosingAsksAboutANamedNetworkTrainedSince()
{
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("net.img").toStdString()), 0);
    TrainALittle();
    QCOMPARE(LearnPattern.SaveToFile(TempPath("set.pat").toStdString()), 0);
    const QByteArray before = Bytes(TempPath("net.img"));
    QStringList asked;
    TModalDriver driver;
    // Yes saves onto the network's own file without a dialog, then the window closes.
    driver.Then(Answer(QMessageBox::Yes, asked));
    QVERIFY(Window->close());
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(asked, QStringList({"Сохранить нейросеть?"}));
    QVERIFY(Bytes(TempPath("net.img")) != before);
    QVERIFY(!RecognitionSystem.IsNetModified());
}

void SampleSetTest::QuestionsBeforeCommandsThatReplace_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("network"); // the network holds the unsaved work, else the set
    QTest::addColumn<int>("answer");
    QTest::newRow("generate, cancel") << "N11" << false << int(QMessageBox::Cancel);
    QTest::newRow("generate, no") << "N11" << false << int(QMessageBox::No);
    QTest::newRow("open set, cancel") << "N9" << false << int(QMessageBox::Cancel);
    QTest::newRow("open set, no") << "N9" << false << int(QMessageBox::No);
    QTest::newRow("open network, cancel") << "FileOpenItem" << true << int(QMessageBox::Cancel);
    QTest::newRow("open network, no") << "FileOpenItem" << true << int(QMessageBox::No);
    QTest::newRow("new network, cancel") << "FileNewItem" << true << int(QMessageBox::Cancel);
    QTest::newRow("new network, no") << "FileNewItem" << true << int(QMessageBox::No);
}

void SampleSetTest::QuestionsBeforeCommandsThatReplace()
{
    QFETCH(QString, command);
    QFETCH(bool, network);
    QFETCH(int, answer);
    // Files to open, and unsaved work in the object the command replaces.
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("other.img").toStdString()), 0);
    LearnPattern.Generate(2);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("other.pat").toStdString()), 0);
    QCOMPARE(RecognitionSystem.NewNet(4), 0);
    LearnPattern.Generate(6);
    if (network)
    {
        TrainALittle();
        QCOMPARE(LearnPattern.SaveToFile(TempPath("kept.pat").toStdString()), 0);
    }
    const TRecognitionNet* net = RecognitionSystem.GetNet();
    const std::string samples = LearnPattern.Format();

    QStringList asked;
    TModalDriver driver;
    if (command == QStringLiteral("N11"))
        driver.Then(GenerateDialog(QStringLiteral("3"), false, false));
    if (command == QStringLiteral("FileNewItem"))
        driver.Then(NetSizeDialog(QStringLiteral("7")));
    driver.Then(Answer(static_cast<QMessageBox::StandardButton>(answer), asked));
    if (answer == QMessageBox::No && command == QStringLiteral("N9"))
        driver.Then(ChooseInFileDialog(TempPath("other.pat")));
    if (answer == QMessageBox::No && command == QStringLiteral("FileOpenItem"))
        driver.Then(ChooseInFileDialog(TempPath("other.img")));
    Trigger(command.toLatin1().constData());
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(asked, QStringList({network ? "Сохранить нейросеть?" : "Сохранить выборку?"}));

    const bool replaced = answer == QMessageBox::No;
    if (network)
    {
        QCOMPARE(RecognitionSystem.GetNet() != net, replaced);
        QCOMPARE(LearnPattern.Format(), samples);
        return;
    }
    QCOMPARE(RecognitionSystem.GetNet(), net);
    QCOMPARE(LearnPattern.Format() != samples, replaced);
    if (replaced)
    {
        // The set the user let go is one undo away.
        Press(Window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(LearnPattern.Format(), samples);
    }
}

void SampleSetTest::NoQuestionWhenNothingIsUnsaved_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("generate") << "N11";
    QTest::newRow("open set") << "N9";
    QTest::newRow("open network") << "FileOpenItem";
    QTest::newRow("new network") << "FileNewItem";
}

void SampleSetTest::NoQuestionWhenNothingIsUnsaved()
{
    QFETCH(QString, command);
    // A network never trained and a set as its file holds it lose nothing.
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("other.img").toStdString()), 0);
    QCOMPARE(RecognitionSystem.NewNet(4), 0);
    LearnPattern.Generate(2);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("other.pat").toStdString()), 0);
    QStringList asked;
    TModalDriver driver;
    if (command == QStringLiteral("N11"))
        driver.Then(GenerateDialog(QStringLiteral("3"), false, false));
    else if (command == QStringLiteral("FileNewItem"))
        driver.Then(NetSizeDialog(QStringLiteral("7")));
    else
        driver.Then(
            ChooseInFileDialog(TempPath(command == QStringLiteral("N9") ? "other.pat" : "other.img")));
    driver.Then(Answer(QMessageBox::Cancel, asked)); // a question would land here
    Trigger(command.toLatin1().constData());
    QCOMPARE(driver.Pending(), 1u);
    QVERIFY(asked.isEmpty());
}

void SampleSetTest::GenerationAddsAndDrawsNoContactOnRequest()
{
    LearnPattern.Generate(5);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("five.pat").toStdString()), 0);
    LearnPattern.Add(TPatternElem{2, SensorReading{0.25f, 0.5f, 0.75f}}); // unsaved, yet nothing is lost
    const std::vector<TPatternElem> before = LearnPattern.Samples();
    {
        QStringList asked;
        TModalDriver driver;
        driver.Then(GenerateDialog(QStringLiteral("400"), true, true));
        driver.Then(Answer(QMessageBox::Cancel, asked));
        Trigger("N11");
        QCOMPARE(driver.Pending(), 1u);
    }
    QCOMPARE(LearnPattern.Count(), 406u);
    QCOMPARE(LearnPattern.GetFileName(), TempPath("five.pat").toStdString());
    for (std::size_t i = 0; i < before.size(); ++i)
        QCOMPARE(LearnPattern.Samples()[i].Reading.Fx, before[i].Reading.Fx);
    int noContact = 0;
    for (std::size_t i = before.size(); i < LearnPattern.Count(); ++i)
        noContact += LearnPattern.Samples()[i].Label == NoContactClass;
    QVERIFY2(noContact > 40 && noContact < 130, qPrintable(QString::number(noContact)));
    // One undo takes all that was added.
    Press(Window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(LearnPattern.Count(), 6u);
}

void SampleSetTest::WindowShowsEveryRowWithTheNetworksAnswer()
{
    SensorErrors.SetMistakes(30, 30, 30);
    LearnPattern.Generate(300, {true, false});
    LearnPattern.Add(TPatternElem{9, SensorReading{0.5f, 0.5f, 0.5f}}); // a label that is no class
    TSampleSetForm* form = OpenSamplesWindow();
    TSampleSetModel* model = form->Model();
    QCOMPARE(model->rowCount(), 301);
    QCOMPARE(model->columnCount(), 6);
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Ответ сети"));
    const QModelIndex first = model->index(0, 0);
    QCOMPARE(first.data().toInt(), 1);
    const TPatternElem& sample = LearnPattern.Samples()[0];
    QCOMPARE(model->index(0, 2).data().toString(), QString::number(double(sample.Reading.Fx), 'f', 6));
    QCOMPARE(model->index(0, 4).data().toString(), QString::number(double(sample.Reading.My), 'f', 6));

    TRecognitionNet& net = *RecognitionSystem.GetNet();
    int mismatches = 0;
    for (int row = 0; row < 300; ++row)
    {
        const TPatternElem& elem = LearnPattern.Samples()[static_cast<std::size_t>(row)];
        net.SetInput(elem.Reading);
        const ContactClass answer = net.Recognize();
        const bool differs = answer != elem.Label;
        const QString answerText = model->index(row, 5).data().toString();
        QVERIFY2(answerText.endsWith(QString::fromUtf8(ContactClassName(answer))), qPrintable(answerText));
        QCOMPARE(model->index(row, 5).data(TSampleSetModel::MismatchRole).toBool(), differs);
        QCOMPARE(model->index(row, 5).data(Qt::BackgroundRole).isValid(), differs);
        QCOMPARE(answerText.startsWith(QStringLiteral("≠")), differs);
        mismatches += differs;
    }
    QVERIFY(mismatches > 0 && mismatches < 300); // an untrained network gets some right and some wrong
    QCOMPARE(model->index(300, 1).data().toString(), QStringLiteral("9"));
    QVERIFY(!model->index(300, 5).data(TSampleSetModel::MismatchRole).toBool());

    // Training changes the answers the window shows.
    LearnPattern.Clear();
    for (int i = 0; i < 20; ++i)
        AddSample(4, 0.9f, 0.9f, 0.9f);
    form->Refresh();
    for (int pass = 0; pass < 200; ++pass)
        RecognitionSystem.LearnPass();
    Window->Views()->TrainingPass();
    QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("Заклинивание"));
}

void SampleSetTest::FilterShowsOneClassAndCountsStayWhole()
{
    for (const int label : {0, 1, 1, 3, 3, 3, 4, 7})
        AddSample(label, 0.1f * static_cast<float>(label), 0.0f, 0.0f);
    TSampleSetForm* form = OpenSamplesWindow();
    auto* filter = Find<QComboBox>(form, "FilterBox");
    auto* counts = Find<QLabel>(form, "CountsLabel");
    QCOMPARE(form->Model()->rowCount(), 8);
    const QString all = counts->text();
    QVERIFY2(all.contains(QStringLiteral("Примеров: 8")) && all.contains(QStringLiteral("Двухточка: 3")) &&
                 all.contains(QStringLiteral("Одноточка: 0")) &&
                 all.contains(QStringLiteral("другие метки: 1")),
             qPrintable(all));
    filter->setCurrentIndex(filter->findData(3));
    QCOMPARE(form->Model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(form->Model()->index(row, 1).data().toString(), QStringLiteral("Двухточка"));
    QCOMPARE(form->Model()->index(0, 0).data().toInt(), 4); // the sample keeps its number in the set
    QCOMPARE(counts->text(), all);
    filter->setCurrentIndex(filter->findData(TSampleSetModel::AllClasses));
    QCOMPARE(form->Model()->rowCount(), 8);
}

void SampleSetTest::DeleteAndRelabelSelectedRowsAndUndoThem()
{
    for (int i = 0; i < 6; ++i)
        AddSample(i % 5, static_cast<float>(i), 0.0f, 0.0f);
    const std::string before = LearnPattern.Format();
    TSampleSetForm* form = OpenSamplesWindow();
    auto* view = Find<QTableView>(form, "SamplesView");

    SelectRows(form, {1, 4});
    QCOMPARE(form->SelectedSamples(), (std::vector<std::uint32_t>{1, 4}));
    view->setFocus();
    Press(view, Qt::Key_Delete);
    QCOMPARE(LearnPattern.Count(), 4u);
    QCOMPARE(form->Model()->rowCount(), 4);
    QCOMPARE(form->Model()->index(1, 2).data().toString(), QStringLiteral("2.000000"));
    QVERIFY(form->SelectedSamples().empty());

    SelectRows(form, {0, 3});
    auto* labels = Find<QComboBox>(form, "LabelBox");
    labels->setCurrentIndex(labels->findData(JammingClass));
    QTest::mouseClick(Find<QPushButton>(form, "RelabelButton"), Qt::LeftButton);
    QCOMPARE(LearnPattern.Samples()[0].Label, JammingClass);
    QCOMPARE(LearnPattern.Samples()[3].Label, JammingClass);
    QCOMPARE(form->Model()->index(3, 1).data().toString(), QStringLiteral("Заклинивание"));
    QCOMPARE(form->SelectedSamples(), (std::vector<std::uint32_t>{0, 3})); // still selected

    // Ctrl+Z in the window undoes the relabelling, then the deletion.
    Press(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(LearnPattern.Samples()[0].Label, NoContactClass);
    QCOMPARE(form->Model()->index(0, 1).data().toString(), QStringLiteral("Нет контакта"));
    Press(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(LearnPattern.Format(), before);
    QCOMPARE(form->Model()->rowCount(), 6);
    Press(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form->Model()->rowCount(), 4);

    // With nothing selected the buttons change nothing.
    view->clearSelection();
    QTest::mouseClick(Find<QPushButton>(form, "DeleteButton"), Qt::LeftButton);
    QCOMPARE(LearnPattern.Count(), 4u);
}

void SampleSetTest::SelectedSamplesAreRingedOnTheMap()
{
    for (int i = 0; i < 10; ++i)
        AddSample(i % 5, 0.1f * static_cast<float>(i), -0.05f * static_cast<float>(i), 0.0f);
    Trigger("ViewMapItem");
    TDecisionMapForm* map = Window->Views()->Map();
    map->FinishNow();
    auto* mapView = Find<TDecisionMapView>(map, "MapView");
    QVERIFY(mapView->Marks().empty());

    TSampleSetForm* form = OpenSamplesWindow();
    SelectRows(form, {2, 7});
    QCOMPARE(mapView->Marks().size(), 2u);
    QCOMPARE(mapView->Marks()[0], QPointF(double(0.2f), double(-0.1f)));
    QCOMPARE(mapView->Marks()[1], QPointF(double(0.7f), double(-0.35f)));
    // The marks are drawn: a pixel of the ring's black differs from the picture without them.
    const QImage marked = mapView->grab().toImage();
    SelectRows(form, {});
    QVERIFY(mapView->Marks().empty());
    QVERIFY(mapView->grab().toImage() != marked);

    // They outlive a new map and leave with the window.
    SelectRows(form, {5});
    map->Refresh();
    map->FinishNow();
    QCOMPARE(mapView->Marks().size(), 1u);
    form->close();
    QVERIFY(mapView->Marks().empty());
}

void SampleSetTest::ConfusionCellSelectsItsSamplesAndRingsThem()
{
    // Forty samples spread over the plane, eight of each label: the untrained network confuses them.
    for (int i = 0; i < 40; ++i)
        AddSample(i % 5, 0.07f * static_cast<float>(i) - 1.4f, 0.9f - 0.05f * static_cast<float>(i),
                  static_cast<float>(i % 3) * 0.3f - 0.3f);
    // The cells as the network answers each sample alone, and the fullest cell off the diagonal, or
    // on it where the network makes no mistake.
    std::vector<std::uint32_t> cells[ContactClassCount][ContactClassCount];
    TRecognitionNet* net = RecognitionSystem.GetNet();
    for (std::uint32_t i = 0; i < LearnPattern.Count(); ++i)
    {
        net->SetInput(LearnPattern.Samples()[i].Reading);
        cells[LearnPattern.Samples()[i].Label][net->Recognize()].push_back(i);
    }
    int label = 0, answer = 0, emptyLabel = -1, emptyAnswer = -1;
    for (int row = 0; row < ContactClassCount; ++row)
        for (int column = 0; column < ContactClassCount; ++column)
        {
            const std::size_t size = cells[row][column].size();
            const bool better = (row != column) > (label != answer) ||
                                ((row != column) == (label != answer) && size > cells[label][answer].size());
            if (better)
                label = row, answer = column;
            if (size == 0)
                emptyLabel = row, emptyAnswer = column;
        }
    QVERIFY(!cells[label][answer].empty());
    QVERIFY2(emptyLabel >= 0, "a net that answers every class for every label leaves no cell empty");

    Trigger("ViewEvaluationItem");
    TEvaluationForm* evaluation = Window->Views()->Evaluation();
    auto* matrix = Find<QTableWidget>(evaluation, "ConfusionTable");
    const auto click = [&](int row, int column) {
        const QRect cell = matrix->visualItemRect(matrix->item(row, column));
        QTest::mouseClick(matrix->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    click(label, answer);

    // "Выборка" opens on the label's class with the cell's samples selected, and the map rings them.
    TSampleSetForm* form = Window->Views()->Samples();
    QVERIFY(form->isVisible());
    QCOMPARE(form->SelectedSamples(), cells[label][answer]);
    QCOMPARE(Find<QComboBox>(form, "FilterBox")->currentData().toInt(), label);
    TDecisionMapForm* map = Window->Views()->Map();
    QVERIFY(map->isVisible());
    map->FinishNow();
    auto* mapView = Find<TDecisionMapView>(map, "MapView");
    QCOMPARE(mapView->Marks().size(), cells[label][answer].size());
    const SensorReading first = LearnPattern.Samples()[cells[label][answer].front()].Reading;
    QCOMPARE(mapView->Marks().front(), QPointF(double(first.Fx), double(first.Fz)));

    // An empty cell selects nothing, and nothing is ringed.
    click(emptyLabel, emptyAnswer);
    QVERIFY(form->SelectedSamples().empty());
    QVERIFY(mapView->Marks().empty());

    // The check set's samples are not in the set the windows show: its cells leave the selection alone.
    click(label, answer);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("check.pat").toStdString()), 0);
    QCOMPARE(evaluation->LoadCheckSet(TempPath("check.pat")), 0);
    click(emptyLabel, emptyAnswer);
    QCOMPARE(form->SelectedSamples(), cells[label][answer]);
    QCOMPARE(mapView->Marks().size(), cells[label][answer].size());
}

void SampleSetTest::DeletingEverySampleTrainsWithTheEmptySetMessage()
{
    for (int i = 0; i < 5; ++i)
        AddSample(i, 0.2f * static_cast<float>(i), 0.1f, 0.0f);
    TSampleSetForm* form = OpenSamplesWindow();
    SelectRows(form, {0, 1, 2, 3, 4});
    QTest::mouseClick(Find<QPushButton>(form, "DeleteButton"), Qt::LeftButton);
    QCOMPARE(LearnPattern.Count(), 0u);
    QCOMPARE(form->Model()->rowCount(), 0);
    QVERIFY(Find<QLabel>(form, "CountsLabel")->text().startsWith(QStringLiteral("Примеров: 0.")));

    QString shown;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        QVERIFY(dialog != nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AutoLearnButton")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->AutoLearnTimer->isActive(), 10000);
        shown = dialog->findChild<QLabel*>(QStringLiteral("AutoLearnLabel"))->text();
        dialog->close();
    });
    Trigger("N3");
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(shown, QStringLiteral("В выборке нет примеров для обучения"));
    QVERIFY(!RecognitionSystem.IsNetModified());
}

void SampleSetTest::LabellingWithoutPreselectionWaitsForAChoiceAndIsRemembered()
{
    auto* setting = Find<QAction>(Window, "NoPreselectionItem");
    QVERIFY(setting->isCheckable());
    QVERIFY(!setting->isChecked()); // off by default: the class of the scene is preselected
    setting->trigger();
    QVERIFY(setting->isChecked());

    Peg.ReportedState = ContactState::LeftTwoPoint;
    bool noneChecked = false;
    bool waits = false;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        noneChecked = true;
        for (QRadioButton* item : modal->findChildren<QRadioButton*>())
            noneChecked = noneChecked && !item->isChecked();
        auto* choose = modal->findChild<QPushButton*>(QStringLiteral("ChooseButton"));
        QTest::keyClick(modal, Qt::Key_Return); // Enter takes no class yet
        waits = modal->isVisible() && !choose->isEnabled();
        modal->findChild<QRadioButton*>(QStringLiteral("LearnItem1"))->click();
        QTest::mouseClick(choose, Qt::LeftButton);
        if (modal->isVisible())
            modal->close(); // a dialog that took no class ends the test instead of blocking it
    });
    QTest::mouseClick(Find<QPushButton>(Window, "LearnButton"), Qt::LeftButton);
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY(noneChecked);
    QVERIFY(waits);
    QCOMPARE(LearnPattern.Count(), 1u);
    QCOMPARE(LearnPattern.Samples()[0].Label, ChamferClass);

    // The next start remembers the setting.
    delete Window;
    Window = new TMainForm;
    QVERIFY(Find<QAction>(Window, "NoPreselectionItem")->isChecked());
}

QTEST_MAIN(SampleSetTest)
#include "SampleSetTest.moc"
