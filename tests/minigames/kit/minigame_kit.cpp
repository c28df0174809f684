// The minigame test kit: the board's map over the running engine, the player's gestures through the real
// input routing, the frame loop with its cap, the raised events, the skip and the save-and-load checks.
#include "minigame_kit.h"

#include "core/stream_memory.h"
#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/hud/hud.h"
#include "input/input_event_queue.h"
#include "input/input_service.h"
#include "input/low_level_input.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/register_minigames.h"
#include "platform/random.h"
#include "project/project.h"
#include "widgets/label_variants.h"

#include <algorithm>

namespace MinigameTest {

using namespace Tovik;

namespace {

// EventLogs names its actions with this ending, and Raised and RaisedEvents look for the same one,
// so it can change only here.
const std::string kLogSuffix = "_log";

// A pointer source with a mouse in a window of 1024 by 768.
class MouseSource : public ILowLevelInputSource {
public:
    // The listener is dropped because this source delivers no events of its own. The gestures push
    // theirs straight into GameTest::LowLevelInput().
    void SetListener(const std::shared_ptr<ILowLevelInput>&) override {}
    uint32_t GetCapabilities() override { return INPUT_CAPABILITY_MOUSE; }
    void UpdatePointerCapture() override {}
    void SetCursorPosition(const vec2&) override {}
    vec2 GetCursorPosition() override { return vec2{}; }
    bool ShowOnScreenKeyboard() override { return false; }
    void HideOnScreenKeyboard() override {}
    bool IsPointInWindow(const vec2&) override { return true; }
    bool IsCursorOverWindow() override { return true; }
    vec2 GetWindowSize() override { return vec2{1024, 768}; }
    float GetDpi() override { return 96.0f; }
};

// Null when the library has no engine core. UseMouseInput fails on that, while TearDown then has
// nothing to restore.
std::shared_ptr<IInput> KitEngineInput()
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    return engine ? engine->GetInput() : nullptr;
}

// The identifiers of the small project's own objects, object n of map m.
std::string AroundGuid(int map, int n)
{
    // The kit uses map 0 for the project's nodes, 1 for the menu, 2 for the room and 4 for the
    // HUD. In the room, objects 1 and 2 are the root and the scene, and StartProjectAround gives 3
    // to the door.
    return TovikTest::Guid(map, n, 9730);
}

} // namespace

const char* const kSmallProjectFile = "small.zullproject";

std::string RoomNodeGuid()
{
    return AroundGuid(0, 4);
}

std::string BoardNodeGuid()
{
    return AroundGuid(0, 5);
}

