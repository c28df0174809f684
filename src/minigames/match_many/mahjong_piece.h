// The element classes of the mahjong board: CMahjongPiece, a tile that knows its cell, tints itself,
// animates its moves and its removal, carries an optional lock overlay and hands clicks to the game;
// CMahjongPieceType, the designer's list of the pictures of one kind of tile, which can write a hit map
// for them in the editor; CMahjongShuffleButton, the button that shuffles the board and then recharges.
#pragma once

#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CMahjongMinigame;
class IGfxImage2D;
class CParticleEffect2D;
class CScenario;

class CMahjongPiece : public CPanel {
    TOVIK_CLASS(CMahjongPiece, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    enum class EAnim { None, Moving, Removing };
    // A move to the target cell takes a second, a removal without a scenario 0.3 s.
    static constexpr float kMoveTime = 1.0f;
    static constexpr float kFadeTime = 0.3f;

    CMahjongPiece();
    ~CMahjongPiece() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    void PostLoad() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // A new width or height sizes the additive overlay too.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // The overlay follows the piece's colour changes.
    void ApplyColorToGfx() override;

    virtual void ApplySelectedLook();
    virtual void ApplyNormalLook();
    void HighlightOn();
    void HighlightOff();
    void RefreshLook();
    // Moves the piece to its target cell over a second (nothing while it animates).
    void StartMove();
    // Starts the removal: the scenario copy drives it, else a 0.3 s fade (nothing while it animates).
    void StartCollect(const std::shared_ptr<CScenario>& scenarioCopy,
                      const std::shared_ptr<CParticleEffect2D>& effectCopy);
    // Locks the piece under a "lock" panel of the texture, or unlocks it (its lock panel plays and hides
    // itself; the effect starts).
    static void SetPieceLocked(const std::shared_ptr<CMahjongPiece>& piece, const std::string& lockTexture,
                               bool locked, const std::shared_ptr<CParticleEffect2D>& effect);
    // The cached minigame above the piece.
    std::shared_ptr<CMahjongMinigame> FindOwnerMinigame();

    void SetCell(int layer, int row, int column);
    void SetTargetCell(int layer, int row, int column);
    int GetTargetLayer() const { return m_targetLayer; }
    int GetTargetRow() const { return m_targetRow; }
    int GetTargetColumn() const { return m_targetColumn; }
    bool IsMoving() const { return m_anim == EAnim::Moving; }
    bool IsRemoving() const { return m_anim == EAnim::Removing || m_removed; }
    bool IsAnimating() const { return m_anim != EAnim::None; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool on) { m_selected = on; }
    bool IsHighlighted() const { return m_highlighted; }
    bool IsDealt() const { return m_dealt; }
    // The additive overlay of the selection and the hover (made on first use), and its removal so that the
    // next use makes it from a new picture.
    const std::shared_ptr<IGfxImage2D>& GetOverlay() const { return m_overlay; }
    void DropOverlay();
    void SetDealt(bool on) { m_dealt = on; }
    // The board that keeps this piece's free tests, told of the piece's changes.
    void KeepOnBoard(const std::shared_ptr<const CMahjongMinigame>& board);
    // RefreshLook would leave the piece as it is: the last refresh, for this game, gave it the look of a
    // blocked (or an open) piece in the game's selection style, nothing has changed its look since, and it
    // is neither hovered nor selected.
    bool HasLookFor(const CMahjongMinigame& owner, bool blocked) const;
    // The match class the board found for the piece's picture, told by which finding it was.
    void SetMatchClass(int matchClass, unsigned epoch)
    {
        m_matchClass = matchClass;
        m_matchEpoch = epoch;
    }
    bool GetMatchClass(unsigned epoch, int& matchClass) const
    {
        matchClass = m_matchClass;
        return m_matchEpoch == epoch && m_matchClass >= 0;
    }

    int m_MahjongColumn = -1;
    int m_MahjongLayer = -1;
    int m_MahjongRow = -1;
    bool m_MahjongHoPicker = false;
    reference_ptr<CPanel> m_LockObj;
    bool m_IsLocked = false;

private:
    void EndRemoval();
    bool UsesOverlay();
    void SetOverlayColor(const color& value);
    void LightOverlay();
    void EndMove();
    // The board keeping this piece's free tests learns that they may have changed.
    void TellBoard() const;
    // The look RefreshLook gave no longer holds.
    void ForgetLook() { m_lookOwner = nullptr; }

    bool m_selected = false;
    bool m_highlighted = false;
    bool m_dealt = false;
    // A removal that has ended stays removed (the state returns to none when a flight is finished at once).
    bool m_removed = false;
    int m_targetLayer = 0;
    int m_targetRow = 0;
    int m_targetColumn = 0;
    EAnim m_anim = EAnim::None;
    float m_time = 0.0f;
    float m_duration = 0.0f;
    vec2 m_start;
    vec2 m_target;
    std::weak_ptr<CScenario> m_scenarioCopy;
    std::weak_ptr<CParticleEffect2D> m_effectCopy;
    float m_idleTimer = 0.0f;
    std::weak_ptr<CMahjongMinigame> m_owner;
    std::shared_ptr<IGfxImage2D> m_overlay;
    std::weak_ptr<const CMahjongMinigame> m_keptBy;
    // The game whose RefreshLook gave the piece its look (only compared, never followed), null once another
    // look change comes; the look was a blocked piece's, in the additive selection style or not.
    const CMahjongMinigame* m_lookOwner = nullptr;
    bool m_lookBlocked = false;
    bool m_lookAdditive = false;
    int m_matchClass = -1;
    unsigned m_matchEpoch = 0;
};

class CMahjongPieceType : public CHierarchyObject {
    TOVIK_CLASS(CMahjongPieceType, CHierarchyObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMahjongPieceType();
    ~CMahjongPieceType() override;

    // "Generate hitmap" switched on writes the hit map of the base picture beside it.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // The texture at the next-texture counter, which advances and wraps; empty for a type of no textures.
    std::string TakeNextTexture();
    const std::string& GetFirstTexture() const;
    bool HasTexture(const std::string& name) const;
    // Writes the hit map now; false (logged) when a step fails.
    bool GenerateHitmap();

    std::vector<std::string> m_Textures;
    bool m_HOItem = false;
    bool m_SpecialFinalItem = false;
    std::string m_HitmapFile;
    bool m_GenerateHitmap = false;
    int m_GenerationQuality = 0;
    std::string m_HitmapGenerationBase;

private:
    size_t m_nextTexture = 0;
};

// The hit map's name for a base picture: the name with its ".png" or ".dds" (any letter case) replaced by
// "_hitmap.bmp". False, with the reason, for a name with a folder or drive part or one of the characters
// \ / : * ? " < > |, an empty stem, or another extension. The output never equals the base.
bool MahjongHitmapName(const std::string& base, std::string& output, bool& isPng, std::string& reason);

class CMahjongShuffleButton : public CButton {
    TOVIK_CLASS(CMahjongShuffleButton, CButton)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMahjongShuffleButton();
    ~CMahjongShuffleButton() override;

    void Update(float dt) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The one mahjong game of the button's map, else empty.
    std::shared_ptr<CMahjongMinigame> FindMahjongMinigame();

    float m_RechargeTime = 15.0f;
    reference_ptr<CScenario> m_RechargeScenario;
    reference_ptr<CScenario> m_UseScenario;
};

} // namespace Tovik
