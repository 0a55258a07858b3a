#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "net/NetParams.h"

namespace CLI
{
class App;
}

// The training parameters of train, sweep and sweep-point: --activation, --learning-rate, --momentum,
// --gain and --tolerance, each left out for its start-up value.
struct TNetParamOptions
{
    std::string Activation;   // logistic, tanh, step or clamp; sweep: a list separated by commas
    std::string LearningRate; // a number of 0 or more; sweep: a list
    std::string Momentum;     // a number from 0 up to, but not including, 1; sweep: a list
    std::string Gain;         // the logistic kind's steepness, above 0; sweep: a list
    std::string Tolerance;    // the largest weight change that counts as stable, 0 or more; sweep: a list
};

// Adds the five options to a command; lists says whether each takes a list of values (sweep).
void AddNetParamOptions(CLI::App* command, TNetParamOptions& options, bool lists);
// Adds --activation and --gain alone, for the commands that only compute with a network.
void AddActivationOptions(CLI::App* command, TNetParamOptions& options);
// Whether any of the five was given.
bool AnyNetParamGiven(const TNetParamOptions& options);

// The start-up values with each given option in its place: ExitOk, or ExitBadInput after a message
// that names the option and the reason.
int CheckNetParamOptions(const TNetParamOptions& options, TNetParams& params);
// Every combination of the listed values, activation slowest and tolerance fastest: ExitOk, or
// ExitBadInput after a message (also for more combinations than a sweep may have points).
int CheckNetParamLists(const TNetParamOptions& options, std::vector<TNetParams>& grid);

// "logistic", "tanh", "step" or "clamp"; the kind as --activation names it.
std::string_view ActivationName(int kind);
// A short text that reads back as the same float: "0.01", "0.0001", "2", "1e+30".
std::string ParamText(float value);
// The five values as the options that give them, for a worker's command line.
std::vector<std::string> NetParamArguments(const TNetParams& params);
