// The cables minigame: the cable (its rope stretched between its plugs, its check, its target cells), the
// plug (carried by drag or grab, handing the player the plug a swap displaces, the "Hand" cursor), and the
// board (built at the first load: shuffled symbols, symbol panels, scattered plugs and ropes; the drop,
// swap and return rules; the solution check; the symbol row; the skip; the editor's grid), with the
// binding blocks.
#include "minigames/mirrors/cables_minigame.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/mirrors/physics_cable_object.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "scenario/base_scene_2d.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace CablesMinigame {
namespace {
// PostLoad looks for a child of this name and creates it if there is none; plugs and cords are
// made under it.
constexpr const char* kRootName = "CONNECTORS_ROOT";
// The binding of the field and the lookup in CollectLinks both use this name, so they have to
// change together.
constexpr const char* kLinks = "Links";
constexpr const char* kHandCursor = "Hand";
constexpr const char* kPlugTexture = "_whitetex.png";
// The rope of every cable: its widget's first width, its points, passes and link levels.
constexpr float kCordLength = 600.0f;
constexpr int32_t kCordSegments = 20, kCordIterations = 3, kCordLevels = 3;
// Letting a rope settle before play: that many steps of that many seconds.
constexpr int32_t kSettleSteps = 100;
// Together with the step count this makes 100 * 0.1 = 10 simulated seconds for each cord.
constexpr float kSettleStep = 0.1f;
// After this many random picks PlaceConnector stops guessing and takes the first free cell, so a
// full board cannot hold it in a loop.
constexpr int kPlacementTries = 50;
// A grab record's end kind that means the grab was given up.
constexpr int kGrabGivenUp = 1;

std::shared_ptr<CBaseScene2D> SceneOf(const CHierarchyObject& object)
{
    // Null when there is no 2D scene; ToScreen and ToScene then return the point unchanged.
    return CastByClassDescriptor<CBaseScene2D>(object.GetScene());
}

vec2 ToScreen(const std::shared_ptr<CBaseScene2D>& scene, const vec2& point)
{
    return scene ? scene->SceneToScreen(point) : point;
}

vec2 ToScene(const std::shared_ptr<CBaseScene2D>& scene, const vec2& point)
{
    return scene ? scene->ScreenToScene(point) : point;
}

void RaiseToLast(CHierarchyObject& object)
{
    // Repeats until MoveDown reports that the object could not go further.
    while (object.MoveDown()) {
    }
}

void SinkToFirst(CHierarchyObject& object)
{
    while (object.MoveUp()) {
    }
}

// A cell coordinate from a board coordinate: truncated toward zero, none (-1) when the cell size has none
// or the point lies too far out for an int.
int32_t CellOf(float coordinate, float cellSize)
{
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(cellSize > 0.0f))
        return -1;
    const float cells = coordinate / cellSize;
    // This also catches infinity and NaN, whose conversion to an integer would be undefined.
    if (!(std::fabs(cells) < 1.0e6f))
        return -1;
    // With cells of 100, 250 gives 2. A coordinate of -40 gives 0, so a plug let go less than one
    // cell left of or above the board still counts as in the first column or row.
    return int32_t(cells);
}

void MakeLinkClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CCableLink");
    // Goes in behind the first entry, so the list must hold at least one by now.
    values.insert(values.begin() + 1, "CCableLink");
}

// An empty value list: the editor offers the symbol numbers as it finds them.
void MakeNoValues(std::vector<std::string>& values, CRttiClass*)
{
    values.clear();
}
} // namespace
} // namespace CablesMinigame

// ---- CCableLink ----------------------------------------------------------------------------------------

CCableLink::CCableLink() = default;
CCableLink::~CCableLink() = default;

void CCableLink::Update(float dt)
{
    CHierarchyObject::Update(dt);
    // Run every frame, so the cord follows a plug while it is carried.
    UpdateCord();
}

void CCableLink::UpdateCord()
{
    std::shared_ptr<CCableConnector> a = m_ConnectorA.Lock(), b = m_ConnectorB.Lock();
    std::shared_ptr<CPhysicsCableObject> cord = m_Cord.Lock();
    // With a plug or the cord gone the cord keeps its last place.
    if (!a || !b || !cord)
        return;
    // Without a 2D scene above, scene and screen are one.
    std::shared_ptr<CBaseScene2D> scene = CablesMinigame::SceneOf(*this);
    // Length and angle are worked out in screen coordinates, and just the final position goes back
    // to the scene.
    const vec2 from = CablesMinigame::ToScreen(scene, a->GetWorldPosition());
    const vec2 to = CablesMinigame::ToScreen(scene, b->GetWorldPosition());
    const vec2 d = to - from;
    cord->SetWidth(std::sqrt(d.x * d.x + d.y * d.y));
    // The pivot lies in the middle of the cord's left edge, so that it turns about the first plug.
    cord->SetPivot(vec2{0.0f, cord->GetHeight() * 0.5f});
    // This is the direction from the first plug to the second: for d = (100, 0) the arc tangent
    // gives -pi/2 and the sum 0; for d = (0, 100) it gives 0 and the sum pi/2.
    cord->SetRotation(std::atan2(-d.x, d.y) + 1.5707964f);
    cord->SetWorldPosition(CablesMinigame::ToScene(scene, from));
}

bool CCableLink::CheckLink()
{
    std::shared_ptr<CCableConnector> a = m_ConnectorA.Lock(), b = m_ConnectorB.Lock();
    // Either plug may stand at either end, so A and B can be swapped. A plug in the hand does not
    // count, though its stored cell may still be right.
    const bool ok = a && b && a->IsAtLinkEnd() && !a->IsCarried() && b->IsAtLinkEnd() && !b->IsCarried();
    // CheckLink is called from several places, often with nothing changed, so the events fire on a
    // change of the result and not on each call.
    if (ok != m_LinkOk)
        FireEvent(ok ? "LinkOk" : "LinkWrong");
    m_LinkOk = ok;
    return ok;
}

