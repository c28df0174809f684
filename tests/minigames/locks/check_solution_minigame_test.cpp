// The check solution minigame played through the real input routing: taps put its two self-judging pieces
// into their solved state and it finishes in the frame after the second; a skip solves the pieces and
// finishes; a skip finishes even with a piece that cannot solve itself; a save in the middle loads into the
// same board.
#include "../kit/minigame_kit.h"

#include "minigames/locks/check_solution_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kCheckSolution = 60;

std::string PieceGuid(int n)
{
    return Guid(kCheckSolution, n);
}

// Two pieces that turn solved on a tap, and (when asked) a plain piece that never reports solved.
std::string CheckSolutionMap(bool withPlainPiece)
{
    std::string pieces = Object("Left", "CMgSolvedPiece", PieceGuid(10), SquareAt(100, 200)) +
                         Object("Right", "CMgSolvedPiece", PieceGuid(11), SquareAt(300, 200));
    if (withPlainPiece)
        pieces += Object("Plain", "CMinigameObject", PieceGuid(12), SquareAt(500, 200));
    return Map(Object("Board", "CHierarchyRoot", PieceGuid(1), "",
                      Object("Game", "CCheckSolutionMinigame", PieceGuid(2), "",
                             pieces + EventLogs(kCheckSolution, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class CheckSolutionTest : public MinigameKit {
protected:
    std::shared_ptr<CCheckSolutionMinigame> game;
    std::shared_ptr<CMgSolvedPiece> left, right;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CCheckSolutionMinigame>("Board.Game");
        left = Find<CMgSolvedPiece>("Board.Game.Left");
        right = Find<CMgSolvedPiece>("Board.Game.Right");
        ASSERT_TRUE(game && left && right);
        if (game->m_Connectors.empty()) {
            game->m_Connectors.emplace_back(left);
            game->m_Connectors.emplace_back(right);
            if (auto plain = Find<CMinigameObject>("Board.Game.Plain"))
                game->m_Connectors.emplace_back(plain);
        }
        Start(game);
    }
    std::string Board() const
    {
        return std::string(left->m_Solved ? "1" : "0") + (right->m_Solved ? "1" : "0");
    }
};

TEST_F(CheckSolutionTest, TapsThatSolveEveryPieceFinishItInTheNextFrame)
{
    Open(CheckSolutionMap(false));
    Tap(left);
    EXPECT_EQ(Board(), "10");
    EXPECT_FALSE(game->IsFinished()); // one of two
    Tap(right);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(CheckSolutionTest, AnEmptyListFinishesInTheFirstActiveFrameButNotBeforeTheStart)
{
    Load(Map(Object("Board", "CHierarchyRoot", PieceGuid(1), "",
                    Object("Game", "CCheckSolutionMinigame", PieceGuid(2), "",
                           EventLogs(kCheckSolution, 3, {"OnFinished", "OnSkipped"})))));
    game = Find<CCheckSolutionMinigame>("Board.Game");
    ASSERT_TRUE(game);
    Frame();
    EXPECT_FALSE(game->IsFinished());
    Start(game);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(CheckSolutionTest, ASkipSolvesEveryPieceAndFinishes)
{
    Open(CheckSolutionMap(false));
    Tap(left);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "11"; });
}

TEST_F(CheckSolutionTest, ASkipFinishesEvenWithAPieceThatCannotSolveItself)
{
    Open(CheckSolutionMap(true));
    ASSERT_EQ(game->m_Connectors.size(), 3u);
    Tap(left);
    Tap(right);
    EXPECT_FALSE(game->IsFinished()); // the plain piece never reports solved
    ExpectSolvedAfterSkip(game, [this] { return Board() == "11"; });
}

TEST_F(CheckSolutionTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(CheckSolutionMap(false));
    Tap(right);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(game->m_Connectors.size(), 2u);
    EXPECT_FALSE(game->IsFinished());
    Tap(left);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
