/*
 * Describes the command line to CLI11, one subcommand per command, without running any of them.
 * Each Add function allocates an options record, ties its members to options and positional
 * arguments, and ends in Choose. Once CLI11 has parsed a subcommand, its callback stores in chosen
 * a closure that holds the record and the Run function, for the caller to invoke. The parser sees
 * to required arguments, unknown names and exclusions, while the values tied by AddValue stay text
 * that the Run functions have to check.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "cli/Commands.h"
#include "cli/Limits.h"
#include "cli/NetOptions.h"

namespace
{
// Adds a value option or positional argument read as text, with the label that help shows for its
// value: every value is checked by its command, so CLI11's own "TEXT" would say nothing.
CLI::Option* AddValue(CLI::App* command, const std::string& name, std::string& value,
                      const std::string& description, const std::string& typeLabel)
{
    // CLI11 keeps a reference to value and writes through it while parsing, so the string must
    // live until then; the shared options records see to that. The option is returned so that the
    // caller can chain required, default_str or excludes. A name without dashes makes a positional
    // argument.
    return command->add_option(name, value, description)->type_name(typeLabel);
}

// Makes the subcommand's callback choose run with its options, which live as long as the callback.
template <typename TOptions>
void Choose(CLI::App* command, TCommand& chosen, std::shared_ptr<TOptions> options,
            int (*run)(const TOptions&))
{
    // The outer closure runs inside the parser and just stores the inner one, so that a command
    // starts after parsing is complete. options is copied into both, which keeps the record alive
    // after the Add function returns, and for the stored command even after the app is gone.
    // chosen is held by reference and has to outlive the parse.
    command->callback([&chosen, options, run] { chosen = [options, run] { return run(*options); }; });
}

void AddSimulate(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TSimulateOptions>();
    CLI::App* command = app.add_subcommand(
        "simulate", "Jog the peg from its default pose and print one line per step: the step number, X, Y,\n"
                    "Angle, State and ReportedState");
    // default_str sets the text that help shows and leaves options->Mode alone, so it has to agree
    // with what the command does when the option is absent. The same holds for the other uses of
    // default_str below.
    AddValue(command, "--mode", options->Mode, "Control mode at the start: xy or gripper", "xy|gripper")
        ->default_str("xy");
    command->add_flag("--names", options->Names, "Append the names of the two states, each after a tab");
    // Passed to add_option directly, as AddValue ties an option to one std::string. required makes
    // a call without any token a parse error; whether a token makes sense is left to RunSimulate.
    command
        ->add_option(
            "TOKEN", options->Tokens,
            "A command letter and a count: U, D, R, L (up, down, right, left), C (clockwise, \"<\"),\n"
            "A (anticlockwise, \">\"), N (no command), e.g. C100 R60 D400; a letter alone counts 1;\n"
            "X and G switch to X-Y or gripper mode for the steps that follow. One argument may hold\n"
            "several tokens apart by blanks, e.g. \"C100 R60\"")
        ->type_name("TOKEN")
        ->required();
    // TOptions is deduced from the record and from the Run function alike, so a pair that does not
    // match fails to compile.
    Choose(command, chosen, options, RunSimulate);
}

void AddGenerate(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TGenerateOptions>();
    CLI::App* command = app.add_subcommand(
        "generate", "Generate a set of N random samples of the classes 1 to 4 and save it");
    // The limit in the help text comes from the constant but is no check by the parser: a count
    // above it is still handed to RunGenerate as text.
    AddValue(command, "N", options->Count, "Number of samples, 0 to " + LimitText(MaxSetSamples), "N")
        ->required();
    AddValue(command, "-o,--output", options->Output, "Pattern file to write (.pat)", "FILE")->required();
    CLI::Option* errors = AddValue(command, "--errors", options->Errors,
                                   "Sensor error spreads FX,FZ,MY in percent (default 0,0,0)", "FX,FZ,MY");
    CLI::Option* config = AddValue(command, "--config", options->Config,
                                   "Settings file (.cfg) to take the spreads from", "FILE");
    // excludes works in both directions: giving both options is a parse error, so RunGenerate gets
    // at most one source of the spreads. Neither is required, and without them the default in the
    // help text applies.
    errors->excludes(config);
    AddValue(command, "--seed", options->Seed,
             "Start the random generator at this 64-bit state instead of 1, the desktop program's;\n"
             "a set of another seed is drawn apart from the sets of seed 1",
             "STATE");
    command->add_flag("--no-contact", options->NoContact,
                      "Draw the class 0, \"Нет контакта\", too: one of five classes instead of four");
    Choose(command, chosen, options, RunGenerate);
}

void AddNew(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TNewOptions>();
    CLI::App* command = app.add_subcommand(
        "new", "Build a new 3-HIDDEN-6 network with random weights and save it; a list of\n"
               "sizes builds one hidden layer per size, e.g. 8,8 for 3-8-8-6");
    // A list stays one string: "8,8" reaches RunNew undivided, with the splitting and the range
    // check of each size still to do.
    AddValue(command, "HIDDEN", options->Hidden,
             "Hidden-layer size, 1 to " + LimitText(MaxHidden) + ", or several separated by commas",
             "N[,N...]")
        ->required();
    AddValue(command, "-o,--output", options->Output, "Network file to write (.img)", "FILE")->required();
    Choose(command, chosen, options, RunNew);
}

void AddTrain(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TTrainOptions>();
    CLI::App* command = app.add_subcommand(
        "train", "Train a network on a sample set pass by pass until training is finished, then save it;\n"
                 "progress on standard error (a live line on a terminal, else one summary line)");
    AddValue(command, "SET", options->Set, "Pattern file to train on (.pat)", "FILE")->required();
    CLI::Option* hidden = AddValue(command, "--hidden", options->Hidden,
                                   "Build a new network of this hidden-layer size (or sizes, 8,8) first, as\n"
                                   "'new' does",
                                   "N[,N...]");
    CLI::Option* net =
        AddValue(command, "--net", options->Net, "Train the network of this file (.img)", "FILE");
    // The two options exclude each other but neither is required, so a call with none of them
    // passes the parser and is left to RunTrain.
    hidden->excludes(net);
    AddValue(command, "-o,--output", options->Output, "Network file to write (.img)", "FILE")->required();
    AddValue(command, "--max-passes", options->MaxPasses, "Stop after this many passes (exit status 3)", "N");
    // The default depends on where the network comes from, so it is described in words and not by
    // default_str: by the rule in the text, --hidden 10 gives 6 x 10 = 60 steps and --net gives 0.
    AddValue(command, "--min-steps", options->MinSteps,
             "Steps to make before the stop test may end training (a new network: 6 x HIDDEN;\n"
             "a network from a file: 0, so it counts as trained)",
             "N");
    // The last argument is false here and for sweep-point, which take single values, and true for
    // sweep, which takes parameter lists.
    AddNetParamOptions(command, options->Params, false);
    Choose(command, chosen, options, RunTrain);
}

void AddEvaluate(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TEvaluateOptions>();
    CLI::App* command = app.add_subcommand(
        "evaluate", "Classify every sample of a set; print accuracy, precision, recall and F1 per class and\n"
                    "the confusion matrix");
    // Positional arguments are filled in the order in which they are added: "evaluate a b" takes a
    // as the network and b as the set. Swapping these two calls would change the command line.
    AddValue(command, "NET", options->Net, "Network file (.img)", "FILE")->required();
    AddValue(command, "SET", options->Set, "Pattern file (.pat)", "FILE")->required();
    command->add_flag("--json", options->Json, "Print JSON");
    AddValue(command, "--csv", options->Csv,
             "Also write the confusion matrix as CSV: label, class_name, one column per recognised\n"
             "class, support; UTF-8, each row ended by CR LF; - writes it to standard output instead of\n"
             "the report",
             "FILE");
    // Evaluating does not train, so the activation options are added without the training
    // parameters. A network trained with another activation or gain needs the same values here, as
    // the evaluate lines in the help of sweep show.
    AddActivationOptions(command, options->Params);
    Choose(command, chosen, options, RunEvaluate);
}

void AddClassify(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TClassifyOptions>();
    CLI::App* command =
        app.add_subcommand("classify", "Print the class that the network recognises for one reading");
    AddValue(command, "NET", options->Net, "Network file (.img)", "FILE")->required();
    // The readings are told apart by place alone: "classify net.img 0.1 0.2 0.3" puts 0.1 in Fx,
    // 0.2 in Fz and 0.3 in My, still as text. With fewer than three the parse fails.
    AddValue(command, "FX", options->Fx, "Lateral force, scaled", "NUMBER")->required();
    AddValue(command, "FZ", options->Fz, "Axial force, scaled", "NUMBER")->required();
    AddValue(command, "MY", options->My, "Moment, scaled", "NUMBER")->required();
    AddActivationOptions(command, options->Params);
    Choose(command, chosen, options, RunClassify);
}

void AddInfo(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TInfoOptions>();
    CLI::App* command = app.add_subcommand(
        "info", "Describe a network (.img), pattern (.pat) or settings (.cfg) file; other names by content");
    // The parser looks neither at the extension nor at whether the file exists; both are left to
    // RunInfo.
    AddValue(command, "FILE", options->File, "The file", "FILE")->required();
    Choose(command, chosen, options, RunInfo);
}

void AddExport(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export", "Write a sample set as CSV for a spreadsheet or a dataframe: the header\n"
                  "label,class_name,fx,fz,my and one row per sample; UTF-8, each row ended by CR LF");
    AddValue(command, "SET", options->Set, "Pattern file (.pat)", "FILE")->required();
    // Required even for standard output, so that the table goes there on request and not because a
    // file name was forgotten. To the parser "-" is a value like another; the command gives it its
    // meaning.
    AddValue(command, "-o,--output", options->Output, "CSV file to write, - for standard output", "FILE")
        ->required();
    Choose(command, chosen, options, RunExport);
}

void AddMap(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TMapOptions>();
    CLI::App* command = app.add_subcommand(
        "map", "Write the network's decision map as CSV: the class at each point of a SIZE x SIZE grid\n"
               "over two components of the reading, the third fixed. The header row holds the column\n"
               "values, each row starts with its value; rows and columns run from the lowest value to the\n"
               "highest, over the range of every reading the sensor gives with the --errors spreads");
    AddValue(command, "NET", options->Net, "Network file (.img)", "FILE")->required();
    // With the default axes fx and fz the third component is my, the one that --at then fixes. The
    // parser does not compare the axes, so "--x fx --y fx" gets as far as RunMap.
    AddValue(command, "--x", options->X, "Component along the columns: fx, fz or my", "AXIS")
        ->default_str("fx");
    AddValue(command, "--y", options->Y, "Component along the rows: fx, fz or my", "AXIS")->default_str("fz");
    AddValue(command, "--at", options->At, "The third component's value, e.g. my=0 (default 0)",
             "AXIS=NUMBER");
    AddValue(command, "--size", options->Size,
             "Columns and rows, " + LimitText(MinMapSide) + " to " + LimitText(MaxMapSide), "N")
        ->default_str(LimitText(DefaultMapSide));
    AddValue(command, "--errors", options->Errors,
             "Sensor error spreads FX,FZ,MY in percent whose readings the axes cover (default 0,0,0)",
             "FX,FZ,MY");
    // Layer and index share one text because a neuron needs both: "1:0" is the first neuron of the
    // first hidden layer. The layers count from 1 and the neurons from 0.
    AddValue(command, "--neuron", options->Neuron,
             "Write this neuron's output at each point instead of the class: LAYER from 1 (the first\n"
             "hidden layer) to the output layer, INDEX from 0",
             "LAYER:INDEX");
    AddValue(command, "-o,--output", options->Output, "CSV file to write, - for standard output", "FILE")
        ->required();
    AddActivationOptions(command, options->Params);
    Choose(command, chosen, options, RunMap);
}

// The lists multiply: --hidden 2,5,10 with --errors 0,0,0:10,10,10 makes 3 x 2 = 6 points, and a
// parameter list of two values would make 12. The help text promises the numbers of the single
// commands, so a change to generate, train or evaluate has to keep sweep in step.
void AddSweep(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TSweepOptions>();
    CLI::App* command = app.add_subcommand(
        "sweep",
        "Train one network per point of hidden sizes x error spreads x parameter lists in worker\n"
        "processes and print one table: hidden, spreads, the parameters when any is given, passes,\n"
        "steps, seconds, training and check accuracy, F1 per class on the check set. A point's\n"
        "numbers are those of the commands\n"
        "  generate TRAIN --errors FX,FZ,MY -o train.pat\n"
        "  generate CHECK --errors FX,FZ,MY --seed 2 -o check.pat\n"
        "  train train.pat --hidden HIDDEN [--max-passes P] [PARAMETERS] -o net.img\n"
        "  evaluate net.img train.pat [--activation K --gain G]; evaluate net.img check.pat [...]\n"
        "whatever --jobs is; only the seconds vary. A failed point is reported in its row and the\n"
        "others go on (exit status 6). Ctrl-C or a termination request stops the points under way at\n"
        "their next check and writes the table of what finished (exit status 130); a second one ends\n"
        "them at once");
    AddValue(command, "--hidden", options->Hidden,
             "Hidden-layer sizes, 1 to " + LimitText(MaxHidden) + ", e.g. 2,5,10,50,1000", "N,N,...")
        ->required();
    // A colon separates the points because each triple holds commas already: "0,0,0:10,10,10" is
    // two triples.
    AddValue(command, "--errors", options->Errors, "Spreads, one FX,FZ,MY per point, e.g. 0,0,0:10,10,10",
             "FX,FZ,MY:...")
        ->default_str("0,0,0");
    AddValue(command, "--train", options->Train,
             "Samples of each training set, 1 to " + LimitText(MaxSetSamples), "N")
        ->required();
    AddValue(command, "--check", options->Check,
             "Samples of each check set, 0 to " + LimitText(MaxSetSamples), "N")
        ->required();
    AddValue(command, "--max-passes", options->MaxPasses, "Pass limit of each training (default none)", "N");
    AddValue(command, "--jobs", options->Jobs,
             "Worker processes at once, 1 to " + LimitText(MaxJobs) + " (default: the processors)", "N");
    // --csv and --json do not exclude each other, since both tables may be wanted. A clash such as
    // "-" for both therefore passes the parser and is a matter for RunSweep.
    AddValue(command, "--csv", options->Csv,
             "Also write the table as CSV (UTF-8, rows ended by CR LF); - for standard output instead\n"
             "of the text table",
             "FILE");
    AddValue(command, "--json", options->Json, "Also write the table as JSON; - for standard output instead",
             "FILE");
    AddValue(command, "--keep", options->Keep,
             "Keep every point's sets, network and messages in this folder, which one sweep at a time\n"
             "may use (default: a temporary folder, each point's files removed when it is done)",
             "FOLDER");
    AddNetParamOptions(command, options->Params, true);
    Choose(command, chosen, options, RunSweep);
}

// The worker of sweep, one point; not listed in help.
void AddSweepPoint(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TSweepPointOptions>();
    // The empty group name keeps the subcommand out of the help, while the parser still accepts
    // it, which the worker processes rely on.
    CLI::App* command = app.add_subcommand("sweep-point", "One point of a sweep")->group("");
    // The descriptions are empty because no list of commands leads here. The option names are an
    // agreement with the code that starts the worker, so a renamed option, or a new required one,
    // has to change there as well.
    AddValue(command, "--hidden", options->Hidden, "", "N")->required();
    AddValue(command, "--errors", options->Errors, "", "FX,FZ,MY")->required();
    AddValue(command, "--train", options->Train, "", "N")->required();
    AddValue(command, "--check", options->Check, "", "N")->required();
    AddValue(command, "--max-passes", options->MaxPasses, "", "N");
    AddValue(command, "--folder", options->Folder, "", "FOLDER")->required();
    // Like --max-passes, not required, so RunSweepPoint has to cope with its absence.
    AddValue(command, "--parent", options->Parent, "", "PID");
    AddNetParamOptions(command, options->Params, false);
    Choose(command, chosen, options, RunSweepPoint);
}

// Every command, in the order that help lists them.
using TAddCommand = void (*)(CLI::App& app, TCommand& chosen);
// An Add function takes effect by its entry here; one that is defined but not listed leaves its
// command unknown to the parser. They share one signature so that plain function pointers can
// stand in the table.
constexpr TAddCommand Commands[] = {
    AddSimulate, AddGenerate, AddNew, AddTrain, AddEvaluate,   AddClassify,
    AddInfo,     AddExport,   AddMap, AddSweep, AddSweepPoint,
};
} // namespace

// Call this once, before the app parses: a second call would add the same names again, which CLI11
// refuses. chosen is set by the callback of the subcommand given and stays as it was when none was
// parsed, so the caller has to demand a subcommand or test for that case.
void AddCommands(CLI::App& app, TCommand& chosen)
{
    for (const TAddCommand add : Commands)
        add(app, chosen);
}
