#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One function per command of glem-cli. Each starts from PrepareCore, prints its results on standard
// output, its errors as one line on standard error, and returns the process's exit status (ExitCode).

struct TSimulateOptions
{
    std::string Mode = "xy";         // the control mode at the start: "xy" or "gripper"
    bool Names = false;              // append the Russian names of State and ReportedState
    std::vector<std::string> Tokens; // "D400", "C100", "X", "G", ...
};
int RunSimulate(const TSimulateOptions& options);

struct TGenerateOptions
{
    std::string Count;  // N, the number of samples
    std::string Output; // the pattern file to write
    std::string Errors; // "FX,FZ,MY" in percent, or empty
    std::string Config; // a settings file to take the spreads from, or empty
};
int RunGenerate(const TGenerateOptions& options);

struct TNewOptions
{
    std::string Hidden; // the hidden-layer size
    std::string Output; // the network file to write
};
int RunNew(const TNewOptions& options);

struct TTrainOptions
{
    std::string Set;       // the pattern file to train on
    std::string Hidden;    // build a new network of this hidden size, or empty
    std::string Net;       // train the network of this file, or empty
    std::string Output;    // the network file to write
    std::string MaxPasses; // the pass limit, or empty for none
    std::string MinSteps;  // steps to make before the stop test, or empty to keep the network's count
};
int RunTrain(const TTrainOptions& options);

struct TEvaluateOptions
{
    std::string Net;   // the network file
    std::string Set;   // the pattern file whose samples are classified
    bool Json = false; // machine-readable output
};
int RunEvaluate(const TEvaluateOptions& options);

struct TClassifyOptions
{
    std::string Net;        // the network file
    std::string Fx, Fz, My; // the reading
};
int RunClassify(const TClassifyOptions& options);

struct TInfoOptions
{
    std::string File; // a .img, .pat or .cfg file
};
int RunInfo(const TInfoOptions& options);
