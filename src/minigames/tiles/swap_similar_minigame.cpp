// The swap similar minigame: the editor's board builder, collecting the tiles, the first start's solution,
// markers and mix, similarity by distance and features, exchanges by taps and drags with their glides, the
// win test, the skip and reset, and the binding block.
#include "minigames/tiles/swap_similar_minigame.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace SwapSimilar {

const std::string kMarkerName = "IsSimilarFX";
const std::string kElementClass = "CSwapSimilarMGElement";
// Bounds of what the fields may ask, so a mistyped value cannot build a huge board or loop for ever.
constexpr uint32_t kMaxFeatures = 64;
constexpr uint32_t kMaxSide = 64;
constexpr uint32_t kMaxShuffleSteps = 100000;

} // namespace SwapSimilar

// ---- CSwapSimilarMGElement --------------------------------------------------------------------------------

CSwapSimilarMGElement::CSwapSimilarMGElement() = default;
CSwapSimilarMGElement::~CSwapSimilarMGElement() = default;

// An index past the end reads as -1 for any tile, so two tiles that both lacked a feature would
// pass as sharing it. The resizes in BuildBoard, InitGame and the two OnPropertyChanged methods
// keep the lists as long as the loop in IsSimilar runs.
int32_t CSwapSimilarMGElement::FeatureAt(uint32_t index) const
{
    return index < m_Features.size() ? m_Features[index] : -1;
}

// Drops a selection made by taps, so that the next tap after the drag starts a new one.
void CSwapSimilarMGElement::ShowDragEffects(CSwapSimilarMinigame& owner)
{
    owner.HideSimilarEffects();
    owner.SetSelected(nullptr);
    owner.ShowSimilarEffects(SelfTile());
}

void CSwapSimilarMGElement::HideDragEffects(CSwapSimilarMinigame& owner)
{
    owner.HideSimilarEffects();
}

void CSwapSimilarMGElement::PrepareRender()
{
    CPanel::PrepareRender();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!map || !map->IsEditorMode())
        return;
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    if (renderer) {
        // The first four feature values in the tile's corners.
        const vec2 corners[4] = {{5.0f, 5.0f},
                                 {GetWidth() - 5.0f, 5.0f},
                                 {5.0f, GetHeight() - 5.0f},
                                 {GetWidth() - 5.0f, GetHeight() - 5.0f}};
        for (size_t i = 0; i < 4 && i < m_Features.size(); ++i)
            renderer->DrawDebugTextCentered(LocalToWorld(corners[i], true), std::to_string(m_Features[i]),
                                            color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    if (m_ShowNeighbourDistance) {
        // The ellipse of one cell's distance around the tile.
        std::vector<vec2> points;
        for (int k = 0; k < 20; ++k) {
            // Twenty steps of 18 degrees: point 0 lies at (width, 0) and point 5 at (0, height),
            // up to rounding. The radii are the tile's own size and not the owner's distance
            // limit, so the outline does not follow that field.
            const float a = float(k) * 6.2831855f / 20.0f;
            points.push_back(vec2{std::cos(a) * GetWidth(), std::sin(a) * GetHeight()});
        }
        DrawTileOutline(*this, points);
    }
}

void CSwapSimilarMGElement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    std::shared_ptr<CSwapSimilarMinigame> owner = GetOwnerGame();
    // The length follows the owner's feature count, not the edit: with a count of 3, a list of
    // five loses its last two values and a list of one gains two zeros.
    if (field && field->GetName() == "Features" && owner)
        m_Features.resize(std::min(owner->m_ElementFeatures, SwapSimilar::kMaxFeatures), 0);
}

void CSwapSimilarMGElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CSwapSimilarMinigame> owner = ActiveOwner();
    if (!owner || (kind != kClickLeft && kind != kClickTouch))
        return;
    std::shared_ptr<CSwapSimilarMGElement> self = SelfTile();
    std::shared_ptr<CSwapSimilarMGElement> selected = owner->GetSelected();
    // Runs before the cases are told apart, since all three need the old markers gone and the stop
    // does not depend on the selection.
    owner->HideSimilarEffects();
    if (selected == self) {
        owner->SetSelected(nullptr);
    } else if (selected && owner->IsSimilar(self, selected)) {
        owner->TrySwap(self, selected);
        owner->SetSelected(nullptr);
    } else {
        // A tapped tile that may not trade with the selected one becomes the new selection instead
        // of being refused.
        owner->SetSelected(self);
        owner->ShowSimilarEffects(self);
    }
}

// ---- CSwapSimilarMinigame ---------------------------------------------------------------------------------

CSwapSimilarMinigame::CSwapSimilarMinigame() = default;
CSwapSimilarMinigame::~CSwapSimilarMinigame() = default;

