// The basement safe: a wheel with a ring of letters turned 2, 3, 4 or 7 letters right or left by the game's
// eight turn functions, over a row of slide cipher fields. A turn, once the wheel has stopped, slides the
// current field and every later one by the same steps and fixes the current one; after the last field the
// code is judged ("OnGoodCode" / "OnBadCode") and the entry starts again at the first field. Beside it the
// digit mask: a widget covering what lies beneath with a texture cut into tiles, which it wipes away
// diagonally from the top left when told to and then hides.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CCipherSlideField;
class CRotator;
class IGfxImage2D;

class CBasementSafeMinigame : public CBaseMinigame {
    TOVIK_CLASS(CBasementSafeMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBasementSafeMinigame();
    ~CBasementSafeMinigame() override;

    // A "Letter count" of 0 from a map or a save is read as 1 (warned), so that every safe can start.
    void PostLoad() override;
    // The wheel's stop applies the turn to the fields; an entry of every field is judged once they rest.
    void Update(float dt) override;
    // The code fields of the "Cipher parent" subtree, hidden at the very first set-up.
    void InitGame() override;
    // Every field on its solution, shown, and the entry complete: the next idle frame reports a good code.
    void SolveOnSkip() override;
    // While the game runs: the entry and the fields back to their start, the wheel back to 0 the short way.
    void Reset() override;
    // A wheel turn is stored, or a field slides.
    bool IsBusy() const override;

    // The body of the eight turn functions: refused unless the game is active and not busy, the wheel
    // resolves and a field is left to set.
    void RotateWheelBy(int steps, bool right);
    // The step applied once the wheel has stopped: the current field and all later ones slide by the steps,
    // the current one is shown, and the entry moves on.
    void ApplyWheelStep(int steps, bool right);
    // Every field shows one of its solutions (true with none).
    bool IsCodeCorrect() const;

    void Rotate3Right() { RotateWheelBy(3, true); }
    void Rotate3Left() { RotateWheelBy(3, false); }
    void Rotate2Right() { RotateWheelBy(2, true); }
    void Rotate2Left() { RotateWheelBy(2, false); }
    void Rotate4Right() { RotateWheelBy(4, true); }
    void Rotate4Left() { RotateWheelBy(4, false); }
    void Rotate7Right() { RotateWheelBy(7, true); }
    void Rotate7Left() { RotateWheelBy(7, false); }

    const std::vector<std::shared_ptr<CCipherSlideField>>& GetFields() const { return m_fields; }
    bool IsWheelTurning() const { return m_wheelRotation != nullptr; }

    reference_ptr<CWidget> m_Wheel;
    uint32_t m_LetterCount = 12;
    float m_WheelSpeed = 90.0f;
    reference_ptr<CHierarchyObject> m_CipherParent;
    uint32_t m_CurrentDigitIndex = 0;

private:
    void TurnWheel(float angle);
    void PlayStepSound(int steps);

    std::vector<std::shared_ptr<CCipherSlideField>> m_fields;
    std::shared_ptr<CRotator> m_wheelRotation;
    int m_lastSteps = 0;
    bool m_lastRight = true;
    // A skip asked for the judgement of the entry (also of a safe without code fields).
    bool m_skipJudgement = false;
};

class CDigitMask : public CWidget {
    TOVIK_CLASS(CDigitMask, CWidget)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr uint32_t kMaxCells = 20;

    CDigitMask();
    ~CDigitMask() override;

    bool IsInFlight(float& remaining) const override;
    // Ends a running wipe at once: every tile and the widget hidden.
    void FinishFlight() override;
    void Update(float dt) override;
    void DetachAll() override;
    // Textures loaded again: the grid is laid out again.
    void LoadGfxResources() override;
    // Rows and columns outside 1..20 from a map are kept within them (logged); then the grid.
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;

    // Script function "StartAnimation": the wipe starts from the full cover.
    void StartAnimation() { m_remaining = m_AnimTime; }
    // Lays the grid of tiles out from the fields.
    void RebuildCells();
    bool IsWiping() const { return m_remaining > 0.0f; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetCells() const { return m_cells; }

    int32_t m_AlphaBlendMode = 0;
    float m_AnimTime = 1.0f;
    uint32_t m_RowsCount = 10;
    uint32_t m_ColumnsCount = 10;
    std::string m_TextureName;

private:
    void ApplyDissolve();
    void ShowCells(bool shown);

    std::vector<std::shared_ptr<IGfxImage2D>> m_cells;
    float m_remaining = 0.0f;
};

} // namespace Tovik
