/*
 * Drives the main window's view windows offscreen and compares what they show with answers
 * computed apart from them, mostly by one Recognize call per reading. Each test starts from a
 * fresh main window, cleared global state and a small random network, changes the globals
 * directly, and then tells the views through calls such as NetworkChanged or SamplesChanged. The
 * windows can work in timer slices, so a test either calls the slices by hand with a budget of 0
 * or calls FinishNow before it compares numbers or pixels. Modal dialogs are answered by a driver
 * that has to be given its steps before the click that opens them. The network is shared by the
 * windows and the tests, so each Recognize in a test also replaces the outputs its layers hold.
 */
#include <QAction>
#include <QBarSet>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "FindChild.h"
#include "ModalDriver.h"
#include "app/ClassColors.h"
#include "app/DecisionMapForm.h"
#include "app/DecisionMapView.h"
#include "app/EvaluationForm.h"
#include "app/Main.h"
#include "app/ReadingsForm.h"
#include "app/ViewWindows.h"
#include "common/Random.h"
#include "net/DecisionMap.h"
#include "net/Layer.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/ForceSensor.h"
#include "scene/Peg.h"

// The windows of the menu "&Вид" driven offscreen: their numbers against the network's own answers,
// their pixels against the class colours, and their updates from the main window's commands, the
// training dialog and the recognition tick.
class ViewsTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test finds the private slots by name: initTestCase runs once before the tests, while init
    // and cleanup run around each test, and around each data row of a test that has rows.
    void initTestCase();
    void init();
    void cleanup();

    void ViewMenuSitsBetweenSettingsAndHelp();
    void EvaluationMatchesOneRecognizePerSample();
    void EvaluationOfASetWithoutClassesSaysSo();
    void CheckSetIsReadApartFromTheTrainingSet();
    void CheckSetThatCannotBeReadWarnsAndKeepsTheOldOne();
    void TrainingPassesAddPointsToBothCurves();
    void NewNetworkStartsTheCurvesAgain();
    void MapPixelsShowTheNetworksClasses();
    void MapPointsAreColouredByLabelAndMarkedWhenWrong();
    void MapThinsALargeSetEvenly();
    void MapAxesStayApartAndFollowTheSpreads();
    void MapIsComputedInSlicesAndStartsOverAfterAChange();
    void EvaluationIsClassifiedInSlicesAndStartsOverAfterAChange();
    void MapTakesTheWidestSpreads();
    void MapMarkerFollowsTheRecognitionTick();
    void MapSavesAWholePngOrNothing();
    void MapSavedOnAFullDiskSaysSoInRussian();
    // The suffix _data ties this slot to MapTickLabelsAreWhole: Qt Test calls it to fill the table
    // and then runs the test once per row.
    void MapTickLabelsAreWhole_data();
    void MapTickLabelsAreWhole();
    void ReadingsShowTheTickReadingStatesAndOutputs();
    void ReadingsStripKeepsTheLastFiveSeconds();

  private:
    // The label is stored in 8 bits, so it must lie between -128 and 127. It is not checked
    // against the classes, which lets the tests add labels such as 9 or -1 on purpose.
    static void AddSample(TLearnPattern& set, int label, float fx, float fz, float my)
    {
        TPatternElem elem;
        elem.Label = static_cast<std::int8_t>(label);
        elem.Reading = {fx, fz, my};
        set.Add(elem);
    }
    // The class of one reading the way the recognition tick finds it.
    static ContactClass OneByOne(const SensorReading& reading)
    {
        // This is the shared network and not a copy. The call gives the class under the present
        // weights, so an expected value has to be computed after the last training pass or NewNet
        // and before the next one.
        TRecognitionNet& net = *RecognitionSystem.GetNet();
        net.SetInput(reading);
        return net.Recognize();
    }
    // Shows the map and completes its computation, so the caller may read pixels at once. Tests
    // that watch the map being computed step by step open it themselves instead. Samples, spreads
    // and the network must be set before this call or be announced to the views after it.
    TDecisionMapForm* ShownMap()
    {
        TDecisionMapForm* map = Window->Views()->Map();
        map->show();
        map->FinishNow();
        return map;
    }

    // Holds the files the tests write; the directory is removed together with the test object.
    QTemporaryDir Folder;
    // Valid only between init and cleanup. The view windows are reached through it, so pointers to
    // them must not be kept from one test to the next.
    TMainForm* Window = nullptr;
};

// Makes the temporary folder the current directory, so that a file written under a relative name
// lands there and not in the folder the tests were started from.
void ViewsTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
}

void ViewsTest::init()
{
    // These globals outlive the main window, so a sample or spread left by one test would change
    // the counts of the next. They are reset before the window is built, which then starts from
    // the cleared values.
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
    // A small network answers quickly; its random weights give it several classes over the space.
    QCOMPARE(RecognitionSystem.NewNet(12), 0);
    // NewNet was called on the recognition system directly and not through a menu command, so the
    // views have to be told that the network is another one.
    Window->Views()->NetworkChanged();
}

// Qt Test calls this after a failed test too, so the old window is gone before init creates the
// next one. The pointer is cleared because the member lives on between tests.
void ViewsTest::cleanup()
{
    delete Window;
    Window = nullptr;
}

// Compares the whole list of menu titles, so a missing, extra or moved menu fails as well as a
// wrong place of the view menu.
void ViewsTest::ViewMenuSitsBetweenSettingsAndHelp()
{
    QStringList titles;
    for (QAction* menu : Window->menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles, QStringList({QStringLiteral("&Файл"), QStringLiteral("&Обучение"),
                                  QStringLiteral("&Настройки"), QStringLiteral("&Вид"),
                                  QStringLiteral("Язык / &Language"), QStringLiteral("&Помощь")}));
    // The central area has a fixed expected size, so a change to the menu bar must not take room
    // from it.
    QCOMPARE(Window->centralWidget()->size(), QSize(471, 257));

    const std::pair<const char*, const char*> items[] = {
        {"ViewEvaluationItem", "Проверка сети"},
        {"ViewMapItem", "Карта решений"},
        {"ViewNetworkItem", "Устройство сети"},
        {"ViewReadingsItem", "Показания датчика"},
    };
    // The pointer found after the first use is used again after close(). That holds only while
    // closing a view window hides it without deleting it.
    for (const auto& [name, title] : items)
    {
        Find<QAction>(Window, name)->trigger();
        QWidget* shown = nullptr;
        // The window is looked up among the visible top-level widgets by its title, so the test
        // depends on what the user sees and not on an accessor of the views.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title))
                shown = widget;
        QVERIFY2(shown != nullptr, title);
        // A second use shows the same window again.
        shown->close();
        Find<QAction>(Window, name)->trigger();
        QVERIFY(shown->isVisible());
    }
}

