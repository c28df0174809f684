// The gears and ball path minigame: a ball pulled along a network of pathpoints towards the pointer,
// taking at each fork the branch that points most nearly at it, held back by blocked pathpoints, until it
// comes to an end pathpoint; and the turning gears the player turns in steps of 45 or 90 degrees, each
// holding a pathpoint blocked while it turns and telling whether it stands on one of its solutions.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/gear_turn.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/path_segments.h"
#include "minigames/framework/pathpoint.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CWidget;

// A gear the player turns through its reflected functions (connected to clicks or buttons in the map).
class CGear : public CPanel {
    TOVIK_CLASS(CGear, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The time of one turn.
    static constexpr float kTurnSeconds = 0.5f;

    CGear();
    ~CGear() override;

    // True while a turn runs, else the panel's answer.
    // The settings of the map or the save ("Solution 1", "Solution 2", "gear_current_setting") taken round
    // the full turn into 0 .. 359 degrees, as a turn takes the setting.
    void PostLoad() override;
    bool IsInFlight(float& remaining) const override;
    // Ends a running turn at once.
    void FinishFlight() override;
    void Update(float dt) override;

    // A left turn raises the setting and turns the picture back; a right turn the other way.
    virtual void RotateLeft90();
    virtual void RotateLeft45();
    virtual void RotateRight90();
    virtual void RotateRight45();

    // "On solved" when the setting is one of the two solutions, else "On not solved".
    void CheckSolved();
    // The gear on "Solution 1" at once, the picture turned as far as the turns would turn it; a running
    // turn is ended first.
    void SnapToSolution();
    bool IsTurning() const { return m_turn.running; }

    int32_t m_Solution1 = 0;
    int32_t m_Solution2 = 0;
    reference_ptr<CPathpoint> m_PathpointToBlock;
    int32_t m_GearCurrentSetting = 0;

private:
    // The setting moved by step degrees (kept in 0 .. 359), the picture's turn of delta radians started.
    void StartTurn(int32_t step, float delta);
    void SetBlocked(bool blocked) { SetPathpointBlocked(m_PathpointToBlock, blocked); }

    SGearTurn m_turn;
};

class CGearsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CGearsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    using Segments = TPathSegments<CPathpoint>;
    using SSegment = Segments::SSegment;
    using SegmentPtr = Segments::SegmentPtr;

    static constexpr float kAcceleration = 400.0f;
    static constexpr float kSpeedCap = 150.0f;
    static constexpr float kSlowDownDistance = 20.0f;
    // How near (in parameter) to an end pathpoint the ball finishes the game.
    static constexpr float kEndReach = 0.05f;

    CGearsMinigame();
    ~CGearsMinigame() override;

    // The ball's speed read back from a save kept within the speed cap (warned of).
    void PostLoad() override;
    void Update(float dt) override;
    // The set-up: the network collected, the ball on the start pathpoint (every start, also after a
    // pause; the ball keeps its speed).
    void OnGameStarted() override;
    // A game saved while it ran: the network collected, the ball on the segment and at the speed its save
    // holds (where it stands, kept on that segment); a save without them, or whose segment the network no
    // longer has, sets the ball up as a start does.
    void OnGameResumed() override;
    // Every gear of the game on its first solution, the ball on the end pathpoint, then FinishGame.
    void SolveOnSkip() override;

    void CollectPathpoints();
    void BuildSegments() { m_segments.Build(m_pathpoints); }
    SegmentPtr FindSegmentOf(const std::shared_ptr<CPathpoint>& point) const
    {
        return m_segments.FindOf(point);
    }
    SegmentPtr FindSegmentBetween(const std::shared_ptr<CPathpoint>& a,
                                  const std::shared_ptr<CPathpoint>& b) const
    {
        return m_segments.FindBetween(a, b);
    }
    // The parameter of the point's projection on the segment's line (0 at its first end, 1 at its second,
    // not clamped). On a segment of no length: the end the ball runs towards (its second unless the speed
    // runs back), so the ball passes such a segment at once.
    float ProjectOnSegment(const vec2& point, const SSegment& segment) const;
    void PlaceBallOnSegment(const SSegment& segment, float t);
    // One step of the ball along the segment towards the pointer; the part of dt left when it reached an
    // end, else 0.
    float MoveBall(const SSegment& segment, float dt);
    // The ball at an end of the current segment (t its parameter there): the blocked end holds it, else
    // the branch that points most nearly at the pointer becomes the current segment.
    void PassPathpoint(float t);

    SegmentPtr GetCurrentSegment() const { return m_current.lock(); }
    const std::vector<SegmentPtr>& GetSegments() const { return m_segments.All(); }
    float GetBallSpeed() const { return m_speed; }
    bool IsSetUp() const { return m_setUp; }
    std::shared_ptr<CPathpoint> GetStartPathpoint() const { return m_start.lock(); }
    std::shared_ptr<CPathpoint> GetEndPathpoint() const { return m_end.lock(); }

    reference_ptr<CWidget> m_Ball;
    // Where the ball runs, kept in the save as the ball moves and read back at a load: the pathpoints of
    // its segment (none before the first set-up, or in a save of an older game) and its speed.
    reference_ptr<CPathpoint> m_BallSegmentFirst;
    reference_ptr<CPathpoint> m_BallSegmentSecond;
    float m_BallSpeed = 0.0f;

private:
    // The set-up, from the start pathpoint or (fromSave) from the ball's saved segment where there is one.
    void SetUp(bool fromSave);
    // The ball's segment and speed written to the saved fields.
    void KeepBallInSave();
    vec2 PointerPosition() const;

    std::vector<std::weak_ptr<CPathpoint>> m_pathpoints;
    Segments m_segments;
    std::weak_ptr<CPathpoint> m_start;
    std::weak_ptr<CPathpoint> m_end;
    std::weak_ptr<SSegment> m_current;
    float m_speed = 0.0f;
    bool m_setUp = false;
};

} // namespace Tovik
