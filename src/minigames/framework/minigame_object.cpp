// CMinigameObject's gestures, over-cursor, texture copy and pulsing highlight, and its binding block.
#include "minigames/framework/minigame_object.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "game/scene/object_highlight_settings.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <cmath>

namespace Tovik {

namespace {

// Null without an engine, so every caller tests the result before touching the cursor.
std::shared_ptr<CCursor> MinigameObjectCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

} // namespace

CMinigameObject::CMinigameObject() = default;

CMinigameObject::~CMinigameObject()
{
    // The highlight exists only if pulsing was once switched on; the object created it and has to
    // take it out of the graphics itself.
    if (m_highlight)
        RemoveGfxObject(m_highlight);
}

bool CMinigameObject::IsVisibleWithTexture() const
{
    // The texture name is read from CPanel directly, not through the copy, so a piece whose
    // texture was cleared counts as invisible here and as inactive in IsActive.
    return IsVisibleInTree() && !CPanel::GetTextureName().empty();
}

bool CMinigameObject::IsActive() const
{
    return IsVisibleWithTexture() && IsInputEnabled() && IsEnabled();
}

// ---- texture copy ----------------------------------------------------------------------------------------

void CMinigameObject::PostLoad()
{
    CLogicObject::PostLoad();
    // An empty texture does not overwrite the copy, so a "Texture copy" value the object already
    // has survives and RestoreTexture can still use it.
    if (!CPanel::GetTextureName().empty())
        m_TextureCopy = CPanel::GetTextureName();
}

void CMinigameObject::SetTextureName(const std::string& name)
{
    // The copy remembers the last name that was not empty: setting "a" and then an empty name
    // leaves no texture but keeps "a" as the copy.
    CLogicObject::SetTextureName(name);
    if (!name.empty())
        m_TextureCopy = name;
}

const std::string& CMinigameObject::GetTextureNameOrCopy() const
{
    return CPanel::GetTextureName().empty() ? m_TextureCopy : CPanel::GetTextureName();
}

void CMinigameObject::ClearTexture()
{
    CLogicObject::SetTextureName(std::string());
}

void CMinigameObject::RestoreTexture()
{
    // Does nothing while a texture is set, so a newer texture is not replaced by the copy.
    if (CPanel::GetTextureName().empty() && !m_TextureCopy.empty())
        SetTextureName(m_TextureCopy);
}

void CMinigameObject::SetState(int index, bool value)
{
    // Only indexes 0 and 1 exist; any other is ignored here and reads as false in GetState.
    if (index == 0)
        m_state0 = value;
    else if (index == 1)
        m_state1 = value;
}

bool CMinigameObject::GetState(int index) const
{
    if (index == 0)
        return m_state0;
    if (index == 1)
        return m_state1;
    return false;
}

std::shared_ptr<CBaseMinigame> CMinigameObject::FindMinigame() const
{
    // The search starts at the parent and climbs, so the nearest enclosing minigame wins when
    // several are nested.
    for (HierarchyObjectPtr parent = GetParentObject(); parent; parent = parent->GetParentObject())
        if (std::shared_ptr<CBaseMinigame> minigame = CastByClassDescriptor<CBaseMinigame>(parent))
            return minigame;
    return nullptr;
}

// ---- gestures ------------------------------------------------------------------------------------------

void CMinigameObject::GetExpectedGestures(std::set<int>& gestures)
{
    // Fired before the flags are read, so a handler that changes them during this call still
    // affects the gestures offered. The flags only add to the set; entries already in it stay.
    FireTrigger("OnGetExpectedGestures");
    if (m_allowTap)
        gestures.insert(GESTURE_TAP);
    if (m_allowDrag)
        gestures.insert(GESTURE_DRAG);
    if (m_allowGrab)
        gestures.insert(GESTURE_GRAB);
    if (m_allowRotate)
        gestures.insert(GESTURE_ROTATION);
    if (m_allowFirstTouch)
        gestures.insert(GESTURE_FIRST_TOUCH);
}

void CMinigameObject::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    if (m_dragWithOffset) {
        IZull* engine = GetEngine();
        // Without a porting manager the offset the gesture came with is left as it is.
        if (std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr)
            info->offset = porting->GetDragOffset();
    }
    if (m_dragDefaultRenderGroup)
        info->renderLayer = 7;
    m_lastPointerPosition = info->position;
}

void CMinigameObject::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    m_lastPointerPosition = info->position;
    // The position is computed afresh from the pointer each time, so errors do not add up: pointer
    // (300, 200), offset (10, -5) and extra offset (0, -20) put the object at (310, 175).
    if (m_moveWithDrag)
        SetWorldPosition(vec2{info->position.x + info->offset.x + m_extraDragOffset.x,
                              info->position.y + info->offset.y + m_extraDragOffset.y});
}

void CMinigameObject::DragEnd(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    m_lastPointerPosition = info->position;
    // The drop target is recorded even when the object does not move with the drag.
    m_dropTarget = info->dropObject;
    if (m_moveWithDrag)
        SetWorldPosition(vec2{info->position.x + info->offset.x, info->position.y + info->offset.y});
    // Steps through the order until MoveDown returns false; the loop relies on it doing so at the
    // end.
    if (m_autoMoveOnTop)
        while (MoveDown()) {
        }
}

