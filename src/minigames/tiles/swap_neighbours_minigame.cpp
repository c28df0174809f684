// The swap neighbours minigame: the editor's board builder, collecting the tiles, the first start's
// solution, markers and mix, the neighbourhood test, exchanges by taps and drags with their glides, the
// markers of the selected tile and its neighbours, the win test, the skip and reset, and the binding block.
#include "minigames/tiles/swap_neighbours_minigame.h"

#include "effects/particle_effect.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace SwapNeighbours {

// OnGameStarted makes the markers under this name and the next, and the show and stop calls look
// for the same names. They differ so that the selected tile's marker can be stopped apart from its
// neighbours'.
const std::string kNeighbourMarker = "NeighbourhoodElementEffect";
const std::string kSelectedMarker = "SelectedElementEffect";
const std::string kElementClass = "CSwapNeighboursMGElement";
// Bounds of what the fields may ask, so a mistyped value cannot build a huge board or loop for ever.
constexpr uint32_t kMaxSide = 64;
constexpr uint32_t kMaxShuffleSteps = 100000;

} // namespace SwapNeighbours

// ---- CSwapNeighboursMGElement -----------------------------------------------------------------------------

CSwapNeighboursMGElement::CSwapNeighboursMGElement() = default;
CSwapNeighboursMGElement::~CSwapNeighboursMGElement() = default;

// A drag takes over from a selection made by taps: the selection is dropped so that a later tap
// cannot pair with it, and the neighbours of the dragged tile light up instead.
void CSwapNeighboursMGElement::ShowDragEffects(CSwapNeighboursMinigame& owner)
{
    owner.HideSelectedEffect();
    owner.HideNeighbourEffects();
    owner.SetSelected(nullptr);
    owner.ShowNeighbourEffects(SelfTile());
}

void CSwapNeighboursMGElement::HideDragEffects(CSwapNeighboursMinigame& owner)
{
    owner.HideNeighbourEffects();
}

void CSwapNeighboursMGElement::PrepareRender()
{
    CPanel::PrepareRender();
    std::shared_ptr<CSwapNeighboursMinigame> owner = GetOwnerGame();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!owner || !map || !map->IsEditorMode() || !m_ShowNeighbourhoodArea)
        return;
    // The neighbourhood box around the tile.
    const float hx = owner->m_ElementSize.x / 2.0f, hy = owner->m_ElementSize.y / 2.0f;
    DrawTileOutline(*this, {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
}

// Two taps make an exchange. Tapping A selects it; then tapping A again drops the selection,
// tapping an adjacent B trades the two, and tapping a tile C further off moves the selection to C.
// Without an active owner, or for other kinds of click, just the panel's own handling runs.
void CSwapNeighboursMGElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CSwapNeighboursMinigame> owner = ActiveOwner();
    if (!owner || (kind != kClickLeft && kind != kClickTouch))
        return;
    std::shared_ptr<CSwapNeighboursMGElement> self = SelfTile();
    std::shared_ptr<CSwapNeighboursMGElement> selected = owner->GetSelected();
    if (selected == self) {
        owner->HideNeighbourEffects();
        owner->HideSelectedEffect();
        owner->SetSelected(nullptr);
    } else if (selected && owner->IsNeighbour(self, selected)) {
        owner->TrySwap(self, selected);
        owner->HideNeighbourEffects();
        owner->HideSelectedEffect();
        owner->SetSelected(nullptr);
    } else {
        // The old marker is stopped while the owner still holds the old selection. A tile tapped
        // in mid-glide can be selected too, but it lights no neighbours, because IsNeighbour
        // refuses moving tiles.
        owner->HideSelectedEffect();
        owner->HideNeighbourEffects();
        owner->SetSelected(self);
        owner->ShowNeighbourEffects(self);
        owner->ShowSelectedEffect(self);
    }
}

// ---- CSwapNeighboursMinigame ------------------------------------------------------------------------------

CSwapNeighboursMinigame::CSwapNeighboursMinigame() = default;
CSwapNeighboursMinigame::~CSwapNeighboursMinigame() = default;

