#pragma once
#include <QString>

struct TFileError;
struct TPatternReadReport;
struct TSettingsReadReport;
class QWidget;

// Whether a failed file operation was reading or writing; the warning says which.
enum class TFileAction
{
    Open,
    Save,
};

// The reason, in the interface's language, for a FileResult code other than FileOk, when the file layer left
// no detail
// ("путь длиннее 259 символов").
QString FileResultReason(int result, TFileAction action);

// The reason, in the interface's language, behind a failed file operation, with the place in the text and
// what was expected there when the file was refused, e.g. "строка 2, столбец 9: запятая стоит там, где должна
// быть десятичная точка (ожидалось: показание датчика, десятичное число)".
QString FileErrorReason(const TFileError& error);

// For a result other than FileOk, shows a warning with the program's caption that names the file and
// the reason, taken from LastFileError(), and returns false; returns true for FileOk without showing
// anything.
bool ReportFileResult(QWidget* parent, int result, const QString& path, TFileAction action);

// Warns, naming the file, about every spread of the sensor settings above the largest one the program
// takes from a user; the spreads are kept as read. Returns false when it warned.
bool ReportSpreadsOutOfRange(QWidget* parent, const QString& path);

// The text, in the interface's language, about the samples of a pattern file whose label is no class: the
// first few one by one with their line and the number the file gave, then how many more; empty when every
// label is a class.
QString OddLabelsText(const TPatternReadReport& report);
// Shows that text as a warning naming the file, when there is one; returns false when it warned.
bool ReportOddLabels(QWidget* parent, const QString& path, const TPatternReadReport& report);

// The text, in the interface's language, about a settings file whose three lines were not all read: which
// line, why, and which spreads kept their values; empty when all three were read.
QString SettingsStopText(const TSettingsReadReport& report);
// Shows that text as a warning naming the file, when there is one; returns false when it warned.
bool ReportSettingsStop(QWidget* parent, const QString& path, const TSettingsReadReport& report);
