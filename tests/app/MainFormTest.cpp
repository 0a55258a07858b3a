#include <QAction>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ModalDriver.h"
#include "app/FileMessages.h"
#include "app/JogButton.h"
#include "app/Main.h"
#include "app/PaintBox.h"
#include "net/Layer.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

// The main window as the user meets it: jogging with the mouse, the scene image, the menu commands
// with their file dialogs and warnings, the close questions and the training dialog.
class MainFormTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void StartsIdleWithFixedLayoutAndMenus();
    void HoldingDownMovesThePegUntilRelease();
    void AnyMouseButtonJogsButKeysDoNot();
    void ModeGroupSelectsTheStepMode();
    void DefaultPoseIsDrawnOnTheSceneImage();
    void TwoPointContactShowsRedSideAndCircle();
    void StepTickAtRestLeavesTheImageAsItWas();
    void CloseQuestions_data();
    void CloseQuestions();
    void NoQuestionForObjectsWithFiles();
    void FilesRoundTripThroughTheDialogs();
    void SaveWithANameWritesWithoutADialog();
    void FailedOpenWarnsAndKeepsMemory();
    void FailedSaveWarnsAndKeepsTheName();
    void TrainingDialogRunsUntilFinished();

  private:
    template <class T> T* Find(const char* name) const
    {
        T* child = Window->findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr)
            qFatal("no child %s", name);
        return child;
    }
    void Trigger(const char* action) const
    {
        Find<QAction>(action)->trigger();
    }
    QString TempPath(const char* name) const
    {
        return Folder.filePath(QString::fromLatin1(name));
    }
    bool TimersRunning() const
    {
        return Find<QTimer>("Timer")->isActive() || Find<QTimer>("Timer1")->isActive() ||
               Find<QTimer>("RecognizeTimer")->isActive();
    }
    QImage& Scene() const
    {
        return Find<TPaintBox>("PaintBox1")->Image();
    }
    // True when some pixel of the box (inclusive) has the colour.
    bool BoxHasColor(int x1, int y1, int x2, int y2, QRgb color) const
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if ((Scene().pixel(x, y) & 0xFFFFFFu) == (color & 0xFFFFFFu))
                    return true;
        return false;
    }

    QTemporaryDir Folder;
    TMainForm* Window = nullptr;
};

namespace
{
constexpr QRgb WhitePixel = 0xFFFFFF;
constexpr QRgb GreenPixel = 0x008000;
constexpr QRgb RedPixel = 0xFF0000;
} // namespace

void MainFormTest::initTestCase()
{
    QVERIFY(Folder.isValid());
    // The program reads "global.cfg" from the working folder; the tests start without one.
    QVERIFY(QDir::setCurrent(Folder.path()));
}

void MainFormTest::init()
{
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
}

void MainFormTest::cleanup()
{
    // Deleting skips the close questions.
    delete Window;
    Window = nullptr;
}

