// The match-many board's set-up: the tile generator, the grid from the tiles' positions, the hidden-object
// generation points, the fresh load and the load from a save, the start and the end of the board, and the
// binding block.
#include "minigames/match_many/match_many_minigame.h"

#include "game/board_kit/element_grid.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/match_many/mm_tile.h"
#include "platform/log.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "scenario/scenario.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <cmath>

namespace Tovik {

namespace match_many {

constexpr char kGenerateTiles[] = "Generate tiles";
constexpr char kTilesChild[] = "Tiles";
constexpr char kImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
    "image formats (*.dds *.jpg *.jpeg *.png)";
// The largest tile side the generator accepts, in the game's local units.
constexpr float kMaxTileSize = 4096.0f;

// A member field under the tile generation prefix.
template <class T, class M>
FieldBuilder TilesField(ClassBinder<T>& bind, const std::string& name, M T::*member, uint32_t flags = 0)
{
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), "Tiles generation", name,
                                    BindDetail::MemberOffset<T>(member), 0),
                    flags);
}

bool Plays(const reference_ptr<CScenario>& reference)
{
    std::shared_ptr<CScenario> scenario = const_cast<reference_ptr<CScenario>&>(reference).Lock();
    return scenario && scenario->IsPlaying();
}

bool InEditor(const CHierarchyObject& object)
{
    std::shared_ptr<IHierarchy> map = object.GetHierarchy();
    return map && map->IsEditorMode();
}

} // namespace match_many

CMatchManyMinigame::CMatchManyMinigame() = default;
CMatchManyMinigame::~CMatchManyMinigame() = default;

void CMatchManyMinigame::DetachAll()
{
    m_grid.Clear();
    m_hoGenerationPoints.clear();
    CHOMinigame::DetachAll();
}

void CMatchManyMinigame::LogFieldError(const std::string& field, const std::string& message) const
{
    TOVIK_LOG(this, LOG_ERROR, "CMatchManyMinigame", "'%s': \"%s\": %s", GetName().c_str(), field.c_str(),
              message.c_str());
}

// ---- the tile generator ----------------------------------------------------------------------------------

bool CMatchManyMinigame::GenerateTiles()
{
    if (m_ColumnsCount > kMaxGeneratedColumns) {
        LogFieldError("Tiles generation.Columns count", std::to_string(m_ColumnsCount) +
                                                            " columns (at most " +
                                                            std::to_string(kMaxGeneratedColumns) + ")");
        return false;
    }
    if (m_RowsCount > kMaxGeneratedRows) {
        LogFieldError("Tiles generation.Rows count", std::to_string(m_RowsCount) + " rows (at most " +
                                                         std::to_string(kMaxGeneratedRows) + ")");
        return false;
    }
    if (!std::isfinite(m_TileSize) || m_TileSize <= 0.0f || m_TileSize > match_many::kMaxTileSize) {
        LogFieldError("Tiles generation.Tile size", "a tile side of " + std::to_string(m_TileSize) +
                                                        " (above 0, at most " +
                                                        std::to_string(int(match_many::kMaxTileSize)) + ")");
        return false;
    }
    HierarchyObjectPtr tiles = FindChild(match_many::kTilesChild);
    if (!tiles)
        tiles = CreateChild(match_many::kTilesChild, "CWidget");
    if (!tiles) {
        LogFieldError("Tiles generation.Generate tiles", "the \"Tiles\" widget could not be made");
        return false;
    }
    // A count of 0 or less makes no tile.
    for (int row = 0; row < m_RowsCount; ++row) {
        for (int column = 0; column < m_ColumnsCount; ++column) {
            const std::string name = "tile_" + std::to_string(row) + "_" + std::to_string(column);
            std::shared_ptr<CMMTile> tile =
                CastByClassDescriptor<CMMTile>(tiles->CreateChild(name, "CMMTile"));
            if (!tile)
                continue;
            tile->SetPosition(vec2{float(column) * m_TileSize, float(row) * m_TileSize});
            tile->SetWidth(m_TileSize);
            tile->SetHeight(m_TileSize);
            tile->SetTextureName(m_GenerationTexture);
        }
    }
    return true;
}

void CMatchManyMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHOMinigame::OnPropertyChanged(field);
    // The generator is the designer's tool: it runs in the editor as in play.
    if (!field || field->GetName() != match_many::kGenerateTiles || !m_GenerateTiles)
        return;
    GenerateTiles();
    m_GenerateTiles = false;
    NotifyPropertyChanged(field);
}

// ---- the grid ------------------------------------------------------------------------------------------

void CMatchManyMinigame::BuildGrid()
{
    CElementGrid found;
    BuildElementGrid(found, CastByClassDescriptor<CHierarchyObject2D>(GetSelfObject()), "CMMTile",
                     kGridTolerance);
    m_grid.Reset(found.GetRowCount(), found.GetColumnCount());
    for (size_t row = 0; row < found.GetRowCount(); ++row)
        for (size_t column = 0; column < found.GetColumnCount(); ++column)
            if (std::shared_ptr<CMMTile> tile = CastByClassDescriptor<CMMTile>(found.At(row, column)))
                m_grid.Set(row, column, tile, *tile->GetGuid());
}

