// The match-many board's set-up: the tile generator, the grid from the tiles' positions, the hidden-object
// generation points, the fresh load and the load from a save, the start and the end of the board, and the
// binding block.
#include "minigames/match_many/match_many_minigame.h"

#include "effects/particle_effect.h"
#include "effects/physics_body.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/element_grid.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/mm_ghost.h"
#include "minigames/match_many/mm_item_generator.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_power_explosion.h"
#include "minigames/match_many/mm_special_objects.h"
#include "minigames/match_many/mm_tile.h"
#include "platform/log.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovik {

namespace match_many {

// OnPropertyChanged compares the changed field's name with this text, so it has to stay equal to
// the name the binding block gives m_GenerateTiles. If the two differ, the switch does nothing.
constexpr char kGenerateTiles[] = "Generate tiles";
// GenerateTiles looks for a child of this name before it makes one, so a second run puts its tiles
// under the same widget.
constexpr char kTilesChild[] = "Tiles";
// The largest tile side the generator accepts, in the game's local units.
constexpr float kMaxTileSize = 4096.0f;

// A member field under the tile generation prefix.
template <class T, class M>
FieldBuilder TilesField(ClassBinder<T>& bind, const std::string& name, M T::*member, uint32_t flags = 0)
{
    // The null pointer carries only the type M. The field reaches its value through the member's
    // offset inside T.
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), "Tiles generation", name,
                                    BindDetail::MemberOffset<T>(member), 0),
                    flags);
}

// An empty reference counts as not playing, so IsBusy and Update need no check of their own for a
// scenario the designer left out.
bool Plays(const reference_ptr<CScenario>& reference)
{
    // PeekNamed takes a reference that is not const, hence the cast. It lets const methods such as
    // IsBusy ask.
    const CScenario* scenario = PeekNamed(const_cast<reference_ptr<CScenario>&>(reference));
    return scenario && scenario->IsPlaying();
}

float Distance(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Barriers join a matched group when they touch it, but the group does not spread through them.
// The test is on the exact class name, so a derived class with a name of its own would not count.
bool IsBarrier(const CMMObject& object)
{
    const std::string& name = object.GetClassName();
    return name == "CMMObstacle" || name == "CMMExplosiveItem" || name == "CMMHOPickItem";
}

// The delay of a strike per unit of distance: a matched group, an explosion.
constexpr float kMatchDelayPerUnit = 0.0025f;
// At this rate an object 200 units from the centre is struck after a delay of 0.2. In a matched
// group the same distance gives 0.5.
constexpr float kExplosionDelayPerUnit = 0.001f;

} // namespace match_many

CMatchManyMinigame::CMatchManyMinigame() = default;
CMatchManyMinigame::~CMatchManyMinigame() = default;

// Lets go of the shared pointers to tiles, power-ups, templates and the generator, which would
// otherwise keep those objects alive, before the base class detaches its own.
void CMatchManyMinigame::DetachAll()
{
    m_grid.Clear();
    m_hoGenerationPoints.clear();
    m_powerUps.clear();
    m_itemGenerator.reset();
    m_gemTemplates.clear();
    m_lastFoundItem.reset();
    m_hoveredGems.clear();
    CHOMinigame::DetachAll();
}

// Logs one error with the game's name, the field it concerns and the reason, so a designer can
// tell which setting to change.
void CMatchManyMinigame::LogFieldError(const std::string& field, const std::string& message) const
{
    TOVIK_LOG(this, LOG_ERROR, "CMatchManyMinigame", "'%s': \"%s\": %s", GetName().c_str(), field.c_str(),
              message.c_str());
}

// ---- the tile generator ----------------------------------------------------------------------------------

bool CMatchManyMinigame::GenerateTiles()
{
    // The three limits are tested before anything is made, so refused settings leave the hierarchy
    // as it was.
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
    // The finite test is needed because a NaN passes both comparisons that follow it: each of them
    // is false for a NaN.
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
            // Positions are local to the "Tiles" widget, with columns along x and rows along y.
            // With a side of 64, "tile_2_3" lies at (192, 128). BuildGrid later works out rows and
            // columns from positions, not from these names.
            tile->SetPosition(vec2{float(column) * m_TileSize, float(row) * m_TileSize});
            tile->SetWidth(m_TileSize);
            tile->SetHeight(m_TileSize);
            tile->SetTextureName(m_GenerationTexture);
        }
    }
    return true;
}

// Treats the "Generate tiles" flag as a push button: setting it runs the generator once and the
// flag drops back, whether or not the generator succeeded.
void CMatchManyMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHOMinigame::OnPropertyChanged(field);
    // The generator is the designer's tool: it runs in the editor as in play.
    if (!field || field->GetName() != match_many::kGenerateTiles || !m_GenerateTiles)
        return;
    GenerateTiles();
    // The flag is cleared before the notification. Should that notification lead back here, the
    // test above ends the call and the tiles are not generated a second time.
    m_GenerateTiles = false;
    NotifyPropertyChanged(field);
}

// ---- the grid ------------------------------------------------------------------------------------------

void CMatchManyMinigame::BuildGrid()
{
    CElementGrid found;
    BuildElementGrid(found, CastByClassDescriptor<CHierarchyObject2D>(GetSelfObject()), "CMMTile",
                     kGridTolerance);
    // The grid takes the size of the one found by position. A cell where no tile was found stays
    // empty, which is why the loops over the rows test each tile for null.
    m_grid.Reset(found.GetRowCount(), found.GetColumnCount());
    for (size_t row = 0; row < found.GetRowCount(); ++row)
        for (size_t column = 0; column < found.GetColumnCount(); ++column)
            if (std::shared_ptr<CMMTile> tile = CastByClassDescriptor<CMMTile>(found.At(row, column)))
                m_grid.Set(row, column, tile, *tile->GetGuid());
}

// Reads the tiles from m_grid, so BuildGrid has to run first. The list starts empty on each call
// and holds no null tile, and later loops over it rely on that.
void CMatchManyMinigame::GatherHOGenerationPoints()
{
    m_hoGenerationPoints.clear();
    for (const auto& row : m_grid.GetRows())
        for (const std::shared_ptr<CMMTile>& tile : row)
            if (tile && tile->IsHOGenerationPoint())
                m_hoGenerationPoints.push_back(tile);
}

