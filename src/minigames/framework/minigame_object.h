// CMinigameObject, the interactive piece of a minigame: the gestures it expects (tap, drag, grab, rotation,
// first touch), moving with drags and grabs, where a drag ended and on what, a copy of its texture so the
// texture can be hidden and restored, its own cursor while the pointer is over it, a pulsing highlight,
// and a board place (position, two indices, two states) the minigame saves with it.
#pragma once

#include "game/scene/logic_object.h"

#include <memory>
#include <set>
#include <string>

namespace Tovik {

class CBaseMinigame;
class IGfxImage2D;

class CMinigameObject : public CLogicObject {
    TOVIK_CLASS(CMinigameObject, CLogicObject)
public:
    // The cursor layers the piece uses: the over-cursor shows on "Help", a grab hides "Pick Up".
    static constexpr int kOverCursorLayer = 6;
    static constexpr int kGrabCursorLayer = 8;
    // "Over cursor" values the minigame base sets in bulk.
    static constexpr int kCursorDefault = 0;
    static constexpr int kCursorHand = 2;

    CMinigameObject();
    ~CMinigameObject() override;

    virtual void SetAllowRotate(bool allow) { m_allowRotate = allow; }
    // Starts or stops the highlight's pulse; starting needs a texture and the highlight settings' switch.
    virtual void SetPulsing(bool on);
    virtual void EnableInput() { SetNoInput(false); }
    virtual void DisableInput() { SetNoInput(true); }
    // Visible in the tree with a panel texture.
    virtual bool IsVisibleWithTexture() const;
    // Whether the piece stands in its solved state (a polling minigame asks); the base piece never does.
    virtual bool CheckSolved() { return false; }
    // Puts the piece into its solved state (a polling minigame's skip); nothing for the base piece.
    virtual void ApplySolution() {}
    // The solved-state hooks of pieces that serve as connectors; false and nothing here.
    virtual bool IsInSolvedState() const { return false; }
    virtual void SetSolvedState() {}
    // The field of the piece its solved state is judged by, and what its value is as the piece stands (for
    // the warning of a board whose pieces stand solved before any move); no field where the piece names none.
    struct SSolvedStateField {
        const char* field = nullptr;
        std::string said;
    };
    virtual SSolvedStateField SolvedStateField() const { return {}; }
    // Whether the piece stands as the solution needs it; false here. SetCorrectState puts it so (the skip).
    virtual bool IsInCorrectState() const { return false; }
    virtual void SetCorrectState() {}

    // The panel's update, then the pulse.
    void Update(float dt) override;
    // With "Render after children" the panel takes a new draw-order number every frame.
    void PrepareRender() override;
    // The highlight is drawn over the piece.
    void RefreshDrawOrder(bool changed) override;
    // The logic object's post-load; a piece with a texture keeps its name in "Texture copy".
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void SetTextureName(const std::string& name) override;
    // Visible with a texture and taking input.
    bool IsActive() const override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabUpdate(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    void RotateUpdate(SRotateGestureEventInfo* info) override;
    void RotateEnd(SRotateGestureEventInfo* info) override;
    void RotateCancel(SRotateGestureEventInfo* info) override;
    void HandleFirstTouch(SGestureEventRecord* record) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // Fires "OnGetExpectedGestures", then adds the gestures the flags allow.
    void GetExpectedGestures(std::set<int>& gestures) override;

    void SetAllowTap(bool allow) { m_allowTap = allow; }
    void SetAllowDrag(bool allow) { m_allowDrag = allow; }
    bool GetAllowDrag() const { return m_allowDrag; }
    void SetAllowGrab(bool allow) { m_allowGrab = allow; }
    void SetHideCursorOnGrab(bool hide) { m_hideCursorOnGrab = hide; }
    void SetMoveWithDrag(bool move) { m_moveWithDrag = move; }
    void SetMoveWithGrab(bool move) { m_moveWithGrab = move; }
    void SetDragWithOffset(bool on) { m_dragWithOffset = on; }
    void SetDragDefaultRenderGroup(bool on) { m_dragDefaultRenderGroup = on; }
    void SetAllowFirstTouch(bool allow) { m_allowFirstTouch = allow; }
    void SetAutoMoveOnTop(bool on) { m_autoMoveOnTop = on; }
    void SetDragExtraOffset(const vec2& offset) { m_extraDragOffset = offset; }
    void SetSavedIndex(int x, int y)
    {
        m_savedIndexX = x;
        m_savedIndexY = y;
    }
    void GetSavedIndex(int& x, int& y) const
    {
        x = m_savedIndexX;
        y = m_savedIndexY;
    }
    // Indices 0 and 1 only; others are ignored (and read false).
    void SetState(int index, bool value);
    bool GetState(int index) const;
    void SetSavedPosition(const vec2& position) { m_savedPosition = position; }
    const vec2& GetSavedPosition() const { return m_savedPosition; }
    bool IsTextureEmpty() const { return CPanel::GetTextureName().empty(); }
    // The panel texture name, or "Texture copy" when the panel has none.
    const std::string& GetTextureNameOrCopy() const;
    // Sets an empty panel texture; "Texture copy" keeps the old name.
    void ClearTexture();
    // Without a panel texture, sets it back to "Texture copy".
    void RestoreTexture();
    std::shared_ptr<CHierarchyObject> GetDropTarget() const { return m_dropTarget.lock(); }
    // The drag point the drag hooks last recorded (scene coordinates): the start, each update, the drop;
    // (0, 0) before the first drag.
    const vec2& GetStoredPosition() const { return m_lastPointerPosition; }
    // The nearest ancestor that is a minigame, else empty.
    std::shared_ptr<CBaseMinigame> FindMinigame() const;
    int GetOverCursor() const { return m_OverCursor; }
    void SetOverCursor(int value);
    bool IsHovered() const { return m_hovered; }
    bool IsPulsing() const { return m_pulsing; }
    float GetPulsePhase() const { return m_pulsePhase; }
    const std::shared_ptr<IGfxImage2D>& GetHighlight() const { return m_highlight; }

    vec2 m_savedPosition;
    int32_t m_savedIndexX = -1;
    int32_t m_savedIndexY = -1;
    bool m_state0 = false;
    bool m_state1 = false;
    bool m_hideOverCursorWithoutTexture = true;
    bool m_renderAfterChildren = false;
    bool m_allowTap = true;
    bool m_allowDrag = false;
    bool m_moveWithDrag = true;
    bool m_allowGrab = false;
    bool m_moveWithGrab = true;
    bool m_hideCursorOnGrab = false;
    bool m_dragWithOffset = false;
    bool m_dragDefaultRenderGroup = false;
    bool m_autoMoveOnTop = false;
    std::string m_TextureCopy;
    int32_t m_OverCursor = 0;

private:
    void UpdateOverCursor();

    bool m_hovered = false;
    bool m_allowRotate = false;
    bool m_allowFirstTouch = false;
    bool m_pulsing = false;
    float m_pulsePhase = 0.0f;
    vec2 m_lastPointerPosition;
    vec2 m_extraDragOffset;
    std::weak_ptr<CHierarchyObject> m_dropTarget;
    std::shared_ptr<IGfxImage2D> m_highlight;
};

} // namespace Tovik
