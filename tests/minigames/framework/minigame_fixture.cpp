// The minigame tests' shared set-up: class registration, the test minigame and log action, the game-event
// recorder and the map copies.
#include "minigame_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/game_fixture.h"
#include "game/hud/hud.h"
#include "game/scene/comment.h"
#include "hierarchy/hierarchy_services.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/register_minigames.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/type_info.h"
#include "support/test_engine.h"

#include <cstdlib>

namespace MinigameTest {

using namespace Tovik;

TOVIK_IMPLEMENT_CLASS(CTestMinigame, 0) {}

void CMgSolvedPiece::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    // The base handles every press first. Only the left key then flips the flag, without looking
    // at the position, so a second left press turns a solved piece unsolved again.
    CMinigameObject::HandleMouseButtonDown(key, position);
    if (key == kKeyLeft)
        m_Solved = !m_Solved;
}

TOVIK_IMPLEMENT_CLASS(CMgSolvedPiece, 0)
{
    bind.Field("Solved", &CMgSolvedPiece::m_Solved);
}

bool CMgLogAction::Execute()
{
    EventLog().push_back(GetName());
    return true;
}

TOVIK_IMPLEMENT_CLASS(CMgLogAction, 0) {}

void CMgTriggerProbe::Tapped(const SEventCallInfo& info)
{
    // The cast gives null for a sender that is missing or is no hierarchy object, and the note
    // then reads "tapped ?".
    auto sender = std::dynamic_pointer_cast<CHierarchyObject>(info.sender);
    Note("tapped " + (sender ? sender->GetName() : std::string("?")));
}

TOVIK_IMPLEMENT_CLASS(CMgTriggerProbe, 0)
{
    bind.Function(MakeFunctionDef("Tapped", &CMgTriggerProbe::Tapped));
    bind.Function(MakeFunctionDef("Started", &CMgTriggerProbe::Started));
    bind.Function(MakeFunctionDef("Stopped", &CMgTriggerProbe::Stopped));
    bind.Function(MakeFunctionDef("Finished", &CMgTriggerProbe::Finished));
    bind.Function(MakeFunctionDef("Skipped", &CMgTriggerProbe::Skipped));
}

MinigameLibraryScope::MinigameLibraryScope() : m_engine(TovikTest::MakeEngineObject())
{
    // The library gets only a raw pointer, so this scope keeps the engine object and must outlive
    // every use of it through the library.
    m_library = TovikMinigamesObjectsLibrary::Create(m_engine.get(), MinigameCollections());
}

MinigameLibraryScope::~MinigameLibraryScope()
{
    // Released ahead of the engine object it was created with.
    m_library.reset();
}

std::vector<std::string>& EventLog()
{
    // One log serves the whole test program, so entries would leak from case to case if SetUp did
    // not clear it.
    static std::vector<std::string> log;
    return log;
}

bool ClassesReady()
{
    // The static runs the registration on the first call only, and its result, failure included,
    // answers all later calls. The test classes are touched before reflection is initialised.
    static const bool ready = [] {
        GameTest::RegisterClassesUpToGame();
        RegisterMinigamesClasses();
        CTestMinigame::GetStaticClass();
        CMgSolvedPiece::GetStaticClass();
        CMgLogAction::GetStaticClass();
        CMgTriggerProbe::GetStaticClass();
        return InitializeReflection();
    }();
    return ready;
}

namespace {

std::vector<std::string>* g_recording = nullptr;

} // namespace

GameEventRecorder::GameEventRecorder()
{
    // One recorder at a time: a second would take this pointer over, and the destructor of either
    // sets it to null.
    g_recording = &m_events;
    m_project->reportGameEvent = [](const std::shared_ptr<CHierarchy>&, const SGameEventReport& report) {
        if (!g_recording || report.category != CBaseMinigame::kCategoryMinigame)
            return;
        // Code 4 with param 512 becomes "4/512"; with param 0 it is just "4".
        std::string text = std::to_string(report.code);
        if (report.param)
            text += "/" + std::to_string(report.param);
        g_recording->push_back(text);
    };
}

GameEventRecorder::~GameEventRecorder()
{
    g_recording = nullptr;
}

std::string GameEventRecorder::Take()
{
    // Joins the events with single spaces, as in "3 4/512", and empties the list, so the next call
    // returns only what came later.
    std::string out;
    for (const std::string& event : m_events)
        out += (out.empty() ? "" : " ") + event;
    m_events.clear();
    return out;
}

std::shared_ptr<CHierarchy> LoadMapXml(const std::string& text, bool editorMode)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "map.xml"));
    // Text that does not parse gives null, before any map is created.
    if (!document)
        return nullptr;
    auto map = CHierarchy::Create(editorMode);
    map->LoadXmlDocument(document, true);
    return map;
}

std::string SaveMapXml(const std::shared_ptr<CHierarchy>& map)
{
    std::vector<unsigned char> bytes;
    map->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(bytes));
    return std::string(bytes.begin(), bytes.end());
}

void MinigameFixture::SetUp()
{
    // A failure here leaves SetUp at once with h still null, which is why TearDown tests it.
    ASSERT_TRUE(ClassesReady());
    ClearCommentList();
    CHUD::ResetInstance();
    EventLog().clear();
    // A fixed seed makes rand() repeat the same sequence in each case.
    srand(1);
    h = CHierarchy::Create(false);
}

void MinigameFixture::TearDown()
{
    if (h)
        h->Shutdown();
    h.reset();
    ClearCommentList();
    CHUD::ResetInstance();
}

HierarchyObjectPtr MinigameFixture::Make(const std::string& className, const std::string& name,
                                         const HierarchyObjectPtr& parent)
{
    auto object = h->CreateObjectByClassName(name, className, parent ? parent : h->GetRoot());
    // A failed creation is recorded but does not stop the test: the caller receives null. MakeAs
    // casts unchecked, so the class name must match its type.
    EXPECT_NE(object, nullptr) << className;
    return object;
}

std::shared_ptr<CMgLogAction> MinigameFixture::LogOn(const HierarchyObjectPtr& owner,
                                                     const std::string& event, const std::string& name)
{
    // "OnFinished" and "a" give "OnFinished_a", which is also the text Execute logs.
    return MakeAs<CMgLogAction>("CMgLogAction", event + "_" + name, owner);
}

} // namespace MinigameTest
