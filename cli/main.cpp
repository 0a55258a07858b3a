// glem-cli: the desktop program's simulation, sample generation and training from the command line,
// with the same files and the same numbers.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>

#include "GlemVersion.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"

int main(int argc, char** argv)
{
    CLI::App app(
        "glem-cli: peg-in-hole contact simulation and the contact recognition network of glem.\n"
        "Every command starts the random generator in its initial state, so the same command gives the\n"
        "same output. Exit status: 0 done, 1 a file cannot be read or written, 2 a bad argument or a\n"
        "refused file, 3 train stopped by --max-passes, 130 train interrupted (network saved).",
        "glem-cli");
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("glem-cli ") + GlemVersion, "Print the version and exit");
    std::function<int()> command;

    TSimulateOptions simulate;
    CLI::App* simulateCommand = app.add_subcommand(
        "simulate", "Jog the peg from its default pose and print one line per step: the step number, X, Y,\n"
                    "Angle, State and ReportedState");
    simulateCommand->add_option("--mode", simulate.Mode, "Control mode at the start: xy or gripper")
        ->default_str("xy");
    simulateCommand->add_flag("--names", simulate.Names,
                              "Append the names of the two states, each after a tab");
    simulateCommand
        ->add_option(
            "TOKEN", simulate.Tokens,
            "A command letter and a count: U, D, R, L (up, down, right, left), C (clockwise, \"<\"),\n"
            "A (anticlockwise, \">\"), N (no command), e.g. C100 R60 D400; X and G switch to X-Y or\n"
            "gripper mode for the steps that follow")
        ->required();
    simulateCommand->callback([&] { command = [&] { return RunSimulate(simulate); }; });

    TGenerateOptions generate;
    CLI::App* generateCommand = app.add_subcommand(
        "generate", "Generate a set of N random samples of the classes 1 to 4 and save it");
    generateCommand->add_option("N", generate.Count, "Number of samples, 0 to 4000000")->required();
    generateCommand->add_option("-o,--output", generate.Output, "Pattern file to write (.pat)")->required();
    CLI::Option* errors = generateCommand->add_option(
        "--errors", generate.Errors, "Sensor error spreads FX,FZ,MY in percent (default 0,0,0)");
    CLI::Option* config = generateCommand->add_option("--config", generate.Config,
                                                      "Settings file (.cfg) to take the spreads from");
    errors->excludes(config);
    generateCommand->callback([&] { command = [&] { return RunGenerate(generate); }; });

    TNewOptions newNet;
    CLI::App* newCommand =
        app.add_subcommand("new", "Build a new 3-HIDDEN-6 network with random weights and save it");
    newCommand->add_option("HIDDEN", newNet.Hidden, "Hidden-layer size, 1 to 1000000")->required();
    newCommand->add_option("-o,--output", newNet.Output, "Network file to write (.img)")->required();
    newCommand->callback([&] { command = [&] { return RunNew(newNet); }; });

    TTrainOptions train;
    CLI::App* trainCommand = app.add_subcommand(
        "train", "Train a network on a sample set pass by pass until training is finished, then save it;\n"
                 "progress on standard error (a live line on a terminal, else one summary line)");
    trainCommand->add_option("SET", train.Set, "Pattern file to train on (.pat)")->required();
    CLI::Option* hidden = trainCommand->add_option(
        "--hidden", train.Hidden, "Build a new network of this hidden-layer size first, as 'new' does");
    CLI::Option* net = trainCommand->add_option("--net", train.Net, "Train the network of this file (.img)");
    hidden->excludes(net);
    trainCommand->add_option("-o,--output", train.Output, "Network file to write (.img)")->required();
    trainCommand->add_option("--max-passes", train.MaxPasses, "Stop after this many passes (exit status 3)");
    trainCommand->add_option(
        "--min-steps", train.MinSteps,
        "Steps to make before the stop test may end training (a new network: 6 x HIDDEN;\n"
        "a network from a file: 0, so it counts as trained)");
    trainCommand->callback([&] { command = [&] { return RunTrain(train); }; });

    TEvaluateOptions evaluate;
    CLI::App* evaluateCommand = app.add_subcommand(
        "evaluate", "Classify every sample of a set; print accuracy, precision, recall and F1 per class and\n"
                    "the confusion matrix");
    evaluateCommand->add_option("NET", evaluate.Net, "Network file (.img)")->required();
    evaluateCommand->add_option("SET", evaluate.Set, "Pattern file (.pat)")->required();
    evaluateCommand->add_flag("--json", evaluate.Json, "Print JSON");
    evaluateCommand->callback([&] { command = [&] { return RunEvaluate(evaluate); }; });

    TClassifyOptions classify;
    CLI::App* classifyCommand =
        app.add_subcommand("classify", "Print the class that the network recognises for one reading");
    classifyCommand->add_option("NET", classify.Net, "Network file (.img)")->required();
    classifyCommand->add_option("FX", classify.Fx, "Lateral force, scaled")->required();
    classifyCommand->add_option("FZ", classify.Fz, "Axial force, scaled")->required();
    classifyCommand->add_option("MY", classify.My, "Moment, scaled")->required();
    classifyCommand->callback([&] { command = [&] { return RunClassify(classify); }; });

    TInfoOptions info;
    CLI::App* infoCommand = app.add_subcommand(
        "info", "Describe a network (.img), pattern (.pat) or settings (.cfg) file; other names by content");
    infoCommand->add_option("FILE", info.File, "The file")->required();
    infoCommand->callback([&] { command = [&] { return RunInfo(info); }; });

    // Help shows what each value is rather than CLI11's "TEXT": every value is read as text and checked
    // by its command.
    for (CLI::App* sub : app.get_subcommands({}))
        for (CLI::Option* option : sub->get_options())
        {
            const std::string name = option->get_name(false, true);
            if (name == "--mode")
                option->type_name("xy|gripper");
            else if (name == "--errors")
                option->type_name("FX,FZ,MY");
            else if (name == "TOKEN")
                option->type_name("TOKEN");
            else if (name == "N" || name == "HIDDEN" || name == "--hidden" || name == "--max-passes" ||
                     name == "--min-steps")
                option->type_name("N");
            else if (name == "FX" || name == "FZ" || name == "MY")
                option->type_name("NUMBER");
            else if (option->get_type_name() == "TEXT")
                option->type_name("FILE");
        }

    // CLI11 reports a misspelt command as a missing one; name it instead.
    if (argc > 1 && argv[1][0] != '-')
    {
        bool known = false;
        for (const CLI::App* sub : app.get_subcommands({}))
            known = known || sub->get_name() == argv[1];
        if (!known)
            return Fail(ExitBadInput, std::string("'") + argv[1] + "'",
                        "unknown command; use simulate, generate, new, train, evaluate, classify or info");
    }

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& help)
    {
        return app.exit(help);
    }
    catch (const CLI::CallForAllHelp& help)
    {
        return app.exit(help);
    }
    catch (const CLI::CallForVersion& version)
    {
        return app.exit(version);
    }
    catch (const CLI::ParseError& error)
    {
        return Fail(ExitBadInput, "", std::string(error.what()) + " (see glem-cli --help)");
    }
    return command();
}