bool CCableLink::FindEnds()
{
    std::shared_ptr<CCablesMinigame> game = m_Minigame.Lock();
    if (!game)
        return false;
    // Started from the stored cells, so a symbol that is not found leaves its end as it was.
    SCablesCell start{m_StartX, m_StartY}, end{m_EndX, m_EndY};
    const bool first = game->FindSymbolCell(m_Symbol1, start);
    // Looked up separately from the first, so that one missing symbol does not stop the other end
    // from being set.
    const bool second = game->FindSymbolCell(m_Symbol2, end);
    m_StartX = start.column;
    m_StartY = start.row;
    m_EndX = end.column;
    m_EndY = end.row;
    return first && second;
}

void CCableLink::SetPartsVisible(bool visible)
{
    // Locked first and tested one by one, since a cable may have been built with a plug or the
    // cord missing.
    std::shared_ptr<CVisibleObject> parts[] = {m_ConnectorA.Lock(), m_ConnectorB.Lock(), m_Cord.Lock()};
    for (const std::shared_ptr<CVisibleObject>& part : parts) {
        if (!part)
            continue;
        if (visible)
            part->MakeVisible();
        else
            part->Hide();
    }
}

void CCableLink::SendConnectorsToBack()
{
    for (const std::shared_ptr<CCableConnector>& plug : {m_ConnectorA.Lock(), m_ConnectorB.Lock()})
        if (plug)
            CablesMinigame::SinkToFirst(*plug);
}

std::shared_ptr<CPhysicsCableObject> CCableLink::GetCord()
{
    return m_Cord.Lock();
}

// ---- CCableConnector -----------------------------------------------------------------------------------

CCableConnector::CCableConnector() = default;
CCableConnector::~CCableConnector() = default;

void CCableConnector::OnCreated(bool loading)
{
    CPanel::OnCreated(loading);
    // A loaded plug keeps the look it was saved with; the defaults are for a newly created one.
    if (loading)
        return;
    SetPivotInCenter(true);
    SetTextureName(CablesMinigame::kPlugTexture);
}

void CCableConnector::BeginCarry()
{
    // A plug a swap put into the player's hand holds the complement of the cell it is to return to.
    if (m_originColumn < 0) {
        // The complement of n is -1 - n, so it is negative even for column 0 and cannot be
        // mistaken for a cell: (2, 0) is held as (-3, -1) and comes back as (2, 0).
        m_originColumn = -1 - m_originColumn;
        m_originRow = -1 - m_originRow;
    } else {
        // An ordinary plug returns to the cell it stands in. A displaced one has -1, -1 there,
        // which is why its way back is handed over in the marker.
        m_originColumn = m_ConnectorX;
        m_originRow = m_ConnectorY;
    }
    // A start that arrives while the plug is already carried must not raise it or report a pick a
    // second time.
    if (m_carried)
        return;
    // The plug goes last among its siblings and then the cord does, so the cord ends up behind it
    // in the order.
    CablesMinigame::RaiseToLast(*this);
    if (std::shared_ptr<CCableLink> link = m_Link.Lock())
        if (std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
            CablesMinigame::RaiseToLast(*cord);
    // Set before UpdateSymbols, which breaks the cable's link and hides this plug's symbol by
    // asking IsCarried.
    m_carried = true;
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->SetEntryVisible(kCursorState, false);
    // The cell in the board's matrix stays taken during the carry, so no other plug can move into
    // it.
    if (std::shared_ptr<CCablesMinigame> game = m_Minigame.Lock()) {
        game->UpdateSymbols();
        game->FireCablePick();
    }
}

void CCableConnector::EndCarry()
{
    // Undoes the raising done at the start of the carry.
    CablesMinigame::SinkToFirst(*this);
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->SetEntryVisible(kCursorState, true);
}

void CCableConnector::DragStart(SDragGestureEventInfo* info)
{
    if (info) {
        IZull* core = TovikMinigamesObjectsLibrary::GetCore();
        std::shared_ptr<CPortingManager> porting = core ? core->GetPortingManager() : nullptr;
        // The offset between plug and pointer comes from the platform layer for a drag; a grab
        // uses none.
        info->offset = porting ? porting->GetDragOffset() : vec2{};
        info->renderLayer = GetRenderLayer();
    }
    BeginCarry();
}

void CCableConnector::DragEnd(SDragGestureEventInfo* info)
{
    // The plug stands where the pointer let it go.
    CPanel::DragEnd(info);
    // Cleared before the drop, because CheckLink refuses carried plugs: the last plug put right
    // could otherwise not finish the game.
    m_carried = false;
    if (std::shared_ptr<CCablesMinigame> game = m_Minigame.Lock()) {
        // A drag does not swap: over a taken cell the plug goes back to where it came from.
        game->DropConnector(std::static_pointer_cast<CCableConnector>(GetSelfObject()), false);
        game->FireCableDrop();
    }
    EndCarry();
}

void CCableConnector::DragCancel(SDragGestureEventInfo*)
{
    CancelGesture();
}

void CCableConnector::GrabStart(SGrabGestureEventInfo* info)
{
    if (info) {
        info->offset = vec2{};
        info->renderLayer = GetRenderLayer();
    }
    BeginCarry();
}

void CCableConnector::GrabEnd(SGrabGestureEventInfo* info)
{
    // A grab that was given up ends like a cancel, with no drop and no swap.
    if (info && info->step == CablesMinigame::kGrabGivenUp) {
        CancelGesture();
        return;
    }
    CPanel::GrabEnd(info);
    // Read before the drop, since PutAtCell overwrites the origin with the plug's new cell.
    const int32_t column = m_originColumn, row = m_originRow;
    m_carried = false;
    if (std::shared_ptr<CCablesMinigame> game = m_Minigame.Lock()) {
        // A grab swaps: the result is the plug that stood in the cell, or null if the cell was
        // free, was this plug's own or lay off the board.
        std::shared_ptr<CCableConnector> displaced =
            game->DropConnector(std::static_pointer_cast<CCableConnector>(GetSelfObject()), true);
        game->FireCableDrop();
        if (displaced) {
            // The displaced plug goes into the player's hand; its own grab start turns the marker back into
            // the cell this plug came from, which is free now.
            displaced->SetOrigin(-1 - column, -1 - row);
            // The marker has to be in place before the hand-over, because BeginCarry reads it when
            // the displaced plug's grab starts.
            if (std::shared_ptr<IWidgetsInputManager> manager = MinigameWidgetsInputManager())
                manager->HandOverGrab(displaced);
        }
    }
    EndCarry();
}

void CCableConnector::GrabCancel(SGrabGestureEventInfo*)
{
    CancelGesture();
}

void CCableConnector::CancelGesture()
{
    // Cleared first, so that the check made by ReturnConnector counts this plug as standing.
    m_carried = false;
    CablesMinigame::SinkToFirst(*this);
    if (std::shared_ptr<CCablesMinigame> game = m_Minigame.Lock()) {
        game->ReturnConnector(std::static_pointer_cast<CCableConnector>(GetSelfObject()));
        // A cancelled carry also fires the drop event, so a listener that reacted to the pick
        // learns that it is over.
        game->FireCableDrop();
        // ReturnConnector refreshes the symbols just when the plug could be put back; this covers
        // the other case.
        game->UpdateSymbols();
    }
    // The cursor entry is removed here and not shown again, so the hand comes back with the next
    // mouse enter.
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->RemoveEntry(kCursorState);
}

void CCableConnector::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    std::shared_ptr<CCablesMinigame> game = m_Minigame.Lock();
    // The hand is a promise that the plug can be taken, so it is not shown before or after play.
    if (!game || !game->IsActive())
        return;
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->SetImageByName(kCursorState, CablesMinigame::kHandCursor);
}

