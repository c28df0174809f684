// The content filters: invisible grouping objects whose children show only in one edition, with a game
// variable set or clear, outside debug builds, for the cheat profile, or in one game-content part.
#pragma once

#include "hierarchy/hierarchy_object_2d.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

// Shown in the standard edition ("Content Type" 0) or the collector's edition (1); any other value hides.
class CContentFilter : public CHierarchyObject2D {
    TOVIK_CLASS(CContentFilter, CHierarchyObject2D)
public:
    CContentFilter();
    ~CContentFilter() override;
    bool IsVisibleInTree() const override;

    int32_t m_ContentType = 0;
};

// Shown when the game variable "allow_external_links" has the truth value of the field.
class CExternalLinksFilter : public CHierarchyObject2D {
    TOVIK_CLASS(CExternalLinksFilter, CHierarchyObject2D)
public:
    CExternalLinksFilter();
    ~CExternalLinksFilter() override;
    bool IsVisibleInTree() const override;

    bool m_ShowChildrenIfExternalLinksAllowed = true;
};

// Shown when the game variable "Var name" has the truth value of the field (missing or empty is false).
class CVarFilter : public CHierarchyObject2D {
    TOVIK_CLASS(CVarFilter, CHierarchyObject2D)
public:
    CVarFilter();
    ~CVarFilter() override;
    bool IsVisibleInTree() const override;

    std::string m_VarName;
    bool m_ShowChildrenIfVarIsTrue = true;
};

// The game is never a debug build: a set flag hides the children.
class CDebugFilter : public CHierarchyObject2D {
    TOVIK_CLASS(CDebugFilter, CHierarchyObject2D)
public:
    CDebugFilter();
    ~CDebugFilter() override;
    bool IsVisibleInTree() const override;

    bool m_ShowChildrenIfDebugIsEnabled = true;
};

// Shown while a cheat profile is selected; a profile monitor re-reads the subtree's visibility when the
// selection changes.
class CCheatProfileFilter : public CVisibleObject {
    TOVIK_CLASS(CCheatProfileFilter, CVisibleObject)
public:
    class ProfileMonitor;

    CCheatProfileFilter();
    ~CCheatProfileFilter() override;
    bool IsVisibleInTree() const override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void DetachAll() override;

    // Re-reads the visibility of the filter and its subtree (the monitor's answer to a selection).
    void OnProfileSelected();

    bool m_OnlyCheatProfile = true;

private:
    void RegisterMonitor();
    void UnregisterMonitor();

    std::shared_ptr<ProfileMonitor> m_monitor;
};

// Sets its own visibility on every enter: shown in the game-content part "Content Type" (or, inverted,
// in every other one).
class CGameContentFilter : public CWidget {
    TOVIK_CLASS(CGameContentFilter, CWidget)
public:
    CGameContentFilter();
    ~CGameContentFilter() override;
    void Enter() override;

    int32_t m_ContentType = 0;
    bool m_InvertFunction = false;
};

} // namespace Tovik
