// The hint compass: the arrow's turn towards a hint target (always the short way round), its rest and
// its tremble, and the class's binding block.
#include "game/hud/hint_compass.h"

#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/item.h"
#include "game/items/item_object.h"
#include "game/scene/logic_object.h"
#include "platform/random.h"
#include "reflection/class_binder.h"
#include "scenario/hierarchy_switcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Tovik {

namespace {
// Turns an arrow panel towards a world point and keeps it alive afterwards. PointTo fixes the
// start angle, the signed turn and its duration once; Update then plays them back in three phases:
// turning, resting, trembling. PointToHint only picks the object a record names and passes its
// position on. A new call to PointTo restarts the phases from the arrow's rotation at that moment.
constexpr float kCompassTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kCompassPi = std::numbers::pi_v<float>;
constexpr int kCompassTrembleSteps = 10000;
} // namespace

CHintCompass::CHintCompass() = default;
CHintCompass::~CHintCompass() = default;

float CHintCompass::SignedAngle(const vec2& a, const vec2& b)
{
    const float la = std::sqrt(a.x * a.x + a.y * a.y);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y);
    if (la == 0.0f || lb == 0.0f)
        return 0.0f;
    // Rounding can push the quotient slightly past 1 or -1, where acos would give NaN, hence the
    // clamp.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    // acos gives only 0 to pi, so the sign comes from the cross product. From up (0, -1) to right
    // (1, 0) it is 0 * 0 - (-1) * 1 = 1, which gives +pi/2.
    return a.x * b.y - a.y * b.x < 0.0f ? -angle : angle;
}

void CHintCompass::PointTo(float x, float y)
{
    std::shared_ptr<CPanel> arrow = m_ArrowPanel.Lock();
    if (!arrow)
        return;
    const vec2 d = vec2{x, y} - arrow->GetWorldPosition();
    // The angle is measured from straight up, so an arrow at rotation 0 must be drawn pointing up.
    const float target = SignedAngle(vec2{0.0f, -1.0f}, d);
    m_startAngle = std::fmod(arrow->GetWorldRotation(), kCompassTwoPi);
    // The turn is brought into -pi .. pi both ways, so that the arrow never goes the long way round.
    float turn = std::fmod(target - m_startAngle, kCompassTwoPi);
    // With a start of 350 degrees and a target of 10, the difference is -340, which becomes a
    // clockwise turn of 20.
    if (turn > kCompassPi)
        turn -= kCompassTwoPi;
    else if (turn < -kCompassPi)
        turn += kCompassTwoPi;
    m_turnAngle = turn;
    const float rate = m_RotationSpeed * kCompassTwoPi;
    // At 0.2 circles per second a half turn takes 2.5 seconds. A speed of 0 gives an infinite
    // duration: the fraction in Update then stays 0 and the arrow holds its start angle without
    // ever trembling.
    m_duration = rate != 0.0f ? std::fabs(turn / rate) : std::numeric_limits<float>::infinity();
    m_elapsed = 0.0f;
    m_standStill = m_StandStillTime;
}

void CHintCompass::PointToHint(const std::shared_ptr<SHintData>& record)
{
    if (!record)
        return;
    std::shared_ptr<CHierarchyObject2D> object;
    switch (record->kind) {
    case SHintData::PickUp:
        object = record->pickUpObject;
        break;
    case SHintData::Click:
    case SHintData::TakeFromBox:
        object = record->target;
        break;
    // For an item to be used, the arrow points at the item, not at the object it is used on.
    case SHintData::UseItem:
        object = record->item;
        break;
    case SHintData::Minigame:
        object = record->minigame;
        break;
    case SHintData::HOInstance:
        object = CastByClassDescriptor<CHierarchyObject2D>(record->hoObject);
        break;
    case SHintData::HierarchySwitcher:
    case SHintData::MinigameSwitcher:
        object = record->hierarchySwitcher;
        break;
    case SHintData::ZoomSwitcher:
        object = record->zoomSwitcher;
        break;
    case SHintData::CloseZoom:
        if (std::shared_ptr<CZoomContent> content = CZoomScene::GetActiveZoomContent())
            object = content->GetCloseButton();
        break;
    default:
        break;
    }
    // Kinds without a case above, such as GameMap or UseItemInstance, end here too, and the arrow
    // carries on with what it was doing.
    if (!object)
        return;
    const vec2 position = object->GetWorldPosition();
    PointTo(position.x, position.y);
}

void CHintCompass::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CPanel> arrow = m_ArrowPanel.Lock();
    if (!arrow)
        return;
    if (m_duration > m_elapsed) {
        m_elapsed += dt;
        // The last step uses exactly 1, so a long frame cannot carry the arrow past its target.
        const float fraction = m_elapsed < m_duration ? m_elapsed / m_duration : 1.0f;
        arrow->SetRotation(m_startAngle + m_turnAngle * fraction);
        return;
    }
    // The rest counts down only after the turn is over. A negative m_StandStillTime keeps the
    // first condition true, so trembling never begins.
    if (m_StandStillTime < 0.0f || m_standStill > 0.0f) {
        m_standStill -= dt;
        return;
    }
    const float k = float(RandomNumber() % kCompassTrembleSteps) / float(kCompassTrembleSteps);
    // k lies from 0 to just under 1 and picks a rate between the two limits. With both trembles at
    // 1, k = 0.75 gives -1 + 0.75 * 2 = 0.5 radians per second clockwise.
    const float rate = -m_CounterclockwiseTremble + k * (m_ClockwiseTremble + m_CounterclockwiseTremble);
    if (rate != 0.0f)
        arrow->SetRotation(arrow->GetRotation() + rate * dt);
}

TOVIK_IMPLEMENT_CLASS(CHintCompass, 0)
{
    bind.Field("Arrow panel", &CHintCompass::m_ArrowPanel)
        .Description("Panel which represents compass' arrow");
    bind.Field("Rotation speed", &CHintCompass::m_RotationSpeed)
        .Description("Speed of rotation in full circles per second");
    bind.Field("Stand still time", &CHintCompass::m_StandStillTime)
        .Description("For how long should arrow stand still after pointing in right direction. If negative, "
                     "arrow will stand still forever");
    bind.Field("Clockwise tremble", &CHintCompass::m_ClockwiseTremble)
        .Description("How far should arrow tremble clockwise");
    bind.Field("Counterclockwise tremble", &CHintCompass::m_CounterclockwiseTremble)
        .Description("How far should arrow tremble counterclockwise");
}

} // namespace Tovik