void CCableConnector::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    // Removed without asking whether the game is active, so a game that ends under the pointer
    // leaves no hand behind.
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->RemoveEntry(kCursorState);
}

void CCableConnector::GetExpectedGestures(std::set<int>& gestures)
{
    std::shared_ptr<CCablesMinigame> game = m_Minigame.Lock();
    // Offering no gestures is what keeps plugs from being picked up while the game is not active.
    if (!game || !game->IsActive())
        return;
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<IInput> input = core ? core->GetInput() : nullptr;
    // When the input service reports this capability the plug offers drag alone, and so no
    // swapping. A missing service is treated as not having it.
    if (!input || !input->HasCapability16()) {
        gestures.insert(GESTURE_GRAB);
        // The routing reads a click on a widget that also drags as a tap, and a tap is what takes the grab.
        gestures.insert(GESTURE_TAP);
    }
    gestures.insert(GESTURE_DRAG);
}

void CCableConnector::SetLink(const std::shared_ptr<CCableLink>& link,
                              const std::shared_ptr<CCableConnector>& other)
{
    // Null clears the reference: a plug whose partner could not be placed keeps an empty partner.
    m_Link = link ? reference_ptr<CCableLink>(link) : reference_ptr<CCableLink>();
    m_LinedConnector = other ? reference_ptr<CCableConnector>(other) : reference_ptr<CCableConnector>();
}

bool CCableConnector::IsAtLinkEnd()
{
    std::shared_ptr<CCableLink> link = m_Link.Lock();
    // A plug without a cable is never at its end, which also keeps the lines below from reading a
    // null link.
    if (!link)
        return false;
    // Column and row must both match the same end; the column of one with the row of the other
    // does not count.
    return (m_ConnectorX == link->m_StartX && m_ConnectorY == link->m_StartY) ||
           (m_ConnectorX == link->m_EndX && m_ConnectorY == link->m_EndY);
}

// ---- CCablesMinigame: set-up ---------------------------------------------------------------------------

CCablesMinigame::CCablesMinigame() = default;
CCablesMinigame::~CCablesMinigame() = default;

void CCablesMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
}

void CCablesMinigame::KeepSizesInRange(const std::string& only)
{
    // An empty name means a load: all four values are checked and a correction is logged. A field
    // name means an edit: just that field is checked, and the change is announced instead of
    // logged.
    const bool announce = !only.empty();
    struct SRange {
        int32_t* value;
        const char* field;
        int32_t low, high;
    };
    // The names have to equal those in the binding block, since the table is matched against the
    // edited field's name and used to find the field.
    const SRange ranges[] = {
        {&m_HorizontalCount, "Horizontal Count", kMinCount, kMaxCount},
        {&m_VerticalCount, "Vertical Count", kMinCount, kMaxCount},
        {&m_ImagesWidth, "Images Width", kMinImageSide, kMaxImageSide},
        {&m_ImagesHeight, "Images Height", kMinImageSide, kMaxImageSide},
    };
    for (const SRange& range : ranges) {
        const int32_t kept = std::clamp(*range.value, range.low, range.high);
        if (kept == *range.value || (announce && only != range.field))
            continue;
        if (!announce)
            TOVIK_LOG(this, LOG_ERROR, "CCablesMinigame::PostLoad",
                      "'%s': \"%s\" %d is outside %d..%d; %d is used", GetName().c_str(), range.field,
                      *range.value, range.low, range.high, kept);
        *range.value = kept;
        // The value is stored before the notice goes out. Should the notice come back through
        // OnPropertyChanged, the value is in range by then and nothing more happens.
        if (announce)
            NotifyPropertyChangedEx(GetStaticClass()->FindField(range.field), false);
    }
}

void CCablesMinigame::CollectLinks()
{
    // Rebuilt from the field, so calling it again does not double the list.
    m_links.clear();
    std::shared_ptr<CClassField> field = GetStaticClass()->FindFieldByName(CablesMinigame::kLinks, "");
    std::shared_ptr<CHierarchyObjectCollection> found = CollectFieldObjects(GetSelfObject(), field);
    for (uint32_t i = 0; i < found->Count(); ++i)
        if (std::shared_ptr<CCableLink> link = CastByClassDescriptor<CCableLink>(found->GetObjectAt(i)))
            m_links.emplace_back(link);
}

std::vector<std::shared_ptr<CCableLink>> CCablesMinigame::LiveLinks() const
{
    std::vector<std::shared_ptr<CCableLink>> links;
    for (reference_ptr<CCableLink> entry : m_links)
        if (std::shared_ptr<CCableLink> link = entry.Lock())
            links.push_back(link);
    return links;
}

void CCablesMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // Counts read from the map bound the board's matrix and divide its rectangle: kept in range first.
    KeepSizesInRange(std::string());
    // In the editor the board stays as designed: no shuffle, no panels and no plugs.
    if (Tovik::IsInEditorMap(*this))
        return;
    CollectLinks();
    // A board that was already built keeps its shuffle and its plugs. The links are collected
    // above this test because they are needed either way.
    if (!m_NeedInit)
        return;
    std::shared_ptr<CHierarchy> map = GetOwner();
    HierarchyObjectPtr self = GetSelfObject();
    if (!map || !self)
        return;
    // One empty entry for each cell, row by row. PlaceConnector picks from this matrix, so it must
    // have its full size before the first plug.
    m_ConnectedMatrix.assign(size_t(m_HorizontalCount) * size_t(m_VerticalCount), {});
    // Must precede both CreateSymbols and FindEnds, as the two read the shuffled order.
    ShuffleTextures();
    CreateSymbols();
    HierarchyObjectPtr root = FindChild(CablesMinigame::kRootName);
    if (!root)
        root = map->CreateObject(CHierarchyObject::GetStaticClass(), CablesMinigame::kRootName, self);
    if (!root)
        return;

    std::shared_ptr<CCablesMinigame> game = std::static_pointer_cast<CCablesMinigame>(self);
    std::vector<std::shared_ptr<CCableLink>> links;
    // A dead entry stays as null, so the index below is still the cable's number.
    for (const reference_ptr<CCableLink>& entry : m_links)
        links.push_back(reference_ptr<CCableLink>(entry).Lock());
    // The target cells first, so that no plug is scattered onto a cell of its own cable.
    for (const std::shared_ptr<CCableLink>& link : links) {
        if (!link)
            continue;
        link->m_Minigame = game;
        link->FindEnds();
    }
    // At most one cable for each column: with 6 columns and 8 links the last two get neither plugs
    // nor a cord.
    const size_t cables = std::min(size_t(m_VerticalCount), links.size());
    for (size_t i = 0; i < cables; ++i) {
        const std::shared_ptr<CCableLink>& link = links[i];
        if (!link)
            continue;
        const SCablesCell start{link->m_StartX, link->m_StartY}, end{link->m_EndX, link->m_EndY};
        // Each plug avoids both target cells while the random picks last, so a cable does not
        // normally start half solved.
        std::shared_ptr<CCableConnector> p = PlaceConnector(start, end, root);
        std::shared_ptr<CCableConnector> q = PlaceConnector(start, end, root);
        // Done once both plugs exist, because each stores the other as its partner.
        if (p)
            p->SetLink(link, q);
        if (q)
            q->SetLink(link, p);
        // A is the plug further left: with p in column 4 and q in column 1, A is q and B is p. In
        // the same column q comes first as well. If one plug could not be made its reference stays
        // empty.
        const bool pFirst = p && q && p->m_ConnectorX < q->m_ConnectorX;
        link->m_ConnectorA = pFirst
                                 ? reference_ptr<CCableConnector>(p)
                                 : (q ? reference_ptr<CCableConnector>(q) : reference_ptr<CCableConnector>());
        link->m_ConnectorB = pFirst
                                 ? reference_ptr<CCableConnector>(q)
                                 : (p ? reference_ptr<CCableConnector>(p) : reference_ptr<CCableConnector>());
        CreateCord(link, root);
        // Hidden after the cord is made, so that plugs and cord disappear together; OnGameStarted
        // shows them again.
        if (m_HideFirstCable && i == 0)
            link->SetPartsVisible(false);
    }
    // In a loop of its own after the last cord is made, so that the plugs go in front of all cords
    // in the order and not just those made so far.
    for (const std::shared_ptr<CCableLink>& link : links)
        if (link)
            link->SendConnectorsToBack();
    UpdateSymbols();
    // Cleared at the very end: a return further up leaves it set, and the next load tries to build
    // again.
    m_NeedInit = false;
}

// Reorders m_DisplayedSymbols in place but starts m_TexturesOrder afresh from m_SymbolsTextures.
// Run twice on one board, the two would no longer match entry for entry; PostLoad runs it under
// m_NeedInit.
void CCablesMinigame::ShuffleTextures()
{
    m_TexturesOrder = m_SymbolsTextures;
    const size_t n = m_TexturesOrder.size();
    const bool displayed = m_DisplayedSymbols.size() == n;
    // Each round takes a random entry from the first b, those not yet drawn, and moves it to the
    // end. From A B C, drawing index 0 gives B C A, then index 1 gives B A C, then index 0 gives A
    // C B.
    for (size_t b = n; b >= 1; --b) {
        const size_t k = size_t(BoardRandomRemainder(int(b)));
        m_TexturesOrder.push_back(m_TexturesOrder[k]);
        m_TexturesOrder.erase(m_TexturesOrder.begin() + long(k));
        // The same index is moved in both lists, so entry k of one still belongs to entry k of the
        // other.
        if (displayed) {
            m_DisplayedSymbols.push_back(m_DisplayedSymbols[k]);
            m_DisplayedSymbols.erase(m_DisplayedSymbols.begin() + long(k));
        }
    }
}

vec2 CCablesMinigame::GetCellSize() const
{
    auto* self = const_cast<CCablesMinigame*>(this);
    // The vertical count is the number of columns and divides the width; the horizontal count is
    // the number of rows and divides the height. The cell arithmetic in this class depends on that
    // reading.
    const float w = m_VerticalCount > 0 ? self->GetWidth() / float(m_VerticalCount) : 0.0f;
    const float h = m_HorizontalCount > 0 ? self->GetHeight() / float(m_HorizontalCount) : 0.0f;
    return vec2{w, h};
}