// Finds the power-ups and the item generator anywhere below the game. Only the first generator is
// used, and with none found m_itemGenerator stays as it was.
void CMatchManyMinigame::GatherCompanions()
{
    GatherPowerUps();
    std::vector<std::shared_ptr<CMMHOItemGenerator>> generators =
        SubtreeObjectsOfClass<CMMHOItemGenerator>(GetSelfObject());
    if (!generators.empty())
        m_itemGenerator = generators.front();
}

// Appends to the list without emptying it. ClearBoard and DetachAll empty it, and a second call
// without one of them in between would list each power-up twice, so that it counts each object
// twice.
void CMatchManyMinigame::GatherPowerUps()
{
    std::vector<std::shared_ptr<CMMPowerExplosion>> found =
        SubtreeObjectsOfClass<CMMPowerExplosion>(GetSelfObject());
    m_powerUps.insert(m_powerUps.end(), found.begin(), found.end());
}

void CMatchManyMinigame::ResetPowerUps()
{
    for (const std::shared_ptr<CMMPowerExplosion>& powerUp : m_powerUps)
        powerUp->Reset();
}

// Lets the power-ups count a destroyed object and tells whether one of them claims it.
// OnObjectDestroyed passes only unclaimed objects on to the item generator.
bool CMatchManyMinigame::CountForPowerUps(const std::shared_ptr<CMMObject>& object)
{
    // Counting has a loop of its own because the claim below stops asking at the first match. In
    // one shared loop with that shortcut, the later power-ups could miss the object.
    for (const std::shared_ptr<CMMPowerExplosion>& powerUp : m_powerUps)
        powerUp->CountObject(object);
    bool claimed = false;
    for (const std::shared_ptr<CMMPowerExplosion>& powerUp : m_powerUps)
        claimed = claimed || powerUp->MatchesTemplate(object);
    return claimed;
}

void CMatchManyMinigame::FeedItemGenerator(const std::shared_ptr<CMMObject>& object)
{
    if (m_itemGenerator)
        m_itemGenerator->AddObject(object);
}

void CMatchManyMinigame::EmptyItemGenerator()
{
    if (m_itemGenerator)
        m_itemGenerator->Empty();
}

// Zero can mean that no items are left, but also that there is no active inventory or no current
// instance.
int CMatchManyMinigame::GetHOItemsLeft() const
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> instance = inventory ? inventory->GetCurrentInstance() : nullptr;
    return instance ? instance->GetItemsLeftCount() : 0;
}

// Counts the points that are empty or hold a pick item, by starting from the full number and
// taking off each one with another object. Of 5 points with 2 gems, 1 pick item and 2 empty, the
// result is 3.
int CMatchManyMinigame::CountHOPointsWithoutGems() const
{
    int count = int(m_hoGenerationPoints.size());
    for (const std::shared_ptr<CMMTile>& tile : m_hoGenerationPoints)
        if (std::shared_ptr<CMMObject> object = tile->GetCurrentGem();
            object && object->GetClassName() != "CMMHOPickItem")
            --count;
    return count;
}

// A maximum below 1 means no limit. With a maximum of 2, one pick item on the points still leaves
// room and two do not.
bool CMatchManyMinigame::CanAddHOPickItem() const
{
    if (m_MaxHOPickItems < 1)
        return true;
    int items = 0;
    for (const std::shared_ptr<CMMTile>& tile : m_hoGenerationPoints)
        if (std::shared_ptr<CMMObject> object = tile->GetCurrentGem();
            object && object->GetClassName() == "CMMHOPickItem")
            ++items;
    return items < m_MaxHOPickItems;
}

// ---- ghosts --------------------------------------------------------------------------------------------

void CMatchManyMinigame::CreateGhostPool()
{
    HierarchyObjectPtr garbage = m_Garbage.Lock();
    if (!garbage)
        return;
    // One ghost is made for each tile that holds an object at this moment, so the grid must be
    // built already. The ghosts belong to the garbage object, and the pool holds only references
    // to them.
    m_ghostPool.clear();
    int filled = 0;
    for (const auto& row : m_grid.GetRows())
        for (const std::shared_ptr<CMMTile>& tile : row)
            if (tile && tile->GetCurrentGem())
                ++filled;
    for (int i = 0; i < filled; ++i) {
        std::shared_ptr<CMMGhost> ghost =
            CastByClassDescriptor<CMMGhost>(garbage->CreateChild("ghost_" + std::to_string(i), "CMMGhost"));
        if (!ghost)
            continue;
        ghost->SetAlphaBlendMode(2);
        ghost->SetVisible(false);
        reference_ptr<CMMGhost> entry;
        entry.SetObject(ghost);
        m_ghostPool.push_back(entry);
    }
}

// Used after a load from a save, where the ghosts already exist under the garbage object. It
// refills the pool from them and makes no new ones.
void CMatchManyMinigame::CollectGhosts()
{
    HierarchyObjectPtr garbage = m_Garbage.Lock();
    if (!garbage)
        return;
    m_ghostPool.clear();
    for (const std::shared_ptr<CMMGhost>& ghost : SubtreeObjectsOfClass<CMMGhost>(garbage)) {
        reference_ptr<CMMGhost> entry;
        entry.SetObject(ghost);
        m_ghostPool.push_back(entry);
    }
}

// Takes a ghost from the end of the pool, dresses it in the object's ghost texture and sends it
// from the object to its ghost target. The result is null when the object has no target or the
// pool is empty. ReturnGhost puts the ghost back.
std::shared_ptr<CMMGhost> CMatchManyMinigame::LaunchGhost(const std::shared_ptr<CMMObject>& object)
{
    if (!object || m_ghostPool.empty())
        return nullptr;
    // The target is checked before a ghost leaves the pool, so an object without one uses none up.
    std::shared_ptr<CHierarchyObject2D> target = object->m_GhostTarget.Lock();
    if (!target)
        return nullptr;
    std::shared_ptr<CMMGhost> ghost = m_ghostPool.back().Lock();
    m_ghostPool.pop_back();
    if (!ghost)
        return nullptr;
    ghost->SetVisible(true);
    ghost->SetTextureName(object->m_GhostTexture);
    ghost->FitSizeToTexture();
    // Both ends of the flight are world positions, read while the object and its target are at
    // hand.
    ghost->Launch(object->GetWorldPosition(), target->GetWorldPosition());
    ghost->Reparent(target, false);
    return ghost;
}

