// Wavers: non-visual objects that add a sum of three sine waves, evaluated every frame, to chosen
// properties of 2D objects relative to their rest values. CWaver moves the targets of its CWaverElement
// children (which keep the rest values in the map); CWaver2 moves a list of targets and measures their
// rest values at every load. Both change frequency and amplitude smoothly on request and blend out the
// jump an amplitude change would cause.
#pragma once

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CHierarchyObject2D;

// The properties a wave value moves, as bits of the "Affect" mask.
struct SWaverAffect {
    static constexpr uint32_t kX = 0x01;
    static constexpr uint32_t kY = 0x02;
    static constexpr uint32_t kRotation = 0x04;
    static constexpr uint32_t kWidth = 0x08;
    static constexpr uint32_t kHeight = 0x10;
    static constexpr uint32_t kScaleX = 0x20;
    static constexpr uint32_t kScaleY = 0x40;
    static constexpr uint32_t kAlpha = 0x80;
    // CWaver2: its targets stand away from their rest values.
    static constexpr uint32_t kDisplaced = 0x10000000;
};

// The rest values a wave value is added to.
struct SWaverRest {
    vec2 position;
    vec2 size;
    vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    color colour;
};

// Adds value to the rest values of the properties mask selects; a position or scale with one axis selected
// keeps the other axis's current value, rotation takes the value in degrees (pi taken as 3.14).
void ApplyWaveValue(CHierarchyObject2D& target, const SWaverRest& rest, float value, uint32_t mask);
// The rest values of a target as it stands now.
SWaverRest MeasureWaverRest(CHierarchyObject2D& target);

// What a waver and a waver 2 share: the reflected parameters and the wave's running state. Not a reflected
// class of its own: both wavers are hierarchy objects as the maps know them.
class CWaverBase : public CHierarchyObject {
public:
    // Bits of the object word.
    static constexpr uint32_t kActive = 0x2000;
    static constexpr uint32_t kAffectX = 0x4000;
    static constexpr uint32_t kAffectY = 0x8000;
    static constexpr uint32_t kAffectRotation = 0x10000;
    static constexpr uint32_t kAffectWidth = 0x20000;
    static constexpr uint32_t kAffectHeight = 0x40000;
    static constexpr uint32_t kAffectScaleX = 0x80000;
    static constexpr uint32_t kAffectScaleY = 0x100000;
    static constexpr uint32_t kAffectAlpha = 0x200000;
    static constexpr uint32_t kRotationFixed = 0x800000;
    // What a parameter change moves.
    static constexpr int kChangeFrequency = 0x01;
    static constexpr int kChangeAmplitude = 0x02;

    CWaverBase();
    ~CWaverBase() override;

    // Current amplitude := "Amplitude", no blend.
    void Enter() override;
    // Editing "Amplitude" or "Randomize" renormalises; every edit rebuilds "Affect".
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void Update(float dt) override;

    virtual void SetActive(bool active);
    virtual void SetAmplitude(float amplitude);
    virtual void SetFrequency(float frequency);
    // Queues a change that waits delay seconds, then moves the parameters what selects from their values at
    // that moment to the targets over duration seconds (0: at once).
    virtual void AddParameterChange(float duration, float frequency, float amplitude, int what, float delay);
    virtual void ClearParameterChanges();

    bool IsActive() const { return (GetObjectWord() & kActive) != 0; }
    // The wave value for phase time t and amplitude a.
    float Wave(float t, float a) const;
    float GetPhaseTime() const { return m_time; }
    float GetLastValue() const { return m_last; }
    float GetBlend() const { return m_blend; }
    size_t GetPendingChangeCount() const { return m_changes.size(); }
    // "Affect" from the eight flags.
    uint32_t AffectFromFlags() const;

    float m_Amplitude = 0.0f;
    float m_Randomize = 0.0f;
    float m_Frequency = 0.0f;
    float m_PhaseShift = 0.0f;
    float m_AmplMultipler = 0.0f;
    float m_AutoChangeTime = 0.0f;
    float m_NewFrequency = 0.0f;
    float m_NewAmplitude = 0.0f;
    float m_AmplitudeOffset = 0.0f;
    uint32_t m_Affect = 0;

protected:
    // The load steps both share: the automatic change once, the random phases, the current amplitude.
    void PrepareWave();
    virtual bool HasTargets() const = 0;
    // Hands the frame's value to the targets.
    virtual void ApplyValue(float value) = 0;

private:
    struct SParameterChange {
        float remaining = 0.0f;
        float frequency = 0.0f;
        float amplitude = 0.0f;
        int what = 0;
        float delay = 0.0f; // the total duration once started
        float startFrequency = 0.0f;
        float startAmplitude = 0.0f;
        bool started = false;
    };
    void ProcessParameterChanges(float dt);

    float m_time = 0.0f;
    float m_currentAmplitude = 0.0f;
    float m_last = 0.0f;
    float m_blend = 0.0f;
    float m_phase1 = 0.0f;
    float m_phase2 = 0.0f;
    bool m_loaded = false;
    std::vector<SParameterChange> m_changes;
};

class CWaverElement : public CHierarchyObject {
    TOVIK_CLASS(CWaverElement, CHierarchyObject)
public:
    CWaverElement();
    ~CWaverElement() override;

    // Outside the editor, takes the target's rest values once.
    void PostLoad() override;
    virtual void Apply(float value, uint32_t mask);

    reference_ptr<CHierarchyObject2D> m_Object;
    vec2 m_SavedPos;
    vec2 m_SavedSize;
    float m_SavedRot = 0.0f;
    vec2 m_SavedScale{1.0f, 1.0f};
    color m_SavedColor;
    bool m_TargetSaved = false;
};

class CWaver : public CWaverBase {
    TOVIK_CLASS(CWaver, CHierarchyObject)
public:
    CWaver();
    ~CWaver() override;

    // Converts an old radian rotation amplitude once, prepares the wave and collects the elements.
    void PostLoad() override;
    virtual void CollectElements(std::vector<std::weak_ptr<CWaverElement>>& elements);

    bool IsRotationFixed() const { return (GetObjectWord() & kRotationFixed) != 0; }

protected:
    bool HasTargets() const override { return !m_elements.empty(); }
    void ApplyValue(float value) override;

private:
    std::vector<std::weak_ptr<CWaverElement>> m_elements;
};

class CWaver2 : public CWaverBase {
    TOVIK_CLASS(CWaver2, CHierarchyObject)
public:
    CWaver2();
    ~CWaver2() override;

    // In flight while its targets stand away from their rest values; finishing puts them back.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Prepares the wave and measures the targets' rest values.
    void PostLoad() override;

    std::vector<reference_ptr<CHierarchyObject2D>> m_ObjectsList;

protected:
    bool HasTargets() const override { return !m_ObjectsList.empty(); }
    void ApplyValue(float value) override;

private:
    void ApplyToTargets(float value);

    std::vector<SWaverRest> m_rest;
};

} // namespace Tovik
