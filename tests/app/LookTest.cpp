/*
 * Exercises the main window and its scene through global objects: the tests jog Peg, trigger menu
 * actions, read pixels back and compare them with worked-out positions and colours. Before a test
 * runs, init() clears the stored settings, puts Peg, LearnPattern and SensorErrors back to their
 * start state and opens a new TMainForm, which cleanup() deletes. initTestCase() has to come
 * first, since it points the settings and the current folder at a temporary place. Pixels come
 * either from the image of the window's PaintBox1 or from separate images painted through a
 * TImageSurface, which need no window.
 */
#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <cmath>

#include "FindChild.h"
#include "GlemVersion.h"
#include "app/AboutForm.h"
#include "app/DecisionMapForm.h"
#include "app/EvaluationForm.h"
#include "app/HelpForm.h"
#include "app/ImageSurface.h"
#include "app/Main.h"
#include "app/NetworkViewForm.h"
#include "app/PaintBox.h"
#include "app/ReadingsForm.h"
#include "app/SampleSetForm.h"
#include "app/SceneLook.h"
#include "app/ViewWindows.h"
#include "net/NetParams.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "net/forms/InputParm.h"
#include "net/forms/NetParamsForm.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "samples/forms/Config.h"
#include "samples/forms/InputNumbElem.h"
#include "samples/forms/Learn.h"
#include "scene/ForceSensor.h"
#include "scene/HolePart.h"
#include "scene/Peg.h"

// The look of the scene (its scale and the high-contrast colours) as the user chooses it and as it is
// drawn, the places where the view windows open, the help window, the version and the tooltips.
class LookTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls initTestCase() once before everything else, and init() and cleanup() around
    // each test, or around each row where a test has rows.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with its rows by name: StoredScale_data() runs first, then
    // StoredScale() once for each row. Renaming one without the other breaks the pair.
    void StoredScale_data();
    void StoredScale();
    void StoredContrast_data();
    void StoredContrast();
    void DamagedStoredLookOpensAsDesignedWithoutAWord();
    void ScaleGrowsTheWindowAtOnceAndIsRemembered();
    void SceneAt200IsDrawnAtItsOwnResolution();
    void HighContrastSceneIsDarkWithBrightThickerLines();
    void ErasingLeavesNothingInEveryLook_data();
    void ErasingLeavesNothingInEveryLook();
    void TheLookChangesNoNumberOfTheScene();
    void WindowFrameChoice_data();
    void WindowFrameChoice();
    void ViewWindowsLeaveTheMenuAndControlsUncovered();
    void HelpOpensWithF1AndExplainsTheClasses();
    void AboutBoxGivesTheVersion();
    void EveryControlHasATooltip();

  private:
    // The format, scope and names given here must be those the application stores its look under,
    // or the tests would write settings that the window does not read. QSettings cannot be copied;
    // the object is built directly in the caller.
    static QSettings Stored()
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("glem"),
                         QStringLiteral("glem"));
    }
    // Looks the box up on every call and returns a reference to its live image, so the pixels and
    // size seen are those after the latest scaling or drawing.
    QImage& Scene() const
    {
        return Find<TPaintBox>(Window, "PaintBox1")->Image();
    }
    static QRgb Rgb(const QImage& image, int x, int y)
    {
        // A pixel of an RGB32 image reads back with alpha 0xFF, while the colour constants have no
        // alpha. The mask turns 0xFFF0F0F0 into 0xF0F0F0 so that the two compare equal.
        return image.pixel(x, y) & 0xFFFFFFu;
    }
    // Into the left two-point contact from the start pose: tilted, moved over the hole and lowered.
    static void JogIntoTwoPointContact()
    {
        // The tilt comes first and the shift second, both while the peg is still free; the way
        // down then ends in this contact and not another. Other step counts can lead to another
        // state.
        for (int i = 0; i < 100; ++i)
            Peg.Step(ControlMode::XYMode, MotionCommand::ClockWise);
        for (int i = 0; i < 60; ++i)
            Peg.Step(ControlMode::XYMode, MotionCommand::Right);
        // The limit of 600 steps ends the loop even if the contact is never reached, and the
        // comparison below then reports the state that was reached instead.
        for (int i = 0; i < 600 && Peg.State != ContactState::LeftTwoPoint; ++i)
            Peg.Step(ControlMode::XYMode, MotionCommand::Down);
        QCOMPARE(Peg.State, ContactState::LeftTwoPoint);
    }

    // Holds the redirected settings and serves as the current folder. It is removed from disk when
    // the test object is destroyed.
    QTemporaryDir Folder;
    // Owned by hand. A test that reopens the window deletes the old one and stores the new pointer
    // here, so that cleanup() deletes whichever is current.
    TMainForm* Window = nullptr;
};

