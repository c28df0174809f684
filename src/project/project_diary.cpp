// The lookup through which the project finds the current diary.
#include "project/project_diary.h"

#include <utility>

namespace Tovik {

namespace {

ProjectDiaryLookup& DiaryLookupSlot()
{
    static ProjectDiaryLookup lookup;
    return lookup;
}

} // namespace

void SetProjectDiaryLookup(ProjectDiaryLookup lookup)
{
    DiaryLookupSlot() = std::move(lookup);
}

std::shared_ptr<IProjectDiary> FindShownProjectDiary()
{
    const ProjectDiaryLookup& lookup = DiaryLookupSlot();
    if (!lookup)
        return nullptr;
    std::shared_ptr<IProjectDiary> diary = lookup();
    return diary && diary->IsDiaryShown() ? diary : nullptr;
}

} // namespace Tovik
