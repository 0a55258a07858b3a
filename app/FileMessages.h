#pragma once
#include <QString>

struct TFileError;
class QWidget;

// Whether a failed file operation was reading or writing; the warning says which.
enum class TFileAction
{
    Open,
    Save,
};

// The Russian reason for a FileResult code other than FileOk, when the file layer left no detail
// ("путь длиннее 259 символов").
QString FileResultReason(int result, TFileAction action);

// The Russian reason behind a failed file operation, with the place in the text and what was expected
// there when the file was refused, e.g. "строка 2, столбец 9: запятая стоит там, где должна быть
// десятичная точка (ожидалось: показание датчика, десятичное число)".
QString FileErrorReason(const TFileError& error);

// For a result other than FileOk, shows a warning with the program's caption that names the file and
// the reason, taken from LastFileError(), and returns false; returns true for FileOk without showing
// anything.
bool ReportFileResult(QWidget* parent, int result, const QString& path, TFileAction action);

// Warns, naming the file, about every spread of the sensor settings above the largest one the program
// takes from a user; the spreads are kept as read. Returns false when it warned.
bool ReportSpreadsOutOfRange(QWidget* parent, const QString& path);
