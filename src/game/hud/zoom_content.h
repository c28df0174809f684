// The zoom contents (CZoomContent and its pop-up and mini-zoom kinds): the pieces of scenery a zoom scene
// shows enlarged over a location, with the open record that says where a zoom grows from; and CZoomGroup,
// the container one zoom map file is loaded into.
#pragma once

#include "core/math_types.h"
#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Tovik {

class CZoomScene;

// Where a zoom opens from and how it animates, written by every CZoomContent::ShowFrom and read by the
// zoom scene. The content fills Source, Valid, StartPosition and IsMiniHO; the source widget adds the rest
// through CWidget::FillZoomOpenInfo.
struct SZoomOpenInfo {
    std::weak_ptr<CWidget> Source;
    bool Valid = false;
    // Global when written; the content converts them into the scene's coordinates before the scene reads
    // them (a mini zoom without its own first key keeps global positions).
    vec2 StartPosition;
    bool HasEndPosition = false;
    vec2 EndPosition;
    bool ScaleFromSourceOnOpen = false;
    bool UseCustomSourceSize = false;
    vec2 CustomSourceSize;
    bool ScaleToSourceOnClose = false;
    bool HasRotation = false;
    float Rotation = 0.0f;
    bool HideSourceWhileOpen = false;
    bool ShowSourceAfterClose = false;
    bool ShowPopUpParticles = false;
    bool IsMiniHO = false;
};

class CZoomContent : public CLogicObject {
    TOVIK_CLASS(CZoomContent, CLogicObject)
public:
    // The "Shown" bit of the object word: set by the first successful show.
    static constexpr uint32_t kShown = 0x20000000u;
    // Where a zoom grows from when no source widget opened it.
    static constexpr float kDefaultStartX = 512.0f;
    static constexpr float kDefaultStartY = 384.0f;

    CZoomContent();
    ~CZoomContent() override;

    // The script function "Show": opens the zoom from the caller (the event's sender) when it is a widget.
    void Show(const SEventCallInfo& info) override;
    // Opens the zoom without a source.
    void MakeVisible() override;
    // Closes the zoom when this content is the current content of the zoom scene above it.
    void Hide() override;
    // True while forced shown, else the inherited test.
    bool IsVisibleInTree() const override;
    // While forced shown both input tests pass; else "Enabled", respectively "No Input" clear.
    bool AcceptsInput() const override;
    bool IsInputEnabled() const override;
    // CZoomContent::IsVisibleInTree.
    bool IsActive() const override;
    // The panel's creation work, then in the editor the four zoom sounds are registered.
    void OnCreated(bool loading) override;

    // Finds the zoom scene (above, or the active map's first for a shared content), fills the open record
    // and starts the scene's opening. Nothing when expired or already visible.
    virtual void ShowFrom(const HierarchyObjectPtr& source);

    // Every logic object of the subtree, this one included, learns that its zoom opened / closed.
    virtual void NotifyEnterZoom();
    // Lets the active hidden-object inventory finish its pending find effects.
    virtual void FinishHOEffects();
    virtual void NotifyLeaveZoom();
    // Hides the content (without an announcement) and moves it under the scene's display node for its
    // kind, remembering its home in "Content Node".
    virtual void AttachToScene(const std::shared_ptr<CZoomScene>& scene);
    // Moves the content back to its "Content Node" and forgets that node.
    virtual void ReturnToContentNode();
    virtual void PlayCloseSound();
    // "Expired Counter" is 0.
    virtual bool IsExpired() const;
    // Lowers a counter of 1 or more; at 0 the content hides and runs "OnExpired".
    virtual void DecExpiredCounter();
    // The probe variant: at a counter of 1 runs "OnExpired" (the counter stays, nothing closes).
    virtual void ProbeDecExpiredCounter();
    // The button that closes the open zoom, or empty.
    virtual std::shared_ptr<CHierarchyObject2D> GetCloseButton();

    void SetForceShown(bool forced) { m_forceShown = forced; }
    bool IsForceShown() const { return m_forceShown; }
    bool WasShown() const { return (GetObjectWord() & kShown) != 0; }
    // The first "CImageButton" in the node's subtree, else the first CButton; empty when neither exists.
    static std::shared_ptr<CHierarchyObject2D> FindCloseButton(const HierarchyObjectPtr& node);
    // A hidden-object instance ("CHOInstance") lies in the subtree.
    bool ContainsHOInstance();
    // CLogicObject::EnterZoom (entering) or LeaveZoom on every logic object of the subtree, in pre-order.
    void NotifyLogicObjects(bool entering);
    // The zoom scene above the content: the first ancestor whose class is exactly "CZoomScene".
    std::shared_ptr<CZoomScene> FindSceneAbove() const;

    const SZoomOpenInfo& GetOpenInfo() const { return m_openInfo; }
    SZoomOpenInfo& GetOpenInfo() { return m_openInfo; }
    const std::string& GetOpenSound() const { return m_openSound; }
    const std::string& GetCloseSound() const { return m_closeSound; }
    int32_t GetExpiredCounter() const { return m_ExpiredCounter; }
    void SetExpiredCounter(int32_t counter) { m_ExpiredCounter = counter; }
    std::shared_ptr<CHierarchyObject> GetContentNode() { return m_ContentNode.Lock(); }

    // Fields.
    reference_ptr<CHierarchyObject> m_ContentNode;
    int32_t m_ExpiredCounter = -1;
    bool m_Shared = false;
    vec2 m_PositionOffset;

protected:
    std::string m_openSound = "Zoom_in";
    std::string m_closeSound = "Zoom_out";

private:
    bool m_forceShown = false;
    SZoomOpenInfo m_openInfo;
};

class CPopUpContent : public CZoomContent {
    TOVIK_CLASS(CPopUpContent, CZoomContent)
public:
    CPopUpContent();
    ~CPopUpContent() override;

    // The close button lies inside the pop-up itself.
    std::shared_ptr<CHierarchyObject2D> GetCloseButton() override;
    // The map's activation: a pop-up visible in the tree starts its drawables' playback.
    void Enter() override;
    // After the base, while the map is active, the drawables play when visible in the tree and stop when
    // not.
    void UpdateGfxVisibility() override;
};

class CMiniZoomContent : public CZoomContent {
    TOVIK_CLASS(CMiniZoomContent, CZoomContent)
public:
    CMiniZoomContent();
    ~CMiniZoomContent() override;

    // The close button lies in the parent of the scene's "MiniZoom Node".
    std::shared_ptr<CHierarchyObject2D> GetCloseButton() override;
};

// The container into which one zoom map file is loaded ("Filename"); no behaviour of its own.
class CZoomGroup : public CHierarchyObject {
    TOVIK_CLASS(CZoomGroup, CHierarchyObject)
public:
    CZoomGroup();
    ~CZoomGroup() override;

    std::string m_Filename;
};

// Exact class-name tests, the way the zoom scene tells the kinds apart: a derived class is none of them.
bool IsExactlyZoomContent(const CHierarchyObject& object);
bool IsExactlyPopUpContent(const CHierarchyObject& object);
bool IsExactlyMiniZoomContent(const CHierarchyObject& object);

} // namespace Tovik
