#include <gtest/gtest.h>

#include "common/Assert.h"

namespace
{
// Counts how often the checked condition is evaluated. A release build only names it in an unevaluated
// operand, where clang would call it unneeded.
[[maybe_unused]] bool Holds(int& evaluations, bool value)
{
    ++evaluations;
    return value;
}

#ifdef NDEBUG
TEST(AssertTest, ReleaseBuildNeverEvaluatesTheCondition)
{
    int evaluations = 0;
    GLEM_ASSERT(Holds(evaluations, false), "never checked in a release build");
    EXPECT_EQ(evaluations, 0);
}
#else
TEST(AssertTest, HeldRuleIsCheckedOnceAndLetsTheCallerGoOn)
{
    int evaluations = 0;
    GLEM_ASSERT(Holds(evaluations, true), "holds");
    EXPECT_EQ(evaluations, 1);
}

TEST(AssertTest, BrokenRuleStopsWithTheMessageTheConditionAndThePlace)
{
    int evaluations = 0;
    EXPECT_DEATH(GLEM_ASSERT(Holds(evaluations, false), "the caller passed a null pointer"),
                 "AssertTest\\.cpp:[0-9]+: the caller passed a null pointer \\(Holds\\(evaluations, false\\) "
                 "failed\\)");
}
#endif
} // namespace
