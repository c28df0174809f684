// The diary tests' room and its running: the XML text of the diary, its tabs, pages, generator, button and
// actions, loaded into a map that the engine's input routing drives frame by frame.
#include "game/diary/diary_fixture.h"

#include "core/stream_memory.h"
#include "game/diary/diary.h"
#include "game/game_fixture.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "input/input_event_queue.h"
#include "logic/actions/action_logic.h"
#include "support/map_xml.h"

#include <initializer_list>

namespace DiaryTest {

using namespace Tovik;
using namespace TovikTest;

// An object and each property that refers to it use the same n, which wires the XML together by
// number: the diary's "Diary button" is G(3) because Button is created with G(3). The default room
// takes its numbers from 1 to 132, so objects added through SRoom::extra need higher ones.
std::string G(int n)
{
    return Guid(73, n);
}

namespace {

// Makes one logging action per event, named event plus suffix, which is the text that TakeLog
// later returns, such as "OnDiaryShow_button". Identifiers run on from first: five events from 30
// occupy 30 to 34.
std::string Logs(const std::string& suffix, int first, std::initializer_list<const char*> events)
{
    std::string text;
    for (const char* event : events)
        text += SceneTest::LogAction(std::string(event) + "_" + suffix, G(first++));
    return text;
}

std::string Page(const std::string& name, int n, int number, bool unlocked, const std::string& children = "")
{
    return Object(name, "CDiaryPage", G(n),
                  Property("page_number", std::to_string(number)) +
                      Property("unlocked", unlocked ? "1" : "0"),
                  children);
}

std::string Content(const std::string& name, int n, bool unlocked)
{
    return Object(name, "CDiaryPageContent", G(n), Property("unlocked", unlocked ? "1" : "0"));
}

// Returns two siblings, the widget to be moved and the scenario whose track moves it, tied by
// identifier n + 4. The End key's time offset sets how long the movement lasts. A scenario at 100
// takes 100 to 104, so 105 is the next free number.
std::string ScenarioImpl(const std::string& name, int n, const std::string& seconds,
                         const std::string& onEnd = "")
{
    return Object(name + "Mover", "CWidget", G(n + 4), "") +
           Object(name, "CScenario", G(n), "",
                  Object("Track", "CTrack", G(n + 1),
                         Property("Object", G(n + 4)) + Property("Property", "Position"),
                         Object("Start", "CKeyVec2", G(n + 2), Property("Time Offset", "0")) +
                             Object("End", "CKeyVec2", G(n + 3),
                                    Property("Time Offset", seconds) + Property("Position", "5:0"))) +
                      onEnd);
}

// Half the size as pivot puts Position at the middle of the square. For 960, 700, 60 the pivot is
// 30:30 and the square covers 930 to 990 by 670 to 730, so a click at its world position lands
// inside.
std::string Square(int x, int y, int size)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(size)) + Property("Height", std::to_string(size)) +
           Property("Pivot", std::to_string(size / 2) + ":" + std::to_string(size / 2));
}

} // namespace

std::string ScenarioXml(const std::string& name, int n, const std::string& seconds, const std::string& onEnd)
{
    return ScenarioImpl(name, n, seconds, onEnd);
}

// The object name goes into both texts, so a test can foresee the label: the objective "Five" has
// the title "goal_Five".
std::string ObjectiveXml(const std::string& name, int n, const std::string& extra)
{
    return TovikTest::Object(name, "CDiaryObjective", G(n),
                             TovikTest::Property("Title", "goal_" + name) +
                                 TovikTest::Property("Description", "desc_" + name) + extra);
}

