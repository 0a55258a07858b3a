#include "app/FileMessages.h"

#include <QLocale>
#include <QMessageBox>

#include "common/FileError.h"
#include "common/TextFile.h"
#include "common/platform/Files.h"
#include "forms/ProgramCaption.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace
{
// Thousands apart, as Russian writes them: "4 000 000".
QString Number(std::uint64_t value)
{
    return QLocale(QLocale::Russian, QLocale::Russia).toString(static_cast<qulonglong>(value));
}

// "для 1 примера", "для 21 примера", but "для 4 000 000 примеров".
QString ForCount(std::uint64_t value, const char* one, const char* many)
{
    const bool singular = value % 10 == 1 && value % 100 != 11;
    return QStringLiteral("%1 %2").arg(Number(value), QString::fromUtf8(singular ? one : many));
}

QString ExpectationText(FileExpectation expected)
{
    switch (expected)
    {
    case FileExpectation::Nothing:
        return {};
    case FileExpectation::SampleCount:
        return QStringLiteral("число примеров");
    case FileExpectation::Label:
        return QStringLiteral("номер класса примера");
    case FileExpectation::Reading:
        return QStringLiteral("показание датчика, десятичное число");
    case FileExpectation::LayerCount:
        return QStringLiteral("число слоёв");
    case FileExpectation::LayerMarker:
        return QStringLiteral("«+», открывающий или закрывающий слой");
    case FileExpectation::NeuronCount:
        return QStringLiteral("число нейронов слоя");
    case FileExpectation::InputMarker:
        return QStringLiteral("«|» перед числом входов");
    case FileExpectation::InputCount:
        return QStringLiteral("число входов слоя");
    case FileExpectation::NeuronMarker:
        return QStringLiteral("«|+», открывающий или закрывающий нейрон");
    case FileExpectation::ValueMarker:
        return QStringLiteral("«||» перед значением");
    case FileExpectation::Value:
        return QStringLiteral("значение нейрона, десятичное число");
    case FileExpectation::EndOfText:
        return QStringLiteral("конец файла после последнего слоя");
    case FileExpectation::SettingsLine:
        return QStringLiteral("строка вида «+Fx Mistake 10»");
    }
    return {};
}

QString What(const TFileError& error)
{
    switch (error.Problem)
    {
    case FileProblem::None:
        return QStringLiteral("ошибки нет");
    case FileProblem::NotFound:
        return QStringLiteral("такого файла или папки нет");
    case FileProblem::PermissionDenied:
        return QStringLiteral("нет прав доступа к файлу или его папке");
    case FileProblem::ReadOnlyFilesystem:
        return QStringLiteral("файловая система доступна только для чтения");
    case FileProblem::NoSpace:
        return QStringLiteral("на диске не осталось места");
    case FileProblem::NameTooLong:
        return QStringLiteral("имя в пути длиннее, чем допускает файловая система");
    case FileProblem::PathTooLong:
        return QStringLiteral("путь длиннее %1 символов").arg(MaxPathLength);
    case FileProblem::IsFolder:
        return QStringLiteral("это папка, а не файл");
    case FileProblem::NotRegularFile:
        return QStringLiteral("это устройство, канал (FIFO) или сокет, а не обычный файл");
    case FileProblem::TooLarge:
        return QStringLiteral("файл больше %1 МБ").arg(Number(MaxTextFileSize >> 20));
    case FileProblem::OutOfMemory:
        if (error.Amount == 0)
            return QStringLiteral("не хватает памяти");
        return error.Expected == FileExpectation::Reading || error.Expected == FileExpectation::Label
                   ? QStringLiteral("не хватает памяти для %1")
                         .arg(ForCount(error.Amount, "примера", "примеров"))
                   : QStringLiteral("не хватает памяти для %1").arg(ForCount(error.Amount, "байта", "байт"));
    case FileProblem::SystemFailure:
        return QStringLiteral("ошибка системы %1 (%2)")
            .arg(error.SystemError)
            .arg(QString::fromLocal8Bit(Platform::SystemErrorText(error.SystemError)));
    case FileProblem::ByteOrderMark:
        return QStringLiteral("текст начинается с метки порядка байтов");
    case FileProblem::CommaForPoint:
        return QStringLiteral("запятая стоит там, где должна быть десятичная точка");
    case FileProblem::Unexpected:
        return QStringLiteral("неожиданный текст");
    case FileProblem::CountTooLarge:
        return QStringLiteral("число %1 больше количества записей после него (%2)")
            .arg(Number(error.Amount), Number(error.Found));
    case FileProblem::ValueOutOfRange:
        if (error.Expected == FileExpectation::LayerCount && error.Found != 0)
            return QStringLiteral(
                       "в сети %1 слоёв — больше, чем может содержать файл такого размера: в память, "
                       "отведённую для чтения, помещаются только первые %2")
                .arg(Number(error.Found), Number(error.Amount));
        return QStringLiteral("число вне допустимого диапазона");
    case FileProblem::NonFiniteValue:
        return error.Line != 0 ? QStringLiteral("число бесконечно")
                               : QStringLiteral("сеть содержит бесконечное или нечисловое значение, "
                                                "а такой файл не прочитает ни одна программа");
    case FileProblem::Truncated:
        return QStringLiteral("файл обрывается раньше времени");
    case FileProblem::InconsistentCount:
        return QStringLiteral("у слоя %1 входов, а у слоя перед ним %2 нейронов")
            .arg(Number(error.Found), Number(error.Amount));
    }
    return QStringLiteral("неизвестная ошибка");
}
} // namespace