void CMinigameObject::DragCancel(SDragGestureEventInfo*)
{
    // Only the drop target is forgotten; the object stays where the last update put it, so a
    // return to the start is up to the caller.
    m_dropTarget.reset();
}

void CMinigameObject::GrabStart(SGrabGestureEventInfo*)
{
    // Hiding here is paired with showing in GrabEnd or GrabCancel. All three read the same flag,
    // so it must not change during a grab, or the cursor would stay hidden.
    if (!m_hideCursorOnGrab)
        return;
    if (std::shared_ptr<CCursor> cursor = MinigameObjectCursor())
        cursor->SetEntryVisible(kGrabCursorLayer, false);
}

void CMinigameObject::GrabUpdate(SGrabGestureEventInfo* info)
{
    if (info && m_moveWithGrab)
        SetWorldPosition(vec2{info->position.x + info->offset.x, info->position.y + info->offset.y});
}

void CMinigameObject::GrabEnd(SGrabGestureEventInfo* info)
{
    // A grab the end handler keeps in hand keeps the cursor hidden.
    if (!m_hideCursorOnGrab || (info && info->keepGrab))
        return;
    if (std::shared_ptr<CCursor> cursor = MinigameObjectCursor())
        cursor->SetEntryVisible(kGrabCursorLayer, true);
}

void CMinigameObject::GrabCancel(SGrabGestureEventInfo*)
{
    // Unlike GrabEnd, a cancel does not look at keepGrab: the cursor comes back in any case.
    if (!m_hideCursorOnGrab)
        return;
    if (std::shared_ptr<CCursor> cursor = MinigameObjectCursor())
        cursor->SetEntryVisible(kGrabCursorLayer, true);
}

void CMinigameObject::RotateUpdate(SRotateGestureEventInfo* info)
{
    // The angle counts from the start of the gesture, not from the last update: with a start
    // rotation of 90, angles 15 and then 20 give 105 and then 110.
    if (info && m_allowRotate)
        SetWorldRotation(info->startRotation + info->angle);
}

void CMinigameObject::RotateEnd(SRotateGestureEventInfo*)
{
    if (m_allowRotate)
        FireTrigger("OnRotationEnd");
}

void CMinigameObject::RotateCancel(SRotateGestureEventInfo*)
{
    // A cancel fires the same trigger as a normal end and leaves the rotation as it is, so
    // handlers cannot tell the two apart.
    if (m_allowRotate)
        FireTrigger("OnRotationEnd");
}

void CMinigameObject::HandleFirstTouch(SGestureEventRecord* record)
{
    CLogicObject::HandleFirstTouch(record);
    if (record && record->id == GESTURE_FIRST_TOUCH)
        FireEvent("OnFirstTouch");
}

// ---- over-cursor ---------------------------------------------------------------------------------------

void CMinigameObject::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CLogicObject::HandleMouseEnter(from, position);
    // The flag has to be set before UpdateOverCursor, which reads it to choose between showing and
    // clearing.
    m_hovered = true;
    UpdateOverCursor();
}

void CMinigameObject::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CLogicObject::HandleMouseLeave(to, position);
    m_hovered = false;
    UpdateOverCursor();
}

void CMinigameObject::UpdateOverCursor()
{
    // Type 0 means this object leaves the shared cursor layer alone, even on mouse leave.
    if (m_OverCursor == 0)
        return;
    std::shared_ptr<CCursor> cursor = MinigameObjectCursor();
    if (!cursor)
        return;
    // Leaving is handled before the texture test, so an object that lost its texture while hovered
    // still clears its image.
    if (!m_hovered) {
        cursor->SetImageByName(kOverCursorLayer, std::string());
        return;
    }
    if (m_hideOverCursorWithoutTexture && !IsVisibleWithTexture())
        return;
    cursor->SetCursorType(kOverCursorLayer, uint32_t(m_OverCursor));
}

void CMinigameObject::SetOverCursor(int value)
{
    if (value == m_OverCursor)
        return;
    // The old image is cleared while the old type is still known to be different; UpdateOverCursor
    // could not do it for a new value of 0, since it returns at once then. For a non-zero value it
    // shows the new type if the pointer is over the object.
    if (std::shared_ptr<CCursor> cursor = MinigameObjectCursor())
        cursor->SetImageByName(kOverCursorLayer, std::string());
    m_OverCursor = value;
    UpdateOverCursor();
}

// ---- pulsing highlight ---------------------------------------------------------------------------------

