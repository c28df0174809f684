// Set-state, activate, deactivate, show and hide actions.
#include "logic/actions/state_actions.h"

#include "core/mistake_text.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "logic/logic_game.h"
#include "platform/log.h"
#include "reflection/property.h"
#include "widgets/edit_box.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Tovik {

namespace {

using WidgetList = std::vector<std::shared_ptr<CWidget>>;

// The widgets of the list that resolve, in order; anySet tells whether some entry was set at all.
WidgetList ResolveTargets(std::vector<reference_ptr<CWidget>>& targets, bool& anySet)
{
    WidgetList widgets;
    anySet = false;
    for (auto& target : targets) {
        // An entry that was never set is skipped without touching anySet, while a set entry whose
        // widget is gone still counts. A list of one unset and one gone entry gives no widgets but
        // anySet true; a list of unset entries alone gives anySet false.
        if (target.IsNull())
            continue;
        anySet = true;
        if (std::shared_ptr<CWidget> widget = target.Lock())
            widgets.push_back(std::move(widget));
    }
    return widgets;
}

// Activate and deactivate: each set entry gets the step (the gone ones nothing); no entry set: the owner.
bool ApplyToTargetsOrOwner(const CActionLogic& action, std::vector<reference_ptr<CWidget>>& targets,
                           void (*step)(const std::shared_ptr<CWidget>&))
{
    bool anySet = false;
    // The returned list holds strong references for the whole loop, so a step that drops a widget
    // from the tree cannot free one that is still to come. anySet is filled before the loop starts
    // and may be read after it.
    for (const auto& widget : ResolveTargets(targets, anySet))
        step(widget);
    // With some entry set the result is true even when all the set widgets are gone, and the owner
    // is then left as it is.
    if (anySet)
        return true;
    std::shared_ptr<CWidget> owner = action.FindOwner();
    if (!owner)
        return false;
    step(owner);
    return true;
}

// Chooses its targets as ApplyToTargetsOrOwner does but changes nothing. One match in the list is
// enough for a yes.
bool ActivationProbe(const CActionLogic& action, std::vector<reference_ptr<CWidget>>& targets)
{
    // A game object or a hidden-object item is a target of the activation hint.
    ILogicScene* scene = LogicScene();
    ILogicHiddenObjects* scenes = LogicHiddenObjects();
    bool anySet = false;
    for (const auto& widget : ResolveTargets(targets, anySet))
        if ((scenes && scenes->IsHiddenObjectItem(widget)) || (scene && scene->IsGameObject(widget)))
            return true;
    // A list with a set entry but no match is a final no; the owner is asked only when no entry is
    // set. For the owner only the game-object question is put, not the hidden-object one.
    if (anySet)
        return false;
    std::shared_ptr<CWidget> owner = action.FindOwner();
    return owner && scene && scene->IsGameObject(owner);
}

void SetWidgetActive(const std::shared_ptr<CWidget>& widget, bool active)
{
    if (!widget)
        return;
    // Hidden-object items, game objects and item owners take their own steps.
    if (ILogicHiddenObjects* scenes = LogicHiddenObjects(); scenes && scenes->SetObjectActive(widget, active))
        return;
    // The order matters: the first service that answers true has done the whole step, and the
    // plain widget switch below is reached only when neither took the widget.
    if (ILogicScene* scene = LogicScene(); scene && scene->SetObjectActive(widget, active))
        return;
    // An edit box has its own active switch. Other widgets hold the opposite flag, so active true
    // becomes SetNoInput(false).
    if (auto editBox = CastByClassDescriptor<CEditBox>(widget))
        editBox->SetActive(active);
    else
        widget->SetNoInput(!active);
}

// A new action made in an editor-mode hierarchy starts with one empty target entry.
void GiveEditorTargetEntry(CActionLogic& action, bool loading)
{
    if (loading)
        return;
    std::shared_ptr<CHierarchy> owner = action.GetOwner();
    if (!owner || !owner->IsEditorMode())
        return;
    // The list is reached by its bound name, so the class record of each action that wants this
    // entry must bind a field called "Target"; without one nothing is resized.
    if (std::shared_ptr<IProperty> property = action.FindProperty("Target", ""))
        property->ResizeElements(1);
}

// Show and hide: the widgets that resolve, else the owner when the class's rule allows it.
WidgetList CollectShown(const CActionLogic& action, std::vector<reference_ptr<CWidget>>& targets, bool hide)
{
    bool anySet = false;
    WidgetList widgets = ResolveTargets(targets, anySet);
    // The two rules part when entries are set but all their widgets are gone: show then has anySet
    // true and keeps an empty list, while hide sees the empty list and falls back to the owner.
    // With only unset entries both use the owner.
    const bool useOwner = hide ? widgets.empty() : !anySet;
    if (useOwner) {
        reference_ptr<CWidget> unset;
        // A null answer adds nothing, so the list stays empty and Execute of show or hide returns
        // false.
        if (std::shared_ptr<CWidget> owner = action.ResolveTargetOrOwner(unset))
            widgets.push_back(std::move(owner));
    }
    return widgets;
}

} // namespace

