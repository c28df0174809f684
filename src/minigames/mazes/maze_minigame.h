// The maze: a board text of walls, keys, a start and a finish; the player lays arrows on free cells and
// presses GO, and the character runs along the arrows, picks up every key and ends on the finish, or turns
// back, retraces its way at double speed and leaves a clean board for the next try.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CParticleEffect2D;
class CPathWalker;
class CWidget;
class IGfxImage2D;

// The board text read into cells, before anything is built: every row of the same length, an even number
// of rows and columns, a free row above and below the text.
struct SMazeBoardLayout {
    static constexpr char kEmpty = '.';
    static constexpr char kWall = '#';
    static constexpr char kKey = 'k';
    static constexpr char kFinish = 'f';
    // Bounds of a board the reader accepts.
    static constexpr size_t kMaxTextBytes = 64 * 1024;
    static constexpr size_t kMaxColumns = 256;
    static constexpr size_t kMaxRows = 256;

    std::vector<std::string> rows; // one character of the four above a cell
    int startColumn = -1;          // the last "c" of the text; -1 without one
    int startRow = -1;

    size_t GetColumnCount() const { return rows.empty() ? 0 : rows.front().size(); }
};

// Reads a maze board text: rows end only at the two characters backslash and n (a real line break is
// skipped like every character the legend does not name). False with the reason in error for a text over
// the bounds; the layout is then the one of an empty text.
bool ReadMazeBoard(const std::string& text, SMazeBoardLayout& layout, std::string& error);

// One cell of the maze's grid (not reflected).
struct CMazeBlock {
    int32_t column = 0;
    int32_t row = 0;
    bool wall = false;
    bool key = false;
    int32_t direction = 0; // 0 right, 1 down, 2 left, 3 up
    bool finish = false;
    std::weak_ptr<CWidget> keyWidget;
    std::weak_ptr<CWidget> arrowWidget;
};

class CMazeMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMazeMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    enum ERunState : int32_t { kIdle = 0, kRunning = 1, kReturning = 2 };

    CMazeMinigame();
    ~CMazeMinigame() override;

    void InitGame() override;
    void Reset() override;
    void Enter() override;
    void Leave() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void Update(float dt) override;
    void DetachAll() override;
    void ApplyClassDefaults() override;
    bool IsBusy() const override { return m_runState != kIdle; }
    // A run under way stops where its step lands (the character on the cell it walks to), and the game
    // finishes as the skip found it: nothing of it walks on after the finish.
    void SolveOnSkip() override;

    // The script functions: the GO button's press starts a run; a click on the board lays or turns an
    // arrow.
    void GoButtonPressed();
    void BoardPressed(vec2 position);

    // The grid.
    std::shared_ptr<CMazeBlock> CellAt(int column, int row) const;
    vec2 CellTopLeft(int column, int row) const;
    vec2 CellAnchor(int column, int row) const;
    std::string GetTileTexture(int column, int row) const;
    int CountKeyCells() const;
    size_t GetRowCount() const { return m_grid.size(); }
    size_t GetColumnCount() const { return m_grid.empty() ? 0 : m_grid.front().size(); }
    const std::shared_ptr<CMazeBlock>& GetCurrentCell() const { return m_currentCell; }
    const std::vector<std::weak_ptr<IGfxImage2D>>& GetTiles() const { return m_tiles; }
    ERunState GetRunState() const { return m_runState; }
    int32_t GetKeysCollected() const { return m_keysCollected; }
    const std::vector<vec2>& GetPathHistory() const { return m_pathHistory; }

    std::string m_Board;
    reference_ptr<CWidget> m_KeyPatternObject;
    reference_ptr<CWidget> m_ArrowPatternObject;
    reference_ptr<CWidget> m_Character;
    reference_ptr<CWidget> m_GOButton;
    float m_CharacterMoveTime = 0.25f;
    std::string m_KeyCollectedSound;
    reference_ptr<CParticleEffect2D> m_KeyCollectedParticle;
    reference_ptr<CParticleEffect2D> m_ArrowCollectedParticle;
    reference_ptr<CParticleEffect2D> m_KeySpawnParticle;
    std::vector<std::string> m_TextureFiles;
    std::string m_ArrowCollectedSound;
    std::string m_ArrowPlacedSound;
    std::string m_ArrowRotatedSound;
    std::string m_BadMoveSound;
    std::string m_KeySpawnSound;
    // The arrows the player laid and turned since the board's last clean start, three numbers an arrow (its
    // cell's column and row, its direction code), kept in the save and laid again by the board's build at
    // an entry or a load; a run's start and a reset empty them (a save during a run comes back as the run
    // turned back leaves the board), the run's finish keeps those it did not pick up.
    std::vector<int32_t> m_ArrowsLaid;

private:
    // The arrows and keys removed and the run stopped; "Arrows laid" is kept for the next build.
    void PutPiecesAway();
    // The arrows of "Arrows laid" laid again on the grid just built; entries of no free cell, of a cell
    // named twice or of no direction are dropped with a warning.
    void LayArrows(const std::vector<int32_t>& arrows);
    // "Arrows laid" as the grid holds them.
    void NoteArrows();
    void BuildBoard();
    void BuildTiles();
    void RemoveTiles();
    void SpawnKeys();
    std::shared_ptr<CWidget> SpawnPieceAt(const std::shared_ptr<CWidget>& pattern, const CMazeBlock& cell,
                                          const char* copyName);
    void PlayParticleAt(reference_ptr<CParticleEffect2D>& effect, const CMazeBlock& cell);
    void PressCell(const std::shared_ptr<CMazeBlock>& cell);
    void ApplyArrow(const CMazeBlock& cell, vec2& direction) const;
    void SetCellArrow(CMazeBlock& cell, const std::shared_ptr<CWidget>& arrow);
    void CollectArrow(CMazeBlock& cell, bool withSound);
    void RemoveKey(CMazeBlock& cell, bool withSound);
    void CollectKey(CMazeBlock& cell);
    void RemoveAllArrows();
    void RemoveAllKeys();
    // Copies of keys, arrows and effects that a save of the map kept under the minigame: the grid that
    // owned them is not saved, so they are removed before the board is built again.
    void RemoveStaleCopies();
    void DeleteWidget(const std::shared_ptr<CWidget>& widget);

    void StepForward();
    void StepBack();
    void ArriveAtFinish();
    void EndReturn();
    std::shared_ptr<CMazeBlock> NextCell() const;
    void FireDirectionEvent(const vec2& direction);
    bool IsMoving() const;
    void MoveCharacterTo(const CMazeBlock& cell, float seconds);

    std::vector<std::vector<std::shared_ptr<CMazeBlock>>> m_grid;
    std::shared_ptr<CMazeBlock> m_currentCell;
    std::vector<std::weak_ptr<IGfxImage2D>> m_tiles;
    ERunState m_runState = kIdle;
    vec2 m_runDirection{1.0f, 0.0f};
    std::weak_ptr<CPathWalker> m_runningMove;
    std::vector<vec2> m_pathHistory;
    int32_t m_keysCollected = 0;
};

} // namespace Tovik