void LookTest::initTestCase()
{
    // When initTestCase() fails, Qt Test runs none of the tests, so init() does not get to clear
    // any settings.
    QVERIFY(Folder.isValid());
    QVERIFY(QDir::setCurrent(Folder.path()));
    // The user's own settings are never read or written here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       Folder.filePath(QStringLiteral("config")));
}

void LookTest::init()
{
    // Must come before the window is made, because the main form reads the stored scale and
    // contrast while it opens.
    Stored().clear();
    Peg = TPeg{};
    LearnPattern.Clear();
    SensorErrors.Clear();
    Window = new TMainForm;
    Window->show();
    // The tests look at sizes and pixels at once, so the window has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(Window));
}

void LookTest::cleanup()
{
    // The window goes before the settings are cleared, so that nothing it might store while
    // closing is left for the next test.
    delete Window;
    Window = nullptr;
    Stored().clear();
}

// A stored scale counts when it is one of the offered percentages, as a number or as text with
// blanks around it. Everything else falls back to 100: "250" is a proper number but is not
// offered, and "200 %" is not a number.
void LookTest::StoredScale_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("percent");
    // An invalid QVariant is what QSettings::value() returns for a key that is not there.
    QTest::newRow("missing") << QVariant() << 100;
    QTest::newRow("150") << QVariant(QStringLiteral("150")) << 150;
    // A number can come back from a settings file as text, so both kinds have a row.
    QTest::newRow("200 as a number") << QVariant(200) << 200;
    QTest::newRow("300 with blanks") << QVariant(QStringLiteral(" 300 ")) << 300;
    QTest::newRow("not offered") << QVariant(QStringLiteral("250")) << 100;
    QTest::newRow("negative") << QVariant(QStringLiteral("-200")) << 100;
    QTest::newRow("with a unit") << QVariant(QStringLiteral("200 %")) << 100;
    QTest::newRow("text") << QVariant(QStringLiteral("large")) << 100;
    QTest::newRow("empty") << QVariant(QString()) << 100;
    // Twenty digits exceed even 64 bits. The conversion has to fail and give 100, not wrap round
    // to some other number.
    QTest::newRow("beyond int") << QVariant(QStringLiteral("99999999999999999999")) << 100;
}

void LookTest::StoredScale()
{
    QFETCH(QVariant, stored);
    QFETCH(int, percent);
    QCOMPARE(ScalePercentOf(stored), percent);
}

void LookTest::StoredContrast_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("highContrast");
    QTest::newRow("missing") << QVariant() << false;
    QTest::newRow("true") << QVariant(QStringLiteral("true")) << true;
    QTest::newRow("bool") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(QStringLiteral("false")) << false;
    // QVariant::toBool() turns any text other than an empty one, "0" or "false" into true, so it
    // would switch the contrast on for "tru" and "2". These rows demand a stricter reading.
    QTest::newRow("damaged") << QVariant(QStringLiteral("tru")) << false;
    QTest::newRow("number") << QVariant(QStringLiteral("2")) << false;
}

void LookTest::StoredContrast()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, highContrast);
    QCOMPARE(HighContrastOf(stored), highContrast);
}

