#pragma once
#include <cstdint>

#include "net/NetParams.h"

// The settings every front end of the program starts from: the desktop program, glem-cli, the tests,
// the benchmarks and the fuzz corpus maker all take them from DefaultStartupSettings, so that they
// compute the same numbers.
struct TStartupSettings
{
    std::uint8_t ActivationKind = 1;  // the hyperbolic tangent, instead of the library's initial logistic
    float LearningRate = 0.01f;       // factor of every weight change, instead of the library's 0.1
    float Tolerance = 0.0001f;        // largest weight change that counts as stable, instead of 0.000001
    double AreaWidth = 325.0;         // width of the main window's drawing area, in pixels
    double AreaHeight = 257.0;        // height of the drawing area, in pixels; the surface lies at half of it
    std::uint32_t HiddenCount = 1000; // hidden neurons of the network the desktop program starts with
};

// The settings the program starts with.
TStartupSettings DefaultStartupSettings();

// Sets the network library's activation, learning rate and tolerance; the other parameters stay.
void ApplyNetParams(const TStartupSettings& settings);

// The five parameters of training after start-up: the settings' activation, rate and tolerance with the
// library's initial gain and momentum; what a front end's "start-up values" restore.
TNetParams StartupNetParams(const TStartupSettings& settings = DefaultStartupSettings());

// Gives the part (HolePart) the size of the drawing area.
void ApplySceneArea(const TStartupSettings& settings);
