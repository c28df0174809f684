// The memo gate minigame: gems dealt into the slots appear through the step queue, "release" lets them
// fall and bounce inside their boundary, and drags through the real input routing put each back into the
// slot it appeared in, which finishes the game. The commands and the queue that holds them off, finishing
// the transitions while gems fly (the game stays), the fast-forward's solve, the bounce, a pause and a save
// in the middle.
#include "../kit/minigame_kit.h"

#include "minigames/boards/memo_gate_minigame.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMemo = 245;

std::string MemoGuid(int n)
{
    return Guid(kMemo, n);
}

// Three slots across the top of a box from (100, 100) to (900, 700); the gems are copies of a reference gem
// that keeps little of its speed at a bounce, so they come to rest soon on the floor.
std::string MemoMap()
{
    const std::string slots = Object("Slot0", "CPanel", MemoGuid(10), SquareAt(300, 250, 80)) +
                              Object("Slot1", "CPanel", MemoGuid(11), SquareAt(500, 250, 80)) +
                              Object("Slot2", "CPanel", MemoGuid(12), SquareAt(700, 250, 80));
    const std::string game = Object(
        "Game", "CMemoGateMinigame", MemoGuid(2),
        Property("Objects Root", MemoGuid(5)) + Property("Reference Gem", MemoGuid(7)) +
            Property("Gem Radius", "25") + Property("Gem Boundry Widget", MemoGuid(6)) +
            Property("Num Of Gems", "3") + Property("Appear Effect Time", "0.25"),
        Object("Box", "CPanel", MemoGuid(6),
               Property("Position", "100:100") + Property("Width", "800") + Property("Height", "600")) +
            Object("ReferenceGem", "CMemoGem", MemoGuid(7),
                   Property("Speed Hit Multipler", "0.3") + Property("Visible", "0")) +
            Object("Slots", "CPanel", MemoGuid(5), Property("Width", "0") + Property("Height", "0"), slots) +
            EventLogs(kMemo, 3, {"OnFinished", "OnSkipped", "GemsReady", "InCodeReset"}));
    return Map(Object("Board", "CHierarchyRoot", MemoGuid(1), "", game));
}

} // namespace

class MemoGateTest : public MinigameKit {
protected:
    std::shared_ptr<CMemoGateMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(MemoMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMemoGateMinigame>("Board.Game");
        ASSERT_TRUE(game);
        if (game->m_Textures.empty())
            game->m_Textures = {"red.png", "blue.png"};
        Start(game);
        UntilIdle([this] { return game->QueuedSteps() == 0; });
    }
    std::vector<std::shared_ptr<CMemoGem>> Gems() const { return game->GetGems(); }
    bool AnyMoving() const
    {
        for (const auto& gem : Gems())
            if (gem->IsMoving())
                return true;
        return false;
    }
    // Lets the gems go and waits until every one rests.
    void Release()
    {
        game->ReceiveCustomValue("release");
        UntilIdle([this] { return !AnyMoving(); });
    }
    void DragHome(const std::shared_ptr<CMemoGem>& gem)
    {
        Drag(gem, ScreenPositionOf(gem->GetHomeSlot()), 12);
        Frames(2);
    }
    int Home() const
    {
        int home = 0;
        for (const auto& gem : Gems())
            home += gem->IsInOwnSlot() ? 1 : 0;
        return home;
    }
};