void CSwapSimilarMinigame::BuildBoard()
{
    const char* where = "CSwapSimilarMinigame::BuildBoard";
    const uint32_t features = uint32_t(
        KeepFieldWithin(*this, where, "Element features", m_ElementFeatures, 0, SwapSimilar::kMaxFeatures));
    // Present values are kept and added ones start at 0. With a count above 0, freshly made tiles
    // therefore share their features and can trade wherever the distance allows, until their
    // values are edited.
    ResizeBoard(where, m_BoardRows, m_BoardColumns, SwapSimilar::kMaxSide, SwapSimilar::kElementClass,
                "SwapSimilarElement_", m_ElementTileSize,
                [features](CSwapSimilarMGElement& element) { element.m_Features.resize(features, 0); });
}

void CSwapSimilarMinigame::InitGame()
{
    const uint32_t features =
        uint32_t(KeepFieldWithin(*this, "CSwapSimilarMinigame::InitGame", "Element features",
                                 m_ElementFeatures, 0, SwapSimilar::kMaxFeatures));
    // The collected tiles may carry lists of another length than the field now asks for, so they
    // are resized before IsSimilar reads them.
    CollectTiles(m_BoardRows, m_BoardColumns,
                 [features](CSwapSimilarMGElement& element) { element.m_Features.resize(features, 0); });
}

void CSwapSimilarMinigame::OnGameStarted()
{
    // The solution is taken, the markers made and the board mixed on the game's first start only
    // ("FirstTimeStarted" is saved with it): a start after a pause or a load resumes the board.
    if (!GetFirstTimeStarted())
        return;
    std::shared_ptr<CParticleEffect2D> effect = m_IsSimilarFX.Lock();
    for (const ElementPtr& element : m_grid.tiles) {
        if (!element)
            continue;
        AddMarkerCopy(effect, element, SwapSimilar::kMarkerName);
        // Has to be recorded before Shuffle: a tile standing at (50, 0) and mixed to (100, 0)
        // still has (50, 0) as its goal.
        element->m_CorrectLocation = element->GetPosition();
    }
    Shuffle();
}

// The field's number is passed on with no step taken off: 100 asks for 100 steps, where the swap
// neighbours game asks for 99.
void CSwapSimilarMinigame::Shuffle()
{
    const uint32_t steps = uint32_t(KeepFieldWithin(*this, "CSwapSimilarMinigame::Shuffle", "Shuffle steps",
                                                    m_ShuffleSteps, 0, SwapSimilar::kMaxShuffleSteps));
    // A board no exchange leaves unsolved is warned of by the board's check.
    m_grid.ShuffleUnsolved(steps, [this] { return IsSolved(); });
}

// Counts the distance in cells by dividing each axis by its own tile size. With 50 by 40 tiles,
// (0, 0) to (50, 40) is about 1.41 and (0, 0) to (100, 0) is 2. A size under 1 on either axis,
// zero included, is not divided by; it yields 10000, which refuses the pair under any smaller
// limit.
float CSwapSimilarMinigame::CellDistance(const vec2& p, const vec2& q) const
{
    if (m_ElementTileSize.x < 1.0f || m_ElementTileSize.y < 1.0f)
        return 10000.0f;
    const float dx = (q.x - p.x) / m_ElementTileSize.x, dy = (q.y - p.y) / m_ElementTileSize.y;
    return std::sqrt(dx * dx + dy * dy);
}

void CSwapSimilarMinigame::CheckStartingBoard()
{
    // The board as it will be played, mixed at its start or as a save left it: solved before any exchange,
    // or with no two tiles that may trade places.
    constexpr const char* kWhere = "CSwapSimilarMinigame::CheckStartingBoard";
    size_t tiles = 0;
    for (const ElementPtr& element : m_grid.tiles)
        tiles += element ? 1 : 0;
    if (tiles == 0)
        return;
    if (IsSolved()) {
        WarnStartsSolved(*this, kWhere, "Element features",
                         "of the tiles: no exchange of tiles leaves the board unsolved");
        return;
    }
    if (!m_grid.PlacesAreHomes(false)) {
        WarnTakesNoMove(*this, kWhere, "Correct location",
                        "of some tile is a place where no tile stands, so no exchange brings the board to "
                        "its solution");
        return;
    }
    // No distance is below zero, so a negative limit refuses all pairs. Caught here, it gets a
    // message of its own instead of the one about shared features below.
    if (m_MaxDistToNeighbour < 0.0f) {
        WarnTakesNoMove(*this, kWhere, "Max Dist to Neighbour",
                        StringPrintf("%g lets no two tiles trade places", double(m_MaxDistToNeighbour)));
        return;
    }
    // One pair that may trade is enough to end the check. Empty cells and a tile paired with
    // itself need no test here, because IsSimilar refuses them. On a full 64 by 64 board without a
    // fitting pair the search takes about 16.8 million calls.
    for (const ElementPtr& a : m_grid.tiles)
        for (const ElementPtr& b : m_grid.tiles)
            if (IsSimilar(a, b))
                return;
    // With a count of 0 the loop in IsSimilar has nothing to compare, so no pair can pass whatever
    // the distance.
    if (m_ElementFeatures == 0)
        WarnTakesNoMove(*this, kWhere, "Element features", "0 gives the tiles no feature to share");
    else
        WarnTakesNoMove(*this, kWhere, "Max Dist to Neighbour",
                        StringPrintf("%g brings no two tiles of a shared feature together",
                                     double(m_MaxDistToNeighbour)));
}

