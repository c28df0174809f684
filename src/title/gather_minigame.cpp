// The gather minigame: the deal from the template tile, the drag that gathers and spoils, the range's growth
// and decay, the commit that removes tiles, the reset, and the binding block.
#include "title/gather_minigame.h"

#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "widgets/label_variants.h"

#include <string>

namespace Tovik {

namespace gather {

// Ties one tile colour to everything the code needs of it: the tag its tiles carry, the field name
// used in log lines, the member holding its count and the tint of its copies.
struct SColour {
    const char* tag;
    const char* field;
    // A pointer to member, read as this->*colour.count, so that one loop in DealTiles serves the
    // three count fields.
    int CGatherMinigame::*count;
    color look;
};

// The order here is the order of dealing, so m_tiles holds the reds first, then the greens, then
// the blues. GatherAround compares nothing but the tags, and the look is for display alone.
const SColour kColours[] = {
    {"red", "redTilesCount", &CGatherMinigame::m_redTilesCount, {1.0f, 0.0f, 0.0f, 1.0f}},
    {"green", "greenTilesCount", &CGatherMinigame::m_greenTilesCount, {0.0f, 1.0f, 0.0f, 1.0f}},
    {"blue", "blueTilesCount", &CGatherMinigame::m_blueTilesCount, {0.0f, 0.0f, 1.0f, 1.0f}},
};

float Distance(const vec2& a, const vec2& b)
{
    return vec2{a.x - b.x, a.y - b.y}.Length();
}

} // namespace gather

// ---- CGatherMinigameElement ---------------------------------------------------------------------------

CGatherMinigameElement::CGatherMinigameElement() : CTitlePanel(EGestures::TapAndDrag, kTitleCursorHand) {}
CGatherMinigameElement::~CGatherMinigameElement() = default;

// Measured across the panel's width only, so the range counts as a circle: a panel 100 wide at
// scale 1.5 reaches 75. With a radius of 0, GatherAround passes over each tile that does not lie
// at the very position of the dragged one.
float CGatherMinigameElement::RangeRadius()
{
    std::shared_ptr<CPanel> range = m_RangePanel.Lock();
    return range ? range->GetScale().x * range->GetWidth() * 0.5f : 0.0f;
}

// Both axes get the same scale, which keeps the range round and RangeRadius right for every
// direction. Without a range panel nothing happens.
void CGatherMinigameElement::SetRangeScale(float scale)
{
    if (std::shared_ptr<CPanel> range = m_RangePanel.Lock())
        range->SetScale({scale, scale});
}

void CGatherMinigameElement::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CGatherMinigame> owner = Owner<CGatherMinigame>();
    std::shared_ptr<CPanel> range = m_RangePanel.Lock();
    // Only the dragged tile goes on from here, and only while its range is larger than the
    // starting one; a range already at or below the start is left alone.
    if (!owner || !range || !m_dragged || !(owner->m_startingRange < range->GetScale().x))
        return;
    // The step is a fifth of the field, taken once a call and not scaled by dt: 0.05 takes 0.01
    // off the scale. The last step may end a little below the start: with a starting range of 1.0,
    // a scale of 1.005 goes to 0.995 and then stays.
    const float step = owner->m_decreaseRangeByTime / 5.0f;
    range->SetScale({range->GetScale().x - step, range->GetScale().y - step});
}

void CGatherMinigameElement::DragStart(SDragGestureEventInfo*)
{
    std::shared_ptr<CGatherMinigame> owner = Owner<CGatherMinigame>();
    // A gathered tile is out of play and cannot be picked up again before Reset.
    if (!owner || m_gathered)
        return;
    // This mark is what ties the later drag calls to a valid start: DragUpdate, DragEnd and
    // DragCancel do nothing without it, and the owner finds the dragged tile by it.
    m_dragged = true;
    if (std::shared_ptr<CPanel> range = m_RangePanel.Lock())
        range->SetVisible(true);
    owner->PlayNamedSound(*this, owner->m_DragStartSound);
}

void CGatherMinigameElement::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CGatherMinigame> owner = Owner<CGatherMinigame>();
    if (!owner || !m_dragged)
        return;
    // The base handler goes first, because the gathering and the pole test below both read this
    // tile's position.
    CWidget::DragUpdate(info);
    owner->GatherAround(*this);
    // Leaving the pole spoils the drag but does not end it: m_dragged stays set, so the player can
    // carry the tile back in and gather anew. If GatherAround has just spoiled the drag, a second
    // drop finds no more tiles to scatter and only sets the range again.
    if (!owner->IsInsidePole(GetPosition()))
        owner->DropPickedTiles();
}