void CMatchManyMinigame::GatherHOGenerationPoints()
{
    m_hoGenerationPoints.clear();
    for (const auto& row : m_grid.GetRows())
        for (const std::shared_ptr<CMMTile>& tile : row)
            if (tile && tile->IsHOGenerationPoint())
                m_hoGenerationPoints.push_back(tile);
}

void CMatchManyMinigame::RestoreBoard()
{
    BuildGrid();
    GatherHOGenerationPoints();
    m_boardActive = true;
}

// ---- the life cycle ------------------------------------------------------------------------------------

void CMatchManyMinigame::PostLoad()
{
    // The hidden-object base's own load step is left out: its flags of the same names stay at their
    // defaults, and the game's own take their place.
    CBaseMinigame::PostLoad();
    if (match_many::InEditor(*this))
        return;
    if (!m_OwnLoadedFromSave) {
        // A fresh board is built when the game starts.
        m_OwnLoadedFromSave = true;
        m_OwnIsPaused = true;
        return;
    }
    RestoreBoard();
}

void CMatchManyMinigame::OnGameStarted()
{
    CHOMinigame::OnGameStarted();
    StartBoard();
}

void CMatchManyMinigame::StartBoard()
{
    RestoreBoard();
}

void CMatchManyMinigame::FinishGame()
{
    CHOMinigame::FinishGame();
    ClearBoard();
}

void CMatchManyMinigame::ClearBoard()
{
    m_boardActive = false;
}

// ---- pause, busy and the hint screen ------------------------------------------------------------------

void CMatchManyMinigame::SetHOPaused(bool pause)
{
    if (pause == m_OwnIsPaused)
        return;
    m_OwnIsPaused = pause;
    std::shared_ptr<CWidget> parent = CastByClassDescriptor<CWidget>(GetParentObject());
    if (pause) {
        if (std::shared_ptr<CScenario> deactivate = m_OwnDeactivateScenario.Lock())
            deactivate->Play();
        else if (parent)
            parent->SetVisible(false);
        return;
    }
    if (parent)
        parent->SetVisible(true);
    if (std::shared_ptr<CScenario> activate = m_OwnActivateScenario.Lock())
        activate->Play();
}

bool CMatchManyMinigame::IsBusy() const
{
    return m_OwnIsPaused || match_many::Plays(m_OwnActivateScenario) ||
           match_many::Plays(m_OwnDeactivateScenario) || match_many::Plays(m_WinScenario);
}

bool CMatchManyMinigame::IsHintScreenVisible()
{
    std::shared_ptr<CWidget> screen = m_OwnHintScreen.Lock();
    return screen && screen->IsVisibleInTree();
}

void CMatchManyMinigame::ShowHint()
{
    if (std::shared_ptr<CWidget> screen = m_OwnHintScreen.Lock())
        screen->SetVisible(!screen->IsVisibleInTree());
}

TOVIK_IMPLEMENT_CLASS(CMatchManyMinigame, 0)
{
    match_many::TilesField(bind, "Columns count", &CMatchManyMinigame::m_ColumnsCount);
    match_many::TilesField(bind, "Rows count", &CMatchManyMinigame::m_RowsCount);
    match_many::TilesField(bind, "Tile size", &CMatchManyMinigame::m_TileSize);
    match_many::TilesField(bind, "Generate tiles", &CMatchManyMinigame::m_GenerateTiles);
    match_many::TilesField(bind, "Generation texture", &CMatchManyMinigame::m_GenerationTexture,
                           FIELD_FILE_NAME)
        .FileFilter(match_many::kImageFilter);
    bind.Field("Gem templates", &CMatchManyMinigame::m_GemTemplates);
    bind.Field("Garbage", &CMatchManyMinigame::m_Garbage);
    bind.Field("Obstacles", &CMatchManyMinigame::m_Obstacles);
    bind.Field("HOitem create scenario", &CMatchManyMinigame::m_HOItemCreateScenario);
    bind.Field("Activate scenario", &CMatchManyMinigame::m_OwnActivateScenario);
    bind.Field("Deactivate scenario", &CMatchManyMinigame::m_OwnDeactivateScenario);
    bind.Field("Win scenario", &CMatchManyMinigame::m_WinScenario);
    bind.Field("Disable barricades", &CMatchManyMinigame::m_DisableBarricades);
    bind.Field("Ghost texture", &CMatchManyMinigame::m_GhostTexture, FIELD_FILE_NAME)
        .FileFilter(match_many::kImageFilter);
    bind.Field("loaded_from_save", &CMatchManyMinigame::m_OwnLoadedFromSave, FIELD_EDITOR_1);
    bind.Field("is_paused", &CMatchManyMinigame::m_OwnIsPaused, FIELD_EDITOR_1);
    bind.Field("Destroy sound interval", &CMatchManyMinigame::m_DestroySoundInterval);
    bind.Field("Minigame destroy time", &CMatchManyMinigame::m_MinigameDestroyTime);
    bind.Field("Destroy gems at end", &CMatchManyMinigame::m_DestroyGemsAtEnd);
    bind.Field("Hint screen", &CMatchManyMinigame::m_OwnHintScreen);
    bind.Field("Max HO pick items", &CMatchManyMinigame::m_MaxHOPickItems);
}

} // namespace Tovik
