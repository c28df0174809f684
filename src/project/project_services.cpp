// The project layer's answers to the folders below it (faders offering themselves to their project) and
// the loading of a project file into its own hierarchy.
#include "project/project_loader.h"

#include "core/zull.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "project/project.h"
#include "scenario/scenario.h"

namespace Tovik {

namespace {

std::shared_ptr<CProject> ProjectOf(const std::shared_ptr<CFaderScenario>& fader)
{
    std::shared_ptr<CHierarchy> owner = fader ? fader->GetOwner() : nullptr;
    return owner ? owner->GetProject() : nullptr;
}

} // namespace

void InstallProjectServices()
{
    SFaderServices& faders = GetFaderServices();
    faders.registerFader = [](const std::shared_ptr<CFaderScenario>& fader) {
        if (auto project = ProjectOf(fader))
            project->RegisterFader(fader);
    };
    faders.unregisterFader = [](const std::shared_ptr<CFaderScenario>& fader) {
        if (auto project = ProjectOf(fader))
            project->UnregisterFader(fader);
    };
}

std::shared_ptr<CProject> LoadProject(IZull& engine, const std::string& name, int scope, bool option)
{
    std::shared_ptr<CHierarchy> hierarchy = engine.CreateHierarchy(option);
    if (!hierarchy)
        return nullptr;
    hierarchy->SetGuidScope(scope);
    // Project names end in "project": the binary twin replaces those seven characters by "binproj".
    std::string binary = name.size() >= 7 ? name.substr(0, name.size() - 7) + "binproj" : name;
    auto files = engine.GetFileSystem();
    if (files && name.size() >= 7 && files->FileExists(binary))
        hierarchy->LoadBinaryFile(binary, true);
    else
        hierarchy->Load(name, true);
    if (!hierarchy->HasRoot())
        return nullptr;
    HierarchyObjectPtr root = hierarchy->GetRoot();
    if (!root || !root->IsKindOf(CProject::GetStaticClass()))
        return nullptr;
    auto all = hierarchy->CollectObjectsOfClass(CProject::GetStaticClass());
    if (!all || all->Count() != 1)
        return nullptr;
    auto project = std::static_pointer_cast<CProject>(root);
    project->SetGuidScope(scope);
    // The root holds its hierarchy only weakly; the project keeps it until its shutdown.
    project->KeepOwnHierarchy(hierarchy);
    return project;
}

} // namespace Tovik