void ViewsTest::EvaluationMatchesOneRecognizePerSample()
{
    // Readings spread over the space, every class as a label, and labels that are no class.
    SetRandomState(InitialRandomState);
    // RandomBelow(200) gives 0 to 199, so a component runs from -0.5 to 1.49 in steps of 0.01. The
    // label is 9 for i = 6, 13, up to 55, which makes 8 of the 60 samples; the other 52 share the
    // labels 0 to 4. With the sample labelled -1 below, 9 samples are to be skipped.
    for (int i = 0; i < 60; ++i)
    {
        const float fx = static_cast<float>(RandomBelow(200)) / 100.0f - 0.5f;
        const float fz = static_cast<float>(RandomBelow(200)) / 100.0f - 0.5f;
        const float my = static_cast<float>(RandomBelow(200)) / 100.0f - 0.5f;
        AddSample(LearnPattern, i % 7 == 6 ? 9 : i % 5, fx, fz, my);
    }
    AddSample(LearnPattern, -1, 0.0f, 0.0f, 0.0f);
    Window->Views()->SamplesChanged();
    // Rows are the labels and columns the recognised classes, the same layout as the table in the
    // window. Swapping them would exchange precision and recall.
    int counts[ContactClassCount][ContactClassCount] = {};
    int skipped = 0, correct = 0, classified = 0;
    for (const TPatternElem& elem : LearnPattern.Samples())
    {
        // A label outside the classes would index past the array, so it is counted as skipped
        // before the matrix is touched.
        if (!IsContactClass(elem.Label))
        {
            ++skipped;
            continue;
        }
        const ContactClass recognised = OneByOne(elem.Reading);
        ++counts[elem.Label][recognised];
        ++classified;
        correct += recognised == elem.Label ? 1 : 0;
    }

    TEvaluationForm* window = Window->Views()->Evaluation();
    window->show();
    auto* matrix = Find<QTableWidget>(window, "ConfusionTable");
    auto* classes = Find<QTableWidget>(window, "ClassTable");
    for (int label = 0; label < ContactClassCount; ++label)
    {
        QCOMPARE(matrix->verticalHeaderItem(label)->text(), ClassName(label));
        QCOMPARE(matrix->horizontalHeaderItem(label)->text(), ClassName(label));
        // The row sum is the number of samples with this label, and the column sum is how often
        // the network gave this class. Both pass through the same diagonal cell.
        int support = 0, recognisedAs = 0;
        for (int column = 0; column < ContactClassCount; ++column)
        {
            QCOMPARE(matrix->item(label, column)->text(), QString::number(counts[label][column]));
            support += counts[label][column];
            recognisedAs += counts[column][label];
        }
        QCOMPARE(classes->item(label, 0)->text(), QString::number(support));
        // Recall divides the diagonal by the row sum and precision divides it by the column sum.
        // With 7 on the diagonal, 10 in the row and 14 in the column, recall is 70.0 and precision
        // 50.0. A sum of 0 has no ratio, so a dash is expected in place of a division by zero.
        const QString recall = support == 0 ? QStringLiteral("—")
                                            : QString::number(100.0 * counts[label][label] / support, 'f', 1);
        const QString precision = recognisedAs == 0
                                      ? QStringLiteral("—")
                                      : QString::number(100.0 * counts[label][label] / recognisedAs, 'f', 1);
        QCOMPARE(classes->item(label, 1)->text(), precision);
        QCOMPARE(classes->item(label, 2)->text(), recall);
    }
    QCOMPARE(Find<QLabel>(window, "SkippedLabel")->text(),
             QStringLiteral("Пропущено примеров с меткой вне 0–4: %1").arg(skipped));
    // The share is taken of the classified samples only: the skipped ones count neither as right
    // nor as wrong.
    QCOMPARE(Find<QLabel>(window, "AccuracyLabel")->text(),
             QStringLiteral("Верно распознано: %1 % (%2 из %3)")
                 .arg(QString::number(100.0 * correct / classified, 'f', 1))
                 .arg(correct)
                 .arg(classified));

    // The heat map: the fuller a cell's share of its row, the darker it is; an empty cell is white.
    for (int label = 0; label < ContactClassCount; ++label)
        for (int column = 0; column < ContactClassCount; ++column)
        {
            const QColor shade = matrix->item(label, column)->background().color();
            if (counts[label][column] == 0)
                QCOMPARE(shade, QColor(Qt::white));
            else
                QVERIFY(shade.lightness() < 255);
        }
}

// Every sample is skipped here, so each ratio would divide by zero. The window has to say so in
// words and show dashes, with 0 as the support of each class.
void ViewsTest::EvaluationOfASetWithoutClassesSaysSo()
{
    AddSample(LearnPattern, 7, 0.5f, 0.5f, 0.5f);
    AddSample(LearnPattern, -3, 0.1f, 0.2f, 0.3f);
    TEvaluationForm* window = Window->Views()->Evaluation();
    window->show();
    QCOMPARE(Find<QLabel>(window, "AccuracyLabel")->text(),
             QStringLiteral("В выборке нет примеров с метками 0–4"));
    QCOMPARE(Find<QLabel>(window, "SkippedLabel")->text(),
             QStringLiteral("Пропущено примеров с меткой вне 0–4: 2"));
    auto* classes = Find<QTableWidget>(window, "ClassTable");
    for (int label = 0; label < ContactClassCount; ++label)
    {
        QCOMPARE(classes->item(label, 0)->text(), QStringLiteral("0"));
        // Column 0 holds the support, a plain count that stays 0; the columns 1 to 3 have no value
        // to show and hold a dash.
        for (int column = 1; column < 4; ++column)
            QCOMPARE(classes->item(label, column)->text(), QStringLiteral("—"));
    }
    QCOMPARE(window->Shown().Classified(), 0u);
}