void CSwapNeighboursMinigame::BuildBoard()
{
    ResizeBoard("CSwapNeighboursMinigame::BuildBoard", m_BoardRows, m_BoardColumns, SwapNeighbours::kMaxSide,
                SwapNeighbours::kElementClass, "SwapNeighboursElement_", m_ElementSize,
                [](CSwapNeighboursMGElement&) {});
}

void CSwapNeighboursMinigame::InitGame()
{
    CollectTiles(m_BoardRows, m_BoardColumns, [](CSwapNeighboursMGElement&) {});
}

void CSwapNeighboursMinigame::OnGameStarted()
{
    // The solution is taken, the markers made and the board mixed on the game's first start only
    // ("FirstTimeStarted" is saved with it): a start after a pause or a load resumes the board.
    if (!GetFirstTimeStarted())
        return;
    std::shared_ptr<CParticleEffect2D> neighbour = m_NeighbourParticleEffect.Lock();
    std::shared_ptr<CParticleEffect2D> selected = m_SelectedElementParticleEffect.Lock();
    for (const ElementPtr& element : m_grid.tiles) {
        if (!element)
            continue;
        AddMarkerCopy(neighbour, element, SwapNeighbours::kNeighbourMarker);
        AddMarkerCopy(selected, element, SwapNeighbours::kSelectedMarker);
        // The place where the tile stands now becomes its goal, replacing what the field held.
        // This has to come before Shuffle, or the mixed board would be recorded as the solution.
        element->m_CorrectLocation = element->GetPosition();
    }
    Shuffle();
}

// The test for zero guards an unsigned subtraction: 0 - 1 would wrap to 4294967295 steps. IsSolved
// is handed over as the test that tells whether a mix has ended on the solution.
void CSwapNeighboursMinigame::Shuffle()
{
    // The step count starts at one: 0 and 1 both mix nothing, 100 makes 99 exchanges.
    const uint32_t steps =
        uint32_t(KeepFieldWithin(*this, "CSwapNeighboursMinigame::Shuffle", "Number of shuffle steps",
                                 m_NumberOfShuffleSteps, 0, SwapNeighbours::kMaxShuffleSteps));
    // A board no exchange leaves unsolved is warned of by the board's check.
    m_grid.ShuffleUnsolved(steps > 0 ? steps - 1 : 0, [this] { return IsSolved(); });
}

// Gives at most one warning. Exchanges just permute the places in use, so a goal where no tile
// stands stays out of reach however the board is played. A board without tiles is passed over in
// silence.
void CSwapNeighboursMinigame::CheckStartingBoard()
{
    // The board as it will be played, mixed at its start or as a save left it: solved before any exchange.
    bool any = false;
    for (const ElementPtr& element : m_grid.tiles)
        any = any || element;
    if (!any)
        return;
    if (IsSolved())
        WarnStartsSolved(*this, "CSwapNeighboursMinigame::CheckStartingBoard", "Correct location",
                         "of the tiles: no exchange of tiles leaves the board unsolved");
    else if (!m_grid.PlacesAreHomes(true))
        WarnTakesNoMove(*this, "CSwapNeighboursMinigame::CheckStartingBoard", "Correct location",
                        "of some tile is a place where no tile stands, so no exchange brings the board to "
                        "its solution");
}

// Measures between the resting places and gives the same answer for (a, b) and (b, a). Null, a
// tile paired with itself and a tile still gliding are refused.
bool CSwapNeighboursMinigame::IsNeighbour(const ElementPtr& a, const ElementPtr& b) const
{
    if (!a || !b || a == b || a->Glide().moving || b->Glide().moving)
        return false;
    const float dx = std::fabs(a->Glide().resting.x - b->Glide().resting.x);
    const float dy = std::fabs(a->Glide().resting.y - b->Glide().resting.y);
    const float w = m_neighbourhood * m_ElementSize.x, h = m_neighbourhood * m_ElementSize.y;
    // The strict comparison with the cell's diagonal shuts out diagonal tiles. With 50 by 50 cells
    // the reach is 50 on both axes and the diagonal about 70.71. A tile directly beside has
    // distance 50 and passes; a diagonal one has 70.71, which is not less than the limit, and
    // fails; one two cells away already fails at dx 100.
    return dx <= w && dy <= h && std::sqrt(dx * dx + dy * dy) < std::sqrt(w * w + h * h);
}