// The ghost goes to the end of the pool and is therefore the next one launched. It moves back
// under the garbage object, where CollectGhosts looks and which ClearBoard empties.
void CMatchManyMinigame::ReturnGhost(const std::shared_ptr<CMMGhost>& ghost)
{
    if (!ghost)
        return;
    reference_ptr<CMMGhost> entry;
    entry.SetObject(ghost);
    m_ghostPool.push_back(entry);
    if (HierarchyObjectPtr garbage = m_Garbage.Lock())
        ghost->Reparent(garbage, false);
}

// ---- the power-ups' board operations -------------------------------------------------------------------

std::shared_ptr<CMMTile> CMatchManyMinigame::FindNearestFilledTile(const vec2& point) const
{
    std::shared_ptr<CMMTile> best;
    // The start value is the largest finite float, so the first filled tile at a smaller distance
    // replaces it.
    float bestDistance = 3.4028235e38f;
    for (const auto& row : m_grid.GetRows())
        for (const std::shared_ptr<CMMTile>& tile : row) {
            if (!tile || !tile->GetCurrentGem())
                continue;
            const float d = match_many::Distance(point, tile->GetWorldPosition());
            // The strict comparison keeps the earlier tile on a tie, in row order and then column
            // order.
            if (d < bestDistance) {
                bestDistance = d;
                best = tile;
            }
        }
    return best;
}

// The nearest object is chosen by the distance to its tile, but the position given back is the
// object's own, which can differ from the tile's while it falls. On false, position is left
// untouched.
bool CMatchManyMinigame::FindNearestGemPosition(const vec2& point, vec2& position) const
{
    std::shared_ptr<CMMTile> tile = FindNearestFilledTile(point);
    std::shared_ptr<CMMObject> object = tile ? tile->GetCurrentGem() : nullptr;
    if (!object)
        return false;
    position = object->GetWorldPosition();
    return true;
}

// The nearest object is the centre and is struck with the others, since skipCentre is false. On a
// board without objects nothing happens.
void CMatchManyMinigame::ExplodeAtNearestGem(int pattern, const vec2& point, int size)
{
    std::shared_ptr<CMMTile> tile = FindNearestFilledTile(point);
    if (std::shared_ptr<CMMObject> object = tile ? tile->GetCurrentGem() : nullptr)
        Explode(pattern, object, size, false);
}

void CMatchManyMinigame::FindShakeBody()
{
    if (m_shakeBody.Lock())
        return;
    // Only direct children are looked at, and the loop does not stop at a match, so the last
    // physics object among them is kept.
    for (unsigned i = 0; i < GetChildCount(); ++i)
        if (const HierarchyObjectPtr& child = GetChildObject(i);
            child && child->GetClassName() == "CPhysicsObject2D")
            m_shakeBody.SetObject(child);
}

void CMatchManyMinigame::ShakeBoard(float power)
{
    // The body is looked up on the first shake and kept. While there is none, each shake searches
    // again.
    if (!m_shakeBody.Lock())
        FindShakeBody();
    std::shared_ptr<CPhysicsObject2D> body = m_shakeBody.Lock();
    if (!body)
        return;
    // The factor is a full turn in radians. Cosine and sine give a vector of length 1, so the
    // force has the strength of power whatever its direction.
    const float angle = BoardRandomFraction() * 6.2831855f;
    body->AddForce(vec2{std::cos(angle), std::sin(angle)} * power);
}

// The counterpart of StartBoard for a board from a save: it rebuilds the lookups but spawns no
// start items and takes up the existing ghosts, because the loaded hierarchy already holds them.
void CMatchManyMinigame::RestoreBoard()
{
    BuildGrid();
    GatherHOGenerationPoints();
    GatherCompanions();
    m_boardActive = true;
    CollectGhosts();
}

// ---- the life cycle ------------------------------------------------------------------------------------

