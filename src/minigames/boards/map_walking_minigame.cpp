// The map walking minigame: the grid's cells, the steps by clicks on a neighbouring cell, the walk there
// and the walk back when a leg's steps run out, the destinations reached in order, the move tiles and the
// footprints, the finish (also without a figure) and the binding blocks.
#include "minigames/boards/map_walking_minigame.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovik {

namespace MapWalkingMinigame {
namespace {
// Moves a figure over a grid, one cell per click, to a list of destinations in order. A click
// starts a step; UpdateMovement carries it out over the frames and on arrival chooses between the
// next destination, the next click and the walk back. Each leg allows only as many steps as its
// shortest way. m_CurPos counts in cells, while m_PlayerPos and m_MoveDest are local coordinates.
// m_GoodSteps holds the completed legs and m_LastSteps the current one, and both are drawn as one
// trail.
constexpr char kDestinations[] = "Destinations";
constexpr float kWalkPi = 3.1415927f;
constexpr float kWalkHalfPi = 1.5707964f;
// The lower bound for a computed cell size, which keeps the division of a click's coordinates by
// it from dividing by zero.
constexpr float kSmallestCell = 0.00001f;
// Bounds the loop in FinishFlight, which could otherwise run for ever when a step makes no
// progress.
constexpr int kFinishFlightRounds = 1000;

// Cells farther off than any grid reaches stand at this distance, so that no step or sum of distances
// from them overflows.
constexpr float kFarthestCell = 1048576.0f;

// The whole cell of a coordinate (towards 0): one farther off than kFarthestCell at that distance, one
// that is not a number at 0.
int Trunc(float v)
{
    // A clamp lets a NaN through, and converting a NaN or a value beyond the range of int is
    // undefined, so both are dealt with before the cast. 2.9 gives 2 and -0.7 gives 0.
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, -kFarthestCell, kFarthestCell));
}

void MakeDestinationClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CMapMGDestination");
}

// The matrix of a unit image turned by the angle, scaled to the cell and put on the cell's centre.
matrix4 FootprintMatrix(float angle, float width, float height, const vec2& centre)
{
    const float c = std::cos(angle), s = std::sin(angle);
    matrix4 turn;
    turn.m[0] = c;
    turn.m[1] = s;
    turn.m[4] = -s;
    turn.m[5] = c;
    // The image is first moved by half its size so that it turns about its centre. The scale
    // follows the turn: a unit square after a quarter turn is still a unit square, so it fills a
    // cell of 80 by 40 whichever way it faces.
    matrix4 m = MultiplyMatrix(TranslationMatrix(-0.5f, -0.5f, 0.0f), turn);
    m = MultiplyMatrix(m, ScaleMatrix(width, height, 1.0f));
    return MultiplyMatrix(m, TranslationMatrix(centre.x, centre.y, 0.0f));
}
} // namespace
} // namespace MapWalkingMinigame

CMapMGDestination::CMapMGDestination() = default;
CMapMGDestination::~CMapMGDestination() = default;

CMapMinigame::CMapMinigame() = default;
CMapMinigame::~CMapMinigame() = default;

// ---- the grid -----------------------------------------------------------------------------------------

void CMapMinigame::ComputeCellSize()
{
    // A count of 0 leaves the old size as it is. A width of 800 over 10 columns gives cells of 80,
    // and a width of 0 gives kSmallestCell.
    const float largest = std::numeric_limits<float>::max();
    if (m_FieldsCountX != 0)
        m_cellWidth =
            std::clamp(GetWidth() / float(m_FieldsCountX), MapWalkingMinigame::kSmallestCell, largest);
    if (m_FieldsCountY != 0)
        m_cellHeight =
            std::clamp(GetHeight() / float(m_FieldsCountY), MapWalkingMinigame::kSmallestCell, largest);
}

// The result is in the panel's local coordinates: with cells of 80 by 60, cell (2, 1) gives (200,
// 90).
vec2 CMapMinigame::CellCenter(const vec2& cell) const
{
    return vec2{(cell.x + 0.5f) * m_cellWidth, (cell.y + 0.5f) * m_cellHeight};
}

// Steps go along rows and columns only, so this is the fewest steps between two cells: from (1, 1)
// to (4, 3) it is 3 + 2 = 5.
int CMapMinigame::CellStepDistance(const vec2& a, const vec2& b)
{
    return std::abs(MapWalkingMinigame::Trunc(b.y - a.y)) + std::abs(MapWalkingMinigame::Trunc(b.x - a.x));
}

