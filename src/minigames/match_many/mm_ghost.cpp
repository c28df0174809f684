// The ghost's flight and the tile-group condition, and their binding blocks.
#include "minigames/match_many/mm_ghost.h"

#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_tile.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"

#include <algorithm>
#include <vector>

namespace Tovik {

// ---- CMMGhost -------------------------------------------------------------------------------------------

CMMGhost::CMMGhost() = default;
CMMGhost::~CMMGhost() = default;

std::shared_ptr<CMatchManyMinigame> CMMGhost::GetMinigame()
{
    return FindAncestorOfClassCached(*this, m_game);
}

void CMMGhost::PostLoad()
{
    CPanel::PostLoad();
    // Alpha starts at 0 because Update only raises it once a flight is under way.
    SetAlpha(0.0f);
}

void CMMGhost::Launch(const vec2& start, const vec2& end)
{
    // The game is found before the ghost leaves "Garbage" for its target.
    GetMinigame();
    m_start = start;
    m_end = end;
    m_duration = kFlightTime;
    Play();
    // Launch leaves m_elapsed alone and relies on the arrival branch of Update having put it back
    // to 0.
    m_active = true;
    WakeInUpdate();
}

bool CMMGhost::IsAtRest() const
{
    // A flying ghost never counts as at rest, whatever the panel itself reports.
    return !m_active && CPanel::IsAtRest();
}

void CMMGhost::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_active)
        return;
    m_elapsed += dt;
    if (m_elapsed > m_duration) {
        // The flight state is cleared before the ghost is handed back, so a ghost in the pool is
        // ready for another Launch.
        m_elapsed = 0.0f;
        m_active = false;
        SetVisible(false);
        if (std::shared_ptr<CMatchManyMinigame> game = GetMinigame())
            game->ReturnGhost(CastByClassDescriptor<CMMGhost>(GetSelfObject()));
        return;
    }
    // Position is linear in time: at 0.325 s of 0.65 s the ghost is halfway, while alpha reached 1
    // at 0.1 s (0.05 s gives 0.5).
    SetWorldPosition(m_start + (m_end - m_start) * (m_elapsed * (1.0f / m_duration)));
    SetAlpha(std::clamp(m_elapsed / kFadeInTime, 0.0f, 1.0f));
}

// ---- CMMIsTileInGroupCondition --------------------------------------------------------------------------

CMMIsTileInGroupCondition::CMMIsTileInGroupCondition() = default;
CMMIsTileInGroupCondition::~CMMIsTileInGroupCondition() = default;

bool CMMIsTileInGroupCondition::Evaluate()
{
    // An unset target, an empty tile or an object that is no gem leaves the next pointer null, so
    // the one test of game covers them all.
    std::shared_ptr<CMMTile> tile = m_TargetTile.Lock();
    std::shared_ptr<CMMGem> gem = tile ? CastByClassDescriptor<CMMGem>(tile->GetCurrentGem()) : nullptr;
    std::shared_ptr<CMatchManyMinigame> game = gem ? gem->GetMinigame() : nullptr;
    if (!game)
        return false;
    std::vector<std::shared_ptr<CMMObject>> group;
    game->FindGemGroup(gem, group);
    // The group also holds touching obstacles and pick items, so only gems count: two gems with
    // three obstacles give 2, which is not a match.
    return std::count_if(group.begin(), group.end(),
                         [](const auto& member) { return member->GetClassName() == "CMMGem"; }) > 2;
}

TOVIK_IMPLEMENT_CLASS(CMMGhost, 0) {}

TOVIK_IMPLEMENT_CLASS(CMMIsTileInGroupCondition, 0)
{
    bind.Field("Target tile", &CMMIsTileInGroupCondition::m_TargetTile);
}

} // namespace Tovik