void CMatchManyMinigame::PostLoad()
{
    // The hidden-object base's own load step is left out: its flags of the same names stay at their
    // defaults, and the game's own take their place.
    CBaseMinigame::PostLoad();
    // In the editor's map the method stops here, so the board stays as the designer laid it out.
    if (Tovik::IsInEditorMap(*this))
        return;
    // The templates are gathered on both paths below, since FillTile and PerformTransformation
    // draw from this list on a fresh board and on a restored one.
    m_gemTemplates = SubtreeObjectsOfClass<CMMGem>(m_GemTemplates.Lock());
    // The flag is set on the first load, so a later load that brings it along as true goes on to
    // RestoreBoard. The fresh board also starts paused, which makes IsBusy true until
    // SetHOPaused(false).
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

// The order matters. The points, the ghost count and the start items are read from the grid, and
// the start items go into the gathered points.
void CMatchManyMinigame::StartBoard()
{
    BuildGrid();
    GatherHOGenerationPoints();
    GatherCompanions();
    CreateGhostPool();
    SpawnStartHOItems();
    m_boardActive = true;
}

// The base class ends the game first, while the tiles, power-ups and garbage are still in place.
// The board is cleared after that.
void CMatchManyMinigame::FinishGame()
{
    CHOMinigame::FinishGame();
    ClearBoard();
}

// Empties the tiles, resets and drops the power-ups and the generator, and deletes the content of
// the garbage object. The grid itself remains, with its tiles.
void CMatchManyMinigame::ClearBoard()
{
    for (const auto& row : m_grid.GetRows())
        for (const std::shared_ptr<CMMTile>& tile : row)
            if (tile && tile->GetChildCount() > 0)
                tile->Clear();
    // The reset has to come before the list is emptied, as it walks that list. In the same way the
    // item generator is emptied before its pointer is dropped.
    ResetPowerUps();
    m_powerUps.clear();
    EmptyItemGenerator();
    m_itemGenerator.reset();
    if (HierarchyObjectPtr garbage = m_Garbage.Lock())
        if (std::shared_ptr<CHierarchy> map = GetOwner())
            while (garbage->GetChildCount() > 0)
                map->DeleteObject(garbage->GetChildObject(garbage->GetChildCount() - 1));
    m_boardActive = false;
}

// ---- pause, busy and the hint screen ------------------------------------------------------------------

void CMatchManyMinigame::SetHOPaused(bool pause)
{
    if (pause == m_OwnIsPaused)
        return;
    m_OwnIsPaused = pause;
    std::shared_ptr<CWidget> parent = CastByClassDescriptor<CWidget>(GetParentObject());
    // A deactivate scenario takes the place of hiding the parent: with one set, the parent's
    // visibility is not changed here. Without one the parent is simply hidden.
    if (pause) {
        if (std::shared_ptr<CScenario> deactivate = m_OwnDeactivateScenario.Lock())
            deactivate->Play();
        else if (parent)
            parent->SetVisible(false);
        return;
    }
    // The parent is shown before the activate scenario starts, so that the scenario plays on a
    // visible board.
    if (parent)
        parent->SetVisible(true);
    if (std::shared_ptr<CScenario> activate = m_OwnActivateScenario.Lock())
        activate->Play();
}

// True while the game is paused or while its activate, deactivate or win scenario plays. Update
// holds back the end of a won game until this turns false.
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

// Works as a toggle: a call while the screen is visible hides it.
void CMatchManyMinigame::ShowHint()
{
    if (std::shared_ptr<CWidget> screen = m_OwnHintScreen.Lock())
        screen->SetVisible(!screen->IsVisibleInTree());
}

// ---- placing objects -----------------------------------------------------------------------------------

void CMatchManyMinigame::FitIntoTile(CMMObject& object, CMMTile& tile,
                                     const std::shared_ptr<CMMObject>& source)
{
    object.SetTextureName(source->GetStageTexture(0));
    object.SetWidth(tile.GetWidth());
    object.SetHeight(tile.GetHeight());
    object.SetPivot(vec2{tile.GetWidth() * 0.5f, tile.GetHeight() * 0.5f});
    object.SetPosition(vec2());
    // The template is what CollectGroup compares, so two gems match when they were made from the
    // same one.
    object.SetTemplate(source);
    // Has to be set before RelinkCarriedScenarios runs, because that reads the clone's destruction
    // type to decide about the destroy scenario.
    object.m_DestructionType = source->m_DestructionType;
    object.SetVisible(true);
}

// Points each track of the scenario at the target, whatever object it drove before.
void CMatchManyMinigame::RetargetTracks(const std::shared_ptr<CScenario>& scenario,
                                        const CHierarchyObject& target)
{
    if (!scenario)
        return;
    for (unsigned i = 0; i < scenario->GetTrackCount(); ++i)
        if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
            track->SetTargetGuid(*target.GetGuid());
}

// Makes a clone use its own copies of the template's scenarios, so that playing one moves this
// clone. It works only for scenarios that are children of the template, as the copies are looked
// up below the clone.
void CMatchManyMinigame::RelinkCarriedScenarios(CMMObject& clone, CMMObject& source)
{
    // The copy of one of the template's scenarios that the clone carried along, found by its name.
    auto carried = [&clone](reference_ptr<CScenario>& reference) {
        std::shared_ptr<CScenario> scenario = reference.Lock();
        return scenario ? CastByClassDescriptor<CScenario>(clone.FindChild(scenario->GetName())) : nullptr;
    };
    // The destroy scenario is taken over only for the custom-scenario destruction type, the idle
    // scenario for any type.
    if (std::shared_ptr<CScenario> destroy = carried(source.m_DestroyScenario);
        destroy && clone.m_DestructionType == CMMObject::kCustomScenario) {
        clone.m_DestroyScenario.SetObject(destroy);
        RetargetTracks(destroy, clone);
    }
    if (std::shared_ptr<CScenario> idle = carried(source.m_IdleScenario)) {
        clone.m_IdleScenario.SetObject(idle);
        RetargetTracks(idle, clone);
    }
}

// Does for pick items what RelinkCarriedScenarios does for gems, but makes new copies aimed at the
// object instead of looking for carried ones. If a copy cannot be made, the object's reference
// stays as it is.
void CMatchManyMinigame::CopyScenariosFor(CMMObject& object, CMMObject& source)
{
    const HierarchyObjectPtr self = object.GetSelfObject();
    if (source.m_DestructionType == CMMObject::kCustomScenario)
        if (std::shared_ptr<CScenario> destroy = source.m_DestroyScenario.Lock())
            if (std::shared_ptr<CScenario> copy = destroy->CloneForTarget(self, self))
                object.m_DestroyScenario.SetObject(copy);
    if (std::shared_ptr<CScenario> idle = source.m_IdleScenario.Lock())
        if (std::shared_ptr<CScenario> copy = idle->CloneForTarget(self, self))
            object.m_IdleScenario.SetObject(copy);
}

std::shared_ptr<CMMTile> CMatchManyMinigame::TileAt(int row, int column) const
{
    // Callers ask for neighbours past the edge, such as row -1. A negative number has to stop
    // here, since as a size_t it would become a huge index.
    if (row < 0 || column < 0)
        return nullptr;
    return m_grid.At(size_t(row), size_t(column));
}

// Brings an object into the tile: a new gem at a drop target on the top edge, else the gem from
// straight above, else one from the upper left or upper right. The object is returned in the
// falling state, or null when nothing can move in now.
std::shared_ptr<CMMObject> CMatchManyMinigame::FillTile(const std::shared_ptr<CMMTile>& tile)
{
    if (!tile)
        return nullptr;
    const SGridCell cell = m_grid.FindGridCell(*tile->GetGuid());
    if (!cell.IsValid())
        return nullptr;
    const int row = cell.row, column = cell.column;
    std::shared_ptr<CMMTile> above = TileAt(row - 1, column);
    // A drop target counts as the top of its column in row 0, and also further down when the cell
    // above has no tile.
    if (tile->IsGemDropTarget() && (row == 0 || !above)) {
        if (m_gemTemplates.empty())
            return nullptr;
        const std::shared_ptr<CMMGem>& source =
            m_gemTemplates[size_t(BoardRandomIndex(int(m_gemTemplates.size())))];
        std::shared_ptr<CHierarchy> map = GetOwner();
        std::shared_ptr<CMMGem> gem = map ? CastByClassDescriptor<CMMGem>(map->Clone(source, tile)) : nullptr;
        if (!gem)
            return nullptr;
        FitIntoTile(*gem, *tile, source);
        // FitIntoTile has just put the gem at the tile's origin. This lifts it by one tile height
        // so that it falls in from above.
        gem->SetPosition(vec2{0.0f, -tile->GetHeight()});
        gem->SetState(CMMObject::kFalling);
        // The idle scenario must belong to the clone before StartIdle is called.
        RelinkCarriedScenarios(*gem, *source);
        gem->StartIdle();
        return gem;
    }
    std::shared_ptr<CMMObject> taken;
    if (above && above->GetCurrentGem()) {
        // An object above that is not a gem blocks the tile: it does not fall, and the diagonals
        // are not tried either.
        if (!CastByClassDescriptor<CMMGem>(above->GetCurrentGem()))
            return nullptr;
        taken = above->GiveGemTo(tile);
    } else {
        const size_t rowLength = m_grid.GetRows()[size_t(row)].size();
        std::shared_ptr<CMMTile> upperLeft = TileAt(row - 1, column - 1);
        std::shared_ptr<CMMTile> upperRight = TileAt(row - 1, column + 1);
        if (column > 0 && upperLeft && CastByClassDescriptor<CMMGem>(upperLeft->GetCurrentGem())) {
            std::shared_ptr<CMMTile> left = TileAt(row, column - 1);
            // The upper-left gem stands straight above the left tile. While that tile is empty the
            // gem is left for it, and this call ends without looking to the right.
            if (left && !left->GetCurrentGem())
                return nullptr;
            taken = upperLeft->GiveGemTo(tile);
        } else if (size_t(column) + 1 < rowLength && upperRight &&
                   CastByClassDescriptor<CMMGem>(upperRight->GetCurrentGem())) {
            // The same rule on the other side: the upper-right gem is left for the right tile
            // while that one is empty.
            std::shared_ptr<CMMTile> right = TileAt(row, column + 1);
            if (right && !right->GetCurrentGem())
                return nullptr;
            taken = upperRight->GiveGemTo(tile);
        }
    }
    if (taken)
        taken->SetState(CMMObject::kFalling);
    return taken;
}

// Keeps one weak entry per gem, so the list neither repeats a gem nor keeps a destroyed one alive.
void CMatchManyMinigame::NoteHoveredGem(const std::shared_ptr<CMMGem>& gem)
{
    if (!gem)
        return;
    for (const std::weak_ptr<CMMGem>& entry : m_hoveredGems)
        if (entry.lock() == gem)
            return;
    m_hoveredGems.push_back(gem);
}

void CMatchManyMinigame::RefreshAllHighlights()
{
    // Gems that are gone or no longer under the pointer leave the list first. If none remains, the
    // walk over the whole board is saved.
    std::erase_if(m_hoveredGems, [](const std::weak_ptr<CMMGem>& entry) {
        std::shared_ptr<CMMGem> gem = entry.lock();
        return !gem || !gem->IsPointerOver();
    });
    if (m_hoveredGems.empty())
        return;
    for (const auto& row : m_grid.GetRows())
        for (const std::shared_ptr<CMMTile>& tile : row)
            if (std::shared_ptr<CMMObject> object = tile ? tile->GetCurrentGem() : nullptr)
                object->RefreshHighlight();
}

// Settles what a destroyed object sets off: the power-ups count it, its sound may play, the item
// generator gets it if no power-up claimed it, and a ghost may fly.
void CMatchManyMinigame::OnObjectDestroyed(const std::shared_ptr<CMMObject>& object)
{
    if (!object)
        return;
    bool claimed = CountForPowerUps(object);
    // Keeps a large group from sounding many times at once. With an interval of 0.1, an object
    // destroyed 0.05 after the last sound is silent. The timer restarts only when a sound is
    // played.
    if (m_timeSinceDestroySound > m_DestroySoundInterval && !object->m_DestroySound.empty()) {
        PlaySound(object->m_DestroySound);
        m_timeSinceDestroySound = 0.0f;
    }
    if (!claimed)
        FeedItemGenerator(object);
    // No ghost starts during the win scenario, when the end sweep may be destroying the whole
    // board.
    if (object->m_GhostTarget.Lock() && !IsWinScenarioPlaying())
        LaunchGhost(object);
}

// ---- matches ---------------------------------------------------------------------------------------------

void CMatchManyMinigame::CollectGroup(std::vector<std::shared_ptr<CMMObject>>& group,
                                      const std::shared_ptr<CMMObject>& object, int row, int column,
                                      const ZULL_GUID& key)
{
    if (m_grid.GetRowCount() == 0 || !object)
        return;
    if (std::find(group.begin(), group.end(), object) != group.end())
        return;
    // A barrier is added, but the fill returns without visiting its neighbours. Gems on its far
    // side join only if they are reached another way.
    if (match_many::IsBarrier(*object)) {
        group.push_back(object);
        return;
    }
    std::shared_ptr<CMMObject> source = object->GetTemplate();
    if (!source || !(*source->GetGuid() == key))
        return;
    group.push_back(object);
    const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    // The neighbours straight from the grid's rows (the fill asks at every hover and tap).
    const TileGrid::Rows& rows = m_grid.GetRows();
    for (const auto& step : steps) {
        const int r = row + step[0], c = column + step[1];
        // Each row's own length is checked, so rows may differ in length.
        if (r < 0 || c < 0 || size_t(r) >= rows.size() || size_t(c) >= rows[size_t(r)].size())
            continue;
        const std::shared_ptr<CMMTile>& tile = rows[size_t(r)][size_t(c)];
        if (std::shared_ptr<CMMObject> next = tile ? tile->GetCurrentGem() : nullptr)
            CollectGroup(group, next, r, c, key);
    }
}

// Leaves group unchanged when the gem has no tile, no cell in the grid or no template.
void CMatchManyMinigame::FindGemGroup(const std::shared_ptr<CMMGem>& gem,
                                      std::vector<std::shared_ptr<CMMObject>>& group)
{
    std::shared_ptr<CMMTile> tile = gem ? gem->GetTile() : nullptr;
    if (!tile)
        return;
    const SGridCell cell = m_grid.FindGridCell(*tile->GetGuid());
    std::shared_ptr<CMMObject> source = gem->GetTemplate();
    if (!cell.IsValid() || !source)
        return;
    CollectGroup(group, gem, cell.row, cell.column, *source->GetGuid());
}

void CMatchManyMinigame::TryMatch(const std::shared_ptr<CMMGem>& gem)
{
    std::vector<std::shared_ptr<CMMObject>> group;
    FindGemGroup(gem, group);
    // Only gems count towards the three needed. Two gems next to an obstacle make a group of three
    // members but no match, while three gems and an obstacle are destroyed together.
    const size_t gems = size_t(std::count_if(
        group.begin(), group.end(), [](const auto& member) { return member->GetClassName() == "CMMGem"; }));
    if (gems < 3)
        return;
    // The position is read once before the loop, because the tapped gem belongs to the group and
    // is told to destroy itself as well. The delay grows with distance, so the strike spreads
    // outwards from it.
    const vec2 at = gem->GetWorldPosition();
    for (const std::shared_ptr<CMMObject>& member : group)
        member->Destroy(match_many::kMatchDelayPerUnit *
                        match_many::Distance(member->GetWorldPosition(), at));
}

// ---- explosions and barricades ---------------------------------------------------------------------------

void CMatchManyMinigame::Explode(int pattern, const std::shared_ptr<CMMObject>& centre, int size,
                                 bool skipCentre)
{
    std::shared_ptr<CMMTile> tile = centre ? centre->GetTile() : nullptr;
    const SGridCell cell = tile ? m_grid.FindGridCell(*tile->GetGuid()) : SGridCell{};
    if (!cell.IsValid())
        return;
    const int r = cell.row, c = cell.column;
    const int rows = int(m_grid.GetRowCount());
    std::vector<std::pair<int, int>> cells;
    switch (pattern) {
    case CMMExplosiveItem::kRectangle:
        // A size of 1 gives 3 by 3 cells and a size of 2 gives 5 by 5. Cells past the edge may be
        // listed, as TileAt sorts them out. The other patterns do not use size.
        for (int row = r - size; row <= r + size; ++row)
            for (int column = c - size; column <= c + size; ++column)
                cells.emplace_back(row, column);
        break;
    case CMMExplosiveItem::kCross:
        // The cross is the centre's whole row and column. The second loop leaves out row r so that
        // the centre is listed once.
        for (int column = 0; column < int(m_grid.GetRows()[size_t(r)].size()); ++column)
            cells.emplace_back(r, column);
        for (int row = 0; row < rows; ++row)
            if (row != r)
                cells.emplace_back(row, c);
        break;
    case CMMExplosiveItem::kHorizontal:
        // This pattern walks the rows at the centre's column, so it strikes the cells above and
        // below the centre. The next one strikes those to its left and right.
        for (int row = 0; row < rows; ++row)
            cells.emplace_back(row, c);
        break;
    case CMMExplosiveItem::kVertical:
        for (int column = 0; column < int(m_grid.GetRows()[size_t(r)].size()); ++column)
            cells.emplace_back(r, column);
        break;
    default:
        cells.emplace_back(r, c);
        break;
    }
    // The objects are gathered before the first one is destroyed, so what a destruction changes on
    // the board does not alter who is struck.
    std::vector<std::shared_ptr<CMMObject>> struck;
    for (const auto& [row, column] : cells) {
        std::shared_ptr<CMMTile> at = TileAt(row, column);
        if (std::shared_ptr<CMMObject> object = at ? at->GetCurrentGem() : nullptr)
            struck.push_back(object);
    }
    const vec2 p = centre->GetWorldPosition();
    for (const std::shared_ptr<CMMObject>& object : struck) {
        if (skipCentre && *object->GetGuid() == *centre->GetGuid())
            continue;
        object->Destroy(match_many::kExplosionDelayPerUnit *
                        match_many::Distance(object->GetWorldPosition(), p));
    }
}

// Turns the up to eight tiles around the given one into obstacles. Tiles marked as having no gem,
// and tiles that already hold an obstacle, are left alone.
void CMatchManyMinigame::PlaceBarricades(const std::shared_ptr<CMMTile>& tile)
{
    if (m_DisableBarricades || !tile)
        return;
    const SGridCell cell = m_grid.FindGridCell(*tile->GetGuid());
    HierarchyObjectPtr obstacles = m_Obstacles.Lock();
    if (!cell.IsValid() || !obstacles)
        return;
    std::vector<std::shared_ptr<CMMTile>> taken;
    for (int row = cell.row - 1; row <= cell.row + 1; ++row)
        for (int column = cell.column - 1; column <= cell.column + 1; ++column) {
            if (row == cell.row && column == cell.column)
                continue;
            std::shared_ptr<CMMTile> neighbour = TileAt(row, column);
            if (!neighbour || neighbour->HasNoGemTemplate())
                continue;
            std::shared_ptr<CMMObject> object = neighbour->GetCurrentGem();
            if (!object || object->GetClassName() != "CMMObstacle")
                taken.push_back(neighbour);
        }
    // The old objects go first, and the obstacles are placed in a second pass.
    for (const std::shared_ptr<CMMTile>& neighbour : taken)
        neighbour->Clear();
    std::vector<std::shared_ptr<CMMObstacle>> sources = SubtreeObjectsOfClass<CMMObstacle>(obstacles);
    if (sources.empty())
        return;
    // The first obstacle found below the obstacles object serves as the source for each tile.
    for (const std::shared_ptr<CMMTile>& neighbour : taken)
        neighbour->PlaceObstacle(sources.front());
}

// ---- pick items ------------------------------------------------------------------------------------------

void CMatchManyMinigame::RequestHOItem()
{
    if (!m_HOItemTemplate.Lock())
        return;
    int occupied = 0;
    std::shared_ptr<CMMTile> lastSpawn, lastPick;
    std::vector<std::shared_ptr<CMMTile>> others;
    const std::shared_ptr<CMMTile> spawnTile = m_lastSpawnTile.lock(), pickTile = m_lastPickTile.lock();
    // The free points are sorted by how recently they were used, so that items do not keep
    // appearing in one place. Of three free points, one the last spawn and one the last pick, the
    // third is taken for certain.
    for (const std::shared_ptr<CMMTile>& tile : m_hoGenerationPoints) {
        std::shared_ptr<CMMObject> object = tile->GetCurrentGem();
        if (object && object->GetClassName() == "CMMHOPickItem")
            ++occupied;
        else if (tile == spawnTile)
            lastSpawn = tile;
        else if (tile == pickTile)
            lastPick = tile;
        else
            others.push_back(tile);
    }
    if (m_MaxHOPickItems >= 1 && occupied >= m_MaxHOPickItems)
        return;
    std::shared_ptr<CMMTile> chosen;
    if (!others.empty())
        chosen = others[size_t(BoardRandomIndex(int(others.size())))];
    else
        chosen = lastSpawn ? lastSpawn : lastPick;
    if (!chosen)
        return;
    m_pendingSpawnTile = chosen;
    std::shared_ptr<CScenario> create = m_HOItemCreateScenario.Lock();
    if (!create) {
        SpawnHOItemAtPendingTile();
        return;
    }
    m_createScenarioRunning = true;
    // The objects the scenario drives are moved to the chosen tile before it starts, so it plays
    // where the item will appear.
    for (unsigned i = 0; i < create->GetTrackCount(); ++i)
        if (std::shared_ptr<CTrack> track = create->GetTrack(i))
            if (auto target = CastByClassDescriptor<CHierarchyObject2D>(track->GetTarget()))
                target->SetWorldPosition(chosen->GetWorldPosition());
    create->Play();
}

// Clears the pending tile of its object and shield, then puts the pick item in. A tile that has
// gone in the meantime ends the call.
void CMatchManyMinigame::SpawnHOItemAtPendingTile()
{
    std::shared_ptr<CMMTile> tile = m_pendingSpawnTile.lock();
    if (!tile)
        return;
    // The removal must be immediate, because CreateObjectInTile refuses a tile that still holds an
    // object.
    if (std::shared_ptr<CMMObject> object = tile->GetCurrentGem())
        object->DestroyNow();
    if (std::shared_ptr<CMMShield> shield = tile->GetCurrentShield())
        shield->DestroyNow();
    CreateObjectInTile(tile, m_HOItemTemplate.Lock(), false);
    m_lastSpawnTile = tile;
}

// Fills the points marked for the start. The tile is cleared first for the same reason as in
// SpawnHOItemAtPendingTile.
void CMatchManyMinigame::SpawnStartHOItems()
{
    const std::vector<std::shared_ptr<CMMTile>> points = m_hoGenerationPoints;
    for (const std::shared_ptr<CMMTile>& tile : points) {
        if (!tile->m_HOPickItemGenerateAtStart)
            continue;
        tile->Clear();
        CreateObjectInTile(tile, m_HOItemTemplate.Lock(), true);
    }
}

// Clones source into an empty tile. For an item of the start set-up it then starts the barricades
// and stops. For one made during play it also copies the scenarios and takes over the barricade
// effect.
void CMatchManyMinigame::CreateObjectInTile(const std::shared_ptr<CMMTile>& tile,
                                            const std::shared_ptr<CMMObject>& source, bool start)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!tile || tile->GetCurrentGem() || !source || !map)
        return;
    std::shared_ptr<CMMObject> clone = CastByClassDescriptor<CMMObject>(map->Clone(source, tile));
    tile->SetCurrentGem(clone);
    if (!clone)
        return;
    FitIntoTile(*clone, *tile, source);
    std::shared_ptr<CMMHOPickItem> item = CastByClassDescriptor<CMMHOPickItem>(clone);
    if (start && item)
        item->StartBarricades();
    if (start)
        return;
    CopyScenariosFor(*clone, *source);
    std::shared_ptr<CMMHOPickItem> sourceItem = CastByClassDescriptor<CMMHOPickItem>(source);
    std::shared_ptr<CParticleEffect2D> effect =
        sourceItem ? sourceItem->m_BarricadeParticleEffect.Lock() : nullptr;
    if (item && effect) {
        // The effect's copy is found below the clone by the template's name, so this has to come
        // before the renaming.
        if (auto copy = CastByClassDescriptor<CParticleEffect2D>(clone->FindChild(effect->GetName()))) {
            item->m_BarricadeParticleEffect.SetObject(copy);
            // The copies from different items gather under one garbage object. The guid in the
            // name keeps them apart.
            copy->SetName(copy->GetName() + FormatGuidText(*copy->GetGuid()));
            if (HierarchyObjectPtr garbage = m_Garbage.Lock())
                copy->Reparent(garbage, false);
        }
    }
}

