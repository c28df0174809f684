// CItemFlight: the short-lived panel that carries an item's picture (or a copy of a scene object's picture)
// along legs of bowed Catmull-Rom curves, with an eased speed, a change of scale and rotation, optional holds
// and a particle trail; it tells the flown object when it starts and ends, and deletes itself at the end.
#pragma once

#include "core/math_types.h"
#include "widgets/panel.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace Tovik {

class CItemFlight : public CPanel {
    TOVIK_CLASS(CItemFlight, CPanel)
public:
    // The name of the trail under the flight; at the end it takes the flight's name plus kTrailSuffix.
    static constexpr const char* kTrailName = "____ITEM__PARTCLE";
    static constexpr const char* kTrailSuffix = "__particle";
    // The screen box the curve is kept inside: the project's scene width (this without a project) by
    // kScreenHeight, whose bottom moves kBelowTargetMargin below a leg's end that lies lower.
    static constexpr float kDefaultScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;
    static constexpr float kBelowTargetMargin = 20.0f;
    // How often the bulge of a leg's curve is shrunk (by kBulgeShrink) to bring it on screen.
    static constexpr int kBulgeTries = 10;
    static constexpr float kBulgeFactor = 2.5f;
    static constexpr float kBulgeShrink = 0.75f;
    // A path shorter than this is no way to fly.
    static constexpr float kNoLength = 0.001f;
    // The fade of a flight whose zoom closes.
    static constexpr float kZoomFadeSeconds = 0.25f;

    // One leg: where it ends (following the target while it lives, else the stored position), the scale
    // and rotation reached there and the hold after arrival.
    struct SLeg {
        std::weak_ptr<CHierarchyObject2D> target;
        vec2 position;
        vec2 scale{1.0f, 1.0f};
        float rotation = 0.0f;
        float holdTime = 0.0f;
    };

    CItemFlight();
    ~CItemFlight() override;

    // Running with the flown object alive (remaining: the rest of the current leg and its hold), else the
    // panel's answer.
    bool IsInFlight(float& remaining) const override;
    // The panel's finishing; then, while running, the current leg arrives at once and its hold is skipped.
    void FinishFlight() override;
    // The panel's update, then the hold or one step along the current leg. A flight that is not running
    // (read back from a save, which keeps no leg of it, or one whose start found nothing to fly) removes
    // itself.
    void Update(float dt) override;
    // A flight in the air is written hidden: a load finds its item landed in the bar, and the flight
    // itself gone at its first update.
    bool PutLandingInSave(bool landed) override;
    // After the base, the flight takes the renderer's next draw-order number, so it is drawn above
    // everything prepared before it.
    void PrepareRender() override;

    // Keeps the object as the flown object and copies its look: with useIcon the item's hand icon (fitted,
    // pivot at its centre), else its texture, size and pivot; then its colour, a looped playing animation
    // and "Alpha Blend Mode" 1. Nothing for an empty object.
    virtual void SetupFromItem(const std::shared_ptr<CHierarchyObject2D>& object, bool useIcon);
    // The object's texture, size and pivot and "Alpha Blend Mode" 1; no colour, no animation.
    virtual void SetupFromObject(const std::shared_ptr<CHierarchyObject2D>& object);
    virtual void SetStartPosition(const vec2& position) { m_startPosition = position; }
    virtual void SetParticleTemplate(const std::shared_ptr<CHierarchyObject2D>& effect)
    {
        m_trailTemplate = effect;
    }
    virtual void SetStartScale(const vec2& scale) { m_legStartScale = scale; }
    virtual void SetStartRotation(float rotation) { m_startRotation = rotation; }
    virtual void SetSpeed(float speed) { m_speed = speed; }
    // Stored clamped to 0..1 (the constructor's 1.5 stays until this is called).
    virtual void SetEase(float ease);
    virtual void SetMinDuration(float seconds) { m_minDuration = seconds; }
    virtual void SetParticleEnabled(bool on) { m_trailOn = on; }
    // Begins the flight: nothing without a live flown object or without a leg.
    virtual void Start();
    // Appends a leg that ends at the object (its world position now, followed while it flies; 0:0 and no
    // target for an empty object), or at a fixed world point.
    virtual void AddLegToObject(const std::shared_ptr<CHierarchyObject2D>& target, float scaleX, float scaleY,
                                float holdTime);
    virtual void AddLegToPoint(const vec2& point, float scaleX, float scaleY, float holdTime);
    virtual std::shared_ptr<CHierarchyObject2D> GetFlownObject() const;
    // Plans the current leg's curve and its rate; nothing when no leg is left.
    virtual void BeginLeg();
    // Puts the flight on the leg's end with its scale and rotation; holds, or ends the leg.
    virtual void Arrive();
    // Drops the current leg; plans the next one, or ends the flight after the last.
    virtual void EndLeg();
    // The trail: the remembered one, else the child of the trail's name, else a copy of the template.
    virtual std::shared_ptr<CHierarchyObject2D> GetParticle();
    virtual void StartParticle();
    virtual void StopParticle();
    // Fades the flight out and forgets the zoom it watched (the flight flies on).
    virtual void OnZoomClosed();

    bool IsRunning() const { return m_running; }
    bool IsHolding() const { return m_holding; }
    float GetEase() const { return m_ease; }
    float GetSpeed() const { return m_speed; }
    float GetLegTime() const { return m_legTime; }
    float GetLegProgress() const { return m_legProgress; }
    float GetRate() const { return m_rate; }
    float GetHoldLeft() const { return m_holdLeft; }
    // The current leg's curve: P0 and P3 the outer control points, P1 the start and P2 the end.
    const vec2& GetControlPoint(int index) const { return m_points[index & 3]; }
    const std::deque<SLeg>& GetLegs() const { return m_legs; }
    bool IsWatchingZoom() const { return !m_zoom.expired(); }

    // The uniform Catmull-Rom curve's point at u, and the speed factor of the eased law at leg time t (it
    // averages 1 over a leg).
    static vec2 CurvePoint(const vec2 points[4], float u);
    static float SpeedFactor(float ease, float t);

private:
    std::shared_ptr<CHierarchyObject2D> LiveFlownObject() const;
    vec2 LegEnd(const SLeg& leg) const;
    // Copies the look of the object shared by both set-ups.
    void CopyLook(CHierarchyObject2D& object, bool useIcon);
    // Removes the flight from its hierarchy.
    void DeleteSelf();
    float GetScreenWidth() const;

    bool m_running = false;
    bool m_holding = false;
    bool m_trailOn = false;
    vec2 m_points[4];
    float m_legTime = 0.0f;
    float m_legProgress = 0.0f;
    // Leg time per second; 0 marks a leg that has nothing to fly and arrives on the next update.
    float m_rate = 0.0f;
    float m_ease = 1.5f;
    float m_speed = 300.0f;
    float m_minDuration = 0.0f;
    vec2 m_legStartScale{1.0f, 1.0f};
    vec2 m_startPosition{1.0f, 1.0f};
    float m_startRotation = 0.0f;
    float m_holdLeft = 0.0f;
    std::weak_ptr<CHierarchyObject2D> m_flown;
    std::weak_ptr<CHierarchyObject2D> m_trail;
    std::weak_ptr<CHierarchyObject2D> m_trailTemplate;
    std::weak_ptr<CHierarchyObject> m_zoom;
    std::deque<SLeg> m_legs;
    // The object word before a save's write hid the flight.
    uint32_t m_wordAside = 0;
};

} // namespace Tovik
