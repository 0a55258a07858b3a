/*
 * Checks that an error record set once stays readable, problem and line alike, until it is
 * cleared, and that control characters and backslashes in names are printed escaped while other
 * text is kept.
 */
#include "common/FileError.h"

#include <gtest/gtest.h>

#include "common/PrintableName.h"

TEST(FileErrorTest, LastErrorIsKeptUntilTheNextOperation)
{
    TFileError error;
    error.Problem = FileProblem::Truncated;
    error.Line = 3;
    SetFileError(error);
    EXPECT_EQ(LastFileError().Problem, FileProblem::Truncated);
    EXPECT_EQ(LastFileError().Line, 3u);
    ClearFileError();
    EXPECT_EQ(LastFileError().Problem, FileProblem::None);
    EXPECT_EQ(LastFileError().Line, 0u);
}

TEST(FileErrorTest, ControlCharactersInNamesArePrintedEscaped)
{
    // The name is a std::string because one case holds a NUL: its 13 characters are counted out,
    // since building it from the bare literal would stop after "nul".
    struct Case
    {
        std::string name;
        const char* printed;
    };
    const Case cases[] = {
        {"plain.pat", "plain.pat"},
        {"two\nlines.pat", "two\\nlines.pat"},
        {"cr\rtab\t.pat", "cr\\rtab\\t.pat"},
        {std::string("nul\0bell\a.pat", 13), "nul\\x00bell\\x07.pat"},
        {"esc\x1B[31mred\x7F", "esc\\x1B[31mred\\x7F"},
        {"back\\slash", "back\\\\slash"},
        {"Выборка.pat", "Выборка.pat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintableName(c.name), c.printed);
}
