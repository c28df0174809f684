// The minigame actions (start, reset with its owner fallback, finish, next stage) with their results and
// probe answers, the hidden-object hooks the base answers through the game folder's interface, the pieces'
// board state and texture copy, and the minigames object library.
#include "minigame_fixture.h"

#include "game/board_kit/board_grid.h"
#include "game/minigame_ho_hooks.h"
#include "game/scene/comment.h"
#include "logic/actions/action_logic.h"
#include "minigames/framework/minigame_actions.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/stage_minigame.h"
#include "minigames/register_minigames.h"
#include "support/log_counter.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MinigameTest {

using namespace Tovik;

using MinigameActionsTest = MinigameFixture;

TEST_F(MinigameActionsTest, EachActionAnswersByWhetherItsTargetResolves)
{
    auto game = MakeAs<CTestMinigame>("CTestMinigame", "Game");
    auto start = MakeAs<CStartMGAction>("CStartMGAction", "Start");
    auto finish = MakeAs<CFinishMinigameAction>("CFinishMinigameAction", "Finish");
    auto next = MakeAs<CStartNextMgStageAction>("CStartNextMgStageAction", "Next");
    // Without targets: only the finish answers true.
    EXPECT_FALSE(start->Execute());
    EXPECT_TRUE(finish->Execute());
    EXPECT_FALSE(next->Execute());
    EXPECT_FALSE(finish->ProbeTest());
    EXPECT_FALSE(next->ProbeTest());

    start->m_Minigame = game;
    finish->m_Target = game;
    EXPECT_TRUE(finish->ProbeTest());
    EXPECT_TRUE(start->Execute());
    EXPECT_TRUE(game->IsActive());
    // Starting a running game again answers true and changes nothing.
    EXPECT_TRUE(start->Execute());
    EXPECT_EQ(game->starts, 1);
    EXPECT_TRUE(finish->Execute());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(start->Execute());
    EXPECT_FALSE(game->IsActive());

    // In the hint probe the actions report without touching their target.
    auto other = MakeAs<CTestMinigame>("CTestMinigame", "Other");
    finish->m_Target = other;
    other->StartGame();
    ClearStaticMap();
    SetHintProbeMode(true);
    finish->Fire();
    const bool hit = IsHintProbeHit();
    SetHintProbeMode(false);
    ClearStaticMap();
    EXPECT_TRUE(hit);
    EXPECT_TRUE(other->IsActive());
}

