// CGrabbedItemIcon: the designer-placed widget that shows the icon of an item taken by a touch grab on the
// slot it came from, following that slot; the last one attached is the current icon.
#pragma once

#include "core/math_types.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

class CPanel;

class CGrabbedItemIcon : public CWidget {
    TOVIK_CLASS(CGrabbedItemIcon, CWidget)
public:
    // The child panel that shows the texture.
    static constexpr const char* kIconChildName = "Icon";

    CGrabbedItemIcon();
    ~CGrabbedItemIcon() override;

    // The widget's update; then the icon stands on the followed object while that lives.
    void Update(float dt) override;
    // Attaching makes this icon the current one (the last attached wins).
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Outside the editor the icon takes no input and starts hidden.
    void PostLoad() override;

    // The child "Icon" as a panel, or empty.
    std::shared_ptr<CPanel> GetIconPanel() const;
    std::shared_ptr<CHierarchyObject2D> GetFollowedObject() const { return m_followed.lock(); }

    // The current icon, or empty.
    static std::shared_ptr<CGrabbedItemIcon> GetInstance();
    // On a touch device: a current icon exists and shows; false otherwise.
    static bool IsIconShown();
    // Touch devices only, on the current icon when there is one: shows the texture at the scale and
    // follows the object (the slot the item came from), running "OnShowIcon"; hides it again, running
    // "OnHideIcon".
    static void ShowIcon(const std::string& textureName, const vec2& scale,
                         const std::shared_ptr<CHierarchyObject2D>& followed);
    static void HideIcon();
    // Forgets the current icon (the engine's shutdown, the tests).
    static void ResetInstance();

private:
    // Whether the input service reports touch input.
    static bool IsTouchDevice();
    std::weak_ptr<CHierarchyObject2D> m_followed;
};

} // namespace Tovik
