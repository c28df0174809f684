// What a hidden-object inventory shows: the effects base (the item display, the visuals of a find, the
// temporary objects it made), the text labels of ordinary inventories with their column layout, and the
// frog elements of frog inventories.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHOInventory;
class CHOItemBase;
class CHierarchyObject;
class CLabel;
class CWidget;
struct SHOLabelStyle;

using HOItemList = std::vector<std::weak_ptr<CHOItemBase>>;

class CHOEffects {
public:
    static constexpr const char* kNoName = "HO NO NAME";

    explicit CHOEffects(const std::shared_ptr<CHOInventory>& owner) : m_owner(owner) {}
    virtual ~CHOEffects() = default;

    std::shared_ptr<CHOInventory> GetOwner() const { return m_owner.lock(); }
    // Draws the items still to find; the found item, when given, is the one that just arrived, and the
    // callback (a function of the inventory) runs when its display has played.
    virtual void UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                                   const SHOLabelStyle& style, const std::string& callback) = 0;
    // The visuals of a find; false when none play, so the caller finishes the find at once.
    virtual bool PlayItemFoundEffects(const std::shared_ptr<CHOItemBase>& item,
                                      const std::shared_ptr<CHierarchyObject>& callbackTarget,
                                      const std::string& callback, bool particlesOnHitmap);
    virtual void OnInstanceFinished(const HOItemList& items);
    virtual bool CanShowImageHint() const { return false; }
    virtual void UpdateImageHintTimer(float) {}
    virtual void ClearTempObjects() {}

private:
    std::weak_ptr<CHOInventory> m_owner;
};

// The rectangle the labels are laid out in, and their settings.
struct SLabelLayoutSettings {
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    unsigned maxColumns = 100;
    float spacing = 0.5f;
    float minLine = 0.2f;
    float maxLine = 0.3f;
    bool centre = false;
    bool oldLogic = true;
};

// One label's size in, its place and width out.
struct SLabelBox {
    float width = 0.0f;
    float height = 0.0f;
    vec2 position{0.0f, 0.0f};
    bool placed = false;
    bool widened = false;
    float newWidth = 0.0f;
};

// Places the boxes in columns filled top to bottom, left to right; false when nothing was placed.
bool LayoutLabelBoxes(std::vector<SLabelBox*> boxes, const SLabelLayoutSettings& settings);

class CHOStdEffects : public CHOEffects {
public:
    using CHOEffects::CHOEffects;
    void UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                           const SHOLabelStyle& style, const std::string& callback) override;
    std::shared_ptr<CWidget> GetLabelsContainer() const;
    void LayoutLabels(const std::vector<std::shared_ptr<CLabel>>& labels);
};

class CHOFrogEffects : public CHOEffects {
public:
    using CHOEffects::CHOEffects;
    // Shows each element whose items are all found complete; the callback runs once the found item's
    // element has been shown.
    void UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                           const SHOLabelStyle& style, const std::string& callback) override;
};

} // namespace Tovik
