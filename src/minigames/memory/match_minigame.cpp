// The match minigame: the click rule (select, deselect, judge the pair), the select effect copied once under
// a widget and replayed, the wrong-pair scenario played on copies aimed at both widgets, and the bindings.
#include "minigames/memory/match_minigame.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <vector>

namespace Tovik {

namespace MatchGame {

// Runs a game of finding the one right pair by clicking widgets. ConnectClicks sends the clicks to
// ObjectSelected, and m_Selected carries the first choice from one click to the next. The second
// click always clears that choice and then deselects, finishes the game or plays the wrong-pair
// reaction. With a proper-match scenario set, the finish waits for its "OnEnd" and comes through
// DelayedFinish; without one it is immediate.
constexpr char kSelectEffectName[] = "__FANCY__SELECT__EFFECT__";
constexpr char kSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// The select panel is hidden by being parked here, so showing it again only takes a new position.
const vec2 kOffScreen{-1000.0f, -1000.0f};

} // namespace MatchGame

CMatchMinigame::CMatchMinigame() = default;
CMatchMinigame::~CMatchMinigame() = default;

void CMatchMinigame::InitGame()
{
    ConnectClicks();
}

void CMatchMinigame::OnGameStarted()
{
    ConnectClicks();
}

void CMatchMinigame::ConnectClicks()
{
    std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.Lock();
    if (!root)
        return;
    std::vector<std::weak_ptr<CWidget>> widgets;
    CollectInSubtreeOfClass(root, widgets);
    // Connected once each: a resumed game does not answer a click twice.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // The list holds weak pointers, so an entry whose widget no longer exists is skipped.
    for (const std::weak_ptr<CWidget>& entry : widgets)
        if (std::shared_ptr<CWidget> widget = entry.lock())
            widget->ConnectTriggerOnce("OnClick", self, "ObjectSelected");
}

void CMatchMinigame::Reset()
{
    HideSelectPanel();
    m_Selected.Reset();
}

void CMatchMinigame::HideSelectPanel()
{
    if (std::shared_ptr<CPanel> panel = m_SelectPanel.Lock())
        panel->SetWorldPosition(MatchGame::kOffScreen);
}

void CMatchMinigame::ObjectSelected(const SEventCallInfo& info, vec2)
{
    if (!IsActive())
        return;
    std::shared_ptr<CWidget> clicked = CastByClassDescriptor<CWidget>(info.sender);
    if (!clicked)
        return;
    std::shared_ptr<CPanel> panel = m_SelectPanel.Lock();
    std::shared_ptr<CWidget> selected = m_Selected.Lock();
    // This is the first click of a pair, or the earlier choice can no longer be locked; either way
    // the clicked widget becomes the selection and nothing is judged.
    if (!selected) {
        m_Selected = clicked;
        if (panel)
            panel->SetWorldPosition(clicked->GetWorldPosition());
        if (!m_SelectSound.empty())
            PlaySound(m_SelectSound);
        ShowSelectEffect(clicked);
        return;
    }
    // The selection is dropped before the outcome is known, so after a wrong pair the next click
    // starts a new one. The local pointer keeps the first widget for the comparison below.
    HideSelectPanel();
    m_Selected.Reset();
    if (selected == clicked)
        return;
    std::shared_ptr<CHierarchyObject2D> first = m_PairElement1.Lock();
    std::shared_ptr<CHierarchyObject2D> second = m_PairElement2.Lock();
    // The order of the clicks does not matter: with the pair A and B, both A then B and B then A
    // match, while A then C is wrong. If either pair reference is empty, no click matches.
    const bool matched =
        first && second &&
        ((selected == first && clicked == second) || (selected == second && clicked == first));
    if (matched) {
        if (!m_ProperSelectSound.empty())
            PlaySound(m_ProperSelectSound);
        if (std::shared_ptr<CScenario> proper = m_ProperMatchScenario.Lock()) {
            // Connected before Play, so that the end cannot be missed however short the scenario
            // is.
            proper->ConnectTriggerOnce("OnEnd", GetSelf(), "DelayedFinish");
            proper->Play();
        } else {
            FinishGame();
        }
        return;
    }
    if (!m_WrongSelectSound.empty())
        PlaySound(m_WrongSelectSound);
    if (std::shared_ptr<CScenario> wrong = m_WrongMatchScenario.Lock()) {
        PlayWrongMatchOn(wrong, selected);
        PlayWrongMatchOn(wrong, clicked);
    }
}

void CMatchMinigame::DelayedFinish()
{
    // The game may have finished in another way while the scenario was playing, and it must not
    // finish twice.
    if (!IsFinished())
        FinishGame();
}

// Each widget gets at most one copy of the effect: it is made on the first selection, becomes a
// child of the widget and is found again by its name later. Without an effect panel or a map,
// nothing is shown.
void CMatchMinigame::ShowSelectEffect(const std::shared_ptr<CWidget>& widget)
{
    std::shared_ptr<CPanel> effect = m_SelectEffectPanel.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!effect || !map)
        return;
    HierarchyObjectPtr copy = widget->FindChild(MatchGame::kSelectEffectName);
    if (!copy) {
        copy = map->Clone(effect, widget);
        if (!copy)
            return;
        copy->SetName(MatchGame::kSelectEffectName);
        // The position is relative to the new parent, so zero places the copy at the widget's own
        // origin wherever the widget stands.
        if (auto placed = CastByClassDescriptor<CHierarchyObject2D>(copy))
            placed->SetPosition(vec2{0.0f, 0.0f});
    }
    // Only scenarios that are direct children of the copy are played; deeper ones are not looked
    // for.
    for (unsigned i = 0; i < copy->GetChildCount(); ++i)
        if (auto scenario = CastByClassDescriptor<CScenario>(copy->GetChildObject(i)))
            scenario->Play();
}