// Takes the old cell minus the new one, so the signs run against the movement: a step from (2, 2)
// to (3, 2) gives dx = -1 and a quarter turn. A step to a smaller y gives dy = 1 and leaves the
// image unturned.
float CMapMinigame::FootprintAngle(float dx, float dy)
{
    if (dy < 0.0f)
        return MapWalkingMinigame::kWalkPi;
    if (dx < 0.0f)
        return MapWalkingMinigame::kWalkHalfPi;
    if (dx > 0.0f)
        return MapWalkingMinigame::kWalkHalfPi + MapWalkingMinigame::kWalkPi;
    return 0.0f;
}

// Rebuilt in the field's order, which is the order of the visits. An entry of another class stays
// in the list as an empty reference, so m_DestNum still points at the same entry as in the field.
void CMapMinigame::CollectDestinations()
{
    m_destinations.clear();
    std::shared_ptr<CClassField> field =
        GetStaticClass()->FindFieldByName(MapWalkingMinigame::kDestinations, "");
    std::shared_ptr<CHierarchyObjectCollection> found = CollectFieldObjects(GetSelfObject(), field);
    for (uint32_t i = 0; i < found->Count(); ++i)
        m_destinations.push_back(CastByClassDescriptor<CMapMGDestination>(found->GetObjectAt(i)));
}

vec2 CMapMinigame::DestinationCell(size_t index) const
{
    std::shared_ptr<CMapMGDestination> destination =
        index < m_destinations.size() ? m_destinations[index].lock() : nullptr;
    // An entry of another class has no cell: it stands for the grid's corner.
    return destination ? vec2{float(destination->m_X), float(destination->m_Y)} : vec2{0.0f, 0.0f};
}

void CMapMinigame::PlacePlayer(const vec2& local)
{
    if (std::shared_ptr<CWidget> player = m_PlayerPanel.Lock())
        player->SetWorldPosition(LocalToWorld(local, false));
}

// ---- the tiles ----------------------------------------------------------------------------------------

void CMapMinigame::ShowMoveTiles(bool show)
{
    // The tiles surround m_CurPos in the order smaller x, smaller y, larger x, larger y, so a
    // caller must bring m_CurPos up to date first.
    const int x = MapWalkingMinigame::Trunc(m_CurPos.x), y = MapWalkingMinigame::Trunc(m_CurPos.y);
    ShowMoveTile(show, x - 1, y, 0);
    ShowMoveTile(show, x, y - 1, 1);
    ShowMoveTile(show, x + 1, y, 2);
    ShowMoveTile(show, x, y + 1, 3);
}

void CMapMinigame::ShowMoveTile(bool show, int x, int y, int index)
{
    if (index < 0 || index > 3 || !m_moveTiles[index])
        return;
    // What the game wants shown is kept apart from what is visible now, so UpdateGfxVisibility can
    // bring back the right tiles when the holder is shown again.
    const bool inside = x >= 0 && x < m_FieldsCountX && y >= 0 && y < m_FieldsCountY;
    m_tileShown[size_t(index)] = show && inside;
    // A game put away (its holder hidden) shows no tile until it is shown again.
    m_moveTiles[index]->SetVisible(m_tileShown[size_t(index)] && IsVisibleInTree());
    m_moveTiles[index]->SetMatrix(TranslationMatrix(float(x) * m_cellWidth, float(y) * m_cellHeight, 0.0f));
}

void CMapMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    KeepSavedStateInRange(
        *this, "CMapMinigame::PostLoad",
        {{"Steps Left", &m_StepsLeft, 0, kMostSavedSteps}, {"Dest Num", &m_DestNum, 0, kMostSavedSteps}});
    ComputeCellSize();
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::shared_ptr<IGfxImage2D>& tile : m_moveTiles) {
        if (!tile)
            tile = CreateGfxImage();
        if (!tile)
            continue;
        tile->SetTextureName(m_MoveTileTex);
        tile->SetBlendMode(m_MoveAlphaMode);
        tile->SetColor(white);
        tile->SetSize(m_cellWidth, m_cellHeight);
        tile->SetVisible(false);
        tile->SetOrder(uint32_t(m_drawOrder));
        tile->SetMatrix(matrix4{});
    }
    // The footprint images are made once; a saved game keeps its footprints' turns.
    if (m_footprints.empty())
        for (int i = 0; i < kFootprints; ++i) {
            std::shared_ptr<IGfxImage2D> image = CreateGfxImage();
            if (!image)
                break;
            m_footprints.push_back(image);
            // Saved turns are kept and only missing ones are added as 0, so each image has an
            // entry: with 10 saved turns the first 10 images add none.
            if (m_FootRot.size() < m_footprints.size())
                m_FootRot.push_back(0.0f);
            image->SetTextureName(m_TrailTex);
            image->SetBlendMode(m_TrailAlphaMode);
            image->SetColor(white);
            image->SetSize(1.0f, 1.0f);
            image->SetVisible(false);
            image->SetOrder(uint32_t(m_drawOrder));
            image->SetMatrix(matrix4{});
        }
    CollectDestinations();
    if (IsActive())
        ShowMoveTiles(true);
}

void CMapMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Fields Count X") {
        // Raised to 1 before the size is worked out, because the count is a divisor and a grid
        // without columns has no cell to step on.
        m_FieldsCountX = std::max(m_FieldsCountX, 1);
        ComputeCellSize();
    } else if (name == "Fields Count Y") {
        m_FieldsCountY = std::max(m_FieldsCountY, 1);
        ComputeCellSize();
    } else if (name == "Width" || name == "Height") {
        ComputeCellSize();
    } else if (name == "Trail Alpha Mode") {
        for (const std::shared_ptr<IGfxImage2D>& image : m_footprints)
            image->SetBlendMode(m_TrailAlphaMode);
    } else if (name == "Move Alpha Mode") {
        for (const std::shared_ptr<IGfxImage2D>& tile : m_moveTiles)
            if (tile)
                tile->SetBlendMode(m_MoveAlphaMode);
    }
}

// ---- the walk -----------------------------------------------------------------------------------------

void CMapMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    // Without a grid, a destination or a figure the walk is not set up; HandleMouseClick turns
    // clicks away on the same conditions.
    if (m_FieldsCountX < 1 || m_FieldsCountY < 1)
        return;
    CollectDestinations();
    if (m_destinations.empty() || !m_PlayerPanel.Lock())
        return;
    // A resume goes on with the walk where it stood: only the first start puts the figure on the start.
    if (!GetFirstTimeStarted()) {
        // A figure saved in the middle of a step is put back there and Update walks on; the tiles
        // show only if it stands still.
        PlacePlayer(m_PlayerPos);
        ShowMoveTiles(!m_Moving);
        return;
    }
    const vec2 start{float(MapWalkingMinigame::Trunc(m_StartPosition.x)),
                     float(MapWalkingMinigame::Trunc(m_StartPosition.y))};
    m_PlayerPos = CellCenter(start);
    PlacePlayer(m_PlayerPos);
    m_DestNum = 0;
    m_CurPos = start;
    m_CurDest = DestinationCell(0);
    m_LastPos = m_PlayerPos;
    // The first leg's budget is its shortest way: from (0, 0) to (3, 2) it is 5 steps, so a detour
    // uses them up before the destination.
    m_StepsLeft = CellStepDistance(m_CurDest, m_StartPosition);
    ShowMoveTiles(true);
}

void CMapMinigame::CheckStartingBoard()
{
    constexpr const char* kWhere = "CMapMinigame::CheckStartingBoard";
    for (const bool across : {true, false}) {
        const int count = across ? m_FieldsCountX : m_FieldsCountY;
        const char* field = across ? "Fields Count X" : "Fields Count Y";
        if (count < 1) {
            WarnTakesNoMove(*this, kWhere, field, StringPrintf("%d lays out no cell", count));
            return;
        }
        // A cell smaller than a pixel takes no click of its own.
        const float cell = (across ? GetWidth() : GetHeight()) / float(count);
        if (!(cell >= 1.0f)) {
            WarnTakesNoMove(
                *this, kWhere, field,
                StringPrintf("%d makes cells of %g pixels, too small to be clicked", count, double(cell)));
            return;
        }
    }
    // A figure that stands farther than a step off the grid has no cell next to it to step on: the cell it
    // is played from, its start cell at a start, or the one a save left it on at a resume.
    if (m_destinations.empty() || !m_PlayerPanel.Lock())
        return;
    const int x = MapWalkingMinigame::Trunc(m_CurPos.x), y = MapWalkingMinigame::Trunc(m_CurPos.y);
    // Measures how far the cell lies outside on each axis. On a 10 by 10 grid a figure at (10, 4)
    // is one off and can step to (9, 4); at (10, 10) the sum is 2 and none of its neighbours is on
    // the grid.
    const int offX = std::abs(x - std::clamp(x, 0, m_FieldsCountX - 1));
    const int offY = std::abs(y - std::clamp(y, 0, m_FieldsCountY - 1));
    if (offX + offY > 1) {
        const bool across = offX > 0;
        WarnTakesNoMove(*this, kWhere, across ? "Fields Count X" : "Fields Count Y",
                        StringPrintf("%d leaves the figure's cell (%d, %d) off the grid",
                                     int(across ? m_FieldsCountX : m_FieldsCountY), x, y));
    }
}