void LookTest::DamagedStoredLookOpensAsDesignedWithoutAWord()
{
    // The window from init() opened with empty settings; only a new one reads the damaged values.
    delete Window;
    {
        // The inner block ends the life of this object, which writes the values out before the
        // next window reads them.
        QSettings settings = Stored();
        // The escape stops at "h", which is no hex digit, so the value is a control character
        // followed by four letters.
        settings.setValue(QStringLiteral("view/scale"), QStringLiteral("\x01huge"));
        settings.setValue(QStringLiteral("view/highContrast"), QStringLiteral("maybe"));
    }
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
    QCOMPARE(Window->centralWidget()->size(), QSize(471, 257));
    QVERIFY(Find<QAction>(Window, "ViewScale100Item")->isChecked());
    QVERIFY(!Find<QAction>(Window, "ViewContrastItem")->isChecked());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void LookTest::ScaleGrowsTheWindowAtOnceAndIsRemembered()
{
    // The order goes up, up again and then down, so each size must be worked out from the designed
    // one and not from the size before. It ends at 200 because the reopened window below is
    // expected at that scale.
    const std::pair<const char*, int> items[] = {
        {"ViewScale150Item", 150}, {"ViewScale300Item", 300}, {"ViewScale200Item", 200}};
    for (const auto& [name, percent] : items)
    {
        Find<QAction>(Window, name)->trigger();
        const double factor = percent / 100.0;
        // Halves round away from zero: at 150 % the width 471 gives 706.5 and so 707, and the
        // height 257 gives 385.5 and so 386.
        const auto scaled = [&](int length) { return static_cast<int>(std::lround(length * factor)); };
        QCOMPARE(Window->centralWidget()->size(), QSize(scaled(471), scaled(257)));
        QCOMPARE(Window->width(), scaled(471));
        QCOMPARE(Find<TPaintBox>(Window, "PaintBox1")->size(), QSize(scaled(325), scaled(257)));
        QCOMPARE(Scene().size(), QSize(scaled(325), scaled(257)));
        // The edges are rounded and the size is their difference, so controls that share an edge
        // still share it after scaling. At 150 % the left edge 376 becomes 564 and the right edge
        // 417 becomes 626, which makes the button 62 wide.
        QCOMPARE(Find<QWidget>(Window, "UpButton")->geometry(),
                 QRect(scaled(376), scaled(72), scaled(417) - scaled(376), scaled(105) - scaled(72)));
        QCOMPARE(Find<QWidget>(Window, "XYModeButton")->geometry().topLeft(), QPoint(scaled(8), scaled(16)));
        // The text grows with the controls: drawn at the larger size, not stretched.
        QCOMPARE(Find<QWidget>(Window, "UpButton")->font().pixelSize(), scaled(11));
        QCOMPARE(Find<QWidget>(Window, "RecognizeLabel")->font().pixelSize(), scaled(16));
        QCOMPARE(Window->menuBar()->font().pixelSize(), scaled(11));
        QCOMPARE(Find<TPaintBox>(Window, "PaintBox1")->Look().ScalePercent, percent);
        QVERIFY(Find<QAction>(Window, name)->isChecked());
        // Read while the window is still open: the choice must be stored when it is made, not when
        // the window closes.
        QCOMPARE(ScalePercentOf(Stored().value(QStringLiteral("view/scale"))), percent);
    }
    Find<QAction>(Window, "ViewContrastItem")->trigger();

    // The next run opens as the last one was left.
    delete Window;
    Window = new TMainForm;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
    // Twice the designed 471 x 257, the scale chosen last in the loop above.
    QCOMPARE(Window->centralWidget()->size(), QSize(942, 514));
    QVERIFY(Find<QAction>(Window, "ViewScale200Item")->isChecked());
    QVERIFY(Find<QAction>(Window, "ViewContrastItem")->isChecked());
    QVERIFY(Find<TPaintBox>(Window, "PaintBox1")->Look().HighContrast);

    // And back to the designed size: every control where the form put it.
    Find<QAction>(Window, "ViewScale100Item")->trigger();
    QCOMPARE(Window->centralWidget()->size(), QSize(471, 257));
    QCOMPARE(Window->width(), 471);
    // The same edges as in the loop, unscaled: 417 - 376 = 41 and 105 - 72 = 33. No rounding from
    // the earlier scales may remain.
    QCOMPARE(Find<QWidget>(Window, "UpButton")->geometry(), QRect(376, 72, 41, 33));
    QCOMPARE(Find<QWidget>(Window, "UpButton")->font().pixelSize(), 11);
}

void LookTest::SceneAt200IsDrawnAtItsOwnResolution()
{
    // The part alone, at the designed size and at 200 %.
    const TColor face = 0xF0F0F0;
    // A new QImage holds undefined pixels, which is why both surfaces are cleared before the part
    // is drawn.
    QImage designed(325, 257, QImage::Format_RGB32);
    QImage doubled(650, 514, QImage::Format_RGB32);
    {
        TImageSurface surface(designed, face);
        surface.Clear();
        HolePart.Draw(surface, White);
        TImageSurface twice(doubled, face, TSceneLook{200, false});
        twice.Clear();
        HolePart.Draw(twice, White);
    }
    // Every pixel of the part covers its whole 2 x 2 block; every pixel drawn at 200 % lies within one
    // pixel's reach of the part at the designed size.
    int mixedBlocks = 0;
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 325; ++x)
        {
            // Counts the white pixels, 0 to 4, in the block that belongs to one designed pixel.
            // Pixel (40, 128), for example, owns columns 80 and 81 of rows 256 and 257.
            int lit = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    lit += Rgb(doubled, 2 * x + dx, 2 * y + dy) == White ? 1 : 0;
            if (Rgb(designed, x, y) == White)
                QVERIFY2(lit == 4, qPrintable(QStringLiteral("block of %1,%2").arg(x).arg(y)));
            if (lit > 0)
            {
                // Looks at the pixel and its eight neighbours; valid() leaves out those beyond the
                // edge of the image.
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near ||
                               (designed.valid(x + dx, y + dy) && Rgb(designed, x + dx, y + dy) == White);
                QVERIFY2(near, qPrintable(QStringLiteral("stray pixel in block %1,%2").arg(x).arg(y)));
            }
            // Counts the blocks that are partly white, with one to three pixels lit.
            mixedBlocks += lit > 0 && lit < 4 ? 1 : 0;
        }
    // A stretched picture has only whole blocks; lines drawn at 200 % run across them on the chamfers.
    QVERIFY2(mixedBlocks > 20, qPrintable(QString::number(mixedBlocks)));
    // The surface line at y = 128 is two pixels thick, not one and not three.
    for (int x : {40, 100, 180})
    {
        // These are columns of the doubled image: 40, 100 and 180 lie over the designed columns
        // 20, 50 and 90.
        QCOMPARE(Rgb(doubled, x, 256), White);
        QCOMPARE(Rgb(doubled, x, 257), White);
        QCOMPARE(Rgb(doubled, x, 255), face);
        QCOMPARE(Rgb(doubled, x, 258), face);
    }

    // The window at 200 % shows the same: the part in double lines, the free peg's circles green.
    Find<QAction>(Window, "ViewScale200Item")->trigger();
    // Draws the scene now, so that the pixels read next do not depend on when a paint event
    // arrives.
    Window->FormPaint();
    for (int x : {40, 100, 180})
        QCOMPARE(Rgb(Scene(), x, 257), White);
    // Pixel (141, 164) lies in the block of designed pixel (70, 82), the leftmost point of the
    // left corner's circle.
    QCOMPARE(Rgb(Scene(), 2 * 70 + 1, 2 * 82), Green);
    // (248, 401) and (249, 400) are opposite corners of the block of designed pixel (124, 200), so
    // a line one pixel thick could not simply pass through one of them.
    QCOMPARE(Rgb(Scene(), 2 * 124, 2 * 200 + 1), White);
    QCOMPARE(Rgb(Scene(), 2 * 124 + 1, 2 * 200), White);
}

