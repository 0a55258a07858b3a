#include "app/FileMessages.h"

#include <QCoreApplication>

#include <QLocale>
#include <QMessageBox>

#include "app/Language.h"
#include "common/FileError.h"
#include "common/TextFile.h"
#include "common/platform/Files.h"
#include "forms/ProgramCaption.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace
{
// Thousands apart, as the interface's language writes them: "4 000 000" or "4,000,000".
QString Number(std::uint64_t value)
{
    const QLocale locale = CurrentLanguage() == TLanguage::English
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale(QLocale::Russian, QLocale::Russia);
    return locale.toString(static_cast<qulonglong>(value));
}

// "для 1 примера", "для 21 примера", but "для 4 000 000 примеров"; in English only 1 is singular.
QString ForCount(std::uint64_t value, const char* one, const char* many)
{
    const bool singular =
        CurrentLanguage() == TLanguage::English ? value == 1 : value % 10 == 1 && value % 100 != 11;
    return QStringLiteral("%1 %2").arg(Number(value),
                                       QCoreApplication::translate("FileMessages", singular ? one : many));
}

QString ExpectationText(FileExpectation expected)
{
    switch (expected)
    {
    case FileExpectation::Nothing:
        return {};
    case FileExpectation::SampleCount:
        return QCoreApplication::translate("FileMessages", "число примеров");
    case FileExpectation::Label:
        return QCoreApplication::translate("FileMessages", "номер класса примера");
    case FileExpectation::Reading:
        return QCoreApplication::translate("FileMessages", "показание датчика, десятичное число");
    case FileExpectation::LayerCount:
        return QCoreApplication::translate("FileMessages", "число слоёв");
    case FileExpectation::LayerMarker:
        return QCoreApplication::translate("FileMessages", "«+», открывающий или закрывающий слой");
    case FileExpectation::NeuronCount:
        return QCoreApplication::translate("FileMessages", "число нейронов слоя");
    case FileExpectation::InputMarker:
        return QCoreApplication::translate("FileMessages", "«|» перед числом входов");
    case FileExpectation::InputCount:
        return QCoreApplication::translate("FileMessages", "число входов слоя");
    case FileExpectation::NeuronMarker:
        return QCoreApplication::translate("FileMessages", "«|+», открывающий или закрывающий нейрон");
    case FileExpectation::ValueMarker:
        return QCoreApplication::translate("FileMessages", "«||» перед значением");
    case FileExpectation::Value:
        return QCoreApplication::translate("FileMessages", "значение нейрона, десятичное число");
    case FileExpectation::EndOfText:
        return QCoreApplication::translate("FileMessages", "конец файла после последнего слоя");
    case FileExpectation::SettingsLine:
        return QCoreApplication::translate("FileMessages", "строка вида «+Fx Mistake 10»");
    }
    return {};
}

QString What(const TFileError& error)
{
    switch (error.Problem)
    {
    case FileProblem::None:
        return QCoreApplication::translate("FileMessages", "ошибки нет");
    case FileProblem::NotFound:
        return QCoreApplication::translate("FileMessages", "такого файла или папки нет");
    case FileProblem::PermissionDenied:
        return QCoreApplication::translate("FileMessages", "нет прав доступа к файлу или его папке");
    case FileProblem::ReadOnlyFilesystem:
        return QCoreApplication::translate("FileMessages", "файловая система доступна только для чтения");
    case FileProblem::NoSpace:
        return QCoreApplication::translate("FileMessages", "на диске не осталось места");
    case FileProblem::NameTooLong:
        return QCoreApplication::translate("FileMessages",
                                           "имя в пути длиннее, чем допускает файловая система");
    case FileProblem::PathTooLong:
        return QCoreApplication::translate("FileMessages", "путь длиннее %1 символов").arg(MaxPathLength);
    case FileProblem::IsFolder:
        return QCoreApplication::translate("FileMessages", "это папка, а не файл");
    case FileProblem::NotRegularFile:
        return QCoreApplication::translate("FileMessages",
                                           "это устройство, канал (FIFO) или сокет, а не обычный файл");
    case FileProblem::TooLarge:
        return QCoreApplication::translate("FileMessages", "файл больше %1 МБ")
            .arg(Number(MaxTextFileSize >> 20));
    case FileProblem::OutOfMemory:
        if (error.Amount == 0)
            return QCoreApplication::translate("FileMessages", "не хватает памяти");
        return error.Expected == FileExpectation::Reading || error.Expected == FileExpectation::Label
                   ? QCoreApplication::translate("FileMessages", "не хватает памяти для %1")
                         .arg(ForCount(error.Amount, QT_TRANSLATE_NOOP("FileMessages", "примера"),
                                       QT_TRANSLATE_NOOP("FileMessages", "примеров")))
                   : QCoreApplication::translate("FileMessages", "не хватает памяти для %1")
                         .arg(ForCount(error.Amount, QT_TRANSLATE_NOOP("FileMessages", "байта"),
                                       QT_TRANSLATE_NOOP("FileMessages", "байт")));
    case FileProblem::SystemFailure:
        return QCoreApplication::translate("FileMessages", "ошибка системы %1 (%2)")
            .arg(error.SystemError)
            .arg(QString::fromLocal8Bit(Platform::SystemErrorText(error.SystemError)));
    case FileProblem::ByteOrderMark:
        return QCoreApplication::translate("FileMessages", "текст начинается с метки порядка байтов");
    case FileProblem::CommaForPoint:
        return QCoreApplication::translate("FileMessages",
                                           "запятая стоит там, где должна быть десятичная точка");
    case FileProblem::Unexpected:
        return QCoreApplication::translate("FileMessages", "неожиданный текст");
    case FileProblem::CountTooLarge:
        return QCoreApplication::translate("FileMessages",
                                           "число %1 больше количества записей после него (%2)")
            .arg(Number(error.Amount), Number(error.Found));
    case FileProblem::ValueOutOfRange:
        if (error.Expected == FileExpectation::LayerCount && error.Found != 0)
            return QCoreApplication::translate(
                       "FileMessages",
                       "в сети %1 слоёв — больше, чем может содержать файл такого размера: в память, "
                       "отведённую для чтения, помещаются только первые %2")
                .arg(Number(error.Found), Number(error.Amount));
        return QCoreApplication::translate("FileMessages", "число вне допустимого диапазона");
    case FileProblem::NonFiniteValue:
        return error.Line != 0
                   ? QCoreApplication::translate("FileMessages", "число бесконечно")
                   : QCoreApplication::translate("FileMessages",
                                                 "сеть содержит бесконечное или нечисловое значение, "
                                                 "а такой файл не прочитает ни одна программа");
    case FileProblem::Truncated:
        return QCoreApplication::translate("FileMessages", "файл обрывается раньше времени");
    case FileProblem::InconsistentCount:
        return QCoreApplication::translate("FileMessages", "у слоя %1 входов, а у слоя перед ним %2 нейронов")
            .arg(Number(error.Found), Number(error.Amount));
    }
    return QCoreApplication::translate("FileMessages", "неизвестная ошибка");
}
} // namespace