TEST_F(MinigameActionsTest, TheResetActionResetsItsMinigameOrWithoutOneTheMinigameItBelongsTo)
{
    auto owner = MakeAs<CTestMinigame>("CTestMinigame", "Owner");
    auto other = MakeAs<CTestMinigame>("CTestMinigame", "Other");
    auto reset = MakeAs<CResetMGAction>("CResetMGAction", "OnStart_reset", owner);
    struct Case {
        const char* name;
        std::shared_ptr<CTestMinigame> target;
        int ownerResets, otherResets;
    } cases[] = {
        {"no minigame named: the owner", nullptr, 1, 0},
        {"a live minigame", other, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner->resets = other->resets = 0;
        reset->m_Minigame =
            c.target ? reference_ptr<CBaseMinigame>(c.target) : reference_ptr<CBaseMinigame>();
        EXPECT_TRUE(reset->Execute());
        EXPECT_EQ(owner->resets, c.ownerResets);
        EXPECT_EQ(other->resets, c.otherResets);
    }
    // A minigame that is gone resets nothing, not the owner either, and the action says so.
    owner->resets = 0;
    {
        auto gone = MakeAs<CTestMinigame>("CTestMinigame", "Gone");
        reset->m_Minigame = gone;
        h->GetRoot()->RemoveChild(gone);
    }
    {
        TovikTest::LogLineCapture warnings;
        EXPECT_FALSE(reset->Execute());
        EXPECT_TRUE(warnings.Has({"'OnStart_reset'", "gone"}));
    }
    EXPECT_EQ(owner->resets, 0);
    // Under an object that is no minigame and with nothing named, nothing is reset.
    auto loose = MakeAs<CResetMGAction>("CResetMGAction", "Loose");
    EXPECT_FALSE(loose->Execute());
}

TEST_F(MinigameActionsTest, TheHiddenObjectScenesReachAMinigameOnlyThroughTheGameFoldersHooks)
{
    auto game = MakeAs<CTestMinigame>("CTestMinigame", "Game");
    std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(game);
    ASSERT_TRUE(hooks);
    EXPECT_FALSE(hooks->IsHOBusy());
    EXPECT_TRUE(hooks->IsHOPausedOrWon());
    EXPECT_FALSE(hooks->IsHOMinigame());
    EXPECT_FALSE(hooks->IsRunning());
    game->StartGame();
    EXPECT_TRUE(hooks->IsRunning());
    // A minigame another one drives never runs by itself in the HUD's sense.
    game->SetDontTouchHUD(true);
    EXPECT_FALSE(hooks->IsRunning());
    EXPECT_FALSE(GetHOMinigameHooks(MakeAs<CMinigameObject>("CMinigameObject", "Piece")));
}

TEST_F(MinigameActionsTest, APieceKeepsItsBoardStateAndACopyOfItsTexture)
{
    auto piece = MakeAs<CMinigameObject>("CMinigameObject", "Piece");
    int x = 0, y = 0;
    piece->GetSavedIndex(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    piece->SetState(1, true);
    piece->SetState(2, true);
    EXPECT_FALSE(piece->GetState(0));
    EXPECT_TRUE(piece->GetState(1));
    EXPECT_FALSE(piece->GetState(2));

    piece->SetTextureName("piece.png");
    EXPECT_EQ(piece->m_TextureCopy, "piece.png");
    piece->ClearTexture();
    EXPECT_TRUE(piece->IsTextureEmpty());
    EXPECT_EQ(piece->GetTextureNameOrCopy(), "piece.png");
    piece->RestoreTexture();
    EXPECT_EQ(piece->GetTextureName(), "piece.png");

    // The pulse needs a texture: without one the piece stays still.
    auto bare = MakeAs<CMinigameObject>("CMinigameObject", "Bare");
    bare->SetPulsing(true);
    EXPECT_FALSE(bare->IsPulsing());
    bare->SetTextureName("bare.png");
    bare->SetPulsing(true);
    EXPECT_TRUE(bare->IsPulsing());
    bare->SetPulsing(false);
    EXPECT_FALSE(bare->IsPulsing());

    // An element reaches its piece weakly; a board grid finds it by its piece's id.
    auto element = std::make_shared<CBaseMinigameElement>(piece);
    CBoardGrid<CBaseMinigameElement> grid;
    grid.Reset(2, 2);
    grid.Set(0, 1, std::make_shared<CBaseMinigameElement>(bare), *bare->GetGuid());
    grid.Set(1, 0, element, *piece->GetGuid());
    EXPECT_EQ(grid.FindGridCell(*piece->GetGuid()), (SGridCell{0, 1}));
    EXPECT_EQ(grid.At(1, 0), element);
    EXPECT_FALSE(element->IsInPlace());
    element->Disable();
    EXPECT_TRUE(piece->GetNoInput());
    element->Enable();
    EXPECT_FALSE(piece->GetNoInput());
    h->GetRoot()->RemoveChild(piece);
    piece.reset();
    EXPECT_TRUE(element->IsWidgetGone());
    EXPECT_EQ(element->GetPosition(), (vec2{0.0f, 0.0f}));
}

TEST(MinigamesLibraryTest, TheLibraryIsCreatedOnceAndKeepsItsCoreWhileItLives)
{
    ASSERT_TRUE(ClassesReady());
    EXPECT_EQ(TovikMinigamesObjectsLibrary::GetCore(), nullptr);
    IZull* core = reinterpret_cast<IZull*>(uintptr_t(0x1000));
    auto library = TovikMinigamesObjectsLibrary::Create(core, MinigameCollections());
    ASSERT_TRUE(library);
    EXPECT_EQ(library->GetName(), "Minigames");
    EXPECT_EQ(TovikMinigamesObjectsLibrary::GetCore(), core);
    EXPECT_EQ(TovikMinigamesObjectsLibrary::Create(nullptr, MinigameCollections()), nullptr);
    EXPECT_EQ(TovikMinigamesObjectsLibrary::GetCore(), core);
    // Every framework class can be made by its name.
    auto map = CHierarchy::Create(false);
    for (const char* name :
         {"CBaseMinigame", "CMinigameObject", "CStageMinigame", "CMultiMinigame", "CStartMGAction",
          "CResetMGAction", "CFinishMinigameAction", "CStartNextMgStageAction"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(map->CreateObjectByClassName("Made", name, map->GetRoot()));
    }
    map->Shutdown();
    library.reset();
    EXPECT_EQ(TovikMinigamesObjectsLibrary::GetInstance(), nullptr);
    EXPECT_EQ(TovikMinigamesObjectsLibrary::GetCore(), nullptr);
}

} // namespace MinigameTest

namespace MinigameTest {

TEST_F(MinigameActionsTest, AMinigameWithoutItsOwnResetSaysSoInAMinorComment)
{
    auto comment = MakeAs<CComment>("CComment", "Remark");
    auto label = MakeAs<CLabel>("CLabel", "RemarkLabel", comment);
    comment->PostLoad();
    auto game = MakeAs<CBaseMinigame>("CBaseMinigame", "Plain");
    auto reset = MakeAs<CResetMGAction>("CResetMGAction", "Reset");
    reset->m_Minigame = game;
    EXPECT_TRUE(reset->Execute());
    EXPECT_TRUE(comment->IsShown());
    EXPECT_EQ(comment->m_CommentTextLabel.Lock()->GetText(),
              "Reset function not implemented in this minigame");
    EXPECT_FALSE(game->IsActive());
}

} // namespace MinigameTest