void LookTest::HighContrastSceneIsDarkWithBrightThickerLines()
{
    // The pixels below are read without a call to FormPaint(), so the menu command itself has to
    // redraw the scene.
    Find<QAction>(Window, "ViewContrastItem")->trigger();
    QVERIFY(Find<TPaintBox>(Window, "PaintBox1")->Look().HighContrast);
    // At the start pose the left corner's circle, box (70, 80)-(74, 84), is drawn twice as wide about
    // the same centre: a green ring two pixels thick around a dark middle, which the peg's own lines cross.
    QCOMPARE(Rgb(Scene(), 68, 82), ContrastGreen);
    // The centre is (72, 82) and the half width grows from 2 to 4, so the ring runs from x = 68 to
    // 76: 68 and 69 on the left, 75 and 76 on the right, with 67 already outside.
    QCOMPARE(Rgb(Scene(), 69, 82), ContrastGreen);
    QCOMPARE(Rgb(Scene(), 70, 82), ContrastBackground);
    QCOMPARE(Rgb(Scene(), 75, 80), ContrastGreen);
    QCOMPARE(Rgb(Scene(), 67, 82), ContrastBackground);
    JogIntoTwoPointContact();
    // The jog moved Peg directly, without the window knowing, so the picture still shows the old
    // pose until it is drawn again.
    Window->FormPaint();
    QCOMPARE(Rgb(Scene(), 20, 20), ContrastBackground);
    QCOMPARE(Rgb(Scene(), 300, 240), ContrastBackground);
    // The surface line is two pixels thick at the designed size.
    for (int x : {20, 50, 300})
    {
        QCOMPARE(Rgb(Scene(), x, 128), White);
        QCOMPARE(Rgb(Scene(), x, 129), White);
        QCOMPARE(Rgb(Scene(), x, 127), ContrastBackground);
    }
    // In two-point contact the left side and the right circle are red and the left circle green, in the
    // bright colours.
    int red = 0, green = 0, dim = 0;
    for (int y = 0; y < Scene().height(); ++y)
        for (int x = 0; x < Scene().width(); ++x)
        {
            const QRgb pixel = Rgb(Scene(), x, y);
            red += pixel == ContrastRed ? 1 : 0;
            green += pixel == ContrastGreen ? 1 : 0;
            // Counts pixels in the ordinary red and green. One such pixel would mean that
            // something was drawn without going through the high-contrast colours.
            dim += pixel == Red || pixel == Green ? 1 : 0;
        }
    // Lower bounds, not exact counts, so a small change in how the lines are drawn does not fail
    // the test.
    QVERIFY(red > 50);
    QVERIFY(green > 4);
    QCOMPARE(dim, 0);
    // The lines stand out from the background by far more than a projector loses.
    const auto luminance = [](TColor color) {
        // Undoes the sRGB curve, because the weights below apply to linear light.
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        // Colours are laid out as 0xRRGGBB. The weights add up to 1, so white has luminance 1 and
        // black 0.
        return 0.2126 * channel((color >> 16) & 0xFF) + 0.7152 * channel((color >> 8) & 0xFF) +
               0.0722 * channel(color & 0xFF);
    };
    // This is the contrast ratio of the WCAG. For white the numerator is 1.05, so the background's
    // luminance may be at most 0.16 to reach 5.
    for (TColor line : {White, ContrastRed, ContrastGreen})
        QVERIFY((luminance(line) + 0.05) / (luminance(ContrastBackground) + 0.05) >= 5.0);
    // The state colours keep their meaning: red stays red and green stays green.
    QVERIFY(((ContrastRed >> 16) & 0xFF) > 2 * ((ContrastRed >> 8) & 0xFF));
    QVERIFY(((ContrastGreen >> 8) & 0xFF) > 2 * ((ContrastGreen >> 16) & 0xFF));

    // Off again, the scene is drawn as designed.
    Find<QAction>(Window, "ViewContrastItem")->trigger();
    QCOMPARE(Rgb(Scene(), 20, 20), Find<TPaintBox>(Window, "PaintBox1")->FaceColor());
    // Row 129 was the second row of the thick surface line; at the designed look the line is one
    // pixel thick and this row is background again.
    QCOMPARE(Rgb(Scene(), 50, 129), Find<TPaintBox>(Window, "PaintBox1")->FaceColor());
}

