// The launch button of the hidden-object minigames, clicked through the engine's real input routing in a
// small hidden-object hall: it shows only while the running game has a minigame to open, its left clicks
// start, hide and resume the game's hidden-object minigame (and pause or run a minigame loaded under the
// game's target node), each firing its event, and it goes once the game is over.
#include "../framework/minigame_fixture.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_relief_minigame.h"
#include "game/hud/hud.h"
#include "hierarchy/io_manager.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "minigames/match_many/mm_launch_button.h"
#include "reflection/class_binder.h"
#include "reflection/register_reflection.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kHall = 47;

std::string HallGuid(int n)
{
    return Guid(kHall, n);
}

std::string BoxAt(int x, int y, int w, int h)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(w)) + Property("Height", std::to_string(h));
}

const vec2 kButton{920.0f, 620.0f};

// A minigame of the framework that the hidden-object game can pause: paused, it is busy.
class CPausableBoard : public CTestMinigame {
    TOVIK_CLASS(CPausableBoard, CTestMinigame)
public:
    void SetHOPaused(bool paused) override { m_paused = paused; }
    bool IsHOBusy() override { return m_paused; }

private:
    bool m_paused = false;
};

TOVIK_IMPLEMENT_CLASS(CPausableBoard, 0) {}

// The relief puzzle's own map, as the game loads it under its target node: the puzzle, its template frame
// and its settings inside the frame.
std::string ReliefMap()
{
    return Map(Object("ReliefRoot", "CHierarchyRoot", HallGuid(100), "",
                      Object("Puzzle", "CHOReliefMinigame", HallGuid(50),
                             BoxAt(200, 150, 400, 300) + Property("Background Object", HallGuid(51)) +
                                 Property("Config Object", HallGuid(53))) +
                          Object("Frame", "CHoMinigameBackground", HallGuid(51), BoxAt(150, 100, 500, 400),
                                 Object("Settings", "CHOReliefMinigameConfig", HallGuid(53), ""))));
}

// A hall whose one game brings either the relief puzzle from its map or a framework minigame standing
// under its target node; the launch button logs its two events.
std::string HallMap(bool reliefPuzzle)
{
    const std::string gameFields =
        Property("HO Scene Root", HallGuid(3)) + Property("HO Required Items count", "1") +
        Property("Built in location", "1") + Property("Minigame target node", HallGuid(41)) +
        Property("Minigame hierarchy", HallGuid(40));
    const std::string game = Object(
        "Game", "CHOInstance", HallGuid(10), gameFields,
        Object("Key", "CHOItem", HallGuid(11), BoxAt(100, 100, 40, 40) + Property("HO Item name", "KEY")));
    const std::string loaded = reliefPuzzle ? std::string()
                                            : Object("Board", "CPausableBoard", HallGuid(60),
                                                     BoxAt(0, 0, 10, 10) + Property("No Input", "1"));
    const std::string button = Object("Launch", "CMMLaunchButton", HallGuid(20),
                                      BoxAt(880, 580, 80, 80) + Property("Texture Name", "white.png"),
                                      Object("OnMinigameActivated", "CHierarchyObject", HallGuid(21), "",
                                             Object("Opened", "CMgLogAction", HallGuid(22), "")) +
                                          Object("OnMinigameDeactivated", "CHierarchyObject", HallGuid(23),
                                                 "", Object("Closed", "CMgLogAction", HallGuid(24), "")));
    return Map(Object(
        "Hall", "CHierarchyRoot", HallGuid(1), "",
        Object("Scene", "CPanel", HallGuid(3), BoxAt(0, 0, 800, 560), game) +
            Object("Node", "CWidget", HallGuid(41), "", loaded) +
            Object("PuzzleMap", "CProject_CustomMap", HallGuid(40), Property("Filename", "relief.zullmap")) +
            Object("Inventory", "CHOInventory", HallGuid(30),
                   BoxAt(0, 600, 800, 100) + Property("Use old logic", "1") +
                       Property("ShowVisualsOnHoItemFound", "0")) +
            button + Object("HUD", "CHUD", HallGuid(31), "")));
}

} // namespace

class MMLaunchButtonTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    vec2 pointer{512.0f, 384.0f};

    void SetUp() override
    {
        ASSERT_TRUE(ClassesReady());
        CPausableBoard::GetStaticClass();
        ASSERT_TRUE(InitializeReflection());
        engine.Start({{"relief.zullmap", ReliefMap()}});
        EventLog().clear();
        CHUD::ResetInstance();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
    }
    void Load(bool reliefPuzzle)
    {
        map = LoadMapXml(HallMap(reliefPuzzle));
        ASSERT_TRUE(map);
        map->Activate();
        Frame();
        Frame();
        ASSERT_TRUE(Game() && Game()->IsRunning());
        // The relief puzzle's map loads on the game's first start and binds its puzzle.
        std::shared_ptr<CIOManager> io = GetEngine()->GetIOManager();
        for (int i = 0; reliefPuzzle && i < 200 && !Game()->HasHoMinigame(); ++i) {
            io->WaitUntilIdle();
            Frame();
        }
        if (reliefPuzzle) {
            ASSERT_TRUE(Puzzle());
        }
        Frame();
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath("Hall." + path));
    }
    std::shared_ptr<CHOInstance> Game() { return Find<CHOInstance>("Scene.Game"); }
    std::shared_ptr<CHOReliefMinigame> Puzzle()
    {
        std::shared_ptr<CHoMinigameBase> bound = Game() ? Game()->GetHoMinigame() : nullptr;
        return CastByClassDescriptor<CHOReliefMinigame>(bound);
    }
    std::shared_ptr<CMMLaunchButton> Button() { return Find<CMMLaunchButton>("Launch"); }
    std::shared_ptr<CLowLevelInput> Low()
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
        return input ? input->GetLowLevelInput() : nullptr;
    }
    void Frame(float dt = 0.016f)
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
        ASSERT_TRUE(input);
        input->Update(map);
        map->Update(dt);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Click(const vec2& at, int button = 0)
    {
        for (int i = 1; i <= 5; ++i) {
            const float f = float(i) / 5.0f;
            Low()->OnMouseMove({pointer.x + (at.x - pointer.x) * f, pointer.y + (at.y - pointer.y) * f}, 0);
            Frame();
        }
        pointer = at;
        Low()->OnMouseButtonDown(at, button, 0);
        Frame();
        Low()->OnMouseButtonUp(at, button, 0);
        Frames(3);
    }
    std::vector<std::string> TakeLog() { return std::exchange(EventLog(), {}); }
};

TEST_F(MMLaunchButtonTest, ClicksStartHideAndResumeTheGamesPuzzleAndTheButtonGoesWithTheGame)
{
    Load(true);
    std::shared_ptr<CHOReliefMinigame> puzzle = Puzzle();
    ASSERT_TRUE(puzzle);
    ASSERT_TRUE(Button()->IsVisibleInTree());
    ASSERT_FALSE(Game()->IsHoMinigameShown());

    Click(kButton);
    EXPECT_TRUE(puzzle->IsMinigameActive());
    EXPECT_TRUE(Game()->IsHoMinigameShown());
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Opened"});

    // Right clicks are the button's own only.
    Click(kButton, 2);
    EXPECT_TRUE(Game()->IsHoMinigameShown());
    EXPECT_TRUE(TakeLog().empty());

    const std::vector<std::shared_ptr<CHOReliefPiece>> pieces = puzzle->GetPieces();
    Click(kButton);
    EXPECT_TRUE(puzzle->IsMinigamePaused());
    EXPECT_FALSE(Game()->IsHoMinigameShown());
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Closed"});
    // Still there to open again while the game runs.
    EXPECT_TRUE(Button()->IsVisibleInTree());

    // The next click resumes the same board rather than starting afresh.
    Click(kButton);
    EXPECT_TRUE(puzzle->IsMinigameActive());
    EXPECT_FALSE(puzzle->IsMinigamePaused());
    EXPECT_TRUE(Game()->IsHoMinigameShown());
    EXPECT_EQ(puzzle->GetPieces(), pieces);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Opened"});

    // Solving the puzzle ends the game, and the button has nothing left to open.
    // The pieces slide home within the longest move time of one and a half seconds.
    puzzle->SolvePuzzle();
    Frames(120);
    EXPECT_TRUE(puzzle->IsMinigameFinished());
    EXPECT_TRUE(Game()->IsCompleted(false) || !Game()->IsRunning());
    EXPECT_FALSE(Button()->IsVisibleInTree());
    Click(kButton);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(MMLaunchButtonTest, AMinigameLoadedUnderTheTargetNodeIsSetRunningAndPausedInTurn)
{
    Load(false);
    std::shared_ptr<CPausableBoard> board = Find<CPausableBoard>("Node.Board");
    ASSERT_TRUE(board);
    ASSERT_TRUE(Button()->IsVisibleInTree());
    ASSERT_FALSE(board->IsActive());

    Click(kButton);
    EXPECT_TRUE(board->IsActive());
    EXPECT_TRUE(Game()->IsAnyMinigameActive());
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Opened"});

    Click(kButton);
    EXPECT_FALSE(Game()->IsAnyMinigameActive());
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Closed"});

    Click(kButton);
    EXPECT_TRUE(Game()->IsAnyMinigameActive());
    EXPECT_EQ(board->starts, 1);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Opened"});
}

TEST_F(MMLaunchButtonTest, WithoutARunningGameTheButtonHidesAndItsClicksOpenNothing)
{
    Load(true);
    ASSERT_TRUE(Button()->IsVisibleInTree());
    const std::shared_ptr<CHOReliefMinigame> puzzle = Puzzle();
    // The only thing to find is found: the game is over, and its puzzle unloaded with it.
    Game()->FindAllItems();
    Frames(10);
    ASSERT_FALSE(Game()->IsRunning());
    EXPECT_FALSE(Puzzle());
    EXPECT_FALSE(Button()->IsVisibleInTree());
    Button()->HandleMouseClick(CWidget::kClickLeft, &kButton);
    EXPECT_FALSE(puzzle->IsMinigameActive());
    EXPECT_TRUE(TakeLog().empty());
}

} // namespace MinigameTest