void ViewsTest::CheckSetIsReadApartFromTheTrainingSet()
{
    // Two samples with class labels and one with label 8 give 2 classified and 1 skipped. The
    // training set gets a single sample, so the numbers alone tell which of the two sets the
    // window shows.
    TLearnPattern check;
    AddSample(check, 1, 0.6f, 0.08f, 0.12f);
    AddSample(check, 4, 0.55f, 1.0f, 1.0f);
    AddSample(check, 8, 0.0f, 0.0f, 0.0f);
    const QString path = Folder.filePath(QStringLiteral("check.pat"));
    QCOMPARE(check.SaveToFile(path.toStdString()), 0);
    AddSample(LearnPattern, 0, 0.0f, 0.0f, 0.0f);

    TEvaluationForm* window = Window->Views()->Evaluation();
    window->show();
    // The choice stays disabled until a check set has been read, since there is nothing to show
    // for it before that.
    QVERIFY(!Find<QRadioButton>(window, "CheckSetButton")->isEnabled());
    TModalDriver driver;
    // The step is queued before the click, because the click opens a modal dialog and returns only
    // after that dialog has closed. Nothing pending afterwards proves that the dialog really came
    // up.
    driver.Then(ChooseInFileDialog(path));
    QTest::mouseClick(Find<QPushButton>(window, "OpenCheckSetButton"), Qt::LeftButton);
    QCOMPARE(driver.Pending(), 0u);

    QVERIFY(Find<QRadioButton>(window, "CheckSetButton")->isChecked());
    QCOMPARE(window->Shown().Classified(), 2u);
    QCOMPARE(window->Shown().Skipped, 1u);
    QVERIFY(Find<QLabel>(window, "SetLabel")->text().contains(QStringLiteral("check.pat")));
    // Reading the check set must leave the training set's samples and its file name alone; a
    // changed name would show that the file had been read into the wrong set.
    QCOMPARE(LearnPattern.Count(), 1u);
    QVERIFY(LearnPattern.GetFileName().empty());

    QTest::mouseClick(Find<QRadioButton>(window, "TrainingSetButton"), Qt::LeftButton);
    QCOMPARE(window->Shown().Classified(), 1u);
    QCOMPARE(window->Shown().LabelTotal(0), 1u);
}

void ViewsTest::CheckSetThatCannotBeReadWarnsAndKeepsTheOldOne()
{
    TLearnPattern check;
    AddSample(check, 2, 1.0f, 0.53f, 0.05f);
    const QString good = Folder.filePath(QStringLiteral("good.pat"));
    QCOMPARE(check.SaveToFile(good.toStdString()), 0);
    const QString bad = Folder.filePath(QStringLiteral("bad.pat"));
    QFile badFile(bad);
    QVERIFY(badFile.open(QIODevice::WriteOnly));
    // One of the values is not a number, so the reading fails after the file has been opened and
    // begun, a later point than for the missing file further down.
    badFile.write("3\r\n1 0.5 not-a-number 0.1");
    badFile.close();

    TEvaluationForm* window = Window->Views()->Evaluation();
    window->show();
    QCOMPARE(window->LoadCheckSet(good), 0);
    QString warning;
    TModalDriver driver;
    // The steps are used in order: first the file dialog, then the warning that follows the failed
    // reading. The text of the warning is kept so that the file name in it can be checked.
    driver.Then(ChooseInFileDialog(bad)).Then(ClickMessageButton(QMessageBox::Ok, &warning));
    QTest::mouseClick(Find<QPushButton>(window, "OpenCheckSetButton"), Qt::LeftButton);
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(warning.contains(QStringLiteral("bad.pat")), qPrintable(warning));
    QVERIFY(Find<QLabel>(window, "SetLabel")->text().contains(QStringLiteral("good.pat")));
    // The single sample of the good file has label 2, so a total of 1 for that label shows that
    // the set read first is still the one in use.
    QCOMPARE(window->Shown().LabelTotal(2), 1u);
    QVERIFY(window->LoadCheckSet(Folder.filePath(QStringLiteral("missing.pat"))) != 0);
    QCOMPARE(window->Shown().LabelTotal(2), 1u);
}

void ViewsTest::TrainingPassesAddPointsToBothCurves()
{
    // Forty training samples and two check samples fix the denominators below: the training curve
    // moves in steps of 2.5 percent and the check curve can only be at 0, 50 or 100.
    LearnPattern.Generate(40);
    TLearnPattern check;
    AddSample(check, 1, 0.6f, 0.08f, 0.12f);
    AddSample(check, 3, 0.2f, -0.4f, -0.08f);
    const QString path = Folder.filePath(QStringLiteral("check.pat"));
    QCOMPARE(check.SaveToFile(path.toStdString()), 0);
    TEvaluationForm* window = Window->Views()->Evaluation();
    window->show();
    QCOMPARE(window->LoadCheckSet(path), 0);

    // The training dialog as the menu command opens it; each pass adds one point to each curve.
    TModalDriver driver;
    // This runs while the menu command at the end of the test is still waiting in the dialog. The
    // objects captured by reference are alive for that whole time, because trigger() does not
    // return before the dialog closes.
    driver.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->AutoLearnButtonClick();
        for (int pass = 1; pass <= 3; ++pass)
        {
            // The timer's handler is called by hand, so the number of passes is known exactly and
            // does not depend on how fast the machine is.
            dialog->AutoLearnTimerTimer();
            QCOMPARE(window->TrainingSeries()->count(), pass);
            QCOMPARE(window->CheckSeries()->count(), pass);
            // The expected share is counted again after each pass, since the pass has changed the
            // weights. With 25 of 40 right the new point has to be at 62.5.
            int correct = 0;
            for (const TPatternElem& elem : LearnPattern.Samples())
                correct += OneByOne(elem.Reading) == elem.Label ? 1 : 0;
            const QPointF last = window->TrainingSeries()->points().constLast();
            QCOMPARE(last.x(), static_cast<double>(pass));
            QCOMPARE(last.y(), 100.0 * correct / 40.0);
            int checkCorrect = 0;
            for (const TPatternElem& elem : check.Samples())
                checkCorrect += OneByOne(elem.Reading) == elem.Label ? 1 : 0;
            QCOMPARE(window->CheckSeries()->points().constLast().y(), 100.0 * checkCorrect / 2.0);
        }
        // The timer is stopped before the dialog closes, so that no further pass changes the
        // network or adds a point.
        dialog->AutoLearnTimer->stop();
        dialog->close();
    });
    Find<QAction>(Window, "N3")->trigger();
    QCOMPARE(driver.Pending(), 0u);
}