void LookTest::ErasingLeavesNothingInEveryLook_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("highContrast");
    // The rows come from the list of offered scales, so a scale added there is tested as well. Row
    // names read "150" and "150 contrast".
    for (int percent : ScalePercents)
        for (bool highContrast : {false, true})
            QTest::newRow(
                qPrintable(QStringLiteral("%1%2").arg(percent).arg(highContrast ? " contrast" : "")))
                << percent << highContrast;
}

// Draws only the peg, on an empty image, and erases it at the end. Any pixel that differs from the
// background was therefore left behind by an erase that did not cover its drawing.
void LookTest::ErasingLeavesNothingInEveryLook()
{
    QFETCH(int, percent);
    QFETCH(bool, highContrast);
    const TSceneLook look{percent, highContrast};
    // Rounded like the scene in the window: at 150 % the image is 488 x 386.
    const int width = static_cast<int>(std::lround(325 * percent / 100.0));
    const int height = static_cast<int>(std::lround(257 * percent / 100.0));
    QImage image(width, height, QImage::Format_RGB32);
    TImageSurface surface(image, 0xF0F0F0, look);
    surface.Clear();
    // The step tick's drawing over a jog through several states: erase, step, draw.
    Peg.Draw(surface, true);
    for (int step = 0; step < 300; ++step)
    {
        // The erase has to come before the step, because it paints over the peg at its current
        // pose; after the step the old pose is gone and its lines would stay.
        Peg.Draw(surface, false);
        Peg.Step(ControlMode::XYMode, step < 60 ? MotionCommand::ClockWise : MotionCommand::Down);
        Peg.Draw(surface, true);
    }
    QVERIFY(image.pixelColor(width / 2, height / 2).isValid());
    Peg.Draw(surface, false);
    // The look decides the background, so it is asked of the surface instead of being taken as the
    // face colour passed above.
    const QRgb background = surface.BackgroundColor();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Rgb(image, x, y) != background)
                QFAIL(qPrintable(QStringLiteral("left at %1,%2").arg(x).arg(y)));
}