QString FileResultReason(int result, TFileAction action)
{
    switch (result)
    {
    case FileCannotOpen:
        return action == TFileAction::Open ? QStringLiteral("файл не удаётся открыть или прочитать")
                                           : QStringLiteral("файл не удаётся создать или записать");
    case FileRefused:
        return QStringLiteral("содержимое файла не подходит для этой программы или файл слишком велик");
    case FilePathTooLong:
        return QStringLiteral("путь длиннее %1 символов").arg(MaxPathLength);
    default:
        return QStringLiteral("неизвестная ошибка (код %1)").arg(result);
    }
}

QString FileErrorReason(const TFileError& error)
{
    QString text;
    if (error.Line != 0)
    {
        text = QStringLiteral("строка %1").arg(error.Line);
        if (error.Column != 0)
            text += QStringLiteral(", столбец %1").arg(error.Column);
        text += QStringLiteral(": ");
    }
    text += What(error);
    const QString expected = ExpectationText(error.Expected);
    if (!expected.isEmpty() && error.Problem != FileProblem::OutOfMemory)
        text += QStringLiteral(" (ожидалось: %1)").arg(expected);
    return text;
}

bool ReportFileResult(QWidget* parent, int result, const QString& path, TFileAction action)
{
    if (result == FileOk)
        return true;
    const TFileError& error = LastFileError();
    const QString reason =
        error.Problem == FileProblem::None ? FileResultReason(result, action) : FileErrorReason(error);
    const QString text = action == TFileAction::Open ? QStringLiteral("Не удалось открыть файл\n%1\n\n%2.")
                                                     : QStringLiteral("Не удалось сохранить файл\n%1\n\n%2.");
    QMessageBox::warning(parent, QString::fromUtf8(ProgramCaption), text.arg(path, reason));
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
    QMessageBox::warning(parent, QString::fromUtf8(ProgramCaption),
                         QStringLiteral("В файле настроек\n%1\n\nразброс по %2 больше %3 %. Такие значения "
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
        QString line = QStringLiteral("строка %1: у примера %2 класс %3")
                           .arg(Number(note.Line), Number(note.Sample), QString::number(note.Given));
        if (note.Given > 0xFF)
            line += QStringLiteral(", который не помещается в 8 бит; он прочитан как %1").arg(kept) +
                    (kept >= 0 && kept <= 4 ? QStringLiteral(" и считается этим классом")
                                            : QStringLiteral(", вне 0–4"));
        else
            line += QStringLiteral(", вне 0–4") + (kept != static_cast<int>(note.Given)
                                                       ? QStringLiteral("; он прочитан как %1").arg(kept)
                                                       : QString());
        lines << line;
    }
    const std::uint64_t more = report.OddLabels - static_cast<std::uint64_t>(lines.size());
    if (more > 0)
        lines << QStringLiteral("и ещё у %1 с классом, который не помещается в 8 бит или лежит вне 0–4")
                     .arg(ForCount(more, "примера", "примеров"));
    return QStringLiteral("Не у всех примеров класс от 0 до 4:\n") + lines.join(QStringLiteral(";\n")) +
           QStringLiteral(".\n\nПримеры с классом вне 0–4 не участвуют в обучении и проверке.");
}

bool ReportOddLabels(QWidget* parent, const QString& path, const TPatternReadReport& report)
{
    const QString text = OddLabelsText(report);
    if (text.isEmpty())
        return true;
    QMessageBox::warning(parent, QString::fromUtf8(ProgramCaption),
                         QStringLiteral("В выборке\n%1\n\n").arg(path) + text);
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
        why = QStringLiteral("текст начинается с метки порядка байтов, которой в файле настроек не бывает");
        break;
    case SettingsStop::LeadingSpace:
        why = QStringLiteral("перед %1 стоят пробелы, а файл должен начинаться с него").arg(pattern);
        break;
    case SettingsStop::WrongName:
        why =
            QStringLiteral("строка начинается не с %1 (три строки — +Fx, +Fz и +My Mistake, в этом порядке)")
                .arg(pattern);
        break;
    case SettingsStop::NoNumber:
        why = QStringLiteral("после %1 нет целого числа").arg(pattern);
        break;
    case SettingsStop::OutOfRange:
        why = QStringLiteral("разброс по %1 больше 4294967295").arg(name);
        break;
    case SettingsStop::Fraction:
        why = QStringLiteral("разброс по %1 — не целое число; прочитана только целая часть").arg(name);
        break;
    case SettingsStop::Missing:
        why = QStringLiteral("файл кончается раньше %1").arg(pattern);
        break;
    }
    QStringList rest;
    for (int i = report.Stop == SettingsStop::Fraction ? report.Setting + 1 : report.Setting; i < 3; ++i)
        rest << QString::fromLatin1(names[i]);
    QString text = QStringLiteral("строка %1: %2.").arg(Number(report.Line), why);
    if (!rest.isEmpty())
        text += QStringLiteral(" Разброс по %1 не прочитан и остался прежним.")
                    .arg(rest.join(QStringLiteral(", ")));
    return text;
}

bool ReportSettingsStop(QWidget* parent, const QString& path, const TSettingsReadReport& report)
{
    const QString text = SettingsStopText(report);
    if (text.isEmpty())
        return true;
    QMessageBox::warning(parent, QString::fromUtf8(ProgramCaption),
                         QStringLiteral("Файл настроек\n%1\n\nпрочитан не весь: ").arg(path) + text);
    return false;
}
