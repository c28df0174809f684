// The crossed wires minigame: the elements' counts and cross-fades, the switches' input gate, and the game's
// linking, solution test, over-limit reset and skip, with the binding blocks.
#include "minigames/locks/crossed_wires_minigame.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "scenario/scenario.h"

namespace Tovik {

namespace CrossedWiresMinigame {
namespace {
// Serves both the search for an existing child and the creation of a new one, so a panel placed in
// the map under this name is used instead of a created one.
constexpr char kFadePanelName[] = "FadeTexture";
constexpr char kFadeEnd[] = "FadeEnd";
constexpr char kScenarioFinished[] = "ScenarioFinished";
constexpr int32_t kLeftButton = 1;
} // namespace
} // namespace CrossedWiresMinigame

// ---- CCrossedWiresMGElement ---------------------------------------------------------------------------

CCrossedWiresMGElement::CCrossedWiresMGElement() = default;
CCrossedWiresMGElement::~CCrossedWiresMGElement() = default;

// The picture's index is the number of active connections, so entry 0 shows the unconnected
// element.
void CCrossedWiresMGElement::ShowFirstState()
{
    SetTextureName(m_StateTextures.empty() ? std::string() : m_StateTextures[0]);
}

void CCrossedWiresMGElement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (field && field->GetName() == "State Textures")
        ShowFirstState();
}

// The fade panel is a child lying over the element: it carries the outgoing picture while the
// element itself fades in with the new one.
void CCrossedWiresMGElement::PrepareFadePanel()
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    // InitGame may run more than once; an element that already has its panel keeps it.
    if (!map || map->IsEditorMode() || m_fadePanel)
        return;
    HierarchyObjectPtr self = GetSelfObject();
    m_fadePanel = CastByClassDescriptor<CPanel>(FindChild(CrossedWiresMinigame::kFadePanelName));
    if (!m_fadePanel) {
        m_fadePanel = CastByClassDescriptor<CPanel>(
            map->CreateObjectByClassName(CrossedWiresMinigame::kFadePanelName, "CPanel", self));
        // Without a panel the element still works: CrossFade then swaps the picture at once and
        // counts no fade.
        if (!m_fadePanel)
            return;
        if (std::shared_ptr<IProperty> mode = m_fadePanel->FindProperty("Alpha Blend Mode", ""))
            mode->SetInt(1);
        // Alpha 0 keeps the new panel from covering the element before the first cross-fade.
        m_fadePanel->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        m_fadePanel->SetWidth(GetWidth());
        m_fadePanel->SetHeight(GetHeight());
        m_fadePanel->MakeVisible();
        m_fadePanel->SetPosition(vec2{0.0f, 0.0f});
    }
    // Made for a found panel as well as a created one. This trigger is what leads to FadeEnd, and
    // so to the end of each counted fade.
    m_fadePanel->ConnectTriggerOnce("OnFadeOutFinished", self, CrossedWiresMinigame::kFadeEnd);
}

// Shows the change of a count that the caller has already stored. Nothing here alters the count.
void CCrossedWiresMGElement::CrossFade(uint32_t from, uint32_t to)
{
    // A count without a picture changes nothing on screen and starts no fade. The limit is tested
    // in FadeEnd, so exceeding it is noticed only if the list also has a picture for the count
    // above it: a limit of 2 needs entries 0 to 3.
    if (from >= m_StateTextures.size() || to >= m_StateTextures.size() || m_StateTextures[to].empty())
        return;
    if (m_fadePanel) {
        // The old picture goes onto the panel at full alpha and fades out, while the element takes
        // the new one at alpha 0 and fades in over the same time.
        m_fadePanel->SetTextureName(m_StateTextures[from]);
        m_fadePanel->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        m_fadePanel->MakeVisible();
        m_fadePanel->FadeOut(m_FadeTime);
        SetTextureName(m_StateTextures[to]);
        SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        FadeIn(m_FadeTime);
    } else {
        SetTextureName(m_StateTextures[to]);
    }
    // The fade panel's fade-out ends the cross-fade: it is counted only when that panel exists.
    if (std::shared_ptr<CCrossedWiresMinigame> game = m_game.lock(); game && m_fadePanel)
        game->FadeStarted();
}

