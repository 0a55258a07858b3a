/*
 * Turns a TFileError into one English sentence. DescribeFileError puts the place in front if there
 * is one, takes the problem's wording from What, and adds what the reader expected from
 * ExpectationText. The meaning of the error's Amount and Found depends on its Problem, so each
 * case of What reads them in its own way.
 */
#include "cli/FileErrorText.h"

#include "common/FileError.h"
#include "common/TextFile.h"
#include "common/platform/Files.h"

namespace
{
// An empty string means that there is nothing to add, and DescribeFileError then leaves out the
// bracket.
const char* ExpectationText(FileExpectation expected)
{
    switch (expected)
    {
    case FileExpectation::Nothing:
        return "";
    case FileExpectation::SampleCount:
        return "the number of samples";
    case FileExpectation::Label:
        return "a sample's class number";
    case FileExpectation::Reading:
        return "a reading, a decimal number";
    case FileExpectation::LayerCount:
        return "the number of layers";
    case FileExpectation::LayerMarker:
        return "\"+\" opening or closing a layer";
    case FileExpectation::NeuronCount:
        return "the number of neurons of a layer";
    case FileExpectation::InputMarker:
        return "\"|\" before the number of inputs";
    case FileExpectation::InputCount:
        return "the number of inputs of a layer";
    case FileExpectation::NeuronMarker:
        return "\"|+\" opening or closing a neuron";
    case FileExpectation::ValueMarker:
        return "\"||\" before a value";
    case FileExpectation::Value:
        return "a neuron's value, a decimal number";
    case FileExpectation::EndOfText:
        return "the end of the file after the last layer";
    case FileExpectation::SettingsLine:
        return "a line such as \"+Fx Mistake 10\"";
    }
    // Reached only by a value that no case lists; the switch has no default.
    return "";
}

// What a layer takes at least beyond its arrays, in the messages.
constexpr int MinLayerKiB = 1;

// A count of 32 bits whose top bit is set: no file of ours holds one, and "-4" reads as 4,294,967,292.
bool IsNegative(std::uint64_t count)
{
    // The upper limit matters too: What subtracts the count from 2^32, which would wrap for
    // anything larger.
    return count >= 0x8000'0000 && count <= 0xFFFF'FFFF;
}

std::string Number(std::uint64_t value)
{
    // Thousands apart by commas, as in "4,000,000 samples".
    const std::string digits = std::to_string(value);
    // A comma goes before a digit when the digits left, itself included, are a multiple of 3. In
    // 1234567 that is at i = 1, with 6 left, and at i = 4, with 3 left, giving 1,234,567. The test
    // for i = 0 keeps 123456 from starting with a comma.
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        if (i != 0 && (digits.size() - i) % 3 == 0)
            text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}

std::string What(const TFileError& error)
{
    switch (error.Problem)
    {
    case FileProblem::None:
        return "no error";
    case FileProblem::NotFound:
        return "no such file or folder";
    case FileProblem::PermissionDenied:
        return "permission denied";
    case FileProblem::ReadOnlyFilesystem:
        return "the file system is read-only";
    case FileProblem::NoSpace:
        return "no space left on the device";
    case FileProblem::NameTooLong:
        return "a name on the path is longer than the file system allows";
    case FileProblem::PathTooLong:
        return "the path is longer than " + std::to_string(MaxPathLength) + " characters";
    case FileProblem::IsFolder:
        return "is a folder, not a file";
    case FileProblem::NotRegularFile:
        return "is a device, a FIFO or a socket, not a regular file";
    case FileProblem::TooLarge:
        // The shift divides by 1,048,576, so the limit is shown in whole units and any remainder
        // is dropped.
        return "the file is larger than " + std::to_string(MaxTextFileSize >> 20) + " MB";
    case FileProblem::OutOfMemory:
        // Expected serves here only to tell the unit of Amount: samples when a label or reading
        // was being handled, bytes otherwise.
        return error.Expected == FileExpectation::Reading || error.Expected == FileExpectation::Label
                   ? "not enough memory for " + Number(error.Amount) + " samples"
                   : "not enough memory for " + Number(error.Amount) + " bytes";
    case FileProblem::SystemFailure:
        return Platform::SystemErrorText(error.SystemError);
    case FileProblem::ByteOrderMark:
        return "the text starts with a byte-order mark";
    case FileProblem::CommaForPoint:
        return "a comma stands where a decimal point belongs";
    case FileProblem::Unexpected:
        return "unexpected text";
    // Taking the count from 2^32 gives back the number as written: 4,294,967,296 less
    // 4,294,967,292 is 4, shown as -4. Found is the number of entries that follow in the file.
    case FileProblem::CountTooLarge:
        // A count written with a minus sign reads modulo 2^32, "-4" as 4,294,967,292.
        if (IsNegative(error.Amount))
            return "the count is negative, -" + Number(0x1'0000'0000 - error.Amount) + " (read as " +
                   Number(error.Amount) + ", more than the " + Number(error.Found) + " entries that follow)";
        return "the count " + Number(error.Amount) + " is larger than the " + Number(error.Found) +
               " entries that follow";
    // Two errors share this problem. A layer count with Found set means too many layers for the
    // file's size, where Found is the number asked for and Amount the number that fits; all others
    // are a plain number out of range.
    case FileProblem::ValueOutOfRange:
        if (error.Expected == FileExpectation::LayerCount && error.Found != 0)
            return "the network's " + Number(error.Found) +
                   " layers are more than a file of this size may hold: only the first " +
                   Number(error.Amount) +
                   " fit in the memory the reader allows it, as every layer takes at least " +
                   std::to_string(MinLayerKiB) + " KiB";
        return "the number is out of range";
    // With a line number the sentence can point at a number in the text; without one it has no
    // place to name and speaks of a value in general.
    case FileProblem::NonFiniteValue:
        return error.Line != 0 ? "the number is not finite"
                               : "a value is infinite or not a number, which no reader accepts";
    case FileProblem::Truncated:
        return "the file ends too early";
    // Found belongs to the layer at fault and Amount to the one before it: each neuron of a layer
    // feeds one input of the next, so the two must be equal.
    case FileProblem::InconsistentCount:
        return "the layer has " + Number(error.Found) + " inputs, but the layer before it has " +
               Number(error.Amount) + " neurons";
    }
    return "unknown error";
}
} // namespace

std::string DescribeFileError(const TFileError& error)
{
    std::string text;
    if (error.Line != 0)
    {
        text = "line " + std::to_string(error.Line);
        if (error.Column != 0)
            text += ", column " + std::to_string(error.Column);
        text += ": ";
    }
    text += What(error);
    const char* expected = ExpectationText(error.Expected);
    // For lack of memory Expected has already chosen the unit in What; repeating it as an
    // expectation would suggest that the file's text was wrong.
    if (*expected != '\0' && error.Problem != FileProblem::OutOfMemory)
        text += std::string(" (expected ") + expected + ")";
    return text;
}