void CGatherMinigameElement::DragEnd(SDragGestureEventInfo* info)
{
    std::shared_ptr<CGatherMinigame> owner = Owner<CGatherMinigame>();
    if (!owner || !m_dragged)
        return;
    // The release passes through the base handler but not through GatherAround, so it neither
    // gathers nor spoils; what the earlier updates picked is what gets committed.
    CWidget::DragUpdate(info);
    // Clears m_dragged as well, which is why this method does not.
    owner->CommitGather();
    owner->PlayNamedSound(*this, owner->m_DragEndSound);
}

void CGatherMinigameElement::DragCancel(SDragGestureEventInfo*)
{
    std::shared_ptr<CGatherMinigame> owner = Owner<CGatherMinigame>();
    if (owner && m_dragged)
        owner->PutDragBack();
}

// ---- CGatherMinigameOthers ----------------------------------------------------------------------------

CGatherMinigameOthers::CGatherMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CGatherMinigameOthers::~CGatherMinigameOthers() = default;

// ---- CGatherMinigame ----------------------------------------------------------------------------------

CGatherMinigame::CGatherMinigame() = default;
CGatherMinigame::~CGatherMinigame() = default;

// Lets go of the pieces before the base class detaches, and opens the set-up again so that the
// next start runs it in full.
void CGatherMinigame::DetachAll()
{
    m_tiles.clear();
    m_others.clear();
    m_setUp.Reset();
    CBaseMinigame::DetachAll();
}

void CGatherMinigame::InitGame()
{
    CollectOwnedPieces(m_tiles);
    CollectOwnedPieces(m_others);
    m_setUp.Reset();
    // Loaded after the deal: the tiles the save holds, a hidden one gathered and out of play. Taken up at
    // the set-up, which a game resumed from a save (saved while it ran, so it runs no start) goes through
    // as well as a start does.
    if (m_TilesDealt)
        for (const std::shared_ptr<CGatherMinigameElement>& tile : m_tiles) {
            // Being hidden is the only trace of a gathered tile after loading, as the three state
            // flags are not among the bound fields.
            tile->m_gathered = !tile->IsVisible();
            tile->m_picked = tile->m_dragged = false;
        }
}

// Gives an empty pointer when the tile, the parent or the owning hierarchy is missing, or when the
// clone is not of the tile class. The caller has to set the owner, tag, colour and place.
std::shared_ptr<CGatherMinigameElement>
CGatherMinigame::CloneTemplateTile(const std::shared_ptr<CGatherMinigameElement>& tile,
                                   const std::shared_ptr<CHierarchyObject>& parent)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!tile || !parent || !map)
        return nullptr;
    std::shared_ptr<CGatherMinigameElement> copy =
        CastByClassDescriptor<CGatherMinigameElement>(map->Clone(tile, parent));
    if (!copy)
        return nullptr;
    // A range panel inside the template has its copy inside the copy, found by its name.
    std::shared_ptr<CPanel> range = tile->m_RangePanel.Lock();
    // Only a range panel directly under the template is looked up in the copy. With its own panel
    // set, growing one tile's range leaves the ranges of the others as they are.
    if (range && range->GetParentObject() == tile)
        if (auto own = CastByClassDescriptor<CPanel>(copy->FindChild(range->GetName())))
            copy->m_RangePanel.SetObject(own);
    return copy;
}

// Without a pole the tile stays where it is. Other tiles are not looked at, so tiles may overlap.
void CGatherMinigame::PlaceAtRandom(CGatherMinigameElement& tile)
{
    std::shared_ptr<CPanel> pole = m_Pole.Lock();
    if (!pole)
        return;
    // The y fraction is drawn before the x one; swapping the two lines would change the board that
    // a given random sequence deals. With a pole at (100, 50) sized 400 by 300, fractions of 0.5
    // and then 0.25 put the tile at (200, 200).
    const float y = pole->GetPosition().y + BoardRandomFraction() * pole->GetHeight();
    const float x = pole->GetPosition().x + BoardRandomFraction() * pole->GetWidth();
    tile.SetPosition({x, y});
}

