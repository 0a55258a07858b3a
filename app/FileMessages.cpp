#include "app/FileMessages.h"

#include <QMessageBox>

#include "common/TextFile.h"

const char* const ProgramCaption = "Макет ГЛЕМ на базе нейросети";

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

bool ReportFileResult(QWidget* parent, int result, const QString& path, TFileAction action)
{
    if (result == FileOk)
        return true;
    const QString text = action == TFileAction::Open ? QStringLiteral("Не удалось открыть файл\n%1\n\n%2.")
                                                     : QStringLiteral("Не удалось сохранить файл\n%1\n\n%2.");
    QMessageBox::warning(parent, QString::fromUtf8(ProgramCaption),
                         text.arg(path, FileResultReason(result, action)));
    return false;
}
