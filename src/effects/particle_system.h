// The editor form of a particle effect: a CParticleSystem root with one CEmitter2D child per emitter and,
// under each, its particle template CParticle2D. They hold no particles: each mirrors the cached
// description of its effect and writes every change into it, raising its revision so that playing
// effects rebuild.
#pragma once

#include "effects/particle_types.h"
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CEffectInstance2D;
class ICurve;

// The curve-owner operations through which the particle-system file hands its curve blocks over and the
// editor fills the empty curve slots.
class IParticleCurveOwner {
public:
    virtual ~IParticleCurveOwner() = default;
    virtual unsigned GetCurveParamCount() const = 0;
    virtual std::string GetCurveParamName(unsigned index) const = 0;
    // A copy of the parameter's curve slots; empty for a name without curves.
    virtual std::vector<std::shared_ptr<ICurve>> GetCurves(const std::string& param) = 0;
    // Stores the first slots of the list (as many as the parameter has; a shorter list is refused).
    virtual void SetCurves(const std::string& param, const std::vector<std::shared_ptr<ICurve>>& curves) = 0;
    // Every empty slot gets a new curve through the single point (0, 0).
    virtual void CreateMissingCurves() = 0;
};

class CParticleSystem : public CHierarchyRoot {
    TOVIK_CLASS(CParticleSystem, CHierarchyRoot)
public:
    CParticleSystem();
    ~CParticleSystem() override;

    std::shared_ptr<CEffectInstance2D> LockDescription() const { return m_Description.lock(); }
    SEmitterDesc* GetEmitterDesc(unsigned index) const;

    void RemoveChildAt(unsigned index) override;
    // Resources released or loaded again: the header is taken back from the description.
    void LoadGfxResources() override;
    void ReleaseGfxResources() override;
    // Files the description of the object's name (unloaded when new), gives it one emitter description
    // per child and copies the header into it.
    void PostLoad() override;
    void AddChild(const HierarchyObjectPtr& child) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    bool MoveChildUp(const HierarchyObjectPtr& child) override;
    bool MoveChildDown(const HierarchyObjectPtr& child) override;

    float m_OffsetStartTime = 0.0f;
    std::string m_GenMap;
    vec2 m_GenMapSize;

private:
    void CopyHeaderInto(CEffectInstance2D& description) const;
    void TakeHeaderFromDescription();

    std::weak_ptr<CEffectInstance2D> m_Description;
};

class CEmitter2D : public CHierarchyObject, public IParticleCurveOwner {
    TOVIK_CLASS(CEmitter2D, CHierarchyObject)
public:
    CEmitter2D();
    ~CEmitter2D() override;

    // The record of this emitter: the one with its child index in the parent system's description.
    SEmitterDesc* GetDesc() const;
    std::shared_ptr<CEffectInstance2D> GetEffectDescription() const;
    void WriteDesc();
    void ReadDesc();

    bool SetName(const std::string& name) override;
    void PostLoad() override { WriteDesc(); }
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    unsigned GetCurveParamCount() const override { return 0; }
    std::string GetCurveParamName(unsigned) const override { return std::string(); }
    std::vector<std::shared_ptr<ICurve>> GetCurves(const std::string&) override { return {}; }
    void SetCurves(const std::string&, const std::vector<std::shared_ptr<ICurve>>&) override {}
    void CreateMissingCurves() override {}

    // The emitter settings, bound field by field.
    SEmitterDesc m_Mirror;
};

class CParticle2D : public CHierarchyObject, public IParticleCurveOwner {
    TOVIK_CLASS(CParticle2D, CHierarchyObject)
public:
    CParticle2D();
    ~CParticle2D() override;

    SEmitterDesc* GetDesc() const;
    std::shared_ptr<CEffectInstance2D> GetEffectDescription() const;
    void WriteDesc();
    void ReadDesc();
    // Takes the parent emitter's name.
    void TakeParentName();

    void LoadGfxResources() override { TakeParentName(); }
    void PostLoad() override { WriteDesc(); }
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    unsigned GetCurveParamCount() const override { return 5; }
    std::string GetCurveParamName(unsigned index) const override;
    std::vector<std::shared_ptr<ICurve>> GetCurves(const std::string& param) override;
    void SetCurves(const std::string& param, const std::vector<std::shared_ptr<ICurve>>& curves) override;
    void CreateMissingCurves() override;

    // The particle parameters, bound field by field, with their curves.
    SEmitterDesc m_Mirror;

private:
    void CopyParticleParams(const SEmitterDesc& from, SEmitterDesc& to) const;
};

} // namespace Tovik