// Checks everything it needs before it changes anything, so a false return leaves m_tiles and the
// template untouched.
bool CGatherMinigame::DealTiles()
{
    // The first collected tile serves as the template. It is held here by its own shared pointer,
    // since the push_back calls below may move the vector's storage.
    std::shared_ptr<CGatherMinigameElement> tile = m_tiles.empty() ? nullptr : m_tiles.front();
    // Tested in order, so the log names the first thing missing; the range panel is asked for only
    // once there is a tile to ask.
    const char* missing = !tile                        ? "template tile"
                          : !tile->m_RangePanel.Lock() ? "\"Range panel\" of its template tile"
                          : !m_Pole.Lock()             ? "\"m_Pole\" panel"
                          : !m_Label_1.Lock()          ? "\"m_Label_1\" label"
                                                       : nullptr;
    if (missing) {
        TOVIK_LOG(this, LOG_ERROR, "CGatherMinigame::DealTiles", "'%s' has no %s; the game does not start",
                  GetName().c_str(), missing);
        return false;
    }
    auto self = std::static_pointer_cast<CHierarchyObject>(GetSelf());
    auto game = CastByClassDescriptor<CBaseMinigame>(GetSelf());
    for (const gather::SColour& colour : gather::kColours) {
        // A count of 0 or less deals none; a larger one than the screen holds is kept to the most.
        const int count = this->*colour.count <= 0
                              ? 0
                              : int(KeepFieldWithin(*this, "CGatherMinigame::DealTiles", colour.field,
                                                    this->*colour.count, 0, kMaxTilesOfAColour));
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<CGatherMinigameElement> copy = CloneTemplateTile(tile, self);
            // A failed copy is skipped and not tried again, so fewer tiles than the count may be
            // dealt. The label below shows the number really in play.
            if (!copy)
                continue;
            m_tiles.push_back(copy);
            copy->SetOwnerMinigame(game);
            copy->SetTag(colour.tag);
            copy->SetColor(colour.look);
            PlaceAtRandom(*copy);
            copy->SetRangeScale(m_startingRange);
        }
    }
    // A deal of no tile is warned of by the board's check.
    m_tiles.erase(m_tiles.begin());
    // The template was still at the front, as copies are added at the back, and it has just left
    // m_tiles. It must not stay on the board, or it would count as a tile to gather.
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        map->DeleteObject(tile);
    // Set only once the template is gone: from here on there is nothing to deal from, and a loaded
    // game must take up its tiles instead.
    m_TilesDealt = true;
    // Counted after the template was taken out: a lone template with counts of 3, 2 and 0 gives
    // "5". The label was found at the top of this method, so it is used here without another test.
    m_Label_1.Lock()->SetText(std::to_string(m_tiles.size()));
    return true;
}

void CGatherMinigame::OnGameStarted()
{
    // A resume keeps the board, and so does a game loaded after its deal (its set-up took up its tiles).
    if (!m_setUp.Begin() || m_TilesDealt)
        return;
    // Reset hides the range panels of the new tiles and finishes the game if none was dealt. After
    // a failed deal it is not called, and the game waits with its template.
    if (DealTiles())
        Reset();
}

// Stays silent while nothing has been dealt, so a start that failed in DealTiles gives its own
// error and not this warning as well.
void CGatherMinigame::CheckStartingBoard()
{
    // The tiles as they will be played, dealt at the start (whose reset then finishes a board of none) or
    // as a save left them.
    if (!m_TilesDealt || !m_tiles.empty())
        return;
    WarnStartsSolved(*this, "CGatherMinigame::CheckStartingBoard", gather::kColours[0].field,
                     "and the other colours' counts deal no tile, so nothing is left to gather");
}

// Tiles stay where they lie, with no new deal and no scattering. An empty board has to finish
// here, because CommitGather is reached only through a dragged tile.
void CGatherMinigame::Reset()
{
    // Every tile comes back into play, so that a board reset during play can still be won.
    for (const std::shared_ptr<CGatherMinigameElement>& tile : m_tiles) {
        tile->m_gathered = tile->m_picked = tile->m_dragged = false;
        tile->SetVisible(true);
        if (std::shared_ptr<CPanel> range = tile->m_RangePanel.Lock())
            range->SetVisible(false);
    }
    if (m_tiles.empty())
        FinishGame();
}

// A point on the pole's very edge counts as outside, so a tile dragged onto it already spoils the
// drag.
bool CGatherMinigame::IsInsidePole(const vec2& point)
{
    return IsStrictlyInside(point, m_Pole.Lock());
}

// Runs on every drag update over all the tiles still in play. The range is the outer limit for
// both colours: a tile beyond it is neither gathered nor able to spoil.
void CGatherMinigame::GatherAround(CGatherMinigameElement& dragged)
{
    for (const std::shared_ptr<CGatherMinigameElement>& tile : m_tiles) {
        if (tile.get() == &dragged || tile->m_gathered || tile->m_picked)
            continue;
        const float dist = gather::Distance(tile->GetPosition(), dragged.GetPosition());
        // The radius is read afresh for each tile, so a pick helps the tiles after it in the same
        // pass. Width 100 at scale 1.0 reaches 50; a pick adding 0.2 makes it 60, and a later tile
        // at 55 is picked too, while an earlier one at 55 waits for the next update.
        if (dist > dragged.RangeRadius())
            continue;
        if (tile->GetTag() == dragged.GetTag()) {
            tile->SetVisible(false);
            // Picked is a state between in play and gathered: CommitGather makes it final,
            // DropPickedTiles and PutDragBack undo it.
            tile->m_picked = true;
            if (std::shared_ptr<CPanel> range = dragged.m_RangePanel.Lock())
                range->SetScale({range->GetScale().x + m_increaseRangeOnPick,
                                 range->GetScale().y + m_increaseRangeOnPick});
        } else if (dist <= dragged.GetWidth() * 0.5f) {
            // Safe to call inside the loop, as it changes flags, places and scales but never the
            // vector. The pass then goes on with the starting range. For a dragged tile 32 wide
            // the limit is 16: another colour at 20 is left alone even when the range reaches it.
            DropPickedTiles();
        }
    }
}