void ActivateWidget(const std::shared_ptr<CWidget>& widget)
{
    SetWidgetActive(widget, true);
}

void DeactivateWidget(const std::shared_ptr<CWidget>& widget)
{
    SetWidgetActive(widget, false);
}

// ---- CSetStateAction -----------------------------------------------------------------------------------

bool CSetStateAction::Execute()
{
    std::shared_ptr<CHierarchyObject> element = CastByClassDescriptor<CHierarchyObject>(m_Target.Lock());
    ILogicScene* scene = LogicScene();
    if (!element || !scene)
        return false;
    // Only the answer 1 counts as success; any other number from the scene makes the action return
    // false.
    return scene->SetElementState(element, m_State, m_ResizeAfterChange) == 1;
}

bool CSetStateAction::ProbeTest()
{
    // Asks only whether the target resolves. Neither the scene nor the state name is looked at, so
    // the probe can say yes where Execute returns false.
    return m_Target.Lock() != nullptr;
}

void CSetStateAction::PostLoad()
{
    CActionLogic::PostLoad();
    // The element of a map loaded later is not found here; one of this map is, with its states, which
    // are objects inside it.
    std::shared_ptr<CHierarchyObject> element = CastByClassDescriptor<CHierarchyObject>(m_Target.Lock());
    ILogicScene* scene = LogicScene();
    std::vector<std::string> names;
    if (!element || !scene || !scene->GetElementStateNames(element, names))
        return;
    // The comparison is exact, so a name that differs only in letter case counts as missing.
    if (std::find(names.begin(), names.end(), m_State) != names.end())
        return;
    std::string list;
    // The separator goes before each name but the first: the names A and B give "A, B".
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // This only reports: m_State keeps its value and the load goes on. An action without an owning
    // hierarchy is reported with an empty source name.
    TOVIK_LOG(this, LOG_WARNING, "CSetStateAction::PostLoad", "%s",
              FormatMistake({owner ? owner->LoadSourceName() : "", GetName(), GetClassName(), "State"},
                            "it names the state \"" + m_State + "\", which '" + element->GetName() + "' (" +
                                element->GetClassName() +
                                ") does not have, so the action changes nothing; its "
                                "states are: " +
                                list,
                            GuideSection::kElementStates)
                  .c_str());
}

void CSetStateAction::ClearResizeAfterChange()
{
    if (GetClassName() != "CSetStateAction")
        return;
    if (std::shared_ptr<IProperty> property = FindProperty("Resize after change", ""))
        property->SetBool(false);
}

TOVIK_IMPLEMENT_CLASS(CSetStateAction, 0)
{
    // StatesSetInGame in the scene conditions looks up "Target" and "State" by these names in the
    // maps' field texts, and reads a missing "State" as "Default", the member's initial value. A
    // change of a name or of that initial value must be made there too.
    bind.Field("Target", &CSetStateAction::m_Target);
    // ClearResizeAfterChange finds the property by this exact name and does nothing when the names
    // differ.
    bind.Field("Resize after change", &CSetStateAction::m_ResizeAfterChange);
    bind.Field("State", &CSetStateAction::m_State, FIELD_EDITOR_40);
}

// ---- CWidgetTargetsAction, CActivateAction, CDeactivateAction ----------------------------------------

void CWidgetTargetsAction::OnCreated(bool loading)
{
    CActionLogic::OnCreated(loading);
    GiveEditorTargetEntry(*this, loading);
}

