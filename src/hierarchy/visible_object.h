// CVisibleObject: the hierarchy object that can be shown and hidden ("Visible" flag, the script functions
// "Show" and "Hide", the events "OnShow" and "OnHide"), and the hook that brings drawables in line.
#pragma once

#include "hierarchy/hierarchy_object.h"

namespace Tovik {

struct SEventCallInfo;

class CVisibleObject : public CHierarchyObject {
    TOVIK_CLASS(CVisibleObject, CHierarchyObject)
public:
    static constexpr uint32_t kVisible = 0x1;

    CVisibleObject();
    ~CVisibleObject() override;

    void OnParentChanged(const HierarchyObjectPtr& moved, int distance) override;
    void PostLoad() override;
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    bool IsVisibleInTree() const override;

    // Derived classes show or hide their drawables according to IsVisibleInTree.
    virtual void UpdateGfxVisibility() {}
    virtual void Show(const SEventCallInfo& info);
    virtual void MakeVisible();
    virtual void Hide();

    // UpdateGfxVisibility on every visible object of the subtree, parents before children.
    void RefreshSubtreeVisibility();
    bool IsVisible() const { return (GetObjectWord() & kVisible) != 0; }
};

} // namespace Tovik