TovikTest::TestEngine::Files SmallProjectFiles(const std::string& roomObjects, const std::string& boardMap)
{
    using TovikTest::Map;
    using TovikTest::Object;
    using TovikTest::Property;
    // Used twice below, as the menu node's identifier and as the project's "StartUp Hierarchy".
    // The two must be equal for the project to open on the menu.
    const std::string menu = AroundGuid(0, 2);
    const std::string nodes =
        Object("Menu", "CProject_Hierarchy", menu,
               Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
        Object(
            "Part", "CProject_GameContent", AroundGuid(0, 3), Property("Content Type", "0"),
            Object("Room", "CProject_Location", RoomNodeGuid(), Property("Filename", "room.zullmap")) +
                Object("Board", "CProject_MiniGame", BoardNodeGuid(), Property("Filename", "Board.zullmap")) +
                Object("Hud", "CProject_HUD", AroundGuid(0, 6), Property("Filename", "hud.zullmap")));
    const std::string roomMap = Map(Object("RoomRoot", "CHierarchyRoot", AroundGuid(2, 1), "",
                                           Object("Scene", "CScene2D", AroundGuid(2, 2), "", roomObjects)));
    // The HUD refers to its help scenario and help label by identifier, so objects 5 and 6 must
    // keep the numbers they are declared with further down. ExpectHeldByTheHUD reads the label
    // through that reference.
    const std::string hudMap = Map(
        Object("HudRoot", "CHierarchyRoot", AroundGuid(4, 1), "",
               Object("HUDScene", "CScene2D", AroundGuid(4, 2), "",
                      Object("HUD", "CHUD", AroundGuid(4, 3),
                             Property("Width", "0") + Property("Height", "0") + Property("No Input", "1") +
                                 Property("Show Help Scenario", AroundGuid(4, 5)) +
                                 Property("Help Label", AroundGuid(4, 6))) +
                          Object("HintSystem", "CHintSystem", AroundGuid(4, 4), "") +
                          Object("ShowHelp", "CScenario", AroundGuid(4, 5), "") +
                          Object("HelpLabel", "CLabel", AroundGuid(4, 6), ""))));
    // Each map's name here must match the "Filename" of its node above, including the capital
    // letter of "Board.zullmap".
    return {
        {kSmallProjectFile,
         Map(Object("Small", "CProject", AroundGuid(0, 1), Property("StartUp Hierarchy", menu), nodes))},
        {"menu.zullmap",
         Map(Object("MenuRoot", "CHierarchyRoot", AroundGuid(1, 1), "",
                    Object("Scene", "CScene2D", AroundGuid(1, 2), "",
                           TovikTest::NoFadeSwitcher("ToRoom", AroundGuid(1, 3), RoomNodeGuid(), "50"))))},
        {"room.zullmap", roomMap},
        {"Board.zullmap", boardMap},
        {"hud.zullmap", hudMap}};
}

const char* const kMarkedRunningHelp = "MARKED_RUNNING_HELP";

std::string MarkedRunning(const std::string& boardMap, const std::string& gameClass)
{
    // The closing quote is part of the search, so a class whose name merely begins with gameClass
    // does not match. Only the first object of the class is marked.
    const std::string object = "CLASSNAME=\"" + gameClass + "\"";
    const size_t at = boardMap.find(object);
    // Searching from the class name skips the schemas of earlier objects. A missing class passes
    // npos on, so the one check below covers both a missing object and a missing schema.
    const size_t schema = at == std::string::npos ? at : boardMap.find("<SCHEMA>", at);
    if (schema == std::string::npos) {
        ADD_FAILURE() << "no object of the class " << gameClass << " in the board's map";
        return boardMap;
    }
    std::string marked = boardMap;
    marked.insert(schema + std::string("<SCHEMA>").size(),
                  TovikTest::Property("Active", "1") + TovikTest::Property("Help Text", kMarkedRunningHelp));
    return marked;
}

std::string SquareAt(int x, int y, int size)
{
    using TovikTest::Property;
    // The pivot is half the side in whole numbers: SquareAt(300, 100) with the default size 80
    // gets the pivot 40:40 and covers 260 to 340 across and 60 to 140 down. An odd size is rounded
    // down, 25 giving 12.
    const std::string side = std::to_string(size), half = std::to_string(size / 2);
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) + Property("Width", side) +
           Property("Height", side) + Property("Pivot", half + ":" + half);
}

std::string EventLogs(int mapNumber, int firstId, std::initializer_list<std::string> events, int base)
{
    std::string text;
    // One identifier is used up per event, in list order: firstId 3 with two events takes 3 and 4,
    // which the board's map must leave free. An empty list gives an empty text.
    int id = firstId;
    for (const std::string& event : events)
        text +=
            TovikTest::Object(event + kLogSuffix, "CMgLogAction", TovikTest::Guid(mapNumber, id++, base), "");
    return text;
}

const char* SaveFormName(SaveForm form)
{
    return form == SaveForm::Xml ? "XML" : "binary";
}

void MinigameKit::SetUp()
{
    ASSERT_TRUE(ClassesReady());
    // The engine has to run before MakeLibraries, which builds the library over it. The log is
    // emptied after both, so a case counts only what it raises itself.
    engine.Start(EngineFiles());
    MakeLibraries();
    EventLog().clear();
    Seed(1);
}

void MinigameKit::MakeLibraries()
{
    // The minigames library over the running engine, as the game's services make it, so that the board's
    // references and function calls find their minigame targets.
    library = TovikMinigamesObjectsLibrary::Create(GetEngine(), MinigameCollections());
}

// Virtual as a pair with MakeLibraries: a fixture that makes further libraries has to release them
// here too, since this runs before the engine under them is stopped.
void MinigameKit::DropLibraries()
{
    library.reset();
}

void MinigameKit::StartProjectAround(const std::string& boardMap)
{
    // The order matters: the map and the libraries belong to the running engine, so they go before
    // it stops. With no project open yet, Close also shuts the map down.
    Close();
    DropLibraries();
    engine.Stop();
    CHUD::ResetInstance();
    // The room's door leads into the board's map.
    TovikTest::TestEngine::Files files =
        SmallProjectFiles(TovikTest::Object("Door", "CMinigameSwitcher", AroundGuid(2, 3),
                                            TovikTest::Rect(400, 300, 200, 150) +
                                                TovikTest::Property("Target", BoardNodeGuid()) +
                                                TovikTest::Property("NoFade", "1")),
                          boardMap);
    for (const auto& file : EngineFiles())
        files.push_back(file);
    engine.Start(files);
    MakeLibraries();
    // The new engine start has reseeded the random numbers, so the log and the seed are set again.
    // This comes before the project starts, so whatever it draws on its way to the room is
    // repeatable too.
    EventLog().clear();
    Seed(1);
    project = TovikTest::StartTestProjectAt(engine, kSmallProjectFile, "ToRoom", "Room");
    ASSERT_TRUE(project);
    map = project->GetActiveMap();
    ASSERT_TRUE(map);
}

