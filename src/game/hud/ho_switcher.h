// CHOSwitcher: the switcher that leads into a hidden-object location. It takes input and shows its particle
// effect only while one of the hidden-object games of that location (classic or item games, seen through
// cHoInstanceWrapper; the classic ones through IHudHiddenObjects) has started and is not over, and opens
// its mini hidden-object zoom after each click.
#pragma once

#include "scenario/hierarchy_switcher.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CIHOSInstance;
class CParticleEffect2D;
class CZoomContent;

// One view of a hidden-object game of either kind; every question answers false, 0 or empty (and Start
// does nothing) once the game object is gone.
class cHoInstanceWrapper {
public:
    virtual ~cHoInstanceWrapper() = default;
    virtual std::shared_ptr<CHierarchyObject> GetInstance() const = 0;
    virtual bool IsValid() const = 0;
    virtual bool IsStarted() const = 0;
    virtual int GetOrderNumber() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void Start() = 0;
};

// A classic hidden-object instance.
class cSimpleHoInstanceWrapper : public cHoInstanceWrapper {
public:
    explicit cSimpleHoInstanceWrapper(const std::shared_ptr<CHierarchyObject>& instance)
        : m_instance(instance)
    {
    }
    std::shared_ptr<CHierarchyObject> GetInstance() const override { return m_instance.lock(); }
    bool IsValid() const override { return !m_instance.expired(); }
    bool IsStarted() const override;
    int GetOrderNumber() const override;
    bool IsFinished() const override;
    void Start() override;

private:
    std::weak_ptr<CHierarchyObject> m_instance;
};

// An item hidden-object game: started from the beginning until it finishes.
class cIHOSInstanceWrapper : public cHoInstanceWrapper {
public:
    explicit cIHOSInstanceWrapper(const std::shared_ptr<CIHOSInstance>& instance);
    std::shared_ptr<CHierarchyObject> GetInstance() const override;
    bool IsValid() const override { return !m_instance.expired(); }
    bool IsStarted() const override;
    int GetOrderNumber() const override { return 0; }
    bool IsFinished() const override;
    void Start() override;

private:
    std::weak_ptr<CIHOSInstance> m_instance;
};

class CHOSwitcher : public CHierarchySwitcher {
    TOVIK_CLASS(CHOSwitcher, CHierarchySwitcher)
public:
    // The class name of the classic instances, searched for in the switcher's target map.
    static constexpr const char* kClassicInstanceClass = "CHOInstance";
    static constexpr const char* kCloseUpCursor = "Close Up";
    // The profile difficulty at which the switcher's particle stays paused.
    static constexpr int kNoParticleDifficulty = 3;

    CHOSwitcher();
    ~CHOSwitcher() override;

    // Brings input and particle in line with the games; the game list is collected at the first call.
    void RefreshState();
    // The refresh, then shown, taking input and enabled.
    bool IsInteractive();
    // Appends a classic instance made at run time, unsorted and without a test for duplicates.
    void AddHoInstance(const std::shared_ptr<CHierarchyObject>& instance);
    void OpenMiniHoZoom();
    void SetParticleActive(bool active);
    const std::vector<std::shared_ptr<cHoInstanceWrapper>>& GetInstances() const { return m_instances; }

    // Only updates that advance time refresh, so a paused game keeps input and particle as they are.
    void Update(float dt) override;
    // The switcher's click (a switch when no item is held), then the mini zoom in every case.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // A switcher placed anew gets the "Close Up" cursor.
    void OnCreated(bool loading) override;
    // One saved before "FixedSwitcher" existed gets the "Close Up" cursor once.
    void PostLoad() override;
    bool IsOnDiaryMap() const override { return false; }
    bool CheckSwitchConditions() override { return true; }

    reference_ptr<CParticleEffect2D> m_Particle;
    reference_ptr<CZoomContent> m_MiniHoZoom;

private:
    void CollectInstances();
    void CollectFrom(const std::shared_ptr<CHierarchy>& map,
                     const std::shared_ptr<CHierarchyObject>& subtree);
    // "Particle" when it resolves to a particle effect.
    std::shared_ptr<CParticleEffect2D> GetParticle();

    std::vector<std::shared_ptr<cHoInstanceWrapper>> m_instances;
    bool m_collected = false;
};

} // namespace Tovik