// The scenario set in the field serves as a pattern and is not played itself. Each widget of a
// wrong pair gets its own copy, so both can run at the same time with different targets.
void CMatchMinigame::PlayWrongMatchOn(const std::shared_ptr<CScenario>& scenario,
                                      const std::shared_ptr<CWidget>& widget)
{
    std::shared_ptr<CScenario> copy = scenario->CloneForTarget(GetSelfObject(), widget);
    if (!copy)
        return;
    // A new pair of copies is made for every wrong match, so they have to remove themselves or
    // they would pile up.
    copy->SetAutoDelete(true);
    copy->Play();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMatchMinigame, 0)
{
    bind.Field("Objects Root", &CMatchMinigame::m_ObjectsRoot);
    bind.Field("Select Panel", &CMatchMinigame::m_SelectPanel);
    bind.Field("Select Effect Panel", &CMatchMinigame::m_SelectEffectPanel);
    bind.Field("Proper Match Scenario", &CMatchMinigame::m_ProperMatchScenario);
    bind.Field("Wrong Match Scenario", &CMatchMinigame::m_WrongMatchScenario);
    bind.Field("Select Sound", &CMatchMinigame::m_SelectSound, FIELD_FILE_NAME)
        .FileFilter(MatchGame::kSoundFilter);
    bind.Field("Proper Select Sound", &CMatchMinigame::m_ProperSelectSound, FIELD_FILE_NAME)
        .FileFilter(MatchGame::kSoundFilter);
    bind.Field("Wrong Select Sound", &CMatchMinigame::m_WrongSelectSound, FIELD_FILE_NAME)
        .FileFilter(MatchGame::kSoundFilter);
    bind.Field("Pair Element 1", &CMatchMinigame::m_PairElement1);
    bind.Field("Pair Element 2", &CMatchMinigame::m_PairElement2);
    bind.Field("Selected", &CMatchMinigame::m_Selected, FIELD_EDITOR_1);
    // ConnectClicks and ObjectSelected refer to these two functions by exactly these names.
    bind.Function(MakeFunctionDef("ObjectSelected", &CMatchMinigame::ObjectSelected));
    bind.Function(MakeFunctionDef("DelayedFinish", &CMatchMinigame::DelayedFinish));
}

} // namespace Tovik
