// The spell minigame: a chase. The player drags a handle and a follower chases it, closing a fixed part of
// the gap every second ("move_speed" / 100 of the distance); while it is over the back panel the "Loose
// Sound" plays. The game has no win test of its own: the content finishes it with an action.
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CSpellMinigame;

// The handle: dragged by the player, it sets the target the followers chase.
class CSpellMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CSpellMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CSpellMinigameElement();
    ~CSpellMinigameElement() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    // A drag cancelled ends as a let-go where the cancel leaves the handle; a carry undone (let go over the
    // way out, which puts the handle back where it was taken) undoes the chase it led as well.
    void DragCancel(SDragGestureEventInfo* info) override;

    vec2 m_home{-1.0f, -1.0f};

private:
    // Where the handle stood when its drag began.
    vec2 m_dragFrom{0.0f, 0.0f};
};

// The follower: chases the target while a handle is dragged.
class CSpellMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CSpellMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CSpellMinigameOthers();
    ~CSpellMinigameOthers() override;

    void Update(float dt) override;

    vec2 m_home{-1.0f, -1.0f};
};

class CSpellMinigame : public CTitleMinigame {
    TOVIK_CLASS(CSpellMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    CSpellMinigame();
    ~CSpellMinigame() override;

    void DetachAll() override;
    void InitGame() override;
    // The first follower's and the first handle's places become their homes, then the reset.
    void OnGameStarted() override;
    // The chase stops and the first follower and the first handle go back to their homes.
    void Reset() override;

    bool IsDragging() const { return m_dragging; }
    void SetDragging(bool dragging) { m_dragging = dragging; }
    const vec2& GetTarget() const { return m_target; }
    void SetTarget(const vec2& target) { m_target = target; }
    void ShowSpeed(float speed);
    // The back panel's hit area holds the point.
    bool IsOverBackPanel(const vec2& point);
    // A drag of a handle begins: the followers' places and the figure shown are noted, for UndoChase.
    void NoteChaseStart();
    // The drag's chase undone: every follower back where it stood at the drag's start, the figure shown
    // then shown again, the target the handle's place.
    void UndoChase(const vec2& handleAt);

    std::string m_LooseSound;
    std::string m_DragStartSound;
    std::string m_DragEndSound;
    std::string m_InputSound;
    float m_move_speed = 0.0f;
    reference_ptr<CLabel> m_Label;
    reference_ptr<CWidget> m_back_Panel;

private:
    std::vector<std::shared_ptr<CSpellMinigameElement>> m_handles;
    std::vector<std::shared_ptr<CSpellMinigameOthers>> m_followers;
    vec2 m_target{0.0f, 0.0f};
    bool m_dragging = false;
    std::vector<vec2> m_chaseFrom;
    std::string m_figureAtChaseStart;
};

} // namespace Tovik
