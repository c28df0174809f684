// Sokoban with traps: the board (grid geometry from its "Board Layout", the cells, the registry of the
// pieces standing on them, taps and drags that become moves, the solution test), the pieces (the player,
// the blocks, the cells and plain objects, each with a body around its pivot), the traps that watch the
// cells of their influence and attack along a line, the player's movement (paths, turning, smoothed
// walking, pushing, stepping back from threatened cells) and the minigame that starts, resets and skips it.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/mazes/sokoban_layouts.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CDebugShapes;
class CParticleEffect2D;
class CSokobanBoard;
class CSokobanCell;
class CSokobanPlayer;
class CSokobanTrap;
struct SEventCallInfo;

// A grid position or step, (column, row): columns grow to the right, rows downwards.
struct SSokobanPos {
    int column = 0;
    int row = 0;

    bool operator==(const SSokobanPos& other) const = default;
    SSokobanPos operator+(const SSokobanPos& other) const { return {column + other.column, row + other.row}; }
    SSokobanPos operator-(const SSokobanPos& other) const { return {column - other.column, row - other.row}; }
    SSokobanPos operator*(int k) const { return {column * k, row * k}; }
};

// Everything that stands on a board: a body of cells around its pivot, an initial cell, and whether it is
// active, can be pushed, is hurt by attacks and stops them. It finds its board among its ancestors and
// registers itself with it.
class CSokobanObject : public CGameObject {
    TOVIK_CLASS(CSokobanObject, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The piece kinds GetObjectType answers.
    static constexpr int kPlain = 0, kBlock = 1, kTrap = 2, kPlayer = 3, kCell = 4;

    CSokobanObject();
    ~CSokobanObject() override;

    virtual int GetObjectType() const { return kPlain; }
    // Reads the body, takes the initial cell and registers with the board.
    virtual void Initialize();

    // A piece made at run time (not loaded) initialises at once and registers when it is given its parent.
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnParentChanged(const HierarchyObjectPtr& moved, int distance) override;
    void DetachAll() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // Input enabling means activation on a board.
    void EnableInput() override { SetActive(true); }
    void DisableInput() override { SetActive(false); }

    void SetActive(bool on);
    bool IsPieceActive() const { return m_active; }
    std::shared_ptr<CSokobanBoard> GetBoard() const;
    void RegisterWithBoard();
    void UnregisterFromBoard();
    void ReloadObjectLayout();
    void ResetBoard();
    void NotifyAttacked();
    // Whether an active trap of the board reaches the piece's cell.
    bool IsThreatened() const;
    // Fires the event's trigger, then its action list.
    void FireNamed(const std::string& name);
    // The script functions.
    void Activate() { EnableInput(); }
    void Deactivate() { DisableInput(); }

    bool IsInitialised() const { return m_initialised; }
    const SokobanOffsets& GetBody() const { return m_body; }

    int32_t m_InitialX = 0;
    int32_t m_InitialY = 0;
    std::string m_ObjectLayout;
    bool m_IsInitiallyActive = true;
    bool m_IsMovable = true;
    bool m_IsImmune = true;
    bool m_IsBlocker = true;
    bool m_ShowWhileActivating = false;
    float m_ShowDuration = 0.0f;
    bool m_HideWhileDeactivating = false;
    float m_HideDuration = 0.0f;

    // Kept by the board.
    SSokobanPos m_position;
    vec2 m_centre{0.0f, 0.0f};
    float m_angle = 0.0f;
    bool m_active = true;

    // The cell and the activity the board last gave the piece, kept in the save as the board plays and
    // taken back by the board's first build after a load; none before the board's first build (a map
    // written before the board was played, or by an older game, starts the piece on its initial cell).
    bool m_CellSaved = false;
    int32_t m_SavedX = 0;
    int32_t m_SavedY = 0;
    bool m_SavedActive = true;

protected:
    // Reads "Object Layout" into the body; false (logged, the body untouched) when it is refused.
    bool ReadBody();
    // Warns when the piece's initial cell lies outside its board's grid.
    void WarnIfOffTheGrid() const;

    bool m_initialised = false;
    SokobanOffsets m_body;
};

// One grid cell, made by the board from its layout text under its "Cells" group (or loaded with the map).
class CSokobanCell : public CSokobanObject {
    TOVIK_CLASS(CSokobanCell, CSokobanObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSokobanCell();
    ~CSokobanCell() override;

    int GetObjectType() const override { return kCell; }
    void OnCreated(bool loading) override;

    bool IsFree() const { return m_walkable && !GetOccupant(); }
    bool HasMovableOccupant() const;
    bool HasOccupantOfType(int kind) const;
    bool IsAdjacentTo(const CSokobanObject& other) const;
    std::shared_ptr<CSokobanObject> GetOccupant() const { return m_occupant.lock(); }
    void SetOccupant(const std::shared_ptr<CSokobanObject>& occupant) { m_occupant = occupant; }

    bool m_IsFinal = false;
    bool m_IsPlayerTarget = false;
    bool m_IsBlockTarget = false;
    bool m_IsProtected = false;

    bool m_walkable = false;

private:
    std::weak_ptr<CSokobanObject> m_occupant;
};

class CSokobanPlayer : public CSokobanObject {
    TOVIK_CLASS(CSokobanPlayer, CSokobanObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSokobanPlayer();
    ~CSokobanPlayer() override;
    int GetObjectType() const override { return kPlayer; }
};

class CSokobanBlock : public CSokobanObject {
    TOVIK_CLASS(CSokobanBlock, CSokobanObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSokobanBlock();
    ~CSokobanBlock() override;
    int GetObjectType() const override { return kBlock; }
    void OnCreated(bool loading) override;
};

// A piece that watches the cells of its influence: a movable piece or the player entering one triggers
// it, and at the end of the move it attacks the first blocker on the line towards that cell.
class CSokobanTrap : public CSokobanObject {
    TOVIK_CLASS(CSokobanTrap, CSokobanObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSokobanTrap();
    ~CSokobanTrap() override;

    int GetObjectType() const override { return kTrap; }
    void Initialize() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    virtual void Attack();
    virtual bool IsAttacking() const { return m_attacksInFlight > 0; }

    void ReloadTrapLayout();
    bool Reaches(const SSokobanPos& position) const;
    void Trigger(const std::shared_ptr<CSokobanCell>& cell);
    void EndTrigger();
    void ScarePlayer();
    // The script function the flown effect copy's "OnFlightFinished" calls.
    void OnAttactEffectFlightEnd(const SEventCallInfo& info);

    bool IsTriggered() const { return m_triggered; }
    const SokobanOffsets& GetInfluence() const { return m_influence; }

    std::string m_TrapLayout;
    reference_ptr<CParticleEffect2D> m_AttackParticleEffect;
    float m_AttackSpeed = 1.0f;

private:
    void LandAttack();

    SokobanOffsets m_influence;
    bool m_triggered = false;
    std::weak_ptr<CSokobanCell> m_target;
    std::weak_ptr<CSokobanObject> m_hit;
    int m_attacksInFlight = 0;
};

class CSokobanBoard : public CGameObject {
    TOVIK_CLASS(CSokobanBoard, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSokobanBoard();
    ~CSokobanBoard() override;

    void Update(float dt) override;
    void PostLoad() override;
    void LoadGfxResources() override;
    void DetachAll() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void DragStart(SDragGestureEventInfo* info) override;
    // The board stays where it is while the pointer is dragged over it.
    void DragUpdate(SDragGestureEventInfo*) override {}
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;
    // Called when the board is loaded and when its pictures are loaded; nothing here.
    virtual void OnBoardReady() {}

    // ---- the grid ---------------------------------------------------------------------------------------
    std::shared_ptr<CSokobanCell> GetCell(const SSokobanPos& position) const;
    std::shared_ptr<CSokobanCell> GetNeighbourCell(const CSokobanObject& piece,
                                                   const SSokobanPos& offset) const;
    // The cell a board-local point lies in; (-1, -1), no cell, on a board without a cell size.
    SSokobanPos PointToGrid(const vec2& point) const;
    std::shared_ptr<CSokobanCell> GetCellAtPoint(const vec2& point) const;
    vec2 CellCentre(const SSokobanPos& position) const;
    void ParseLayout(const std::string& text);
    void RecomputeLayout();
    void LayoutObjects();
    void RebuildBoard();

    // ---- the pieces -------------------------------------------------------------------------------------
    void RegisterObject(const std::shared_ptr<CSokobanObject>& piece);
    void UnregisterObject(const std::shared_ptr<CSokobanObject>& piece);
    void PlaceObject(const std::shared_ptr<CSokobanObject>& piece);
    void LiftObject(const std::shared_ptr<CSokobanObject>& piece);
    void SetObjectCell(const std::shared_ptr<CSokobanObject>& piece,
                       const std::shared_ptr<CSokobanCell>& cell, bool skipTrapCheck);
    void MoveObjectToPoint(const std::shared_ptr<CSokobanObject>& piece, const vec2& point,
                           bool skipTrapCheck);
    void MoveObjectToGridPos(const std::shared_ptr<CSokobanObject>& piece, const SSokobanPos& position,
                             bool skipTrapCheck);
    void UpdateObjectCell(const std::shared_ptr<CSokobanObject>& piece);
    // Every piece on its cell as the board starts it: the one its save holds, or its initial cell.
    void ResetObjects();
    // The board started over: what the save held of the pieces and the player's facing is dropped, so
    // that the next ResetObjects puts every piece on its initial cell.
    void ForgetSavedState();
    void CheckTraps(const std::shared_ptr<CSokobanCell>& cell);
    bool IsSolved() const;
    // The script functions.
    void Skip();
    void Reset();

    // ---- the movement -----------------------------------------------------------------------------------
    bool RequestMove(const std::shared_ptr<CSokobanCell>& from, const std::shared_ptr<CSokobanCell>& to);
    bool CanPush(const std::shared_ptr<CSokobanCell>& stand, const std::shared_ptr<CSokobanCell>& pushed);
    bool FindPath(const std::shared_ptr<CSokobanCell>& from, const std::shared_ptr<CSokobanCell>& to,
                  std::vector<std::shared_ptr<CSokobanCell>>& list, bool includeStart) const;
    void StartNextStep();
    void UpdateMovement(float dt);
    // The point and the tangent of the smoothed path at the step index and the progress in it.
    void GetPathPoint(int index, float t, vec2& point, vec2& tangent) const;
    void FinishMove();
    // The walk under way played to its end at once: the player on its last cell, a push landed.
    void LandMove();

    // ---- what the minigame and the pieces ask -----------------------------------------------------------
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    vec2 GetCellSize() const { return m_cellSize; }
    bool IsLocked() const { return m_locked; }
    bool IsSolvedFlag() const { return m_solved; }
    bool IsMoving() const { return m_moving; }
    float GetFacingAngle() const { return m_facingAngle; }
    void ClearFlags() { m_locked = m_solved = false; }
    std::shared_ptr<CSokobanPlayer> GetPlayer() const { return m_player.lock(); }
    std::vector<std::shared_ptr<CSokobanCell>> LiveCells() const;
    std::vector<std::shared_ptr<CSokobanTrap>> LiveTraps() const;
    const std::shared_ptr<CDebugShapes>& GetDebugShapes() const { return m_debugShapes; }
    void FireNamed(const std::string& name);

    std::string m_BoardLayout;
    float m_WalkSpeed = 10.0f;
    float m_RotationSpeed = 10.0f;

    // The direction of the player's last step, kept in the save as the board plays: the facing it shows
    // and whether the next step turns first.
    bool m_FacingSaved = false;
    int32_t m_SavedFacingX = 0;
    int32_t m_SavedFacingY = -1;

private:
    // What the board plays is written to its saved fields (the pieces' cells, the player's facing), once
    // the board is built.
    void KeepStateInSave();
    // The player's facing taken from the saved fields, where they hold one.
    void TakeSavedFacing();
    using CellList = std::vector<std::shared_ptr<CSokobanCell>>;

    std::vector<std::shared_ptr<CSokobanObject>> LivePieces() const;
    std::shared_ptr<CSokobanCell> PlayerCell() const;
    vec2 BoardPoint(const vec2& world);
    bool IsPlayer(const std::shared_ptr<CSokobanObject>& piece) const;
    // Ends a running push: "OnPushEnd" on the pushed piece, then on the player.
    void EndPush();
    void BeginPush(const std::shared_ptr<CSokobanObject>& piece);
    // Keeps a loaded or edited speed above 0 (1.0 otherwise), logged when a loaded one is mended.
    void KeepSpeedsPositive(bool logged);

    int m_rows = 0;
    int m_columns = 0;
    bool m_building = false;
    bool m_layoutDirty = true;
    std::vector<std::weak_ptr<CSokobanCell>> m_cells;
    std::vector<std::weak_ptr<CSokobanTrap>> m_traps;
    std::vector<std::weak_ptr<CSokobanObject>> m_blocks;
    std::weak_ptr<CSokobanPlayer> m_player;
    std::vector<std::weak_ptr<CSokobanObject>> m_pieces;

    CellList m_path;
    bool m_moving = false;
    bool m_turning = false;
    bool m_stepBack = false;
    int m_pathIndex = 0;
    float m_stepProgress = 0.0f;
    float m_turnProgress = 0.0f;
    float m_facingAngle = 0.0f;
    std::shared_ptr<CSokobanObject> m_pushed;
    SSokobanPos m_stepDirection{0, 0};
    SSokobanPos m_lastDirection{0, -1};

    vec2 m_dragStart{0.0f, 0.0f};
    vec2 m_origin{0.0f, 0.0f};
    vec2 m_cellSize{0.0f, 0.0f};
    bool m_locked = false;
    bool m_solved = false;
    bool m_solvedAnnounced = false;
    std::shared_ptr<CDebugShapes> m_debugShapes;
};

class CSokobanMinigame : public CBaseMinigame {
    TOVIK_CLASS(CSokobanMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSokobanMinigame();
    ~CSokobanMinigame() override;

    void InitGame() override;
    void CheckStartingBoard() override;
    void OnGameStarted() override;
    void Reset() override;
    void SolveOnSkip() override;
    void FinishGame() override;
    void DetachAll() override;
    // A move of the player plays.
    bool IsBusy() const override;
    // The player's walk (and the push it makes) is in flight while it plays, and lands on its last cell.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;

    const std::shared_ptr<CSokobanBoard>& GetBoard() const { return m_board; }

    bool m_CreateHidden = false;
    bool m_ShowWhileStarting = false;
    bool m_HideWhileFinishing = false;

private:
    void RestartBoard();

    std::shared_ptr<CSokobanBoard> m_board;
};

} // namespace Tovik
