// The ladder minigame: the nails collected from the whole map at every start, the press that pushes a
// nail, the solved test and the binding block.
#include "minigames/boards/ladder_minigame.h"

#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "widgets/panel.h"

#include <algorithm>

namespace Tovik {

namespace LadderMinigame {
namespace {
constexpr char kNailPushed[] = "NailPushed";
constexpr char kPressEvent[] = "OnMouseLeftButtonDown";
} // namespace
} // namespace LadderMinigame

CLadderMinigame::CLadderMinigame() = default;
CLadderMinigame::~CLadderMinigame()
{
    m_nails.clear();
}

bool CLadderMinigame::WasPushed(const std::shared_ptr<CPanel>& nail)
{
    for (reference_ptr<CPanel>& pushed : m_PushedNails)
        if (pushed.Lock() == nail)
            return true;
    return false;
}

void CLadderMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    CollectNails();
}

void CLadderMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // A game saved while running loads active and is not started again.
    if (IsActive())
        CollectNails();
}

void CLadderMinigame::CollectNails()
{
    // Rebuilt at every start (a resume starts the game again): a nail keeps the state it had, and the
    // nails pushed before a save stay pushed.
    std::vector<std::weak_ptr<CPanel>> panels;
    CollectInMapOfClass(*this, panels);
    std::vector<std::shared_ptr<NailHolder>> nails;
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const std::weak_ptr<CPanel>& entry : panels) {
        std::shared_ptr<CPanel> panel = entry.lock();
        // The ladder is a panel of its map as well, but no nail: it could never be pressed as one.
        if (!panel || panel == self)
            continue;
        auto holder = std::make_shared<NailHolder>();
        holder->nail = panel;
        holder->state = WasPushed(panel) ? 0 : 1;
        nails.push_back(holder);
        panel->ConnectTriggerOnce(LadderMinigame::kPressEvent, self, LadderMinigame::kNailPushed);
    }
    m_nails = std::move(nails);
}

bool CLadderMinigame::IsSolved() const
{
    for (const std::shared_ptr<NailHolder>& holder : m_nails)
        if (holder->state == 1)
            return false;
    return true;
}

void CLadderMinigame::NailPushed(const SEventCallInfo& info)
{
    if (!IsActive() || IsFinished())
        return;
    std::shared_ptr<CPanel> sender = CastByClassDescriptor<CPanel>(info.sender);
    if (!sender)
        return;
    for (const std::shared_ptr<NailHolder>& holder : m_nails) {
        if (holder->state != 1 || holder->nail.lock() != sender)
            continue;
        holder->state = 0;
        m_PushedNails.emplace_back(sender);
        if (IsSolved())
            FinishGame();
        return;
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLadderMinigame, 0)
{
    bind.Field("Pushed Nails", &CLadderMinigame::m_PushedNails, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef(LadderMinigame::kNailPushed, &CLadderMinigame::NailPushed));
}

} // namespace Tovik
