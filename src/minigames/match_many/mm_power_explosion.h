// CMMPowerExplosion: a match-many power-up, a progress bar that fills by one step for every destroyed board
// object cloned from its "Object template". Full, it is picked up (a grab on desktops, a drag on touch
// devices) and dropped on the board: within 50 units of a board object it empties, plays its effects and,
// after its delay, strikes the game's explosion pattern around the nearest object and shakes the board.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/progress_bar.h"

#include <memory>
#include <set>

namespace Tovik {

class CMatchManyMinigame;
class CMMObject;
class CParticleEffect2D;
class CScenario;

class CMMPowerExplosion : public CProgressBar {
    TOVIK_CLASS(CMMPowerExplosion, CProgressBar)
    TOVIK_MINIGAME_LOOKUP()
public:
    // A drop this near a board object uses the power-up.
    static constexpr float kUseRadius = 50.0f;
    // The cursor entry hidden while the power-up is carried.
    static constexpr int kPickUpCursor = 8;
    // The input filter layer that lets only board objects and power-ups take input while carried.
    static constexpr int kDragFilterLayer = 5;
    static constexpr uint32_t kCarriedDrawOrder = 60000;

    CMMPowerExplosion();
    ~CMMPowerExplosion() override;

    void Update(float dt) override;
    void PrepareRender() override;
    // Entering its location connects the project's "OnOpenDialog" to the power-up, leaving drops it.
    void Enter() override;
    void Leave() override;
    void PostLoad() override;
    void DragStart(SDragGestureEventInfo*) override { PickUp(); }
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo*) override { ReturnHome(); }
    void GrabStart(SGrabGestureEventInfo*) override { PickUp(); }
    void GrabUpdate(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo*) override { ReturnHome(); }
    // Full and no hint screen shown: a grab on desktops, a drag on touch devices.
    void GetExpectedGestures(std::set<int>& gestures) override;

    // A destroyed object: one step when it was cloned from "Object template".
    void CountObject(const std::shared_ptr<CMMObject>& object);
    bool MatchesTemplate(const std::shared_ptr<CMMObject>& object);
    // Empty, and the progress scenario back at its start.
    void Reset();
    // Uses the full power-up at the drop point (world); false when no board object is near enough.
    bool UseAt(const vec2& point);
    // The explosion around the board object nearest the drop point, and the shake.
    void Detonate();
    void ReturnHome();
    // A dialog opened while the power-up is carried drops it back at its place.
    void OnOpenDialog();
    bool IsFull() const { return m_CorrentObjectsCount == m_ActivationObjectCount; }
    bool IsCarried() const { return m_dragging; }
    bool IsExplosionPending() const { return m_delayTimer >= 0.0f; }
    const vec2& GetHomePosition() const { return m_home; }
    std::shared_ptr<CMatchManyMinigame> GetMinigame();

    int m_ActivationObjectCount = 50;
    int m_CorrentObjectsCount = 0;
    reference_ptr<CMMObject> m_ObjectTemplate;
    float m_ShakePower = 15000.0f;
    int m_ShakeCount = 1;
    float m_ShakeInterval = 0.1f;
    int m_ExplosionType = 0;
    int m_ExplosionSize = 3;
    int m_ExplosionMaxOffset = 3;
    reference_ptr<CParticleEffect2D> m_ExplosionParticleEffect;
    bool m_CenterParticleEffect = true;
    reference_ptr<CScenario> m_OnFullScenario;
    reference_ptr<CScenario> m_OnUseScenario;
    reference_ptr<CScenario> m_ProgressScenario;
    bool m_SetPowerupToMouseHeight = false;
    bool m_SetPowerupToMouseX = false;
    float m_DelayToExplosion = 0.0f;

private:
    void PickUp();
    void ShowFill();
    // Aims the use scenario's targets and vector keys at the chosen object's x or y.
    void AimUseScenario(const vec2& at, bool horizontal);
    void SetDragFilter(bool on);

    vec2 m_home;
    std::weak_ptr<CMatchManyMinigame> m_game;
    bool m_dragging = false;
    vec2 m_target;
    float m_delayTimer = -1.0f;
    bool m_dialogHookWanted = true;
    bool m_dialogHookConnected = false;
};

} // namespace Tovik
