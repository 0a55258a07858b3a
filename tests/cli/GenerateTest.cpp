#include <set>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
class GenerateTest : public TCliTest
{
  protected:
    // The labels of the sample lines of a pattern file, the count line left out.
    std::multiset<std::string> Labels(const std::string& name) const
    {
        std::multiset<std::string> labels;
        const std::vector<std::string> lines = SplitLines(ReadFile(Path(name)));
        for (std::size_t i = 1; i < lines.size(); ++i)
            labels.insert(lines[i].substr(0, lines[i].find(' ')));
        return labels;
    }
};

TEST_F(GenerateTest, NoContactAddsTheFirstClassWithTheFreePegsReading)
{
    ASSERT_EQ(Run({"generate", "500", "--errors", "10,10,10", "--no-contact", "-o", "five.pat"}).Status, 0);
    const std::multiset<std::string> labels = Labels("five.pat");
    EXPECT_EQ(labels.size(), 500u);
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()),
              (std::set<std::string>{"0", "1", "2", "3", "4"}));
    for (const std::string& line : SplitLines(ReadFile(Path("five.pat"))))
    {
        if (line.rfind("0 ", 0) == 0)
        {
            EXPECT_EQ(line.substr(0, 26), "0 0.000000 0.000000 0.0000") << line;
        }
    }

    // Without the flag the file is the one generate has always written, and never holds class 0.
    ASSERT_EQ(Run({"generate", "500", "--errors", "10,10,10", "-o", "four.pat"}).Status, 0);
    EXPECT_EQ(Labels("four.pat").count("0"), 0u);
    ASSERT_EQ(Run({"generate", "500", "--errors", "10,10,10", "-o", "again.pat"}).Status, 0);
    EXPECT_EQ(ReadFile(Path("again.pat")), ReadFile(Path("four.pat")));
    EXPECT_NE(ReadFile(Path("five.pat")), ReadFile(Path("four.pat")));
}

} // namespace
