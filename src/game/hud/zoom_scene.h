// CZoomScene: the panel that presents zoom contents over a location. It moves contents under its display
// nodes, writes the keys of the designer's show and hide animations, raises the events those animations
// hang on, and keeps the order of opening, stacking and closing. Every zoom scene is known process-wide, so
// that switchers, the HUD, the hints and conditions can ask whether a zoom is open.
#pragma once

#include "core/math_types.h"
#include "project/project_zoom_scene.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>

namespace Tovik {

class CKeyFloat;
class CKeyVec2;
class CZoomContent;
struct SZoomOpenInfo;

class CZoomScene : public CPanel, public IProjectZoomScene {
    TOVIK_CLASS(CZoomScene, CPanel)
public:
    // The defaults that keep a mini zoom 250 units inside the edges of a 1024x768 screen.
    static constexpr float kDefaultMinTop = 250.0f;
    static constexpr float kDefaultMaxBottom = 518.0f;
    static constexpr float kDefaultMinLeft = 250.0f;
    static constexpr float kDefaultMaxRight = 774.0f;
    static constexpr float kDefaultPopUpRotation = 0.5f;
    // How much larger than its source a pop-up ends its closing, and how far above the source's position.
    static constexpr float kCloseSizeGrowth = 1.0f;
    static constexpr float kCloseLift = 1.1f;

    CZoomScene();
    ~CZoomScene() override;

    // The process-wide lookups: the first live zoom scene visible in the tree, whether its current content
    // is open (active), and that content.
    static std::shared_ptr<CZoomScene> GetActiveZoomScene();
    static bool IsAnyZoomOpen();
    static std::shared_ptr<CZoomContent> GetActiveZoomContent();
    // Some live scene is opening or closing a content (its animation has not ended yet).
    static bool IsAnyZoomMoving();
    // The number of entries the process-wide list holds now, dropped entries not counted (the tests).
    static size_t GetKnownSceneCount();
    // Forgets every scene of the process-wide list (the engine's shutdown, the tests).
    static void ResetSceneList();

    // Overrides of the bases.
    // In flight with a current content, not busy, and an odd reason code or "HideAllOnLeave"; else the
    // panel's answer.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Never at rest with a current content, which a finish pass may close (the walks that pass resting
    // objects by must ask it): the panel's answer otherwise.
    bool IsAtRest() const override { return !m_content && CPanel::IsAtRest(); }
    // Drops the current content and "Content Node", then the 2D object's detaching.
    void DetachAll() override;
    // The panel's post-load, then the scene joins the process-wide list.
    void PostLoad() override;
    // The opening of the current content.
    void MakeVisible() override;
    // The closing of the current content; ignored while busy.
    void Hide() override;
    // Ignored while the player holds an item; only left clicks and touches reach the widget's handling.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // The scene's own operations, in slot order.
    // "HideExpired": closes the zoom when its current content has expired.
    virtual void HideExpired();
    // Makes a content current (stacking a full zoom as the next one when "Show Next Node" is set).
    virtual void SetContent(const std::shared_ptr<CZoomContent>& content);
    // Shows the frame that suits the current content and fits it with custom-size zooms.
    virtual void ShowFrame(bool isMiniHO);
    // The ends of the opening, closing, next and previous animations.
    virtual void AfterShow();
    virtual void AfterHide();
    virtual void AfterShowNext();
    virtual void AfterShowPrev();
    // IProjectZoomScene: takes over the zoom contents of the hierarchy; gives every content back.
    void AdoptContents() override;
    void ReturnContents() override;
    virtual std::shared_ptr<CHierarchyObject> GetMiniZoomNode();

    // IProjectZoomScene: the project's steps around map switches.
    bool CloseForSwitch(bool popUpsOnly) override;
    bool WasVisible() const override { return m_WasVisible; }
    void SetSceneVisible(bool visible) override;

