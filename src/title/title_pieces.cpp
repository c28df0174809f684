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

// The link is weak, so a piece that outlives its minigame simply counts as inactive.
bool CTitlePanel::IsOwnerActive() const
{
    std::shared_ptr<CBaseMinigame> owner = m_owner.lock();
    return owner && owner->IsActive();
}

// Asks the owner on every call, so a piece starts and stops taking gestures with its game without
// being told. It only adds to the set and leaves what is already there.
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
    // The same test as on entering: a piece that never set the cursor must not change the layer on
    // leaving.
    if (m_cursorType == kTitleCursorNone)
        return;
    if (std::shared_ptr<CCursor> cursor = TitleCursor())
        cursor->SetImageByName(kTitleCursorLayer, std::string());
}

float TitleTravelStep(float speed, float dt)
{
    // At speed 200 a frame of 0.016 s gives 3.2 units. At 0 or below the step is infinite, so a
    // caller's "distance <= step" test holds at once.
    return speed > 0.0f ? speed * dt : std::numeric_limits<float>::infinity();
}

void WarnInstantMoveSpeed(const CBaseMinigame& game, float speed, const char* where)
{
    // Written as a negation to match TitleTravelStep exactly; a NaN speed also fails the
    // comparison and is logged.
    if (!(speed > 0.0f))
        TOVIK_LOG(&game, LOG_WARNING, where, "'%s': \"move_speed\" is %g; its pieces move at once",
                  game.GetName().c_str(), double(speed));
}

} // namespace Tovik
