/*
 * Runs the program either as an interactive window or as a renderer that writes the requested PNG
 * pictures and ends. Control runs in a fixed order: platform choice, application object, command
 * line, settings location, language, main window, and then pictures or the event loop. Each step
 * relies on the ones before it, so moving one can change what the window starts with. The pictures
 * are taken one after another from the same main window, and the training picture works on the
 * program-wide network and sample set. The exit code is 0 on success, 1 when a picture could not
 * be saved and 2 for an unknown language.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLineSeries>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "GlemVersion.h"
#include "app/FileMessages.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "app/ViewScreenshots.h"
#include "net/NetParams.h"
#include "net/RecognitionSystem.h"
#include "net/forms/Autolearn.h"
#include "net/forms/NetParamsForm.h"
#include "samples/LearnPattern.h"

namespace
{
// At most this many passes are shown in the training screenshot; the sizes keep it quick.
constexpr int ScreenshotPasses = 400;
constexpr std::uint32_t ScreenshotHiddenCount = 20;
constexpr std::int32_t ScreenshotSampleCount = 200;

// A screenshot, the version and the help are made or printed without a window on screen.
bool NeedsNoDesktop(int argc, char** argv)
{
    // Counting starts at 1 because the first entry is the program's own name.
    for (int i = 1; i < argc; ++i)
    {
        const QByteArray argument(argv[i]);
        // The prefix test takes in the longer names such as --screenshot-map and the form
        // --screenshot=FILE. The raw arguments are searched because the command-line parser runs
        // only after the application object exists, which is too late to choose a platform.
        if (argument.startsWith("--screenshot") || argument == "--version" || argument == "-v" ||
            argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

// Writes the picture as PNG; on failure says on standard error which file and why.
bool SavePicture(const QPixmap& picture, const QString& path)
{
    // The folder is checked before writing, so that the message can name the missing folder
    // instead of giving a general write error. A relative path counts from the current directory:
    // out/a.png started in /tmp needs /tmp/out.
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
    {
        qCritical("glem: cannot save the screenshot %s: the folder %s does not exist", qPrintable(path),
                  qPrintable(target.absolutePath()));
        return false;
    }
    // The format is given outright, so a name such as shot.jpg still receives PNG data.
    QImageWriter writer(path, "png");
    if (!writer.write(picture.toImage()))
    {
        qCritical("glem: cannot save the screenshot %s: %s", qPrintable(path),
                  qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// Trains a small network on a generated set for a few passes and renders the training dialog.
bool SaveTrainingScreenshot(TMainForm& mainForm, const QString& path)
{
    // Both calls act on the program-wide objects, not on copies made for this picture, so they
    // come before the dialog is built and started.
    RecognitionSystem.NewNet(ScreenshotHiddenCount);
    LearnPattern.Generate(ScreenshotSampleCount);
    TAutoLearnForm dialog(&mainForm);
    // The curve is emptied first, so that it holds only the points of this run.
    dialog.Series1->clear();
    // The button's handler is called directly to start training, and the loop then calls the
    // timer's handler itself instead of waiting for timer events. It ends after 400 passes, or
    // sooner if the timer has been stopped by then.
    dialog.AutoLearnButtonClick();
    for (int pass = 0; pass < ScreenshotPasses && dialog.AutoLearnTimer->isActive(); ++pass)
        dialog.AutoLearnTimerTimer();
    // Stopped before events are processed below, because a due timeout could otherwise run another
    // pass while the dialog is being drawn.
    dialog.AutoLearnTimer->stop();
    dialog.show();
    QApplication::processEvents();
    return SavePicture(dialog.grab(), path);
}
} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen while QApplication is constructed, so the variable must be set
    // before that. A platform the user has already set is left in force.
    if (NeedsNoDesktop(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    // No display name: on Linux it would be added to every title, and each title is exactly its caption.
    LoadToolkitTranslations(application);
    // The name and version are set before the command line is processed, because --version prints
    // them.
    QApplication::setApplicationName(QStringLiteral("glem"));
    QApplication::setApplicationVersion(QString::fromLatin1(GlemVersion));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    // The third argument names a value, which makes the option require one. Without a file name,
    // process() reports an error, so the code further down can rely on a value being there.
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Renders the main window to a PNG file and exits."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption trainingScreenshot(
        QStringLiteral("screenshot-training"),
        QStringLiteral("Renders the training dialog after a few passes to a PNG file and exits."),
        QStringLiteral("FILE"));
    const QCommandLineOption evaluationScreenshot(
        QStringLiteral("screenshot-evaluation"),
        QStringLiteral(
            "Renders the window \"Проверка сети\" after a short training to a PNG file and exits."),
        QStringLiteral("FILE"));
    const QCommandLineOption mapScreenshot(
        QStringLiteral("screenshot-map"),
        QStringLiteral(
            "Renders the window \"Карта решений\" after a short training to a PNG file and exits."),
        QStringLiteral("FILE"));
    const QCommandLineOption readingsScreenshot(
        QStringLiteral("screenshot-readings"),
        QStringLiteral(
            "Renders the window \"Показания датчика\" after a scripted jog to a PNG file and exits."),
        QStringLiteral("FILE"));
    const QCommandLineOption scaleScreenshot(
        QStringLiteral("screenshot-scale"),
        QStringLiteral(
            "Renders the main window at 200 % with the peg in one-point contact to a PNG file and exits."),
        QStringLiteral("FILE"));
    const QCommandLineOption contrastScreenshot(
        QStringLiteral("screenshot-contrast"),
        QStringLiteral(
            "Renders the main window with the high-contrast scene, the peg in two-point contact, to "
            "a PNG file and exits."),
        QStringLiteral("FILE"));
    const QCommandLineOption helpScreenshot(
        QStringLiteral("screenshot-help"),
        QStringLiteral("Renders the window \"Справка\" to a PNG file and exits."), QStringLiteral("FILE"));
    parser.addOption(screenshot);
    parser.addOption(trainingScreenshot);
    parser.addOption(evaluationScreenshot);
    parser.addOption(mapScreenshot);
    const QCommandLineOption samplesScreenshot(
        QStringLiteral("screenshot-samples"),
        QStringLiteral("Renders the window \"Выборка\" after a short training to a PNG file and exits."),
        QStringLiteral("FILE"));
    const QCommandLineOption networkScreenshot(
        QStringLiteral("screenshot-network"),
        QStringLiteral(
            "Renders the window \"Устройство сети\" after a short training to a PNG file and exits."),
        QStringLiteral("FILE"));
    parser.addOption(networkScreenshot);
    parser.addOption(readingsScreenshot);
    parser.addOption(samplesScreenshot);
    parser.addOption(scaleScreenshot);
    parser.addOption(contrastScreenshot);
    parser.addOption(helpScreenshot);
    const QCommandLineOption paramsScreenshot(
        QStringLiteral("screenshot-params"),
        QStringLiteral("Renders the dialog \"Параметры обучения\" to a PNG file and exits."),
        QStringLiteral("FILE"));
    parser.addOption(paramsScreenshot);
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("Starts in this language for this run only, without remembering it: en or ru."),
        QStringLiteral("LANGUAGE"));
    parser.addOption(language);
    // For --help, --version and a malformed command line this call prints its text and ends the
    // program itself. The code below therefore runs only with options the parser accepted.
    parser.process(application);
    // The parser takes any text as the value, so the code is checked here. With --language de the
    // program prints the message and returns 2 before the settings are redirected or the window is
    // built.
    if (parser.isSet(language) && !LanguageFromCode(parser.value(language)))
    {
        qCritical("glem: unknown language %s; use en or ru", qPrintable(parser.value(language)));
        return 2;
    }

    const bool lookScreenshots = parser.isSet(scaleScreenshot) || parser.isSet(contrastScreenshot) ||
                                 parser.isSet(helpScreenshot) || parser.isSet(paramsScreenshot);
    // Together with the two options tested beside it, this flag decides both whether the settings
    // are set aside and whether the run ends after the pictures. A picture option left out of it
    // would open the interactive window instead.
    const bool viewScreenshots = lookScreenshots || parser.isSet(evaluationScreenshot) ||
                                 parser.isSet(mapScreenshot) || parser.isSet(readingsScreenshot) ||
                                 parser.isSet(samplesScreenshot) || parser.isSet(networkScreenshot);
    // Screenshots show the designed look whatever the user chose, and leave the user's settings alone.
    std::optional<QTemporaryDir> noSettings;
    if (viewScreenshots || parser.isSet(screenshot) || parser.isSet(trainingScreenshot))
    {
        // The directory is created only for a picture run, yet it lives until main returns. It is
        // declared before the main window and so destroyed after it, which leaves the settings
        // folder in place while the window is being torn down.
        noSettings.emplace();
        // A new path affects only QSettings objects made afterwards, so this must come before the
        // language is looked up and the window is built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, noSettings->path());
    }

    // After the screenshots' settings are set aside, so that they follow --language and nothing else.
    InstallLanguage(
        StartupLanguage(parser.isSet(language), parser.value(language)).value_or(TLanguage::Russian));
    TMainForm mainForm;
    mainForm.show();
    if (parser.isSet(screenshot) || parser.isSet(trainingScreenshot) || viewScreenshots)
    {
        // Lets the pending show and layout events run, so that the window is complete when it is
        // grabbed.
        QApplication::processEvents();
        // In the lines below the save stands to the left of "&& saved", so it runs even after an
        // earlier failure. If the first of two pictures fails and the second succeeds, the second
        // step gives true && false, which keeps the failure for the exit code.
        bool saved = true;
        // Taken first, before the training picture replaces the network and the samples.
        if (parser.isSet(screenshot))
            saved = SavePicture(mainForm.grab(), parser.value(screenshot)) && saved;
        if (parser.isSet(trainingScreenshot))
            saved = SaveTrainingScreenshot(mainForm, parser.value(trainingScreenshot)) && saved;
        if (parser.isSet(evaluationScreenshot))
            saved = SavePicture(EvaluationScreenshot(mainForm), parser.value(evaluationScreenshot)) && saved;
        if (parser.isSet(mapScreenshot))
            saved = SavePicture(MapScreenshot(mainForm), parser.value(mapScreenshot)) && saved;
        if (parser.isSet(networkScreenshot))
            saved = SavePicture(NetworkScreenshot(mainForm), parser.value(networkScreenshot)) && saved;
        if (parser.isSet(samplesScreenshot))
            saved = SavePicture(SamplesScreenshot(mainForm), parser.value(samplesScreenshot)) && saved;
        if (parser.isSet(readingsScreenshot))
            saved = SavePicture(ReadingsScreenshot(mainForm), parser.value(readingsScreenshot)) && saved;
        if (parser.isSet(helpScreenshot))
            saved = SavePicture(HelpScreenshot(mainForm), parser.value(helpScreenshot)) && saved;
        if (parser.isSet(contrastScreenshot))
            saved = SavePicture(ContrastScreenshot(mainForm), parser.value(contrastScreenshot)) && saved;
        if (parser.isSet(scaleScreenshot))
            saved = SavePicture(ScaledSceneScreenshot(mainForm), parser.value(scaleScreenshot)) && saved;
        if (parser.isSet(paramsScreenshot))
        {
            // Opened with show() rather than exec(), which would wait for a user to close it. The
            // events are then processed by hand before the grab.
            TNetParamsForm dialog(GetNetParams(), &mainForm);
            dialog.show();
            QApplication::processEvents();
            saved = SavePicture(dialog.grab(), parser.value(paramsScreenshot)) && saved;
        }
        return saved ? 0 : 1;
    }
    // The event loop's own result is not passed on, so an interactive run ends with 0.
    application.exec();
    return 0;
}
