// The rotating fields minigame: picture fields that roll one step through their picture cycle when told to
// turn, lock buttons that look pressed and take no input while their field turns, and the minigame that
// checks every field shows its correct picture.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CRotatingFieldsMinigame;

// A button that a field locks while it turns: no input, and the pressed texture as its normal and over skins.
class CLockButton : public CButton {
    TOVIK_CLASS(CLockButton, CButton)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLockButton();
    ~CLockButton() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    void Lock();
    void Unlock();
};

// One field: a drum of pictures ("Textures") that shows one of them and rolls to the next on a turn.
class CRotatingField : public CWidget {
    TOVIK_CLASS(CRotatingField, CWidget)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRotatingField();
    ~CRotatingField() override;

    void Update(float dt) override;
    void DetachAll() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Starts one turn when the owning minigame is active and the field is at rest.
    void StartRotation();
    // Shows the correct picture at once and stops a running turn (the skip).
    void SetCorrectTexture();
    // The owning minigame: the first parent upwards that is one (cached).
    std::shared_ptr<CRotatingFieldsMinigame> GetMinigame();
    // Sets one image's texture: creates it on first use, removes it for an empty name.
    void SetImageTexture(std::shared_ptr<IGfxImage2D>& image, const std::string& name);

    float GetProgress() const { return m_progress; }
    bool IsTurning() const { return m_progress > 0.0f; }
    const std::shared_ptr<IGfxImage2D>& GetCurrentImage() const { return m_currentImage; }
    const std::shared_ptr<IGfxImage2D>& GetNextImage() const { return m_nextImage; }

    int32_t m_AlphaBlendMode = 0;
    color m_ImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_StartTextureNumber = 0;
    uint32_t m_CorrectTextureNumber = 0;
    reference_ptr<CLockButton> m_ButtonToLock;
    std::vector<std::string> m_Textures;

private:
    // True when the current and the next picture can be drawn.
    bool CanTurn() const;
    void ShowStartPicture();
    void EndTurnOnBadPictures();

    float m_progress = 0.0f;
    std::shared_ptr<IGfxImage2D> m_currentImage;
    std::shared_ptr<IGfxImage2D> m_nextImage;
    std::weak_ptr<CRotatingFieldsMinigame> m_minigame;
    bool m_badPicturesReported = false;
};

class CRotatingFieldsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CRotatingFieldsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRotatingFieldsMinigame();
    ~CRotatingFieldsMinigame() override;

    void DetachAll() override;
    // Collects the fields and the lock buttons; after a reload releases every button and the check button.
    void InitGame() override;
    // Every field on its correct picture, then FinishGame.
    void SolveOnSkip() override;

    // Finishes when every field shows its correct picture at rest, else raises "OnWrongSolution".
    void CheckSolution();
    void DisableAllButtons();
    void EnableAllButtons();

    // The turning speed: "Speed multiplier", or 0.01 when that is 0 or less.
    float GetTurnSpeed() const { return m_SpeedMultiplier > 0.0f ? m_SpeedMultiplier : 0.01f; }
    const std::vector<std::weak_ptr<CRotatingField>>& GetFields() const { return m_fields; }

    reference_ptr<CWidget> m_CheckButton;
    float m_SpeedMultiplier = 1.0f;
    bool m_LoadedFromSave = false;

private:
    void FireWrongSolution();
    void SetButtonsNoInput(bool on);

    std::vector<std::weak_ptr<CRotatingField>> m_fields;
    std::vector<std::weak_ptr<CLockButton>> m_lockButtons;
};

} // namespace Tovik
