// The sickle locks: up to six sickle-shaped bolts, each an image that turns about its own place while the
// player holds its handle and moves the pointer around it, only in the direction of its final angle; turned
// far enough, it glides the rest of the way and its handle stops reacting, and the game finishes when
// every sickle stands at its final angle. CTrapDoorMinigame is driven by drag gestures, with a rotate sound
// and two events; CDoorLockMinigame by mouse-button events. Both play on one board, SSickleLockBoard.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CMinigameObject;
struct SDragGestureEventInfo;
struct SEventCallInfo;

// The sickles a lock turns: handle k drives image k (tree order under the two parents); only the first
// kMaxSickles take part. Each image turns from its rotation as drawn (its own, in its parent), so a lock
// whose images or parents are drawn turned plays as one drawn straight.
struct SSickleLockBoard {
    static constexpr int kMaxSickles = 6;
    using FinalAngles = std::array<float, kMaxSickles>;

    // What one frame's turn of the held sickle did.
    struct STurn {
        bool held = false; // a handle with an image is held
        float turn = 0.0f; // the image's rotation now (radians)
        int docked = -1;   // the position that docked this frame, else -1
        float finalAngle = 0.0f;
    };

    std::vector<std::shared_ptr<CMinigameObject>> handles;
    std::vector<std::shared_ptr<CMinigameObject>> images;
    std::shared_ptr<CMinigameObject> held;
    float anchor = 0.0f;
    // Image k's rotation in its parent as drawn, its turn 0 (radians, within -π .. π).
    std::vector<float> drawn;

    void Collect(const std::shared_ptr<IHierarchyObject>& handlesParent,
                 const std::shared_ptr<IHierarchyObject>& imagesParent);
    void Clear();
    // Takes each image's drawn rotation. From the map (first time): the image's rotation, brought within
    // -π .. π (a whole number of turns changes nothing drawn); one that is no number is logged, naming the
    // map, the image and the field, and drawn straight. From a save: the rotation less the final angle of
    // a sickle docked[k] says has docked. Outside the editor the image's rotation is set to the value kept.
    void KeepDrawnRotations(const CBaseMinigame& game, const char* where, const FinalAngles& finals,
                            bool firstTime, const std::vector<bool>& docked);
    // The final angle (degrees) of each sickle with an image kept one it can reach: one that is no number
    // takes the class's 120; one beyond what the hand turns (half a turn from the grip, which docks at
    // factor times the angle) or beyond a whole turn is brought to that reach. Each is logged, naming the
    // map, the game and the field.
    void KeepReachableFinalAngles(const CBaseMinigame& game, const char* where, FinalAngles& finals,
                                  float factor) const;
    // Image k's turn from its drawn rotation (radians); 0 for a position without an image.
    // The warning of a lock whose every sickle stands in place before any turn (the game starts solved).
    void WarnWhenStartingInPlace(const CBaseMinigame& game, const char* where, const FinalAngles& finals,
                                 float factor) const;
    float TurnOf(size_t k) const;
    // The handle's position in the list, -1 when it is none of them.
    int IndexOf(const std::shared_ptr<CRttiClass>& object) const;
    std::shared_ptr<CMinigameObject> ImageOf(const std::shared_ptr<CRttiClass>& handle) const;
    // The angle (0 .. 2π) of the pointer about the handle's image; 0 without an image.
    float PointerAngle(const std::shared_ptr<CRttiClass>& handle, const vec2& pointer) const;
    // The final angle of position k in radians.
    static float FinalRadians(const FinalAngles& finals, int k);
    // Every image turned from its drawn rotation at or beyond its final angle (true for none); never with
    // more than six images.
    bool InPlace(const FinalAngles& finals) const;
    bool HasTooManySickles() const { return images.size() > size_t(kMaxSickles); }
    // The handle becomes the held one, anchored at its pointer angle.
    void Hold(const std::shared_ptr<CMinigameObject>& handle, const vec2& pointer);
    // The held sickle follows the pointer in its direction; far enough, it docks (the handle takes no
    // input, the image glides to its final angle) and is no longer held.
    STurn Turn(CBaseMinigame& game, const vec2& pointer, const FinalAngles& finals, float factor,
               float dockTime);
    // A held sickle springs back to its drawn rotation and is no longer held; false when none was held.
    bool SpringBack(CBaseMinigame& game);
    // Every sickle not yet at its final angle glides there over three seconds; none is held.
    void GlideAllHome(CBaseMinigame& game, const FinalAngles& finals);
};