// The dragged tile keeps its place and its m_dragged mark, so the same drag carries on with
// nothing gathered.
void CGatherMinigame::DropPickedTiles()
{
    for (const std::shared_ptr<CGatherMinigameElement>& tile : m_tiles) {
        if (tile->m_dragged)
            tile->SetRangeScale(m_startingRange);
        if (tile->m_picked) {
            tile->SetVisible(true);
            tile->m_picked = false;
            PlaceAtRandom(*tile);
        }
    }
}

// Unlike DropPickedTiles it ends the drag and scatters nothing. Picked tiles were only hidden,
// never moved, so showing them is enough to put them back.
void CGatherMinigame::PutDragBack()
{
    for (const std::shared_ptr<CGatherMinigameElement>& tile : m_tiles) {
        if (tile->m_dragged) {
            tile->m_dragged = false;
            tile->SetRangeScale(m_startingRange);
            if (std::shared_ptr<CPanel> range = tile->m_RangePanel.Lock())
                range->SetVisible(false);
        }
        if (tile->m_picked) {
            tile->m_picked = false;
            tile->SetVisible(true);
        }
    }
}

// The dragged tile counts as gathered itself, so a tile released alone also leaves the board, and
// the last one of a colour can be cleared.
void CGatherMinigame::CommitGather()
{
    bool allGathered = true;
    for (const std::shared_ptr<CGatherMinigameElement>& tile : m_tiles) {
        if (tile->m_dragged) {
            tile->m_dragged = false;
            tile->SetVisible(false);
            tile->m_gathered = true;
            if (std::shared_ptr<CPanel> range = tile->m_RangePanel.Lock())
                range->SetVisible(false);
        }
        if (tile->m_picked) {
            tile->m_picked = false;
            tile->m_gathered = true;
        }
        // Taken after this tile's flags are settled, so the present drag counts: of 5 tiles with 3
        // gathered before, a drag that picks one more completes the board.
        allGathered = allGathered && tile->m_gathered;
    }
    // Called after the loop, when no tile is left marked as dragged or picked.
    if (allGathered)
        FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CGatherMinigameElement, 0)
{
    bind.Field("Range panel", &CGatherMinigameElement::m_RangePanel);
}

TOVIK_IMPLEMENT_CLASS(CGatherMinigameOthers, 0) {}

TOVIK_IMPLEMENT_CLASS(CGatherMinigame, 0)
{
    bind.Field("Light sound", &CGatherMinigame::m_LightSound);
    bind.Field("Drag start sound", &CGatherMinigame::m_DragStartSound);
    bind.Field("Drag end sound", &CGatherMinigame::m_DragEndSound);
    bind.Field("not used sound", &CGatherMinigame::m_NotUsedSound);
    bind.Field("m_Label_1", &CGatherMinigame::m_Label_1);
    bind.Field("m_Label_2", &CGatherMinigame::m_Label_2);
    bind.Field("m_Label_3", &CGatherMinigame::m_Label_3);
    bind.Field("m_Label_4", &CGatherMinigame::m_Label_4);
    bind.Field("decreaseRangeByTime", &CGatherMinigame::m_decreaseRangeByTime);
    bind.Field("increaseRangeOnPick", &CGatherMinigame::m_increaseRangeOnPick);
    bind.Field("startingRange", &CGatherMinigame::m_startingRange);
    bind.Field("m_Pole", &CGatherMinigame::m_Pole);
    // These three names are repeated in kColours for the log lines; a renamed field has to change
    // in both places.
    bind.Field("redTilesCount", &CGatherMinigame::m_redTilesCount);
    bind.Field("greenTilesCount", &CGatherMinigame::m_greenTilesCount);
    bind.Field("blueTilesCount", &CGatherMinigame::m_blueTilesCount);
    // Bound so that it is saved along with the tiles; InitGame and OnGameStarted read it to tell a
    // dealt board from one that still holds its template.
    bind.Field("Tiles dealt", &CGatherMinigame::m_TilesDealt);
}

} // namespace Tovik