QString FileResultReason(int result, TFileAction action)
{
    switch (result)
    {
    case FileCannotOpen:
        return action == TFileAction::Open
                   ? QCoreApplication::translate("FileMessages", "файл не удаётся открыть или прочитать")
                   : QCoreApplication::translate("FileMessages", "файл не удаётся создать или записать");
    case FileRefused:
        return QCoreApplication::translate(
            "FileMessages", "содержимое файла не подходит для этой программы или файл слишком велик");
    case FilePathTooLong:
        return QCoreApplication::translate("FileMessages", "путь длиннее %1 символов").arg(MaxPathLength);
    default:
        return QCoreApplication::translate("FileMessages", "неизвестная ошибка (код %1)").arg(result);
    }
}

QString FileErrorReason(const TFileError& error)
{
    QString text;
    if (error.Line != 0)
    {
        text = QCoreApplication::translate("FileMessages", "строка %1").arg(error.Line);
        if (error.Column != 0)
            text += QCoreApplication::translate("FileMessages", ", столбец %1").arg(error.Column);
        text += QStringLiteral(": ");
    }
    text += What(error);
    const QString expected = ExpectationText(error.Expected);
    if (!expected.isEmpty() && error.Problem != FileProblem::OutOfMemory)
        text += QCoreApplication::translate("FileMessages", " (ожидалось: %1)").arg(expected);
    return text;
}

bool ReportFileResult(QWidget* parent, int result, const QString& path, TFileAction action)
{
    if (result == FileOk)
        return true;
    const TFileError& error = LastFileError();
    const QString reason =
        error.Problem == FileProblem::None ? FileResultReason(result, action) : FileErrorReason(error);
    const QString text =
        action == TFileAction::Open
            ? QCoreApplication::translate("FileMessages", "Не удалось открыть файл\n%1\n\n%2.")
            : QCoreApplication::translate("FileMessages", "Не удалось сохранить файл\n%1\n\n%2.");
    QMessageBox::warning(parent, ProgramTitle(), text.arg(path, reason));
    return false;
}

bool ReportSpreadsOutOfRange(QWidget* parent, const QString& path)
{
    const unsigned outOfRange = SensorErrors.MistakesOutOfRange();
    if (outOfRange == 0)
        return true;
    const char* const names[] = {"Fx", "Fz", "My"};
    QStringList components;
    for (unsigned bit = 0; bit < 3; ++bit)
        if ((outOfRange & (1u << bit)) != 0)
            components << QString::fromLatin1(names[bit]);
    QMessageBox::warning(
        parent, ProgramTitle(),
        QCoreApplication::translate("FileMessages",
                                    "В файле настроек\n%1\n\nразброс по %2 больше %3 %. Такие значения "
                                    "приняты, но показания датчика с ними теряют смысл.")
            .arg(path, components.join(QStringLiteral(", ")), Number(MaxMistake)));
    return false;
}