void CMapMinigame::HandleMouseClick(int32_t kind, const vec2* position)
{
    CWidget::HandleMouseClick(kind, position);
    // Without a figure no step could ever end: the click does nothing.
    if (!position || !IsActive() || IsFinished() || m_Moving || m_destinations.empty() ||
        m_FieldsCountX < 1 || m_FieldsCountY < 1 || !m_PlayerPanel.Lock())
        return;
    const vec2 local = WorldToLocal(*position, true);
    // A click on the far edge would fall into a cell beyond the grid, so it counts for the last
    // one: at 800 with 10 cells of 80 the quotient is 10, clamped to 9.
    const int cellX = std::clamp(MapWalkingMinigame::Trunc(local.x / m_cellWidth), 0, m_FieldsCountX - 1);
    const int cellY = std::clamp(MapWalkingMinigame::Trunc(local.y / m_cellHeight), 0, m_FieldsCountY - 1);
    const int fromX = MapWalkingMinigame::Trunc(m_CurPos.x), fromY = MapWalkingMinigame::Trunc(m_CurPos.y);
    const int dx = std::abs(fromX - cellX), dy = std::abs(fromY - cellY);
    // A sum of 1 means a neighbour along a row or column; a diagonal one gives 2 and the figure's
    // own cell 0.
    if (dx + dy != 1)
        return;
    // The step is charged as it starts, so UpdateMovement already finds 0 when the last one
    // arrives.
    m_StepsLeft -= 1;
    m_MoveDest = CellCenter(vec2{float(cellX), float(cellY)});
    m_Moving = true;
    // The cell being left is stored, not the one entered, because the walk back takes these as its
    // targets.
    m_LastSteps.push_back(m_CurPos);
    // The trail counts the completed legs first and then the current one, the same index by which
    // PrepareRender reads the turn: after 4 good steps the first step of a new leg gets index 4. A
    // step past the end of the list stores no turn.
    const size_t i = m_GoodSteps.size() + m_LastSteps.size() - 1;
    if (i < m_FootRot.size())
        m_FootRot[i] = FootprintAngle(float(fromX - cellX), float(fromY - cellY));
    ShowMoveTiles(false);
    FireEvent("OnMove");
}

