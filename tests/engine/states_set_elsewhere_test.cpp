// A place's condition asks its door for states that other maps of the project set
// (tests/data/engine/statesets): "Answered" by a question's answer in the dialogs map, "Solved" by the
// minigame's own map. Loaded through the real shell, the project's maps answer for both: no warning;
// "Forgotten", which no map sets, is still warned of, once, as the pack tool words it.
#include "support/copied_game.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace StatesSetElsewhereTest {

using namespace Tovik;

class StatesSetElsewhereTest : public ::testing::Test, public TovikTest::CopiedGamePlayer {
protected:
    TovikTest::LogLineCapture warnings;

    void SetUp() override
    {
        if (!CopyGame("engine/statesets"))
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        ASSERT_NO_FATAL_FAILURE(LaunchCopy());
        Play(1.0);
        ASSERT_EQ(CurrentNode(), "Hall");
    }
    void TearDown() override { Close(); }
};

TEST_F(StatesSetElsewhereTest, AStateSetByADialogOrAMinigameMapIsNotWarnedOf)
{
    std::vector<std::string> states;
    for (const std::string& line : warnings.lines())
        if (line.find("CIsAEInStateCondition") != std::string::npos)
            states.push_back(line);
    ASSERT_EQ(states.size(), 1u) << (states.empty() ? std::string() : states.front());
    EXPECT_NE(states.front().find("object 'Conditions_Forgotten' (CIsAEInStateCondition)"), std::string::npos)
        << states.front();
    EXPECT_NE(states.front().find("no CSetStateAction of the game's maps sets it to \"Forgotten\", so the "
                                  "condition never holds; write"),
              std::string::npos)
        << states.front();
}

} // namespace StatesSetElsewhereTest
