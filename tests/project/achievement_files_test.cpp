// The name of a player's achievement progress file.
#include "project/achievements.h"

#include <gtest/gtest.h>

using namespace Tovik;

TEST(AchievementsFiles, TheProgressFileIsTheNameInUpperCaseHexadecimal)
{
    EXPECT_EQ(CProject_Achievements::GetProgressFileName("Ann"), "416E6E.ach");
    EXPECT_EQ(CProject_Achievements::GetProgressFileName("J\xE9r"), "4AE972.ach");
    EXPECT_EQ(CProject_Achievements::GetProgressFileName(""), ".ach");
}
