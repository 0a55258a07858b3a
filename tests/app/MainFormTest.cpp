#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ModalDriver.h"
#include "app/FileMessages.h"
#include "app/JogButton.h"
#include "app/Main.h"
#include "app/PaintBox.h"
#include "common/FileError.h"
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
    void EveryPaintDrawsTheWholeScene();
    void CloseQuestions_data();
    void CloseQuestions();
    void NoQuestionForObjectsWithFiles();
    void FilesRoundTripThroughTheDialogs();
    void SaveWithANameWritesWithoutADialog();
    void SaveDialogProposesOnlyTheObjectsOwnName_data();
    void SaveDialogProposesOnlyTheObjectsOwnName();
    void FailedOpenWarnsAndKeepsMemory();
    void FailedSaveWarnsAndKeepsTheName();
    void SaveOntoAFifoIsRefusedAndTheFifoStays();
    void HugeSetUnderAMemoryLimitGivesAWarning();
    void SpreadsBeyondRangeAreKeptWithAWarning_data();
    void SpreadsBeyondRangeAreKeptWithAWarning();
    void FileReasonsInRussian_data();
    void FileReasonsInRussian();
    void TrainingDialogRunsUntilFinished();
    void TrainingStopsAndSaysWhyWhenItCannotGoOn_data();
    void TrainingStopsAndSaysWhyWhenItCannotGoOn();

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

void MainFormTest::EveryPaintDrawsTheWholeScene()
{
    // Erasing the peg wipes the part's lines where the two cross; here the whole image is wiped, as if
    // a covering window had left nothing behind.
    const QRgb background = Window->palette().color(QPalette::Button).rgb();
    Scene().fill(background);
    QVERIFY(!BoxHasColor(10, 128, 97, 128, WhitePixel));
    // Uncovering the window is a paint event; what it shows is the whole scene again.
    const QImage shown = Find<TPaintBox>("PaintBox1")->grab().toImage();
    for (const QPoint at :
         {QPoint(50, 128), QPoint(110, 141), QPoint(124, 200), QPoint(250, 128), QPoint(200, 200)})
        QCOMPARE(shown.pixel(at) & 0xFFFFFFu, WhitePixel);
    QVERIFY(BoxHasColor(70, 80, 74, 84, GreenPixel));
    QVERIFY(BoxHasColor(10, 128, 97, 128, WhitePixel));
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

void MainFormTest::SaveDialogProposesOnlyTheObjectsOwnName_data()
{
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("name");
    QTest::newRow("network") << "FileSaveAsItem"
                             << "FileSaveItem"
                             << "first.img";
    QTest::newRow("sample set") << "N12"
                                << "N10"
                                << "first.pat";
}

void MainFormTest::SaveDialogProposesOnlyTheObjectsOwnName()
{
    QFETCH(QString, saveAs);
    QFETCH(QString, save);
    QFETCH(QString, name);
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(3);
    const auto proposal = [](QString& proposed) {
        return [&proposed](QWidget* modal) {
            auto* nameEdit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameEdit != nullptr);
            proposed = nameEdit->text();
            modal->close();
        };
    };
    QString again = QStringLiteral("unset");
    QString fresh = QStringLiteral("unset");
    // The dialog object lives as long as the window, so each use gets a driver of its own.
    {
        TModalDriver driver;
        driver.Then(ChooseInFileDialog(Folder.filePath(name)));
        Trigger(saveAs.toLatin1().constData());
        QCOMPARE(driver.Pending(), 0u);
    }
    {
        TModalDriver driver;
        driver.Then(proposal(again));
        Trigger(saveAs.toLatin1().constData());
        QCOMPARE(driver.Pending(), 0u);
    }
    QVERIFY(QFile::exists(Folder.filePath(name)));
    // An object that has a file is offered its own name.
    QCOMPARE(QFileInfo(again).fileName(), name);

    // A new object has no file: one Enter must not replace the file of the old one.
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(4);
    {
        TModalDriver driver;
        driver.Then(proposal(fresh));
        Trigger(save.toLatin1().constData());
        QCOMPARE(driver.Pending(), 0u);
    }
    QCOMPARE(fresh, QString());
}