// notesPages, areas and objectives replace their defaults, while the other fields are added to
// what is there. An empty string selects the default, so a case that wants no areas has to pass
// some unrelated object.
std::string RoomXml(const SRoom& room)
{
    // The pages stand out of number order, 7, 3, 5, which separates page order from child order:
    // "Three" ends up at index 0 of the tab. "Late" is locked and so are its two texts, each with
    // an unlock action of its own.
    const std::string pages = !room.notesPages.empty()
                                  ? room.notesPages
                                  : Page("Seven", 20, 7, true, Content("SevenText", 21, true)) +
                                        Page("Three", 22, 3, true, Content("ThreeText", 23, true)) +
                                        Page("Five", 24, 5, true, Content("FiveText", 25, true)) +
                                        Page("Late", 26, -1, false,
                                             Content("LateText", 27, false) + Content("LateMore", 28, false));
    // The tab and its page-turn scenario point at each other: G(100) is Flip below, and the action
    // at Flip's end names this tab through G(10).
    const std::string notes =
        Object("Notes", "CDiaryTab", G(10),
               Property("Switch page scenario", G(100)) + Property("Active page widget", G(11)) +
                   Property("All pages widget", G(12)) + Property("Content changed scenario", G(110)),
               Object("Active", "CWidget", G(11), "") + Object("Store", "CWidget", G(12), "", pages) +
                   Object("Number", "CDiaryPageNumber", G(13),
                          Property("Page number type", "2") + Property("Display Page Count", "1")) +
                   Logs("notes", 30,
                        {"OnFirstPageReached", "OnLastPageReached", "OnFirstPageLeaved", "OnLastPageLeaved",
                         "OnContentChanged"}));
    // Each default area is 400 high, which is room for two records of 200.
    const std::string areas = !room.areas.empty()
                                  ? room.areas
                                  : Object("Area0", "CDiaryPageGenerationArea", G(51),
                                           Property("Width", "300") + Property("Height", "400")) +
                                        Object("Area1", "CDiaryPageGenerationArea", G(52),
                                               Property("Position", "400:0") + Property("Width", "300") +
                                                   Property("Height", "400"));
    const std::string objectives =
        !room.objectives.empty()
            ? room.objectives
            : Object("Lantern", "CDiaryObjective", G(60),
                     Property("Title", "goal_lantern") + Property("Description", "desc_lantern")) +
                  Object("Key", "CDiaryObjective", G(61),
                         Property("Title", "goal_key") + Property("Description", "desc_key")) +
                  Object("Gate", "CDiaryObjective", G(62),
                         Property("Title", "goal_gate") + Property("Description", "desc_gate") +
                             Property("Associated page", G(22)));
    // The four colours differ, so the colour of a label tells which style it took: an open title
    // is red, a finished one green.
    const std::string styles =
        Object("TitleOpen", "CDiaryObjectiveStyle", G(70), Property("Color", "1:0:0:1")) +
        Object("TitleDone", "CDiaryObjectiveStyle", G(71), Property("Color", "0:1:0:1")) +
        Object("DescOpen", "CDiaryObjectiveStyle", G(72), Property("Color", "0:0:1:1")) +
        Object("DescDone", "CDiaryObjectiveStyle", G(73), Property("Color", "1:1:0:1"));
    // The prefixes end in a space because the label shows prefix and title joined, as in "New:
    // goal_lantern".
    const std::string generator = Object(
        "Generator", "CDiaryPageGenerator", G(50),
        Property("Active title font style", G(70)) + Property("Inactive title font style", G(71)) +
            Property("Active desc font style", G(72)) + Property("Inactive desc font style", G(73)) +
            Property("Added objective label", G(74)) + Property("Added objective label prefix", "New: ") +
            Property("Completed objective label", G(75)) +
            Property("Completed objective label prefix", "Done: ") + room.generatorFields,
        areas + objectives + Logs("goals", 80, {"OnObjectiveAdded", "OnObjectiveCompleted"}));
    const std::string goals = Object(
        "Goals", "CDiaryTab", G(40), Property("Visible", "0"),
        generator + Object("GoalNumber", "CDiaryPageNumber", G(41), Property("Page number type", "2")) +
            Logs("goals", 42,
                 {"OnFirstPageReached", "OnLastPageReached", "OnFirstPageLeaved", "OnLastPageLeaved",
                  "OnContentChanged"}));
    const std::string diary =
        Object("Diary", "CDiary", G(2),
               Property("Diary button", G(3)) + Property("Width", "1024") + Property("Height", "768"),
               notes + goals + Logs("diary", 90, {"OnContentRead"}));
    const std::string button =
        Object("Button", "CDiaryButton", G(3), Square(960, 700, 60) + room.buttonFields,
               Logs("button", 95, {"OnDiaryShow", "OnDiaryHide"}));
    const std::string labels =
        Object("Added", "CLabel", G(74), "") + Object("Completed", "CLabel", G(75), "");
    const std::string flip =
        ScenarioXml("Flip", 100, "1",
                    Object("OnEnd_turn", "CSwitchDiaryPageAction", G(105), Property("Diary tab", G(10))));
    // Each name is what a test hands to Run. Close and PrevNote leave out the property that Open
    // and NextNote set to 1, and so rely on its default.
    const std::string actions =
        Object("UnlockLate", "CUnlockDiaryEntryAction", G(120), Property("Target", G(27))) +
        Object("UnlockLateMore", "CUnlockDiaryEntryAction", G(121), Property("Target", G(28))) +
        Object("UnlockPage", "CUnlockDiaryEntryAction", G(122), Property("Target", G(26))) +
        Object("GiveLantern", "CUnlockDiaryObjectiveAction", G(123), Property("Target", G(60))) +
        Object("GiveKey", "CUnlockDiaryObjectiveAction", G(124), Property("Target", G(61))) +
        Object("GiveGate", "CUnlockDiaryObjectiveAction", G(125), Property("Target", G(62))) +
        Object("FinishLantern", "CCompleteDiaryObjectiveAction", G(126), Property("Target", G(60))) +
        Object("Open", "COpenCloseDiaryAction", G(127),
               Property("Diary button", G(3)) + Property("Open", "1")) +
        Object("Close", "COpenCloseDiaryAction", G(128), Property("Diary button", G(3))) +
        Object("ShowGoals", "CShowDiaryTabAction", G(129), Property("Target", G(40))) +
        Object("NextNote", "CChangeDiaryPageAction", G(130),
               Property("Diary tab", G(10)) + Property("Show next page", "1")) +
        Object("PrevNote", "CChangeDiaryPageAction", G(131), Property("Diary tab", G(10))) +
        Object("Disable", "CActivateDiaryButtonAction", G(132), Property("Activate", "0"));
    // The root has to be called Room, since Find puts "Room." before each path it is given.
    return Map(Object("Room", "CHierarchyRoot", G(1), "",
                      diary + button + labels + styles + flip + ScenarioXml("Changed", 110, "0.2") + actions +
                          room.extra));
}

