#pragma once
#include <QString>

class QWidget;

// The caption of the main window, of the program and of its questions and warnings.
extern const char* const ProgramCaption;

// Whether a failed file operation was reading or writing; the warning says which.
enum class TFileAction
{
    Open,
    Save,
};

// The Russian reason for a FileResult code other than FileOk ("путь длиннее 259 символов").
QString FileResultReason(int result, TFileAction action);

// For a result other than FileOk, shows a warning with the program's caption that names the file and
// the reason, and returns false; returns true for FileOk without showing anything.
bool ReportFileResult(QWidget* parent, int result, const QString& path, TFileAction action);