void MainFormTest::FailedOpenWarnsAndKeepsMemory()
{
    QCOMPARE(RecognitionSystem.NewNet(5), 0);
    LearnPattern.Generate(4);
    // Saved, so that opening asks no question before its file dialog.
    QCOMPARE(LearnPattern.SaveToFile(TempPath("four.pat").toStdString()), 0);
    SensorErrors.SetMistakes(1, 2, 3);
    QFile bad(TempPath("bad.img"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a network");
    bad.close();
    const TRecognitionNet* net = RecognitionSystem.GetNet();

    const std::tuple<const char*, QString, const char*> cases[] = {
        {"FileOpenItem", TempPath("bad.img"), "строка 1, столбец 1: "},
        {"FileOpenItem", TempPath("missing.img"), "такого файла или папки нет"},
        {"N9", TempPath("missing.pat"), "такого файла или папки нет"},
        {"N7", TempPath("missing.cfg"), "такого файла или папки нет"},
        {"N9", TempPath("bad.img"), "строка 1, столбец 1: "},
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
        QVERIFY2(text.contains(QStringLiteral("Не удалось сохранить")) && text.contains(unreachable) &&
                     text.contains(QStringLiteral("такого файла или папки нет")),
                 qPrintable(text));
    }
    QVERIFY(RecognitionSystem.GetNetFileName().empty());
    QVERIFY(LearnPattern.GetFileName().empty());
    QVERIFY(SensorErrors.FileName.empty());
}

void MainFormTest::SaveOntoAFifoIsRefusedAndTheFifoStays()
{
    const QString fifo = TempPath("pipe.pat");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    LearnPattern.Generate(3);
    QString text;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(fifo)).Then(ClickMessageButton(QMessageBox::Ok, &text));
    Trigger("N12");
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(text.contains(fifo) && text.contains(QStringLiteral("канал (FIFO)")), qPrintable(text));
    struct stat status = {};
    QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &status) == 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QVERIFY(LearnPattern.GetFileName().empty());
}