bool CSwapNeighboursMinigame::IsSolved() const
{
    return m_grid.AllCorrect(true);
}

// Tests the pair itself, so a caller that skipped IsNeighbour cannot trade distant or moving
// tiles. False means that nothing was exchanged.
bool CSwapNeighboursMinigame::TrySwap(const ElementPtr& a, const ElementPtr& b)
{
    if (!IsNeighbour(a, b))
        return false;
    ExchangeTiles(a, b, true, m_MoveSpeed);
    return true;
}

CSwapNeighboursMinigame::ElementPtr CSwapNeighboursMinigame::FindElementAt(const vec2& point) const
{
    return m_grid.FindAt(point, true);
}

// On a full 3 by 3 board at rest the centre tile lights four others, an edge tile three and a
// corner tile two. Empty cells and a null element light nothing, since IsNeighbour refuses null.
void CSwapNeighboursMinigame::ShowNeighbourEffects(const ElementPtr& element)
{
    for (const ElementPtr& other : m_grid.tiles)
        if (other != element && IsNeighbour(element, other))
            ShowMarkers(other, SwapNeighbours::kNeighbourMarker, 13);
}

// Works from the game object, so the caller need not know which tiles were lit. That matters after
// a swap, when IsNeighbour would give other answers than it did when the markers were shown.
void CSwapNeighboursMinigame::HideNeighbourEffects()
{
    StopMarkers(GetSelfObject(), SwapNeighbours::kNeighbourMarker);
}

void CSwapNeighboursMinigame::ShowSelectedEffect(const ElementPtr& element)
{
    if (element)
        ShowMarkers(element, SwapNeighbours::kSelectedMarker, 7);
}

// Finds its tile through m_selected, so it has to run before the selection is changed or cleared.
// With no selection it does nothing.
void CSwapNeighboursMinigame::HideSelectedEffect()
{
    if (m_selected)
        StopMarkers(m_selected, SwapNeighbours::kSelectedMarker);
}

void CSwapNeighboursMinigame::SolveOnSkip()
{
    HideNeighbourEffects();
    HideSelectedEffect();
    SolveBoardOnSkip();
}

void CSwapNeighboursMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // New counts rebuild the board, while a new size just lays out the present tiles again. The
    // names compared are those bound at the end of the file, letter for letter: renaming a field
    // in one place alone would end the update without an error.
    if (name == "Board Columns" || name == "Board Rows")
        BuildBoard();
    else if (name == "Element Size")
        m_grid.Relayout(m_ElementSize);
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSwapNeighboursMGElement, 0)
{
    bind.Field("Show Neighbourhood Area", &CSwapNeighboursMGElement::m_ShowNeighbourhoodArea);
    // A value set before the first start is replaced by the tile's place on the board at that
    // moment.
    bind.Field("Correct location", &CSwapNeighboursMGElement::m_CorrectLocation, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CSwapNeighboursMinigame, 0)
{
    bind.Field("Move Speed", &CSwapNeighboursMinigame::m_MoveSpeed);
    bind.Field("Board Columns", &CSwapNeighboursMinigame::m_BoardColumns);
    bind.Field("Board Rows", &CSwapNeighboursMinigame::m_BoardRows);
    bind.Field("Element Size", &CSwapNeighboursMinigame::m_ElementSize);
    bind.Field("Number of shuffle steps", &CSwapNeighboursMinigame::m_NumberOfShuffleSteps);
    bind.Field("Selected Element Particle Effect", &CSwapNeighboursMinigame::m_SelectedElementParticleEffect)
        .FileFilter("Effect (*.tovikeffect)");
    bind.Field("Neighbour Particle Effect", &CSwapNeighboursMinigame::m_NeighbourParticleEffect)
        .FileFilter("Effect (*.tovikeffect)");
    bind.Field("Select Sound", &CSwapNeighboursMinigame::m_SelectSound);
    bind.Field("Swap Sound", &CSwapNeighboursMinigame::m_SwapSound);
}

} // namespace Tovik
