// The blocks a player lays out by hand: the home strip spread, the screen the game plays on, the release
// point kept clear of the closed areas and the bottom band, and the hold scenario.
#include "minigames/framework/laid_blocks.h"

#include "core/config.h"
#include "core/zull.h"
#include "hierarchy/hierarchy_object.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigames_library.h"
#include "project/project_parts.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

vec2 HomeStripPoint(size_t index, size_t count, const std::vector<std::shared_ptr<CWidget>>& homes,
                    bool fromCorner, const vec2& fallback)
{
    if (count == 0 || homes.empty())
        return fallback;
    const float along = (float(index) + 0.5f) / float(count) * float(homes.size());
    // Rounding may bring the last block's share to the end of the last strip: it stays on that strip.
    const size_t which = std::min(size_t(along), homes.size() - 1);
    const float fraction = along - float(which);
    const std::shared_ptr<CWidget>& home = homes[which];
    if (!home)
        return fallback;
    const vec2 local = home->GetWidth() >= home->GetHeight() ? vec2{home->GetWidth() * fraction, 0.0f}
                                                             : vec2{0.0f, home->GetHeight() * fraction};
    return home->LocalToWorld(local, fromCorner);
}

vec2 MinigameScreenSize(const CHierarchyObject& object)
{
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(object.GetProject()))
        return project->GetScreenSize();
    if (IZull* core = TovikMinigamesObjectsLibrary::GetCore())
        if (std::shared_ptr<IConfig> config = core->GetConfig())
            return vec2{float(config->GetDefaultScreenWidth()), float(config->GetDefaultScreenHeight())};
    return vec2{1024.0f, 768.0f};
}

vec2 ReleasePointClearOfAreas(const vec2& pickUp, const vec2& released,
                              const std::vector<std::shared_ptr<CWidget>>& closedAreas, const vec2& screen,
                              int bottomBorder)
{
    auto isFree = [&closedAreas](const vec2& point) {
        for (const std::shared_ptr<CWidget>& area : closedAreas)
            if (area && IsPointInsideWidget(point, area))
                return false;
        return true;
    };
    // A band taller than the screen leaves only its top edge.
    const float lowest = std::max(0.0f, screen.y - screen.y * float(bottomBorder) * 0.0009765625f);
    const vec2 drag = released - pickUp;
    const vec2 shift = drag * 0.2f;
    for (int k = 0; k <= 20; ++k) {
        const vec2 at = pickUp + drag * (float(20 - k) / 20.0f);
        for (const vec2& candidate : {at, vec2{at.x, at.y - shift.y}, vec2{at.x - shift.x, at.y}})
            if (isFree(candidate))
                return vec2{std::clamp(candidate.x, 0.0f, std::max(0.0f, screen.x)),
                            std::clamp(candidate.y, 0.0f, lowest)};
    }
    return pickUp;
}

void PlayHoldScenario(const std::shared_ptr<CScenario>& scenario,
                      const std::shared_ptr<CHierarchyObject>& held, bool start, bool showStart)
{
    if (!scenario)
        return;
    if (start && held) {
        for (unsigned i = 0; i < scenario->GetTrackCount(); ++i)
            if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
                track->SetTargetGuid(*held->GetGuid());
        scenario->Play();
        return;
    }
    scenario->SetTime(0);
    if (showStart)
        scenario->PreviewAtTime(0);
    scenario->Stop();
}

} // namespace Tovik