// The dialog is created here and never shown, so WatchTraining is called by hand; without it the
// passes would not reach the evaluation window. No check set is read, which is why the second
// curve stays empty.
void ViewsTest::NewNetworkStartsTheCurvesAgain()
{
    LearnPattern.Generate(10);
    TEvaluationForm* window = Window->Views()->Evaluation();
    window->show();
    TAutoLearnForm dialog(Window);
    Window->Views()->WatchTraining(&dialog);
    dialog.AutoLearnButtonClick();
    dialog.AutoLearnTimerTimer();
    dialog.AutoLearnTimerTimer();
    QCOMPARE(window->TrainingSeries()->count(), 2);
    QCOMPARE(window->CheckSeries()->count(), 0);

    // A command that keeps the network keeps the curves.
    Window->Views()->NetworkChanged();
    QCOMPARE(window->TrainingSeries()->count(), 2);
    QCOMPARE(RecognitionSystem.NewNet(7), 0);
    Window->Views()->NetworkChanged();
    QCOMPARE(window->TrainingSeries()->count(), 0);
    dialog.AutoLearnTimerTimer();
    // The pass number starts again with the curves: the third pass of this dialog is the first for
    // the new network, so its point lies at 1 and not at 3.
    QCOMPARE(window->TrainingSeries()->points().constLast().x(), 1.0);
}

void ViewsTest::MapPixelsShowTheNetworksClasses()
{
    TDecisionMapForm* map = ShownMap();
    auto* view = Find<TDecisionMapView>(map, "MapView");
    const TMapPlane& plane = view->Plane();
    // The expected plane is the default one: 256 by 256 cells, Fx across, Fz up, and the third
    // component My held at 0.
    QCOMPARE(plane.Size, 256u);
    QCOMPARE(plane.XAxis, ForceAxis::Fx);
    QCOMPARE(plane.YAxis, ForceAxis::Fz);
    QCOMPARE(plane.Fixed, 0.0f);

    // Every cell of the class image against one Recognize of its reading.
    const QImage& classes = view->Classes();
    // Counts the cells of each class. With one class over the whole plane a map of a single colour
    // would pass, so at least two classes are required after the loop.
    std::vector<int> seen(ContactClassCount, 0);
    for (std::uint32_t row = 0; row < plane.Size; ++row)
        for (std::uint32_t column = 0; column < plane.Size; ++column)
        {
            const ContactClass expected = OneByOne(MapReading(plane, column, row));
            ++seen[expected];
            // Image rows run downwards and plane rows upwards, so row 0 of the plane is row 255 of
            // the image and row 255 is row 0.
            const QRgb pixel =
                classes.pixel(static_cast<int>(column), static_cast<int>(plane.Size - 1 - row));
            // The cell and the expected class are put into the message, because a bare comparison
            // of two colours would not say where the map is wrong.
            if (pixel != ClassTint(expected).rgb())
                QFAIL(qPrintable(
                    QStringLiteral("cell %1,%2 should show class %3").arg(column).arg(row).arg(expected)));
        }
    QVERIFY2(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }) >= 2,
             "one class everywhere");

    // The window's pixels at cell centres away from the named readings.
    const QImage shown = view->grab().toImage();
    const QRect plot = view->PlotRect();
    // Probes the cells 4, 20, up to 244 in both directions, 256 places in all. The training set is
    // empty in this test, so no sample points cover them.
    for (std::uint32_t row = 4; row < plane.Size; row += 16)
        for (std::uint32_t column = 4; column < plane.Size; column += 16)
        {
            const SensorReading reading = MapReading(plane, column, row);
            const QPointF at =
                view->PixelOf(QPointF(AxisValue(reading, plane.XAxis), AxisValue(reading, plane.YAxis)));
            // The text of a named reading lies to the right of its point. The box left out runs
            // from 10 pixels left of the point to 90 right of it and less than 16 above or below,
            // where the text would hide the tint.
            bool nearLabel = false;
            for (const TMapLabel& label : view->MapLabels())
            {
                const QPointF place = view->PixelOf(label.Value);
                nearLabel = nearLabel ||
                            (std::abs(at.x() - place.x() - 40) < 50 && std::abs(at.y() - place.y()) < 16);
            }
            // Two pixels along the edge of the plot are left out too, where the frame may cover
            // the map.
            if (nearLabel || !plot.adjusted(2, 2, -2, -2).contains(at.toPoint()))
                continue;
            const QColor pixel = shown.pixelColor(static_cast<int>(at.x()), static_cast<int>(at.y()));
            QCOMPARE(pixel.rgb(), ClassTint(OneByOne(reading)).rgb());
        }
}

void ViewsTest::MapPointsAreColouredByLabelAndMarkedWhenWrong()
{
    // Four samples far apart, each labelled with the class the network gives or with another one.
    const SensorReading readings[] = {
        {0.1f, 0.9f, 0.0f}, {0.9f, 0.9f, 0.0f}, {0.1f, -0.3f, 0.0f}, {0.9f, -0.3f, 0.0f}};
    std::vector<bool> wrong;
    for (int i = 0; i < 4; ++i)
    {
        const ContactClass recognised = OneByOne(readings[i]);
        // Samples 0 and 2 get the recognised class and samples 1 and 3 the next one. The remainder
        // wraps class 4 round to 0, so the wrong label is still a class and differs from the right
        // one.
        const int label = i % 2 == 0 ? recognised : (recognised + 1) % ContactClassCount;
        wrong.push_back(label != recognised);
        AddSample(LearnPattern, label, readings[i].Fx, readings[i].Fz, readings[i].My);
    }
    // Label 9 is no class, so its point is drawn but can be neither right nor wrong. It has to
    // appear among the five points without the mark.
    AddSample(LearnPattern, 9, 0.5f, 0.5f, 0.0f);
    TDecisionMapForm* map = ShownMap();
    auto* view = Find<TDecisionMapView>(map, "MapView");
    const std::vector<TMapPoint>& points = view->MapPoints();
    QCOMPARE(points.size(), 5u);
    const QImage shown = view->grab().toImage();
    for (int i = 0; i < 4; ++i)
    {
        // An element of std::vector<bool> is a proxy object, so it is converted to bool before the
        // comparison, which wants the same type on both sides.
        QCOMPARE(points[i].Misclassified, bool(wrong[i]));
        QCOMPARE(points[i].Value, QPointF(readings[i].Fx, readings[i].Fz));
        // A right answer shows the label's colour at the centre, a wrong one the black cross.
        const QPointF at = view->PixelOf(points[i].Value);
        // The My of these readings is 0, the value the map holds fixed, and they lie far enough
        // apart that no other sample is drawn over the centre being read.
        const QColor centre = shown.pixelColor(at.toPoint());
        if (wrong[i])
            QVERIFY2(centre.lightness() < 80, qPrintable(centre.name()));
        else
            QCOMPARE(centre.rgb(), ClassColor(points[i].Label).rgb());
    }
    QVERIFY(!points[4].Misclassified);

    // The named readings are the nominal readings of the five kinds of contact.
    const std::vector<TMapLabel>& labels = view->MapLabels();
    QCOMPARE(labels.size(), 5u);
    const SensorReading jamming = NominalReading(ContactState::LeftJamming);
    QCOMPARE(labels[4].Name, QStringLiteral("Заклинивание"));
    // A named reading is placed by the two components on the axes; its My has no place in this
    // plane.
    QCOMPARE(labels[4].Value, QPointF(jamming.Fx, jamming.Fz));
}

