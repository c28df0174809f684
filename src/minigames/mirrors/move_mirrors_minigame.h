// The moving-mirrors minigame: a grid of boxes holding fixed laser emitters and targets and mirrors the
// player carries from box to box by drag or grab; lasers are traced cell by cell from every emitter to
// the right, turned by the mirrors' open sides, and the game finishes when every target is reached by a
// laser of its own colour.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Tovik {

class CMoveMirrorsMinigame;
class CPanel;
class CParticleEffect2D;

// The direction of a laser: up, down, left, right, or none (every other value).
enum EMirrorsDirection : int32_t { kMirrorsUp = 0, kMirrorsDown = 1, kMirrorsLeft = 2, kMirrorsRight = 3 };
constexpr int32_t kMirrorsNone = 4;

// A board cell: column x, row y.
using MirrorsCell = std::pair<int32_t, int32_t>;

class CMoveMirrorsMGMirror : public CMinigameObject {
    TOVIK_CLASS(CMoveMirrorsMGMirror, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMoveMirrorsMGMirror();
    ~CMoveMirrorsMGMirror() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabUpdate(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    // Drag, and grab where the platform is not a mobile one; none while the minigame is missing or idle.
    void GetExpectedGestures(std::set<int>& gestures) override;

    // A laser travelling in the direction enters through the side opposite its travel when that is open.
    bool AcceptsBeam(int32_t direction) const;
    // The first other open side, in the order top, bottom, left, right; none without one.
    int32_t ExitDirection(int32_t direction) const;
    std::shared_ptr<CMoveMirrorsMinigame> GetMinigame() const;
    // Carried (picked or handed over): lasers pass through its box.
    bool IsCarried() const { return m_picked || m_handedOver; }
    bool IsPicked() const { return m_picked; }
    bool IsHandedOver() const { return m_handedOver; }

    bool m_ReflectTop = false;
    bool m_ReflectBottom = false;
    bool m_ReflectLeft = false;
    bool m_ReflectRight = false;

private:
    bool IsInActiveGame() const;
    void SendBack() { SetPosition(m_returnPosition); }
    // The drop on a box or a mirror of a drag (swap at once) or a grab (the other mirror into the hand).
    void DropOn(const std::shared_ptr<CHierarchyObject>& dropObject, bool byGrab);
    void EndMove(bool trace);

    vec2 m_returnPosition;
    bool m_picked = false;
    bool m_handedOver = false;
};

class CMoveMirrorsMGEmiter : public CMinigameObject {
    TOVIK_CLASS(CMoveMirrorsMGEmiter, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMoveMirrorsMGEmiter();
    ~CMoveMirrorsMGEmiter() override;

    color m_EmiterColor{0.0f, 0.0f, 1.0f, 1.0f};
};

class CMoveMirrorsMGTarget : public CMinigameObject {
    TOVIK_CLASS(CMoveMirrorsMGTarget, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMoveMirrorsMGTarget();
    ~CMoveMirrorsMGTarget() override;

    bool IsInCorrectState() const override { return IsLit(); }
    bool IsLit() const { return m_lit; }
    void SetLit(bool lit) { m_lit = lit; }

    color m_ProperColor{0.0f, 0.0f, 1.0f, 1.0f};

private:
    bool m_lit = false;
};

class CMoveMirrorsMGBox : public CMinigameObject {
    TOVIK_CLASS(CMoveMirrorsMGBox, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMoveMirrorsMGBox();
    ~CMoveMirrorsMGBox() override;

    // In the editor, a blue cross from corner to corner of the box.
    void PrepareRender() override;
    // Puts the pieces it holds onto itself.
    void PostLoad() override;
    // The skip: the proper mirror (or none) becomes the box's mirror.
    void SetCorrectState() override { PlaceProperMirror(); }

    // The pieces it holds; a reference naming no piece (most boxes hold none) is not looked up.
    std::shared_ptr<CMoveMirrorsMGMirror> GetMirror() { return Held(m_MirrorInBox); }
    std::shared_ptr<CMoveMirrorsMGEmiter> GetEmiter() { return Held(m_EmiterInBox); }
    std::shared_ptr<CMoveMirrorsMGTarget> GetTarget() { return Held(m_TargetInBox); }
    // Only into a box that holds no piece; the mirror is moved onto the box.
    bool InsertMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror);
    void ClearMirror() { m_MirrorInBox.Reset(); }
    void PlaceProperMirror();
    MirrorsCell GetCell() const { return {m_BoardPositionX, m_BoardPositionY}; }

    reference_ptr<CMoveMirrorsMGEmiter> m_EmiterInBox;
    reference_ptr<CMoveMirrorsMGMirror> m_MirrorInBox;
    reference_ptr<CMoveMirrorsMGTarget> m_TargetInBox;
    reference_ptr<CMoveMirrorsMGMirror> m_ProperMirror;
    int32_t m_BoardPositionX = 0;
    int32_t m_BoardPositionY = 0;
    bool m_beamMark = false;

private:
    template <class T> static std::shared_ptr<T> Held(reference_ptr<T>& piece)
    {
        return piece.IsNull() && !piece.HasCachedObject() ? nullptr : piece.Lock();
    }
};

class CMoveMirrorsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMoveMirrorsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The largest board, across and down, the game traces (and the editor generates).
    static constexpr uint32_t kMaxBoardSide = 64;

    CMoveMirrorsMinigame();
    ~CMoveMirrorsMinigame() override;

    void DetachAll() override;
    // Board sides beyond the largest are cut down, logged.
    void PostLoad() override;
    // In the editor, a change of "Board width" or "Board height" generates the boxes again.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // Ends the game, then takes every mirror's input away.
    void FinishGame() override;
    void InitGame() override;
    void OnGameStarted() override;
    void SolveOnSkip() override;

    // The boxes again: a "Boxes" group of width times height boxes in row order, first among the children.
    void GenerateBoxes();
    // The beams rebuilt from every emitter, the targets lit (announced by their events unless restoring
    // a loaded board), the game finished when all are.
    void TraceLasers(bool announce = true);

    std::shared_ptr<CMoveMirrorsMGBox> FindBoxAt(const MirrorsCell& cell) const;
    std::shared_ptr<CMoveMirrorsMGBox>
    FindBoxOfMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror) const;
    std::shared_ptr<CMoveMirrorsMGBox>
    FindBoxOfEmiter(const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter) const;
    // The end cell of a walk from the cell in the direction; turned and the new direction when a mirror
    // sends the beam on.
    MirrorsCell WalkBeam(const MirrorsCell& start, int32_t direction, bool& turned,
                         int32_t& newDirection) const;
    static MirrorsCell DirectionStep(int32_t direction);
    static MirrorsCell DirectionBetween(const MirrorsCell& a, const MirrorsCell& b);
    static int32_t DirectionOfStep(const MirrorsCell& step);
    // The beams of the latest tracing, one list of cells an emitter (emitter cell, turns, end cell).
    const std::vector<std::vector<MirrorsCell>>& GetBeams() const { return m_beams; }
    const std::vector<std::weak_ptr<CMoveMirrorsMGBox>>& GetBoxes() const { return m_boxes; }
    const std::vector<std::weak_ptr<CMoveMirrorsMGMirror>>& GetMirrors() const { return m_mirrors; }

    uint32_t m_BoardWidth = 5;
    uint32_t m_BoardHeight = 5;
    float m_BoxSize = 80.0f;
    float m_BoxPadding = 0.0f;
    reference_ptr<CPanel> m_Laser;
    reference_ptr<CParticleEffect2D> m_Particle;
    float m_LaserMarginEdge = 0.0f;
    float m_LaserMarginMirror = 0.0f;
    float m_LaserMarginEmiter = 0.0f;
    float m_LaserMarginTarget = 0.0f;

private:
    // The beam's cells walked on from its last cell in the direction, turn by turn; a (cell, direction) the
    // beam has left from before ends it there, so a circuit of mirrors cannot keep it walking.
    void FollowBeam(std::vector<MirrorsCell>& beam, int32_t direction) const;
    void CapBoardSides();
    void ShowBeam(size_t index, const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter,
                  const std::shared_ptr<CHierarchyObject>& lasers,
                  const std::shared_ptr<CHierarchyObject>& particles, size_t& usedPanels);

    std::vector<std::weak_ptr<CMoveMirrorsMGMirror>> m_mirrors;
    std::vector<std::weak_ptr<CMoveMirrorsMGBox>> m_boxes;
    std::vector<std::weak_ptr<CMoveMirrorsMGEmiter>> m_emiters;
    std::vector<std::weak_ptr<CMoveMirrorsMGTarget>> m_targets;
    std::vector<std::vector<MirrorsCell>> m_beams;
    // The boxes by cell during a tracing (the first box of the list at each cell).
    struct SCellIndex;
    std::shared_ptr<SCellIndex> m_cellIndex;
    // The group by that name this game made (kept in made), else one made anew in place of any other.
    std::shared_ptr<CHierarchyObject> OwnGroup(std::weak_ptr<CHierarchyObject>& made, const char* name);

    // The "Lasers" group this game made, whose panels the next tracing places again, and its "Particles".
    std::weak_ptr<CHierarchyObject> m_laserPanels;
    std::weak_ptr<CHierarchyObject> m_particleEffects;
};

} // namespace Tovik