void MinigameKit::WalkInThroughTheDoor()
{
    ASSERT_TRUE(project && map);
    Tap(Find<CHierarchyObject2D>("Scene.Door"));
    // At most 60 frames, about one second of game time at the default step, so a door that leads
    // nowhere ends in the assertion below instead of a hang. Each Frame also refreshes `map`,
    // which is the board's afterwards.
    for (int i = 0; i < 60 && TovikTest::CurrentNodeName(*project) != "Board"; ++i)
        Frame();
    ASSERT_EQ(TovikTest::CurrentNodeName(*project), "Board");
    Frames(2);
}

void MinigameKit::ExpectHeldByTheHUD(const std::shared_ptr<CBaseMinigame>& game)
{
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud && game);
    EXPECT_TRUE(game->IsShownByHUD()) << "the HUD does not hold the game";
    EXPECT_EQ(hud->GetMode(), 1) << "the HUD is not in its minigame mode";
    // The label is held by a weak reference, so it is locked and checked before its text is read.
    std::shared_ptr<CLabel> help = hud->m_HelpLabel.Lock();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->GetText(), game->m_HelpText) << "the HUD does not show the game's help line";
}

void MinigameKit::UseMouseInput()
{
    std::shared_ptr<IInput> input = KitEngineInput();
    ASSERT_TRUE(input);
    input->SetInputSource(std::make_shared<MouseSource>());
    ASSERT_TRUE(input->IsMouseAvailable());
    // Tells TearDown to take this source out of the engine's input again.
    m_mouseInput = true;
}

void MinigameKit::TearDown()
{
    // Done before the libraries are dropped, because KitEngineInput reaches the input through the
    // minigames library.
    if (m_mouseInput)
        if (std::shared_ptr<IInput> input = KitEngineInput())
            input->SetInputSource(nullptr);
    // Must come before the project is reset: Close looks at `project` to decide whether the map is
    // the kit's to shut down.
    Close();
    if (project) {
        project->Shutdown(false);
        project.reset();
        CHUD::ResetInstance();
    }
    DropLibraries();
}

void MinigameKit::Load(const std::string& saved, SaveForm form)
{
    Close();
    if (form == SaveForm::Xml) {
        map = LoadMapXml(saved);
    } else {
        map = CHierarchy::Create(false);
        map->LoadBinaryStream(
            std::make_shared<CMemoryStreamReader>(saved.data(), unsigned(saved.size()), "board.zullbin"),
            true);
    }
    ASSERT_TRUE(map);
    // The result of the binary read is not looked at above, so a map left without a root is what
    // shows that nothing was loaded. The map is not active yet; Start does that.
    ASSERT_TRUE(map->GetRoot()) << "the board's map loaded nothing";
}

void MinigameKit::Close()
{
    // The maps of a project are its own.
    if (map && !project)
        map->Shutdown();
    map.reset();
}

std::string MinigameKit::Save(SaveForm form) const
{
    if (form == SaveForm::Xml)
        return SaveMapXml(map);
    std::vector<unsigned char> bytes;
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. The bytes may
    // contain zeros, which the string keeps because it is built from the whole range.
    EXPECT_TRUE(map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes)));
    return std::string(bytes.begin(), bytes.end());
}

void MinigameKit::Start(const std::shared_ptr<CBaseMinigame>& game)
{
    ASSERT_TRUE(map && game);
    map->Activate();
    game->StartGame();
    Frame();
}

void MinigameKit::Frame(float dt)
{
    if (project) {
        project->Update(dt);
        // The update may have moved the project to another map, so `map` is read again after it.
        // Objects a test found earlier still belong to the previous map.
        map = project->GetActiveMap();
        ASSERT_TRUE(map);
        return;
    }
    ASSERT_TRUE(map);
    GameTest::RunInputFrame(map, dt);
}

void MinigameKit::Frames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
        Frame(dt);
}

bool MinigameKit::UntilIdle(const std::function<bool()>& idle, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (idle())
            return true;
        Frame();
    }
    // Asked once more so that the effect of the last frame counts: a cap of 20 runs 20 frames and
    // asks 21 times. The failure below is not fatal, so a caller that depends on idleness has to
    // check the answer.
    if (idle())
        return true;
    ADD_FAILURE() << "not idle after " << maxFrames << " frames";
    return false;
}

bool MinigameKit::UntilIdle(const std::shared_ptr<CBaseMinigame>& game, int maxFrames)
{
    return UntilIdle([&game] { return !game->IsBusy(); }, maxFrames);
}

