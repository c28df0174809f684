// The visit once minigame: a token walks a graph of slots, one link at a time, by a tap on a neighbouring
// slot or a drag along a link. Every slot may be entered once; the game is won when every slot has been
// visited, and a token with no unvisited neighbour left sends the board back to its start. The links are
// written as text ("Graph Connections") that the editor turns into each slot's "Links".
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

class CVisitOnceMinigame;
class CVisitOnceMGToken;
class IGfxImage2D;

// The longest "Graph Connections" text read.
constexpr size_t kMaxVisitOnceGraphBytes = 64 * 1024;

// Whether a line is empty once trimmed of blanks, tabs and line ends, or starts with ';'.
bool IsBlankOrCommentLine(const std::string& line);

// Reads a graph text for slotCount nodes: written backslash-n and real line breaks end lines, blank and
// comment lines are dropped, each line is "node, neighbour, ...". Returns the links (node, neighbour) in
// the order found and the messages, one line each. A text longer than kMaxVisitOnceGraphBytes gives no
// links and one message.
std::vector<std::pair<int, int>> ReadVisitOnceGraph(const std::string& text, size_t slotCount,
                                                    std::string& messages);

class CVisitOnceMGSlot : public CPanel {
    TOVIK_CLASS(CVisitOnceMGSlot, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CVisitOnceMGSlot();
    ~CVisitOnceMGSlot() override;

    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // A slot of a game saved after its start shows its visit again.
    void PostLoad() override;
    // The overlay follows the slot's showing and hiding, and only while the visit is shown.
    void UpdateGfxVisibility() override;

    void SetVisited(bool visited);
    // The visited overlay: "Visited Texture" drawn over the slot's own image, while the slot is shown (a
    // board put away draws none).
    void ShowVisitedOverlay();
    void HideVisitedOverlay();
    bool IsVisitedOverlayShown() const { return m_overlayShown; }
    void NotifyTokenMoved();
    void NotifyTokenPlaced();
    bool IsLinkedTo(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void AddLink(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void SetMinigame(const std::shared_ptr<CVisitOnceMinigame>& game) { m_minigame = game; }
    std::shared_ptr<CVisitOnceMinigame> GetMinigame() const { return m_minigame.lock(); }

    std::vector<reference_ptr<CVisitOnceMGSlot>> m_Links;
    bool m_Visited = false;
    bool m_Inactive = false;
    std::string m_VisitedTexture;
    int32_t m_VisitedTextureMode = 0;

private:
    std::weak_ptr<CVisitOnceMinigame> m_minigame;
    std::shared_ptr<IGfxImage2D> m_overlay;
    bool m_overlayShown = false;
};

class CVisitOnceMGToken : public CPanel {
    TOVIK_CLASS(CVisitOnceMGToken, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CVisitOnceMGToken();
    ~CVisitOnceMGToken() override;

    void Update(float dt) override;
    // A walk under way (or a drag's follow of the pointer) is the token's flight: a pass that finishes the
    // map's flights (the save's settle) lands it where the walk would end.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;

    void SetCurrentSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    std::shared_ptr<CVisitOnceMGSlot> GetCurrentSlot() { return m_CurrentSlot.Lock(); }
    bool CanMove();
    bool MoveToSlot(const std::shared_ptr<CVisitOnceMGSlot>& target);
    std::shared_ptr<CVisitOnceMGSlot> FindCandidateSlot(const vec2& point);
    // Stops any move at once: not moving, not dragging, no target.
    void StopMoving();
    void SetDragging(bool on) { m_dragging = on; }
    bool IsMoving() const { return m_moving; }

    reference_ptr<CVisitOnceMGSlot> m_CurrentSlot;
    int32_t m_OverCursor = 0;

private:
    void Arrive(const std::shared_ptr<CVisitOnceMGSlot>& target);

    float m_speed = 400.0f;
    bool m_moving = false;
    bool m_returning = false;
    bool m_dragging = false;
    vec2 m_pending;
    std::weak_ptr<CVisitOnceMGSlot> m_moveTarget;
    float m_cooldown = 0.0f;
};

class CVisitOnceMinigame : public CBaseMinigame {
    TOVIK_CLASS(CVisitOnceMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CVisitOnceMinigame();
    ~CVisitOnceMinigame() override;

    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void OnGameStarted() override;
    void SolveOnSkip() override;
    void Reset() override;

    void PlayTokenStartMoveSound();
    void PlayTokenEndMoveSound();
    void CollectSlots(const std::shared_ptr<CHierarchyObject>& root);
    void CheckFinalSlotActivation();
    void CheckWin();
    bool OnSlotClicked(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void DrawPaths(const std::shared_ptr<CVisitOnceMGSlot>& from,
                   const std::shared_ptr<CVisitOnceMGSlot>& to);
    void ClearPaths();
    // The editor's build of the slots' links from "Graph Connections".
    void BuildGraph();
    void ClearLinks();
    const std::string& GetGraphErrors() const { return m_errors; }
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> GetSlots() const;

    std::string m_TokenStartMoveSound;
    std::string m_TokenEndMoveSound;
    std::string m_GraphConnections;
    reference_ptr<CWidget> m_SlotsRoot;
    reference_ptr<CVisitOnceMGToken> m_Token;
    float m_TokenSpeed = 400.0f;
    bool m_FinalSlotStartsInactive = false;
    std::string m_VisitedSlotTexture;
    int32_t m_VisitedTextureMode = 2;
    reference_ptr<CPanel> m_VisitedPathTemplate;
    reference_ptr<CPanel> m_BlockedPathTemplate;
    bool m_Refresh = false;
    std::vector<reference_ptr<CPanel>> m_Paths;

private:
    void CollectAllSlots();
    void PlaceTokenOnStart();

    std::vector<std::weak_ptr<CVisitOnceMGSlot>> m_slots;
    std::string m_errors;
};

} // namespace Tovik