void CMapMinigame::UpdateMovement(float dt)
{
    if (!m_Moving || m_destinations.empty())
        return;
    if (!m_PlayerPanel.Lock())
        return;
    const float step = m_MoveSpeed * dt;
    const vec2 d{m_MoveDest.x - m_PlayerPos.x, m_MoveDest.y - m_PlayerPos.y};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // Moves a full step while at least that much is left; otherwise the figure lands exactly on
    // the target and cannot overshoot. A distance of 0 counts as arrival, which also keeps it out
    // of the division.
    if (distance >= step && distance > 0.0f) {
        m_PlayerPos = vec2{m_PlayerPos.x + d.x / distance * step, m_PlayerPos.y + d.y / distance * step};
        PlacePlayer(m_PlayerPos);
        return;
    }
    m_PlayerPos = m_MoveDest;
    PlacePlayer(m_PlayerPos);
    m_CurPos = vec2{float(MapWalkingMinigame::Trunc(m_MoveDest.x / m_cellWidth)),
                    float(MapWalkingMinigame::Trunc(m_MoveDest.y / m_cellHeight))};
    m_Moving = false;
    // Tested before the steps left, so arriving with the very last step still counts as reaching
    // the destination.
    if (m_CurPos.x == m_CurDest.x && m_CurPos.y == m_CurDest.y) {
        FireEvent("OnReachedPoint");
        if (std::shared_ptr<CMapMGDestination> reached = size_t(m_DestNum) < m_destinations.size()
                                                             ? m_destinations[size_t(m_DestNum)].lock()
                                                             : nullptr)
            reached->FireEvent("OnReachedPoint");
        // Raised after the events, so their handlers run while m_DestNum still names the
        // destination just reached.
        m_DestNum += 1;
        const bool more = size_t(m_DestNum) < m_destinations.size();
        if (more)
            m_CurDest = DestinationCell(size_t(m_DestNum));
        m_Returning = false;
        m_LastPos = m_MoveDest;
        m_StepsLeft = CellStepDistance(m_CurPos, m_CurDest);
        // The leg becomes permanent: the walk back takes its cells from m_LastSteps alone, so it
        // ends at the destination reached last.
        m_GoodSteps.insert(m_GoodSteps.end(), m_LastSteps.begin(), m_LastSteps.end());
        m_LastSteps.clear();
        ShowMoveTiles(more);
        if (!more)
            FinishGame();
        return;
    }
    // The m_Returning test is needed because each step back works out m_StepsLeft anew; with a
    // count above 0 the walk back would otherwise stop after one cell.
    if (m_StepsLeft >= 1 && !m_Returning) {
        ShowMoveTiles(true);
        return;
    }
    if (!m_LastSteps.empty()) {
        // The registered event of the walk back, once as it begins.
        if (!m_Returning)
            FireEvent("OnReturn");
        // Goes back one cell per arrival. On a leg from (0, 0) to (3, 0), steps to (1, 0), (1, 1)
        // and (2, 1) use up the 3 allowed, and the figure returns over (1, 1) and (1, 0) to (0,
        // 0). There the count is 3 again and the list empty, so the leg can be tried anew.
        const vec2 back = m_LastSteps.back();
        m_LastSteps.pop_back();
        m_Moving = true;
        m_Returning = true;
        m_MoveDest = CellCenter(back);
        m_CurPos = back;
        m_StepsLeft = CellStepDistance(m_CurPos, m_CurDest);
        return;
    }
    m_Returning = false;
    ShowMoveTiles(true);
}

void CMapMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    UpdateMovement(dt);
}

bool CMapMinigame::IsInFlight(float& remaining) const
{
    if (m_Moving) {
        remaining = kAtOnce;
        return true;
    }
    return CBaseMinigame::IsInFlight(remaining);
}

void CMapMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    // A walk back starts a new step whenever one ends, so several rounds may be needed. Without a
    // figure UpdateMovement returns with m_Moving still true, and the round limit ends the loop.
    for (int i = 0; m_Moving && i < MapWalkingMinigame::kFinishFlightRounds; ++i)
        UpdateMovement(kAtOnce);
}

// ---- the finish ---------------------------------------------------------------------------------------

void CMapMinigame::FinishGame()
{
    if (!IsActive())
        return;
    if (!m_destinations.empty()) {
        const vec2 last = DestinationCell(m_destinations.size() - 1);
        if (m_FieldsCountX != 0 && m_FieldsCountY != 0) {
            const vec2 centre{(last.x + 0.5f) * (GetWidth() / float(m_FieldsCountX)),
                              (last.y + 0.5f) * (GetHeight() / float(m_FieldsCountY))};
            // Without a figure the walk still ends there: the game is finished all the same.
            m_PlayerPos = centre;
            PlacePlayer(centre);
        }
        m_DestNum = int32_t(m_destinations.size());
        m_CurPos = m_CurDest = m_LastPos = last;
        m_StepsLeft = 0;
    }
    // Left set, this would let Update go on with a step that the finish has cut short.
    m_Moving = false;
    m_Returning = false;
    // A finished walk offers no step, as at the end of a walk by play: also a finish by the skip hides the
    // move tiles, which a board read back would not show.
    ShowMoveTiles(false);
    CBaseMinigame::FinishGame();
}

// The figure jumps to the last destination without walking, so the destinations' own
// OnReachedPoint events are not fired and no footprints are added.
void CMapMinigame::SolveOnSkip()
{
    if (IsActive())
        FinishGame();
}

