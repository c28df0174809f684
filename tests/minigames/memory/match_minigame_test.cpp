// The match minigame played through the real input routing: a tap selects a card (the select panel jumps
// onto it, the select effect is copied under it once), a tap on the same card drops the selection, a wrong
// pair plays the wrong scenario on a copy for each card and the pair in either order finishes; a skip
// finishes it; a paused game ignores taps and answers each tap once when resumed; a save in the middle loads
// with its selection.
#include "../kit/minigame_kit.h"

#include "minigames/memory/match_minigame.h"
#include "scenario/scenario.h"
#include "support/map_xml.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMatch = 70;

std::string MatchGuid(int n)
{
    return Guid(kMatch, n);
}

std::string CardAt(const std::string& name, int id, int x)
{
    return Object(name, "CWidget", MatchGuid(id), SquareAt(x, 300));
}

// Four cards, of which the first and the third belong together, with a select panel, a select effect
// template and a wrong-pair scenario.
std::string MatchMap(bool withEffects = true)
{
    std::string game = Property("Objects Root", MatchGuid(3)) + Property("Select Panel", MatchGuid(4)) +
                       Property("Pair Element 1", MatchGuid(10)) + Property("Pair Element 2", MatchGuid(12));
    if (withEffects)
        game +=
            Property("Select Effect Panel", MatchGuid(5)) + Property("Wrong Match Scenario", MatchGuid(6));
    return Map(Object(
        "Board", "CHierarchyRoot", MatchGuid(1), "",
        Object("Game", "CMatchMinigame", MatchGuid(2), game,
               Object("Cards", "CHierarchyObject2D", MatchGuid(3), "",
                      CardAt("A", 10, 150) + CardAt("B", 11, 350) + CardAt("C", 12, 550) +
                          CardAt("D", 13, 750)) +
                   Object("SelectPanel", "CPanel", MatchGuid(4),
                          SquareAt(-1000, -1000, 90) + Property("No Input", "1")) +
                   Object("Sparkle", "CPanel", MatchGuid(5),
                          SquareAt(-1000, -1000, 20) + Property("No Input", "1"),
                          Object("Twinkle", "CScenario", MatchGuid(7), "")) +
                   Object("Shake", "CScenario", MatchGuid(6),
                          Property("Forced scenario time", "0.2") + Property("Force scenario time", "1")) +
                   EventLogs(kMatch, 20, {"OnFinished", "OnSkipped"}))));
}

int CountChildrenNamed(const CHierarchyObject& parent, const std::string& name)
{
    int count = 0;
    for (unsigned i = 0; i < parent.GetChildCount(); ++i)
        if (parent.GetChildObject(i)->GetName() == name)
            ++count;
    return count;
}

} // namespace

class MatchTest : public MinigameKit {
protected:
    std::shared_ptr<CMatchMinigame> game;
    std::shared_ptr<CWidget> a, b, c, d;
    std::shared_ptr<CPanel> panel;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(MatchMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMatchMinigame>("Board.Game");
        a = Find<CWidget>("Board.Game.Cards.A");
        b = Find<CWidget>("Board.Game.Cards.B");
        c = Find<CWidget>("Board.Game.Cards.C");
        d = Find<CWidget>("Board.Game.Cards.D");
        panel = Find<CPanel>("Board.Game.SelectPanel");
        ASSERT_TRUE(game && a && b && c && d && panel);
        Start(game);
    }
    // The selected card's name ("-" for none), then "+" once finished.
    std::string Board()
    {
        std::shared_ptr<CWidget> selected = game->m_Selected.Lock();
        return (selected ? selected->GetName() : std::string("-")) + (game->IsFinished() ? "+" : "");
    }
    bool PanelOn(const std::shared_ptr<CWidget>& card) const
    {
        const vec2 at = panel->GetWorldPosition();
        const vec2 want = card->GetWorldPosition();
        return at.x == want.x && at.y == want.y;
    }
    bool PanelOff() const { return panel->GetWorldPosition().x == -1000.0f; }
};

TEST_F(MatchTest, TapsSelectDeselectJudgeAWrongPairAndFinishOnTheRightOne)
{
    Tap(a);
    EXPECT_EQ(Board(), "A");
    EXPECT_TRUE(PanelOn(a));
    Tap(a); // the same card again only deselects
    EXPECT_EQ(Board(), "-");
    EXPECT_TRUE(PanelOff());

    Tap(b);
    EXPECT_TRUE(PanelOn(b));
    Tap(c); // a wrong pair
    EXPECT_EQ(Board(), "-");
    EXPECT_TRUE(PanelOff());
    EXPECT_EQ(Raised("OnFinished"), 0);

    Tap(c);
    Tap(a); // the pair, second card first
    EXPECT_EQ(Board(), "-+");
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Tap(b); // a finished game ignores taps
    EXPECT_EQ(Board(), "-+");
}

TEST_F(MatchTest, TheSelectEffectIsCopiedUnderACardOnceAndReplayed)
{
    Tap(a);
    Tap(a);
    Tap(a);
    EXPECT_EQ(CountChildrenNamed(*a, "__FANCY__SELECT__EFFECT__"), 1);
    auto copy = CastByClassDescriptor<CPanel>(a->FindChild("__FANCY__SELECT__EFFECT__"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPosition().x, 0.0f);
    EXPECT_EQ(copy->GetPosition().y, 0.0f);
    EXPECT_EQ(CountChildrenNamed(*b, "__FANCY__SELECT__EFFECT__"), 0);
}

TEST_F(MatchTest, AWrongPairPlaysOneScenarioCopyOnEachCardThatRemovesItselfAtItsEnd)
{
    const unsigned before = game->GetChildCount();
    Tap(b);
    Tap(d);
    int playing = 0;
    for (unsigned i = 0; i < game->GetChildCount(); ++i)
        if (auto scenario = CastByClassDescriptor<CScenario>(game->GetChildObject(i)))
            playing += scenario->IsPlaying() ? 1 : 0;
    EXPECT_EQ(game->GetChildCount(), before + 2);
    EXPECT_EQ(playing, 2); // a copy for each card
    Frames(30);
    EXPECT_EQ(game->GetChildCount(), before);
    EXPECT_EQ(Board(), "-");
}

TEST_F(MatchTest, ASkipFinishesIt)
{
    Tap(b);
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

TEST_F(MatchTest, APausedGameIgnoresTapsAndAResumedOneAnswersEachTapOnce)
{
    game->PauseGame();
    Tap(a);
    EXPECT_EQ(Board(), "-");
    game->StartGame();
    Tap(a); // answered twice it would select and deselect
    EXPECT_EQ(Board(), "A");
    Tap(c);
    EXPECT_EQ(Board(), "-+");
}

TEST_F(MatchTest, WithoutEffectsTheRightPairFinishesWithinTheTap)
{
    Open(MatchMap(false));
    Tap(a);
    Tap(c);
    EXPECT_EQ(Board(), "-+");
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(MatchTest, ASaveInTheMiddleLoadsWithItsSelection)
{
    Tap(c);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Tap(a); // plays on from the loaded selection
    EXPECT_EQ(Board(), "-+");
}

} // namespace MinigameTest
