// The project's sides as the game layer sees them: each shares the project's ownership.
#include "project/project_parts.h"

#include "project/project.h"

namespace Tovik {

namespace {

// Turns a shared project into a shared pointer to one of its interfaces, so the game layer can
// work with a side without seeing the definition of CProject. The public functions only choose the
// interface, and an empty project gives an empty side.
template <class Side> std::shared_ptr<Side> SideOf(const std::shared_ptr<CProject>& project)
{
    if (!project)
        return nullptr;
    // The aliasing constructor shares the project's reference count but points at the side, so
    // holding a side keeps the whole project alive. The last release destroys the CProject, never
    // the side, whose destructor is protected and not virtual.
    return std::shared_ptr<Side>(project, static_cast<Side*>(project.get()));
}

} // namespace

std::shared_ptr<IProjectDisplay> ProjectDisplay(const std::shared_ptr<CProject>& project)
{
    return SideOf<IProjectDisplay>(project);
}

std::shared_ptr<IProjectPlay> ProjectPlay(const std::shared_ptr<CProject>& project)
{
    return SideOf<IProjectPlay>(project);
}

std::shared_ptr<IProjectDialogs> ProjectDialogs(const std::shared_ptr<CProject>& project)
{
    return SideOf<IProjectDialogs>(project);
}

std::shared_ptr<IProjectTaps> ProjectTaps(const std::shared_ptr<CProject>& project)
{
    return SideOf<IProjectTaps>(project);
}

std::shared_ptr<IProjectFastForward> ProjectFastForward(const std::shared_ptr<CProject>& project)
{
    return SideOf<IProjectFastForward>(project);
}

// Needs no SideOf: the shared pointer converts to its base class and still shares ownership.
std::shared_ptr<CHierarchyObject> ProjectObject(const std::shared_ptr<CProject>& project)
{
    return project;
}

std::shared_ptr<CProject> RunningProject()
{
    return CProject::GetProjectInstance();
}

} // namespace Tovik
