// The magnets minigame played through the real input routing: a pulling magnet dragged near a crystal
// draws it into its slot, which lights the lamp and finishes the game; a pushing magnet drives it away; a
// magnet dropped beside the board goes back to its start; a skip, a resume and a save in the middle keep
// the homes and places; the distances start at 0, and a crystal without a slot is logged.
#include "title_board.h"

#include "title/magnets_minigame.h"

#include <gtest/gtest.h>

#include <string>

namespace TitleTest {
namespace magnets_board {

using namespace Tovik;
using namespace TovikTest;

// Sets up one crystal, its slot and lamp, and two magnets as map text, then drags the magnets and
// lets frames pass so that the crystal can react. MagnetsMap ties the pieces together by GUID, and
// the fixture's Open loads the text, finds the game and starts it. The home positions are shared
// by the map, the drags and the checks, and the tests depend on the distances between them. A drag
// has to begin where the magnet stands at that moment, so a second drag starts from the first
// one's drop point.
constexpr int kMagnetsMap = 80;

std::string MagnetsGuid(int n)
{
    return Guid(kMagnetsMap, n);
}

// The slot is 50 to the right of the crystal, on the line to the drop point 300, 300. Both magnets
// start outside the pull distance of 150: the pulling one is about 472 from the crystal, the
// pushing one about 269.
const vec2 kCrystalHome{200.0f, 300.0f};
const vec2 kSlot{250.0f, 300.0f};
const vec2 kPullHome{600.0f, 550.0f};
const vec2 kPushHome{100.0f, 550.0f};

// Without withSlot the crystal loses its Slot property, while the slot panel itself stays in the
// map.
std::string MagnetsMap(bool withCrystal = true, bool withSlot = true)
{
    const std::string crystal = withCrystal ? Object("Crystal", "CMagnetsMinigameOthers", MagnetsGuid(10),
                                                     SquareAt(int(kCrystalHome.x), int(kCrystalHome.y), 40) +
                                                         (withSlot ? Property("Slot", MagnetsGuid(11)) : "") +
                                                         Property("Light", MagnetsGuid(12)))
                                            : std::string();
    // The pole spans x 100 to 700 and y 100 to 500, so both magnets start below it. isPull is set
    // on one magnet; the one without it pushes.
    const std::string game = Object(
        "Game", "CMagnetsMinigame", MagnetsGuid(2),
        Property("distanceToPull", "150") + Property("distanceToSlotIn", "10") +
            Property("m_Pole", MagnetsGuid(20)),
        Object("Pole", "CPanel", MagnetsGuid(20),
               Property("Position", "100:100") + Property("Width", "600") + Property("Height", "400")) +
            Object("Slot", "CPanel", MagnetsGuid(11), SquareAt(int(kSlot.x), int(kSlot.y), 10)) +
            Object("Light", "CPanel", MagnetsGuid(12), SquareAt(250, 250, 10) + Property("Visible", "0")) +
            crystal +
            Object("Pull", "CMagnetsMinigameElement", MagnetsGuid(13),
                   SquareAt(int(kPullHome.x), int(kPullHome.y), 40) + Property("isPull", "1")) +
            Object("Push", "CMagnetsMinigameElement", MagnetsGuid(14),
                   SquareAt(int(kPushHome.x), int(kPushHome.y), 40)) +
            EndLogs(kMagnetsMap, 3));
    return Map(Object("Board", "CHierarchyRoot", MagnetsGuid(1), "", game));
}

class MagnetsMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CMagnetsMinigame> game;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(MagnetsMap());
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        // A fatal assertion in FindBoard leaves only FindBoard; this wrapper makes Open return as
        // well, before Start would get a null game.
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    // Kept apart from Open so that a loaded board can be looked up without being started.
    void FindBoard()
    {
        game = Find<CMagnetsMinigame>("Board.Game");
        ASSERT_TRUE(game);
    }
    // The marked-running table's row: the pulling magnet dragged near the crystal draws it into its slot.
    std::string MarkedRunningMap() { return MinigameTest::MarkedRunning(MagnetsMap(), "CMagnetsMinigame"); }
    void SolveByHand()
    {
        Drag(kPullHome, {300.0f, 300.0f});
        Frames(3);
    }
    // The same piece can be asked for as a CPanel, for its position, or as its own class, for its
    // home and state.
    template <class T> std::shared_ptr<T> Piece(const std::string& name)
    {
        return Find<T>("Board.Game." + name);
    }
    // Gives the crystal's place, the pulling magnet's place and the crystal's home as whole
    // numbers: "200:300 600:550 home 200:300" on a new board. The pushing magnet is not part of
    // it.
    std::string Places()
    {
        auto text = [](const vec2& p) { return std::to_string(int(p.x)) + ":" + std::to_string(int(p.y)); };
        return text(Piece<CPanel>("Crystal")->GetPosition()) + " " +
               text(Piece<CPanel>("Pull")->GetPosition()) + " home " +
               text(Piece<CMagnetsMinigameOthers>("Crystal")->m_CorrectLocation);
    }
};

TEST_F(MagnetsMinigameTest, APullingMagnetDrawsTheCrystalIntoItsSlotAndFinishes)
{
    // The magnet lands 100 from the crystal, within the pull distance of 150. The crystal is drawn
    // right along y 300 and, once within 10 of the slot, ends exactly on it. That takes frames
    // after the drop.
    Drag(kPullHome, {300.0f, 300.0f});
    Frames(3);
    auto crystal = Piece<CMagnetsMinigameOthers>("Crystal");
    EXPECT_EQ(crystal->GetPosition(), kSlot);
    EXPECT_TRUE(crystal->m_inSlot);
    EXPECT_TRUE(Piece<CPanel>("Light")->IsVisible());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MagnetsMinigameTest, APushingMagnetDrivesTheCrystalAwayAndItComesHomeWhenFreed)
{
    // At 280, 300 the magnet is 80 to the right of the crystal, so the push drives it left, below
    // x 200.
    Drag(kPushHome, {280.0f, 300.0f});
    Frames(2);
    auto crystal = Piece<CMagnetsMinigameOthers>("Crystal");
    EXPECT_LT(crystal->GetPosition().x, kCrystalHome.x);
    EXPECT_FALSE(crystal->m_resting);
    // The new place is still on the pole but about 197 from the crystal's home, and further from
    // where it was pushed to, so it goes home in the next frame.
    Drag({280.0f, 300.0f}, {280.0f, 480.0f}); // out of range
    Frame();
    EXPECT_EQ(crystal->GetPosition(), kCrystalHome);
    EXPECT_TRUE(crystal->m_resting);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(MagnetsMinigameTest, AMagnetDroppedBesideTheBoardGoesBackToItsStart)
{
    // x 750 is past the pole's right edge at 700.
    Drag(kPullHome, {750.0f, 300.0f});
    EXPECT_EQ(Piece<CPanel>("Pull")->GetPosition(), kPullHome);
}

TEST_F(MagnetsMinigameTest, ASkipFinishesWithThePiecesWhereTheyAre)
{
    // The drop point is on the pole but about 412 from the crystal, so the magnet stays there and
    // the crystal does not move. The skip must then leave it at home, outside its slot.
    Drag(kPullHome, {600.0f, 200.0f});
    const std::string places = Places();
    ExpectSolvedAfterSkip(game, [&] { return Places() == places; });
}

TEST_F(MagnetsMinigameTest, AResumeAndASaveInTheMiddleKeepTheHomesAndPlaces)
{
    Drag(kPullHome, {600.0f, 200.0f});
    game->PauseGame();
    game->StartGame();
    // The magnet now stands at 600, 200; if the resume took its home from the current place, this
    // would no longer be kPullHome.
    EXPECT_EQ(Piece<CMagnetsMinigameElement>("Pull")->m_CorrectLocation, kPullHome);
    ExpectBoardSurvivesSaveAndLoad([this] { return Places(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Drag({600.0f, 200.0f}, {300.0f, 300.0f});
    Frames(3);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MagnetsMinigameTest, ABoardWithoutCrystalsFinishesAtItsStartAndTheDistancesStartAtNought)
{
    Open(MagnetsMap(false));
    EXPECT_TRUE(game->IsFinished());
    // An object made without a map shows the defaults, which a property left out of a map would
    // leave in force.
    CMagnetsMinigame fresh;
    EXPECT_EQ(fresh.m_distanceToPull, 0.0f);
    EXPECT_EQ(fresh.m_distanceOfChain, 0.0f);
    EXPECT_EQ(fresh.m_distanceToSlotIn, 0.0f);
}

TEST_F(MagnetsMinigameTest, ACrystalWithoutASlotIsLogged)
{
    ErrorLogCounter errors("CMagnetsMinigame::OnGameStarted");
    Open(MagnetsMap(true, false));
    EXPECT_EQ(errors.count({"Crystal", "Slot"}), 1) << errors.last();
    // The same drag solves the full board; here the crystal has no slot to enter, so the game
    // stays open.
    Drag(kPullHome, {300.0f, 300.0f});
    Frames(3);
    EXPECT_FALSE(game->IsFinished());
}

} // namespace magnets_board
} // namespace TitleTest

namespace MinigameTest {
// The macro works with names from the suite's own namespace, so it stands in MinigameTest and
// names the fixture in full.
INSTANTIATE_TYPED_TEST_SUITE_P(TitleMagnets, MarkedRunningTable,
                               TitleTest::magnets_board::MagnetsMinigameTest);
} // namespace MinigameTest
