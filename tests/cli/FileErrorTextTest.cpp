/*
 * Checks the English text that DescribeFileError builds from an error record: first the place,
 * then the problem, then in brackets what was expected. The records are filled in by hand, so no
 * file is read and rare conditions such as a full device need no setting up. Each text is compared
 * whole, which fixes its punctuation and the grouping of digits too.
 */
#include "cli/FileErrorText.h"

#include <gtest/gtest.h>

#include "common/FileError.h"

TEST(FileErrorTextTest, DescriptionsSayWhereAndWhy)
{
    struct Case
    {
        // Filled by position: after the problem and a number that no expected text repeats come
        // line, column, expectation and two figures. What the figures mean depends on the problem:
        // for CountTooLarge they are the count and the entries that follow, for ValueOutOfRange
        // the layers that fit and the layers there are.
        TFileError error;
        const char* text;
    };
    const Case cases[] = {
        {{FileProblem::NoSpace, 28, 0, 0, FileExpectation::Nothing, 0, 0}, "no space left on the device"},
        {{FileProblem::ReadOnlyFilesystem, 30, 0, 0, FileExpectation::Nothing, 0, 0},
         "the file system is read-only"},
        {{FileProblem::PermissionDenied, 13, 0, 0, FileExpectation::Nothing, 0, 0}, "permission denied"},
        {{FileProblem::NameTooLong, 36, 0, 0, FileExpectation::Nothing, 0, 0},
         "a name on the path is longer than the file system allows"},
        {{FileProblem::ByteOrderMark, 0, 1, 1, FileExpectation::SampleCount, 0, 0},
         "line 1, column 1: the text starts with a byte-order mark (expected the number of samples)"},
        {{FileProblem::CommaForPoint, 0, 2, 4, FileExpectation::Reading, 0, 0},
         "line 2, column 4: a comma stands where a decimal point belongs (expected a reading, a decimal "
         "number)"},
        {{FileProblem::CountTooLarge, 0, 1, 1, FileExpectation::Nothing, 4000000, 2},
         "line 1, column 1: the count 4,000,000 is larger than the 2 entries that follow"},
        {{FileProblem::OutOfMemory, 0, 0, 0, FileExpectation::Reading, 4000000, 0},
         "not enough memory for 4,000,000 samples"},
        {{FileProblem::Truncated, 0, 7, 3, FileExpectation::ValueMarker, 0, 0},
         "line 7, column 3: the file ends too early (expected \"||\" before a value)"},
        {{FileProblem::CountTooLarge, 0, 2, 2, FileExpectation::NeuronCount, 4294967292, 0},
         "line 2, column 2: the count is negative, -4 (read as 4,294,967,292, more than the 0 entries that "
         "follow) (expected the number of neurons of a layer)"},
        {{FileProblem::CountTooLarge, 0, 1, 1, FileExpectation::Nothing, 2147483647, 3},
         "line 1, column 1: the count 2,147,483,647 is larger than the 3 entries that follow"},
        {{FileProblem::ValueOutOfRange, 0, 1, 0, FileExpectation::LayerCount, 1645, 3000},
         "line 1: the network's 3,000 layers are more than a file of this size may hold: only the first "
         "1,645 fit "
         "in the memory the reader allows it, as every layer takes at least 1 KiB (expected the number of "
         "layers)"},
        {{FileProblem::NonFiniteValue, 0, 0, 0, FileExpectation::Nothing, 0, 0},
         "a value is infinite or not a number, which no reader accepts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeFileError(c.error), c.text);
}
