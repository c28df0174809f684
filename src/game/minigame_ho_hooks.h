// IHOMinigameHooks: what the hidden-object scenes ask of a minigame they hold (pausing it with the scene,
// whether it is busy, running, paused or won, playing its win, closing, starting and finishing it). The
// minigame framework, which sits above the game folder, implements it in its minigame base, so the
// hidden-object code reaches a minigame of the collections without naming a class of minigames.
#pragma once

#include "hierarchy/hierarchy_object.h"

#include <memory>

namespace Tovik {

class IHOMinigameHooks {
public:
    virtual ~IHOMinigameHooks() = default;
    // The scene pauses or resumes the minigame with itself; the base does nothing.
    virtual void SetHOPaused(bool paused) = 0;
    // The minigame is in the middle of something the scene must wait for; the base answers false.
    virtual bool IsHOBusy() = 0;
    // The minigame runs: active, not finished, driven by the HUD and its zoom content (if any) active.
    virtual bool IsRunning() = 0;
    // The scene may go on without the minigame (it is paused or already won); the base answers true.
    virtual bool IsHOPausedOrWon() = 0;
    // Plays the minigame's win inside the scene; the base does nothing.
    virtual void PlayHOWin() = 0;
    // Closes the minigame when the scene leaves it; the base does nothing.
    virtual void CloseHOMinigame() = 0;
    // The minigame is one of the hidden-object minigames of the collections; the base answers false.
    virtual bool IsHOMinigame() = 0;
    // Starts the minigame (the scene starts one it holds that is not running).
    virtual void StartGame() = 0;
    // Ends the minigame as solved; nothing unless it runs.
    virtual void FinishGame() = 0;
};

// The object's hidden-object hooks when it is a minigame, else empty.
inline std::shared_ptr<IHOMinigameHooks> GetHOMinigameHooks(const std::shared_ptr<CHierarchyObject>& object)
{
    return std::dynamic_pointer_cast<IHOMinigameHooks>(object);
}

} // namespace Tovik