// Turns a third of the resting or leaving gems, rounded down, into one randomly drawn template: 10
// candidates give 3, and 2 give none. The item generator is emptied in either case.
void CMatchManyMinigame::PerformTransformation()
{
    std::vector<std::shared_ptr<CMMGem>> candidates;
    for (const auto& row : m_grid.GetRows())
        for (const std::shared_ptr<CMMTile>& tile : row)
            if (std::shared_ptr<CMMGem> gem =
                    tile ? CastByClassDescriptor<CMMGem>(tile->GetCurrentGem()) : nullptr)
                if (gem->GetState() == CMMObject::kIdle || gem->GetState() == CMMObject::kLeaving)
                    candidates.push_back(gem);
    if (!m_gemTemplates.empty()) {
        std::shared_ptr<CMMGem> source = m_gemTemplates[size_t(BoardRandomIndex(int(m_gemTemplates.size())))];
        const size_t count = candidates.size() / 3;
        for (size_t i = 0; i < count; ++i) {
            const size_t at = size_t(BoardRandomIndex(int(candidates.size())));
            candidates[at]->StartTransformation(source);
            // A chosen gem leaves the list, so it cannot be drawn twice.
            candidates.erase(candidates.begin() + std::ptrdiff_t(at));
        }
    }
    EmptyItemGenerator();
}