void LookTest::TheLookChangesNoNumberOfTheScene()
{
    // The same jog at the designed size and at 300 % in high contrast gives the same poses, states and
    // readings.
    const auto jog = [] {
        // Both runs must begin at the start pose, or the second would carry on from where the
        // first ended.
        Peg = TPeg{};
        std::vector<double> numbers;
        for (int step = 0; step < 250; ++step)
        {
            Peg.Step(ControlMode::XYMode, step < 40 ? MotionCommand::Right : MotionCommand::Down);
            const SensorReading reading = RecognitionSystem.CurrentReading();
            // Eight numbers a step, 2000 in all. The two states are turned into doubles so that
            // one list holds everything.
            numbers.insert(numbers.end(),
                           {Peg.X, Peg.Y, Peg.Angle, static_cast<double>(Peg.State),
                            static_cast<double>(Peg.ReportedState), reading.Fx, reading.Fz, reading.My});
        }
        return numbers;
    };
    const std::vector<double> designed = jog();
    Find<QAction>(Window, "ViewScale300Item")->trigger();
    Find<QAction>(Window, "ViewContrastItem")->trigger();
    // The lists are compared exactly, without tolerance: the look must not enter the calculation
    // at all, not even as a rounding difference.
    QCOMPARE(jog(), designed);
    // The scene keeps its own units: the area stays 325 wide although the picture is now 975
    // pixels wide.
    QCOMPARE(HolePart.AreaWidth, 325.0);
    QCOMPARE(HolePart.AreaHeight, 257.0);
    QCOMPARE(HolePart.SurfaceRightEnd().X, 315.0);
}

void LookTest::WindowFrameChoice_data()
{
    // The main window where its form puts it on a 1024 x 768 screen, with its menu and its controls.
    const QRect screen(0, 0, 1024, 768);
    // The height is 22 for the menu plus 257 for the contents. The rectangle covers x = 189 to
    // 659, so a window starting at 660 touches it without intersecting it.
    const QRect mainFrame(189, 165, 471, 279);
    // The menu strip, and the panel of controls at the right, which ends at the same edge: 517 +
    // 143 = 660. The scene between them is not listed, so a window may cover it if need be.
    const QList<QRect> controls = {QRect(189, 165, 471, 22), QRect(517, 187, 143, 257)};
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QList<QRect>>("keepClear");
    QTest::addColumn<QList<QRect>>("avoid");
    QTest::addColumn<bool>("fullSize");
    QTest::addColumn<bool>("clearOfAvoid");
    // To the right of the main window 364 x 768 is free, enough for 300 x 500.
    QTest::newRow("room beside") << screen << QSize(300, 500) << QSize(100, 100) << controls
                                 << QList<QRect>{mainFrame} << true << true;
    // The second window takes the upper 400 of that strip, which leaves 364 x 368 below it for 300
    // x 300.
    QTest::newRow("room beside, another window there")
        << screen << QSize(300, 300) << QSize(100, 100) << controls
        << QList<QRect>{mainFrame, QRect(660, 0, 364, 400)} << true << true;
    // The main window leaves 189 to its left, 364 to its right, 165 above and 324 below, so 640 x
    // 700 has to shrink. A false in the last column drops the check against the other windows; it
    // does not demand an overlap.
    QTest::newRow("too large for any room") << screen << QSize(640, 700) << QSize(200, 200) << controls
                                            << QList<QRect>{mainFrame} << false << false;
    // What must be kept clear fills the whole screen, so the frame is only expected to stay on the
    // screen at full size.
    QTest::newRow("no room at all") << QRect(0, 0, 600, 400) << QSize(500, 300) << QSize(500, 300)
                                    << QList<QRect>{QRect(0, 0, 600, 400)} << QList<QRect>{} << true << true;
}

void LookTest::WindowFrameChoice()
{
    QFETCH(QRect, available);
    QFETCH(QSize, preferred);
    QFETCH(QSize, minimum);
    QFETCH(QList<QRect>, keepClear);
    QFETCH(QList<QRect>, avoid);
    QFETCH(bool, fullSize);
    QFETCH(bool, clearOfAvoid);
    const QRect frame = ChooseWindowFrame(available, preferred, minimum, keepClear, avoid);
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())));
    QCOMPARE(frame.size() == preferred, fullSize);
    // The minimum holds unless the screen itself is smaller.
    QVERIFY(frame.width() >= std::min(minimum.width(), available.width()));
    QVERIFY(frame.height() >= std::min(minimum.height(), available.height()));
    // Asks whether the list holds a rectangle equal to the whole screen, as in the last row. It
    // does not work out whether several rectangles together cover it.
    const bool roomExists = !keepClear.contains(available);
    if (roomExists)
        for (const QRect& clear : keepClear)
            QVERIFY(!frame.intersects(clear));
    if (roomExists && clearOfAvoid)
        for (const QRect& other : avoid)
            QVERIFY(!frame.intersects(other));
}

