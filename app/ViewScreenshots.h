#pragma once
#include <QPixmap>

class TMainForm;

// The windows of the menu "&Вид" rendered after a short scripted session, for the documentation. Each
// returns the window's picture, or a null picture when the session could not be set up.

// A small network trained for a few passes on a generated set, checked on a separately generated
// check set read from a file.
QPixmap EvaluationScreenshot(TMainForm& mainForm);
// The decision map of that network over Fx and Fz with the samples and a current reading.
QPixmap MapScreenshot(TMainForm& mainForm);
// The window "Устройство сети" of that network, a hidden neuron chosen and the outputs for a reading
// in one-point contact written beside the neurons.
QPixmap NetworkScreenshot(TMainForm& mainForm);
// The window "Выборка" over the training set of that network, the samples it gets wrong selected.
QPixmap SamplesScreenshot(TMainForm& mainForm);
// Some seconds of jogging the peg down into the hole, with noisy readings.
QPixmap ReadingsScreenshot(TMainForm& mainForm);

// The main window at 200 % with the peg jogged down into one-point contact.
QPixmap ScaledSceneScreenshot(TMainForm& mainForm);
// The main window with the high-contrast scene, the peg tilted and jogged into two-point contact.
QPixmap ContrastScreenshot(TMainForm& mainForm);
// The window "Справка" at its opening.
QPixmap HelpScreenshot(TMainForm& mainForm);
