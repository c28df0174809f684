// The zoom switchers: CZoomSwitcher, the spot of a location that opens a zoom content when clicked,
// touched, used with an item or triggered (with its conditions, "Close Up" cursor and hover highlight);
// CPopupSwitcher, which opens a pop-up growing out of it; and CSGPopupSwitcher, whose pop-up shows a
// picture named after the switcher's own thumbnail.
#pragma once

#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Tovik {

class CItem;
class CZoomContent;
class IGfxImage2D;
struct SZoomOpenInfo;

class CZoomSwitcher : public CGameObject {
    TOVIK_CLASS(CZoomSwitcher, CGameObject)
public:
    // "Turn off glimmering after visit", a bit of the object word.
    static constexpr uint32_t kTurnOffGlimmeringAfterVisit = 0x40000000u;
    // The cursor type "Close Up" and the cursor layer of the hover.
    static constexpr int kCloseUpCursor = 7;
    static constexpr int32_t kHoverCursorLayer = 3;
    // The additive blend of the hover highlight, and the floor of its fade times.
    static constexpr int kHighlightBlend = 2;
    static constexpr float kMinFadeTime = 0.0001f;
    enum EHighlightFade { kFadingIn = 0, kFadingOut = 1, kIdle = 2 };

    CZoomSwitcher();
    ~CZoomSwitcher() override;

    // The panel's update, the switch-off of an expired target, and the highlight's fade.
    void Update(float dt) override;
    // The 2D object's detaching, then "Target" is forgotten.
    void DetachAll() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void ApplyColorToGfx() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // The widget's click events; a left click or a touch opens the zoom when the gate passes.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Any item used on the switcher opens the zoom when the gate passes.
    void UseOnObject(const std::shared_ptr<CHierarchyObject>& item) override;

    // The switcher's own operations, in slot order.
    virtual void OpenZoom();
    virtual std::shared_ptr<CZoomContent> GetZoomContent();
    // Every condition of "Conditions" holds (an empty list holds).
    virtual bool CheckConditions();
    virtual int GetHoverCursorType() const { return kCloseUpCursor; }
    // Shown, enabled and active, the conditions hold, and "Target" resolves to a content not expired.
    virtual bool IsInteractive();
    // The trigger of the hint search and of actions: true when the gate passed and the zoom was opened.
    virtual bool TriggerUse(const std::shared_ptr<CHierarchyObject>& context);

    // The gate shared by click, item use and trigger.
    bool PassesOpenGate();
    // The reflected "UseOnObject".
    void UseItemOnObject(const std::shared_ptr<CItem>& item);
    bool TurnsOffGlimmeringAfterVisit() const
    {
        return (GetObjectWord() & kTurnOffGlimmeringAfterVisit) != 0;
    }

    const std::shared_ptr<IGfxImage2D>& GetHighlightDrawable() const { return m_highlight; }
    float GetHighlightAlpha() const { return m_highlightAlpha; }
    int GetHighlightFade() const { return m_highlightFade; }

    reference_ptr<CZoomContent> m_Target;

protected:
    // Opening steps 2 to 4 on a resolved target: glimmering, the content's show from this switcher, and
    // "OnCloseUp".
    void ShowTarget(const std::shared_ptr<CZoomContent>& target);

private:
    void ApplyHighlightColor();

    std::shared_ptr<IGfxImage2D> m_highlight;
    float m_highlightAlpha = 0.0f;
    int m_highlightFade = kIdle;
};

class CPopupSwitcher : public CZoomSwitcher {
    TOVIK_CLASS(CPopupSwitcher, CZoomSwitcher)
public:
    // The mechanics sound registered for new pop-up switchers in the editor.
    static constexpr const char* kFindingSound = "Piece_of_Evidence_Finding";

    CPopupSwitcher();
    ~CPopupSwitcher() override;

    // A new switcher turns glimmering off after a visit; in the editor the finding sound is registered.
    void OnCreated(bool loading) override;
    // The pop-up's end position, scale, rotation and particle flags.
    void FillZoomOpenInfo(SZoomOpenInfo& info) override;
    // The hint probe: "OnCloseUp" when "Target" resolves; no zoom opens.
    void TryClick() override;
    // Shows the target without the visibility test, then fades out with "Fade On Pick".
    void OpenZoom() override;
    int GetHoverCursorType() const override { return m_Cursor; }

    reference_ptr<CWidget> m_HideTarget;
    float m_StartRotation = 0.0f;
    float m_StartWidth = 0.0f;
    float m_StartHeight = 0.0f;
    bool m_UseCustomSize = true;
    bool m_FadeOnPick = true;
    int32_t m_Cursor = kCloseUpCursor;
};

class CSGPopupSwitcher : public CPopupSwitcher {
    TOVIK_CLASS(CSGPopupSwitcher, CPopupSwitcher)
public:
    CSGPopupSwitcher();
    ~CSGPopupSwitcher() override;

    // After the base, an empty "Popup Texture Name" (any name in the editor) becomes the switcher's
    // "Texture Name" without its last "_thumb"; then the panel's texture is loaded again.
    void PostLoad() override;
    // The pop-up gets the picture first, then opens like a pop-up switcher's.
    void OpenZoom() override;

    // The texture name with its last "_thumb" removed (unchanged without one).
    static std::string StripThumbSuffix(const std::string& textureName);

    std::string m_PopupTextureName;
};

} // namespace Tovik