void ViewsTest::MapThinsALargeSetEvenly()
{
    // Every third sample of 10,000 keeps the points below the drawn limit.
    LearnPattern.Generate(10000);
    TDecisionMapForm* map = ShownMap();
    const std::vector<TMapPoint>& points = Find<TDecisionMapView>(map, "MapView")->MapPoints();
    // Taking the samples 0, 3, 6 up to 9999 gives 3334 points, one more than 10,000 / 3 rounded
    // down, because the first sample is taken as well.
    QCOMPARE(points.size(), 3334u);
    QVERIFY(points.size() <= MaxDrawnPoints);
    // The first two points show the step of 3 and the last one, 3333 * 3 = 9999, shows that the
    // thinning reaches the end of the set instead of cutting it off.
    for (const std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(3333)})
    {
        const TPatternElem& sample = LearnPattern.Samples()[i * 3];
        QCOMPARE(points[i].Value, QPointF(sample.Reading.Fx, sample.Reading.Fz));
        QCOMPARE(points[i].Label, int(sample.Label));
        QCOMPARE(points[i].Misclassified, OneByOne(sample.Reading) != sample.Label);
    }
}

// The plane needs three different components: two on the axes and the third held fixed. The test
// follows them from Fx, Fz with My fixed, to Fz, Fx after the swap, to Fz, My with Fx fixed. The
// index in each box is the value of the axis in its enum.
void ViewsTest::MapAxesStayApartAndFollowTheSpreads()
{
    TDecisionMapForm* map = ShownMap();
    auto* view = Find<TDecisionMapView>(map, "MapView");
    auto* xBox = Find<QComboBox>(map, "XAxisBox");
    auto* yBox = Find<QComboBox>(map, "YAxisBox");
    QCOMPARE(Find<QLabel>(map, "FixedLabel")->text(), QStringLiteral("My = 0.000 о. е."));

    // Choosing the vertical axis for the horizontal one swaps them.
    xBox->setCurrentIndex(static_cast<int>(ForceAxis::Fz));
    map->FinishNow();
    QCOMPARE(yBox->currentIndex(), static_cast<int>(ForceAxis::Fx));
    QCOMPARE(view->Plane().XAxis, ForceAxis::Fz);
    QCOMPARE(view->Plane().YAxis, ForceAxis::Fx);
    yBox->setCurrentIndex(static_cast<int>(ForceAxis::My));
    map->FinishNow();
    QCOMPARE(view->Plane().YAxis, ForceAxis::My);
    QCOMPARE(Find<QLabel>(map, "FixedLabel")->text(), QStringLiteral("Fx = 0.000 о. е."));

    // The ranges cover the sensor's readings with some room; wider spreads widen them.
    const TAxisRange quiet = SensorRange(ForceAxis::Fz, 0, 0, 0);
    // The comparison is strict at both ends, so a reading at the very edge of the sensor's range
    // still lies inside the plot and not on its frame.
    QVERIFY(view->Plane().XRange.Min < quiet.Min && view->Plane().XRange.Max > quiet.Max);
    const float quietWidth = view->Plane().XRange.Max - view->Plane().XRange.Min;
    // Only the second spread is raised, the one for Fz, which is on the horizontal axis at this
    // point. The views do not learn of it until SpreadsChanged is called.
    SensorErrors.SetMistakes(0, 60, 0);
    Window->Views()->SpreadsChanged();
    map->FinishNow();
    const TAxisRange noisy = SensorRange(ForceAxis::Fz, 0, 60, 0);
    QVERIFY(noisy.Max > quiet.Max);
    QVERIFY(view->Plane().XRange.Min < noisy.Min && view->Plane().XRange.Max > noisy.Max);
    QVERIFY(view->Plane().XRange.Max - view->Plane().XRange.Min > quietWidth);

    // The slider sets the third component in whole steps from 0.
    auto* slider = Find<QSlider>(map, "FixedSlider");
    // The slider's last step reaches the sensor's maximum or passes it by less than a fiftieth of
    // the range. Whole steps counted from 0 seldom end exactly on the maximum, so the last one is
    // rounded outwards.
    slider->setValue(slider->maximum());
    map->FinishNow();
    const TAxisRange fx = SensorRange(ForceAxis::Fx, 0, 60, 0);
    QVERIFY(view->Plane().Fixed >= fx.Max);
    QVERIFY(view->Plane().Fixed < fx.Max + (fx.Max - fx.Min) / 50.0f);
    const SensorReading corner = MapReading(view->Plane(), 0, 0);
    // The fixed component is Fx now, so each cell's reading carries the slider's value there. Cell
    // 0,0 of the plane is the bottom left pixel, column 0 and row 255 of the image.
    QCOMPARE(corner.Fx, view->Plane().Fixed);
    QCOMPARE(view->Classes().pixel(0, 255), ClassTint(OneByOne(corner)).rgb());
}

