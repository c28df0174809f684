// The project nodes that carry settings or outside registrations rather than maps: the hidden settings
// marker, the tap settings the project's tap feedback reads, the porting settings that give the porting
// manager its per-device groups through their bindings, and the dashboard node that lets the platform send
// the game back to its main menu.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "project/project_nodes.h"

#include <array>
#include <functional>
#include <string>

namespace Tovik {

// A node without data; it is hidden whether it was created or loaded.
class CProject_Settings : public CHierarchyObject {
    TOVIK_CLASS(CProject_Settings, CHierarchyObject)
public:
    CProject_Settings();
    ~CProject_Settings() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool fromFile) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>&) override {}
};

// When taps show indicators, how miss-taps are counted, whether switchers play touch effects and how large
// hidden-object items are for touch. Offers itself to its project when loaded.
class CProject_TapSettings : public CHierarchyObject {
    TOVIK_CLASS(CProject_TapSettings, CHierarchyObject)
public:
    CProject_TapSettings();
    ~CProject_TapSettings() override;
    void PostLoad() override;

    bool m_tapInMenu = false;
    bool m_tapInGame = true;
    bool m_missTapInMenu = false;
    bool m_missTapInGame = true;
    bool m_missTapInHO = true;
    int m_missTapCountInGame = 10;
    bool m_touchEffectsOnSwitchers = true;
    float m_minimalHOItemSizeCm = 1.0f;
};

// Gives the porting manager the groups of each device type named by its bindings.
class CProject_PortingSettings : public CHierarchyObject {
    TOVIK_CLASS(CProject_PortingSettings, CHierarchyObject)
public:
    static constexpr size_t kDeviceNameSlots = 40;

    CProject_PortingSettings();
    ~CProject_PortingSettings() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Hands every binding filed under "Platform Groups Map" to the porting manager, in list order; nothing
    // while the load info holds loaded data (it decides the groups then).
    void ApplyPlatformGroups();
    // The display names of the porting manager's device types, refreshed on every attach.
    const std::array<std::string, kDeviceNameSlots>& GetDeviceNames() const { return m_deviceNames; }

private:
    void RefreshDeviceNames();

    std::array<std::string, kDeviceNameSlots> m_deviceNames;
};

// One device type (by its key name, compared exactly) and its groups text.
class CPlatformGroupBinding : public CHierarchyObject {
    TOVIK_CLASS(CPlatformGroupBinding, CHierarchyObject)
public:
    CPlatformGroupBinding();
    ~CPlatformGroupBinding() override;
    // Any change re-applies every binding of the nearest porting settings above.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    std::string m_platform;
    std::string m_groups;
};

// While loaded, the platform's dashboard service holds a callback that sends the project to its main
// menu; detaching the node clears it.
class CProject_Dashboard : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_Dashboard, CProject_Hierarchy)
public:
    CProject_Dashboard();
    ~CProject_Dashboard() override;
    void DetachAll() override;
    void OnCreated(bool fromFile) override;
    void PostLoad() override;

    void RegisterMenuCallback();
    // The callback's work: the project returns to its main menu (after a running content job ends).
    void ReturnToMainMenu();

private:
    std::function<void()> m_menuCallback;
};

// "..." and the names of the classes derived from "CPlatformGroupBinding".
void ListPlatformGroupBindingClasses(std::vector<std::string>& values, CRttiClass* object);

} // namespace Tovik
