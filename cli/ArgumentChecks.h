#pragma once
#include <string>
#include <vector>

namespace CLI
{
class App;
}

// The checks of the command line that CLI11 does not make, or makes with a message that misleads:
// each returns ExitOk, or the exit status after a message.

// Names a misspelt command and lists the commands, where CLI11 would report a missing one.
int CheckCommandName(const CLI::App& app, const std::string& name);
// Names an option that the command does not have, with the nearest one it has, before CLI11 would
// report the mistake as some required option missing.
int CheckOptionNames(const CLI::App& command, const std::vector<std::string>& args);
// CLI11 takes "-.5" for an option; the same number written "-0.5" it takes as a value.
std::string WithZeroBeforePoint(const std::string& arg);
// Parses args (without the program's name) into app; help and version end here as well.
int Parse(CLI::App& app, std::vector<std::string> args);
// An empty value would read as an option left out, so it is refused.
int CheckEmptyValues(const CLI::App& app);