// The count may pass the limit here: with a limit of 2 a third connection stores 3 and fades to
// picture 3, and FadeEnd deals with the excess afterwards.
void CCrossedWiresMGElement::Connect()
{
    const uint32_t old = m_ActiveConnections;
    m_ActiveConnections = old + 1;
    CrossFade(old, old + 1);
}

void CCrossedWiresMGElement::Disconnect()
{
    // The switches never take off more than they put on; a count at 0 stays there.
    if (m_ActiveConnections == 0)
        return;
    const uint32_t old = m_ActiveConnections;
    m_ActiveConnections = old - 1;
    CrossFade(old, old - 1);
}

// Runs when the panel's fade-out is over. An exceeded limit is reported to the game first and the
// end of the fade last, because FadeEnded decides by the pending reset and the running scenarios
// whether the board is reset now or later.
void CCrossedWiresMGElement::FadeEnd()
{
    std::shared_ptr<CRttiClass> keep = GetSelf();
    std::shared_ptr<CCrossedWiresMinigame> game = m_game.lock();
    if (m_ActiveConnections > m_MaxActiveConnections) {
        if (game)
            game->RequestReset();
        if (std::shared_ptr<CScenario> scenario = m_MaxExceededScenario.Lock()) {
            if (game) {
                // The scenario is announced and its end connected before it plays, so even one
                // that ends at once is counted correctly.
                game->ScenarioStarted();
                scenario->ConnectTriggerOnce("OnEnd", game, CrossedWiresMinigame::kScenarioFinished);
            }
            scenario->PlayForward();
        }
    }
    // Comes last since it may reset the board, which sets this element's count to 0, or finish the
    // game.
    if (game)
        game->FadeEnded();
}

// ---- CCrossedWiresMGButton ----------------------------------------------------------------------------

CCrossedWiresMGButton::CCrossedWiresMGButton() = default;
CCrossedWiresMGButton::~CCrossedWiresMGButton() = default;

// Closed during fades and scenarios, so no switch can change a count while the board is still
// showing the previous move or waiting for its reset. A switch without a game stays closed too.
bool CCrossedWiresMGButton::IsInputOpen() const
{
    std::shared_ptr<CCrossedWiresMinigame> game = m_game.lock();
    return game && game->IsActive() && game->GetRunningFades() == 0 && game->GetRunningScenarios() == 0;
}

void CCrossedWiresMGButton::GetExpectedGestures(std::set<int>& gestures)
{
    if (!IsInputOpen())
        return;
    gestures.insert(GESTURE_PRESS);
    gestures.insert(GESTURE_TAP);
}

void CCrossedWiresMGButton::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    if (IsInputOpen() && key == CrossedWiresMinigame::kLeftButton)
        CCheckbox::HandleMouseButtonDown(key, position);
}

void CCrossedWiresMGButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    // Asked again at the click, since the gate may have closed after the press.
    if (!IsInputOpen())
        return;
    std::shared_ptr<CRttiClass> keep = GetSelf();
    // The base class decides whether the click toggles the box, so the state is compared before
    // and after the call.
    const bool wasChecked = IsChecked();
    CCheckbox::HandleMouseClick(kind, position);
    // Only a click that toggled the box moves the wires, so every count stays the number of its checked
    // switches.
    if (IsChecked() != wasChecked)
        ApplyToElements();
}

void CCrossedWiresMGButton::HandleGestureEnd(SGestureEventRecord* record)
{
    if (!IsInputOpen()) {
        CCheckbox::HandleGestureCancel(record); // the press shows released, the box stays as it is
        return;
    }
    // Keeps the switch alive through the base class's handling, as its members are still used
    // afterwards.
    std::shared_ptr<CRttiClass> keep = GetSelf();
    const bool wasChecked = IsChecked();
    CCheckbox::HandleGestureEnd(record);
    if (IsChecked() != wasChecked)
        ApplyToElements();
}

