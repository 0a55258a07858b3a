#pragma once
#include <functional>

namespace CLI
{
class App;
}

// The command chosen on the command line, set by its subcommand's callback and run after parsing.
using TCommand = std::function<int()>;

// Adds every command of glem-cli to app with its options and help, in the order that help lists them;
// parsing one makes chosen run it.
void AddCommands(CLI::App& app, TCommand& chosen);