void MainFormTest::StartsIdleWithFixedLayoutAndMenus()
{
    QCOMPARE(Find<QLabel>("RecognizeLabel")->text(), QStringLiteral("Выход нейросети"));
    QVERIFY(!TimersRunning());
    QCOMPARE(Find<QTimer>("Timer")->interval(), 1);
    QCOMPARE(Find<QTimer>("Timer1")->interval(), 40);
    QCOMPARE(Find<QTimer>("RecognizeTimer")->interval(), 10);
    QCOMPARE(Window->windowTitle(), QStringLiteral("Макет ГЛЕМ на базе нейросети"));
    QCOMPARE(Window->centralWidget()->size(), QSize(471, 257));
    QCOMPARE(Find<TPaintBox>("PaintBox1")->size(), QSize(325, 257));
    QCOMPARE(Window->minimumSize(), Window->maximumSize());
    QVERIFY(!(Window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Find<QRadioButton>("XYModeButton")->isChecked());
    QCOMPARE(RecognitionSystem.GetNet()->GetLayer(1)->NeuronCount, 1000u);
    QVERIFY(RecognitionSystem.GetNetFileName().empty());

    const std::pair<const char*, const char*> items[] = {
        {"FileNewItem", "&Новая сеть..."},
        {"FileOpenItem", "&Открыть сеть..."},
        {"FileSaveItem", "&Сохранить сеть"},
        {"FileSaveAsItem", "Сохранить сеть &как..."},
        {"FileExitItem", "&Выход"},
        {"N3", "&Обучить по выборке..."},
        {"N11", "&Генерировать новую выборку..."},
        {"N9", "&Открыть выборку..."},
        {"N10", "&Сохранить выборку..."},
        {"N12", "Сохранить выборку &как..."},
        {"N5", "&Точность датчика..."},
        {"N6", "&Сохранить настройки..."},
        {"N7", "&Загрузить настройки..."},
        {"HelpAboutItem", "&О программе..."},
    };
    for (const auto& [name, text] : items)
        QCOMPARE(Find<QAction>(name)->text(), QString::fromUtf8(text));
    QStringList menus;
    for (QAction* menu : Find<QMenuBar>("MainMenu")->actions())
        menus << menu->text();
    QCOMPARE(menus, QStringList({"&Файл", "&Обучение", "&Настройки", "&Вид", "&Помощь"}));
}

void MainFormTest::HoldingDownMovesThePegUntilRelease()
{
    const double startY = Peg.Y;
    auto* down = Find<TJogButton>("DownButton");
    QTest::mousePress(down, Qt::LeftButton);
    QVERIFY(TimersRunning());
    QCOMPARE(Main::MotionCommand, MotionCommand::Down);
    QTest::qWait(120);
    QTest::mouseRelease(down, Qt::LeftButton);
    QVERIFY(!TimersRunning());
    QCOMPARE(Main::MotionCommand, MotionCommand::None);
    QVERIFY2(Peg.Y > startY, qPrintable(QString::number(Peg.Y)));
    QCOMPARE(Peg.X, 100.0);

    QStringList names;
    for (const QString& name : Main::ContactClassNames)
        names << name;
    QVERIFY2(names.contains(Find<QLabel>("RecognizeLabel")->text()),
             qPrintable(Find<QLabel>("RecognizeLabel")->text()));

    const double stoppedY = Peg.Y;
    QTest::qWait(60);
    QCOMPARE(Peg.Y, stoppedY);
}

void MainFormTest::AnyMouseButtonJogsButKeysDoNot()
{
    auto* down = Find<TJogButton>("DownButton");
    down->setFocus();
    QTest::keyClick(down, Qt::Key_Space);
    QTest::keyClick(Window, Qt::Key_D, Qt::AltModifier);
    QTest::mouseClick(Find<TJogButton>("UpButton"), Qt::LeftButton);
    QTest::qWait(30);
    const double afterKeysY = Peg.Y;
    QVERIFY(!TimersRunning());

    QTest::mousePress(down, Qt::RightButton);
    QVERIFY(TimersRunning());
    QTest::qWait(60);
    QTest::mouseRelease(down, Qt::RightButton);
    QVERIFY(!TimersRunning());
    QVERIFY(Peg.Y > afterKeysY);
}

void MainFormTest::ModeGroupSelectsTheStepMode()
{
    // Along the screen axes "&Right" keeps the height; along the tilted peg's own axis it does not.
    auto* right = Find<TJogButton>("RightButton");
    QTest::mousePress(right, Qt::LeftButton);
    QTest::qWait(40);
    QTest::mouseRelease(right, Qt::LeftButton);
    QVERIFY(Peg.X > 100.0);
    QCOMPARE(Peg.Y, 80.0);

    QTest::mouseClick(Find<QRadioButton>("GripperModeButton"), Qt::LeftButton);
    QVERIFY(Find<QRadioButton>("GripperModeButton")->isChecked());
    QTest::mousePress(right, Qt::LeftButton);
    QTest::qWait(40);
    QTest::mouseRelease(right, Qt::LeftButton);
    QVERIFY2(Peg.Y != 80.0, qPrintable(QString::number(Peg.Y)));
}

void MainFormTest::DefaultPoseIsDrawnOnTheSceneImage()
{
    Window->FormPaint();
    // The part: surface, chamfer face and wall on each side.
    const QPoint partPixels[] = {{10, 128},  {50, 128},  {97, 128},  {110, 141}, {124, 200}, {124, 240},
                                 {300, 128}, {250, 128}, {214, 141}, {200, 200}, {200, 240}};
    for (const QPoint& p : partPixels)
        QVERIFY2((Scene().pixel(p) & 0xFFFFFFu) == WhitePixel,
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // The corner circles in their boxes, green, and the white lower edge between them.
    QVERIFY(BoxHasColor(70, 80, 74, 84, GreenPixel));
    QVERIFY(BoxHasColor(125, 75, 129, 79, GreenPixel));
    QVERIFY(!BoxHasColor(60, 60, 140, 100, RedPixel));
    QVERIFY(BoxHasColor(85, 79, 95, 83, WhitePixel));
    // Away from the figures the area keeps the window's face colour.
    const QRgb background = Window->palette().color(QPalette::Button).rgb();
    QCOMPARE(Scene().pixel(20, 20) & 0xFFFFFFu, background & 0xFFFFFFu);
    QCOMPARE(Scene().pixel(160, 200) & 0xFFFFFFu, background & 0xFFFFFFu);
}

void MainFormTest::TwoPointContactShowsRedSideAndCircle()
{
    Peg.State = ContactState::LeftTwoPoint;
    Window->FormPaint();
    QVERIFY(BoxHasColor(125, 75, 129, 79, RedPixel));
    QVERIFY(BoxHasColor(70, 80, 74, 84, GreenPixel));
    // Up the sides, the left one is red and the right one white.
    const TPoint ll = Peg.LowerLeft();
    const TPoint ul = Peg.UpperLeft();
    const int sideY = 20;
    const double t = (ll.Y - sideY) / (ll.Y - ul.Y);
    const int leftAtY = static_cast<int>(ll.X + t * (ul.X - ll.X));
    QVERIFY(BoxHasColor(leftAtY - 1, sideY, leftAtY + 1, sideY, RedPixel));
    const TPoint lr = Peg.LowerRight();
    const TPoint ur = Peg.UpperRight();
    const double u = (lr.Y - sideY) / (lr.Y - ur.Y);
    const int rightAtY = static_cast<int>(lr.X + u * (ur.X - lr.X));
    QVERIFY(BoxHasColor(rightAtY - 1, sideY, rightAtY + 1, sideY, WhitePixel));
    QVERIFY(!BoxHasColor(rightAtY - 1, sideY, rightAtY + 1, sideY, RedPixel));
}

void MainFormTest::StepTickAtRestLeavesTheImageAsItWas()
{
    Window->FormPaint();
    const QImage before = Scene().copy();
    Window->TimerTimer(); // no button held: erased and drawn again at the same pose
    QCOMPARE(Scene(), before);
}

void MainFormTest::CloseQuestions_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("no, no") << QList<int>{QMessageBox::No, QMessageBox::No} << true;
    QTest::newRow("cancel, no") << QList<int>{QMessageBox::Cancel, QMessageBox::No} << false;
    QTest::newRow("no, cancel") << QList<int>{QMessageBox::No, QMessageBox::Cancel} << false;
    QTest::newRow("yes with a cancelled save, no") << QList<int>{QMessageBox::Yes, QMessageBox::No} << true;
}

void MainFormTest::CloseQuestions()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, closes);
    QStringList asked;
    TModalDriver driver;
    for (int answer : answers)
    {
        driver.Then([&asked, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            asked << box->text();
            QCOMPARE(box->windowTitle(), QStringLiteral("Макет ГЛЕМ на базе нейросети"));
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            box->button(static_cast<QMessageBox::StandardButton>(answer))->click();
        });
        if (answer == QMessageBox::Yes)
            driver.Then(CancelDialog()); // the save dialog of the network
    }
    Trigger("FileExitItem");
    QCOMPARE(driver.Pending(), 0u);
    QCOMPARE(asked, QStringList({"Сохранить нейросеть?", "Сохранить выборку?"}));
    QCOMPARE(Window->isVisible(), !closes);
}