vec2 MinigameKit::ScreenPositionOf(const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (!object) {
        ADD_FAILURE() << "no object to find on the screen";
        return {};
    }
    vec2 corners[4];
    object->GetWorldCorners(corners);
    // The mean of the corners stays the centre however the object is moved, scaled or turned. A
    // piece at 50:25 in a frame at 150:150, doubled and turned half round, is found at 50:100.
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

void MinigameKit::MoveTo(const vec2& to, int steps)
{
    auto low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    const vec2 from = pointer;
    for (int i = 1; i <= steps; ++i) {
        // The fraction runs from 1/steps to 1, so the last event lands on the goal: from x 512 to
        // 300 in 4 steps the pointer passes 459, 406 and 353. It is taken from the fixed start, so
        // rounding does not build up.
        const float f = float(i) / float(steps);
        low->OnMouseMove(from + (to - from) * f, 0);
        Frame();
    }
    pointer = to;
}

void MinigameKit::Tap(const vec2& at)
{
    MoveTo(at);
    auto low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    low->OnMouseButtonDown(at, 0, 0);
    // A frame between press and release lets the map handle the press on its own before the
    // release arrives.
    Frame();
    low->OnMouseButtonUp(at, 0, 0);
    Frame();
}

void MinigameKit::Tap(const std::shared_ptr<CHierarchyObject2D>& object)
{
    Tap(ScreenPositionOf(object));
}

void MinigameKit::Drag(const vec2& from, const vec2& to, int steps)
{
    MoveTo(from);
    auto low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    low->OnMouseButtonDown(from, 0, 0);
    Frame();
    // The pointer is already at from, so these steps are the drag itself. With the default steps
    // the whole gesture takes 16 frames: 4 to arrive, 1 for the press, 10 to move and 1 for the
    // release.
    MoveTo(to, steps);
    low->OnMouseButtonUp(to, 0, 0);
    Frame();
}

void MinigameKit::Drag(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& to, int steps)
{
    Drag(ScreenPositionOf(object), to, steps);
}

void MinigameKit::Grab(const vec2& at, const vec2& to)
{
    Tap(at);
    MoveTo(to, 10);
    // The pointer already stands at to, so the approach inside this tap sends moves without
    // displacement before the button goes down.
    Tap(to);
}

void MinigameKit::Grab(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& to)
{
    Grab(ScreenPositionOf(object), to);
}

int MinigameKit::Raised(const std::string& event)
{
    // Counts whole names since the log was last emptied. Loading another board does not empty it,
    // so a check on one step compares the counts before and after.
    return int(std::count(EventLog().begin(), EventLog().end(), event + kLogSuffix));
}

std::vector<std::string> MinigameKit::RaisedEvents()
{
    std::vector<std::string> events;
    for (const std::string& name : EventLog())
        if (name.size() > kLogSuffix.size() &&
            name.compare(name.size() - kLogSuffix.size(), kLogSuffix.size(), kLogSuffix) == 0)
            events.push_back(name.substr(0, name.size() - kLogSuffix.size()));
    return events;
}

void MinigameKit::Seed(unsigned seed)
{
    SeedRandomNumbers(seed);
}

void MinigameKit::ExpectSolvedAfterSkip(const std::shared_ptr<CBaseMinigame>& game,
                                        const std::function<bool()>& solved)
{
    ASSERT_TRUE(game);
    const int skipped = Raised("OnSkipped"), finished = Raised("OnFinished");
    game->SkipGame();
    // Waits for both conditions, because a game may count as finished while its last move still
    // plays. Reaching the cap is reported, and the checks below still run.
    UntilIdle([&game] { return game->IsFinished() && !game->IsBusy(); });
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsActive());
    // An empty function leaves out the question about the board; the events are checked either
    // way.
    if (solved) {
        EXPECT_TRUE(solved()) << "the skipped board is not in its solved state";
    }
    EXPECT_EQ(Raised("OnSkipped") - skipped, 1);
    EXPECT_EQ(Raised("OnFinished") - finished, 1);
}

void MinigameKit::ExpectBoardSurvivesSaveAndLoad(
    const std::function<std::string()>& board,
    const std::function<void(const std::string&, SaveForm)>& reopen)
{
    ASSERT_TRUE(map);
    const std::string before = board();
    const SaveForm forms[] = {SaveForm::Xml, SaveForm::Binary};
    std::vector<std::string> saved;
    // Both forms are saved before the first reopen replaces the map, so they describe the same
    // board and not one that has already been through a load.
    for (SaveForm form : forms)
        saved.push_back(Save(form));
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(SaveFormName(forms[i]));
        reopen(saved[i], forms[i]);
        // A fatal failure inside reopen leaves only that function, so it is checked here before
        // board() reads objects that may not have been found.
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(board(), before);
    }
}

} // namespace MinigameTest