bool CSwapSimilarMinigame::IsSimilar(const ElementPtr& a, const ElementPtr& b) const
{
    if (!a || !b || a == b || a->Glide().moving || b->Glide().moving)
        return false;
    // The limit is inclusive: at 1 a tile directly beside passes and a diagonal one, at about
    // 1.41, does not; at 1.5 both pass.
    if (CellDistance(a->Glide().resting, b->Glide().resting) > m_MaxDistToNeighbour)
        return false;
    // One equal value at the same index is enough: {1, 2} and {3, 2} match at index 1, while {1,
    // 2} and {2, 1} share nothing. The second bound is the cap on the lists, so a larger field
    // value does not run the loop past their ends.
    for (uint32_t k = 0; k < m_ElementFeatures && k < SwapSimilar::kMaxFeatures; ++k)
        if (a->FeatureAt(k) == b->FeatureAt(k))
            return true;
    return false;
}

bool CSwapSimilarMinigame::IsSolved() const
{
    return m_grid.AllCorrect(false);
}

// Repeats the similarity test for callers that have not made it; false means that nothing was
// exchanged. Whether the tiles glide is up to m_AnimateMove.
bool CSwapSimilarMinigame::TrySwap(const ElementPtr& a, const ElementPtr& b)
{
    if (!IsSimilar(a, b))
        return false;
    ExchangeTiles(a, b, m_AnimateMove, m_MoveSpeed);
    return true;
}

CSwapSimilarMinigame::ElementPtr CSwapSimilarMinigame::FindElementAt(const vec2& point) const
{
    return m_grid.FindAt(point, false);
}

// The tile itself gets no marker, since IsSimilar refuses a tile paired with itself. A tile still
// gliding lights nothing.
void CSwapSimilarMinigame::ShowSimilarEffects(const ElementPtr& element)
{
    for (const ElementPtr& other : m_grid.tiles)
        if (IsSimilar(element, other))
            ShowMarkers(other, SwapSimilar::kMarkerName, 13);
}

void CSwapSimilarMinigame::HideSimilarEffects()
{
    StopMarkers(GetSelfObject(), SwapSimilar::kMarkerName);
}

void CSwapSimilarMinigame::SolveOnSkip()
{
    HideSimilarEffects();
    SolveBoardOnSkip();
}

void CSwapSimilarMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Element features") {
        // Applied to the tiles at once, without a rebuild: going from 3 to 2 drops the third
        // value, and going back to 3 brings it back as 0.
        const uint32_t features = std::min(m_ElementFeatures, SwapSimilar::kMaxFeatures);
        for (const ElementPtr& element : m_grid.tiles)
            if (element)
                element->m_Features.resize(features, 0);
    } else if (name == "Board Columns" || name == "Board Rows") {
        BuildBoard();
    } else if (name == "Element Tile Size") {
        m_grid.Relayout(m_ElementTileSize);
    }
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSwapSimilarMGElement, 0)
{
    bind.Field("Features", &CSwapSimilarMGElement::m_Features);
    bind.Field("Show Neighbour Distance", &CSwapSimilarMGElement::m_ShowNeighbourDistance);
    bind.Field("Correct location", &CSwapSimilarMGElement::m_CorrectLocation, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CSwapSimilarMinigame, 0)
{
    // The game's OnPropertyChanged compares this exact spelling; changed here alone, the tiles'
    // lists would no longer follow an edit of the count.
    bind.Field("Element features", &CSwapSimilarMinigame::m_ElementFeatures);
    bind.Field("Element Tile Size", &CSwapSimilarMinigame::m_ElementTileSize);
    bind.Field("Board Columns", &CSwapSimilarMinigame::m_BoardColumns);
    bind.Field("Board Rows", &CSwapSimilarMinigame::m_BoardRows);
    // Counted in cells and not in scene units, since CellDistance divides by the tile size.
    bind.Field("Max Dist to Neighbour", &CSwapSimilarMinigame::m_MaxDistToNeighbour);
    bind.Field("Shuffle steps", &CSwapSimilarMinigame::m_ShuffleSteps);
    bind.Field("Animate Move", &CSwapSimilarMinigame::m_AnimateMove);
    bind.Field("Move Speed", &CSwapSimilarMinigame::m_MoveSpeed);
    bind.Field("Is Similar FX", &CSwapSimilarMinigame::m_IsSimilarFX).FileFilter("Effect (*.tovikeffect)");
    bind.Field("Select Sound", &CSwapSimilarMinigame::m_SelectSound);
    bind.Field("Swap Sound", &CSwapSimilarMinigame::m_SwapSound);
}

} // namespace Tovik
