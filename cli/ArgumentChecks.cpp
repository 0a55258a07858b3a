#include "cli/ArgumentChecks.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string_view>

#include "cli/CliSupport.h"

// CLI11 reports a misspelt command as a missing one; this names it and lists the commands instead.
int CheckCommandName(const CLI::App& app, const std::string& name)
{
    std::string known;
    for (const CLI::App* command : app.get_subcommands({}))
    {
        if (command->get_name() == name)
            return ExitOk;
        if (command->get_group().empty())
            continue;
        known += known.empty() ? "" : ", ";
        known += command->get_name();
    }
    return Fail(ExitBadInput, "'" + name + "'", "unknown command; use one of " + known);
}

namespace
{
// The number of single-character insertions, deletions and replacements that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Whether an argument is a value that starts with a minus sign ("-5", "-.5"), not an option.
bool IsNegativeNumber(std::string_view arg)
{
    return arg.size() >= 2 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

} // namespace

// Names an option that the command does not have, with the nearest one it has, before CLI11 would
// report the mistake as some required option missing.
int CheckOptionNames(const CLI::App& command, const std::vector<std::string>& args)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options())
    {
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
        for (const std::string& name : option->get_snames())
            names.push_back("-" + name);
    }
    for (const std::string& arg : args)
    {
        if (arg == "--")
            break; // everything after it is a value
        if (arg.size() < 2 || arg[0] != '-' || IsNegativeNumber(arg))
            continue;
        // "--name=value" and "-ovalue" carry their value.
        const std::string name = arg[1] == '-' ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
        if (std::find(names.begin(), names.end(), name) != names.end())
        {
            if (arg.size() == name.size() + 1 && arg.back() == '=')
                return Fail(ExitBadInput, name, "the value is empty; give a value or leave the option out");
            continue;
        }
        const auto nearest = std::min_element(names.begin(), names.end(), [&](const auto& x, const auto& y) {
            return EditDistance(name, x) < EditDistance(name, y);
        });
        return Fail(ExitBadInput, name,
                    "unknown option of " + command.get_name() + "; the nearest is " + *nearest);
    }
    return ExitOk;
}

// CLI11 takes "-.5" for an option; the same number written "-0.5" it takes as a value.
std::string WithZeroBeforePoint(const std::string& arg)
{
    return arg.rfind("-.", 0) == 0 ? "-0" + arg.substr(1) : arg;
}

int Parse(CLI::App& app, std::vector<std::string> args)
{
    // CLI11 takes the arguments last first.
    std::reverse(args.begin(), args.end());
    try
    {
        app.parse(std::move(args));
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
    return ExitOk;
}

// An empty value would read as an option left out, so it is refused.
int CheckEmptyValues(const CLI::App& app)
{
    for (const CLI::App* command : app.get_subcommands())
        for (const CLI::Option* option : command->get_options())
            for (const std::string& value : option->results())
                if (value.empty())
                    return Fail(ExitBadInput, option->get_name(),
                                "the value is empty; give a value or leave the option out");
    return ExitOk;
}