void ViewsTest::MapIsComputedInSlicesAndStartsOverAfterAChange()
{
    TDecisionMapForm* map = Window->Views()->Map();
    // The budget is set before the window is shown, because showing it starts the computation.
    map->SetSliceBudget(0);
    map->show();
    auto* view = Find<TDecisionMapView>(map, "MapView");
    auto* status = Find<QLabel>(map, "StatusLabel");
    // With no time to spare a slice computes one point, so a row takes 256 slices.
    QVERIFY(map->IsComputing());
    for (int point = 0; point < 3 * 256; ++point)
        map->SliceTimerTimer();
    QVERIFY(map->IsComputing());
    // Three rows of 256 are 1.17 percent of the map, and the whole-number division gives 1, the
    // same figure as in the status text.
    QCOMPARE(map->Progress(), 3 * 100 / 256);
    QCOMPARE(status->text(), QStringLiteral("Карта вычисляется: 1 %"));

    // Saving now would save the map shown before: it is refused, by the button before any dialog.
    const QString path = Folder.filePath(QStringLiteral("early.png"));
    QString reason;
    QVERIFY(!map->SavePicture(path, &reason));
    QVERIFY2(reason.contains(QStringLiteral("ещё вычисляется")), qPrintable(reason));
    QVERIFY(!QFile::exists(path));
    QString notice;
    TModalDriver driver;
    // The only step queued is the message box: if the button opened the file dialog first, this
    // step would not fit it.
    driver.Then(ClickMessageButton(QMessageBox::Ok, &notice));
    QTest::mouseClick(Find<QPushButton>(map, "SaveButton"), Qt::LeftButton);
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(notice.contains(QStringLiteral("ещё вычисляется")), qPrintable(notice));

    // A new network during the computation starts the map over at once, for the new network.
    QCOMPARE(RecognitionSystem.NewNet(30), 0);
    Window->Views()->NetworkChanged();
    QVERIFY(map->IsComputing());
    QCOMPARE(map->Progress(), 0);
    // FinishNow gets a normal budget again, so that the 65,536 points are not computed one per
    // slice.
    map->SetSliceBudget(15);
    map->FinishNow();
    QVERIFY(!map->IsComputing());
    const TMapPlane& plane = view->Plane();
    // Every fifth row and every third column make 52 * 86 = 4472 cells, enough to find a part of
    // the map left from the old network without checking all of them.
    for (std::uint32_t row = 0; row < plane.Size; row += 5)
        for (std::uint32_t column = 0; column < plane.Size; column += 3)
            QCOMPARE(view->Classes().pixel(static_cast<int>(column), static_cast<int>(plane.Size - 1 - row)),
                     ClassTint(OneByOne(MapReading(plane, column, row))).rgb());
    QVERIFY(map->SavePicture(path));

    // The slider and the spreads start it over too.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] {
                 // The new value is taken from the present one, because a slider signals nothing
                 // when it is set to the value it already has.
                 Find<QSlider>(map, "FixedSlider")->setValue(Find<QSlider>(map, "FixedSlider")->value() + 3);
             },
             [&] {
                 SensorErrors.SetMistakes(20, 20, 20);
                 Window->Views()->SpreadsChanged();
             }})
    {
        map->SetSliceBudget(0);
        map->Refresh();
        for (int point = 0; point < 600; ++point)
            map->SliceTimerTimer();
        QCOMPARE(map->Progress(), 600 * 100 / (256 * 256));
        change();
        QCOMPARE(map->Progress(), 0);
        QVERIFY(map->IsComputing());
    }
    map->SetSliceBudget(15);
    map->FinishNow();
}

// Follows the evaluation through partial work and four kinds of interruption. After each change
// the finished numbers must equal a count made from nothing, so a sample classified by the old
// network or taken from the old set would show up as a difference.
void ViewsTest::EvaluationIsClassifiedInSlicesAndStartsOverAfterAChange()
{
    // Work too large to be done at once: 3000 samples through 18,000 weights.
    QCOMPARE(RecognitionSystem.NewNet(2000), 0);
    Window->Views()->NetworkChanged();
    SensorErrors.SetMistakes(40, 40, 40);
    LearnPattern.Generate(3000);
    TEvaluationForm* window = Window->Views()->Evaluation();
    window->SetSliceBudget(0);
    window->show();
    auto* accuracy = Find<QLabel>(window, "AccuracyLabel");
    // One sample per slice with no time to spare; the label shows the share done.
    QVERIFY(window->IsComputing());
    // The loop makes 299 calls, because showing the window has already done the first slice. That
    // gives 300 samples of 3000, the 10.0 percent in the label.
    for (int sample = 1; sample < 300; ++sample)
        window->SliceTimerTimer();
    QCOMPARE(accuracy->text(), QStringLiteral("Сеть проверяется: 10.0 % примеров…"));
    // The tables hold the samples done so far, not the numbers of the network before.
    QCOMPARE(window->Shown().Classified(), 300u);
    std::uint64_t support = 0;
    for (int label = 0; label < ContactClassCount; ++label)
        support += Find<QTableWidget>(window, "ClassTable")->item(label, 0)->text().toULongLong();
    QCOMPARE(support, 300u);

    // The numbers of the whole set, the same as one Recognize per sample.
    const auto expectOneByOne = [&](const std::vector<TPatternElem>& samples) {
        window->SetSliceBudget(15);
        window->FinishNow();
        QVERIFY(!window->IsComputing());
        TConfusion expected;
        // The label is used as an index without a check, so the samples passed in must all have
        // labels from 0 to 4.
        for (const TPatternElem& elem : samples)
            ++expected.Counts[elem.Label][OneByOne(elem.Reading)];
        for (int label = 0; label < ContactClassCount; ++label)
            for (int column = 0; column < ContactClassCount; ++column)
                QCOMPARE(window->Shown().Counts[label][column], expected.Counts[label][column]);
        QVERIFY(accuracy->text().startsWith(QStringLiteral("Верно распознано: ")));
        window->SetSliceBudget(0);
    };
    expectOneByOne(LearnPattern.Samples());

    // A sample added, a network replaced and a check set read each start the work over.
    window->Refresh();
    for (int sample = 0; sample < 100; ++sample)
        window->SliceTimerTimer();
    AddSample(LearnPattern, 0, 0.0f, 0.0f, 0.0f);
    Window->Views()->SamplesChanged();
    expectOneByOne(LearnPattern.Samples());
    QCOMPARE(window->Shown().Classified(), 3001u);

    window->Refresh();
    for (int sample = 0; sample < 100; ++sample)
        window->SliceTimerTimer();
    QCOMPARE(RecognitionSystem.NewNet(2500), 0);
    Window->Views()->NetworkChanged();
    QVERIFY(window->IsComputing());
    expectOneByOne(LearnPattern.Samples());

    TLearnPattern check;
    SensorErrors.SetMistakes(60, 60, 60);
    check.Generate(500);
    // The samples are copied first, because the set itself is moved into the window and can no
    // longer be relied on afterwards.
    const std::vector<TPatternElem> checkSamples = check.Samples();
    window->Refresh();
    window->SliceTimerTimer();
    window->SetCheckSet(std::move(check));
    expectOneByOne(checkSamples);
    QCOMPARE(window->Shown().Classified(), 500u);

    // A training pass whose sets are not classified yet when the next one comes gives no point; the
    // next pass's points come once both sets are done.
    window->TrainingPass();
    QVERIFY(window->IsComputing());
    window->TrainingPass();
    window->FinishNow();
    QCOMPARE(window->TrainingSeries()->count(), 1);
    QCOMPARE(window->CheckSeries()->count(), 1);
    // The pass that was overtaken still counts: the only point on each curve lies at 2, not at 1,
    // so the curves keep their true distance along the axis.
    QCOMPARE(window->TrainingSeries()->at(0).x(), 2.0);
    QCOMPARE(window->CheckSeries()->at(0).x(), 2.0);

    // A hidden window stops; shown again, it starts over, and the 500 samples of the check set are
    // small enough work to be shown at once.
    window->TrainingPass();
    QVERIFY(window->IsComputing());
    window->hide();
    QVERIFY(!window->IsComputing());
    // The check set needs 500 samples times 2500 * 9 = 22,500 weights, about 11 million products
    // against 54 million at the start of the test. That is done within show(), although the slice
    // budget is still 0.
    window->show();
    QVERIFY(!window->IsComputing());
    QCOMPARE(window->Shown().Classified(), 500u);
}

