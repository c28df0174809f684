// The hierarchy switchers the designer places: a door to another location, the spot that leads back, a
// full-screen close-up, the way into a minigame and the one that starts the game afresh. Each differs from
// the base switcher only in defaults, a few answers and, for the back switcher, its cursor and targets.
#pragma once

#include "scenario/hierarchy_switcher.h"

namespace Tovik {

// A door or path to another location: shows its context text on hover and, on touch devices, asks for a
// second tap.
class CLocationSwitcher : public CHierarchySwitcher {
    TOVIK_CLASS(CLocationSwitcher, CHierarchySwitcher)
public:
    // "Is On Diary Map", set by default.
    static constexpr uint32_t kOnDiaryMap = 0x8000000;

    CLocationSwitcher();
    ~CLocationSwitcher() override;

    bool IsOnDiaryMap() const override { return (GetObjectWord() & kOnDiaryMap) != 0; }
};

// The spot that leads back to the scene the project points it at, with the "Nav Back" cursor.
class CBackSwitcher : public CLocationSwitcher {
    TOVIK_CLASS(CBackSwitcher, CLocationSwitcher)
public:
    static constexpr const char* kNavBackCursor = "Nav Back";

    CBackSwitcher();
    ~CBackSwitcher() override;

    // Takes any node, except a hidden-object game node while "Can back to HO" is clear; an empty node
    // changes nothing.
    void SetTarget(const std::shared_ptr<CHierarchyObject>& node) override;
    // The base's hover, then "Nav Back" on the hover cursor layer while the switcher is interactive.
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    // The base's leave, then the hover cursor layer given up.
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;

    bool m_CanBackToHO = true;
};

// The first back switcher under the node, in tree order (the node itself first); empty when there is none.
std::shared_ptr<CBackSwitcher> FindFirstBackSwitcher(const HierarchyObjectPtr& node);

// The glimmer bits the two glimmering switchers keep in the object word.
struct SSwitcherGlimmerBits {
    // The game object's "No glimmering".
    static constexpr uint32_t kNoGlimmering = 0x80000000u;
    // "Turn off glimmering after visit".
    static constexpr uint32_t kGlimmerOffAfterVisit = 0x40000000u;
};

// Opens a close-up that is a scene of its own; switches with an item in hand and may glimmer until visited.
class CFullscreenZoomSwitcher : public CLocationSwitcher {
    TOVIK_CLASS(CFullscreenZoomSwitcher, CLocationSwitcher)
public:
    CFullscreenZoomSwitcher();
    ~CFullscreenZoomSwitcher() override;

    // A switcher placed anew gets the "Close Up" cursor and no context text.
    void OnCreated(bool loading) override;
    // The base's switch, then glimmering off when "Turn off glimmering after visit" is set.
    void DoSwitchTarget() override;
    bool IsOnDiaryMap() const override { return false; }
    bool IsSwitchAllowed() const override { return true; }
    // Active (shown, taking input, enabled) and "No glimmering" clear.
    bool CanGlimmer() const override;
    void EnableGlimmering(bool enable);
};

// Leads into a minigame: ignores its conditions and the item in hand, and may glimmer until visited.
class CMinigameSwitcher : public CHierarchySwitcher {
    TOVIK_CLASS(CMinigameSwitcher, CHierarchySwitcher)
public:
    CMinigameSwitcher();
    ~CMinigameSwitcher() override;

    // A switcher placed anew gets the "Close Up" cursor.
    void OnCreated(bool loading) override;
    // One saved before "FixedSwitcher" existed gets the "Close Up" cursor once.
    void PostLoad() override;
    void DoSwitchTarget() override;
    bool CheckSwitchConditions() override { return true; }
    bool IsSwitchAllowed() const override { return true; }
    bool IsOnDiaryMap() const override { return false; }
    bool CanGlimmer() const override;
    void EnableGlimmering(bool enable);
};

// Enters its target through the project's fresh-start path, which skips the profile's stored data for it.
class CForceNewGameSwitcher : public CHierarchySwitcher {
    TOVIK_CLASS(CForceNewGameSwitcher, CHierarchySwitcher)
public:
    CForceNewGameSwitcher();
    ~CForceNewGameSwitcher() override;
};

} // namespace Tovik
