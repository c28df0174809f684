// The table of games marked as running in their maps ("Active" 1, nothing starts them), one row a board of a
// collection: each board's own fixture, over the kit, plays it inside a small game (a room whose minigame
// switcher leads into the board's map, and the HUD with its hint system). Walked into, the game is running as
// a started one is: the HUD holds it, and the player solves it by real input as the board's own tests do, or
// the HUD's skip solves it; without a player the fast-forward goes in and plays it.
//
// A row is the instantiation, in the board's own test file, of this pattern over its fixture:
//     INSTANTIATE_TYPED_TEST_SUITE_P(Padlock, MarkedRunningTable, PadlockTest);
// The fixture gives:
//     std::string MarkedRunningMap();  the board's map, its game marked with MarkedRunning
//     void FindBoard();                `game` and the pieces, found in `map`
//     void SolveByHand();              the moves that solve the board through real input
// and its game as the member `game`.
#pragma once

#include "minigame_kit.h"

#include "game/hud/hint_data.h"
#include "game/hud/hud.h"
#include "project/project.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

template <class Board> class MarkedRunningTable : public Board {
protected:
    // Into the board's map through the door; the game found there running, held by the HUD.
    void WalkIn()
    {
        ASSERT_NO_FATAL_FAILURE(this->StartProjectAround(this->MarkedRunningMap()));
        ASSERT_NO_FATAL_FAILURE(this->WalkInThroughTheDoor());
        ASSERT_NO_FATAL_FAILURE(this->FindBoard());
        ASSERT_TRUE(this->game);
        EXPECT_TRUE(this->game->IsActive());
        EXPECT_FALSE(this->game->GetFirstTimeStarted()) << "the game was never started";
        this->ExpectHeldByTheHUD(this->game);
    }
    void ExpectFinished(int skipped)
    {
        this->UntilIdle([this] { return this->game->IsFinished() && !this->game->IsBusy(); });
        EXPECT_TRUE(this->game->IsFinished());
        EXPECT_EQ(this->Raised("OnFinished"), 1);
        EXPECT_EQ(this->Raised("OnSkipped"), skipped);
    }
};

TYPED_TEST_SUITE_P(MarkedRunningTable);

TYPED_TEST_P(MarkedRunningTable, IsRunningWhenWalkedIntoAndSolvedByHand)
{
    ASSERT_NO_FATAL_FAILURE(this->WalkIn());
    ASSERT_NO_FATAL_FAILURE(this->SolveByHand());
    this->ExpectFinished(0);
}

TYPED_TEST_P(MarkedRunningTable, IsRunningWhenWalkedIntoAndTheHUDsSkipSolvesIt)
{
    ASSERT_NO_FATAL_FAILURE(this->WalkIn());
    std::shared_ptr<Tovik::CHUD> hud = Tovik::CHUD::GetInstance();
    ASSERT_TRUE(hud);
    hud->PlayerPushedSkipButton();
    this->ExpectFinished(1);
}

TYPED_TEST_P(MarkedRunningTable, IsPlayedByTheFastForward)
{
    ASSERT_NO_FATAL_FAILURE(this->StartProjectAround(this->MarkedRunningMap()));
    const std::vector<std::string> steps =
        TovikTest::RecordFastForwardRun(*this->project, TovikTest::LastFastForwardStep);
    this->map = this->project->GetActiveMap();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], std::to_string(Tovik::SHintData::MinigameSwitcher) + " Door");
    EXPECT_EQ(steps[1].rfind(std::to_string(Tovik::SHintData::Minigame) + " ", 0), 0u) << steps[1];
    ASSERT_NO_FATAL_FAILURE(this->FindBoard());
    ASSERT_TRUE(this->game);
    EXPECT_EQ(steps[1], std::to_string(Tovik::SHintData::Minigame) + " " + this->game->GetName());
    EXPECT_TRUE(this->game->IsFinished());
    EXPECT_EQ(this->Raised("OnFinished"), 1);
    EXPECT_EQ(this->Raised("OnSkipped"), 1);
}

REGISTER_TYPED_TEST_SUITE_P(MarkedRunningTable, IsRunningWhenWalkedIntoAndSolvedByHand,
                            IsRunningWhenWalkedIntoAndTheHUDsSkipSolvesIt, IsPlayedByTheFastForward);

} // namespace MinigameTest
