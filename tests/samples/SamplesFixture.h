/*
 * Gives tests of the sample code a common starting state and byte-exact file helpers. The resets
 * run both before and after a test, so neither earlier tests nor later ones see its changes. Paths
 * travel as UTF-8 text: PathOf builds one inside the test's folder, and WriteBytes and FileBytes
 * turn it back into a filesystem path.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

#include "common/Random.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"
#include "tests/TempFolder.h"

// A sample of the label with the reading.
inline TPatternElem Sample(std::int8_t label, float fx, float fz, float my)
{
    TPatternElem elem;
    elem.Label = label;
    elem.Reading = {fx, fz, my};
    return elem;
}

// Puts the program-wide sample set, settings and generator back to their start and gives each test a
// fresh folder of its own.
class SamplesFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        LearnPattern.Clear();
        SensorErrors.Clear();
        SetRandomState(InitialRandomState);
    }
    void TearDown() override
    {
        LearnPattern.Clear();
        SensorErrors.Clear();
        SetRandomState(InitialRandomState);
    }

    std::string PathOf(const std::string& name) const
    {
        return Utf8Text(Folder / Utf8Path(name));
    }

    static std::string FileBytes(const std::string& path)
    {
        std::ifstream in(Utf8Path(path), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        // Binary mode keeps \r\n as given, and truncation lets a test reuse a path. The stream
        // closes on return, so the file can be read at once.
        std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Counts direct entries only; a subfolder counts as one.
    std::size_t FilesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Folder),
                                                      std::filesystem::directory_iterator()));
    }

    // Must stay declared before Folder, whose initializer calls Temp.Path(): members are
    // initialized in declaration order.
    TTempFolder Temp{"glem-samples"};
    std::filesystem::path Folder = Temp.Path();
};
