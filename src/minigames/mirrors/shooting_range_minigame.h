// The shooting range minigame: three rows of cowboys scrolled sideways in steps past a shooting window;
// a click on a cowboy in the window uses a bullet and kills it with its two linked cowboys as far as they
// can be shot; a click on the window beside them is a miss. Nine cowboys with four bullets win the game.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CShootingRangeMinigame;

// The cursor state the targets show their hover cursor through.
constexpr int32_t kShootingCursorState = 8;

class CCowboyRow : public CWidget {
    TOVIK_CLASS(CCowboyRow, CWidget)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The steps of a scroll cycle: six to the left, the seventh all the way back.
    static constexpr int32_t kStepsPerCycle = 6;

    CCowboyRow();
    ~CCowboyRow() override;

    // One step; dropped while a step runs, without a minigame, or while the row is locked.
    void Scroll(float distance);
    // Back to shift 0 at once (a running step completed first).
    virtual void ResetShift(float distance);
    // The end of any flight of the row advances its shift.
    void PostLoad() override;
    void OnFlightFinished() override;
    std::shared_ptr<CShootingRangeMinigame> GetMinigame() const;

    int32_t m_CurrentShift = 0;
    bool m_ScrollLocked = false;

private:
    mutable std::weak_ptr<CShootingRangeMinigame> m_minigame;
};

class CCowboy : public CPanel {
    TOVIK_CLASS(CCowboy, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCowboy();
    ~CCowboy() override;

    // The hover cursor ("Cursor", or "Custom Cursor" instead of its name) while the pointer is over it.
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    std::shared_ptr<CShootingRangeMinigame> GetMinigame() const;

    // A shot: one bullet, this cowboy and its linked ones killed, its row locked.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Once, while it can be shot.
    void Kill();
    std::shared_ptr<CCowboyRow> GetRow() const;

    int32_t m_Cursor = 0;
    std::string m_CustomCursor;
    reference_ptr<CCowboy> m_LeftCowboy;
    reference_ptr<CCowboy> m_RightCowboy;
    bool m_Killed = false;

private:
    mutable std::weak_ptr<CShootingRangeMinigame> m_minigame;
    mutable std::weak_ptr<CCowboyRow> m_row;
};

class CShootingArea : public CPanel {
    TOVIK_CLASS(CShootingArea, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CShootingArea();
    ~CShootingArea() override;

    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // A miss: one bullet, while no row moves.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    std::shared_ptr<CShootingRangeMinigame> GetMinigame() const;

    int32_t m_Cursor = 0;
    std::string m_CustomCursor;

private:
    mutable std::weak_ptr<CShootingRangeMinigame> m_minigame;
};

class CShootingRangeMinigame : public CBaseMinigame {
    TOVIK_CLASS(CShootingRangeMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int32_t kBullets = 4;
    static constexpr int32_t kCowboys = 9;

    CShootingRangeMinigame();
    ~CShootingRangeMinigame() override;

    void DetachAll() override;
    void FinishGame() override;
    void InitGame() override;
    // Outside the editor, a range without a "Counter Panel" is reported: it counts no hit and cannot be won.
    void PostLoad() override;
    // Every start is a fresh game.
    void OnGameStarted() override;
    // Only finishes; the rows and cowboys stay as they are.
    void SolveOnSkip() override;
    // Nothing, not even the framework's comment.
    void Reset() override {}

    void Shoot();
    void CountKilledCowboy();
    void UpdateCowboysInput();
    void BlockCowboysInput();
    bool IsAnyRowScrolling();
    void ResetShootingArea();
    void ScrollFirstRow() { ScrollRow(m_FirstRow); }
    void ScrollSecondRow() { ScrollRow(m_SecondRow); }
    void ScrollThirdRow() { ScrollRow(m_ThirdRow); }
    const std::vector<std::shared_ptr<CCowboy>>& GetCowboys() const { return m_cowboys; }

    reference_ptr<CCowboyRow> m_FirstRow;
    reference_ptr<CCowboyRow> m_SecondRow;
    reference_ptr<CCowboyRow> m_ThirdRow;
    reference_ptr<CShootingArea> m_ShootingArea;
    std::vector<reference_ptr<CPanel>> m_BulletsPanels;
    reference_ptr<CPanel> m_CounterPanel;
    std::vector<std::string> m_CounterTextures;
    float m_ScrollDistance = 400.0f;
    int32_t m_BulletsLeft = kBullets;
    int32_t m_CowboysLeft = kCowboys;

private:
    void ScrollRow(reference_ptr<CCowboyRow>& row);
    void ShowBullets();

    std::vector<std::shared_ptr<CCowboy>> m_cowboys;
};

} // namespace Tovik
