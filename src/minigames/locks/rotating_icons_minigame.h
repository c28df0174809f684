// The rotating icons minigame: icons (CRotatingIcon) standing on stop points (CRotationStopPoint, path
// points naming the icon on them and the icon that belongs there), rotate buttons (CRotateButton) that move
// the icons of their four stop points one place on, and the game (CRotatingIconsMinigame) that finishes
// when every stop point holds its correct icon.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/pathpoint.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CRotatingIconsMinigame;

class CRotatingIcon : public CPanel {
    TOVIK_CLASS(CRotatingIcon, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRotatingIcon();
    ~CRotatingIcon() override;

    // A pending picture: the bad one while flying, then good on its own place, else bad.
    void Update(float dt) override;
    // A changed picture field shows at once.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Where the icon stands now decides its next picture.
    void SetOnCorrectPlace(bool correct)
    {
        m_onCorrectPlace = correct;
        m_refreshPending = true;
    }
    bool IsOnCorrectPlace() const { return m_onCorrectPlace; }

    std::string m_GoodTexture;
    std::string m_BadTexture;

private:
    bool m_refreshPending = false;
    bool m_onCorrectPlace = false;
};

class CRotationStopPoint : public CPathpoint {
    TOVIK_CLASS(CRotationStopPoint, CPathpoint)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRotationStopPoint();
    ~CRotationStopPoint() override;

    // The pathpoint's after-load step, then the icon standing here is put on it at once.
    void PostLoad() override;

    std::shared_ptr<CRotatingIcon> GetIcon() { return m_RotatingIcon.Lock(); }
    // The icon standing here is the correct one (none and none count as equal).
    bool IsCorrect();
    // The icon flies here in a second; an empty icon changes nothing.
    void PlaceIcon(const std::shared_ptr<CRotatingIcon>& icon);
    // The correct icon stands here at once.
    void PlaceCorrectIcon();

    reference_ptr<CRotatingIcon> m_RotatingIcon;
    reference_ptr<CRotatingIcon> m_CorrectIcon;
};

class CRotateButton : public CButton {
    TOVIK_CLASS(CRotateButton, CButton)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRotateButton();
    ~CRotateButton() override;

    // In place of the button's own click: at rest, the icons of the four stop points move one place on.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    void SetGame(const std::shared_ptr<CRotatingIconsMinigame>& game) { m_game = game; }

    std::array<reference_ptr<CRotationStopPoint>, 4> m_StopPoints;

private:
    std::shared_ptr<CRotatingIconsMinigame> m_game;
};

class CRotatingIconsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CRotatingIconsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRotatingIconsMinigame();
    // The lists go in the reverse order of their filling.
    ~CRotatingIconsMinigame() override;

    // The map's stop points, icons and rotate buttons, in that order; the buttons learn their game.
    void InitGame() override;
    // At rest: every stop point correct finishes the game.
    void Update(float dt) override;
    void DetachAll() override;
    // The rotate buttons take no more input, then the framework's finish.
    void FinishGame() override;
    // Flights end, every correct icon stands on its place, then the finish.
    void SolveOnSkip() override;

    bool IsAnyIconFlying() const;

private:
    std::vector<std::weak_ptr<CRotationStopPoint>> m_stopPoints;
    std::vector<std::weak_ptr<CRotatingIcon>> m_icons;
    std::vector<std::weak_ptr<CRotateButton>> m_buttons;
};

} // namespace Tovik