void ViewsTest::MapTakesTheWidestSpreads()
{
    // A settings file can hold spreads far beyond the dialog's: the ranges grow but stay finite, and
    // the map and the slider still work.
    SensorErrors.SetMistakes(UINT32_MAX, UINT32_MAX, UINT32_MAX);
    TDecisionMapForm* map = ShownMap();
    auto* view = Find<TDecisionMapView>(map, "MapView");
    const TMapPlane& plane = view->Plane();
    QCOMPARE(CheckMapPlane(plane), int(MapOk));
    QVERIFY(plane.XRange.Max > 1e6f);
    auto* slider = Find<QSlider>(map, "FixedSlider");
    // The slider counts in whole steps, so a step too small for such a range would push its limits
    // out of the range of int; they must stay in order.
    QVERIFY(slider->minimum() < slider->maximum());
    slider->setValue(slider->minimum());
    map->FinishNow();
    QVERIFY(std::isfinite(view->Plane().Fixed));
    // Column 255 and row 255 of the plane are the top right pixel, at row 0 of the image.
    QCOMPARE(view->Classes().pixel(255, 0), ClassTint(OneByOne(MapReading(view->Plane(), 255, 255))).rgb());
}

void ViewsTest::MapMarkerFollowsTheRecognitionTick()
{
    TDecisionMapForm* map = ShownMap();
    auto* view = Find<TDecisionMapView>(map, "MapView");
    QVERIFY(!view->Marker());
    // The reported state is set before the tick, and the jog puts the window into motion, so that
    // the tick has a reading to take. Before it there is no reading to mark.
    Peg.ReportedState = ContactState::RightJamming;
    Window->StartJog(MotionCommand::Down);
    Window->RecognizeTimerTimer();
    QVERIFY(view->Marker());
    QCOMPARE(*view->Marker(), QPointF(RecognitionSystem.LastReading.Fx, RecognitionSystem.LastReading.Fz));
    // The marker is drawn over the map where the reading lies.
    const QImage shown = view->grab().toImage();
    const QPointF at = view->PixelOf(*view->Marker());
    // The pixel is taken 8 to the right of the centre, where the marker itself is drawn in black;
    // the tints of the map are not black.
    QCOMPARE(shown.pixelColor(static_cast<int>(at.x() + 8), static_cast<int>(at.y())).rgb(),
             QColor(Qt::black).rgb());
    Window->StopJog();
    QVERIFY(!view->Marker());
}

void ViewsTest::MapSavesAWholePngOrNothing()
{
    TDecisionMapForm* map = ShownMap();
    const QString path = Folder.filePath(QStringLiteral("map.png"));
    QVERIFY(map->SavePicture(path));
    const QImage saved(path);
    // The picture has the size of the view, so it holds the axes and labels too and not only the
    // 256 by 256 class image.
    QCOMPARE(saved.size(), Find<TDecisionMapView>(map, "MapView")->size());

    const QString nowhere = Folder.filePath(QStringLiteral("no-such-folder/map.png"));
    QString reason;
    // The folder does not exist, so the saving has to fail with a reason and must not create
    // anything at that path.
    QVERIFY(!map->SavePicture(nowhere, &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(!QFile::exists(nowhere));
#ifdef Q_OS_UNIX
    // A FIFO is refused, not written through and not replaced by a file.
    const QString fifo = Folder.filePath(QStringLiteral("pipe.png"));
    // Opening a FIFO for writing waits until someone reads from it, so the window must notice the
    // kind of file before opening it, or the test would hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The text from the failure above is cleared, so that it cannot stand for a reason that was
    // not given this time.
    reason.clear();
    QVERIFY(!map->SavePicture(fifo, &reason));
    QVERIFY(!reason.isEmpty());
    // The word struct is needed because the function stat has the same name as the type.
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
#endif

    // Through the button: the dialog, then a warning that names the file.
    QString warning;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(nowhere)).Then(ClickMessageButton(QMessageBox::Ok, &warning));
    QTest::mouseClick(Find<QPushButton>(map, "SaveButton"), Qt::LeftButton);
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(warning.contains(QStringLiteral("no-such-folder")), qPrintable(warning));
}

// Needs a really full disk, so a child process mounts a tiny one over an empty folder and saves
// there. The result comes back in two ways: the exit code tells what happened and the pipe carries
// the reason. Where such a mount is not allowed, the test is skipped.
void ViewsTest::MapSavedOnAFullDiskSaysSoInRussian()
{
#ifdef Q_OS_LINUX
    TDecisionMapForm* map = ShownMap();
    const QString small = Folder.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(small));
    const QString path = small + QStringLiteral("/map.png");
    // A disk of one page, in a mount namespace of a child process of its own, since a process with
    // threads cannot leave its namespace.
    enum : int
    {
        Passed = 0,
        NotPermitted = 77,
        Saved = 1,
        WrongReason = 2,
        LeftSomething = 3,
    };
    QString reason;
    int pipeEnds[2] = {-1, -1};
    // The pipe is made before the fork so that both processes hold its ends.
    QCOMPARE(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    // The child has only the thread that called fork, so a lock held by another thread would never
    // be released; the alarm ends the child after 20 seconds if it hangs. It leaves through _exit,
    // which does not run the destructors and exit handlers copied from the parent.
    if (child == 0)
    {
        ::alarm(20);
        const QByteArray where = QFile::encodeName(small);
        // The order matters: first a namespace of its own, then all mounts made private, so that
        // the small disk does not spread to the rest of the system, and only then the mount
        // itself.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=4k") != 0)
            ::_exit(NotPermitted);
        QString why;
        if (map->SavePicture(path, &why))
            ::_exit(Saved);
        const QByteArray text = why.toUtf8();
        // The text is written before the checks, so the parent can show the reason when one of
        // them fails. It is short enough to fit into the pipe while the parent is still waiting
        // for the child to end.
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], text.constData(), text.size());
        if (!why.contains(QStringLiteral("на диске не осталось места")))
            ::_exit(WrongReason);
        // Hidden entries are listed too, so a half-written temporary file with a leading dot
        // counts as something left behind.
        if (!QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            ::_exit(LeftSomething);
        ::_exit(Passed);
    }
    ::close(pipeEnds[1]);
    QVERIFY(child > 0);
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    char buffer[512] = {};
    // The parent has closed its own writing end, so a child that wrote nothing gives an end of
    // file here and not an endless wait. One byte of the buffer is left as the closing zero.
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    reason = QString::fromUtf8(buffer, got > 0 ? static_cast<int>(got) : 0);
    // A child ended by a signal, such as the alarm, has no exit code and fails the test here
    // before the code is looked at.
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == NotPermitted)
        QSKIP("no private mount namespace for a small disk");
    QVERIFY2(WEXITSTATUS(status) == Passed,
             qPrintable(QStringLiteral("%1: %2").arg(WEXITSTATUS(status)).arg(reason)));