void MainFormTest::HugeSetUnderAMemoryLimitGivesAWarning()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
    // The limit is set in a child process of this test, which runs only this function; the parent
    // writes the file and reads the child's verdict.
    const QByteArray childFolder = qgetenv("GLEM_MEMORY_CHILD");
    if (childFolder.isEmpty())
    {
        constexpr qint64 lines = 6'000'000; // "1 0 0 0" and a line end: 54 MB
        QStorageInfo disk(Folder.path());
        if (disk.bytesAvailable() < 512LL << 20)
            QSKIP("less than 512 MB free for the 54 MB set");
        QFile huge(TempPath("huge.pat"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(QByteArray::number(lines));
        const QByteArray block = QByteArray("\r\n1 0 0 0").repeated(100'000);
        for (qint64 written = 0; written < lines; written += 100'000)
            QVERIFY(huge.write(block) == block.size());
        huge.close();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GLEM_MEMORY_CHILD"), Folder.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("HugeSetUnderAMemoryLimitGivesAWarning")});
        QVERIFY(child.waitForFinished(120'000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : MainFormTest::HugeSetUnderAMemoryLimitGivesAWarning()"),
                 output.constData());
        QFile::remove(TempPath("huge.pat"));
        return;
    }

    const QString path = QDir(QString::fromLocal8Bit(childFolder)).filePath(QStringLiteral("huge.pat"));
    LearnPattern.Generate(3);
    // Saved, so that opening asks no question before its file dialog.
    QCOMPARE(LearnPattern.SaveToFile(TempPath("three.pat").toStdString()), 0);
    {
        // The file dialog's helper threads start before the limit.
        TModalDriver driver;
        driver.Then(CancelDialog());
        Trigger("N9");
    }
    // The address space of now and 64 MB more: the set's 6,000,000 samples of 16 bytes do not fit.
    QFile statm(QStringLiteral("/proc/self/statm"));
    QVERIFY(statm.open(QIODevice::ReadOnly));
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    const rlim_t limit = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + (64LL << 20));
    const rlimit memory = {limit, limit};
    QVERIFY(::setrlimit(RLIMIT_AS, &memory) == 0);
    QString text;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(path)).Then(ClickMessageButton(QMessageBox::Ok, &text));
    Trigger("N9");
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY2(text.contains(QStringLiteral("Не удалось открыть файл")) &&
                 text.contains(QStringLiteral("не хватает памяти")),
             qPrintable(text));
    QCOMPARE(LearnPattern.Count(), 3u);
}

void MainFormTest::SpreadsBeyondRangeAreKeptWithAWarning_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<uint>>("spreads");
    QTest::addColumn<QString>("warning");
    QTest::newRow("negative Fx") << QByteArray("+Fx Mistake -5\r\n+Fz Mistake 5\r\n+My Mistake 0")
                                 << QList<uint>{4294967291u, 5, 0} << QStringLiteral("разброс по Fx больше");
    QTest::newRow("Fz and My") << QByteArray(
                                      "+Fx Mistake 1\r\n+Fz Mistake 2147483648\r\n+My Mistake 4294967295")
                               << QList<uint>{1, 2147483648u, 4294967295u}
                               << QStringLiteral("разброс по Fz, My больше");
    QTest::newRow("the largest taken")
        << QByteArray("+Fx Mistake 2147483647\r\n+Fz Mistake 0\r\n+My Mistake 0")
        << QList<uint>{2147483647u, 0, 0} << QString();
}

void MainFormTest::SpreadsBeyondRangeAreKeptWithAWarning()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<uint>, spreads);
    QFETCH(QString, warning);
    QFile file(TempPath("range.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QString text;
    TModalDriver driver;
    driver.Then(ChooseInFileDialog(file.fileName()));
    if (!warning.isEmpty())
        driver.Then(ClickMessageButton(QMessageBox::Ok, &text));
    Trigger("N7");
    QCOMPARE(driver.Pending(), 0u);
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    QVERIFY2(text.contains(warning) &&
                 (warning.isEmpty() || text.contains(QStringLiteral("2 147 483 647 %"))),
             qPrintable(text));
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    QCOMPARE(QList<uint>({fx, fz, my}), spreads);
    QCOMPARE(QString::fromStdString(SensorErrors.FileName), file.fileName());
}

void MainFormTest::FileReasonsInRussian_data()
{
    QTest::addColumn<int>("problem");
    QTest::addColumn<quint64>("line");
    QTest::addColumn<quint64>("column");
    QTest::addColumn<int>("expected");
    QTest::addColumn<quint64>("amount");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char* name, FileProblem problem, quint64 line, quint64 column,
                        FileExpectation expected, quint64 amount, const char* reason) {
        QTest::newRow(name) << static_cast<int>(problem) << line << column << static_cast<int>(expected)
                            << amount << QString::fromUtf8(reason);
    };
    row("no space", FileProblem::NoSpace, 0, 0, FileExpectation::Nothing, 0, "на диске не осталось места");
    row("read-only", FileProblem::ReadOnlyFilesystem, 0, 0, FileExpectation::Nothing, 0,
        "файловая система доступна только для чтения");
    row("permission", FileProblem::PermissionDenied, 0, 0, FileExpectation::Nothing, 0,
        "нет прав доступа к файлу или его папке");
    row("name too long", FileProblem::NameTooLong, 0, 0, FileExpectation::Nothing, 0,
        "имя в пути длиннее, чем допускает файловая система");
    row("memory for samples", FileProblem::OutOfMemory, 0, 0, FileExpectation::Reading, 4000000,
        "не хватает памяти для 4 000 000 примеров");
    row("memory for one sample", FileProblem::OutOfMemory, 0, 0, FileExpectation::Label, 21,
        "не хватает памяти для 21 примера");
    row("memory for bytes", FileProblem::OutOfMemory, 0, 0, FileExpectation::Nothing, 1000,
        "не хватает памяти для 1 000 байт");
    row("memory unknown", FileProblem::OutOfMemory, 0, 0, FileExpectation::Nothing, 0, "не хватает памяти");
    row("comma at line and column", FileProblem::CommaForPoint, 2, 9, FileExpectation::Reading, 0,
        "строка 2, столбец 9: запятая стоит там, где должна быть десятичная точка (ожидалось: показание "
        "датчика, десятичное число)");
    row("line only", FileProblem::Truncated, 7, 0, FileExpectation::NeuronMarker, 0,
        "строка 7: файл обрывается раньше времени (ожидалось: «|+», открывающий или закрывающий нейрон)");
    row("value out of range", FileProblem::ValueOutOfRange, 3, 1, FileExpectation::Label, 0,
        "строка 3, столбец 1: число вне допустимого диапазона (ожидалось: номер класса примера)");
}

