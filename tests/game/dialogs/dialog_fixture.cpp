// The dialog tests' fixture: the project, its maps, the trigger log and the input helpers.
#include "game/dialogs/dialog_fixture.h"

#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "support/map_xml.h"

namespace Tovik {

// Builds a small project in memory for a dialog test, runs it, and turns input calls and trigger
// events into things a test can check. StartGame writes the project, menu map and dialogs map,
// then loads them; Menu and DialogsMap look the maps up through the project on every call. Watch
// ties a dialog's triggers to the log object in the menu map, whose functions append to this one
// static list. The list outlives each test, so SetUp and TearDown both clear it. The input helpers
// need a started project, because they feed the low-level input and then update it.
std::vector<std::string>& CDialogTestLog::Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

void CDialogTestLog::Add(const SEventCallInfo& info, const char* what)
{
    // A sender that is null or no hierarchy object is logged as "?", so the event still leaves a
    // line, such as "?:accept".
    auto sender = CastByClassDescriptor<CHierarchyObject>(info.sender);
    Lines().push_back((sender ? sender->GetName() : std::string("?")) + ":" + what);
}

TOVIK_IMPLEMENT_CLASS(CDialogTestLog, 0)
{
    // Watch connects by these strings, so a name changed here must change there too.
    bind.Function(MakeFunctionDef("Accepted", &CDialogTestLog::Accepted));
    bind.Function(MakeFunctionDef("Cancelled", &CDialogTestLog::Cancelled));
    bind.Function(MakeFunctionDef("DialogHidden", &CDialogTestLog::DialogHidden));
    bind.Function(MakeFunctionDef("WentHome", &CDialogTestLog::WentHome));
}

} // namespace Tovik

namespace DialogTest {

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

// The first Guid argument keeps the files apart: 0 for the project, 1 for the menu map, 2 for the
// dialogs map. Objects a test passes in need ids outside these.
constexpr int kBase = 8600;

std::string Box(const std::string& x, const std::string& y, const std::string& size)
{
    return Property("Position", x + ":" + y) + Property("Width", size) + Property("Height", size);
}

void DialogEngineTest::SetUp()
{
    CDialogTestLog::GetStaticClass();
    Log().clear();
    // Set up before StartGame, so the engine already starts with the scratch data folder in place.
    m_dataHome.emplace(engine.Dir().File("data"));
}

void DialogEngineTest::TearDown()
{
    // The log belongs to the menu map, so its pointer goes before the project shuts down; the
    // engine stops after the project, and the data folder is released after both. The project is
    // null if StartGame ended early.
    log.reset();
    if (project)
        project->Shutdown(false);
    project.reset();
    engine.Stop();
    m_dataHome.reset();
    Log().clear();
}

void DialogEngineTest::StartGame(const std::string& dialogs, const std::string& menuChildren,
                                 const std::string& variables, bool inGame)
{
    // Both forms give "Menu" the same id and map file, so the "StartUp Hierarchy" reference below
    // fits either.
    const std::string menu =
        inGame ? Object("Part", "CProject_GameContent", Guid(0, 4, kBase), Property("Content Type", "0"),
                        Object("Menu", "CProject_Location", Guid(0, 2, kBase),
                               Property("Filename", "menu.zullmap")))
               : Object("Menu", "CProject_Hierarchy", Guid(0, 2, kBase),
                        Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1"));
    const std::string nodes = menu + Object("Dialogs", "CProject_Dialogs", Guid(0, 3, kBase),
                                            Property("Filename", "dialogs.zullmap"));
    engine.SetGameVariables(variables);
    engine.Start(
        {{"dialogs.zullproject",
          Map(Object("Dialogs Test", "CProject", Guid(0, 1, kBase),
                     Property("StartUp Hierarchy", Guid(0, 2, kBase)) + Property("Company name", "Co") +
                         Property("Game name", "Game"),
                     nodes))},
         {"menu.zullmap", Map(Object("MenuRoot", "CHierarchyRoot", Guid(1, 1, kBase), "",
                                     Object("Scene", "CScene2D", Guid(1, 2, kBase), "", menuChildren) +
                                         Object("Log", "CDialogTestLog", Guid(1, 3, kBase), "")))},
         {"dialogs.zullmap", Map(Object("DialogsRoot", "CHierarchyRoot", Guid(2, 1, kBase), "", dialogs))}});
    // A fatal assertion leaves only the function it is in, so a failed engine start has to be
    // checked for here.
    if (HasFatalFailure())
        return;
    project = LoadProject(*GetEngine(), "dialogs.zullproject", 0, false);
    ASSERT_TRUE(project);
    project->Start();
    ASSERT_TRUE(project->LoadStartup());
    // Zero-length updates advance the startup job without passing game time. The limit turns a job
    // that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 100000 && project->HasStartupJob(); ++i)
        project->Update(0.0);
    ASSERT_FALSE(project->HasStartupJob());
    ASSERT_TRUE(Menu());
    log = CastByClassDescriptor<CDialogTestLog>(Menu()->FindObjectByPath("Log"));
    ASSERT_TRUE(log);
    ASSERT_TRUE(DialogsMap());
}

std::shared_ptr<CHierarchy> DialogEngineTest::Menu() const
{
    return project ? project->GetActiveMap() : nullptr;
}

std::shared_ptr<CHierarchy> DialogEngineTest::DialogsMap() const
{
    // The dialogs map is the one the project finds its dialogs in: the owner of any dialog there.
    auto root = project ? project->FindDialog("CDialog") : nullptr;
    // Null when no dialog is found, so StartGame's last assertion fails for a dialogs map without
    // one.
    return root ? root->GetOwner() : nullptr;
}

HierarchyObjectPtr DialogEngineTest::FindInDialogs(const std::string& path) const
{
    std::shared_ptr<CHierarchy> map = DialogsMap();
    HierarchyObjectPtr found = map ? map->FindObjectByPath(path) : nullptr;
    // A dialog shown away from home stands in the menu map.
    if (!found && Menu())
        found = Menu()->FindObjectByPath("Scene." + path);
    return found;
}

HierarchyObjectPtr DialogEngineTest::FindInMenu(const std::string& path) const
{
    return Menu() ? Menu()->FindObjectByPath(path) : nullptr;
}

// Connections stay after the dialog closes; a test that watches the same dialog repeatedly
// disconnects them between rounds.
void DialogEngineTest::Watch(const HierarchyObjectPtr& dialog)
{
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->ConnectTrigger("OnAccept", log, "Accepted"));
    EXPECT_TRUE(dialog->ConnectTrigger("OnCancel", log, "Cancelled"));
    EXPECT_TRUE(dialog->ConnectTrigger("OnDialogHide", log, "DialogHidden"));
    EXPECT_TRUE(dialog->ConnectTrigger("OnHide", log, "WentHome"));
}

static std::shared_ptr<CLowLevelInput> Low()
{
    // The cast is unchecked and relies on the engine's input being a CNewInput.
    return std::static_pointer_cast<CNewInput>(GetEngine()->GetInput())->GetLowLevelInput();
}

// Twelve frames make 0.2 seconds.
void DialogEngineTest::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        project->Update(1.0 / 60);
}

