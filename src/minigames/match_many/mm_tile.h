// CMMTile: one square cell of a match-many board, placed by the designer or by the game's tile generator.
// In play the tile is not drawn (its picture is dropped on the first load, its pivot put at its centre): it
// holds at most one board object and one shield over it, made from its "Gem" and "Shield" templates when
// the map loads, refills itself every frame once its object is gone (a new gem at the top of a column, else
// the gem from above or from a diagonal), and reports every destroyed object to the game.
#pragma once

#include "minigames/framework/minigames_library.h"
#include "minigames/match_many/mm_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Tovik {

class CMatchManyMinigame;
class CMMObstacle;
class CMMShield;

class CMMTile : public CPanel {
    TOVIK_CLASS(CMMTile, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The editor's preview of a tile without a "Gem" template.
    static constexpr char kPreviewTexture[] = "tile_template.png";

    // "Alpha Blend Mode" 1 unless the map says otherwise.
    CMMTile();
    ~CMMTile() override;

    // While the board plays, an empty tile with a "Gem" template takes its next object.
    void Update(float dt) override;
    bool IsAtRest() const override;
    // In play, once: hidden, turning about its centre, its object and shield made from their templates;
    // in the editor the preview of its "Gem".
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // A click on the tile is a click on the object it holds: a tutorial pointing at the tile waits for
    // that object's click.
    bool HasLinkedWidget() override;
    WidgetPtr GetLinkedWidget() override;

    std::shared_ptr<CMMObject> GetCurrentGem();
    // Whether the tile holds its object, told without taking a reference.
    bool HasCurrentGem() { return m_CurrentGem.Peek() != nullptr; }
    std::shared_ptr<CMMShield> GetCurrentShield();
    bool IsGemDropTarget() const { return m_IsGemDropTarget; }
    bool IsHOGenerationPoint() const { return m_IsHOGenerationPoint; }
    // Breaks the shield over the tile after the delay; the tile makes no new one.
    void HitShield(float delay);
    // The game's reaction first, then the tile forgets the object (and a destroyed shield its template).
    void OnObjectDestroyed(const std::shared_ptr<CMMObject>& object);
    // Hands this tile's resting gem to the target tile (keeping where it stands on screen); empty when it
    // has none or it is on the move.
    std::shared_ptr<CMMObject> GiveGemTo(const std::shared_ptr<CMMTile>& target);
    // Deletes every object under the tile and forgets its object, its shield and its "Shield" template.
    void Clear();
    void ForgetObjects();
    bool HasNoGemTemplate() { return !m_Gem.Lock(); }
    // A copy of the obstacle template at full health becomes the tile's object (nothing when it has one).
    void PlaceObstacle(const std::shared_ptr<CMMObject>& source);
    void SetCurrentGem(const std::shared_ptr<CMMObject>& object);
    // The nearest match-many game above the tile (its parent first), kept once found; empty when none.
    std::shared_ptr<CMatchManyMinigame> GetMinigame();
    // The same without taking a reference, for the frame's reads of the game's state.
    CMatchManyMinigame* PeekMinigame();

    reference_ptr<CMMObject> m_Gem;
    reference_ptr<CMMShield> m_Shield;
    reference_ptr<CMMObject> m_CurrentGem;
    reference_ptr<CMMShield> m_CurrentShield;
    bool m_IsHOGenerationPoint = false;
    bool m_HOPickItemGenerateAtStart = false;
    bool m_IsGemDropTarget = true;

private:
    void SetEditorPreview();
    // A clone of the template in the tile, fitted to it; empty when it cannot be made.
    std::shared_ptr<CMMObject> MakeFromTemplate(const std::shared_ptr<CMMObject>& source);

    WeakLink<CMatchManyMinigame> m_game;
    bool m_built = false;
};

} // namespace Tovik
