#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The error spreads of the simulated sensor, in whole percent, and the settings file (*.cfg) of
// three lines "+Fx Mistake 10", "+Fz Mistake 5", "+My Mistake 0".
class SensorErrorSettings
{
  public:
    void Clear(); // empty FileName, all spreads 0
    void GetMistakes(std::uint32_t& fx, std::uint32_t& fz, std::uint32_t& my) const;
    void SetMistakes(std::uint32_t fx, std::uint32_t fz, std::uint32_t my); // FileName untouched
    // FileOk, or FileCannotOpen / FilePathTooLong with the old file and the record unchanged.
    int SaveToFile(const std::string& path);
    // FileOk, FileCannotOpen, FileRefused (not a regular file) or FilePathTooLong; on failure nothing
    // changes.
    int LoadFromFile(const std::string& path);

    // The spreads above MaxMistake, which a file may hold since its reading is lenient: bit 0 for Fx,
    // bit 1 for Fz, bit 2 for My; 0 when all are in range. The front ends refuse or warn about them.
    unsigned MistakesOutOfRange() const;

    // The file's bytes for the current spreads.
    std::string Format() const;
    // Takes the spreads from text line by line; the first line that does not match ends the reading,
    // and the spreads of that line and the ones after it keep their values.
    void Parse(std::string_view text);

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