// The box already has its new state here: checked adds one connection to each listed element,
// unchecked takes one off.
void CCrossedWiresMGButton::ApplyToElements()
{
    for (reference_ptr<CCrossedWiresMGElement>& entry : m_ConnectedElements)
        if (std::shared_ptr<CCrossedWiresMGElement> element = entry.Lock()) {
            if (IsChecked())
                element->Connect();
            else
                element->Disconnect();
        }
    // Judged only after the whole list is done, so a half-applied move cannot count as a solution.
    // The fades of this move are running by then, which lets CheckSolution put off the finish.
    if (std::shared_ptr<CCrossedWiresMinigame> game = m_game.lock())
        game->CheckSolution();
}

// ---- CCrossedWiresMinigame ----------------------------------------------------------------------------

CCrossedWiresMinigame::CCrossedWiresMinigame() = default;
CCrossedWiresMinigame::~CCrossedWiresMinigame() = default;

void CCrossedWiresMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    InitGame();
}

// Can be repeated: both lists are emptied and collected afresh. They hold weak references, so each
// later use has to lock an entry and skip it when it is gone.
void CCrossedWiresMinigame::InitGame()
{
    std::shared_ptr<CCrossedWiresMinigame> self = CastByClassDescriptor<CCrossedWiresMinigame>(GetSelf());
    if (!self)
        return;
    m_buttons.clear();
    CollectInSubtreeOfClass(std::static_pointer_cast<CHierarchyObject>(self), m_buttons);
    for (const std::weak_ptr<CCrossedWiresMGButton>& entry : m_buttons)
        if (std::shared_ptr<CCrossedWiresMGButton> button = entry.lock())
            button->SetGame(self);
    m_elements.clear();
    CollectInSubtreeOfClass(std::static_pointer_cast<CHierarchyObject>(self), m_elements);
    for (const std::weak_ptr<CCrossedWiresMGElement>& entry : m_elements)
        if (std::shared_ptr<CCrossedWiresMGElement> element = entry.lock()) {
            element->SetGame(self);
            element->PrepareFadePanel();
        }
}

// Solved means that every element's count equals its limit exactly. With limits 2 and 1, the
// counts 2 and 1 win while 2 and 0 or 3 and 1 do not. Which switches produced the counts is not
// asked, so a combination other than the one marked for the solution wins as well.
void CCrossedWiresMinigame::CheckSolution()
{
    // Cleared first, so the early return below leaves a board that was solved before as unsolved.
    m_solved = false;
    for (const std::weak_ptr<CCrossedWiresMGElement>& entry : m_elements)
        if (std::shared_ptr<CCrossedWiresMGElement> element = entry.lock())
            if (element->m_ActiveConnections != element->m_MaxActiveConnections)
                return;
    m_solved = true;
    // A winning move whose elements have no pictures to fade starts no fade that could end it.
    if (m_runningFades == 0 && m_runningScenarios == 0)
        FinishGame();
}

// Acts only on the last fade of a move: with two elements fading, the first call takes the counter
// from 2 to 1 and does nothing more, the second reaches 0 and resets or finishes.
void CCrossedWiresMinigame::FadeEnded()
{
    std::shared_ptr<CRttiClass> keep = GetSelf();
    --m_runningFades;
    // With a scenario still running the reset is left to ScenarioFinished.
    if (m_runningFades == 0 && m_runningScenarios == 0 && m_resetPending)
        Reset();
    if (m_runningFades == 0 && m_solved)
        FinishGame();
}

void CCrossedWiresMinigame::ScenarioFinished()
{
    --m_runningScenarios;
    // If a fade is still running, the pending request stays set and the last FadeEnded does the
    // reset.
    if (m_runningFades == 0 && m_runningScenarios == 0)
        Reset();
}

