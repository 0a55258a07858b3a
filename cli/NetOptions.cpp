/*
 * Declares the training options on a command and turns their texts into TNetParams, either one set
 * or, for a sweep, every combination of listed values. CLI11 stores each option's text in
 * TNetParamOptions; an empty text means that the option was left out and its start-up value holds.
 * One table, ParamOptions, ties each option to its text, its parameter and its error message, and
 * both checks walk it in order. NetParamArguments goes the other way, from parameters back to
 * options, and relies on ParamText giving texts that read back as the same floats.
 */
#include "cli/NetOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstddef>
#include <cstdlib>

#include "cli/CliSupport.h"
#include "cli/Limits.h"
#include "common/PortableChars.h"
#include "net/StartupSettings.h"

namespace
{
// The position of a name is its ActivationKind number, tanh being 1. ParseActivation and
// ActivationName both rely on this, so reordering the names would change what a stored kind means.
constexpr std::string_view ActivationNames[] = {"logistic", "tanh", "step", "clamp"};

// The match is exact, case included; on failure kind is left as it was.
bool ParseActivation(std::string_view text, std::int8_t& kind)
{
    for (std::size_t i = 0; i < std::size(ActivationNames); ++i)
        if (text == ActivationNames[i])
        {
            kind = static_cast<std::int8_t>(i);
            return true;
        }
    return false;
}

// One option's name, the field it sets, and what its check says of a bad value.
struct TParamOption
{
    const char* Name;
    // Pointers to members, so that one table row serves whichever options and parameters objects a
    // function is given.
    std::string TNetParamOptions::*Text;
    float TNetParams::*Value; // none for the activation
    const char* Reason;
};

// The order of the rows is behaviour: CheckNetParamLists lets later rows vary faster, and of
// several bad options the first in this order is the one reported.
const TParamOption ParamOptions[] = {
    {"--activation", &TNetParamOptions::Activation, nullptr, "must be logistic, tanh, step or clamp"},
    {"--learning-rate", &TNetParamOptions::LearningRate, &TNetParams::LearningRate,
     "must be a number of 0 or more, e.g. 0.01"},
    {"--momentum", &TNetParamOptions::Momentum, &TNetParams::Momentum,
     "must be a number from 0 up to, but not including, 1, e.g. 0.9"},
    {"--gain", &TNetParamOptions::Gain, &TNetParams::SigmoidGain, "must be a number above 0, e.g. 2"},
    {"--tolerance", &TNetParamOptions::Tolerance, &TNetParams::Tolerance,
     "must be a number of 0 or more, e.g. 0.0001"},
};

// Reads one value of an option into params; false when it is not a value the option takes.
bool ParseParam(const TParamOption& option, std::string_view text, TNetParams& params)
{
    // The activation has no float member to point to, so it must branch off before Value is used
    // below.
    if (option.Value == nullptr)
        return ParseActivation(text, params.ActivationKind);
    float value = 0.0f;
    if (!ParseFloat(text, value))
        return false;
    // The value is tried in a copy, because CheckNetParams judges a whole set. params changes only
    // when the set is accepted, so a refused value leaves no trace in it.
    TNetParams changed = params;
    changed.*option.Value = value;
    if (CheckNetParams(changed) != NetParamsOk)
        return false;
    params = changed;
    return true;
}

// For a list, text is the whole list as typed, not only the value that failed.
int Refuse(const TParamOption& option, const std::string& text)
{
    return Fail(ExitBadInput, std::string(option.Name) + " '" + text + "'", option.Reason);
}

// The parts are views into text, which must outlive them. Empty parts are kept: "a,,b" gives three
// and an empty text gives one, so there is always at least one part.
std::vector<std::string_view> SplitList(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const std::size_t comma = text.find(',');
        // Without a comma the length is npos, and substr then takes all that is left.
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return parts;
        text.remove_prefix(comma + 1);
    }
}
} // namespace

namespace
{
// CLI11 keeps a reference to options.Activation and fills it while parsing, so options must live
// until then. The list text has two uses: it ends the help sentence, and whether it is empty
// selects the type name.
void AddActivationOption(CLI::App* command, TNetParamOptions& options, const std::string& list)
{
    command
        ->add_option("--activation", options.Activation,
                     "Activation of every neuron: logistic (1/(e^(-g*s)+1)-0.5), tanh, step (+-0.5 by the\n"
                     "sign of s) or clamp (s within +-0.5)" +
                         list)
        ->type_name(list.empty() ? "KIND" : "KIND,...")
        ->default_str(std::string(ActivationName(StartupNetParams().ActivationKind)));
}

void AddGainOption(CLI::App* command, TNetParamOptions& options, const std::string& list)
{
    // default_str only sets what the help shows. The bound string stays empty when the option is
    // absent, which is how the checks tell that it was not given.
    command->add_option("--gain", options.Gain, "Steepness g of the logistic activation, above 0" + list)
        ->type_name(list.empty() ? "G" : "G,...")
        ->default_str(ParamText(StartupNetParams().SigmoidGain));
}
} // namespace

void AddActivationOptions(CLI::App* command, TNetParamOptions& options)
{
    AddActivationOption(command, options, "");
    AddGainOption(command, options, "");
}

