// The lookup through which the project finds the tutorial step being shown.
#include "project/project_tutorial.h"

#include <utility>

namespace Tovik {

namespace {

ProjectTutorialLookup& TutorialLookupSlot()
{
    static ProjectTutorialLookup lookup;
    return lookup;
}

} // namespace

void SetProjectTutorialLookup(ProjectTutorialLookup lookup)
{
    TutorialLookupSlot() = std::move(lookup);
}

bool IsProjectTutorialShown()
{
    const ProjectTutorialLookup& lookup = TutorialLookupSlot();
    if (!lookup)
        return false;
    std::shared_ptr<IProjectTutorial> tutorial = lookup();
    return tutorial && tutorial->IsTutorialShown();
}

} // namespace Tovik
