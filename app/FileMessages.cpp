/*
 * Turns result codes, error details and read reports into texts for the user, alone or in a
 * warning box. Each text comes from a catalogue function that is handed a new TInterfaceMessages,
 * which asks for the current language when it is used, so the next message follows a change of
 * language. The Report functions return true when there was nothing to show, and false once the
 * box has been closed.
 */
#include "app/FileMessages.h"

#include <QCoreApplication>

#include <QLocale>
#include <QMessageBox>

#include "app/Language.h"
#include "app/messages/FileMessageTexts.h"
#include "common/FileError.h"
#include "forms/ProgramCaption.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace
{
// The file messages in the interface's language: the texts from the English catalogue, the numbers as the
// language's locale writes them ("4 000 000" or "4,000,000").
class TInterfaceMessages : public TMessageLanguage
{
  public:
    std::string Translate(const char* source) const override
    {
        // A source text that no installed translator knows comes back unchanged, so a missing
        // catalogue still leaves a message.
        return QCoreApplication::translate(FileMessagesContext, source).toStdString();
    }
    std::string Number(std::uint64_t value) const override
    {
        const QLocale locale = English() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Russian, QLocale::Russia);
        return locale.toString(static_cast<qulonglong>(value)).toStdString();
    }
    bool IsSingular(std::uint64_t value) const override
    {
        // English has the singular for 1 alone, so 0 and 21 are plural; Russian counts follow the
        // rule of TRussianMessages.
        return English() ? value == 1 : Russian.IsSingular(value);
    }

  private:
    static bool English()
    {
        return CurrentLanguage() == TLanguage::English;
    }
    TRussianMessages Russian;
};

QString Shown(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

QString FileResultReason(int result, TFileAction action)
{
    return Shown(FileResultText(result, action == TFileAction::Open, TInterfaceMessages()));
}

QString FileErrorReason(const TFileError& error)
{
    return Shown(FileErrorText(error, TInterfaceMessages()));
}

bool ReportFileResult(QWidget* parent, int result, const QString& path, TFileAction action)
{
    if (result == FileOk)
        return true;
    // The whole text is built before the box starts its event loop, so a later file operation
    // cannot change what it says.
    QMessageBox::warning(parent, ProgramTitle(),
                         Shown(FileFailureText(result, LastFileError(), path.toStdString(),
                                               action == TFileAction::Open, TInterfaceMessages())));
    return false;
}

bool ReportSpreadsOutOfRange(QWidget* parent, const QString& path)
{
    // The spreads come from the shared SensorErrors and the path only names the file, so the file
    // must be loaded first.
    const std::string text =
        SpreadsOutOfRangeWarning(SensorErrors.MistakesOutOfRange(), path.toStdString(), TInterfaceMessages());
    if (text.empty())
        return true;
    QMessageBox::warning(parent, ProgramTitle(), Shown(text));
    return false;
}

QString OddLabelsText(const TPatternReadReport& report)
{
    // The second argument picks the catalogue's overload, which returns std::string, not this
    // function.
    return Shown(OddLabelsText(report, TInterfaceMessages()));
}

bool ReportOddLabels(QWidget* parent, const QString& path, const TPatternReadReport& report)
{
    const std::string text = OddLabelsWarning(report, path.toStdString(), TInterfaceMessages());
    if (text.empty())
        return true;
    QMessageBox::warning(parent, ProgramTitle(), Shown(text));
    return false;
}

QString SettingsStopText(const TSettingsReadReport& report)
{
    return Shown(SettingsStopText(report, TInterfaceMessages()));
}

bool ReportSettingsStop(QWidget* parent, const QString& path, const TSettingsReadReport& report)
{
    const std::string text = SettingsStopWarning(report, path.toStdString(), TInterfaceMessages());
    if (text.empty())
        return true;
    QMessageBox::warning(parent, ProgramTitle(), Shown(text));
    return false;
}
