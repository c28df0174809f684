// The cursor animation action.
#include "logic/actions/cursor_animation_action.h"

#include "core/zull.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "logic/logic_binding.h"
#include "logic/logic_game.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"

namespace Tovik {

namespace {

// Null both when there is no engine and when the engine has no cursor, so callers test one pointer
// and skip the cursor step.
std::shared_ptr<CCursor> EngineCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

// The follower may be placed when there is no inventory bar or the hand holds nothing attached or dragged.
bool FollowerMayMove()
{
    ILogicItems* items = LogicItems();
    return !items || items->HandAllowsFollower();
}

// Without logic items the request is simply dropped; nothing remembers it for later.
void SetRightClickDrop(bool allowed)
{
    if (ILogicItems* items = LogicItems())
        items->SetRightClickDrop(allowed);
}

} // namespace

CPlayCursorAnimationAction::CPlayCursorAnimationAction() = default;
CPlayCursorAnimationAction::~CPlayCursorAnimationAction() = default;

// The pointer position is written straight into the follower's world position. When there is no
// input, or the hand holds an attached or dragged item, the follower stays where it was last put.
void CPlayCursorAnimationAction::PlaceFollower(CWidget& follower) const
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (input && FollowerMayMove())
        follower.SetWorldPosition(input->GetPointerPosition());
}

bool CPlayCursorAnimationAction::Execute()
{
    // The target is checked before anything is touched, so a failed start leaves nothing for
    // ShowCursor to undo.
    std::shared_ptr<CScenario> scenario = m_Target.Lock();
    if (!scenario)
        return false;
    if (std::shared_ptr<CCursor> cursor = EngineCursor())
        cursor->SetEntryVisible(kCursorLayer, false);
    // The scenario finds the function by its published name, so this string and the one bound at
    // the end of the file must change together.
    scenario->ConnectTriggerOnce("OnEnd", GetSelf(), "ShowCursor");
    if (GetObjectWord() & kReverseAnimation)
        scenario->PlayBackward();
    else
        scenario->PlayForward();
    m_Playing = true;
    // The follower is placed once here even when m_FollowTheCursor is off; it then stays at the
    // spot where the pointer was at the start, since only Update moves it again.
    if (std::shared_ptr<CWidget> follower = m_CursorFollowingWidget.Lock()) {
        follower->MakeVisible();
        PlaceFollower(*follower);
    }
    if (m_BlockItemDrop)
        SetRightClickDrop(false);
    if (m_BlockScreen)
        if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
            filter->AddDeniedClass("CWidget", kFilterLayer);
    // The saved layers run parallel to m_AffectedObjects. On a first run with three objects on
    // layers 3 and 5 and the middle one gone, the result is {3, 7, 5}: an object that does not
    // resolve keeps its slot, so the indexes still match when ShowCursor restores them.
    m_savedLayers.resize(m_AffectedObjects.size(), kDefaultSavedLayer);
    for (size_t i = 0; i < m_AffectedObjects.size(); ++i) {
        if (std::shared_ptr<CHierarchyObject2D> object = m_AffectedObjects[i].Lock()) {
            m_savedLayers[i] = object->GetRenderLayer();
            object->SetRenderLayer(kLiftedRenderLayer);
        }
    }
    return true;
}

void CPlayCursorAnimationAction::ShowCursor()
{
    // Held: restoring the objects may run code that drops the last other owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Cleared before the rest so that Update no longer places the follower once it is being
    // hidden.
    m_Playing = false;
    if (std::shared_ptr<CCursor> cursor = EngineCursor())
        cursor->RemoveEntry(kCursorLayer);
    if (std::shared_ptr<CWidget> follower = m_CursorFollowingWidget.Lock())
        follower->Hide();
    if (m_BlockItemDrop)
        SetRightClickDrop(true);
    if (m_BlockScreen)
        if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
            filter->ClearEntry(kFilterLayer);
    // The list may have changed size since Execute, so only indexes present in both are restored:
    // three saved layers and two objects restore two. Before a first Execute nothing is saved, and
    // the loop does not run.
    const size_t count = std::min(m_savedLayers.size(), m_AffectedObjects.size());
    for (size_t i = 0; i < count; ++i)
        if (std::shared_ptr<CHierarchyObject2D> object = m_AffectedObjects[i].Lock())
            object->SetRenderLayer(m_savedLayers[i]);
}

void CPlayCursorAnimationAction::Update(float dt)
{
    CActionLogic::Update(dt);
    if (!m_Playing || !m_FollowTheCursor)
        return;
    if (std::shared_ptr<CWidget> follower = m_CursorFollowingWidget.Lock())
        PlaceFollower(*follower);
}

// ShowCursor is not connected here, because the probe hides no cursor, blocks no input and lifts
// no layers that would have to be put back.
bool CPlayCursorAnimationAction::ProbeExecute()
{
    std::shared_ptr<CScenario> scenario = m_Target.Lock();
    if (!scenario)
        return false;
    scenario->FirePlayAndEndEvents();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CPlayCursorAnimationAction, 0)
{
    bind.Field("Target", &CPlayCursorAnimationAction::m_Target);
    bind.Field("Cursor Following widget", &CPlayCursorAnimationAction::m_CursorFollowingWidget);
    bind.Field("Follow the cursor", &CPlayCursorAnimationAction::m_FollowTheCursor);
    bind.Field("Block Item Drop", &CPlayCursorAnimationAction::m_BlockItemDrop);
    bind.Field("Block screen", &CPlayCursorAnimationAction::m_BlockScreen);
    bind.Flag("Reverse Animation", CPlayCursorAnimationAction::kReverseAnimation);
    bind.Field("Affected Objects", &CPlayCursorAnimationAction::m_AffectedObjects);
    bind.Field("Playing", &CPlayCursorAnimationAction::m_Playing).Flags(FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("ShowCursor", &CPlayCursorAnimationAction::ShowCursor));
}

} // namespace Tovik
