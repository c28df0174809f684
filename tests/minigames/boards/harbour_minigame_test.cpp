// The harbour minigame played through the real input routing: a ship sent by a tap to the first free
// linked harbour of its unlocked harbour, the docking events, a drag let go before halfway that turns the
// ship back, the finish when every harbour holds its own ship, a destination gone in mid-trip, the skip, a
// pause, a save in the middle and the two-way links of the editor.
#include "../kit/minigame_kit.h"

#include "minigames/boards/harbour_minigame.h"
#include "reflection/class_field.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kHarbour = 255;

std::string HarbourAt(const std::string& name, int id, int x, const std::string& links, int curShip,
                      int destShip)
{
    std::string props = SquareAt(x, 300, 100) + Property("Links", links);
    if (curShip)
        props += Property("Cur Ship", Guid(kHarbour, curShip));
    if (destShip)
        props += Property("Dest Ship", Guid(kHarbour, destShip));
    return Object(name, "CHarbor", Guid(kHarbour, id), props,
                  name == "H1" ? EventLogs(kHarbour, 40, {"OnShipLeave"}) : "");
}

// Three harbours in a row; the ship starts in the first and belongs in the last. The middle harbour's
// links lead on before they lead back.
std::string HarbourMap()
{
    const std::string h0 = Guid(kHarbour, 10), h1 = Guid(kHarbour, 11), h2 = Guid(kHarbour, 12);
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kHarbour, 1), "",
        Object(
            "Game", "CHarborMinigame", Guid(kHarbour, 2),
            Property("Width", "1024") + Property("Height", "768") + Property("Ship Speed", "600"),
            HarbourAt("H0", 10, 200, h1 + "|" + h2, 20, 0) + HarbourAt("H1", 11, 500, h2 + "|" + h0, 0, 0) +
                HarbourAt("H2", 12, 800, h1 + "|" + h0, 0, 20) +
                Object("Ship", "CHarborMGShip", Guid(kHarbour, 20),
                       SquareAt(200, 300, 60) + Property("Texture Name", "_whitetex.png") +
                           Property("Current Harbor", h0)) +
                EventLogs(kHarbour, 3, {"OnFinished", "OnSkipped", "OnGoodShipDocked", "OnBadShipDocked"}))));
}

} // namespace

class HarbourTest : public MinigameKit {
protected:
    std::shared_ptr<CHarborMinigame> game;
    std::shared_ptr<CHarbor> h0, h1, h2;
    std::shared_ptr<CHarborMGShip> ship;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(HarbourMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CHarborMinigame>("Board.Game");
        h0 = Find<CHarbor>("Board.Game.H0");
        h1 = Find<CHarbor>("Board.Game.H1");
        h2 = Find<CHarbor>("Board.Game.H2");
        ship = Find<CHarborMGShip>("Board.Game.Ship");
        ASSERT_TRUE(game && h0 && h1 && h2 && ship);
        Start(game);
    }
    void Sail()
    {
        UntilIdle([this] { return !ship->IsMoving(); });
    }
    // "S.." : which harbour holds the ship, and the harbour the ship names.
    std::string Board()
    {
        std::string text;
        for (const auto& harbor : {h0, h1, h2})
            text += harbor->m_CurShip.Lock() ? "S" : ".";
        auto current = ship->m_CurrentHarbor.Lock();
        return text + " " + (current ? current->GetName() : "-");
    }
};

TEST_F(HarbourTest, TapsSailTheShipHarbourByHarbourToWhereItBelongs)
{
    for (const auto& harbor : game->GetHarbors())
        EXPECT_FALSE(harbor->m_HarborLocked) << harbor->GetName();
    EXPECT_EQ(Board(), "S.. H0");
    Tap(ship);
    EXPECT_TRUE(ship->IsMoving());
    EXPECT_EQ(Board(), ".S. H0"); // the destination is taken at once
    Tap(ship);                    // a second tap during the trip starts none
    Sail();
    EXPECT_EQ(Board(), ".S. H1");
    EXPECT_FLOAT_EQ(ship->GetWorldPosition().x, 500.0f);
    EXPECT_EQ(Raised("OnBadShipDocked"), 1);
    EXPECT_FALSE(game->IsFinished());
    Tap(ship);
    EXPECT_EQ(Raised("OnShipLeave"), 1); // the middle harbour's leave event
    Sail();
    EXPECT_EQ(Board(), "..S H2");
    EXPECT_EQ(Raised("OnGoodShipDocked"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    for (const auto& harbor : {h0, h1, h2})
        EXPECT_TRUE(harbor->m_HarborLocked);
    Tap(ship); // locked: the ship stays
    EXPECT_FALSE(ship->IsMoving());
}

TEST_F(HarbourTest, ADragLetGoBeforeHalfwayTurnsBackAndOnePastItSailsOn)
{
    Drag(ship, vec2{300.0f, 360.0f}); // a third of the way, off the line: the ship slides along it
    Sail();
    EXPECT_EQ(Board(), "S.. H0");
    EXPECT_FLOAT_EQ(ship->GetWorldPosition().x, 200.0f);
    EXPECT_EQ(Raised("OnBadShipDocked"), 1); // it docks again where it came from
    Drag(ship, vec2{400.0f, 300.0f});
    Sail();
    EXPECT_EQ(Board(), ".S. H1");
}

TEST_F(HarbourTest, AShipWhoseDestinationGoesInMidTripStopsAndTakesCommandsAgain)
{
    Tap(ship);
    ASSERT_TRUE(ship->IsMoving());
    Frames(3);
    h1.reset();
    map->DeleteObject(Find<CHierarchyObject>("Board.Game.H1"));
    Frame();
    EXPECT_FALSE(ship->IsMoving());
    EXPECT_LT(ship->GetWorldPosition().x, 500.0f);
    Tap(ship); // on from its harbour to the next free link
    EXPECT_TRUE(ship->IsMoving());
    Sail();
    EXPECT_EQ(ship->m_CurrentHarbor.Lock(), h2);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(HarbourTest, ASkipPutsEveryExpectedShipInItsHarbour)
{
    Tap(ship);
    Sail();
    ExpectSolvedAfterSkip(game, [this] { return h2->m_CurShip.Lock() == ship; });
    EXPECT_FLOAT_EQ(ship->GetWorldPosition().x, 800.0f);
}

TEST_F(HarbourTest, APauseAndAResumeKeepTheShipsWhereTheyLie)
{
    Tap(ship);
    Sail();
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), ".S. H1");
    Tap(ship);
    Sail();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(HarbourTest, ASaveInTheMiddleLoadsIntoTheSameHarbours)
{
    Tap(ship);
    Sail();
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Tap(ship);
    Sail();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(HarbourTest, AnEditedLinkIsMadeTwoWayWithoutDuplicatesOrSelfLinks)
{
    h0->m_Links = {reference_ptr<CHarbor>(h1), reference_ptr<CHarbor>(h0), reference_ptr<CHarbor>(h1)};
    h2->m_Links.clear();
    h0->m_Links.emplace_back(h2);
    h0->NotifyPropertyChanged(CHarbor::GetStaticClass()->FindFieldByName("Links", ""));
    ASSERT_EQ(h0->m_Links.size(), 2u);
    EXPECT_EQ(h0->m_Links[0].Lock(), h1);
    EXPECT_EQ(h0->m_Links[1].Lock(), h2);
    ASSERT_EQ(h2->m_Links.size(), 1u);
    EXPECT_EQ(h2->m_Links[0].Lock(), h0);
    EXPECT_EQ(h1->m_Links.size(), 2u); // it led back to h0 already
}

} // namespace MinigameTest