QString OddLabelsText(const TPatternReadReport& report)
{
    if (report.OddLabels == 0)
        return {};
    // A few lines show what is wrong; a file of thousands of them would fill the screen.
    constexpr std::size_t ShownNotes = 3;
    QStringList lines;
    for (const TLabelNote& note : report.Notes)
    {
        if (static_cast<std::size_t>(lines.size()) == ShownNotes)
            break;
        const int kept = static_cast<std::int8_t>(static_cast<std::uint8_t>(note.Given));
        QString line = QCoreApplication::translate("FileMessages", "строка %1: у примера %2 класс %3")
                           .arg(Number(note.Line), Number(note.Sample), QString::number(note.Given));
        if (note.Given > 0xFF)
            line += QCoreApplication::translate("FileMessages",
                                                ", который не помещается в 8 бит; он прочитан как %1")
                        .arg(kept) +
                    (kept >= 0 && kept <= 4
                         ? QCoreApplication::translate("FileMessages", " и считается этим классом")
                         : QCoreApplication::translate("FileMessages", ", вне 0–4"));
        else
            line += QCoreApplication::translate("FileMessages", ", вне 0–4") +
                    (kept != static_cast<int>(note.Given)
                         ? QCoreApplication::translate("FileMessages", "; он прочитан как %1").arg(kept)
                         : QString());
        lines << line;
    }
    const std::uint64_t more = report.OddLabels - static_cast<std::uint64_t>(lines.size());
    if (more > 0)
        lines << QCoreApplication::translate(
                     "FileMessages", "и ещё у %1 с классом, который не помещается в 8 бит или лежит вне 0–4")
                     .arg(ForCount(more, QT_TRANSLATE_NOOP("FileMessages", "примера"),
                                   QT_TRANSLATE_NOOP("FileMessages", "примеров")));
    return QCoreApplication::translate("FileMessages", "Не у всех примеров класс от 0 до 4:\n") +
           lines.join(QStringLiteral(";\n")) +
           QCoreApplication::translate("FileMessages",
                                       ".\n\nПримеры с классом вне 0–4 не участвуют в обучении и проверке.");
}

bool ReportOddLabels(QWidget* parent, const QString& path, const TPatternReadReport& report)
{
    const QString text = OddLabelsText(report);
    if (text.isEmpty())
        return true;
    QMessageBox::warning(parent, ProgramTitle(),
                         QCoreApplication::translate("FileMessages", "В выборке\n%1\n\n").arg(path) + text);
    return false;
}

QString SettingsStopText(const TSettingsReadReport& report)
{
    static const char* const names[] = {"Fx", "Fz", "My"};
    if (report.Stop == SettingsStop::None || report.Setting < 0 || report.Setting > 2)
        return {};
    const QString name = QString::fromLatin1(names[report.Setting]);
    const QString pattern = QStringLiteral("«+%1 Mistake»").arg(name);
    QString why;
    switch (report.Stop)
    {
    case SettingsStop::None:
        return {};
    case SettingsStop::ByteOrderMark:
        why = QCoreApplication::translate(
            "FileMessages", "текст начинается с метки порядка байтов, которой в файле настроек не бывает");
        break;
    case SettingsStop::LeadingSpace:
        why = QCoreApplication::translate("FileMessages",
                                          "перед %1 стоят пробелы, а файл должен начинаться с него")
                  .arg(pattern);
        break;
    case SettingsStop::WrongName:
        why = QCoreApplication::translate(
                  "FileMessages",
                  "строка начинается не с %1 (три строки — +Fx, +Fz и +My Mistake, в этом порядке)")
                  .arg(pattern);
        break;
    case SettingsStop::NoNumber:
        why = QCoreApplication::translate("FileMessages", "после %1 нет целого числа").arg(pattern);
        break;
    case SettingsStop::OutOfRange:
        why = QCoreApplication::translate("FileMessages", "разброс по %1 больше 4294967295").arg(name);
        break;
    case SettingsStop::Fraction:
        why = QCoreApplication::translate("FileMessages",
                                          "разброс по %1 — не целое число; прочитана только целая часть")
                  .arg(name);
        break;
    case SettingsStop::Missing:
        why = QCoreApplication::translate("FileMessages", "файл кончается раньше %1").arg(pattern);
        break;
    }
    QStringList rest;
    for (int i = report.Stop == SettingsStop::Fraction ? report.Setting + 1 : report.Setting; i < 3; ++i)
        rest << QString::fromLatin1(names[i]);
    QString text =
        QCoreApplication::translate("FileMessages", "строка %1: %2.").arg(Number(report.Line), why);
    if (!rest.isEmpty())
        text += QCoreApplication::translate("FileMessages", " Разброс по %1 не прочитан и остался прежним.")
                    .arg(rest.join(QStringLiteral(", ")));
    return text;
}

bool ReportSettingsStop(QWidget* parent, const QString& path, const TSettingsReadReport& report)
{
    const QString text = SettingsStopText(report);
    if (text.isEmpty())
        return true;
    QMessageBox::warning(
        parent, ProgramTitle(),
        QCoreApplication::translate("FileMessages", "Файл настроек\n%1\n\nпрочитан не весь: ").arg(path) +
            text);
    return false;
}
