#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "scene/ForceSensor.h"

// Why the reading of a settings file stopped before its end, so that a front end can say so: the reading
// takes the lines as far as they match and leaves the spreads of the others as they were.
enum class SettingsStop : std::uint8_t
{
    None,          // all three lines were read
    ByteOrderMark, // the text starts with a byte-order mark
    LeadingSpace,  // white space stands before the first line
    WrongName,  // the line does not start with its "+Fx Mistake" (another name, a misspelling, another order)
    NoNumber,   // no whole number follows the name
    OutOfRange, // the number does not fit 32 bits
    Fraction,   // the number has a fractional part, which is dropped; the lines after it are not read
    Missing,    // the text ends before the line
};
struct TSettingsReadReport
{
    SettingsStop Stop = SettingsStop::None; // None; why the reading stopped
    int Setting = 0;                        // 0; the spread of that line: 0 Fx, 1 Fz, 2 My
    std::uint64_t Line = 0;                 // 0; the line of the text where it stopped, from 1
};

// The error spreads of the simulated sensor, in whole percent, and the settings file (*.cfg) of
// three lines "+Fx Mistake 10", "+Fz Mistake 5", "+My Mistake 0".
class SensorErrorSettings
{
  public:
    void Clear(); // empty FileName, all spreads 0
    void GetMistakes(std::uint32_t& fx, std::uint32_t& fz, std::uint32_t& my) const;
    TSensorSpreads GetSpreads() const; // the three spreads, for the force sensor
    void SetMistakes(std::uint32_t fx, std::uint32_t fz, std::uint32_t my); // FileName untouched
    // FileOk, or FileCannotOpen / FilePathTooLong with the old file and the record unchanged.
    int SaveToFile(const std::string& path);
    // FileOk, FileCannotOpen, FileRefused (not a regular file) or FilePathTooLong; on failure nothing
    // changes.
    int LoadFromFile(const std::string& path);
    // The same, and report says where and why the reading stopped (filled on FileOk).
    int LoadFromFile(const std::string& path, TSettingsReadReport& report);

    // The spreads above MaxMistake, which a file may hold since its reading is lenient: bit 0 for Fx,
    // bit 1 for Fz, bit 2 for My; 0 when all are in range. The front ends refuse or warn about them.
    unsigned MistakesOutOfRange() const;

    // The file's bytes for the current spreads.
    std::string Format() const;
    // Takes the spreads from text line by line; the first line that does not match ends the reading,
    // and the spreads of that line and the ones after it keep their values.
    void Parse(std::string_view text, TSettingsReadReport* report = nullptr);

    std::string FileName;        // the file last read or written successfully; empty at first
    std::uint32_t FxMistake = 0; // spread of Fx in percent
    std::uint32_t FzMistake = 0; // spread of Fz in percent
    std::uint32_t MyMistake = 0; // spread of My in percent
};

// The largest spread in percent that the program takes from a user: the range of a signed 32-bit
// number. A "-5" in a file reads as 4294967291, far beyond it.
constexpr std::uint32_t MaxMistake = 2147483647;

// The settings of the program; "global.cfg" is read into it at start-up.
extern SensorErrorSettings SensorErrors;