void LookTest::ViewWindowsLeaveTheMenuAndControlsUncovered()
{
    // A 1024 x 768 screen, whatever the test's own screen is.
    const QRect screen(0, 0, 1024, 768);
    Window->Views()->SetAvailableGeometry(screen);
    // The expected places depend on the main window standing where its form puts it, so that is
    // settled first.
    QCOMPARE(Window->pos(), QPoint(189, 165));
    const QList<QRect> controls = ControlsOf(*Window);
    QCOMPARE(controls.size(), 2);
    const std::pair<const char*, const char*> items[] = {{"ViewEvaluationItem", "Проверка сети"},
                                                         {"ViewMapItem", "Карта решений"},
                                                         {"ViewReadingsItem", "Показания датчика"},
                                                         {"ViewSamplesItem", "Выборка"},
                                                         {"HelpContentsItem", "Справка"}};
    for (const auto& [name, title] : items)
    {
        // The windows stay open from one round to the next, so each is placed with the earlier
        // ones already on the screen.
        Find<QAction>(Window, name)->trigger();
        QWidget* shown = nullptr;
        // The top-level widgets include hidden windows too, hence the test for visibility beside
        // the title.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title))
                shown = widget;
        QVERIFY2(shown != nullptr, title);
        const QRect frame = shown->frameGeometry();
        QVERIFY2(screen.contains(frame), title);
        // Only the menu and the controls are checked here; the view windows may overlap one
        // another or the scene.
        for (const QRect& part : controls)
            QVERIFY2(!frame.intersects(part), title);
        // A window still shows what it holds.
        QVERIFY(frame.width() >= shown->minimumSizeHint().width());
        QVERIFY(frame.height() >= shown->minimumSizeHint().height());
    }
}

void LookTest::HelpOpensWithF1AndExplainsTheClasses()
{
    // The F1 shortcut is answered only while its window is active, so the test waits for that
    // before sending the key.
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window));
    QTest::keyClick(Window, Qt::Key_F1);
    auto* help = Window->findChild<THelpForm*>();
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Справка"));
    const QString text = Find<QTextBrowser>(help, "HelpText")->toPlainText();
    QVERIFY(!text.contains(QStringLiteral("{{")));
    for (const char* phrase :
         {"Режим X-Y", "Режим схвата", "«Up»", "«Down»", "«Left»", "«Right»", "«<»", "«>»", "«Добавить»",
          "Красный", "Зелёный", "*.img", "*.pat", "*.cfg", "0,75", "0,003"})
        QVERIFY2(text.contains(QString::fromUtf8(phrase)), phrase);
    // Every state under the name of its class.
    for (int state = 0; state < ContactStateCount; ++state)
    {
        const auto contactState = static_cast<ContactState>(state);
        QVERIFY2(text.contains(QString::fromUtf8(ContactStateName(contactState))),
                 ContactStateName(contactState));
        QVERIFY2(text.contains(QString::fromUtf8(ContactClassName(ClassOfState(contactState)))),
                 ContactStateName(contactState));
    }
    // Each class with the sensor's reading for its states, as the sensor gives it.
    const QString html = THelpForm::HelpText();
    for (int contactClass = 0; contactClass < ContactClassCount; ++contactClass)
    {
        ContactState first = ContactState::NoContact;
        // Runs downwards, so the last match kept is the lowest-numbered state of the class.
        for (int state = ContactStateCount - 1; state >= 0; --state)
            if (ClassOfState(static_cast<ContactState>(state)) == contactClass)
                first = static_cast<ContactState>(state);
        const SensorReading reading = NominalReading(first);
        // The three values must stand in neighbouring cells in this order with two decimals, so a
        // table gone out of date against NominalReading() fails.
        const QString cells =
            QStringLiteral("<td>%1</td><td>%2</td><td>%3</td>")
                .arg(QString::number(reading.Fx, 'f', 2), QString::number(reading.Fz, 'f', 2),
                     QString::number(reading.My, 'f', 2));
        QVERIFY2(html.contains(cells), qPrintable(cells));
    }
    // The lesson has ten steps.
    const qsizetype lesson = html.indexOf(QStringLiteral("<ol>"));
    QVERIFY(lesson > 0);
    // Counts the items between the first list's opening tag and the first closing tag, so the
    // lesson has to be the first numbered list in the text.
    QCOMPARE(html.mid(lesson, html.indexOf(QStringLiteral("</ol>")) - lesson).count(QStringLiteral("<li>")),
             10);

    // Plain text has its entities already decoded, so an ampersand here would be one the reader
    // sees.
    QVERIFY(!text.contains(QLatin1Char('&')));
    // It names every command of the menus that set up a lesson, a submenu by its title, and every
    // control of the training dialog.
    const auto plain = [](QString caption) {
        // Removes the shortcut mark and then any closing dots or colons, so that a caption such as
        // "&Name..." is looked up as "Name".
        caption.remove(QLatin1Char('&'));
        while (caption.endsWith(QLatin1Char('.')) || caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        return caption;
    };
    QStringList captions;
    for (QAction* menu : Window->menuBar()->actions())
        if (QStringList{"Обучение", "Настройки", "Вид"}.contains(plain(menu->text())))
            for (QAction* item : menu->menu()->actions())
                if (!item->isSeparator())
                    captions << plain(item->text());
    // Never shown: its buttons exist once the form is built. It is destroyed on return, before
    // cleanup() deletes its parent.
    TAutoLearnForm training(Window);
    for (const QAbstractButton* button : training.findChildren<QAbstractButton*>())
        captions << plain(button->text());
    captions << plain(Find<QLabel>(&training, "PassLimitLabel")->text());
    // Guards the loop below: if the menus were renamed and nothing was collected, it would pass
    // without checking anything.
    QVERIFY(captions.size() > 20);
    for (const QString& caption : captions)
        QVERIFY2(text.contains(QStringLiteral("«%1»").arg(caption)) ||
                     text.contains(QStringLiteral("«%1...»").arg(caption)),
                 qPrintable(caption));
    // F1 again shows the same window; "Закрыть" and Escape hide it.
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QTest::keyClick(Window, Qt::Key_F1);
    QVERIFY(help->isVisible());
    Find<QPushButton>(help, "CloseButton")->click();
    QVERIFY(!help->isVisible());
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window));
    QTest::keyClick(Window, Qt::Key_F1);
    // Closing hides the help window and F1 brings the same one back, so a second object must not
    // appear and the pointer found at first stays good.
    QCOMPARE(Window->findChildren<THelpForm*>().size(), 1);
    QVERIFY(help->isVisible());
}

