// The title pieces' gestures and cursor.
#include "title/title_pieces.h"

#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"

#include <limits>

namespace Tovik {

namespace {

std::shared_ptr<CCursor> TitleCursor()
{
    IZull* core = ExternalObjectsLibrary::GetCore();
    return core ? core->GetCursor() : nullptr;
}

} // namespace

bool CTitlePanel::IsOwnerActive() const
{
    std::shared_ptr<CBaseMinigame> owner = m_owner.lock();
    return owner && owner->IsActive();
}

void CTitlePanel::GetExpectedGestures(std::set<int>& gestures)
{
    if (m_gestures == EGestures::None || !IsOwnerActive())
        return;
    gestures.insert(GESTURE_TAP);
    if (m_gestures == EGestures::TapAndDrag)
        gestures.insert(GESTURE_DRAG);
}

void CTitlePanel::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    if (m_cursorType == kTitleCursorNone)
        return;
    if (std::shared_ptr<CCursor> cursor = TitleCursor())
        cursor->SetCursorType(kTitleCursorLayer, uint32_t(m_cursorType));
}

void CTitlePanel::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    if (m_cursorType == kTitleCursorNone)
        return;
    if (std::shared_ptr<CCursor> cursor = TitleCursor())
        cursor->SetImageByName(kTitleCursorLayer, std::string());
}

void CTitleMinigame::StartGame()
{
    // "Active" is saved with the map: a game saved while it played (started before, so no longer a first
    // start) comes back active, and the framework's start then does nothing, so its board is set up here,
    // at its first start after loading, unless the framework's start ran since. A game its map marks as
    // running and that was never started is started by the framework when its map is entered.
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (IsActive() && !IsFinished() && !GetFirstTimeStarted() && !m_setUpSinceLoad && !StartRanSinceLoad() &&
        !(map && map->IsEditorMode())) {
        m_setUpSinceLoad = true;
        EnsureInitialized();
        OnGameStarted();
        return;
    }
    CBaseMinigame::StartGame();
}

float TitleTravelStep(float speed, float dt)
{
    return speed > 0.0f ? speed * dt : std::numeric_limits<float>::infinity();
}

void WarnInstantMoveSpeed(const CBaseMinigame& game, float speed, const char* where)
{
    if (!(speed > 0.0f))
        TOVIK_LOG(&game, LOG_WARNING, where, "'%s': \"move_speed\" is %g; its pieces move at once",
                  game.GetName().c_str(), double(speed));
}

} // namespace Tovik
