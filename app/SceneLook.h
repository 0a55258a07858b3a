#pragma once
#include "scene/DrawSurface.h"

class QVariant;

// How the scene is shown: how large, and in which colours. The scene's geometry and its numbers never
// change with it; only the surface that the scene draws on maps its pixels and colours.
struct TSceneLook
{
    int ScalePercent = 100;    // the size of the main window, one of ScalePercents
    bool HighContrast = false; // a dark scene with bright, thicker lines, for a projector
};

// The sizes that the menu "Масштаб" offers, in percent; the first is the designed size.
constexpr int ScalePercents[] = {100, 150, 200, 300};
constexpr int DefaultScalePercent = ScalePercents[0];

// The high-contrast colours: a near-black scene on which the part and the free sides are white and the
// state colours keep their meaning, red for contact and green for free corners and insertion.
constexpr TColor ContrastBackground = 0x101010;
constexpr TColor ContrastRed = 0xFF4040;
constexpr TColor ContrastGreen = 0x40FF40;

// A stored scale: one of ScalePercents, or the default for a missing or damaged value.
int ScalePercentOf(const QVariant& stored);
// A stored contrast choice: true only for a stored true; anything else is the default, false.
bool HighContrastOf(const QVariant& stored);

// The look the user chose last time, from the program's settings; the default where nothing is stored.
TSceneLook ReadSceneLook();
// Remembers the look for the next run.
void WriteSceneLook(const TSceneLook& look);
