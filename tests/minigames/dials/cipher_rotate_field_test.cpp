// The rotating cipher field played through the real input routing: each tap turns the drum one face on,
// the faces folding over "Switch time"; the solution events at the end of a turn and on a tap away from
// it; "Solve" during a turn; counts and saved indices outside their ranges from a loaded map; a save.
#include "../kit/minigame_kit.h"

#include "gfx/gfx_image_2d.h"
#include "minigames/dials/cipher_rotate_field.h"
#include "minigames/framework/base_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kDrum = 192;

std::string DrumMap(const std::string& extra = "", int count = 4)
{
    std::string fields = SquareAt(400, 300, 100) + Property("Symbol count", std::to_string(count)) +
                         Property("Switch time", "0.2") + Property("Solution position", "0");
    for (int n = 0; n < 5; ++n)
        fields += Property("Texture " + std::to_string(n), "face" + std::to_string(n) + ".png");
    const std::string drum = Object("Drum", "CCipherRotateField", Guid(kDrum, 20), fields + extra,
                                    EventLogs(kDrum, 40, {"OnCorrectSymbolSet", "OnWrongSymbolSet"}));
    return Map(Object("Board", "CHierarchyRoot", Guid(kDrum, 1), "",
                      Object("Game", "CBaseMinigame", Guid(kDrum, 2), "",
                             drum + EventLogs(kDrum, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class CipherRotateFieldTest : public MinigameKit {
protected:
    std::shared_ptr<CBaseMinigame> game;
    std::shared_ptr<CCipherRotateField> drum;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(DrumMap(Property("Initial position", "3")));
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBaseMinigame>("Board.Game");
        drum = Find<CCipherRotateField>("Board.Game.Drum");
        ASSERT_TRUE(game && drum);
        Start(game);
        EventLog().clear();
    }
    void Settle()
    {
        UntilIdle([this] { return !drum->IsTurning(); });
    }
    std::string Faces() const
    {
        const std::shared_ptr<IGfxImage2D>&a = drum->GetFace(0), &b = drum->GetFace(1);
        return (a ? a->GetTextureName() : "-") + " " + (b ? b->GetTextureName() : "-");
    }
};

TEST_F(CipherRotateFieldTest, ATapTurnsOneFaceOnAndTheLastWrapsToTheFirst)
{
    EXPECT_EQ(drum->m_Current, 3);
    EXPECT_EQ(Faces(), "face3.png face0.png");
    Tap(drum);
    EXPECT_TRUE(drum->IsTurning());
    EXPECT_EQ(drum->m_Target, 0);
    // During the turn the current face folds away as much as the next one rises.
    Frames(4, 0.01f);
    const float folding = drum->GetFace(0)->GetHeight(), rising = drum->GetFace(1)->GetHeight();
    EXPECT_GT(folding, 0.0f);
    EXPECT_GT(rising, 0.0f);
    EXPECT_NEAR(folding + rising, 100.0f, 0.01f);
    Tap(drum); // ignored while turning
    Settle();
    EXPECT_EQ(drum->m_Current, 0);
    EXPECT_EQ(Faces(), "face0.png face1.png");
    EXPECT_FLOAT_EQ(drum->GetFace(0)->GetHeight(), 100.0f);
    EXPECT_FLOAT_EQ(drum->GetFace(1)->GetHeight(), 0.0f);
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 1);
    // A tap away from the solution is a wrong symbol at once.
    Tap(drum);
    EXPECT_EQ(Raised("OnWrongSymbolSet"), 1);
    Settle();
    EXPECT_EQ(drum->m_Current, 1);
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 1);
}

TEST_F(CipherRotateFieldTest, SolveDuringATurnEndsTheTurnOnTheSolution)
{
    Tap(drum);
    drum->Solve();
    EXPECT_EQ(drum->m_Current, 0);
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 1);
    Settle();
    EXPECT_EQ(drum->m_Current, 0);
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 2);
}

TEST_F(CipherRotateFieldTest, CountsOutsideOneToFiveFromAMapAreKeptWithinThem)
{
    for (auto [count, kept] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{6, 5}, std::pair{13, 5}}) {
        SCOPED_TRACE(count);
        Open(DrumMap(Property("Initial position", "7"), count));
        EXPECT_EQ(drum->m_SymbolCount, kept);
        EXPECT_LT(drum->m_Current, kept);
        for (int i = 0; i < 3; ++i) {
            Tap(drum);
            Settle();
        }
        EXPECT_GE(drum->m_Current, 0);
        EXPECT_LT(drum->m_Current, kept);
    }
}

TEST_F(CipherRotateFieldTest, SavedIndicesOutsideTheDrumAreWrappedOntoIt)
{
    Open(DrumMap(Property("Loaded From Save", "1") + Property("current", "9") + Property("target", "-3")));
    EXPECT_EQ(drum->m_Current, 1);
    EXPECT_EQ(drum->m_Target, 1);
}

// A turn has no flight of a forwarder, yet a save 0.05 s into it (the game ended within the turn) lands it as
// a flight is: the save's settle finishes the map's flights, so the saved drum rests on its next face, with
// the report of its end, and its read-back has nothing to land and no warning to give.
TEST_F(CipherRotateFieldTest, ASaveTakenMidTurnHoldsTheLandedFace)
{
    Tap(drum);
    ASSERT_TRUE(drum->IsTurning());
    Frames(5, 0.01f);
    ASSERT_TRUE(drum->IsTurning());
    map->FinishAllFlights(3);
    EXPECT_FALSE(drum->IsTurning());
    EXPECT_EQ(drum->m_Current, 0);
    EXPECT_EQ(Raised("OnCorrectSymbolSet"), 1);
    ErrorLogCounter warnings(nullptr, LOG_WARNING);
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            return std::to_string(drum->m_Current) + " " + std::to_string(drum->m_Target) + " " + Faces();
        },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(warnings.count({"\"current\""}), 0) << warnings.last();
}

TEST_F(CipherRotateFieldTest, ASaveInTheMiddleKeepsTheFace)
{
    Tap(drum);
    Settle();
    Tap(drum);
    Settle();
    ExpectBoardSurvivesSaveAndLoad([this] { return std::to_string(drum->m_Current) + " " + Faces(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
}

} // namespace MinigameTest
