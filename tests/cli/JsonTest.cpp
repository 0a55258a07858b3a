// Every JSON text that glem-cli writes, read back with a real JSON reader.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/cli/CliRunner.h"

namespace
{
class JsonTest : public TCliTest
{
  protected:
    void SetUp() override
    {
        TCliTest::SetUp();
        ASSERT_EQ(Run({"new", "3", "-o", "net.img"}).Status, 0);
    }
};

// Parses text, failing the test with the text when no JSON reader would take it.
nlohmann::json Parsed(const std::string& text)
{
    try
    {
        return nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::parse_error& error)
    {
        ADD_FAILURE() << error.what() << "\n" << text;
        return {};
    }
}

TEST_F(JsonTest, EvaluateWritesJsonForEverySet)
{
    struct TCase
    {
        const char* What;
        const char* Set;
        std::uint64_t Classified;
        bool AccuracyDefined;
    };
    const TCase cases[] = {
        {"usable labels", "3\r\n1 0.5 0.1 0.1\r\n2 0.9 0.5 0.05\r\n3 0.2 -0.4 -0.08", 3, true},
        {"no sample at all", "0", 0, false},
        {"no label from 0 to 4", "2\r\n9 1 1 1\r\n200 0 0 0", 0, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        WriteFile(Path("set.pat"), c.Set);
        const TCliRun run = Run({"evaluate", "net.img", "set.pat", "--json"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const nlohmann::json json = Parsed(run.Out);
        EXPECT_EQ(json["classified"], c.Classified);
        EXPECT_EQ(json["accuracy"].is_number(), c.AccuracyDefined);
        ASSERT_EQ(json["classes"].size(), 5u);
        EXPECT_EQ(json["classes"][1]["name"], "Фаска");
        EXPECT_EQ(json["confusion"].size(), 5u);
    }
}

TEST_F(JsonTest, SweepWritesNumbersAsNumbersAndEveryReasonAsUtf8)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    // Numbers with leading zeros are taken, and written as JSON numbers.
    const TCliRun sweep = Run({"sweep", "--hidden", "02", "--errors", "010,0,0", "--train", "0200", "--check",
                               "0100", "--max-passes", "03", "--json", "sweep.json"});
    ASSERT_EQ(sweep.Status, 0) << sweep.Err;
    nlohmann::json json = Parsed(ReadFile(Path("sweep.json")));
    EXPECT_EQ(json["train"], 200);
    EXPECT_EQ(json["check"], 100);
    EXPECT_EQ(json["max_passes"], 3);
    EXPECT_EQ(json["points"][0]["hidden"], 2);
    EXPECT_EQ(json["points"][0]["spreads"], nlohmann::json::parse("[10, 0, 0]"));
    EXPECT_TRUE(json["points"][0]["seconds"].is_number());

    // Without a pass limit the field is null.
    ASSERT_EQ(
        Run({"sweep", "--hidden", "2", "--train", "20", "--check", "10", "--json", "sweep.json"}).Status, 0);
    EXPECT_TRUE(Parsed(ReadFile(Path("sweep.json")))["max_passes"].is_null());

#ifndef _WIN32
    // A failed point's reason names a path whose bytes are not UTF-8; the JSON replaces them.
    const std::string kept = Path("kept\xff\xfe");
    std::filesystem::create_directories(kept + "/001-h4-e0-0-0/net.img");
    const TCliRun failed = Run({"sweep", "--hidden", "4", "--train", "20", "--check", "10", "--keep", kept,
                                "--json", "failed.json"});
    EXPECT_EQ(failed.Status, 6) << failed.Err;
    json = Parsed(ReadFile(Path("failed.json")));
    const std::string reason = json["points"][0]["reason"];
    EXPECT_NE(reason.find("kept\xEF\xBF\xBD\xEF\xBF\xBD/001-h4-e0-0-0/net.img: is a folder"),
              std::string::npos)
        << reason;
#endif
}
} // namespace