void MainFormTest::NoQuestionForObjectsWithFiles()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("named.img").toStdString()), 0);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("named.pat").toStdString()), 0);
    TModalDriver driver;
    driver.Then(CancelDialog());
    QVERIFY(Window->close());
    QCOMPARE(driver.Pending(), 1u);
}

void MainFormTest::FilesRoundTripThroughTheDialogs()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(3);
    SensorErrors.SetMistakes(10, 5, 0);
    {
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(TempPath("net.img")))
            .Then(ChooseInFileDialog(TempPath("set.pat")))
            .Then(ChooseInFileDialog(TempPath("sensor.cfg")));
        Trigger("FileSaveAsItem");
        Trigger("N12");
        Trigger("N6");
        QCOMPARE(driver.Pending(), 0u);
    }
    QCOMPARE(QString::fromStdString(RecognitionSystem.GetNetFileName()), TempPath("net.img"));
    QCOMPARE(QString::fromStdString(LearnPattern.GetFileName()), TempPath("set.pat"));
    QCOMPARE(QString::fromStdString(SensorErrors.FileName), TempPath("sensor.cfg"));
    QFile config(TempPath("sensor.cfg"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QCOMPARE(config.readAll(), QByteArray("+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0"));

    const std::vector<TPatternElem> saved = LearnPattern.Samples();
    QCOMPARE(RecognitionSystem.NewNet(7), 0);
    LearnPattern.Clear();
    SensorErrors.Clear();
    {
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(TempPath("net.img")))
            .Then(ChooseInFileDialog(TempPath("set.pat")))
            .Then(ChooseInFileDialog(TempPath("sensor.cfg")));
        Trigger("FileOpenItem");
        Trigger("N9");
        Trigger("N7");
        QCOMPARE(driver.Pending(), 0u);
    }
    QCOMPARE(RecognitionSystem.GetNet()->GetLayer(1)->NeuronCount, 5u);
    QCOMPARE(LearnPattern.Count(), 3u);
    for (std::size_t i = 0; i < saved.size(); ++i)
        QCOMPARE(LearnPattern.Samples()[i].Label, saved[i].Label);
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(fx, 10u);
    QCOMPARE(fz, 5u);
    QCOMPARE(my, 0u);
}

