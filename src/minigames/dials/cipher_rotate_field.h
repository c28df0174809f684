// The rotating cipher field: a drum of up to five symbol faces seen from the front. Each click turns it one
// face on, the current face folding upwards while the next one rises from below; after the last symbol the
// first comes again. Ending a turn on "Solution position" runs "OnCorrectSymbolSet" and fires "OnSolved"; a
// click that turns away from it runs "OnWrongSymbolSet".
#pragma once

#include "minigames/framework/minigames_library.h"
#include "widgets/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;

class CCipherRotateField : public CWidget {
    TOVIK_CLASS(CCipherRotateField, CWidget)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kMaxSymbols = 5;
    static constexpr int32_t kCursorEntry = 8;

    CCipherRotateField();
    ~CCipherRotateField() override;

    void Update(float dt) override;
    // A turn under way is the drum's flight: a pass that finishes the map's flights (the save's settle)
    // lands it on its next face, with the report of its end.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Deals the faces; the first load in play puts "current" and "target" on "Initial position". A count
    // outside 1..5 and saved indices outside the drum are brought into range (logged).
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void DetachAll() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // A left or touch click while no turn runs starts a turn to the next face.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // Script function "Solve": the solution shown at once, reported as right.
    virtual void Solve();
    // "current" is "Solution position".
    virtual bool IsCorrect() const { return m_Current == m_SolutionPosition; }

    bool IsTurning() const { return m_turning; }
    const std::shared_ptr<IGfxImage2D>& GetFace(int slot) const { return m_faces[size_t(slot)]; }
    int Wrap(int index) const;

    int32_t m_AlphaBlendMode = 0;
    color m_ImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<std::string, kMaxSymbols> m_Textures;
    int32_t m_Cursor = 0;
    int32_t m_InitialPosition = 0;
    int32_t m_SolutionPosition = 0;
    int32_t m_SymbolCount = 4;
    int32_t m_Current = 0;
    int32_t m_Target = 0;
    bool m_LoadedFromSave = false;
    float m_SwitchTime = 1.0f;
    std::string m_SwitchSound;

private:
    void RebuildFaces();
    // The end of a turn: the next face shown whole, "current" on it, and the solution reported.
    void LandTurn();
    color FaceColor();
    bool IsInEditor() const;

    bool m_turning = false;
    float m_turnElapsed = 0.0f;
    std::array<std::shared_ptr<IGfxImage2D>, 2> m_faces;
};

} // namespace Tovik
