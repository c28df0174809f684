// The two strategy axes of a hidden-object inventory: the size mechanics (a full-screen scene of its own or
// a mini scene inside a zoom) and the type mechanics (text labels or frog elements).
#pragma once

#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CBackSwitcher;
class CHOInstance;
class CHOInventory;
class CHOItemBase;

class CHOMechanicsBase {
public:
    explicit CHOMechanicsBase(const std::shared_ptr<CHOInventory>& owner) : m_owner(owner) {}
    std::shared_ptr<CHOInventory> GetOwner() const { return m_owner.lock(); }
    std::shared_ptr<CHOInstance> GetOwnerInstance() const;

private:
    std::weak_ptr<CHOInventory> m_owner;
};

class CHOSizeMechanics : public CHOMechanicsBase {
public:
    using CHOMechanicsBase::CHOMechanicsBase;
    virtual ~CHOSizeMechanics() = default;
    virtual bool IsActive() = 0;
    virtual void OnInstanceStart() = 0;
    virtual void OnFind() = 0;
    virtual void OnInstanceLeft() = 0;
    virtual void OnInstanceFinished() = 0;
};

// A scene of its own: the inventory bar hides while it runs; a finished game sends the player back.
class CHOFullscreenMechanics : public CHOSizeMechanics {
public:
    using CHOSizeMechanics::CHOSizeMechanics;
    bool IsActive() override;
    void OnInstanceStart() override;
    void OnFind() override;
    void OnInstanceLeft() override;
    void OnInstanceFinished() override;
    // The first back switcher under the inventory, found once and kept.
    std::shared_ptr<CBackSwitcher> GetBackSwitcher();

private:
    std::weak_ptr<CBackSwitcher> m_backSwitcher;
};

// A scene inside a zoom: active while that zoom is shown; a finished game closes it.
class CHOMiniMechanics : public CHOSizeMechanics {
public:
    using CHOSizeMechanics::CHOSizeMechanics;
    bool IsActive() override;
    void OnInstanceStart() override {}
    void OnFind() override {}
    void OnInstanceLeft() override {}
    void OnInstanceFinished() override;
};

class CHOTypeMechanics : public CHOMechanicsBase {
public:
    using CHOMechanicsBase::CHOMechanicsBase;
    virtual ~CHOTypeMechanics() = default;
    virtual void OnItemInInventory(const std::shared_ptr<CHOItemBase>& item) = 0;
    virtual void OnInstanceFinished() = 0;
};

// Labels: the display is refreshed and the find counted at once.
class CHOStandardMechanics : public CHOTypeMechanics {
public:
    using CHOTypeMechanics::CHOTypeMechanics;
    void OnItemInInventory(const std::shared_ptr<CHOItemBase>& item) override;
    void OnInstanceFinished() override {}
};

// Frog elements: the find is counted when the element's effects end; the elements go home afterwards.
class CHOFrogMechanics : public CHOTypeMechanics {
public:
    using CHOTypeMechanics::CHOTypeMechanics;
    void OnItemInInventory(const std::shared_ptr<CHOItemBase>& item) override;
    void OnInstanceFinished() override;
};

} // namespace Tovik
