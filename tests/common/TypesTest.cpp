/*
 * Checks the tables that map contact states to classes and both to their Russian names, including
 * values outside the enumerations.
 */
#include "common/Types.h"

#include <gtest/gtest.h>

TEST(TypesTest, EveryStateBelongsToItsClass)
{
    // Indexed by state: 3 and 4 give class 1, for example. A state added without an entry here
    // would be expected in class 0, as missing initialisers are zero.
    const ContactClass expected[ContactStateCount] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 0, 0};
    for (int state = 0; state < ContactStateCount; ++state)
        EXPECT_EQ(ClassOfState(static_cast<ContactState>(state)), expected[state]) << "state " << state;
    EXPECT_EQ(ClassOfState(static_cast<ContactState>(200)), NoContactClass);
}

TEST(TypesTest, NamesAreTheRussianTexts)
{
    EXPECT_STREQ(ContactStateName(ContactState::LeftTwoPoint), "Слева двухточка");
    EXPECT_STREQ(ContactStateName(ContactState::RightCompleted), "Справа завершена");
    // 13 is the first value past the last state; the answer is an empty string, not null.
    EXPECT_STREQ(ContactStateName(static_cast<ContactState>(13)), "");
    EXPECT_STREQ(ContactClassName(JammingClass), "Заклинивание");
    EXPECT_STREQ(ContactClassName(-1), "");
    EXPECT_STREQ(ContactClassName(5), "");
}

TEST(TypesTest, OnlyZeroToFourAreContactClasses)
{
    struct TCase
    {
        int Value;
        bool Expected;
    };
    const TCase cases[] = {{-128, false}, {-1, false}, {0, true},  {1, true},    {2, true},
                           {3, true},     {4, true},   {5, false}, {127, false}, {1000, false}};
    for (const TCase& c : cases)
        EXPECT_EQ(IsContactClass(c.Value), c.Expected) << "value " << c.Value;
    // Compiles only while IsContactClass can be evaluated at compile time.
    static_assert(IsContactClass(JammingClass) && !IsContactClass(ContactClassCount));
}
