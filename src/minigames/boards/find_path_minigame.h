// The find-path minigame: a route drawn with the pen along a pathpoint network over a map picture. While
// the pen stays near the links, the route advances from pathpoint to pathpoint and a path texture is
// stamped along each link taken; a checkpoint fixes the route drawn so far and becomes the place the next
// stroke starts from; leaving the links or lifting the pen before a checkpoint erases what was drawn since.
// Reaching the end pathpoint wins; a skip draws the solution route.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/pathpoint.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CPanel;
class CScenario;
class IGfxCustom2D;
struct SDragGestureEventInfo;
struct SEventCallInfo;

// One link of the route: the pathpoint it starts from and the one it leads to.
struct SPathSegment {
    std::weak_ptr<CPathpoint> from;
    std::weak_ptr<CPathpoint> to;
};

class CFindPathMinigame : public CBaseMinigame {
    TOVIK_CLASS(CFindPathMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The most vertices one route mesh holds: its indices are 16-bit.
    static constexpr uint32_t kMaxMeshVertices = 65536;

    CFindPathMinigame();
    ~CFindPathMinigame() override;

    // The network collected, the route at the start pathpoint, the map panel's drags wired to the game.
    void InitGame() override;
    // A finished game entered again shows its solution route and every checkpoint mark.
    void Enter() override;
    void SolveOnSkip() override;
    // Makes the two route drawables and sizes the game to the design size.
    void PostLoad() override;
    void DetachAll() override;
    // Gives both route drawables the frame's draw-order number.
    void RefreshDrawOrder(bool changed) override;

    void OnMapDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapGetExpectedGestures(const SEventCallInfo& info);

    void CollectPathpoints();
    void RevealSolutionPath();
    // The link between the two pathpoints in either direction, pending links first; empty when none.
    std::shared_ptr<SPathSegment> FindLink(const std::shared_ptr<CPathpoint>& a,
                                           const std::shared_ptr<CPathpoint>& b) const;
    // The distance from the point to the segment a..b, truncated to a whole number.
    static uint32_t DistanceToLink(const vec2& point, const vec2& a, const vec2& b);
    void RedrawPath(bool rebuild);

    bool IsDrawing() const { return m_drawing; }
    std::shared_ptr<CPathpoint> GetCurrent() const { return m_current.lock(); }
    std::shared_ptr<CPathpoint> GetLastCheckpoint() const { return m_lastCheckpoint.lock(); }
    const std::vector<std::shared_ptr<SPathSegment>>& GetCommittedLinks() const { return m_committed; }
    const std::vector<std::shared_ptr<SPathSegment>>& GetPendingLinks() const { return m_pending; }
    const std::vector<std::weak_ptr<CPathpoint>>& GetPassedCheckpoints() const { return m_passed; }
    const std::shared_ptr<IGfxCustom2D>& GetPathDrawable() const { return m_pathDrawable; }
    const std::shared_ptr<IGfxCustom2D>& GetCheckpointDrawable() const { return m_checkpointDrawable; }

    reference_ptr<CPanel> m_MapPanel;
    reference_ptr<CPanel> m_PathTexture;
    float m_PathDensity = 1.0f;
    reference_ptr<CPanel> m_CheckpointTexture;
    uint32_t m_MaximumDistanceFromPath = 40;
    reference_ptr<CScenario> m_OutOfMapBordersScenario;
    std::string m_MoveSound;

private:
    vec2 PenPosition(const SDragGestureEventInfo& drag);
    void CreatePathDrawables();
    void SetUpPathDrawables();
    // Stamps the link's quads from vertex first on; false when the mesh's vertex limit stops it.
    bool AddLinkStamps(const SPathSegment& link, uint32_t first, float width, float height, uint32_t count);

    bool m_drawing = false;
    vec2 m_pen;
    std::vector<std::weak_ptr<CPathpoint>> m_pathpoints;
    std::weak_ptr<CPathpoint> m_start, m_end, m_current, m_previous, m_lastCheckpoint;
    std::shared_ptr<IGfxCustom2D> m_pathDrawable;
    std::shared_ptr<IGfxCustom2D> m_checkpointDrawable;
    std::vector<std::shared_ptr<SPathSegment>> m_committed;
    std::vector<std::shared_ptr<SPathSegment>> m_pending;
    std::vector<std::weak_ptr<CPathpoint>> m_passed;
    bool m_meshLimitLogged = false;
};

} // namespace Tovik