void AddNetParamOptions(CLI::App* command, TNetParamOptions& options, bool lists)
{
    const TNetParams startup = StartupNetParams();
    const std::string list = lists ? ", or a list separated by commas" : "";
    AddActivationOption(command, options, list);
    command
        ->add_option("--learning-rate", options.LearningRate,
                     "Factor of every weight change, 0 or more" + list)
        ->type_name(lists ? "R,..." : "R")
        ->default_str(ParamText(startup.LearningRate));
    command
        ->add_option("--momentum", options.Momentum,
                     "Share of the previous weight change in the next one, 0 up to but not including 1" +
                         list)
        ->type_name(lists ? "M,..." : "M")
        ->default_str(ParamText(startup.Momentum));
    AddGainOption(command, options, list);
    command
        ->add_option("--tolerance", options.Tolerance,
                     "Largest weight change that counts as stable for the stop test, 0 or more" + list)
        ->type_name(lists ? "T,..." : "T")
        ->default_str(ParamText(startup.Tolerance));
}

// An option given with an empty value counts as not given, here as in both checks.
bool AnyNetParamGiven(const TNetParamOptions& options)
{
    for (const TParamOption& option : ParamOptions)
        if (!(options.*option.Text).empty())
            return true;
    return false;
}

int CheckNetParamOptions(const TNetParamOptions& options, TNetParams& params)
{
    // Whatever params held is replaced. The options are then applied one on top of another, so
    // after a refusal params holds those accepted before the bad one.
    params = StartupNetParams();
    for (const TParamOption& option : ParamOptions)
    {
        const std::string& text = options.*option.Text;
        if (!text.empty() && !ParseParam(option, text, params))
            return Refuse(option, text);
    }
    return ExitOk;
}

int CheckNetParamLists(const TNetParamOptions& options, std::vector<TNetParams>& grid)
{
    // Starting from one point makes the result of no options a grid of one, the start-up values.
    // Each listed option multiplies the grid: two activations and then three momenta make 1, 2 and
    // then 6 points.
    grid = {StartupNetParams()};
    for (const TParamOption& option : ParamOptions)
    {
        const std::string& text = options.*option.Text;
        if (text.empty())
            continue;
        std::vector<TNetParams> wider;
        const std::vector<std::string_view> values = SplitList(text);
        // Long lists would build a grid beyond any sweep before the count of points is checked.
        if (grid.size() * values.size() > MaxSweepPoints)
            return Fail(ExitBadInput, "sweep",
                        "more than " + LimitText(MaxSweepPoints) + " points; split the sweep");
        // The old points form the outer loop and the new values the inner one, so the option read
        // last varies fastest: a1 m1, a1 m2, a1 m3, a2 m1 and so on.
        for (const TNetParams& params : grid)
            for (const std::string_view value : values)
            {
                // A fresh copy for each value, so that the points do not affect one another.
                TNetParams point = params;
                if (!ParseParam(option, value, point))
                    return Refuse(option, text);
                wider.push_back(point);
            }
        grid = std::move(wider);
    }
    return ExitOk;
}

std::string_view ActivationName(int kind)
{
    // The sign is tested before the cast, which would turn a negative kind into a huge number. A
    // kind outside the table gives an empty text.
    return kind >= 0 && static_cast<std::size_t>(kind) < std::size(ActivationNames) ? ActivationNames[kind]
                                                                                    : "";
}

std::string ParamText(float value)
{
    // Plain decimals where they stay short ("0.0001" rather than "1e-04"), else the shortest form. The
    // shortest text's digits are written out without an exponent here, as the C++ library of every machine
    // has the shortest conversion (PortableChars) but not all have its fixed form.
    char buffer[128];
    const std::string shortest(buffer, PortableChars::ToCharsShortest(buffer, buffer + sizeof buffer, value));
    // Without an exponent the shortest text is already plain, "0.01" for example.
    const std::size_t e = shortest.find('e');
    if (e == std::string::npos)
        return shortest;
    const bool negative = shortest[0] == '-';
    // Collects the digits without sign or point: "1.5e-05" gives "15". For "1e-04" they are "1"
    // and the point position below is -4 + 1 = -3, so three zeros follow "0." and the result is
    // "0.0001".
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (shortest[i] != '.')
            digits += shortest[i];
    // The digits before the point: the first digit stands at 10 to the power of the exponent.
    const int point = std::atoi(shortest.c_str() + e + 1) + 1;
    std::string fixed = negative ? "-" : "";
    if (point >= static_cast<int>(digits.size()))
    {
        // A whole number, written with all its exact digits (and its sign).
        char* end = PortableChars::ToCharsFixed(buffer, buffer + sizeof buffer, value, 0);
        fixed.assign(buffer, static_cast<std::size_t>((end != nullptr ? end : buffer) - buffer));
    }
    else if (point <= 0)
        fixed.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
    else
        fixed.append(digits, 0, static_cast<std::size_t>(point))
            .append(1, '.')
            .append(digits, static_cast<std::size_t>(point));
    // Twelve characters, sign and point included, is the longest plain form: 1e-10 becomes
    // "0.0000000001", exactly 12, while 1e-11 would need 13 and keeps its exponent.
    return fixed.size() <= 12 ? fixed : shortest;
}

std::vector<std::string> NetParamArguments(const TNetParams& params)
{
    // Name and value are separate elements, as separate arguments. ActivationKind must be in the
    // table, because its name would otherwise be empty and CheckNetParamOptions would take the
    // option as left out.
    return {"--activation",    std::string(ActivationName(params.ActivationKind)),
            "--learning-rate", ParamText(params.LearningRate),
            "--momentum",      ParamText(params.Momentum),
            "--gain",          ParamText(params.SigmoidGain),
            "--tolerance",     ParamText(params.Tolerance)};
}