void DiaryFixture::SetUp()
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    engine.Start(engineFiles);
    // The log outlives a single test, so entries left by an earlier one would otherwise turn up in
    // this one's first TakeLog.
    SceneTest::EventLog().clear();
}

void DiaryFixture::TearDown()
{
    if (map)
        map->Shutdown();
    map.reset();
    CHUD::ResetInstance();
}

// Replaces the map pointer without shutting the old room down, so a test that loads several rooms
// calls Shutdown and reset between them. A failed assertion leaves only this function; the calling
// test goes on.
void DiaryFixture::Load(const SRoom& room)
{
    map = SceneTest::LoadMapXml(RoomXml(room));
    ASSERT_TRUE(map);
    map->Activate();
}

// Pointers fetched before the call belong to the old room, so a test has to look its objects up
// again afterwards. If saving fails, the function returns before the old map is shut down.
void DiaryFixture::Restart(int scope)
{
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes)));
    map->Shutdown();
    map = CHierarchy::Create(false);
    map->SetGuidScope(scope);
    map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "room.zullbin"), true);
    ASSERT_TRUE(map->GetRoot());
    map->Activate();
}

// Gives false both when no such action exists and when its Execute does. No frame is run here.
bool DiaryFixture::Run(const std::string& action)
{
    std::shared_ptr<CActionLogic> object = Find<CActionLogic>(action);
    return object && object->Execute();
}

void DiaryFixture::Frame(float dt)
{
    GameTest::RunInputFrame(map, dt);
}

void DiaryFixture::Frames(int n, float dt)
{
    for (int i = 0; i < n; ++i)
        Frame(dt);
}

// Move, press and release each get a frame of their own, so the pointer has arrived before the
// press. A click therefore also advances the room by 0.15 s, and events due in that time are
// logged inside the call.
void DiaryFixture::Click(const vec2& at)
{
    std::shared_ptr<CLowLevelInput> low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    low->OnMouseMove(at, 0);
    Frame();
    low->OnMouseButtonDown(at, 0, 0);
    Frame();
    low->OnMouseButtonUp(at, 0, 0);
    Frame();
}

// Reading empties the log, so tests also call this just before the step they examine, to drop
// earlier events.
std::vector<std::string> DiaryFixture::TakeLog()
{
    std::vector<std::string> log = SceneTest::EventLog();
    SceneTest::EventLog().clear();
    return log;
}

} // namespace DiaryTest
