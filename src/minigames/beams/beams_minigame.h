// The light beams minigame: sources on a rectangular play area send straight coloured beams the way they
// face; a beam ends at the border or at the first piece it crosses, mirrors reflect it off their switched-on
// walls, and the game finishes when every target is lit by the sources and colours it asks for. A click
// turns a rotatable piece and traces every beam again.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CBeamsMGBoundingBox;
class CBeamsMGElement;
class CBeamsMinigame;

// Where two segments cross, end points included; parallel segments never cross.
bool IntersectSegments(const vec2& a1, const vec2& a2, const vec2& b1, const vec2& b2, vec2& at);
// The crossing of the segment s..e with the outline q0 q1 q3 q2 nearest s.
bool IntersectSegmentQuad(const vec2& s, const vec2& e, const vec2& q0, const vec2& q1, const vec2& q2,
                          const vec2& q3, vec2& at);
// Whether p lies on the side a..b (within a thousandth).
bool PointOnSegment(const vec2& a, const vec2& b, const vec2& p);
// The orientation of the line through a and b, -pi/2 .. pi/2.
float LineAngle(const vec2& a, const vec2& b);

// One straight segment of light, drawn as a panel stretched from its start to its end.
class CBeamsMGBeam : public CPanel {
    TOVIK_CLASS(CBeamsMGBeam, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBeamsMGBeam();
    ~CBeamsMGBeam() override;

    void UpdateGeometry();
    void SetEnd(const vec2& point);
    void SetColorComponents(uint8_t red, uint8_t green, uint8_t blue);
    void ResetForPool();
    bool IntersectElement(const std::shared_ptr<CBeamsMGElement>& element, vec2& at) const;

    // Weak: the elements hold the beams that hit them and that they emit, and the map owns both.
    std::weak_ptr<CBeamsMGElement> m_source;
    std::weak_ptr<CBeamsMGElement> m_origin;
    std::weak_ptr<CBeamsMGElement> m_target;
    vec2 m_start{0.0f, 0.0f};
    vec2 m_end{0.0f, 10.0f};
    uint8_t m_red = 1, m_green = 1, m_blue = 1;
    uint32_t m_generation = 0;
};

// The play area: its rectangle bounds every beam and its subtree holds the pieces; it keeps the pool of
// beams, traces them and runs the solution test.
class CBeamsMGBoundingBox : public CPanel {
    TOVIK_CLASS(CBeamsMGBoundingBox, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBeamsMGBoundingBox();
    ~CBeamsMGBoundingBox() override;

    void Init();
    void SetOwner(const std::shared_ptr<CBeamsMinigame>& owner) { m_owner = owner; }
    std::shared_ptr<CBeamsMinigame> GetOwnerMinigame() const { return m_owner.lock(); }
    bool HasOwner() const { return m_hasOwner; }
    std::shared_ptr<CBeamsMGBeam> AcquireBeam();
    void ReleaseBeam(const std::shared_ptr<CBeamsMGBeam>& beam);
    vec2 ClipToBounds(const std::shared_ptr<CBeamsMGBeam>& beam);
    std::shared_ptr<CBeamsMGElement> FindFirstHit(const std::shared_ptr<CBeamsMGBeam>& beam, vec2& at);
    // Traces every source's beam and its reflections; a layout that lights every target finishes the owner.
    void EmitBeams();
    // The trace alone (false when the owner no longer plays).
    bool TraceBeams();
    void WithdrawBeams();
    // Every target of the room is lit as its beams now run (true for a room of no target).
    bool AllTargetsLit() const;

    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetActiveBeams() const { return m_active; }
    const std::vector<std::shared_ptr<CBeamsMGElement>>& GetElements() const { return m_elements; }
    std::shared_ptr<CHierarchyObject> GetBeamRoot() const { return m_beamRoot; }

    reference_ptr<CBeamsMGBeam> m_BeamTemplate;
    std::string m_BeamGenerationHitmap;

    // Whether the owner, when there is one, still plays.
    bool OwnerAllows() const;

private:
    friend class CBeamsMinigame;

    std::vector<std::shared_ptr<CBeamsMGBeam>> m_active;
    std::vector<std::shared_ptr<CBeamsMGBeam>> m_free;
    // The beams a saved map held under its beam root, drawn as saved until the first trace pools them.
    std::vector<std::shared_ptr<CBeamsMGBeam>> m_saved;
    std::shared_ptr<CHierarchyObject> m_beamRoot;
    std::vector<std::shared_ptr<CBeamsMGElement>> m_elements;
    std::weak_ptr<CBeamsMinigame> m_owner;
    bool m_hasOwner = false;
    // The pieces' corners while the beams are traced (the pieces do not move during a pass).
    std::vector<std::array<vec2, 4>> m_corners;
    bool m_cornersCached = false;
};

// A piece on the play area: it blocks beams, raises "OnStartHit" and "OnEndHit", and a click turns it when
// it may be turned.
class CBeamsMGElement : public CPanel {
    TOVIK_CLASS(CBeamsMGElement, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBeamsMGElement();
    ~CBeamsMGElement() override;

    void HandleMouseClick(int32_t kind, const vec2* position) override;
    virtual void StartHit(const std::shared_ptr<CBeamsMGBeam>& beam);
    virtual void EndHit(const std::shared_ptr<CBeamsMGBeam>& beam);
    void AddHitBeam(const std::shared_ptr<CBeamsMGBeam>& beam);
    void RemoveHitBeam(const std::shared_ptr<CBeamsMGBeam>& beam);

    void SetBox(const std::shared_ptr<CBeamsMGBoundingBox>& box) { m_box = box; }
    std::shared_ptr<CBeamsMGBoundingBox> GetBox() const { return m_box.lock(); }
    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetHittingBeams() const { return m_hitting; }
    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetEmittedBeams() const { return m_emitted; }

    bool m_CanBeRotated = false;
    float m_RotationAngle = 0.0f;
    bool m_Left = true;
    bool m_Top = true;
    bool m_Right = true;
    bool m_Bottom = true;

protected:
    // Weak: the box lists its elements, and the map owns both.
    std::weak_ptr<CBeamsMGBoundingBox> m_box;
    std::vector<std::shared_ptr<CBeamsMGBeam>> m_hitting;
    std::vector<std::shared_ptr<CBeamsMGBeam>> m_emitted;
};

class CBeamsMGSource : public CBeamsMGElement {
    TOVIK_CLASS(CBeamsMGSource, CBeamsMGElement)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBeamsMGSource();
    ~CBeamsMGSource() override;

