// The pipes played through the real input routing: a click turns a piece by a quarter, every end of a turn
// follows the flow from the origin and colours the reached pieces good or leaking, and the board on which
// the flow reaches the outflow without a leak fires "OnSolved" once and finishes a little over two seconds
// later. A skip turns the solution pieces back to their authored orientation and finishes, also on a board
// without solution pieces; a save in the middle keeps every piece's orientation.
#include "../kit/minigame_kit.h"

#include "minigames/mazes/pipes_minigame.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPipes = 174;

std::string PipeGuid(int n)
{
    return Guid(kPipes, n);
}

std::string Pipe(const std::string& name, int id, int x, int y, const std::string& flows,
                 const std::string& extra = "")
{
    std::string properties = SquareAt(x, y, 80) + Property("Texture Name", "pipe.png") + extra;
    for (char side : flows)
        properties += Property(side == 'u'   ? "Flow up"
                               : side == 'd' ? "Flow down"
                               : side == 'l' ? "Flow left"
                                             : "Flow right",
                               "1");
    return Object(name, "CPipesElement", PipeGuid(id), properties);
}

// A square of four: the fixed origin top left, open to the right; a bend down, a bend to the left, and the
// outflow bottom left, open to the right, which close the way round. The three others start turned at
// random.
std::string PipesMap(bool solutionPieces = true)
{
    const std::string solution = solutionPieces ? Property("Part of solution", "1") : "";
    return Map(Object(
        "Board", "CHierarchyRoot", PipeGuid(1), "",
        Object("Game", "CPipesMinigame", PipeGuid(2), Property("Width", "400") + Property("Height", "400"),
               Pipe("Origin", 10, 100, 100, "r", Property("Origin", "1") + Property("Is fixed", "1")) +
                   Pipe("Bend", 11, 200, 100, "ld", solution) + Pipe("Corner", 12, 200, 200, "ul", solution) +
                   Pipe("Out", 13, 100, 200, "r", Property("Outflow", "1") + solution) +
                   EventLogs(kPipes, 20, {"OnFinished", "OnSkipped", "OnSolved", "OnPipeChanged"}))));
}

} // namespace

class PipesTest : public MinigameKit {
protected:
    std::shared_ptr<CPipesMinigame> game;
    std::shared_ptr<CPipesElement> origin, bend, corner, out;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(PipesMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CPipesMinigame>("Board.Game");
        origin = Find<CPipesElement>("Board.Game.Origin");
        bend = Find<CPipesElement>("Board.Game.Bend");
        corner = Find<CPipesElement>("Board.Game.Corner");
        out = Find<CPipesElement>("Board.Game.Out");
        ASSERT_TRUE(game && origin && bend && corner && out);
        Start(game);
    }
    bool Turning() const
    {
        for (const auto& piece : {origin, bend, corner, out})
            if (piece->IsTurning())
                return true;
        return false;
    }
    // A tap, then the frames until its turn has ended.
    void Turn(const std::shared_ptr<CPipesElement>& piece)
    {
        Tap(piece);
        UntilIdle([this] { return !Turning(); });
    }
    // Each piece's rotation state.
    std::string Board() const
    {
        std::string board;
        for (const auto& piece : {origin, bend, corner, out})
            board += std::to_string(piece->m_RotationState);
        return board;
    }
};

TEST_F(PipesTest, TheGridComesFromThePositionsAndThePiecesStartTurnedAtRandom)
{
    EXPECT_EQ(game->GetGrid().GetRowCount(), 2u);
    EXPECT_EQ(game->GetGrid().GetColumnCount(), 2u);
    EXPECT_EQ(origin->m_RotationState, 0); // fixed
    EXPECT_NE(Board(), "0000");            // seeded: the same start every run, not the solution
    for (const auto& piece : {bend, corner, out}) {
        EXPECT_TRUE(piece->m_LoadedFromSave);
        EXPECT_NEAR(piece->GetRotation(), float(piece->m_RotationState) * 1.5707964f, 1e-5f);
    }
}

TEST_F(PipesTest, TheOpeningsTurnWithTheRotationState)
{
    // Up and right authored: state 1 right and down, 2 down and left, 3 left and up.
    CPipesElement& piece = *bend;
    piece.m_FlowLeft = piece.m_FlowDown = false;
    piece.m_FlowUp = piece.m_FlowRight = true;
    const char* expected[4] = {"ur", "rd", "dl", "lu"};
    for (int state = 0; state < 4; ++state) {
        piece.m_RotationState = state;
        std::string open;
        for (char side : std::string("urdl"))
            if ((side == 'u' && piece.IsOpenUp()) || (side == 'r' && piece.IsOpenRight()) ||
                (side == 'd' && piece.IsOpenDown()) || (side == 'l' && piece.IsOpenLeft()))
                open += side;
        std::string sorted = expected[state], got = open;
        std::sort(sorted.begin(), sorted.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, sorted) << "state " << state;
    }
    piece.m_RotationState = 4;
    EXPECT_FALSE(piece.IsOpenUp() || piece.IsOpenRight() || piece.IsOpenDown() || piece.IsOpenLeft());
}

TEST_F(PipesTest, ClicksTurnThePiecesUntilTheFlowReachesTheOutflowAndTheGameFinishesAfterTheWait)
{
    for (const auto& piece : {bend, corner, out})
        while (piece->m_RotationState != 0)
            Turn(piece);
    EXPECT_EQ(Raised("OnSolved"), 1);
    EXPECT_TRUE(game->IsWaitingToFinish());
    // The pieces refuse clicks while the board waits to finish.
    Tap(bend);
    EXPECT_FALSE(bend->IsTurning());
    EXPECT_FALSE(game->IsFinished());
    Frames(int(2.0f / kStep) + 2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("OnSolved"), 1);
    EXPECT_EQ(bend->GetColor(), (color{1.0f, 1.0f, 1.0f, 1.0f})); // the colours go with the solution
}

TEST_F(PipesTest, AReachedPieceThatLeaksShowsTheBadColour)
{
    // The origin is open to the right: the bend is reached, and it leaks unless it faces back and onward.
    while (bend->m_RotationState != 1)
        Turn(bend);
    // State 1 of a left-down bend opens up and left: it faces the origin, and leaks upwards off the board.
    EXPECT_EQ(bend->GetColor(), game->m_BadPipeColor);
    EXPECT_EQ(origin->GetColor(), game->m_GoodPipesColor);
    EXPECT_EQ(corner->GetColor(), (color{1.0f, 1.0f, 1.0f, 1.0f})); // not reached
    EXPECT_EQ(Raised("OnSolved"), 0);
}

TEST_F(PipesTest, ASkipTurnsTheSolutionPiecesBackAndFiresOnSolvedOnce)
{
    Turn(bend);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "0000"; });
    EXPECT_EQ(Raised("OnSolved"), 1); // three turns end in one frame, each finding the board solved
}

TEST_F(PipesTest, ASkipOnABoardWithoutSolutionPiecesFinishes)
{
    Open(PipesMap(false));
    ExpectSolvedAfterSkip(game, [] { return true; });
}

TEST_F(PipesTest, ASaveInTheMiddleKeepsEveryPiecesOrientation)
{
    Turn(corner);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    for (const auto& piece : {bend, corner, out})
        while (piece->m_RotationState != 0)
            Turn(piece);
    Frames(int(2.0f / kStep) + 2);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