void CCablesMinigame::CreateSymbols()
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    HierarchyObjectPtr self = GetSelfObject();
    // Symbols of an earlier build are deleted from the map, not merely forgotten, or they would
    // stay under the new ones.
    while (!m_Symbols.empty()) {
        if (std::shared_ptr<CPanel> old = m_Symbols.front().Lock(); old && map)
            map->DeleteObject(old);
        m_Symbols.erase(m_Symbols.begin());
    }
    if (!map || !self)
        return;
    const vec2 cell = GetCellSize();
    const float w = float(m_ImagesWidth), h = float(m_ImagesHeight);
    auto makePanel = [&](const char* name) -> std::shared_ptr<CPanel> {
        std::shared_ptr<CPanel> panel =
            CastByClassDescriptor<CPanel>(map->CreateObject(CPanel::GetStaticClass(), name, self));
        if (!panel)
            return nullptr;
        panel->SetWidth(w);
        panel->SetHeight(h);
        panel->SetAlphaBlendMode(1);
        // The panels lie on the board among the plugs and must not take their input.
        panel->SetNoInput(true);
        panel->SetHidden(true);
        return panel;
    };
    const size_t cells = size_t(std::max(m_HorizontalCount, 0)) * size_t(std::max(m_VerticalCount, 0));
    // Stops at the shorter of the two: surplus cells get no symbol and surplus textures no panel.
    for (size_t j = 0; j < cells && j < m_TexturesOrder.size(); ++j) {
        std::shared_ptr<CPanel> panel = makePanel("Symbol");
        if (!panel)
            continue;
        panel->SetTextureName(m_TexturesOrder[j]);
        // Cells are numbered along the rows: with 5 columns, j = 7 is column 2 in row 1.
        const float c = float(j % size_t(m_VerticalCount)), r = float(j / size_t(m_VerticalCount));
        // Centres the image in its cell and then adds the shift: with cells 100 wide and images 60
        // wide, column 2 starts at 250 - 30 = 220.
        panel->SetPosition(vec2{(c + 0.5f) * cell.x - w / 2.0f + m_ImagesShift.x,
                                (r + 0.5f) * cell.y - h / 2.0f + m_ImagesShift.y});
        m_Symbols.emplace_back(panel);
    }
    for (int32_t k = 0; k < 2 * m_HorizontalCount; ++k) {
        std::shared_ptr<CPanel> panel = makePanel("MainSymbol");
        if (!panel)
            continue;
        // Starts out of sight; UpdateSymbols shows the panel when its plug stands in a cell.
        panel->SetVisible(false);
        panel->SetPivotInCenter(true);
        const size_t m = size_t(k / 2);
        std::shared_ptr<CWidget> marker = m < m_SymbolsPositionMarkers.size()
                                              ? reference_ptr<CWidget>(m_SymbolsPositionMarkers[m]).Lock()
                                              : nullptr;
        // A marker fixes the place. Without one the panel goes one cell above the board's first
        // row: with cells 100 high and images 60 high, y is 50 - 30 - 100 = -80.
        if (marker)
            panel->SetWorldPosition(marker->GetWorldPosition());
        else
            panel->SetPosition(
                vec2{(float(m) + 0.5f) * cell.x - w / 2.0f, cell.y / 2.0f - h / 2.0f - cell.y});
        m_UpperSymbols.emplace_back(panel);
    }
}

std::shared_ptr<CCableConnector>
CCablesMinigame::PlaceConnector(const SCablesCell& start, const SCablesCell& end,
                                const std::shared_ptr<CHierarchyObject>& root)
{
    // The targets as cell numbers, multiplied in 64 bits so that the product cannot overflow.
    const int64_t s = int64_t(start.row) * m_VerticalCount + start.column;
    const int64_t e = int64_t(end.row) * m_VerticalCount + end.column;
    const size_t cells = m_ConnectedMatrix.size();
    auto isFree = [this](size_t k) { return m_ConnectedMatrix[k].IsNull(); };
    // The number of cells is no valid index and stands for nothing chosen yet.
    size_t chosen = cells;
    for (int tries = 0; cells > 0 && tries < CablesMinigame::kPlacementTries; ++tries) {
        const size_t k = size_t(BoardRandomRemainder(int(cells)));
        if (isFree(k) && int64_t(k) != s && int64_t(k) != e) {
            chosen = k;
            break;
        }
    }
    // A crowded board: the first free cell, a target or not.
    for (size_t k = 0; chosen == cells && k < cells; ++k)
        if (isFree(k))
            chosen = k;
    std::shared_ptr<CHierarchy> map = GetOwner();
    // A null result means that no cell was free or that there is nothing to create the plug in;
    // PostLoad copes with a missing plug.
    if (chosen == cells || !map || !root)
        return nullptr;
    std::shared_ptr<CCableConnector> plug;
    // The set reference plug is cloned, so its look carries over; without one a plain plug is
    // created.
    if (std::shared_ptr<CCableConnector> reference = m_ReferenceConnector.Lock())
        plug = CastByClassDescriptor<CCableConnector>(map->Clone(reference, root));
    else
        plug = CastByClassDescriptor<CCableConnector>(
            map->CreateObject(CCableConnector::GetStaticClass(), "Connector", root));
    if (!plug)
        return nullptr;
    const int32_t column = int32_t(chosen % size_t(m_VerticalCount)),
                  row = int32_t(chosen / size_t(m_VerticalCount));
    PutAtCell(plug, column, row);
    // The plug reaches the board through this reference for its drops, symbols and events; without
    // it a drop would have no effect on the board.
    plug->m_Minigame = std::static_pointer_cast<CCablesMinigame>(GetSelfObject());
    // Set explicitly, because a clone may have been copied from a plug whose input was off.
    plug->SetNoInput(false);
    m_ConnectedMatrix[chosen] = plug;
    return plug;
}

void CCablesMinigame::CreateCord(const std::shared_ptr<CCableLink>& link,
                                 const std::shared_ptr<CHierarchyObject>& root)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!link || !map || !root)
        return;
    std::shared_ptr<CPhysicsCableObject> cord = CastByClassDescriptor<CPhysicsCableObject>(
        map->CreateObject(CPhysicsCableObject::GetStaticClass(), "Cord", root));
    if (!cord)
        return;
    cord->SetWidth(CablesMinigame::kCordLength);
    cord->SetHeight(m_CordWidth);
    // Texture and thickness are shared by all cables of the board; the colour set below is the
    // cable's own.
    cord->SetTexture(m_CordTexture);
    cord->SetSegmentsCount(CablesMinigame::kCordSegments);
    cord->SetCorrectIterations(CablesMinigame::kCordIterations);
    cord->SetCorrectLevels(CablesMinigame::kCordLevels);
    cord->LockCordChanges();
    cord->SetColor(link->m_CableColor);
    // From here on UpdateCord can find the cord and stretch it between the plugs.
    link->m_Cord = cord;
}

