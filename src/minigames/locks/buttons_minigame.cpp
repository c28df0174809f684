// The buttons minigame: the grid from the buttons' positions, the neighbours' flips after a press, the win
// test, the skip, the reset to the recorded start states, and its binding block.
#include "minigames/locks/buttons_minigame.h"

#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "widgets/toggle_button.h"

namespace Tovik {

namespace ButtonsMinigame {
namespace {
constexpr char kButtonToggled[] = "ButtonToggled";
constexpr char kOnButtonToggled[] = "OnButtonToggled";
} // namespace
} // namespace ButtonsMinigame

CButtonsMinigame::CButtonsMinigame() = default;
CButtonsMinigame::~CButtonsMinigame() = default;

void CButtonsMinigame::BuildButtonGrid()
{
    // A missing row gets its empty cells as a missing column does, so the buttons on either side of it
    // are no neighbours.
    m_grid.Clear();
    BuildElementGrid(m_grid, std::static_pointer_cast<CHierarchyObject2D>(GetSelf()), "CToggleButton",
                     kTolerance, true);
}

std::vector<std::shared_ptr<CToggleButton>> CButtonsMinigame::Buttons() const
{
    std::vector<std::shared_ptr<CToggleButton>> buttons;
    for (const auto& row : m_grid.GetRows())
        for (const auto& cell : row)
            if (auto button = std::dynamic_pointer_cast<CToggleButton>(cell))
                buttons.push_back(button);
    return buttons;
}

void CButtonsMinigame::ConnectButtons()
{
    std::shared_ptr<CHierarchyObject> self = std::static_pointer_cast<CHierarchyObject>(GetSelf());
    for (const std::shared_ptr<CToggleButton>& button : Buttons())
        button->ConnectTriggerOnce(ButtonsMinigame::kOnButtonToggled, self, ButtonsMinigame::kButtonToggled);
}

void CButtonsMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    if (!IsActive())
        return;
    BuildButtonGrid();
    ConnectButtons();
}

void CButtonsMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    BuildButtonGrid();
    ConnectButtons();
    // Recorded once: a pause and a new start must not append the board's states again.
    if (!m_ResetState.empty())
        return;
    for (const std::shared_ptr<CToggleButton>& button : Buttons())
        m_ResetState.push_back(button->IsToggled() ? 1u : 0u);
}

void CButtonsMinigame::ButtonToggled(const SEventCallInfo& info)
{
    std::shared_ptr<CToggleButton> sender = CastByClassDescriptor<CToggleButton>(info.sender);
    if (!sender)
        return;
    const SGridCell cell = FindGridCell(sender, m_grid);
    if (!cell.IsValid())
        return;
    const size_t column = size_t(cell.column), row = size_t(cell.row);
    auto flip = [this](size_t r, size_t c) {
        if (auto button = std::dynamic_pointer_cast<CToggleButton>(m_grid.At(r, c)))
            button->ToggleSilently();
    };
    if (column > 0)
        flip(row, column - 1);
    if (column + 1 < m_grid.GetColumnCount())
        flip(row, column + 1);
    if (row > 0)
        flip(row - 1, column);
    if (row + 1 < m_grid.GetRowCount())
        flip(row + 1, column);
    if (AllButtonsOn())
        FinishGame();
}

bool CButtonsMinigame::AllButtonsOn() const
{
    for (const std::shared_ptr<CToggleButton>& button : Buttons())
        if (!button->IsToggled())
            return false;
    return true;
}

void CButtonsMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    for (const std::shared_ptr<CToggleButton>& button : Buttons())
        button->SetNoInput(true);
}

void CButtonsMinigame::SolveOnSkip()
{
    for (const std::shared_ptr<CToggleButton>& button : Buttons())
        button->SetToggledSilently(true);
    FinishGame();
}

void CButtonsMinigame::Reset()
{
    const std::vector<std::shared_ptr<CToggleButton>> buttons = Buttons();
    for (size_t k = 0; k < buttons.size() && k < m_ResetState.size(); ++k)
        buttons[k]->SetToggledSilently(m_ResetState[k] != 0);
}

TOVIK_IMPLEMENT_CLASS(CButtonsMinigame, 0)
{
    bind.Field("Reset state", &CButtonsMinigame::m_ResetState, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef(ButtonsMinigame::kButtonToggled, &CButtonsMinigame::ButtonToggled));
}

} // namespace Tovik