void LookTest::AboutBoxGivesTheVersion()
{

    TAboutBox box(Window);
    const QString version = Find<QLabel>(&box, "Version")->text();
    // The shortest version accepted has three characters, such as "1.0"; an empty one would
    // otherwise match its own label.
    QVERIFY(QString::fromLatin1(GlemVersion).size() >= 3);
    QCOMPARE(version, QStringLiteral("Версия %1").arg(QString::fromLatin1(GlemVersion)));
    // The line fits its place.
    QVERIFY(Find<QLabel>(&box, "Version")->sizeHint().width() <= Find<QLabel>(&box, "Version")->width());
}

void LookTest::EveryControlHasATooltip()
{
    // The forms are children of the main window but live on the stack. They go when the test
    // returns, before cleanup() deletes the window, which would otherwise delete them a second
    // time.
    TInputParmForm inputParm(Window);
    TNetParamsForm netParams(GetNetParams(), Window);
    TConfigForm config(Window);
    TInputNumbElemForm inputNumbElem(Window);
    TLearnForm learn(Window);
    TAutoLearnForm training(Window);
    TAboutBox about(Window);
    THelpForm help(Window);
    // Windows are not found by themselves; one that is missing from this list is not checked.
    QWidget* const windows[] = {Window,
                                &inputParm,
                                &netParams,
                                &config,
                                &inputNumbElem,
                                &learn,
                                &training,
                                &about,
                                &help,
                                Window->Views()->Evaluation(),
                                Window->Views()->Map(),
                                Window->Views()->Readings(),
                                Window->Views()->Samples(),
                                Window->Views()->Network()};
    for (QWidget* window : windows)
    {
        int controls = 0;
        // The search goes through all levels, and for the main window it also returns the contents
        // of the forms parented to it. Comparing window() leaves those to their own round.
        for (QWidget* control : window->findChildren<QWidget*>())
        {
            // The window's own controls: named in its form, not Qt's inner parts, not another window's,
            // not the plain containers that only hold others, and not the menus.
            const QString name = control->objectName();
            if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) || control->window() != window)
                continue;
            const QByteArray kind = control->metaObject()->className();
            // The class name is compared exactly, so a QLabel, although derived from QFrame, still
            // needs a tooltip.
            if (kind == "QWidget" || kind == "QFrame" || qobject_cast<QMenuBar*>(control) != nullptr)
                continue;
            ++controls;
            QVERIFY2(!control->toolTip().isEmpty(),
                     qPrintable(QStringLiteral("%1 in %2").arg(name, window->objectName())));
        }
        // Shows that the filters above left something to check, since a window without named
        // controls would pass unseen.
        QVERIFY2(controls >= 2, qPrintable(window->objectName()));
    }
}

// Supplies main() with a QApplication. The class is declared in a source file, so the generated
// moc code has to be included after it.
QTEST_MAIN(LookTest)
#include "LookTest.moc"
