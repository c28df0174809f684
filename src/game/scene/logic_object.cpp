// The logic object's enter, leave and load steps with the first-time mark, and the game object's input,
// glimmer and activity answers, with both classes' binding blocks.
#include "game/scene/logic_object.h"

#include "game/game_rooms.h"
#include "game/scene/comment.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/save_as_played.h"
#include "logic/actions/action_logic.h"
#include "logic/logic_game.h"
#include "reflection/class_binder.h"
#include "reflection/property.h"

namespace Tovik {

CLogicObject::CLogicObject()
{
    SetObjectWord(GetObjectWord() | kFirstEnterLeave);
}

CLogicObject::~CLogicObject() = default;

void CLogicObject::MarkOwnerEntered() const
{
    if (std::shared_ptr<CHierarchy> owner = GetOwner())
        owner->MarkEntered();
}

void CLogicObject::Enter()
{
    CPanel::Enter();
    if (IsFirstEnterLeave()) {
        MarkOwnerEntered();
        // The enter a save where the player stood was written after has shown the first-time list
        // already; it is not played again for the same visit.
        if (m_firstEnterShown)
            m_firstEnterShown = false;
        else {
            // Nothing fires the first-time list again after a restart: what it asks stays to be asked.
            CStoryOwnListScope storyOwn;
            FireEvent("OnFirstEnter");
        }
    }
    FireEvent("OnEnter");
}

void CLogicObject::Leave()
{
    CPanel::Leave();
    if (IsFirstEnterLeave()) {
        FireEvent("OnFirstLeave");
        SetObjectWord(GetObjectWord() & ~kFirstEnterLeave);
        // Written again through the property, so the change is announced like an edit.
        if (std::shared_ptr<IProperty> mark = FindProperty("FirstEnterLeave", ""))
            mark->SetBool(false);
    }
    FireEvent("OnLeave");
}

void CLogicObject::PostLoad()
{
    CPanel::PostLoad();
    if (!IsFirstEnterLeave())
        MarkOwnerEntered();
    else
        // Saved during the first visit, before any leave cleared the mark: the visit's enter ran
        // "OnFirstEnter" before the save.
        m_firstEnterShown = IsReadBackFromPlay(*this);
}

bool CLogicObject::IsInCurrentScene() const
{
    HierarchyObjectPtr zoom = FindZoomContentAbove();
    return zoom && zoom == GameHud().GetActiveZoomContent();
}

TOVIK_IMPLEMENT_CLASS(CLogicObject, 0)
{
    bind.Group("Logic");
    bind.EventSlot("OnEnter").Values(&MakeActionClassList);
    bind.EventSlot("OnFirstEnter").Values(&MakeActionClassList);
    bind.EventSlot("OnLeave").Values(&MakeActionClassList);
    bind.EventSlot("OnFirstLeave").Values(&MakeActionClassList);
    bind.Group("");
    bind.Flag("FirstEnterLeave", CLogicObject::kFirstEnterLeave).Flags(FIELD_EDITOR_1);
}

CGameObject::CGameObject() = default;
CGameObject::~CGameObject() = default;

bool CGameObject::IsActive() const
{
    return IsVisibleInTree() && !GetNoInput() && IsEnabled();
}

bool CGameObject::TriggerUse(const std::shared_ptr<CHierarchyObject>& item)
{
    // Only an item instance is used this way; it is marked as the one in use while the event runs.
    IGameItems& items = GameItems();
    if (!items.SetItemInstanceInUse(item, true))
        return false;
    // A hint probe only asks whether an action would run: the comments shown stay.
    if (!IsHintProbeMode())
        CComment::HideAllComments();
    const bool ran = FireEvent("OnUseItem");
    items.SetItemInstanceInUse(item, false);
    return ran;
}

void CGameObject::NotifyHintSystem()
{
    if (ILogicHud* hud = LogicHud())
        hud->RefreshHints();
}

void CGameObject::EnableGlimmering(bool enable)
{
    SetObjectWord(enable ? (GetObjectWord() & ~kNoGlimmering) : (GetObjectWord() | kNoGlimmering));
}

TOVIK_IMPLEMENT_CLASS(CGameObject, 0)
{
    bind.Group("Logic");
    bind.Flag("No glimmering", CGameObject::kNoGlimmering);
}

void CGameObject::UseItemOrClick(const std::shared_ptr<CItem>& item)
{
    if (item) {
        GameItems().UseSelectedItemOnObject(item, std::static_pointer_cast<CGameObject>(GetSelf()));
        return;
    }
    const vec2 at{0.0f, 0.0f};
    HandleMouseClick(kClickLeft, &at);
}

} // namespace Tovik