class CTrapDoorMinigame : public CBaseMinigame {
    TOVIK_CLASS(CTrapDoorMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CTrapDoorMinigame();
    ~CTrapDoorMinigame() override;

    // The handles and images collected; on the first initialisation the handles are wired to the drags.
    void InitGame() override;
    // The handles take input; a lock of more than six sickles is logged and its handles take none.
    void OnGameStarted() override;
    // No sickle has a turn to make to its final angle: the game starts solved.
    void CheckStartingBoard() override;
    void Update(float dt) override;
    // The sickles glide home and the game finishes once they are there (at once for a refused lock).
    void SolveOnSkip() override;
    // The held sickle springs back and "OnSickleDrop" fires.
    void ReleaseGrabbedObject() override;
    void DetachAll() override;
    // Every glide ends at once; sickles then all in place finish the game.
    void FinishFlight() override;

    void SicklePressed(const SEventCallInfo& info);
    void SickleCheckFocus(const SEventCallInfo& info, SDragGestureEventInfo* event);
    void SickleLostFocus(const SEventCallInfo& info);

    const SSickleLockBoard& GetBoard() const { return m_board; }

    reference_ptr<IHierarchyObject> m_SickleObjects;
    reference_ptr<IHierarchyObject> m_SickleImages;
    float m_MinimumAngleFactor = 0.8f;
    float m_DockSickleTime = 0.5f;
    std::string m_SoundOnRotate;
    float m_TimeToFireSound = 0.2f;
    SSickleLockBoard::FinalAngles m_FinalAngles{120.0f, 120.0f, 120.0f, 120.0f, 120.0f, 120.0f};

private:
    vec2 PointerOf(const std::shared_ptr<CMinigameObject>& handle) const;
    // The running game finishes when every sickle stands in place; the handles then take no input.
    void FinishWhenInPlace();

    SSickleLockBoard m_board;
    std::vector<bool> m_inserted;
    float m_soundTimer = 0.0f;
};

class CDoorLockMinigame : public CBaseMinigame {
    TOVIK_CLASS(CDoorLockMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CDoorLockMinigame();
    ~CDoorLockMinigame() override;

    void Update(float dt) override;
    void DetachAll() override;
    // Every glide ends at once; levers then all in place finish the game.
    void FinishFlight() override;
    // The held lever springs back.
    void ReleaseGrabbedObject() override;
    // The handles and images collected; on the first initialisation the handles are wired to the mouse.
    void InitGame() override;
    // "Over cursor" on every handle; a lock of more than six levers is logged and takes no presses.
    void OnGameStarted() override;
    // No lever has a turn to make to its final angle: the game starts solved.
    void CheckStartingBoard() override;
    // The levers glide home and the game finishes once they are there (at once for a refused lock).
    void SolveOnSkip() override;

    void SicklePressed(const SEventCallInfo& info);
    void SickleLostFocus(const SEventCallInfo& info);

    const SSickleLockBoard& GetBoard() const { return m_board; }

    reference_ptr<IHierarchyObject> m_SickleObjects;
    reference_ptr<IHierarchyObject> m_SickleImages;
    float m_MinimumAngleFactor = 0.8f;
    float m_DockSickleTime = 0.5f;
    SSickleLockBoard::FinalAngles m_FinalAngles{120.0f, 120.0f, 120.0f, 120.0f, 120.0f, 120.0f};

private:
    // The running game finishes when every lever stands in place; the hand cursor then goes.
    void FinishWhenInPlace();

    SSickleLockBoard m_board;
};

} // namespace Tovik
