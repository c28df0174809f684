// CParticleEffect2D: the scene object that plays one particle effect file: it keeps its own run state over
// the shared description, advances it every frame in steps of at most 0.05 s and hands each emitter's
// live particles to one particle drawable.
#pragma once

#include "effects/particle_types.h"
#include "hierarchy/hierarchy_object_2d.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CEffectInstance2D;
class IGfxParticleEmitter2D;

class CParticleEffect2D : public CHierarchyObject2D {
    TOVIK_CLASS(CParticleEffect2D, CHierarchyObject2D)
public:
    // Bits of the object word, registered as flag fields.
    static constexpr uint32_t kAutostartOnce = 0x40;
    static constexpr uint32_t kLooped = 0x80;
    static constexpr uint32_t kAutostart = 0x100;
    static constexpr uint32_t kPlaying = 0x4000;
    static constexpr uint32_t kAutoDelete = 0x80000;
    static constexpr uint32_t kOffsetStart = 0x10000000;
    static constexpr uint32_t kOnTop = 0x20000000;
    // Render layers of the drawables: on top of everything, or the scene's.
    static constexpr int kOnTopLayer = 15;
    static constexpr int kSceneLayer = 7;

    CParticleEffect2D();
    ~CParticleEffect2D() override;

    // Starts the effect from its beginning (at its start offset with "Offset Start"); nothing while it
    // plays.
    virtual void Play();
    // Ends the effect at once; with "Auto Delete" the object then leaves its hierarchy.
    virtual void Stop();
    // No more births; the effect ends once its live particles are gone.
    virtual void StopEmitters();
    // Births are allowed again, then Play (which does nothing while the effect plays).
    virtual void ResumeEmitting();
    virtual void SetAutoDelete(bool on);
    // Through the property layer, so the change is announced as an editor change would be.
    virtual void SetLooped(bool on);
    virtual bool IsEmitting() const;
    // The GenMap overrides of the run state: emitters of the hit-map shape spawn inside that image.
    void SetGenMap(const std::string& name) { m_State.genMapNameOverride = name; }
    void SetGenMapSize(const vec2& size) { m_State.genMapSizeOverride = size; }

    bool IsPlaying() const { return (GetObjectWord() & kPlaying) != 0; }
    bool IsLooped() const { return (GetObjectWord() & kLooped) != 0; }
    bool IsAutoDelete() const { return (GetObjectWord() & kAutoDelete) != 0; }
    // True without a description, or when no emitter of it emits without end (a negative "Duration").
    bool HasOnlyEndingEmitters() const;
    const std::shared_ptr<CEffectInstance2D>& GetDescription() const { return m_Description; }
    const SEffectRunState& GetRunState() const { return m_State; }
    const std::vector<std::shared_ptr<IGfxParticleEmitter2D>>& GetEmitterDrawables() const
    {
        return m_EmitterDrawables;
    }
    // The number of live particles over all emitters.
    size_t GetParticleCount() const;

    // Hierarchy hooks.
    // A playing, unlooped effect whose emitters all end counts as a flight the game waits for.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Inside the Width x Height box centred on the origin.
    bool ContainsPoint(const vec2& point) const override;
    int ClassifyPoint(const vec2& point) override;
    void Update(float dt) override;
    // Entering the scene: Autostart plays (once, with "Autostart Once"), and the drawables are rebuilt.
    void Enter() override;
    void DetachAll() override;
    // Resources loaded again: the box becomes 50 x 50 and the description is fetched again.
    void LoadGfxResources() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    float m_TimeMultiplier = 1.0f;
    std::string m_EffectFile;

private:
    void ReloadEffect();
    void SyncEmitterDrawables(bool rebuild);
    void StartRunState();
    void FireOnPlay();
    void FireOnStop();
    void FireOnLoop();
    void FireNamed(const char* name);
    void SetWordBit(uint32_t bit, bool on);

    std::shared_ptr<CEffectInstance2D> m_Description;
    SEffectRunState m_State;
    std::vector<std::shared_ptr<IGfxParticleEmitter2D>> m_EmitterDrawables;
};

} // namespace Tovik