    virtual void EmitBeam();
    virtual void WithdrawBeam();

    bool m_Red = true;
    bool m_Green = true;
    bool m_Blue = true;
};

class CBeamsMGTarget : public CBeamsMGElement {
    TOVIK_CLASS(CBeamsMGTarget, CBeamsMGElement)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBeamsMGTarget();
    ~CBeamsMGTarget() override;

    bool IsSatisfied();

    std::vector<reference_ptr<CBeamsMGElement>> m_RequiredBeamSources;
    std::vector<color> m_RequiredBeamColors;
};

class CBeamsMGMirror : public CBeamsMGElement {
    TOVIK_CLASS(CBeamsMGMirror, CBeamsMGElement)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The most reflections a path takes: a beam of a later generation ends on the mirror it reaches.
    static constexpr uint32_t kMaxGeneration = 10;

    CBeamsMGMirror();
    ~CBeamsMGMirror() override;

    void StartHit(const std::shared_ptr<CBeamsMGBeam>& beam) override;
    void EndHit(const std::shared_ptr<CBeamsMGBeam>& beam) override;
};

class CBeamsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CBeamsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBeamsMinigame();
    ~CBeamsMinigame() override;

    void InitGame() override;
    // Every beam withdrawn and traced again (a resume never doubles them); a solved layout finishes.
    void OnGameStarted() override;
    // The beams as the start traced them (or, for a game resumed from a save, as the check traces them)
    // light every target before any move: the game starts solved (warned of, naming the turn of the board
    // that does it when the board stands turned), and a resumed one finishes as a start does.
    void CheckStartingBoard() override;

    reference_ptr<CBeamsMGBoundingBox> m_BoundingBox;
};

} // namespace Tovik
