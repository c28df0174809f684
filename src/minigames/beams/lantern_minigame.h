// The lantern minigame: a lantern built of rotating pieces, each with evenly spaced rotation states. The
// pieces start scrambled away from state 0; a click turns a piece one state on, smoothly and in one
// direction only, and the game finishes once every piece is back in state 0.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

// One rotating piece of the lantern.
class CLanternPart : public CPanel {
    TOVIK_CLASS(CLanternPart, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The most states a piece may have; a count outside 1 .. kMaxStates is refused when the game starts.
    static constexpr int32_t kMaxStates = 360;
    static constexpr float kDefaultRotateSpeed = 180.0f;

    CLanternPart();
    ~CLanternPart() override;

    void Update(float dt) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // Whether "States count" is one the piece can turn through (1 .. kMaxStates).
    bool HasValidStates() const { return m_StatesCount >= 1 && m_StatesCount <= kMaxStates; }
    // The angle of one state (2 pi / "States count"); 0 for a count the piece cannot use.
    float StateAngle() const;
    bool IsTurning() const { return m_CurrentRotate > 0.0f; }
    // The turn under way runs at least as fast as to end within the seconds given (a skip's show).
    void HurryTurn(float seconds);

    int32_t m_StatesCount = 6;
    float m_RotateSpeed = kDefaultRotateSpeed;
    int32_t m_CurrentPosition = 0;
    float m_CurrentRotate = 0.0f;
    float m_InitialPos = 0.0f;
    int32_t m_OverCursor = 0;

private:
    // The speed (degrees a second) HurryTurn asked of the turn under way; 0 outside one.
    float m_hurriedSpeed = 0.0f;
};

class CLanternMinigame : public CBaseMinigame {
    TOVIK_CLASS(CLanternMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLanternMinigame();
    ~CLanternMinigame() override;

    bool IsInFlight(float& remaining) const override;
    // Ends every running turn at once; a board then solved finishes the game at once.
    void FinishFlight() override;
    void Update(float dt) override;
    void PostLoad() override;
    void FinishGame() override;
    // Scrambles every piece once per saved game ("Is loaded").
    void InitGame() override;
    void CheckStartingBoard() override;
    // Turns every unsolved piece on to state 0; the next update finishes the game.
    void SolveOnSkip() override;
    virtual bool IsSolved() const;
    // Whether a listed piece is still turning.
    virtual bool IsTurnPending() const;

    // The pieces still listed (the list empties when the game finishes by play).
    const std::vector<std::shared_ptr<CLanternPart>>& GetParts() const { return m_parts; }

    bool m_IsLoaded = false;

private:
    // A piece's loaded turn kept in reach: its speed, what is left of its turn, its state and its rotation.
    void KeepPartInReach(CLanternPart& part) const;
    // The finish of a solved board, once (the list empties).
    void FinishWhenSolved();

    std::vector<std::shared_ptr<CLanternPart>> m_parts;
};

} // namespace Tovik