void CMapMinigame::Reset()
{
    if (!IsActive() || m_destinations.empty() || !m_PlayerPanel.Lock())
        return;
    const vec2 start{float(MapWalkingMinigame::Trunc(m_StartPosition.x)),
                     float(MapWalkingMinigame::Trunc(m_StartPosition.y))};
    m_PlayerPos = CellCenter(start);
    PlacePlayer(m_PlayerPos);
    m_DestNum = 0;
    m_CurPos = start;
    m_CurDest = DestinationCell(0);
    m_LastPos = m_CurPos;
    m_StepsLeft = std::abs(MapWalkingMinigame::Trunc(m_CurDest.x - m_StartPosition.x)) +
                  std::abs(MapWalkingMinigame::Trunc(m_CurDest.y - m_StartPosition.y));
    // With both lists empty the trail shows no footprint. The turns in m_FootRot stay and are
    // overwritten as new steps reach their index.
    m_LastSteps.clear();
    m_GoodSteps.clear();
}

// ---- drawing ------------------------------------------------------------------------------------------

void CMapMinigame::PrepareRender()
{
    CBaseMinigame::PrepareRender();
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;
    // Takes one order number for the tiles and one more per step, ahead of the returns below. With
    // 3 steps and m_drawOrder at 10, RefreshDrawOrder gives the tiles 10 and the footprints 11 to
    // 13.
    m_drawOrder = renderer->NextDrawOrder();
    for (size_t i = 0; i < m_GoodSteps.size() + m_LastSteps.size(); ++i)
        renderer->NextDrawOrder();
    if (m_FieldsCountX < 1 || m_FieldsCountY < 1 || !GetHierarchy())
        return;
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (map->IsEditorMode()) {
        IZull* core = GetEngine();
        std::shared_ptr<CGfxRenderer> lines = core ? core->GetRenderer() : nullptr;
        if (!lines)
            return;
        const vec2 at = GetWorldPosition();
        const color green{0, 1, 0, 1}, blue{0, 0, 1, 1}, red{1, 0, 0, 1};
        for (int i = 0; i <= m_FieldsCountX; ++i)
            lines->DrawDebugLine(vec2{at.x + float(i) * m_cellWidth, at.y},
                                 vec2{at.x + float(i) * m_cellWidth, at.y + GetHeight()}, green);
        for (int j = 0; j <= m_FieldsCountY; ++j)
            lines->DrawDebugLine(vec2{at.x, at.y + float(j) * m_cellHeight},
                                 vec2{at.x + GetWidth(), at.y + float(j) * m_cellHeight}, green);
        auto cross = [&](const vec2& cell, const color& colour) {
            const vec2 a{at.x + (cell.x + 0.25f) * m_cellWidth, at.y + (cell.y + 0.25f) * m_cellHeight};
            const vec2 b{at.x + (cell.x + 0.75f) * m_cellWidth, at.y + (cell.y + 0.75f) * m_cellHeight};
            lines->DrawDebugLine(a, b, colour);
            lines->DrawDebugLine(vec2{a.x, b.y}, vec2{b.x, a.y}, colour);
        };
        CollectDestinations();
        for (size_t i = 0; i < m_destinations.size(); ++i)
            cross(DestinationCell(i), blue);
        cross(vec2{float(MapWalkingMinigame::Trunc(m_StartPosition.x)),
                   float(MapWalkingMinigame::Trunc(m_StartPosition.y))},
              red);
        return;
    }
    const size_t shown = ApplyTrailVisibility();
    size_t k = 0;
    for (const std::vector<vec2>* steps : {&m_GoodSteps, &m_LastSteps})
        for (const vec2& cell : *steps) {
            // Stops before m_footprints is indexed beyond what may show. k runs on from the good
            // steps into the current leg, which matches the index a click used to store the turn.
            if (k >= shown)
                return;
            const float angle = k < m_FootRot.size() ? m_FootRot[k] : 0.0f;
            m_footprints[k]->SetMatrix(
                MapWalkingMinigame::FootprintMatrix(angle, m_cellWidth, m_cellHeight, CellCenter(cell)));
            ++k;
        }
}

// An empty list is handled apart because its unsigned size less 1 would wrap round. A long trail
// keeps its oldest footprints: with 30 images, 40 steps show the first 29. The count returned does
// not depend on visibility, so PrepareRender goes on placing footprints that are hidden.
size_t CMapMinigame::ApplyTrailVisibility()
{
    // At most one fewer footprint than there are images shows, and none while the game is put away.
    const size_t shown =
        m_footprints.empty() ? 0 : std::min(m_footprints.size() - 1, m_GoodSteps.size() + m_LastSteps.size());
    const bool visible = IsVisibleInTree();
    for (size_t i = 0; i < m_footprints.size(); ++i)
        m_footprints[i]->SetVisible(visible && i < shown);
    return shown;
}

