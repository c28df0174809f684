// The toggled linked buttons minigame: the move that turns a button and its connected buttons over, the
// pressed look of a button that is on, the win check after each move, the skip, and the binding block.
#include "minigames/rotating/toggle_linked_buttons_minigame.h"

#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

// ---- CLinkedToggleButton ------------------------------------------------------------------------------

CLinkedToggleButton::CLinkedToggleButton() = default;
CLinkedToggleButton::~CLinkedToggleButton() = default;

void CLinkedToggleButton::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CButton::OnPropertyChanged(field);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    // Only an edit in the editor needs this refresh; in play, TurnOver and SolveOnSkip update the
    // look themselves. The text must match the name bound for m_Toggled.
    if (field && field->GetName() == "Toggled" && map && map->IsEditorMode())
        UpdateSkin();
}

void CLinkedToggleButton::HandleGestureEnd(SGestureEventRecord* record)
{
    CButton::HandleGestureEnd(record);
    if (IsPressGesture(record))
        Toggle();
}

void CLinkedToggleButton::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    CButton::HandleMouseButtonDown(key, position);
    if (key == kKeyLeft)
        Toggle();
}

void CLinkedToggleButton::UpdateSkin()
{
    // The look follows m_Toggled alone, so code that changes that member has to call this
    // afterwards.
    ShowSkin(m_Toggled ? m_DownImage : m_UpImage, false);
    if (m_CaptionText)
        m_CaptionText->SetVisible(IsVisibleInTree());
}

// The cache is weak, so a button does not keep its game alive. An expired cache or an earlier
// failed search leads to a new search on the next call.
std::shared_ptr<CToggleLinkedButtonsMinigame> CLinkedToggleButton::FindMinigame()
{
    if (std::shared_ptr<CToggleLinkedButtonsMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CToggleLinkedButtonsMinigame> found =
        FindAncestorOfClass<CToggleLinkedButtonsMinigame>(*this);
    m_minigame = found;
    return found;
}

// Does no win check and touches no other button, which lets Toggle apply a whole move before
// judging it.
void CLinkedToggleButton::TurnOver()
{
    m_Toggled = !m_Toggled;
    UpdateSkin();
}

void CLinkedToggleButton::Toggle()
{
    std::shared_ptr<CToggleLinkedButtonsMinigame> game = FindMinigame();
    // Without an owning game, or while it is not active, a press changes nothing.
    if (!game || !game->IsActive())
        return;
    TurnOver();
    // One level deep and one way: the connected buttons' own lists are not followed.
    for (reference_ptr<CLinkedToggleButton>& entry : m_ConnectedButtons)
        if (std::shared_ptr<CLinkedToggleButton> button = entry.Lock())
            button->TurnOver();
    // Checked only after the whole move. With A off, B on and B listed by A, pressing A gives A on
    // and B off; a check between the two turns would have seen both on and finished the game.
    game->CheckAllToggled();
}

// ---- CToggleLinkedButtonsMinigame ---------------------------------------------------------------------

CToggleLinkedButtonsMinigame::CToggleLinkedButtonsMinigame() = default;
CToggleLinkedButtonsMinigame::~CToggleLinkedButtonsMinigame() = default;

void CToggleLinkedButtonsMinigame::DetachAll()
{
    m_buttons.clear();
    CBaseMinigame::DetachAll();
}

// Fills the list that the win check reads. It has to run before any move, because CheckAllToggled
// treats an empty list as all on.
void CToggleLinkedButtonsMinigame::InitGame()
{
    // The list is not emptied first: InitGame runs once per load.
    CollectInSubtreeOfClass(std::static_pointer_cast<CHierarchyObject>(GetSelf()), m_buttons);
}

void CToggleLinkedButtonsMinigame::SolveOnSkip()
{
    for (const std::weak_ptr<CLinkedToggleButton>& entry : m_buttons)
        if (std::shared_ptr<CLinkedToggleButton> button = entry.lock()) {
            // Set directly and not through Toggle, which would turn connected buttons off again
            // and check for a win midway.
            button->m_Toggled = true;
            button->UpdateSkin();
        }
    FinishGame();
}

void CToggleLinkedButtonsMinigame::CheckAllToggled()
{
    for (const std::weak_ptr<CLinkedToggleButton>& entry : m_buttons) {
        std::shared_ptr<CLinkedToggleButton> button = entry.lock();
        // Buttons that no longer exist are passed over, so they cannot block the win.
        if (button && !button->m_Toggled)
            return;
    }
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CToggleLinkedButtonsMinigame, 0) {}

TOVIK_IMPLEMENT_CLASS(CLinkedToggleButton, 0)
{
    bind.Field("Toggled", &CLinkedToggleButton::m_Toggled)
        .Description("Flag, whether the button should be toggled");
    // Links run one way: for two buttons to turn each other, each must list the other. A button
    // listed twice is turned twice and ends as it was.
    bind.Field("Connected buttons", &CLinkedToggleButton::m_ConnectedButtons);
}

} // namespace Tovik