void DialogEngineTest::Press(int key)
{
    // Down and up are both queued before the single update, so the whole press falls into one
    // frame.
    Low()->OnKeyDown(key, 0);
    Low()->OnKeyUp(key, 0);
    project->Update(1.0 / 60);
    GetEngine()->GetInput()->Reset(false);
}

void DialogEngineTest::Type(const std::string& text)
{
    for (char c : text) {
        // Going through unsigned char keeps bytes above 127 positive where char is signed: 0xE9
        // arrives as 233, not 0xFFFFFFE9. Each byte is sent as a character of its own, with a
        // frame after it.
        Low()->OnChar(uint32_t(static_cast<unsigned char>(c)));
        project->Update(1.0 / 60);
    }
}

void DialogEngineTest::ClickAt(const vec2& at)
{
    // Move, press and release get a frame each, so the pointer is already in place when the button
    // goes down. A click therefore costs three frames, 0.05 seconds.
    Low()->OnMouseMove(at, 0);
    Frames(1);
    Low()->OnMouseButtonDown(at, 0, 0);
    Frames(1);
    Low()->OnMouseButtonUp(at, 0, 0);
    Frames(1);
}

void DialogEngineTest::Click(const HierarchyObjectPtr& object)
{
    auto widget = CastByClassDescriptor<CHierarchyObject2D>(object);
    ASSERT_TRUE(widget);
    // Inside the object, clear of its edges.
    ClickAt(widget->GetWorldPosition() + vec2{5.0f, 5.0f});
}

std::shared_ptr<CProfileManager> DialogEngineTest::Profiles() const
{
    return CProfileManager::GetInstance();
}

std::string DialogEngineTest::ProfileFolder() const
{
    // "Co" repeats the company name StartGame writes into the project; the two must change
    // together.
    return engine.Dir().File("data") + "/Co/" + project->GetProfileFolderName() + "/profile/";
}

std::shared_ptr<CProfileManager> DialogEngineTest::RestartProfiles()
{
    CProfileManager::CreateInstance();
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    // Owner, company and folder name are set before Load, which reads the profiles with them.
    manager->SetOwner(project);
    manager->SetCompanyName(project->GetCompanyName());
    manager->SetGameFolderName(project->GetProfileFolderName());
    manager->Load();
    return manager;
}

std::vector<std::string> DialogEngineTest::ProfileNames() const
{
    // Stays empty when there is no manager; otherwise the names follow the manager's index order.
    std::vector<std::string> names;
    if (auto manager = Profiles())
        for (int i = 0; i < manager->GetProfileCount(); ++i)
            names.push_back(manager->GetProfile(i)->GetName());
    return names;
}

} // namespace DialogTest
