// The project lookup of actions and conditions with its null project, and the logic-object classes.
#include "logic/logic_services.h"

#include "hierarchy/hierarchy_object.h"
#include "logic/logic_project.h"
#include "reflection/type_info.h"

namespace Tovik {

namespace {

// The answers of a game without a project.
class CNullLogicProject final : public ILogicProject {
public:
    // The value 4 is the one NoteStoryChange holds as kNoContent, so a story change reported
    // without a project asks for no save.
    int GetGameContentType() const override { return 4; }
    int GetCurrentSceneType() const override { return 8; }
    std::shared_ptr<CHierarchyObject> GetCurrentMapNode() const override { return nullptr; }
    std::shared_ptr<CHierarchy> GetActiveMap() const override { return nullptr; }
    std::shared_ptr<CHierarchy> GetNodeHierarchy(const std::shared_ptr<CHierarchyObject>&) const override
    {
        return nullptr;
    }
    bool IsOpenedFromMainMenu() const override { return false; }
    bool IsCE() const override { return false; }
    bool IsGamePaused() const override { return false; }
    bool IsFastForwarding() const override { return false; }
    bool FastForwardUntil(const std::shared_ptr<CHierarchyObject>&, bool) override { return false; }
    float GetFaderDuration(int, int) const override { return 0.5f; }
    int GetSceneWidth() const override { return 0; }
    void RequestSave() override {}
    void ReturnToMainMenuNow() override {}
    void QuitGame() override {}
    void NotifyHostCutscene(bool) override {}
    std::shared_ptr<const SGameObjects> GetObjectsOfEveryMap() override { return nullptr; }
};

// Built on the first call, so code that runs during static initialisation can already install or
// read the lookup.
LogicProjectLookup& ProjectLookup()
{
    static LogicProjectLookup lookup;
    return lookup;
}

std::vector<std::shared_ptr<CClassTypeInfo>>& LogicObjectClasses()
{
    static std::vector<std::shared_ptr<CClassTypeInfo>> classes;
    return classes;
}

} // namespace

// Replaces any earlier lookup. Passing an empty one takes it away again, and HasLogicProjectLookup
// then answers false.
void SetLogicProjectLookup(LogicProjectLookup lookup)
{
    ProjectLookup() = std::move(lookup);
}

bool HasLogicProjectLookup()
{
    return bool(ProjectLookup());
}

// Does not return null: with no lookup installed, or when the lookup finds no project for the
// object, the one shared null project answers. Callers such as NoteStoryChange can therefore use
// the result without a test.
std::shared_ptr<ILogicProject> GetLogicProject(const CHierarchyObject& object)
{
    static const std::shared_ptr<ILogicProject> none = std::make_shared<CNullLogicProject>();
    const LogicProjectLookup& lookup = ProjectLookup();
    std::shared_ptr<ILogicProject> project = lookup ? lookup(object) : nullptr;
    return project ? project : none;
}

void NoteStoryChange(const CHierarchyObject& object)
{
    constexpr int kNoContent = 4;
    std::shared_ptr<ILogicProject> project = GetLogicProject(object);
    if (project->GetGameContentType() != kNoContent)
        project->RequestSave();
}

// A null class is ignored and a known one, compared by pointer, is not added twice, so repeated
// registration leaves the list as it was.
void RegisterLogicObjectClass(const std::shared_ptr<CClassTypeInfo>& cls)
{
    if (!cls)
        return;
    for (const auto& known : LogicObjectClasses())
        if (known == cls)
            return;
    LogicObjectClasses().push_back(cls);
}

// The test is IsKindOf, so an object of a derived class counts too. Until a class is registered
// the answer is false for every object.
bool IsLogicObject(const CHierarchyObject& object)
{
    for (const auto& cls : LogicObjectClasses())
        if (object.IsKindOf(cls))
            return true;
    return false;
}

// Appends to the caller's list and leaves the names already in it.
void ListWaitingLogicServices(std::vector<std::string>& names)
{
    if (!HasLogicProjectLookup())
        names.push_back("project lookup (project)");
}

} // namespace Tovik
