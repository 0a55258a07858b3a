/*
 * Computes a square table over two of the three force components, with the third held fixed, and
 * writes it as CSV: either the network's decision at each point or the output of one chosen
 * neuron. RunMap checks the options into a TMapPlane before it opens the network, so a mistyped
 * option is reported without reading the network file. The network lives in the shared
 * RecognitionSystem, and the parameters set there through SetNetParams are shared state too. Both
 * kinds of map go through FormatGrid, which owns the layout and leaves only the cell text to its
 * caller.
 */
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
#include "cli/Limits.h"
#include "common/PortableChars.h"
#include "common/Types.h"
#include "net/DecisionMap.h"
#include "net/NetParams.h"
#include "net/NeuronMap.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"

namespace
{
// "fx", "fz" or "my", in any case.
bool ParseAxis(std::string_view text, ForceAxis& axis)
{
    // Setting bit 0x20 folds the case of a letter: 'F' is 0x46 and becomes 0x66, 'f'. The sizes
    // are compared first because std::equal reads as many characters of name as text has. On
    // failure axis keeps its old value.
    for (int a = 0; a < ForceAxisCount; ++a)
    {
        const std::string_view name = ForceAxisName(static_cast<ForceAxis>(a));
        if (text.size() == name.size() && std::equal(text.begin(), text.end(), name.begin(),
                                                     [](char x, char y) { return (x | 0x20) == (y | 0x20); }))
        {
            axis = static_cast<ForceAxis>(a);
            return true;
        }
    }
    return false;
}

std::string LowerName(ForceAxis axis)
{
    std::string name = ForceAxisName(axis);
    for (char& c : name)
        c = static_cast<char>(c | 0x20);
    return name;
}

// The shortest text that reads back as the same float, with a point whatever the locale.
std::string ExactFloat(float value)
{
    // A null end means that the conversion gave no text; "nan" then stands in the cell, so the row
    // keeps its number of fields.
    char buffer[32];
    char* end = PortableChars::ToCharsShortest(buffer, buffer + sizeof buffer, value);
    return end ? std::string(buffer, end) : std::string("nan");
}

// The header names the axes ("fz\fx") and holds the columns' values; each row starts with its value.
// Rows run from the lowest value of the row axis to the highest; cell(i, text) appends point i's field.
template <class TCell> std::string FormatGrid(const TMapPlane& plane, TCell cell)
{
    // The corner field names the row axis first, then the column axis, as YAxis runs down and
    // XAxis across.
    std::string text;
    AppendCsvField(text, LowerName(plane.YAxis) + "\\" + LowerName(plane.XAxis));
    for (std::uint32_t column = 0; column < plane.Size; ++column)
        AppendCsvField(text, ExactFloat(MapCoordinate(plane.XRange, plane.Size, column)));
    EndCsvRow(text);
    for (std::uint32_t row = 0; row < plane.Size; ++row)
    {
        AppendCsvField(text, ExactFloat(MapCoordinate(plane.YRange, plane.Size, row)));
        for (std::uint32_t column = 0; column < plane.Size; ++column)
        {
            // The comma is written here because cell appends straight to the text. Its index
            // counts row by row: with Size 256, row 2 and column 5 give 2 * 256 + 5 = 517. The
            // values must be stored in that order, Size * Size of them.
            text += ',';
            cell(static_cast<std::size_t>(row) * plane.Size + column, text);
        }
        EndCsvRow(text);
    }
    return text;
}

std::string FormatMap(const TMapPlane& plane, const std::vector<ContactClass>& classes)
{
    // Adding the class to '0' gives one digit, class 3 as "3", which holds only while the classes
    // stay below 10.
    return FormatGrid(plane,
                      [&](std::size_t i, std::string& text) { text += static_cast<char>('0' + classes[i]); });
}

// Each output written so that it reads back as the same float.
std::string FormatNeuronMap(const TMapPlane& plane, const std::vector<float>& values)
{
    return FormatGrid(plane, [&](std::size_t i, std::string& text) { text += ExactFloat(values[i]); });
}

// "LAYER:INDEX", two whole numbers; the network decides later whether the neuron exists.
bool ParseNeuron(const std::string& text, std::uint64_t& layer, std::uint64_t& index)
{
    // The test for a missing colon must come first, since npos + 1 wraps to 0 and the whole text
    // would be read as the index. "1:0" gives layer 1, index 0; layer 0 is refused. The upper
    // bounds make the later casts to 32 bits lossless.
    const std::size_t colon = text.find(':');
    return colon != std::string::npos &&
           ParseUnsigned(std::string_view(text).substr(0, colon), 1, UINT32_MAX, layer) &&
           ParseUnsigned(std::string_view(text).substr(colon + 1), 0, UINT32_MAX, index);
}

// The map of the neuron that --neuron names, in the network already open.
int RunNeuronMap(const TMapOptions& options, const TMapPlane& plane)
{
    // The result of ParseNeuron is not tested, because CheckMapOptions has already accepted the
    // same text.
    std::uint64_t layer = 0, index = 0;
    ParseNeuron(options.Neuron, layer, index);
    TRecognitionNet& net = *RecognitionSystem.GetNet();
    // Compared as 64-bit numbers before the cast; the layer is looked up only when it lies below
    // LayerCount.
    const LayerBP* own = layer < net.LayerCount ? net.GetLayer(static_cast<std::uint32_t>(layer)) : nullptr;
    if (own == nullptr || index >= own->NeuronCount)
    {
        // Joins the layer sizes for the message, for example "3-8-6", so that the user sees which
        // neurons exist.
        std::string sizes;
        for (std::uint32_t i = 0; i < net.LayerCount; ++i)
        {
            if (i > 0)
                sizes += '-';
            sizes += std::to_string(net.GetLayer(i)->NeuronCount);
        }
        return Fail(ExitBadInput, "--neuron '" + options.Neuron + "'",
                    "the network " + sizes + " has no such neuron: LAYER from 1 to " +
                        std::to_string(net.LayerCount - 1) + ", INDEX below the layer's size");
    }
    std::vector<float> values;
    if (ComputeNeuronMap(net, plane, static_cast<std::uint32_t>(layer), static_cast<std::uint32_t>(index),
                         values) != MapOk)
        return Fail(ExitBadInput, options.Net, "the map's plane is refused");
    return WriteResultFile(options.Output, FormatNeuronMap(plane, values));
}

// Fills plane from the options and stops at the first bad one with a message; plane is complete
// only when ExitOk is returned.
int CheckMapOptions(const TMapOptions& options, TMapPlane& plane)
{
    if (!ParseAxis(options.X, plane.XAxis))
        return Fail(ExitBadInput, "--x '" + options.X + "'", "must be fx, fz or my");
    if (!ParseAxis(options.Y, plane.YAxis))
        return Fail(ExitBadInput, "--y '" + options.Y + "'", "must be fx, fz or my");
    if (plane.XAxis == plane.YAxis)
        return Fail(ExitBadInput, "--y '" + options.Y + "'", "must differ from --x");
    // The axes are numbered 0, 1 and 2, which add up to 3, so the two chosen ones give the third:
    // 0 and 2 leave 1. This needs the test above, as 0 and 0 would give 3, no axis at all.
    const auto third =
        static_cast<ForceAxis>(3 - static_cast<int>(plane.XAxis) - static_cast<int>(plane.YAxis));
    plane.Fixed = 0.0f;
    if (!options.At.empty())
    {
        // The order of the tests matters: the position of '=' must be known to be valid before the
        // text is cut there. Naming one of the two map axes is refused as well, since its value
        // varies over the map.
        const std::size_t equals = options.At.find('=');
        ForceAxis named = third;
        if (equals == std::string::npos ||
            !ParseAxis(std::string_view(options.At).substr(0, equals), named) || named != third ||
            !ParseFloat(std::string_view(options.At).substr(equals + 1), plane.Fixed))
            return Fail(ExitBadInput, "--at '" + options.At + "'",
                        "must be " + LowerName(third) + "=VALUE, the component that is neither axis, e.g. " +
                            LowerName(third) + "=0");
    }
    std::uint64_t size = DefaultMapSide;
    if (!options.Size.empty() && !ParseUnsigned(options.Size, MinMapSide, MaxMapSide, size))
        return Fail(ExitBadInput, "--size '" + options.Size + "'",
                    "must be a whole number from " + LimitText(MinMapSide) + " to " + LimitText(MaxMapSide));
    plane.Size = static_cast<std::uint32_t>(size);
    // The spreads stay 0 without --errors. They must be read before the two ranges, which are
    // computed from them.
    std::uint32_t spreads[3] = {};
    if (!options.Errors.empty() && !ParseSpreads(options.Errors, spreads))
        return Fail(ExitBadInput, "--errors '" + options.Errors + "'",
                    "must be three whole percentages FX,FZ,MY from 0 to " + LimitText(MaxSpread) +
                        ", e.g. 10,5,0");
    plane.XRange = SensorRange(plane.XAxis, spreads[0], spreads[1], spreads[2]);
    plane.YRange = SensorRange(plane.YAxis, spreads[0], spreads[1], spreads[2]);
    // Checks only the form, so that a malformed neuron is refused before the network is opened;
    // the numbers are dropped and RunNeuronMap reads them again.
    std::uint64_t layer = 0, index = 0;
    if (!options.Neuron.empty() && !ParseNeuron(options.Neuron, layer, index))
        return Fail(ExitBadInput, "--neuron '" + options.Neuron + "'",
                    "must be LAYER:INDEX, two whole numbers with LAYER from 1, e.g. 1:0");
    // Keeps the map from being written over the network it is computed from.
    if (const int result = CheckNotSameFile(options.Output, options.Net, "network file"); result != ExitOk)
        return result;
    return CheckTableOutput(options.Output, "map");
}
} // namespace

int RunMap(const TMapOptions& options)
{
    PrepareCore();
    TNetParams params;
    if (const int result = CheckNetParamOptions(options.Params, params); result != ExitOk)
        return result;
    // The parameters are in place before the network is opened and before either map is computed.
    SetNetParams(params);
    TMapPlane plane;
    if (const int result = CheckMapOptions(options, plane); result != ExitOk)
        return result;
    if (const int result =
            ReportFileResult(RecognitionSystem.OpenNet(options.Net), options.Net, FileKind::Network, true);
        result != ExitOk)
        return result;
    if (!options.Neuron.empty())
        return RunNeuronMap(options, plane);
    // The classes are computed and formatted in full before WriteResultFile is called, so a
    // refused plane never reaches it.
    std::vector<ContactClass> classes;
    if (ComputeDecisionMap(*RecognitionSystem.GetNet(), plane, classes) != MapOk)
        return Fail(ExitBadInput, options.Net, "the map's plane is refused");
    return WriteResultFile(options.Output, FormatMap(plane, classes));
}