TEST_F(MemoGateTest, ReleasedGemsDraggedHomeFinishTheGame)
{
    ASSERT_EQ(Gems().size(), 3u);
    EXPECT_EQ(Raised("GemsReady"), 1);
    for (const auto& gem : Gems()) {
        EXPECT_EQ(gem->GetWorldPosition(), gem->GetHomeSlot()->GetWorldPosition());
        EXPECT_FALSE(gem->IsInputEnabled()); // no input until released
    }
    float inFlight = 0.0f;
    EXPECT_FALSE(game->IsInFlight(inFlight)); // gems lying in their slots are not in flight
    Release();
    for (const auto& gem : Gems()) {
        EXPECT_GT(gem->GetWorldPosition().y, 600.0f); // fallen to the floor of the box
        EXPECT_LT(gem->GetWorldPosition().y, 700.0f);
    }
    const auto gems = Gems();
    DragHome(gems[0]);
    EXPECT_EQ(Home(), 1);
    DragHome(gems[1]);
    EXPECT_FALSE(game->IsFinished());
    DragHome(gems[2]);
    EXPECT_EQ(Home(), 3);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MemoGateTest, TheCommandsAndTheQueueThatHoldsThemOff)
{
    Release();
    const auto gems = Gems();
    DragHome(gems[0]);
    // "check" with a gem away plays the effects and nothing more; an unknown text does nothing.
    game->ReceiveCustomValue("check");
    game->ReceiveCustomValue("Check");
    EXPECT_EQ(game->QueuedSteps(), 0u);
    // "reset" deals the gems anew into the slots, hidden and shown again through the queue.
    game->ReceiveCustomValue("reset");
    EXPECT_GT(game->QueuedSteps(), 0u);
    game->ReceiveCustomValue("release"); // ignored while steps are queued
    UntilIdle([this] { return game->QueuedSteps() == 0; });
    EXPECT_FALSE(AnyMoving());
    EXPECT_EQ(Raised("GemsReady"), 2);
    for (const auto& gem : Gems())
        EXPECT_EQ(gem->GetWorldPosition(), gem->GetHomeSlot()->GetWorldPosition());
    // Home again by drags, then "check" finishes after the appear time.
    Release();
    for (const auto& gem : Gems())
        DragHome(gem);
    EXPECT_EQ(Home(), 3);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MemoGateTest, FinishingTheTransitionsWhileGemsFlyLandsThemAndKeepsTheGame)
{
    game->ReceiveCustomValue("release");
    Frames(3);
    ASSERT_TRUE(AnyMoving());
    float inFlight = 0.0f;
    EXPECT_TRUE(game->IsInFlight(inFlight));
    const auto gems = Gems();
    game->FinishFlight(); // as a zoom or a dialog that closes does
    EXPECT_EQ(Gems(), gems);
    EXPECT_FALSE(AnyMoving());
    EXPECT_FALSE(game->IsInFlight(inFlight));
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(Raised("InCodeReset"), 0);
    for (const auto& gem : Gems())
        EXPECT_GT(gem->GetWorldPosition().y, 600.0f); // landed on the floor
    Frames(10);
    DragHome(gems[0]);
    EXPECT_EQ(Home(), 1);
}

TEST_F(MemoGateTest, TheFastForwardsSolveFinishesItWithItsGems)
{
    game->ReceiveCustomValue("release");
    Frames(3);
    game->FinishFlight();
    ExpectSolvedAfterSkip(game, [this] {
        if (Gems().size() != 3)
            return false;
        for (const auto& gem : Gems())
            if (gem->GetWorldPosition() != gem->GetHomeSlot()->GetWorldPosition())
                return false;
        return true;
    });
}

TEST_F(MemoGateTest, AGemBouncesOffTheFloorKeepingItsShare)
{
    // Without a boundary the gem moves in (128, 128) .. (896, 640).
    std::shared_ptr<CMemoGem> gem = Gems()[0];
    gem->m_SpeedHitMultipler = 0.75f;
    gem->SetBoundary(nullptr);
    gem->SetWorldPosition(vec2(500.0f, 630.0f));
    gem->SetPhysicsEnabled(true);
    gem->AddVelocity(0.0f, 400.0f);
    gem->StepPhysics(0.05f); // 400 + 100 down, past the floor by 15
    EXPECT_NEAR(gem->GetVelocity().y, -0.75f * 500.0f, 0.01f);
    EXPECT_NEAR(gem->GetWorldPosition().y, 640.0f - 15.0f, 0.02f);
    gem->m_SpeedHitMultipler = 3.0f; // acts as 1
    gem->SetWorldPosition(vec2(500.0f, 630.0f));
    gem->AddVelocity(0.0f, 400.0f - gem->GetVelocity().y);
    gem->StepPhysics(0.05f);
    EXPECT_NEAR(gem->GetVelocity().y, -500.0f, 0.01f);
}

TEST_F(MemoGateTest, APausedGameKeepsItsGems)
{
    Release();
    game->PauseGame();
    game->ReceiveCustomValue("check");
    EXPECT_EQ(Gems().size(), 3u);
    game->StartGame();
    UntilIdle([this] { return game->QueuedSteps() == 0; });
    EXPECT_EQ(Gems().size(), 3u);
}

