// glem-cli: the desktop program's simulation, sample generation and training from the command line,
// with the same files and the same numbers.
#include <CLI/CLI.hpp>

#include <new>
#include <string>
#include <vector>

#include "GlemVersion.h"
#include "cli/ArgumentChecks.h"
#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "common/platform/ProgramStart.h"

// The arguments pass through a chain of checks, each able to end the program with its own exit
// status; the chosen command is called only after all of them have passed.
int main(int argc, char** argv)
{
    CLI::App app(
        "glem-cli: peg-in-hole contact simulation and the contact recognition network of glem.\n"
        "Every command starts the random generator in its initial state, so the same command gives the\n"
        "same output. Exit status: 0 done, 1 a file cannot be read or written, 2 a bad argument or a\n"
        "refused file, 3 train stopped by --max-passes, 4 train diverged (the network as it was before\n"
        "the diverging pass saved), 5 not enough memory, 6 a sweep point failed (its row says why),\n"
        "130 interrupted (train: the network saved after the first Ctrl-C; a second Ctrl-C quits\n"
        "without saving; sweep: the table of the points that finished written).",
        "glem-cli");
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("glem-cli ") + GlemVersion, "Print the version and exit");
    TCommand chosen;
    AddCommands(app, chosen);

    Platform::WriteStandardStreamsAsBytes();
    std::vector<std::string> args = Platform::Utf8Arguments(argc, argv);
    // Rewritten in place before the checks, so that they and Parse see the same text.
    for (std::string& arg : args)
        arg = WithZeroBeforePoint(arg);
    // An empty first argument enters here too, since [0] of an empty std::string is the null
    // character; a leading option such as --version skips both checks and goes on to Parse.
    if (!args.empty() && args[0][0] != '-')
    {
        if (const int result = CheckCommandName(app, args[0]); result != ExitOk)
            return result;
        // get_subcommand throws for a name it does not know, and this call stands outside the try
        // below, so CheckCommandName has to come first.
        const CLI::App* command = app.get_subcommand(args[0]);
        if (const int result = CheckOptionNames(*command, {args.begin() + 1, args.end()}); result != ExitOk)
            return result;
    }
    // When parsing succeeds but chooses no command, the program ends here with ExitOk.
    if (const int result = Parse(app, args); result != ExitOk || !chosen)
        return result;
    if (const int result = CheckEmptyValues(app); result != ExitOk)
        return result;
    try
    {
        return chosen();
    }
    catch (const std::bad_alloc&)
    {
        // The commands refuse the work that memory cannot hold; this catches what they do not foresee.
        return Fail(ExitOutOfMemory, args[0], "not enough memory");
    }
}
