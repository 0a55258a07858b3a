#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/NetOptions.h"

struct TConfusion;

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
    std::string Count;      // N, the number of samples
    std::string Output;     // the pattern file to write
    std::string Errors;     // "FX,FZ,MY" in percent, or empty
    std::string Config;     // a settings file to take the spreads from, or empty
    std::string Seed;       // the generator's starting state, or empty for 1
    bool NoContact = false; // false; also draw samples of class 0, "Нет контакта"
};
int RunGenerate(const TGenerateOptions& options);

struct TNewOptions
{
    std::string Hidden; // the hidden-layer size, or the sizes of several separated by commas ("8,8")
    std::string Output; // the network file to write
};
int RunNew(const TNewOptions& options);

struct TTrainOptions
{
    std::string Set;         // the pattern file to train on
    std::string Hidden;      // build a new network of this hidden size (or sizes, "8,8"), or empty
    std::string Net;         // train the network of this file, or empty
    std::string Output;      // the network file to write
    std::string MaxPasses;   // the pass limit, or empty for none
    std::string MinSteps;    // steps to make before the stop test, or empty to keep the network's count
    TNetParamOptions Params; // the training parameters; each left empty for its start-up value
};
int RunTrain(const TTrainOptions& options);

// Where training ended: the passes and steps it made and the seconds it took.
struct TTrainSummary
{
    std::uint64_t Passes = 0; // 0; passes made
    std::uint64_t Steps = 0;  // 0; training steps made
    double Seconds = 0.0;     // 0; the passes' wall-clock time
};
// RunTrain, also giving its summary: the same files, messages and exit status.
int RunTrainWithSummary(const TTrainOptions& options, TTrainSummary& summary);

struct TEvaluateOptions
{
    std::string Net;         // the network file
    std::string Set;         // the pattern file whose samples are classified
    bool Json = false;       // machine-readable output
    std::string Csv;         // a CSV file for the confusion matrix, or empty
    TNetParamOptions Params; // --activation and --gain the network computes with, or empty for tanh
};
int RunEvaluate(const TEvaluateOptions& options);
// What evaluate computes before it prints: ExitOk with the confusion of the set's samples under the
// network of the file, or the exit status after a message. The network computes with params when given
// (the activation it was trained with), else with the start-up ones.
int EvaluateFiles(const std::string& net, const std::string& set, TConfusion& confusion,
                  const TNetParams* params = nullptr);

struct TClassifyOptions
{
    std::string Net;         // the network file
    std::string Fx, Fz, My;  // the reading
    TNetParamOptions Params; // --activation and --gain the network computes with, or empty for tanh
};
int RunClassify(const TClassifyOptions& options);

struct TInfoOptions
{
    std::string File; // a .img, .pat or .cfg file
};
int RunInfo(const TInfoOptions& options);

struct TExportOptions
{
    std::string Set;    // the pattern file to export
    std::string Output; // the CSV file to write
};
int RunExport(const TExportOptions& options);

struct TMapOptions
{
    std::string Net;         // the network file
    std::string X = "fx";    // the component along the columns: fx, fz or my
    std::string Y = "fz";    // the component along the rows
    std::string At;          // "my=0": the third component's value, or empty for 0
    std::string Size;        // the grid's side, or empty for 256
    std::string Errors;      // "FX,FZ,MY": the spreads whose readings the axes cover, or empty for 0,0,0
    std::string Neuron;      // "LAYER:INDEX": one neuron's output instead of the classes, or empty
    std::string Output;      // the CSV file to write
    TNetParamOptions Params; // --activation and --gain the network computes with, or empty for tanh
};
int RunMap(const TMapOptions& options);

struct TSweepOptions
{
    std::string Hidden;      // "2,5,10": the hidden-layer sizes
    std::string Errors;      // "0,0,0:10,10,10": the spreads, one triple per point, or empty for 0,0,0
    std::string Train;       // the training set's size
    std::string Check;       // the check set's size
    std::string MaxPasses;   // the pass limit of each training, or empty for none
    std::string Jobs;        // worker processes at once, or empty for the number of processors
    std::string Csv;         // the table as CSV, or empty
    std::string Json;        // the table as JSON, or empty
    std::string Keep;        // the folder that keeps every point's sets and network, or empty
    TNetParamOptions Params; // lists of the training parameters, the grid's further axes
};
int RunSweep(const TSweepOptions& options);

// One point of a sweep, run by the worker process that sweep starts: its files go to Folder, and one
// line with its numbers to standard output.
struct TSweepPointOptions
{
    std::string Hidden, Errors, Train, Check, MaxPasses; // as for sweep, one value each
    std::string Folder;                                  // the existing folder for the point's files
    std::string Parent;      // the sweep's process id: the point ends with it; empty for a point run alone
    TNetParamOptions Params; // one value each, or empty for the start-up value
};
int RunSweepPoint(const TSweepPointOptions& options);
