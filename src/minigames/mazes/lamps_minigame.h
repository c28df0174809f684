// The lamps: the player carries lanterns from their compartments onto the tiles of a grid; a lantern lights
// its tile and every tile in a straight line left, right, up and down until a disabled tile or the edge
// stops the light, and the board is solved when every tile that is not disabled is lit.
#pragma once

#include "core/guid.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Tovik {

class CLampsMinigame;
class CScenario;
class CWidget;

class CLampsTile : public CPanel {
    TOVIK_CLASS(CLampsTile, CPanel)
public:
    CLampsTile();
    ~CLampsTile() override;

    bool m_IsSolution = false;
    bool m_IsInitiallyOccupied = false;
    bool m_IsDisabled = false;
    bool m_IsOccupied = false;
    // How many lanterns' light crosses cover the tile.
    int32_t m_litCount = 0;
};

class CLampsLantern : public CMinigameObject {
    TOVIK_CLASS(CLampsLantern, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLampsLantern();
    ~CLampsLantern() override;

    virtual std::shared_ptr<CLampsMinigame> GetMinigame();
    virtual void SetMinigame(const std::shared_ptr<CLampsMinigame>& minigame) { m_minigame = minigame; }
    virtual void SetHomePosition(float x, float y) { m_home = {x, y}; }

    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;

    void PlayLightScenario(bool on);
    std::pair<int32_t, int32_t> PlaceOnTile(const vec2& position, int32_t column, int32_t row);
    void ReturnHome();
    const vec2& GetHomePosition() const { return m_home; }

    reference_ptr<CScenario> m_LightOn;
    reference_ptr<CScenario> m_LightOff;
    bool m_OnMap = false;
    int32_t m_ArrX = 0;
    int32_t m_ArrY = 0;

private:
    vec2 m_home{0.0f, 0.0f};
    std::weak_ptr<CLampsMinigame> m_minigame;
};

class CLampsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CLampsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    using Rows = std::vector<std::vector<std::shared_ptr<CLampsTile>>>;

    CLampsMinigame();
    ~CLampsMinigame() override;

    void Update(float dt) override;
    void PostLoad() override;
    void FinishGame() override;
    void OnGameStarted() override;
    void SolveOnSkip() override;
    // The skip's show is in flight until the game finishes.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void DetachAll() override;

    virtual void LiftLantern(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void LightCross(int column, int row, bool on);
    virtual std::shared_ptr<CLampsLantern> CreateLantern(unsigned index, int column, int row);
    virtual void PickUpLantern(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void PutDownLantern(const std::shared_ptr<CLampsLantern>& lantern, bool cancel);
    virtual void DropLantern(const std::shared_ptr<CLampsLantern>& lantern)
    {
        PutDownLantern(lantern, false);
    }
    virtual int FindCompartmentIndex(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void OnLanternDragStart(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void OnLanternDragEnd();
    virtual void OnLanternDragCancel();
    virtual void OnLanternGrabStart(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void OnLanternGrabEnd();
    virtual void OnLanternGrabCancel();
    virtual bool IsSolved();
    virtual bool IsRestoring() const { return m_restoring; }

    static void BuildRows(Rows& rows, const std::shared_ptr<CHierarchyObject>& root, bool global);
    static void SortRows(Rows& rows, bool global);
    // The cell of a lantern's local position; false when it lies on no tile of the board.
    bool CellOf(const vec2& position, int& column, int& row) const;
    vec2 PositionOf(int column, int row) const;
    std::shared_ptr<CLampsTile> TileAt(int column, int row) const;

    const Rows& GetRows() const { return m_rows; }
    const std::vector<std::shared_ptr<CLampsLantern>>& GetLanterns() const { return m_lanterns; }
    const std::vector<std::shared_ptr<CWidget>>& GetCompartments() const { return m_compartments; }

    reference_ptr<CHierarchyObject> m_TilesParent;
    reference_ptr<CHierarchyObject> m_LanternsParent;
    reference_ptr<CHierarchyObject> m_LanternsTemplate;
    reference_ptr<CHierarchyObject> m_LanternCompartment;
    uint32_t m_TileWidth = 64;
    uint32_t m_TileHeight = 64;
    static constexpr float kDefaultSolveAnimationDuration = 1.0f;
    float m_SolveAnimationDuration = kDefaultSolveAnimationDuration;
    bool m_UseGrab = false;
    std::vector<reference_ptr<CHierarchyObject2D>> m_Temp1;
    std::vector<reference_ptr<CHierarchyObject2D>> m_Temp2;

private:
    bool ResolveParts();
    // Rebuilds the runtime board of a game set up before (rows, compartments, lanterns, table, lights) from
    // the saved fields.
    void Restore();
    void SetUp();
    size_t TableIndexOf(const CLampsLantern& lantern);
    void StartSolveFlight();
    void CollectLanterns();
    // The end of the skip's flight: every lantern put down where it stands.
    void LandLanterns();

    Rows m_rows;
    std::vector<std::shared_ptr<CLampsLantern>> m_lanterns;
    std::vector<std::shared_ptr<CWidget>> m_compartments;
    std::map<unsigned, std::pair<ZULL_GUID, ZULL_GUID>> m_table;
    uint32_t m_lanternCount = 0;
    float m_flightTimer = 0.0f;
    float m_finishTimer = 0.0f;
    // The length of the skip's show under way.
    float m_showDuration = 0.0f;
    bool m_solving = false;
    bool m_dragging = false;
    bool m_restoring = false;
    // The runtime board is built (by the set-up or a restore): a later start only resumes.
    bool m_built = false;
    std::shared_ptr<CLampsLantern> m_held;
};

} // namespace Tovik