void MainFormTest::SaveWithANameWritesWithoutADialog()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("again.img").toStdString()), 0);
    QCOMPARE(LearnPattern.SaveToFile(TempPath("again.pat").toStdString()), 0);
    QFile::remove(TempPath("again.img"));
    QFile::remove(TempPath("again.pat"));
    {
        TModalDriver driver;
        driver.Then(CancelDialog());
        Trigger("FileSaveItem");
        Trigger("N10");
        QCOMPARE(driver.Pending(), 1u);
    }
    QVERIFY(QFile::exists(TempPath("again.img")));
    QVERIFY(QFile::exists(TempPath("again.pat")));

    // A new network has no file: saving asks for a name, proposing none.
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    QString proposed = QStringLiteral("unset");
    TModalDriver asking;
    asking.Then([&proposed](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        proposed = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    Trigger("FileSaveItem");
    QCOMPARE(asking.Pending(), 0u);
    QVERIFY2(!proposed.endsWith(QStringLiteral(".img")), qPrintable(proposed));
}

void MainFormTest::FailedOpenWarnsAndKeepsMemory()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(4);
    SensorErrors.SetMistakes(1, 2, 3);
    QFile bad(TempPath("bad.img"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a network");
    bad.close();
    const TRecognitionNet* net = RecognitionSystem.GetNet();

    const std::tuple<const char*, QString, const char*> cases[] = {
        {"FileOpenItem", TempPath("bad.img"), "содержимое файла не подходит"},
        {"FileOpenItem", TempPath("missing.img"), "не удаётся открыть"},
        {"N9", TempPath("missing.pat"), "не удаётся открыть"},
        {"N7", TempPath("missing.cfg"), "не удаётся открыть"},
    };
    for (const auto& [action, path, reason] : cases)
    {
        QString text;
        QString caption;
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(path)).Then([&text, &caption](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            text = box->text();
            caption = box->windowTitle();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->button(QMessageBox::Ok)->click();
        });
        Trigger(action);
        QCOMPARE(driver.Pending(), 0u);
        QCOMPARE(caption, QStringLiteral("Макет ГЛЕМ на базе нейросети"));
        QVERIFY2(text.contains(path) && text.contains(QString::fromUtf8(reason)), qPrintable(text));
    }
    QCOMPARE(RecognitionSystem.GetNet(), net);
    QCOMPARE(LearnPattern.Count(), 4u);
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(fx, 1u);
    QCOMPARE(fz, 2u);
    QCOMPARE(my, 3u);
}

void MainFormTest::FailedSaveWarnsAndKeepsTheName()
{
    const QString unreachable = TempPath("no-such-folder/file");
    const char* actions[] = {"FileSaveAsItem", "N12", "N6"};
    for (const char* action : actions)
    {
        QString text;
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(unreachable + QStringLiteral(".x")))
            .Then(ClickMessageButton(QMessageBox::Ok, &text));
        Trigger(action);
        QCOMPARE(driver.Pending(), 0u);
        QVERIFY2(text.contains(QStringLiteral("Не удалось сохранить")) && text.contains(unreachable),
                 qPrintable(text));
    }
    QVERIFY(RecognitionSystem.GetNetFileName().empty());
    QVERIFY(LearnPattern.GetFileName().empty());
    QVERIFY(SensorErrors.FileName.empty());
}