#else
    QSKIP("a small disk is mounted only on Linux");
#endif
}

// The decimals come from the step and not from the value: a step of 0.5 gives one and 0.05 gives
// two, while steps of whole units give none. From the ten-millions on, the rows expect a power of
// ten, with a decimal only where needed: 25,000,000 becomes 2.5 times ten to the seventh.
void ViewsTest::MapTickLabelsAreWhole_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("label");
    QTest::newRow("zero") << 0.0 << 0.5 << QStringLiteral("0.0");
    QTest::newRow("tenths") << -0.5 << 0.5 << QStringLiteral("-0.5");
    QTest::newRow("hundredths") << 0.25 << 0.05 << QStringLiteral("0.25");
    QTest::newRow("whole") << 1500.0 << 500.0 << QStringLiteral("1500");
    QTest::newRow("five digits") << -20000.0 << 10000.0 << QStringLiteral("-20000");
    QTest::newRow("twenty million") << 20000000.0 << 10000000.0 << QStringLiteral("2·10⁷");
    QTest::newRow("a half step") << 25000000.0 << 5000000.0 << QStringLiteral("2.5·10⁷");
    QTest::newRow("negative") << -40000000.0 << 20000000.0 << QStringLiteral("-4·10⁷");
    QTest::newRow("widest spreads") << 2000000000.0 << 1000000000.0 << QStringLiteral("2·10⁹");
}

void ViewsTest::MapTickLabelsAreWhole()
{
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(QString, label);
    QCOMPARE(TickLabel(value, step), label);
    // Every label fits the room beside the plot, in the window's font.
    TDecisionMapForm* map = Window->Views()->Map();
    auto* view = Find<TDecisionMapView>(map, "MapView");
    const QFontMetrics metrics(view->font());
    // The 6 pixels are the gap kept between the label and the plot. The map need not be shown for
    // this, since only its font and layout are used.
    QVERIFY2(metrics.horizontalAdvance(label) < view->PlotRect().left() - 6, qPrintable(label));
}

void ViewsTest::ReadingsShowTheTickReadingStatesAndOutputs()
{
    SensorErrors.SetMistakes(10, 10, 10);
    Window->Views()->ShowReadings();
    TReadingsForm* window = Window->Views()->Readings();
    // The true and the reported state are set to different kinds of contact, so labels that were
    // swapped or filled from the same source would fail.
    Peg.State = ContactState::LeftOnePoint;
    Peg.ReportedState = ContactState::LeftTwoPoint;
    Window->StartJog(MotionCommand::Down);
    Window->RecognizeTimerTimer();
    Window->StopJog();
    // The reading contains random errors from the spreads above and cannot be predicted from the
    // state, so the expected values are taken from the one the tick stored.
    const SensorReading reading = RecognitionSystem.LastReading;
    const float values[3] = {reading.Fx, reading.Fz, reading.My};
    for (int component = 0; component < 3; ++component)
    {
        QCOMPARE(window->Series(component)->count(), 1);
        QCOMPARE(window->Series(component)->at(0).y(), static_cast<double>(values[component]));
    }
    QCOMPARE(Find<QLabel>(window, "StateLabel")->text(),
             QStringLiteral("%1 (%2)").arg(QString::fromUtf8(ContactStateName(ContactState::LeftOnePoint)),
                                           QStringLiteral("Одноточка")));
    QCOMPARE(Find<QLabel>(window, "ReportedLabel")->text(),
             QStringLiteral("%1 (%2)").arg(QString::fromUtf8(ContactStateName(ContactState::LeftTwoPoint)),
                                           QStringLiteral("Двухточка")));
    // This repeats the forward pass of the same reading, so the output layer read below holds the
    // values the bars have to show, whatever ran since the tick.
    const ContactClass recognised = OneByOne(reading);
    QCOMPARE(Find<QLabel>(window, "RecognizedLabel")->text(), ClassName(recognised));

    // The bars hold the outputs of the reading's forward pass, in the class colours.
    const LayerBP* output = RecognitionSystem.GetNet()->GetLayer(2);
    for (int j = 0; j < 6; ++j)
    {
        QCOMPARE(window->OutputBar(j)->at(0),
                 static_cast<double>(output->GetOutput(static_cast<std::uint32_t>(j))));
        // The network has six outputs for five classes, so the last bar has a colour of its own
        // instead of a class colour.
        QCOMPARE(window->OutputBar(j)->color(), j < 5 ? ClassColor(j) : SpareOutputColor());
    }
}

void ViewsTest::ReadingsStripKeepsTheLastFiveSeconds()
{
    TReadingsForm* window = Window->Views()->Readings();
    window->show();
    // The ticks run from 0.00 to 7.00 seconds, 701 of them, 2 seconds more than the strip keeps,
    // so old points must have been dropped.
    for (int tick = 0; tick <= 700; ++tick)
        window->RecognitionTick(tick * 0.01, RecognitionSystem.Recognize());
    for (int component = 0; component < 3; ++component)
    {
        const QLineSeries* strip = window->Series(component);
        // Times on the strip are relative to the newest tick, which lies at 0. The small tolerance
        // allows for rounding, and 0.011 is just over one tick, so the oldest point kept may be at
        // most about one tick inside the limit.
        QVERIFY(strip->at(0).x() >= -5.0 - 1e-9);
        QVERIFY(strip->at(0).x() < -5.0 + 0.011);
        QCOMPARE(strip->points().constLast().x(), 0.0);
        // The ticks 200 to 700 are 501 points. Rounding may put the one at exactly 5 seconds just
        // outside, which leaves 500.
        QVERIFY(strip->count() >= 500 && strip->count() <= 501);
    }
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in a .cpp file and not in a header.
QTEST_MAIN(ViewsTest)
#include "ViewsTest.moc"