void CMapMinigame::UpdateGfxVisibility()
{
    // Shown or put away with its holder: the tiles and footprints follow, each only where it belongs.
    CBaseMinigame::UpdateGfxVisibility();
    const bool visible = IsVisibleInTree();
    for (size_t i = 0; i < 4; ++i)
        if (m_moveTiles[i])
            m_moveTiles[i]->SetVisible(visible && m_tileShown[i]);
    ApplyTrailVisibility();
}

void CMapMinigame::RefreshDrawOrder(bool changed)
{
    CBaseMinigame::RefreshDrawOrder(changed);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (map && map->IsEditorMode())
        return;
    for (const std::shared_ptr<IGfxImage2D>& tile : m_moveTiles)
        if (tile)
            tile->SetOrder(uint32_t(m_drawOrder));
    if (m_footprints.empty())
        return;
    // Images beyond the trail get numbers that PrepareRender did not take, but those images are
    // hidden.
    for (size_t i = 0; i < m_footprints.size(); ++i)
        m_footprints[i]->SetOrder(uint32_t(m_drawOrder + 1 + int(i)));
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMapMGDestination, 0)
{
    bind.Field("X", &CMapMGDestination::m_X);
    bind.Field("Y", &CMapMGDestination::m_Y);
    ActionList(bind, "OnReachedPoint");
}

TOVIK_IMPLEMENT_CLASS(CMapMinigame, 0)
{
    const char* imageFilter =
        "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
        "image formats (*.dds *.jpg *.jpeg *.png)";
    bind.Field("Fields Count X", &CMapMinigame::m_FieldsCountX);
    bind.Field("Fields Count Y", &CMapMinigame::m_FieldsCountY);
    bind.Field("Start Position", &CMapMinigame::m_StartPosition);
    // CollectDestinations finds this field by the same constant.
    bind.Add(MakeEventField("", MapWalkingMinigame::kDestinations), FIELD_EVENT_SLOT)
        .Values(&MapWalkingMinigame::MakeDestinationClassList);
    bind.Field("Player Panel", &CMapMinigame::m_PlayerPanel);
    bind.Field("Move Speed", &CMapMinigame::m_MoveSpeed);
    bind.Field("Move Tile Tex", &CMapMinigame::m_MoveTileTex, FIELD_FILE_NAME).FileFilter(imageFilter);
    bind.Field("Trail Tex", &CMapMinigame::m_TrailTex, FIELD_FILE_NAME).FileFilter(imageFilter);
    bind.Field("Trail Alpha Mode", &CMapMinigame::m_TrailAlphaMode, FIELD_EDITOR_40);
    bind.Field("Move Alpha Mode", &CMapMinigame::m_MoveAlphaMode, FIELD_EDITOR_40);
    // The fields from here to "Player Pos" hold the state of the walk, bound so that a saved game
    // can go on in the middle of a leg or of a walk back.
    bind.Field("Steps Left", &CMapMinigame::m_StepsLeft, FIELD_EDITOR_1);
    bind.Field("Cur Pos", &CMapMinigame::m_CurPos, FIELD_EDITOR_1);
    bind.Field("Cur Dest", &CMapMinigame::m_CurDest, FIELD_EDITOR_1);
    bind.Field("Last Steps", &CMapMinigame::m_LastSteps, FIELD_EDITOR_1);
    bind.Field("Good Steps", &CMapMinigame::m_GoodSteps, FIELD_EDITOR_1);
    bind.Field("Moving", &CMapMinigame::m_Moving, FIELD_EDITOR_1);
    bind.Field("Returning", &CMapMinigame::m_Returning, FIELD_EDITOR_1);
    bind.Field("Dest Num", &CMapMinigame::m_DestNum, FIELD_EDITOR_1);
    bind.Field("Move Dest", &CMapMinigame::m_MoveDest, FIELD_EDITOR_1);
    bind.Field("Last Pos", &CMapMinigame::m_LastPos, FIELD_EDITOR_1);
    bind.Field("Foot Rot", &CMapMinigame::m_FootRot, FIELD_EDITOR_1);
    bind.Field("Player Pos", &CMapMinigame::m_PlayerPos, FIELD_EDITOR_1);
    for (const char* event : {"OnReachedPoint", "OnMove", "OnReturn"})
        ActionList(bind, event);
}

} // namespace Tovik
