// The rings minigame placed in a turned holder plays and skips as one placed straight: a ring a quarter turn
// off its desired angle in its holder, turned back by a drag round its centre, glides into place and the
// game finishes; skipped, it snaps to its desired angle in its holder and the game finishes. Each for a
// holder placed straight and one turned ("Rotation" -1 and 2.5).
#include "../kit/minigame_kit.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/locks/rings_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace RingsTurnedHolder {

constexpr int kHolderRings = 67;
constexpr float kHolderQuarter = 1.5707964f;

// One ring of 300 at the centre of the screen, in a game inside a holder at the centre turned as given.
std::string HolderMap(const std::string& rotation)
{
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kHolderRings, 1), "",
        Object("Holder", "CWidget", Guid(kHolderRings, 5),
               Property("Position", "512:384") + Property("Rotation", rotation) + Property("No Input", "1"),
               Object("Game", "CRingsMinigame", Guid(kHolderRings, 2), Property("Ring Angle Tolerance", "10"),
                      Object("Ring", "CMinigameObject", Guid(kHolderRings, 10),
                             SquareAt(0, 0, 300) + Property("Texture Name", "ring.png")) +
                          EventLogs(kHolderRings, 3, {"OnFinished", "OnSkipped"})))));
}

// The ring's angle in its holder folded into -pi .. pi.
float FoldedAngle(float angle)
{
    return std::remainder(angle, 2.0f * 3.1415927f);
}

} // namespace RingsTurnedHolder

class RingsTurnedHolderTest : public MinigameKit, public ::testing::WithParamInterface<const char*> {
protected:
    std::shared_ptr<CRingsMinigame> game;
    std::shared_ptr<CMinigameObject> ring;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Load(RingsTurnedHolder::HolderMap(GetParam()));
        game = Find<CRingsMinigame>("Board.Holder.Game");
        ring = Find<CMinigameObject>("Board.Holder.Game.Ring");
        ASSERT_TRUE(game && ring);
        Start(game);
        // A quarter turn off its desired angle in its holder, once the start's scramble has run.
        ring->SetRotation(RingsTurnedHolder::kHolderQuarter);
        UntilIdle([this] { return !(game->m_RandomizationTimeout > 0.0f); });
        Frames(5);
        ASSERT_FALSE(game->IsFinished());
    }
};

TEST_P(RingsTurnedHolderTest, ADragBackAQuarterTurnAlignsTheRingAndTheGameFinishes)
{
    // Round the ring's centre (the screen's): from below right of it to above right, a quarter turn back.
    Drag(vec2{612.0f, 484.0f}, vec2{612.0f, 284.0f}, 12);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_TRUE(game->IsFinished());
    EXPECT_NEAR(RingsTurnedHolder::FoldedAngle(ring->GetRotation()), 0.0f, 0.01f);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_P(RingsTurnedHolderTest, ASkipSnapsTheRingToItsAngleInTheHolderAndFinishes)
{
    ExpectSolvedAfterSkip(game, [this] {
        return std::fabs(RingsTurnedHolder::FoldedAngle(ring->GetRotation())) < 0.01f &&
               game->AreRingsAligned(0.5f);
    });
}

INSTANTIATE_TEST_SUITE_P(Holders, RingsTurnedHolderTest, ::testing::Values("0", "-1", "2.5"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "0"    ? std::string("Straight")
                                    : std::string(info.param) == "-1" ? std::string("TurnedBack")
                                                                      : std::string("TurnedOn");
                         });

} // namespace MinigameTest
