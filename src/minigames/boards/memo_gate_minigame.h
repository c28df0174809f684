// The memo gate minigame: gems appear in the slots of a parent object, are let go to fall and bounce under a
// simple gravity inside a boundary, and must be dragged or grabbed back into the slot each appeared in. The
// phases are driven by "ReceiveCustomValue" ("release", "check", "reset") and the feedback runs through a
// small queue of named steps with delays.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CMemoGateMinigame;
class CParticleEffect2D;
class CWidget;

class CMemoGem : public CPanel {
    TOVIK_CLASS(CMemoGem, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMemoGem();
    ~CMemoGem() override;

    void Update(float dt) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabUpdate(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    virtual void StepPhysics(float dt);
    virtual void SetPhysicsEnabled(bool on) { m_UseSimplePhysics = on; }
    virtual void SetHomeSlot(const std::shared_ptr<CWidget>& slot);
    virtual void SetBoundary(const std::shared_ptr<CWidget>& boundary);
    virtual void AddVelocity(float x, float y);
    virtual void SetMinigame(const std::shared_ptr<CMemoGateMinigame>& game) { m_minigame = game; }
    virtual std::shared_ptr<CWidget> GetHomeSlot() const { return m_homeSlot.lock(); }
    virtual void PlaceInto(const std::shared_ptr<CWidget>& slot);
    virtual void StartGrabEffect();
    virtual void StopGrabEffect();
    vec2 ClampToBoundary(vec2 point);

    // Falling or bouncing: free, not held, its physics on, and not settled since its last push (a rest, or
    // a landing, settles it).
    bool IsMoving() const;
    // Runs the physics until the gem comes to rest, at most a bounded number of steps, and settles it there,
    // so a gem in flight lands where it is going at once.
    void Land();
    bool IsHeld() const { return m_held; }
    bool IsFree() const { return m_free; }
    bool IsInOwnSlot() const { return m_inOwnSlot; }
    const vec2& GetVelocity() const { return m_velocity; }
    // The slot the player put the gem into; none while it lies free or is held.
    std::shared_ptr<CWidget> GetInsertedSlot() const { return m_insertedSlot.lock(); }
    // The gem as a save left it: its own slot, and the slot it was put into (none: it lies free), at rest.
    void TakeUpSaved(const std::shared_ptr<CWidget>& home, const std::shared_ptr<CWidget>& inserted);

    bool m_UseSimplePhysics = false;
    bool m_AddMouseSpeed = true;
    vec2 m_GravityAcceleration{0.0f, 2000.0f};
    float m_SpeedHitMultipler = 0.75f;
    reference_ptr<CWidget> m_Boundry;
    std::string m_HitSound;
    std::string m_PickSound;
    std::string m_InsertSound;
    reference_ptr<CParticleEffect2D> m_GrabFX;
    // The deal as the game plays it, kept in the save and read back by the game's load: the gem's own slot
    // and the slot it was put into, each counted among the slots of the game's "Objects Root" (-1: none, as
    // in a save of an older game).
    int32_t m_SavedHomeSlot = -1;
    int32_t m_SavedInSlot = -1;

private:
    void BeginHold();
    void EndHold(const std::shared_ptr<CHierarchyObject>& dropTarget, bool dropped);
    void BoundaryCorners(vec2 corners[4]);

    bool m_held = false;
    bool m_free = true;
    bool m_inOwnSlot = false;
    bool m_firstHitPending = true;
    bool m_settled = true;
    vec2 m_velocity;
    vec2 m_pointerVelocity;
    vec2 m_previous;
    float m_sinceHitSound = 0.0f;
    std::weak_ptr<CWidget> m_homeSlot;
    std::weak_ptr<CWidget> m_insertedSlot;
    std::weak_ptr<CMemoGateMinigame> m_minigame;
};

class CMemoGateMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMemoGateMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMemoGateMinigame();
    ~CMemoGateMinigame() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    // A running game deals its gems anew on entry, unless its post-load has just dealt them.
    void Enter() override;
    // A running game loaded from a save deals its gems.
    void PostLoad() override;
    void FinishGame() override;
    void OnGameStarted() override;
    // No gem made, for want of a count or of slots: the board takes no move.
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    void Reset() override;

    virtual void ReceiveCustomValue(const std::string& value);
    virtual bool IsSlot(const std::shared_ptr<CHierarchyObject>& widget) const;
    virtual void UpdateSequence(float dt);
    virtual bool CreateGems();
    virtual void DealGems();
    virtual void SetGemsVisible(bool show);
    void SetGemsEnabled(bool on);
    void QueueStep(const std::string& name, float delay);
    void PlayEffectAt(const std::shared_ptr<CMemoGem>& gem, reference_ptr<CParticleEffect2D>& effect);
    void PlayEffectOnGems(reference_ptr<CParticleEffect2D>& effect);
    void OnGemInserted(const std::shared_ptr<CMemoGem>& gem, const std::shared_ptr<CWidget>& slot);
    void OnGemFirstHit(const std::shared_ptr<CMemoGem>& gem);

    std::vector<std::shared_ptr<CMemoGem>> GetGems() const;
    size_t QueuedSteps() const { return m_steps.size(); }

    std::vector<std::string> m_Textures;
    reference_ptr<CHierarchyObject> m_ObjectsRoot;
    float m_GemRadius = 0.0f;
    reference_ptr<CWidget> m_GemBoundryWidget;
    bool m_UseSimplePhysics = true;
    reference_ptr<CParticleEffect2D> m_AppearEffect;
    reference_ptr<CParticleEffect2D> m_AppearEffect2;
    reference_ptr<CParticleEffect2D> m_DisappearEffect;
    reference_ptr<CParticleEffect2D> m_GoodEffect;
    reference_ptr<CParticleEffect2D> m_BadEffect;
    reference_ptr<CMemoGem> m_ReferenceGem;
    int32_t m_NumOfGems = 1;
    reference_ptr<CParticleEffect2D> m_GemHitParticle;
    std::string m_AppearSound;
    std::string m_DisappearSound;
    std::string m_GoodSound;
    std::string m_BadSound;
    bool m_ClearGemsOnEnd = false;
    static constexpr float kDefaultAppearEffectTime = 2.0f;
    float m_AppearEffectTime = kDefaultAppearEffectTime;

private:
    struct SStep {
        std::string name;
        float delay = 0.0f;
    };
    void RunStep(const std::string& name);
    // The gems and the slots of "Objects Root" (the gems but the reference one), in its order.
    void CollectRoot(std::vector<std::shared_ptr<CWidget>>& slots,
                     std::vector<std::shared_ptr<CMemoGem>>& gems);
    // A running game's load: the gems a save dealt taken up as it left them (their slots, where they lie);
    // false, nothing taken, when the save holds no deal (made before any start, or by an older game).
    bool TakeUpSavedDeal();
    // The deal as it stands written to the gems' saved fields.
    void KeepDealInSave();
    void PlayNamedSound(const std::string& name);
    void QueueSuccess();
    // The gems' fade and the wait before it: the "Appear Effect Time", shortened during a skip's show.
    float EffectTime() const;
    void DeleteGems();

    std::vector<std::weak_ptr<CMemoGem>> m_gems;
    std::vector<std::weak_ptr<CWidget>> m_slots;
    std::deque<SStep> m_steps;
    // The post-load started the game, and no entry has come since: the first entry deals nothing again.
    bool m_startedByPostLoad = false;
};

} // namespace Tovik
