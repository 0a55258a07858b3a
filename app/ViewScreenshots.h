#pragma once
#include <QString>

class TMainForm;

// The windows of the menu "&Вид" rendered to PNG files after a short scripted session, for the
// documentation. Each returns true when its file was written.

// A small network trained for a few passes on a generated set, checked on a separately generated
// check set read from a file.
bool SaveEvaluationScreenshot(TMainForm& mainForm, const QString& path);
// The decision map of that network over Fx and Fz with the samples and a current reading.
bool SaveMapScreenshot(TMainForm& mainForm, const QString& path);
// Some seconds of jogging the peg down into the hole, with noisy readings.
bool SaveReadingsScreenshot(TMainForm& mainForm, const QString& path);