// ---- the win and the end sweep ---------------------------------------------------------------------------

bool CMatchManyMinigame::IsWinScenarioPlaying() const
{
    return match_many::Plays(m_WinScenario);
}

// Destroys objects and shields from the bottom up within the time span. With a span of 2 and
// heights from 100 to 500, an object at 200 waits 2 * (1 - 100 / 400) = 1.5, one at 500 goes at
// once and one at 100 waits the full 2.
void CMatchManyMinigame::DestroyAllObjects(float span)
{
    std::vector<std::shared_ptr<CMMObject>> objects;
    for (const auto& row : m_grid.GetRows())
        for (const std::shared_ptr<CMMTile>& tile : row) {
            if (!tile)
                continue;
            if (std::shared_ptr<CMMObject> object = tile->GetCurrentGem())
                objects.push_back(object);
            if (std::shared_ptr<CMMShield> shield = tile->GetCurrentShield())
                objects.push_back(shield);
        }
    int ymin = 65535, ymax = 0;
    for (const std::shared_ptr<CMMObject>& object : objects) {
        const int y = int(object->GetWorldPosition().y);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    // Measured from the top row; a board of one row gets the whole span for every object.
    const float range = float(ymax - ymin);
    for (const std::shared_ptr<CMMObject>& object : objects) {
        float delay = span;
        if (range > 0.0f)
            delay = span * (1.0f - (object->GetWorldPosition().y - float(ymin)) / range);
        // The limits are whole numbers but the position is not, so an object at 500.8 with a ymax
        // of 500 would get a slightly negative delay. It is raised to 0.
        object->Destroy(std::max(delay, 0.0f));
    }
}

void CMatchManyMinigame::PlayWinSequence()
{
    std::shared_ptr<CScenario> scenario = m_WinScenario.Lock();
    // With no win scenario, or no last found item, there is nothing to show and the game counts as
    // won at once.
    if (!scenario || !m_lastFoundItem) {
        m_won = true;
        return;
    }
    scenario->Play();
    if (m_DestroyGemsAtEnd)
        DestroyAllObjects(m_MinigameDestroyTime);
}

// Starts the end and leaves the rest to Update, which waits for the win scenario before it marks
// the game as won.
void CMatchManyMinigame::PlayHOWin()
{
    PlayWinSequence();
    FinishGame();
    m_winPending = true;
}

void CMatchManyMinigame::Update(float dt)
{
    CHOMinigame::Update(dt);
    m_timeSinceDestroySound += dt;
    // The flag set by RequestHOItem makes this run once per scenario: it is cleared before the
    // item is spawned.
    if (m_createScenarioRunning && !match_many::Plays(m_HOItemCreateScenario)) {
        m_createScenarioRunning = false;
        SpawnHOItemAtPendingTile();
    }
    // A pause holds this back as well, since IsBusy covers it. The test of m_won leaves out a game
    // that PlayWinSequence has already marked as won.
    if (m_winPending && !IsBusy() && !m_won) {
        if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
            inventory->SkipInstance();
        m_won = true;
        m_winPending = false;
    }
}

TOVIK_IMPLEMENT_CLASS(CMatchManyMinigame, 0)
{
    match_many::TilesField(bind, "Columns count", &CMatchManyMinigame::m_ColumnsCount);
    match_many::TilesField(bind, "Rows count", &CMatchManyMinigame::m_RowsCount);
    match_many::TilesField(bind, "Tile size", &CMatchManyMinigame::m_TileSize);
    // The name has to match kGenerateTiles, by which OnPropertyChanged recognises this field.
    match_many::TilesField(bind, "Generate tiles", &CMatchManyMinigame::m_GenerateTiles);
    match_many::TilesField(bind, "Generation texture", &CMatchManyMinigame::m_GenerationTexture,
                           FIELD_FILE_NAME)
        .FileFilter(kMatchManyImageFilter);
    bind.Field("Gem templates", &CMatchManyMinigame::m_GemTemplates);
    bind.Field("Garbage", &CMatchManyMinigame::m_Garbage);
    bind.Field("Obstacles", &CMatchManyMinigame::m_Obstacles);
    bind.Field("HO item template", &CMatchManyMinigame::m_HOItemTemplate);
    bind.Field("HOitem create scenario", &CMatchManyMinigame::m_HOItemCreateScenario);
    bind.Field("Activate scenario", &CMatchManyMinigame::m_OwnActivateScenario);
    bind.Field("Deactivate scenario", &CMatchManyMinigame::m_OwnDeactivateScenario);
    bind.Field("Win scenario", &CMatchManyMinigame::m_WinScenario);
    bind.Field("Disable barricades", &CMatchManyMinigame::m_DisableBarricades);
    bind.Field("Ghost texture", &CMatchManyMinigame::m_GhostTexture, FIELD_FILE_NAME)
        .FileFilter(kMatchManyImageFilter);
    bind.Field("loaded_from_save", &CMatchManyMinigame::m_OwnLoadedFromSave, FIELD_EDITOR_1);
    bind.Field("is_paused", &CMatchManyMinigame::m_OwnIsPaused, FIELD_EDITOR_1);
    bind.Field("Destroy sound interval", &CMatchManyMinigame::m_DestroySoundInterval);
    bind.Field("Minigame destroy time", &CMatchManyMinigame::m_MinigameDestroyTime);
    bind.Field("Destroy gems at end", &CMatchManyMinigame::m_DestroyGemsAtEnd);
    bind.Field("Hint screen", &CMatchManyMinigame::m_OwnHintScreen);
    bind.Field("Max HO pick items", &CMatchManyMinigame::m_MaxHOPickItems);
    bind.Function(MakeFunctionDef("PerformTransformation", &CMatchManyMinigame::PerformTransformation));
}

} // namespace Tovik