// ---- CCablesMinigame: the cells ------------------------------------------------------------------------

bool CCablesMinigame::CellIndex(int32_t column, int32_t row, size_t& index) const
{
    if (column < 0 || column >= m_VerticalCount || row < 0 || row >= m_HorizontalCount)
        return false;
    // With 5 columns, column 2 in row 1 is 1 * 5 + 2 = 7.
    index = size_t(row) * size_t(m_VerticalCount) + size_t(column);
    // The counts and the matrix are separate fields, so an index within the counts is also checked
    // against the real size.
    return index < m_ConnectedMatrix.size();
}

vec2 CCablesMinigame::CellCentre(int32_t column, int32_t row)
{
    const vec2 cell = GetCellSize();
    std::shared_ptr<CBaseScene2D> scene = CablesMinigame::SceneOf(*this);
    const vec2 corner = CablesMinigame::ToScreen(scene, GetWorldPosition());
    // The half added to column and row leads to the middle of the cell: with cells of 100, column
    // 2 lies 250 from the corner, plus the shift.
    const vec2 screen{corner.x + (float(column) + 0.5f) * cell.x + m_ConnectorsShift.x,
                      corner.y + (float(row) + 0.5f) * cell.y + m_ConnectorsShift.y};
    return CablesMinigame::ToScene(scene, screen);
}

// Moves the plug and notes its cell but leaves the matrix alone; the caller has to enter the plug
// there.
void CCablesMinigame::PutAtCell(const std::shared_ptr<CCableConnector>& plug, int32_t column, int32_t row)
{
    plug->SetWorldPosition(CellCentre(column, row));
    plug->m_ConnectorX = column;
    plug->m_ConnectorY = row;
    // The cell just taken is also the one to return to, and writing it clears a marker left from a
    // swap.
    plug->SetOrigin(column, row);
}

void CCablesMinigame::Occupy(size_t index, const std::shared_ptr<CCableConnector>& plug, int32_t column,
                             int32_t row)
{
    // The plug's old cell is freed first, so that it never stands in two. It has at most one
    // entry, hence the stop at the first match.
    for (reference_ptr<CCableConnector>& entry : m_ConnectedMatrix)
        if (entry.Lock() == plug) {
            entry.Reset();
            break;
        }
    // Overwrites whatever the cell held: the callers must have made sure it is free or be taking
    // its plug out.
    m_ConnectedMatrix[index] = plug;
    PutAtCell(plug, column, row);
}

bool CCablesMinigame::MoveConnectorToCell(int32_t column, int32_t row,
                                          const std::shared_ptr<CCableConnector>& plug)
{
    size_t index = 0;
    if (!plug || !CellIndex(column, row, index))
        return false;
    std::shared_ptr<CCableConnector> there = m_ConnectedMatrix[index].Lock();
    // Finding the plug itself is fine, which lets it be dropped back onto its own cell.
    if (there && there != plug)
        return false;
    Occupy(index, plug, column, row);
    return true;
}

std::shared_ptr<CCableConnector>
CCablesMinigame::SwapConnectorIntoCell(int32_t column, int32_t row,
                                       const std::shared_ptr<CCableConnector>& plug)
{
    size_t index = 0;
    if (!plug || !CellIndex(column, row, index))
        return nullptr;
    std::shared_ptr<CCableConnector> other = m_ConnectedMatrix[index].Lock();
    // A free cell or the plug's own is no swap, and nothing has changed yet; DropConnector then
    // tries an ordinary move.
    if (!other || other == plug)
        return nullptr;
    Occupy(index, plug, column, row);
    // The displaced plug has left the matrix and belongs to no cell until its own drop or return
    // gives it one.
    other->m_ConnectorX = -1;
    other->m_ConnectorY = -1;
    return other;
}

void CCablesMinigame::ReturnConnector(const std::shared_ptr<CCableConnector>& plug)
{
    if (!plug)
        return;
    const SCablesCell origin = plug->GetOrigin();
    // The check runs when the plug could be put back. For a displaced plug the origin is the cell
    // the other plug left.
    if (MoveConnectorToCell(origin.column, origin.row, plug))
        CheckSolution();
}

std::shared_ptr<CCableConnector> CCablesMinigame::DropConnector(const std::shared_ptr<CCableConnector>& plug,
                                                                bool swap)
{
    if (!IsActive() || !plug)
        return nullptr;
    // The cell is judged by where the plug stands, not by the pointer.
    const vec2 local = WorldToLocal(plug->GetWorldPosition(), false);
    const vec2 cell = GetCellSize();
    const int32_t column = CablesMinigame::CellOf(local.x, cell.x);
    const int32_t row = CablesMinigame::CellOf(local.y, cell.y);
    if (column >= 0 && column < m_VerticalCount && row >= 0 && row < m_HorizontalCount) {
        std::shared_ptr<CCableConnector> displaced =
            swap ? SwapConnectorIntoCell(column, row, plug) : nullptr;
        // Over a taken cell a drag gets no displaced plug and its move is refused, so it returns.
        // Over a free cell the move succeeds, whether or not a swap was allowed.
        if (!displaced && !MoveConnectorToCell(column, row, plug))
            ReturnConnector(plug);
        CheckSolution();
        return displaced;
    }
    ReturnConnector(plug);
    // Off the board the symbols are refreshed even if the return found its cell taken.
    UpdateSymbols();
    return nullptr;
}

// ---- CCablesMinigame: the check and the symbol row -----------------------------------------------------

void CCablesMinigame::CheckSolution()
{
    bool all = true;
    // CheckLink stands before the && so that it runs for each link; the other way round, the first
    // wrong cable would keep the rest from firing their events.
    for (const std::shared_ptr<CCableLink>& link : LiveLinks())
        all = link->CheckLink() && all;
    UpdateSymbols();
    if (all)
        FinishGame();
}