bool CInputSwitchAction::Execute()
{
    return ApplyToTargetsOrOwner(*this, m_Targets, Activates() ? &ActivateWidget : &DeactivateWidget);
}

bool CInputSwitchAction::ProbeTest()
{
    // Activates() plays no part here, so an activate and a deactivate action with the same targets
    // give the same answer.
    return ActivationProbe(*this, m_Targets);
}

TOVIK_IMPLEMENT_CLASS(CActivateAction, 0)
{
    bind.Field("Target", &CActivateAction::m_Targets);
}

TOVIK_IMPLEMENT_CLASS(CDeactivateAction, 0)
{
    bind.Field("Target", &CDeactivateAction::m_Targets);
}

// ---- CShowAction, CHideAction --------------------------------------------------------------------------

void CVisibilityAction::StartFade(const std::shared_ptr<CWidget>& widget)
{
    if (FadesIn())
        widget->FadeIn(m_FadeTime);
    else
        widget->FadeOut(m_FadeTime);
    // The fade is a step of the story: a save taken while it runs keeps the widget as the fade leaves it,
    // and this action with the fade's end owed.
    widget->KeepFadeEndInSaves();
    // Weak references, so the list does not keep a widget alive. The entry is added before the
    // movement is noted, so IsMovementUnderWay can already find this widget.
    m_faded.push_back(widget);
    NoteMovementUnderWay();
}

bool CVisibilityAction::IsMovementUnderWay() const
{
    // A widget that has died counts as finished. Nothing is removed here; the list is emptied by
    // the next Execute that finds widgets.
    for (const auto& faded : m_faded)
        if (std::shared_ptr<CWidget> widget = faded.lock(); widget && widget->IsFading())
            return true;
    return false;
}

void CVisibilityAction::FireMovementEnd()
{
    // !FadesIn() gives the same hide argument that each Execute passes: false for show, true for
    // hide. m_faded is not consulted, so the events go to the widgets that resolve now, even if
    // the last run did not fade them.
    for (const auto& widget : CollectShown(*this, m_Targets, !FadesIn()))
        widget->FireFadeEnd(FadesIn());
}

bool CShowAction::Execute()
{
    WidgetList widgets = CollectShown(*this, m_Targets, false);
    // Returning before the clear below keeps the widgets of the last run, so their running fades
    // still count as movement.
    if (widgets.empty())
        return false;
    m_faded.clear();
    for (const auto& widget : widgets) {
        if (!DoesFade()) {
            widget->MakeVisible();
            continue;
        }
        // A hidden widget that is not in a fade starts from alpha 0, so it does not appear at full
        // strength first. A visible or fading one keeps its alpha: one that is halfway through
        // fading out turns back from there without a jump. Red, green and blue are kept.
        if (!widget->IsVisibleInTree() && !widget->IsFading()) {
            color c = widget->GetColor();
            c.a = 0.0f;
            widget->SetColor(c);
        }
        StartFade(widget);
    }
    return true;
}

bool CShowAction::ProbeTest()
{
    // Uses the same choice of widgets as Execute, so the answer is yes just where Execute would
    // find something to show.
    return !CollectShown(*this, m_Targets, false).empty();
}

TOVIK_IMPLEMENT_CLASS(CShowAction, 0)
{
    bind.Field("Target", &CShowAction::m_Targets);
    // Stored as a bit of the object word, not as a member; DoesFade reads the same bit.
    bind.Flag("Do fade", CShowAction::kDoFade);
    bind.Field("Fade time", &CShowAction::m_FadeTime);
}

bool CHideAction::Execute()
{
    WidgetList widgets = CollectShown(*this, m_Targets, true);
    if (widgets.empty())
        return false;
    m_faded.clear();
    for (const auto& widget : widgets) {
        // Only faded widgets enter m_faded. After a plain Hide the list stays empty, so
        // IsMovementUnderWay answers false.
        if (DoesFade())
            StartFade(widget);
        else
            widget->Hide();
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CHideAction, 0)
{
    bind.Field("Target", &CHideAction::m_Targets);
    bind.Flag("Do fade", CHideAction::kDoFade);
    bind.Field("Fade time", &CHideAction::m_FadeTime);
}

} // namespace Tovik