TEST_F(MemoGateTest, ASaveInTheMiddleLoadsIntoTheSameGameWithItsGems)
{
    Release();
    DragHome(Gems()[0]);
    // A loaded running game deals its own gems anew: the same three, none counted as a slot.
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            std::string board = std::to_string(Gems().size()) + " gems";
            for (const auto& gem : Gems())
                board +=
                    gem->GetWorldPosition() == gem->GetHomeSlot()->GetWorldPosition() ? " dealt" : " loose";
            return board;
        },
        [this](const std::string& saved, SaveForm form) {
            Open(saved, form);
            // The gems are dealt again on the loaded board: lay them out as before the save to compare.
            Release();
            DragHome(Gems()[0]);
        });
    for (const auto& gem : Gems())
        if (!gem->IsInOwnSlot())
            DragHome(gem);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_TRUE(game->IsFinished());
}

// Saved while it runs and loaded (in both forms), the memo gate takes up the deal the save holds: every gem
// with its own slot, where it lay or was put, none dealt or made again and no second "GemsReady", though
// both its post-load and its map's entry see it running; the rest of the gems carried home finish it.
// Entered again later it deals anew.
TEST_F(MemoGateTest, ASaveWhileItRunsKeepsItsDealOverItsLoadAndAnEntryLaterDealsAnew)
{
    Release();
    ASSERT_EQ(Gems().size(), 3u);
    DragHome(Gems().back());
    ASSERT_EQ(Home(), 1);
    const auto deal = [this] {
        std::vector<std::string> said;
        for (const auto& gem : Gems())
            said.push_back(gem->GetName() + " " + gem->GetTextureName() + " of " +
                           (gem->GetHomeSlot() ? gem->GetHomeSlot()->GetName() : "none") +
                           (gem->IsInOwnSlot() ? " home " : " out ") +
                           std::to_string(int(gem->GetWorldPosition().x)) + ":" +
                           std::to_string(int(gem->GetWorldPosition().y)));
        return said;
    };
    const std::vector<std::string> played = deal();
    for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
        SCOPED_TRACE(SaveFormName(form));
        const std::string saved = Save(form);
        EventLog().clear();
        Load(saved, form);
        game = Find<CMemoGateMinigame>("Board.Game");
        ASSERT_TRUE(game && game->IsActive());
        Start(game);
        UntilIdle([this] { return game->QueuedSteps() == 0; });
        EXPECT_EQ(Raised("GemsReady"), 0) << "nothing dealt again";
        EXPECT_EQ(deal(), played);
    }
    for (const auto& gem : Gems())
        if (!gem->IsInOwnSlot())
            DragHome(gem);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MemoGateTest, AnEntryAfterALoadThatKeptTheDealDealsAnew)
{
    Release();
    Load(Save(SaveForm::Binary), SaveForm::Binary);
    game = Find<CMemoGateMinigame>("Board.Game");
    ASSERT_TRUE(game);
    Start(game);
    UntilIdle([this] { return game->QueuedSteps() == 0; });
    EventLog().clear();
    map->Deactivate();
    map->Activate();
    UntilIdle([this] { return game->QueuedSteps() == 0; });
    EXPECT_EQ(Raised("GemsReady"), 1);
    ASSERT_EQ(Gems().size(), 3u);
    for (const auto& gem : Gems())
        EXPECT_EQ(gem->GetWorldPosition(), gem->GetHomeSlot()->GetWorldPosition());
}

// Marked as running in its map, the memo gate deals its gems once, when its map is entered, not also when
// the map loads.
TEST_F(MemoGateTest, MarkedRunningInItsMapItDealsItsGemsOnceWhenItsMapIsEntered)
{
    Load(MemoMap());
    game = Find<CMemoGateMinigame>("Board.Game");
    ASSERT_TRUE(game);
    game->m_Textures = {"red.png", "blue.png"};
    game->m_Active = true; // as its map writes it, never started
    const std::string marked = Save(SaveForm::Xml);
    EventLog().clear();
    Open(marked);
    EXPECT_EQ(Gems().size(), 3u);
    EXPECT_EQ(Raised("GemsReady"), 1);
    Release();
    for (const auto& gem : Gems())
        DragHome(gem);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

} // namespace MinigameTest