    // The lookups of the algorithms, by the exact class name of the content.
    std::shared_ptr<CHierarchyObject> GetDisplayNodeFor(const std::string& className);
    std::shared_ptr<CKeyVec2> GetPositionFirstKey(const CZoomContent& content);
    std::shared_ptr<CKeyVec2> GetPositionLastKey(const CZoomContent& content);
    std::shared_ptr<CKeyVec2> GetMiniShowKey(const CZoomContent& content);
    std::shared_ptr<CKeyVec2> GetMiniHideKey(const CZoomContent& content);
    std::shared_ptr<CKeyVec2> GetScaleFirstKey(const CZoomContent& content);
    std::shared_ptr<CKeyVec2> GetScaleLastKey(const CZoomContent& content);
    std::shared_ptr<CKeyFloat> GetRotationFirstKey(const CZoomContent& content);
    std::shared_ptr<CKeyFloat> GetRotationLastKey(const CZoomContent& content);
    std::shared_ptr<CZoomContent> FindVisibleZoomContent();
    std::shared_ptr<CZoomContent> FindVisibleMiniContent();
    std::shared_ptr<CWidget> GetFrameFor();
    void HideSourceIfRequested(const SZoomOpenInfo& info);
    // Writes the animation keys from an open record.
    void AnimateFromOpenInfo(const SZoomOpenInfo& info);
    // A pop-up's scale at the start (opening) or the end of its animation: as large as its source.
    vec2 ComputePopUpScale(const SZoomOpenInfo& info, bool opening);

    const std::shared_ptr<CZoomContent>& GetContent() const { return m_content; }
    bool IsBusy() const { return m_busy; }
    // An opening or closing plays: the scene is busy, or holds a content while it takes no input yet.
    bool IsMoving() const;
    bool IsClosingForSwitch() const { return m_closingForSwitch; }

    // Fields, in registration order.
    reference_ptr<CHierarchyObject> m_ContentNode;
    reference_ptr<CHierarchyObject> m_PrevContentNode;
    reference_ptr<CHierarchyObject> m_ShowNextNode;
    reference_ptr<CHierarchyObject> m_MiniZoomNode;
    reference_ptr<CHierarchyObject> m_PopUpNode;
    reference_ptr<CHierarchyObject> m_PopUpParticleNode;
    reference_ptr<CHierarchyObject2D> m_AnimGroup;
    reference_ptr<CKeyVec2> m_PositionFirstKey;
    reference_ptr<CKeyVec2> m_PositionLastKey;
    reference_ptr<CKeyVec2> m_PopUpScaleFirstKey;
    reference_ptr<CKeyVec2> m_PopUpScaleLastKey;
    reference_ptr<CKeyVec2> m_PopUpPositionFirstKey;
    reference_ptr<CKeyVec2> m_PopUpPositionLastKey;
    reference_ptr<CKeyFloat> m_PopUpRotationFirstKey;
    reference_ptr<CKeyFloat> m_PopUpRotationLastKey;
    reference_ptr<CKeyVec2> m_MiniPositionFirstKey;
    reference_ptr<CKeyVec2> m_MiniPositionLastKey;
    reference_ptr<CKeyVec2> m_MiniPositionLastKeyShow;
    reference_ptr<CKeyVec2> m_MiniPositionFirstKeyHide;
    float m_MinTop = kDefaultMinTop;
    float m_MaxBottom = kDefaultMaxBottom;
    float m_MinLeft = kDefaultMinLeft;
    float m_MaxRight = kDefaultMaxRight;
    bool m_HideAllOnLeave = false;
    reference_ptr<CWidget> m_Frame;
    reference_ptr<CWidget> m_MiniHOFrame;
    float m_DefaultPopUpRotation = kDefaultPopUpRotation;
    bool m_UseDefaultPopUpRotation = true;
    bool m_WasVisible = false;
    bool m_AllowCustomSizeZooms = false;
    vec2 m_DefaultZoomSize{640.0f, 480.0f};

private:
    // Sets "Visible" or "Enabled" of an object through its property, so the change is announced.
    static void SetVisibleField(const std::shared_ptr<CHierarchyObject>& object, bool visible);
    static void SetEnabledField(const std::shared_ptr<CHierarchyObject>& object, bool enabled);
    // Warns, for a map read from a file, of display nodes whose holders would hide a zoom opened inside
    // another: two nodes in one holder, or the previous zoom's holder drawn after the current one's.
    void WarnOfHiddenNestedZooms();
    // The running finish-flights pass closes the open, idle zoom: every pass that settles the map for a
    // save, and with "HideAllOnLeave" the passes of a location switch.
    bool ClosesInFinishFlights() const;

    std::shared_ptr<CZoomContent> m_content;
    bool m_busy = false;
    bool m_closingForSwitch = false;
};

// Asks the hint system to rebuild its targets after a zoom opened or closed; nothing without one.
void RefreshZoomHints();

} // namespace Tovik
