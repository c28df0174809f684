// The cipher root over two slide fields, a rotating field and a second slide field, played through the real
// input routing: the last field coming to rest on its solution runs "OnSolve" once, which the designer's
// action turns into the game's finish; "Solve"; the hint answers; a root with no fields; and a save in the
// middle, after which each field's "OnSolved" still reaches the root through one connection.
#include "../kit/minigame_kit.h"

#include "game/hud/hint_data.h"
#include "game/hud/hint_steps.h"
#include "logic/actions/custom_actions.h"
#include "minigames/dials/cipher_rotate_field.h"
#include "minigames/dials/cipher_slide_field2.h"
#include "minigames/dials/cipher_slide_root.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/cipher_slide_field.h"
#include "reflection/trigger.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kCipher = 193;

std::string Reel(const std::string& name, int id, int x, int solution)
{
    std::string fields = SquareAt(x, 300, 100) + Property("Switch time", "0.2") +
                         Property("Solution position", std::to_string(solution));
    for (int n = 1; n <= 10; ++n)
        fields += Property("Texture " + std::to_string(n), "sym" + std::to_string(n - 1) + ".png");
    return Object(name, "CCipherSlideField", Guid(kCipher, id), fields);
}

// Reel A is solved by two taps below its middle, reel B by one above, the drum by one tap; the strip of the
// second kind (its pictures cannot be measured, so it never moves) rests on its valid position.
std::string CipherMap()
{
    const std::string drum =
        Object("Drum", "CCipherRotateField", Guid(kCipher, 30),
               SquareAt(600, 300, 100) + Property("Symbol count", "4") + Property("Initial position", "3") +
                   Property("Switch time", "0.2") + Property("Texture 0", "face0.png") +
                   Property("Texture 1", "face1.png"));
    const std::string strip =
        Object("Strip", "CCipherSlideField2", Guid(kCipher, 31), SquareAt(750, 300, 100));
    const std::string root =
        Object("Cipher", "CCipherSlideRoot", Guid(kCipher, 10), Property("Hint text", "cipher_hint"),
               Reel("ReelA", 20, 250, 2) + Reel("ReelB", 21, 400, 9) + drum + strip +
                   Object("OnSolve_finish", "CFinishMinigameAction", Guid(kCipher, 11),
                          Property("Target", Guid(kCipher, 2))) +
                   EventLogs(kCipher, 40, {"OnSolve"}));
    return Map(Object("Board", "CHierarchyRoot", Guid(kCipher, 1), "",
                      Object("Game", "CBaseMinigame", Guid(kCipher, 2), "",
                             root + EventLogs(kCipher, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class CipherSlideRootTest : public MinigameKit {
protected:
    std::shared_ptr<CBaseMinigame> game;
    std::shared_ptr<CCipherSlideRoot> root;
    std::shared_ptr<CCipherSlideField> a, b;
    std::shared_ptr<CCipherRotateField> drum;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(CipherMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBaseMinigame>("Board.Game");
        root = Find<CCipherSlideRoot>("Board.Game.Cipher");
        a = Find<CCipherSlideField>("Board.Game.Cipher.ReelA");
        b = Find<CCipherSlideField>("Board.Game.Cipher.ReelB");
        drum = Find<CCipherRotateField>("Board.Game.Cipher.Drum");
        ASSERT_TRUE(game && root && a && b && drum);
        Start(game);
        EventLog().clear();
    }
    void Settle()
    {
        UntilIdle([this] { return !a->IsSliding() && !b->IsSliding() && !drum->IsTurning(); });
    }
    void TapReel(const std::shared_ptr<CCipherSlideField>& reel, bool above)
    {
        const vec2 centre = ScreenPositionOf(reel);
        Tap(vec2{centre.x, centre.y + (above ? -40.0f : 20.0f)});
        Settle();
    }
    std::string Board() const
    {
        return std::to_string(a->m_Current) + " " + std::to_string(b->m_Current) + " " +
               std::to_string(drum->m_Current);
    }
    // The connections of a field's "OnSolved" to the root's check.
    static unsigned Connections(const CRttiClass& field)
    {
        std::shared_ptr<CTrigger> trigger = field.GetTrigger("OnSolved");
        return trigger ? trigger->GetConnectionCount() : 0;
    }
};

TEST_F(CipherSlideRootTest, TheLastFieldComingToRestOnItsSolutionFinishesTheGame)
{
    EXPECT_EQ(root->GetFieldCount(), 4u);
    TapReel(a, false);
    TapReel(b, true);
    Tap(drum);
    Settle();
    EXPECT_EQ(Raised("OnSolve"), 0);
    EXPECT_FALSE(root->IsSolved());
    TapReel(a, false);
    EXPECT_EQ(Board(), "2 9 0");
    EXPECT_TRUE(root->IsSolved());
    EXPECT_EQ(Raised("OnSolve"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(CipherSlideRootTest, SolveReportsOnceForEachFieldReportMadeWhileAllAreRight)
{
    Tap(drum);
    Settle(); // the drum is right, the reels not
    root->Solve();
    // The reels and the drum report at once: reel A's report finds reel B wrong, reel B's and the drum's
    // find the cipher right. The strip of the second kind, solved last, settles until the next frame.
    EXPECT_EQ(Raised("OnSolve"), 2);
    EXPECT_FALSE(root->IsSolved());
    Frame();
    EXPECT_TRUE(root->IsSolved());
}

// A list's call of the root's "Solve" is a step of the story while it changes the fields below the root
// (their places, which the save keeps), as the equal CSolveAction is; called again on the solved cipher it
// changes nothing and is none.
TEST_F(CipherSlideRootTest, ACallOfSolveIsAStepWhileItMovesTheFields)
{
    auto call = CastByClassDescriptor<CCallFunctionAction>(
        map->CreateObjectByClassName("Call", "CCallFunctionAction", HierarchyObjectPtr(game)));
    ASSERT_TRUE(call);
    call->m_Object = root;
    call->m_Function = "Solve";
    call->Fire();
    EXPECT_TRUE(call->IsStoryStep()) << "the fields solved by the call";
    Frame();
    ASSERT_TRUE(root->IsSolved());
    call->Fire();
    EXPECT_FALSE(call->IsStoryStep()) << "a solved cipher solved again";
}

TEST_F(CipherSlideRootTest, TheHintIsOfferedOnlyWhileAllowedAndUnsolved)
{
    EXPECT_FALSE(root->HasHintAction());
    EXPECT_FALSE(root->AllowsHintFollowUp());
    EXPECT_EQ(root->GetHintText(), "cipher_hint");
    root->SetCanShowHint();
    EXPECT_TRUE(root->HasHintAction());
    root->Solve();
    Frame();
    EXPECT_FALSE(root->HasHintAction());
}

// The hint search offers the root as an object to click (it has a hint action); the hint's click step then
// solves the whole cipher, and the designer's action finishes the game.
TEST_F(CipherSlideRootTest, TheHintsClickStepSolvesTheCipher)
{
    root->SetCanShowHint();
    SHintData record;
    record.kind = SHintData::Click;
    record.target = root;
    EXPECT_TRUE(CGameProjectHints::PerformHintStep(record));
    Settle();
    Frame(); // the strip of the second kind comes to rest
    EXPECT_TRUE(root->IsSolved());
    EXPECT_EQ(Board(), "2 9 0");
    EXPECT_FALSE(root->HasHintAction());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(CipherSlideRootTest, ARootWithoutFieldsCountsAsSolved)
{
    Load(Map(Object("Board", "CHierarchyRoot", Guid(kCipher, 1), "",
                    Object("Game", "CBaseMinigame", Guid(kCipher, 2), "",
                           Object("Cipher", "CCipherSlideRoot", Guid(kCipher, 10), "")))));
    root = Find<CCipherSlideRoot>("Board.Game.Cipher");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetFieldCount(), 0u);
    EXPECT_TRUE(root->IsSolved());
}

TEST_F(CipherSlideRootTest, ASaveInTheMiddleKeepsOneConnectionAFieldAndTheBoard)
{
    TapReel(a, false);
    Tap(drum);
    Settle();
    EXPECT_EQ(Connections(*a), 1u);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    // The connection the save brought back is not made a second time by the load.
    EXPECT_EQ(Connections(*a), 1u);
    EXPECT_EQ(Connections(*drum), 1u);
    TapReel(b, true);
    TapReel(a, false);
    EXPECT_EQ(Raised("OnSolve"), 1);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(CipherSlideRootTest, ASkipFinishesTheGame)
{
    TapReel(a, false);
    ExpectSolvedAfterSkip(game, nullptr);
}

} // namespace MinigameTest
