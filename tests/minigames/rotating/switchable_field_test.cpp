// The switchable field played through the real input routing, inside a check conditions game whose
// condition is a box the field's "OnSolved" presses: a click switches to the next symbol (the old one flies
// to the store, the new one into the field), a flick switches too, and the switch that ends on a valid
// symbol solves the field and so finishes the game. A skip finishes it; a paused game keeps the board; a
// save in the middle loads into the same board. Finishing at once reports "OnSolved" only for a solved
// field, and a switch that cannot place its symbols is refused instead of blocking every later switch.
#include "rotating_board.h"

#include "game/game_fixture.h"
#include "input/input_event_queue.h"
#include "minigames/rotating/check_conditions_minigame.h"
#include "minigames/rotating/switchable_field.h"
#include "support/tick_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSwitches = 60;

std::string SwitchGuid(int n)
{
    return Guid(kSwitches, n, 9100);
}

std::string Symbol(int i)
{
    return Object("S" + std::to_string(i), "CPanel", SwitchGuid(20 + i),
                  SquareAt(100 + 100 * i, 600) + Property("Texture Name", "symbol.png"));
}

// Three symbols, the store at (800, 300) and the field at (300, 300); symbol 2 is the valid one.
std::string SwitchMap()
{
    const std::string game =
        Object("Game", "CCheckConditionsMinigame", SwitchGuid(2), Property("No Input", "1"),
               Object("Conditions_box", "CIsCheckboxCheckedCondition", SwitchGuid(3),
                      Property("Checkbox", SwitchGuid(10))) +
                   EventLogs(kSwitches, 4, {"OnFinished", "OnSkipped"}, 9100));
    const std::string field = Object(
        "Field", "CSwitchableField", SwitchGuid(30), SquareAt(300, 300) + Property("Switch Duration", "0.2"),
        Object("OnSolved_press", "CToggleButtonAction", SwitchGuid(31),
               Property("Button", SwitchGuid(10)) + Property("Operation type", "1")) +
            EventLogs(kSwitches, 32, {"OnSolved", "OnSymbolSwitched", "OnSwitchSymbol"}, 9100));
    return Map(Object("Board", "CHierarchyRoot", SwitchGuid(1), "",
                      game + Symbol(0) + Symbol(1) + Symbol(2) +
                          Object("Store", "CPanel", SwitchGuid(11), SquareAt(800, 300)) + field +
                          Object("Box", "CCheckbox", SwitchGuid(10), SquareAt(100, 100))));
}

const vec2 kField{300.0f, 300.0f};
const vec2 kStore{800.0f, 300.0f};

} // namespace

class SwitchableFieldTest : public MinigameKit {
protected:
    std::shared_ptr<CCheckConditionsMinigame> game;
    std::shared_ptr<CSwitchableField> field;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(Authored(true));
    }
    // The map as a designer saves it: the symbols, the store and the valid symbol filled in (with or
    // without the store), before the first initialisation has run.
    std::string Authored(bool withStore)
    {
        Load(SwitchMap());
        auto authored = Find<CSwitchableField>("Board.Field");
        EXPECT_TRUE(authored);
        for (int i = 0; i < 3; ++i)
            authored->m_Objects.emplace_back(Find<CHierarchyObject2D>("Board.S" + std::to_string(i)));
        if (withStore)
            authored->m_WidgetStore =
                reference_ptr<CHierarchyObject2D>(Find<CHierarchyObject2D>("Board.Store"));
        authored->m_ValidObjects = {2};
        const std::string text = Save(SaveForm::Xml);
        Close();
        return text;
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CCheckConditionsMinigame>("Board.Game");
        field = Find<CSwitchableField>("Board.Field");
        ASSERT_TRUE(game && field);
        Start(game);
        UntilIdle([&] { return !field->IsBusy(); });
    }
    std::shared_ptr<CHierarchyObject2D> SymbolAt(int i)
    {
        return Find<CHierarchyObject2D>("Board.S" + std::to_string(i));
    }
    static void ExpectAt(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& at)
    {
        EXPECT_NEAR(object->GetWorldPosition().x, at.x, 0.5f);
        EXPECT_NEAR(object->GetWorldPosition().y, at.y, 0.5f);
    }
    // A fast upward drag over the field. The input reads a drag's velocity from the engine's clock, which
    // the test drives, so the steps are a few milliseconds apart on it; the release comes a step further on
    // (a release where the pointer rests reads as a stop, not a flick).
    void Flick()
    {
        MoveTo(kField);
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        low->OnMouseButtonDown(kField, 0, 0);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            ScopedTickClock::Advance(3);
            low->OnMouseMove({kField.x, kField.y - 15.0f * float(i)}, 0);
            Frame();
        }
        ScopedTickClock::Advance(3);
        pointer = {kField.x, kField.y - 75.0f};
        low->OnMouseButtonUp(pointer, 0, 0);
        Frame();
    }
    std::string Board()
    {
        std::string text = std::to_string(field->m_CurrentPosition);
        for (int i = 0; i < 3; ++i) {
            const vec2 at = SymbolAt(i)->GetWorldPosition();
            text += " " + std::to_string(int(at.x)) + ":" + std::to_string(int(at.y));
        }
        return text;
    }
};

