// CCheckbox: the two-state box drawn with up to five stacked images (backgrounds and marks for the
// enabled and disabled states, a highlight), toggled by a left click or the end of a press gesture.
#pragma once

#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

class CRadioGroup;
class IGfxImage2D;

class CCheckbox : public CWidget {
    TOVIK_CLASS(CCheckbox, CWidget)
public:
    // The five images, in the order they are made (and so drawn).
    enum EImage : int {
        IMAGE_BKG_DISABLED = 0,
        IMAGE_BKG_ENABLED = 1,
        IMAGE_OVER_OR_PRESS = 2,
        IMAGE_MARK_DISABLED = 3,
        IMAGE_MARK_ENABLED = 4,
        IMAGE_COUNT = 5,
    };

    CCheckbox();
    ~CCheckbox() override;

    // Overrides of the bases.
    // Empties the five image slots, then the base detach.
    void DetachAll() override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void HandleGestureStart(SGestureEventRecord* record) override;
    void HandleGestureEnd(SGestureEventRecord* record) override;
    void HandleGestureCancel(SGestureEventRecord* record) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;
    void HandleMouseButtonUp(int32_t key, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The press gesture only.
    void GetExpectedGestures(std::set<int>& gestures) override;

    // State changes with events; a checked box of a live group cannot be toggled off.
    void Check();
    void Uncheck();
    void Toggle();
    // Checked := value and the images follow; no event, no group handling.
    void SetCheckedSilently(bool checked);
    // Keeps a weak reference to the group that collected the box.
    void SetGroup(const std::shared_ptr<CRadioGroup>& group);

    // Shows each existing image by the visibility, "Enabled", "Checked" and the hover or press state.
    void UpdateImages();
    // Creates, re-textures or removes one image.
    void SetImage(EImage slot, const std::string& name);
    // Every image from its texture field, in drawing order.
    void RebuildImages();

    bool IsChecked() const { return m_Checked; }
    bool IsHovered() const { return m_Hovered; }
    bool IsPressed() const { return m_Pressed; }
    std::shared_ptr<CRadioGroup> GetGroup() const { return m_Group.lock(); }
    const std::shared_ptr<IGfxImage2D>& GetImage(EImage slot) const;

    // Fields.
    bool m_Checked = false;
    bool m_Hovered = false;
    bool m_Pressed = false;
    std::string m_BkgDisabledTexture;
    std::shared_ptr<IGfxImage2D> m_BkgDisabledImage;
    std::string m_BkgEnabledTexture;
    std::shared_ptr<IGfxImage2D> m_BkgEnabledImage;
    std::string m_MarkDisabledTexture;
    std::shared_ptr<IGfxImage2D> m_MarkDisabledImage;
    std::string m_MarkEnabledTexture;
    std::shared_ptr<IGfxImage2D> m_MarkEnabledImage;
    std::string m_OverOrPressTexture;
    std::shared_ptr<IGfxImage2D> m_OverOrPressImage;
    int32_t m_AlphaBlendMode = 1;
    std::weak_ptr<CRadioGroup> m_Group;

private:
    std::shared_ptr<IGfxImage2D>& Slot(EImage slot);
    const std::string& TextureOf(EImage slot) const;
};

} // namespace Tovik
