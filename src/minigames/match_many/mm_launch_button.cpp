// The launch button of the hidden-object minigames: its visibility follows the game now running in the
// active hidden-object list, and its clicks open and close that game's minigame.
#include "minigames/match_many/mm_launch_button.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_minigame.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

// The game now running in the active hidden-object list; none without such a list.
std::shared_ptr<CHOInstance> RunningHoGame()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    return inventory ? inventory->GetCurrentInstance() : nullptr;
}

} // namespace

CMMLaunchButton::CMMLaunchButton() = default;
CMMLaunchButton::~CMMLaunchButton() = default;

void CMMLaunchButton::Update(float dt)
{
    CButton::Update(dt);
    std::shared_ptr<CHOInstance> game = RunningHoGame();
    // Without a running game there is nothing to open: the button stays out of the way.
    const bool wanted = game && (game->IsMinigameLoaded() || game->IsHoMinigameShown());
    if (wanted != IsVisibleInTree())
        SetVisible(wanted);
}

void CMMLaunchButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    CButton::HandleMouseClick(kind, position);
    if (kind != kClickLeft)
        return;
    std::shared_ptr<CHOInstance> game = RunningHoGame();
    if (!game)
        return;
    if (game->HasHoMinigame()) {
        if (game->IsHoMinigameShown()) {
            game->PauseHoMinigame();
            FireEvent(kOnMinigameDeactivated);
            return;
        }
        std::shared_ptr<CHoMinigameBase> minigame = game->GetHoMinigame();
        if (minigame && minigame->IsMinigamePaused())
            game->ResumeHoMinigame();
        else
            game->StartHoMinigame();
        FireEvent(kOnMinigameActivated);
        return;
    }
    if (game->IsMinigameLoaded()) {
        const bool running = game->IsAnyMinigameActive();
        game->SetLoadedMinigameActive(!running);
        FireEvent(running ? kOnMinigameDeactivated : kOnMinigameActivated);
    }
}

TOVIK_IMPLEMENT_CLASS(CMMLaunchButton, 0)
{
    bind.Group("Events");
    bind.EventSlot(kOnMinigameActivated).Values(&MakeActionClassList);
    bind.EventSlot(kOnMinigameDeactivated).Values(&MakeActionClassList);
    bind.Group("");
}

} // namespace Tovik