void MainFormTest::FileReasonsInRussian()
{
    QFETCH(int, problem);
    QFETCH(quint64, line);
    QFETCH(quint64, column);
    QFETCH(int, expected);
    QFETCH(quint64, amount);
    QFETCH(QString, reason);
    TFileError error;
    error.Problem = static_cast<FileProblem>(problem);
    error.Line = line;
    error.Column = column;
    error.Expected = static_cast<FileExpectation>(expected);
    error.Amount = amount;
    // The locale writes thousands apart with a no-break space.
    QCOMPARE(FileErrorReason(error).replace(QChar(0x00A0), QLatin1Char(' ')), reason);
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

void MainFormTest::TrainingStopsAndSaysWhyWhenItCannotGoOn_data()
{
    QTest::addColumn<QList<int>>("labels");
    QTest::addColumn<float>("weight");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    const QString nothing = QStringLiteral("В выборке нет примеров для обучения");
    QTest::newRow("empty set") << QList<int>{} << 0.0f << nothing << QString();
    QTest::newRow("no class from 0 to 4") << QList<int>{5, -1, 127, -128} << 0.0f << nothing << QString();
    // Weights this large overflow the first step's sums.
    QTest::newRow("diverging") << QList<int>{1} << 3e38f << QStringLiteral("Обучение разошлось")
                               << QStringLiteral("Обучение разошлось на проходе 1, шаге 1");
}

void MainFormTest::TrainingStopsAndSaysWhyWhenItCannotGoOn()
{
    QFETCH(QList<int>, labels);
    QFETCH(float, weight);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QCOMPARE(RecognitionSystem.NewNet(3), 0);
    TRecognitionNet& net = *RecognitionSystem.GetNet();
    if (weight != 0.0f)
        for (std::uint32_t i = 1; i < net.LayerCount; ++i)
            for (std::uint32_t j = 0; j < net.GetLayer(i)->NeuronCount; ++j)
                for (std::uint32_t k = 0; k < net.GetLayer(i)->InputCount; ++k)
                    net.GetLayer(i)->SetWeight(j, k, weight);
    for (const int label : labels)
        LearnPattern.Add(TPatternElem{static_cast<std::int8_t>(label), SensorReading{0.5f, -0.25f, 0.125f}});
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("before.img").toStdString()), 0);

    QString shown;
    QString warning;
    int points = -1;
    bool stopped = false;
    TModalDriver driver;
    driver.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<TAutoLearnForm*>(modal);
        QVERIFY(dialog != nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AutoLearnButton")), Qt::LeftButton);
        // The timer's own ticks end it within a few periods; ten seconds is a generous bound.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->AutoLearnTimer->isActive(), 10000);
        // Further ticks after the stop change nothing, as no timer drives them.
        QTest::qWait(300);
        stopped = !dialog->AutoLearnTimer->isActive();
        shown = dialog->findChild<QLabel*>(QStringLiteral("AutoLearnLabel"))->text();
        points = dialog->Series1->count();
        dialog->close();
    });
    if (!message.isEmpty())
        driver.Then(ClickMessageButton(QMessageBox::Ok, &warning));
    Trigger("N3");
    QCOMPARE(driver.Pending(), 0u);
    QVERIFY(stopped);
    QCOMPARE(shown, outcome);
    QCOMPARE(points, 0);
    QVERIFY2(warning.startsWith(message), qPrintable(warning));

    // The network is the one from before the training, value for value.
    QCOMPARE(RecognitionSystem.SaveNet(TempPath("after.img").toStdString()), 0);
    QFile before(TempPath("before.img"));
    QFile after(TempPath("after.img"));
    QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before.readAll());
}

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