void CCablesMinigame::UpdateSymbols()
{
    // All are hidden first, so a panel whose plug or cable has gone does not keep showing an old
    // symbol.
    for (reference_ptr<CPanel> entry : m_UpperSymbols)
        if (std::shared_ptr<CPanel> panel = entry.Lock())
            panel->SetVisible(false);
    size_t i = 0;
    for (reference_ptr<CCableLink> entry : m_links) {
        // Counted before the test for a dead link, so that the cables behind it keep their own
        // panels.
        const size_t cable = i++;
        std::shared_ptr<CCableLink> link = entry.Lock();
        if (!link)
            continue;
        // BeginCarry comes through here too, so a right cable reports LinkWrong as soon as one of
        // its plugs is lifted.
        link->CheckLink();
        const reference_ptr<CCableConnector>* ends[] = {&link->m_ConnectorA, &link->m_ConnectorB};
        for (size_t side = 0; side < 2; ++side) {
            // Two panels for each cable, A before B: the B side of cable 2 uses panel 5.
            const size_t at = 2 * cable + side;
            std::shared_ptr<CPanel> panel =
                at < m_UpperSymbols.size() ? reference_ptr<CPanel>(m_UpperSymbols[at]).Lock() : nullptr;
            std::shared_ptr<CCableConnector> plug = reference_ptr<CCableConnector>(*ends[side]).Lock();
            if (!panel || !plug)
                continue;
            panel->SetTextureName(GetSymbolTexture(plug->m_ConnectorX, plug->m_ConnectorY));
            // No symbol shows for a plug in the hand or for one of a hidden cable.
            panel->SetVisible(!plug->IsCarried() && plug->IsVisibleInTree());
        }
    }
}

std::string CCablesMinigame::GetSymbolTexture(int32_t column, int32_t row) const
{
    // A displaced plug stands at -1, -1 and gets no texture.
    if (column < 0 || column >= m_VerticalCount || row < 0 || row >= m_HorizontalCount)
        return std::string();
    const size_t k = size_t(row) * size_t(m_VerticalCount) + size_t(column);
    if (k >= m_TexturesOrder.size())
        return std::string();
    // The displayed list is used when it has an entry for each symbol; otherwise the matching
    // textures are shown themselves.
    return m_DisplayedSymbols.size() == m_TexturesOrder.size() ? m_DisplayedSymbols[k] : m_TexturesOrder[k];
}

bool CCablesMinigame::FindSymbolCell(int32_t symbol, SCablesCell& cell) const
{
    // A negative number becomes a very large one and fails the range test below.
    const uint32_t number = uint32_t(symbol);
    if (number >= m_SymbolsTextures.size() || m_TexturesOrder.empty() || number >= m_TexturesOrder.size() ||
        m_VerticalCount <= 0)
        return false;
    // The number refers to the unshuffled list, and the name found there is searched for in the
    // shuffled one. Two symbols with the same texture name therefore lead to the same cell, the
    // first match.
    const std::string& name = m_SymbolsTextures[number];
    for (size_t i = 0; i < m_TexturesOrder.size(); ++i) {
        if (m_TexturesOrder[i] != name)
            continue;
        // With 5 columns a match at index 7 is column 2, row 1. The caller's cell is written on
        // success alone, which FindEnds relies on.
        cell.column = int32_t(i % size_t(m_VerticalCount));
        cell.row = int32_t(i / size_t(m_VerticalCount));
        return true;
    }
    return false;
}

// ---- CCablesMinigame: the life cycle -------------------------------------------------------------------

void CCablesMinigame::Enter()
{
    CBaseMinigame::Enter();
    // The flag is cleared below, so the cords are not simulated anew each time the board is
    // entered.
    if (!m_cordsToSettle)
        return;
    SettleCords(false);
    m_cordsToSettle = false;
}

void CCablesMinigame::SettleCords(bool layStraight)
{
    std::vector<std::shared_ptr<CCableLink>> links;
    for (reference_ptr<CCableLink> entry : m_links)
        links.push_back(entry.Lock());
    // The same limit as in PostLoad, beyond which no cord was made.
    const size_t cables = std::min(size_t(std::max(m_VerticalCount, 0)), links.size());
    for (size_t i = 0; i < cables; ++i) {
        std::shared_ptr<CPhysicsCableObject> cord = links[i] ? links[i]->GetCord() : nullptr;
        if (!cord)
            continue;
        // The cord has to span its plugs' present places before it is laid straight and simulated,
        // or it would settle for an old length and angle.
        links[i]->UpdateCord();
        if (layStraight)
            cord->LayStraight();
        cord->Simulate(CablesMinigame::kSettleSteps, CablesMinigame::kSettleStep);
    }
}

void CCablesMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    if (!m_links.empty() && m_HideFirstCable)
        if (std::shared_ptr<CCableLink> first = reference_ptr<CCableLink>(m_links.front()).Lock())
            first->SetPartsVisible(true);
    // Comes after the first cable is shown, because the symbols depend on whether the plugs are
    // visible.
    UpdateSymbols();
}

void CCablesMinigame::SolveOnSkip()
{
    if (!IsActive())
        return;
    // Emptied first, so that no plug is refused its target because another still stands there;
    // each move below enters its plug anew.
    for (reference_ptr<CCableConnector>& entry : m_ConnectedMatrix)
        entry.Reset();
    std::vector<std::shared_ptr<CCableLink>> links = LiveLinks();
    for (const std::shared_ptr<CCableLink>& link : links) {
        // A goes to the start and B to the end, a fixed choice where CheckLink would take either.
        if (std::shared_ptr<CCableConnector> a = link->m_ConnectorA.Lock())
            MoveConnectorToCell(link->m_StartX, link->m_StartY, a);
        if (std::shared_ptr<CCableConnector> b = link->m_ConnectorB.Lock())
            MoveConnectorToCell(link->m_EndX, link->m_EndY, b);
    }
    // Done once all plugs are in place, so that the link events tell the final state.
    for (const std::shared_ptr<CCableLink>& link : links)
        link->CheckLink();
    UpdateSymbols();
    FinishGame();
}

void CCablesMinigame::FinishGame()
{
    // A second finish is ignored, and the cords are not settled again.
    if (!IsActive())
        return;
    // A plug in hand is let go before the game ends.
    if (std::shared_ptr<IWidgetsInputManager> manager = MinigameWidgetsInputManager())
        manager->RequestReset();
    CBaseMinigame::FinishGame();
    // A cord's swing is not saved: a load lays it straight and settles it. The finished board hangs its
    // cords the same way, so that read back it shows them as it did at its finish.
    SettleCords(true);
}

void CCablesMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // These four names also stand in the table of KeepSizesInRange and in the binding block; a
    // renamed field would no longer be kept in range when edited.
    if (name == "Horizontal Count" || name == "Vertical Count" || name == "Images Width" ||
        name == "Images Height")
        KeepSizesInRange(name);
}

void CCablesMinigame::PrepareRender()
{
    CBaseMinigame::PrepareRender();
    // The grid is an aid for the editor and is not drawn in play.
    if (!Tovik::IsInEditorMap(*this))
        return;
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const vec2 at = GetWorldPosition();
    const float width = GetWidth(), height = GetHeight();
    const vec2 cell = GetCellSize();
    const color green{0.0f, 1.0f, 0.0f, 1.0f}, red{1.0f, 0.0f, 0.0f, 1.0f};
    // One line more than there are rows, to close the last one: 5 rows take 6 lines.
    for (int32_t i = 0; i <= m_HorizontalCount; ++i)
        renderer->DrawDebugLine(vec2{at.x, at.y + float(i) * cell.y},
                                vec2{at.x + width, at.y + float(i) * cell.y}, green);
    for (int32_t i = 0; i <= m_VerticalCount; ++i)
        renderer->DrawDebugLine(vec2{at.x + float(i) * cell.x, at.y},
                                vec2{at.x + float(i) * cell.x, at.y + height}, green);
    // The first row is outlined in red after the green grid has been drawn.
    renderer->DrawDebugLine(at, vec2{at.x + width, at.y}, red);
    renderer->DrawDebugLine(vec2{at.x, at.y + cell.y}, vec2{at.x + width, at.y + cell.y}, red);
    renderer->DrawDebugLine(at, vec2{at.x, at.y + cell.y}, red);
    renderer->DrawDebugLine(vec2{at.x + width, at.y}, vec2{at.x + width, at.y + cell.y}, red);
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCableLink, 0)
{
    using G = CCableLink;
    bind.Field("Cable Color", &G::m_CableColor);
    // The number is an index into the board's unshuffled symbol textures, which FindEnds turns
    // into a cell.
    bind.Field("Symbol 1", &G::m_Symbol1).Values(&CablesMinigame::MakeNoValues).Flags(FIELD_EDITOR_40);
    bind.Field("Symbol 2", &G::m_Symbol2).Values(&CablesMinigame::MakeNoValues).Flags(FIELD_EDITOR_40);
    // CheckLink fires these two by name.
    ActionList(bind, "LinkOk");
    ActionList(bind, "LinkWrong");
    bind.Field("Start X", &G::m_StartX, FIELD_EDITOR_1);
    bind.Field("Start Y", &G::m_StartY, FIELD_EDITOR_1);
    bind.Field("End X", &G::m_EndX, FIELD_EDITOR_1);
    bind.Field("End Y", &G::m_EndY, FIELD_EDITOR_1);
    bind.Field("Link Ok", &G::m_LinkOk, FIELD_EDITOR_1);
    bind.Field("Connector A", &G::m_ConnectorA, FIELD_EDITOR_1);
    bind.Field("Connector B", &G::m_ConnectorB, FIELD_EDITOR_1);
    bind.Field("Minigame", &G::m_Minigame, FIELD_EDITOR_1);
    bind.Field("Cord", &G::m_Cord, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CCableConnector, 0)
{
    using G = CCableConnector;
    bind.Field("Connector X", &G::m_ConnectorX, FIELD_EDITOR_1);
    bind.Field("Connector Y", &G::m_ConnectorY, FIELD_EDITOR_1);
    bind.Field("Lined Connector", &G::m_LinedConnector, FIELD_EDITOR_1);
    bind.Field("Link", &G::m_Link, FIELD_EDITOR_1);
    bind.Field("Minigame", &G::m_Minigame, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CCablesMinigame, 0)
{
    using G = CCablesMinigame;
    // Despite its name this is the number of rows, and the next field is the number of columns.
    bind.Field("Horizontal Count", &G::m_HorizontalCount);
    bind.Field("Vertical Count", &G::m_VerticalCount);
    bind.Field("Images Width", &G::m_ImagesWidth);
    bind.Field("Images Height", &G::m_ImagesHeight);
    bind.Field("Images Shift", &G::m_ImagesShift);
    bind.Field("Symbols Position Markers", &G::m_SymbolsPositionMarkers);
    bind.Field("Connectors Shift", &G::m_ConnectorsShift);
    bind.Field("Symbols Textures", &G::m_SymbolsTextures, FIELD_FILE_NAME).FileFilter("Texture Name");
    // Takes effect when it has as many entries as the symbol textures; with any other count the
    // textures themselves are shown.
    bind.Field("Displayed Symbols", &G::m_DisplayedSymbols, FIELD_FILE_NAME).FileFilter("Texture Name");
    bind.Field("Reference Connector", &G::m_ReferenceConnector);
    bind.Field("Cord texture", &G::m_CordTexture, FIELD_FILE_NAME).FileFilter("Texture Name");
    bind.Field("Cord Width", &G::m_CordWidth);
    bind.Field("Hide First Cable", &G::m_HideFirstCable);
    bind.Add(MakeEventField("", CablesMinigame::kLinks), FIELD_EVENT_SLOT)
        .Values(&CablesMinigame::MakeLinkClassList);
    // When this is false PostLoad builds nothing, so it belongs together with the fields below:
    // restored without them it would leave a board with no cells and no symbols.
    bind.Field("Need Init", &G::m_NeedInit, FIELD_EDITOR_1);
    bind.Field("Connected Matrix", &G::m_ConnectedMatrix, FIELD_EDITOR_1);
    bind.Field("Textures Order", &G::m_TexturesOrder, FIELD_EDITOR_1);
    bind.Field("Symbols", &G::m_Symbols, FIELD_EDITOR_1);
    bind.Field("Upper Symbols", &G::m_UpperSymbols, FIELD_EDITOR_1);
    ActionList(bind, "OnWrongMove");
    ActionList(bind, "OnGoodMove");
    ActionList(bind, "OnCablePick");
    ActionList(bind, "OnCableDrop");
}

} // namespace Tovik