void CMinigameObject::SetPulsing(bool on)
{
    if (on == m_pulsing)
        return;
    if (on) {
        // A refused start returns before m_pulsing is set, so a later call can try again once
        // there is a texture or the setting is enabled. Without a settings object pulsing is
        // allowed.
        if (CPanel::GetTextureName().empty())
            return;
        std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
        if (settings && !settings->m_MinigameObject.enabled)
            return;
    }
    m_pulsing = on;
    // The image is created once and then reused; switching off merely hides it. Creation may fail,
    // so m_pulsing can be true without an image, and Update tests both.
    if (m_pulsing && !m_highlight) {
        m_highlight = CreateGfxImage();
        if (m_highlight) {
            m_highlight->SetBlendMode(2);
            m_highlight->SetTextureName(CPanel::GetTextureName());
            m_highlight->SetSize(GetWidth(), GetHeight());
            m_highlight->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    if (m_highlight)
        m_highlight->SetVisible(m_pulsing);
    m_pulsePhase = 0.0f;
}

void CMinigameObject::Update(float dt)
{
    CLogicObject::Update(dt);
    if (!m_pulsing || !m_highlight)
        return;
    float whole = 0.0f;
    // Keeps only the fraction, so the phase runs from 0 up to 1 and starts over: 0.9 plus a dt of
    // 0.25 gives 0.15.
    m_pulsePhase = std::modf(m_pulsePhase + dt, &whole);
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    const float k = settings ? settings->m_MinigameObject.intensity : 1.0f;
    // Over one phase the sine rises from 0 to 1 and falls back, so the factor swings between half
    // of k and k and joins up smoothly in value at the wrap. With k = 0.8 it goes 0.4, 0.8, 0.4.
    const float factor = (std::sin(m_pulsePhase * 3.1415927f) * 0.5f + 0.5f) * k;
    color c = GetColor();
    // Scaling the object's own alpha makes the highlight fade along with the object.
    c.a *= factor;
    m_highlight->SetColor(c);
}

void CMinigameObject::PrepareRender()
{
    CLogicObject::PrepareRender();
    if (!m_renderAfterChildren)
        return;
    // The number is taken after the base class's pass, so it follows any numbers handed out during
    // that pass.
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer())
        SetDrawOrder(uint32_t(renderer->NextDrawOrder()));
}

void CMinigameObject::RefreshDrawOrder(bool changed)
{
    CLogicObject::RefreshDrawOrder(changed);
    if (!m_highlight)
        return;
    // The highlight is a separate image, so it needs its own order number, taken after the
    // object's own refresh.
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer())
        m_highlight->SetOrder(uint32_t(renderer->NextDrawOrder()));
}

void CMinigameObject::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CLogicObject::OnPropertyChanged(field);
    // The highlight does not follow the widget's size by itself; without this it would keep the
    // size it had at creation.
    if (m_highlight && field && (field->GetName() == "Width" || field->GetName() == "Height"))
        m_highlight->SetSize(GetWidth(), GetHeight());
}

TOVIK_IMPLEMENT_CLASS(CMinigameObject, 0)
{
    // The same two names are tested in OnPropertyChanged; a further property handled there belongs
    // in this list too.
    bind.ReactsTo({"Width", "Height"});
    bind.Field("Render after children", &CMinigameObject::m_renderAfterChildren);
    bind.Field("Over cursor", &CMinigameObject::m_OverCursor, FIELD_EDITOR_40);
    bind.Field("Hide over cursor with empty texture", &CMinigameObject::m_hideOverCursorWithoutTexture);
    bind.Field("Auto MOve On Top", &CMinigameObject::m_autoMoveOnTop);
    bind.Field("Position saved", &CMinigameObject::m_savedPosition, FIELD_EDITOR_1);
    bind.Field("Index saved X", &CMinigameObject::m_savedIndexX, FIELD_EDITOR_1);
    bind.Field("Index saved Y", &CMinigameObject::m_savedIndexY, FIELD_EDITOR_1);
    bind.Field("State 0", &CMinigameObject::m_state0, FIELD_EDITOR_1);
    bind.Field("State 1", &CMinigameObject::m_state1, FIELD_EDITOR_1);
    bind.Field("Texture copy", &CMinigameObject::m_TextureCopy, FIELD_EDITOR_1);
    bind.Field("Allow Tap", &CMinigameObject::m_allowTap, FIELD_EDITOR_1);
    bind.Field("Allow Drag", &CMinigameObject::m_allowDrag, FIELD_EDITOR_1);
    bind.Field("Allow Grab", &CMinigameObject::m_allowGrab, FIELD_EDITOR_1);
    bind.Field("Hide cursor on grab", &CMinigameObject::m_hideCursorOnGrab, FIELD_EDITOR_1);
    bind.Field("Move with drag", &CMinigameObject::m_moveWithDrag, FIELD_EDITOR_1);
    bind.Field("Drag with offset", &CMinigameObject::m_dragWithOffset);
    bind.Field("Drag default rendergroup", &CMinigameObject::m_dragDefaultRenderGroup, FIELD_EDITOR_1);
    // The trigger names here must match the strings passed to FireTrigger in the gesture methods.
    bind.Event(MakeTriggerDef<void()>("OnRotationEnd"));
    bind.Event(MakeTriggerDef<void()>("OnGetExpectedGestures"));
    // This one is an event slot whose values come from the action classes, and it is fired with
    // FireEvent rather than FireTrigger.
    bind.EventSlot("OnFirstTouch").Values(&MakeActionClassList);
}

} // namespace Tovik
