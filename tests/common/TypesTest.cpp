#include "common/Types.h"

#include <gtest/gtest.h>

TEST(TypesTest, EveryStateBelongsToItsClass)
{
    const ContactClass expected[ContactStateCount] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 0, 0};
    for (int state = 0; state < ContactStateCount; ++state)
        EXPECT_EQ(ClassOfState(static_cast<ContactState>(state)), expected[state]) << "state " << state;
    EXPECT_EQ(ClassOfState(static_cast<ContactState>(200)), NoContactClass);
}

TEST(TypesTest, NamesAreTheRussianTexts)
{
    EXPECT_STREQ(ContactStateName(ContactState::LeftTwoPoint), "Слева двухточка");
    EXPECT_STREQ(ContactStateName(ContactState::RightCompleted), "Справа завершена");
    EXPECT_STREQ(ContactStateName(static_cast<ContactState>(13)), "");
    EXPECT_STREQ(ContactClassName(JammingClass), "Заклинивание");
    EXPECT_STREQ(ContactClassName(-1), "");
    EXPECT_STREQ(ContactClassName(5), "");
}