// Puts switches, pictures and counts back directly, not through Disconnect, so the reset starts no
// fades of its own.
void CCrossedWiresMinigame::Reset()
{
    for (const std::weak_ptr<CCrossedWiresMGButton>& entry : m_buttons)
        if (std::shared_ptr<CCrossedWiresMGButton> button = entry.lock())
            button->SetCheckedSilently(false);
    for (const std::weak_ptr<CCrossedWiresMGElement>& entry : m_elements)
        if (std::shared_ptr<CCrossedWiresMGElement> element = entry.lock()) {
            // An element without a first picture keeps the one it shows; its count is cleared all
            // the same.
            if (!element->m_StateTextures.empty() && !element->m_StateTextures[0].empty())
                element->SetTextureName(element->m_StateTextures[0]);
            element->m_ActiveConnections = 0;
        }
    // The request is used up here; left set, it would make the end of the next move's fades wipe
    // the board again.
    m_resetPending = false;
}

// Brings the elements to their limits first and then sets the switches to match, whatever the
// player had done before.
void CCrossedWiresMinigame::AutoSolve()
{
    for (const std::weak_ptr<CCrossedWiresMGElement>& entry : m_elements)
        if (std::shared_ptr<CCrossedWiresMGElement> element = entry.lock()) {
            if (element->m_MaxActiveConnections == 0) {
                // No count below 0 to connect from: the element rests at 0 on its first picture.
                element->m_ActiveConnections = 0;
                if (!element->m_StateTextures.empty() && !element->m_StateTextures[0].empty())
                    element->SetTextureName(element->m_StateTextures[0]);
                continue;
            }
            // Starting one below the limit lets Connect play the last step as a normal cross-fade:
            // for a limit of 3 the count is set to 2, then Connect makes it 3 and fades from
            // picture 2 to picture 3.
            element->m_ActiveConnections = element->m_MaxActiveConnections - 1;
            element->Connect();
        }
    // Set silently, because the counts already stand at their limits and must not be raised again
    // by the switches.
    for (const std::weak_ptr<CCrossedWiresMGButton>& entry : m_buttons)
        if (std::shared_ptr<CCrossedWiresMGButton> button = entry.lock())
            button->SetCheckedSilently(button->m_RequiredForSolution);
    m_solved = true;
}

void CCrossedWiresMinigame::SolveOnSkip()
{
    // The solved board first, then one finish (the framework's skip would finish an unsolved board).
    AutoSolve();
    // Called at once, without waiting for the cross-fades that AutoSolve has just started.
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCrossedWiresMGElement, 0)
{
    // OnPropertyChanged compares against this name, so the two strings have to stay the same.
    bind.Field("State Textures", &CCrossedWiresMGElement::m_StateTextures, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Max Exceeded Scenario", &CCrossedWiresMGElement::m_MaxExceededScenario);
    bind.Field("Fade Time", &CCrossedWiresMGElement::m_FadeTime);
    bind.Field("Max Active Connections", &CCrossedWiresMGElement::m_MaxActiveConnections);
    bind.Field("Active Connections", &CCrossedWiresMGElement::m_ActiveConnections, FIELD_EDITOR_1);
    // Bound under the constant that PrepareFadePanel passes to the panel's trigger, so both sides
    // change together.
    bind.Function(MakeFunctionDef(CrossedWiresMinigame::kFadeEnd, &CCrossedWiresMGElement::FadeEnd));
}

TOVIK_IMPLEMENT_CLASS(CCrossedWiresMGButton, 0)
{
    bind.Field("Required for solution", &CCrossedWiresMGButton::m_RequiredForSolution)
        .Description("Used by Auto Solve. Set to to true if this button should be pressed in solution");
    bind.Field("ConnectedElements", &CCrossedWiresMGButton::m_ConnectedElements);
}

TOVIK_IMPLEMENT_CLASS(CCrossedWiresMinigame, 0)
{
    // The function that an element connects to the "OnEnd" of its scenario in FadeEnd.
    bind.Function(
        MakeFunctionDef(CrossedWiresMinigame::kScenarioFinished, &CCrossedWiresMinigame::ScenarioFinished));
}

} // namespace Tovik