TEST_F(SwitchableFieldTest, AClickAndAFlickBringTheValidSymbolWhichSolvesTheFieldAndFinishesTheGame)
{
    // The first initialisation flew symbol 0 in from the store.
    EXPECT_TRUE(field->m_Started);
    ExpectAt(SymbolAt(0), kField);
    ExpectAt(SymbolAt(1), kStore);
    EXPECT_EQ(Raised("OnSymbolSwitched"), 1);
    EXPECT_EQ(Raised("OnSolved"), 0);

    Tap(kField);
    EXPECT_EQ(field->m_CurrentPosition, 1);
    EXPECT_TRUE(field->IsSwitching());
    EXPECT_FALSE(field->IsSolved());
    UntilIdle([&] { return !field->IsSwitching(); });
    ExpectAt(SymbolAt(1), kField);
    ExpectAt(SymbolAt(0), kStore);
    EXPECT_FALSE(game->IsFinished());

    Flick(); // a symbol no taller than the field cannot scroll: the flick switches at once
    EXPECT_EQ(field->m_CurrentPosition, 2);
    UntilIdle([&] { return game->IsFinished(); });
    ExpectAt(SymbolAt(2), kField);
    EXPECT_TRUE(field->IsSolved());
    EXPECT_EQ(Raised("OnSwitchSymbol"), 3);
    EXPECT_EQ(Raised("OnSolved"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SwitchableFieldTest, ASkipFinishesTheGame)
{
    Tap(kField);
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

TEST_F(SwitchableFieldTest, PauseAndResumeKeepTheBoard)
{
    Tap(kField);
    UntilIdle([&] { return !field->IsSwitching(); });
    game->PauseGame();
    Frame();
    game->StartGame();
    Frame();
    EXPECT_EQ(field->m_CurrentPosition, 1);
    ExpectAt(SymbolAt(1), kField);
    Tap(kField);
    UntilIdle([&] { return game->IsFinished(); });
}

TEST_F(SwitchableFieldTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Tap(kField);
    UntilIdle([&] { return !field->IsSwitching(); });
    // Started: the first initialisation does not run again after the load, the symbols stay.
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(field->m_CurrentPosition, 1);
    ExpectAt(SymbolAt(1), kField);
    EXPECT_EQ(Raised("OnSymbolSwitched"), 2); // the first fly-in and the switch, both before the save
    Tap(kField);
    UntilIdle([&] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(SwitchableFieldTest, FinishingAtOnceReportsSolvedOnlyWhenTheFieldIsSolved)
{
    // A switch in play refuses the valid symbol: finished at once, the field ends on symbol 1, not solved.
    Tap(kField);
    ASSERT_TRUE(field->IsSwitching());
    EventLog().clear();
    field->FinishFlight();
    EXPECT_EQ(field->m_CurrentPosition, 1);
    EXPECT_EQ(Raised("OnSymbolSwitched"), 1);
    EXPECT_EQ(Raised("OnSolved"), 0);
    EXPECT_FALSE(game->IsFinished());

    // The hierarchy's finishing pass counts an unsolved field as moving: without a switch in play it ends
    // on the valid symbol and reports it solved.
    EXPECT_FALSE(field->IsSwitching());
    EventLog().clear();
    map->FinishAllFlights(8);
    EXPECT_EQ(field->m_CurrentPosition, 2);
    ExpectAt(SymbolAt(2), kField);
    EXPECT_EQ(Raised("OnSolved"), 1);
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(SwitchableFieldTest, ASwitchThatCannotPlaceItsSymbolsIsRefusedAndLaterSwitchesStillRun)
{
    Close();
    Open(Authored(false)); // no store
    EventLog().clear();
    EXPECT_FALSE(field->m_Started);
    Tap(kField);
    EXPECT_EQ(field->m_CurrentPosition, 0);
    EXPECT_FALSE(field->IsSwitching());
    EXPECT_EQ(Raised("OnSwitchSymbol"), 0);

    field->m_WidgetStore = reference_ptr<CHierarchyObject2D>(Find<CHierarchyObject2D>("Board.Store"));
    Tap(kField);
    EXPECT_EQ(field->m_CurrentPosition, 1);
    EXPECT_TRUE(field->IsSwitching());
    EXPECT_EQ(Raised("OnSwitchSymbol"), 1);
}

} // namespace MinigameTest