void MainFormTest::TrainingDialogRunsUntilFinished()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(20);
    int points = -1;
    QString legend;
    double lastValue = -1.0;
    bool timerStopped = false;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(AutoLearnForm, dialog);
        QCOMPARE(dialog->Series1->count(), 0);
        QCOMPARE(dialog->Series1->color(), QColor(0, 128, 0));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AutoLearnButton")), Qt::LeftButton);
        QVERIFY(dialog->AutoLearnTimer->isActive());
        // The timer runs the first passes; the rest are run at once, tick by tick, to keep the test short.
        QTRY_VERIFY(dialog->Series1->count() >= 2);
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("AutoLearnLabel"));
        for (int pass = 0; pass < 100000 && dialog->AutoLearnTimer->isActive(); ++pass)
            dialog->AutoLearnTimerTimer();
        QCOMPARE(label->text(), QStringLiteral("Обучение завершено"));
        timerStopped = !dialog->AutoLearnTimer->isActive();
        points = dialog->Series1->count();
        legend = dialog->Series1->name();
        lastValue = dialog->Series1->points().constLast().y();
        QCOMPARE(dialog->Series1->points().constLast().x(), static_cast<double>(points - 1));
        dialog->close();
    });
    // A second opening starts with an empty chart again.
    driver.Then([](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->Series1->count(), 0);
        dialog->close();
    });
    Trigger("N3");
    Trigger("N3");
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY(timerStopped);
    QVERIFY(points >= 1);
    QCOMPARE(legend, QString::number(lastValue, 'g', 6));
    QCOMPARE(AutoLearnForm, nullptr);
}

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
