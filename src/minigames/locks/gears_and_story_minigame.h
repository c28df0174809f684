// The gears and story minigame: gears (CGearGAS) that turn on a click and pass the turn on to the gears
// connected to them, each rolling its story part (CStoryPartGAS, a drum of four pictures) on by one
// picture; gear buttons (CGearButtonGAS) that take one gear out of the train; and the game
// (CGearsAndStoryMinigame) that finishes when every story part shows its correct picture.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class IGfxImage2D;

class CStoryPartGAS : public CWidget {
    TOVIK_CLASS(CStoryPartGAS, CWidget)
    TOVIK_MINIGAME_LOOKUP()
public:
    CStoryPartGAS();
    ~CStoryPartGAS() override;

    // Numbers outside 0 .. 3 become 0 (a correct number so changed is logged), then the current picture
    // shows.
    void PostLoad() override;
    // The numbers are clamped to 0 .. 3; a new start number shows at once.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // A pending roll moves on to the next picture in a second (after 3 comes 0), when both pictures exist.
    void Update(float dt) override;
    // A roll under way is a move of the board that a save lands: the seconds it has left; its landing
    // shows the next picture.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;

    // A roll starts unless one runs.
    void StartRoll();
    bool IsRolling() const { return m_progress > 0.0f; }
    // The correct picture at once, the roll stopped (the skip).
    void ShowCorrectPicture();
    bool IsCorrect() const { return m_StartTextureNumber == m_CorrectTextureNumber; }

    int32_t m_AlphaBlendMode = 0;
    color m_ImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_StartTextureNumber = 0;
    int32_t m_CorrectTextureNumber = 0;
    std::string m_Texture0;
    std::string m_Texture1;
    std::string m_Texture2;
    std::string m_Texture3;

    // "Texture 0" .. "Texture 3"; empty for another number.
    const std::string& TextureOf(int32_t number) const;

private:
    void ShowPicture(int32_t number);
    // A roll is under way and both of its pictures exist (without them it never moves on).
    bool Rolls() const;

    float m_progress = 0.0f;
    std::shared_ptr<IGfxImage2D> m_currentImage;
    std::shared_ptr<IGfxImage2D> m_nextImage;
};

class CGearGAS : public CPanel {
    TOVIK_CLASS(CGearGAS, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGearGAS();
    ~CGearGAS() override;

    // A running turn goes on at "Rotation angle" a second (the panel's own update does not run).
    void Update(float dt) override;
    // A turn under way is a move of the board that a save lands: the seconds it has left; its landing
    // turns the gear the rest of its step.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // The active or the not-active picture.
    void PostLoad() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // An inactive gear ignores the click (and raises no click events); a left or touch click turns it.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The end of a press gesture (a tap) is a touch click.
    void HandleGestureEnd(SGestureEventRecord* record) override;

    // Turns the gear and every active gear connected to it, each at most once.
    void Turn();
    bool IsTurning() const { return m_remainingTurn > 0.0f; }
    // The turn in radians a second, which is also one turn's angle: a turn takes a second.
    float TurnSpeed() const;
    // "Active State" and the picture that shows it.
    void SetActiveState(bool active);

    std::string m_ActiveTexture;
    std::string m_ActiveAndCursorOverTexture;
    std::string m_NotActiveTexture;
    int32_t m_Cursor = 0;
    float m_RotationAngle = 120.0f;
    std::vector<reference_ptr<CGearGAS>> m_ConnectedGears;
    reference_ptr<CStoryPartGAS> m_ConnectedStoryPart;
    bool m_ActiveState = true;

private:
    void TurnOnce(std::set<const CGearGAS*>& reached);

    float m_remainingTurn = 0.0f;
};

class CGearButtonGAS : public CButton {
    TOVIK_CLASS(CGearButtonGAS, CButton)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGearButtonGAS();
    ~CGearButtonGAS() override;

    // The button's click, then for a left click: every gear of the map active, its own gear the opposite
    // of what it was.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    reference_ptr<CGearGAS> m_ConnectedGear;
};

class CGearsAndStoryMinigame : public CBaseMinigame {
    TOVIK_CLASS(CGearsAndStoryMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGearsAndStoryMinigame();
    ~CGearsAndStoryMinigame() override;

    // While the game runs: every story part on its correct picture finishes it.
    void Update(float dt) override;
    void DetachAll() override;
    // The map's story parts.
    void InitGame() override;
    // Story parts that all stand on their correct pictures already (from a map or a save) are warned of: the
    // game finishes at once.
    void CheckStartingBoard() override;
    // Every story part on its correct picture at once, then the finish.
    void SolveOnSkip() override;

private:
    std::vector<std::weak_ptr<CStoryPartGAS>> m_storyParts;
};

} // namespace Tovik
