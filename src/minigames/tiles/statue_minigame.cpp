// The statue minigame: slots that accept, take in and give out pieces with their designer events, the
// pieces' defaults, their drags and grabs with the drop into a slot or onto a piece, the win test after
// every move, reset and skip, and the binding blocks.
#include "minigames/tiles/statue_minigame.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

namespace Statue {

// Moves pieces between slots until each slot with a required piece holds it. A drag or grab takes
// the piece out of its slot, and its end looks for a slot or another piece under the pointer,
// falling back to the slot it came from. Slot and piece point at each other: Insert and PullOut
// change both sides together, and each change goes through SetCurrentSlot, which tests for the
// win. A single move may therefore finish the game and empty its piece list in the middle of a
// call, so loops that move pieces work on a copy of that list.
const char kImageFilter[] = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
                            "files (*.*)";
// The binding block makes an event slot for each of these names, while Insert and PullOut fire
// them by literal, so a spelling changed here must be changed there too.
const char* const kSlotEvents[] = {"OnInserted",  "OnGoodInserted",  "OnBadInserted",
                                   "OnPulledOut", "OnGoodPulledOut", "OnBadPulledOut"};

} // namespace Statue

// ---- CStatueObjectSlot ------------------------------------------------------------------------------------

CStatueObjectSlot::CStatueObjectSlot() = default;
CStatueObjectSlot::~CStatueObjectSlot() = default;

void CStatueObjectSlot::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    if (!loading)
        return;
    // Insert takes the slot's world position as its centre, which holds only with a centred pivot.
    SetPivotInCenter(true);
    SetNoInput(true);
}

// Seats the start piece on the first update in play, not at load. m_FirstLoad is a bound field and
// is cleared after one try, so a piece the player has since moved is not pulled back, and a
// refused start piece is not tried again.
void CStatueObjectSlot::Update(float dt)
{
    CWidget::Update(dt);
    if (!m_FirstLoad || IsInEditorMap())
        return;
    if (std::shared_ptr<CStatueObject> start = m_StartObject.Lock())
        if (Insert(start))
            start->m_StartSlot = CastByClassDescriptor<CStatueObjectSlot>(GetSelf());
    m_FirstLoad = false;
}

// The slot must be empty and share at least one mask bit with the piece. A piece mask of 6 fits an
// allowed mask of 4, since 6 & 4 is 4, but not a mask of 1.
bool CStatueObjectSlot::CanAccept(const std::shared_ptr<CStatueObject>& piece)
{
    return !m_CurObject.Lock() && piece && (piece->m_ObjectMask & m_AllowedMask) != 0;
}

// Returns false and changes nothing if the slot can't accept the piece. It does not empty the slot
// the piece was in before, so callers pull it out of there first, or two slots would name the same
// piece.
bool CStatueObjectSlot::Insert(const std::shared_ptr<CStatueObject>& piece)
{
    if (!CanAccept(piece))
        return false;
    // Set before SetCurrentSlot, because the win test that it starts reads the slots' occupants.
    m_CurObject = piece;
    piece->SetWidth(GetWidth());
    piece->SetHeight(GetHeight());
    // May finish the game before the events below.
    piece->SetCurrentSlot(CastByClassDescriptor<CStatueObjectSlot>(GetSelf()));
    // The slot's pivot is its centre: the piece's centre goes there.
    const vec2 centre = GetWorldPosition();
    // Uses the width just set, so resizing has to come first. For a centre at x 200 and a width of
    // 80, a pivot at 40 gives 200 and a pivot at 0 gives 160; the piece covers 160 to 240 both
    // times.
    piece->SetWorldPosition(vec2{centre.x - piece->GetWidth() / 2.0f + piece->GetPivot().x,
                                 centre.y - piece->GetHeight() / 2.0f + piece->GetPivot().y});
    // The slot's own start piece keeps the picture it has, and any other piece changes to its
    // inserted one.
    if (m_StartObject.Lock() != piece)
        piece->SetTextureName(piece->m_InsertedTexture);
    FireEvent("OnInserted");
    FireEvent(m_RequiredObject.Lock() == piece ? "OnGoodInserted" : "OnBadInserted");
    return true;
}

// Empties the slot and returns the piece, or null if there was none. The piece keeps the slot's
// size, which Take puts back for a drag and the next Insert replaces otherwise.
std::shared_ptr<CStatueObject> CStatueObjectSlot::PullOut()
{
    std::shared_ptr<CStatueObject> occupant = m_CurObject.Lock();
    if (!occupant)
        return nullptr;
    // The events fire while the piece still counts as the occupant, so what they start finds the
    // slot as it was.
    FireEvent("OnPulledOut");
    FireEvent(m_RequiredObject.Lock() == occupant ? "OnGoodPulledOut" : "OnBadPulledOut");
    // The slot lets go before the piece is told, since SetCurrentSlot runs the win test, which
    // would otherwise still count the piece as being here.
    m_CurObject.Reset();
    occupant->SetCurrentSlot(nullptr);
    occupant->SetTextureName(occupant->m_DefaultTexture);
    return occupant;
}

// True if the slot is empty or its occupant could go home. An occupant already in its start slot
// can't leave, because that slot is taken by the piece itself and refuses it.
bool CStatueObjectSlot::MakeRoom()
{
    std::shared_ptr<CStatueObject> occupant = m_CurObject.Lock();
    return !occupant || occupant->ReturnToStartSlot();
}

// A slot that requires nothing is right whether empty or filled, so it never holds up the win.
bool CStatueObjectSlot::IsCorrect()
{
    std::shared_ptr<CStatueObject> required = m_RequiredObject.Lock();
    return !required || m_CurObject.Lock() == required;
}

// If slot A requires P and holds Q while P sits in B, then Q is pulled out, P leaves B and goes
// into A. Q is left without a slot, which the last pass of SolveOnSkip deals with.
void CStatueObjectSlot::SolveSlot()
{
    std::shared_ptr<CStatueObject> required = m_RequiredObject.Lock();
    std::shared_ptr<CStatueObject> occupant = m_CurObject.Lock();
    if (!required || occupant == required)
        return;
    // A wrong occupant leaves, so the skip always ends solved, and the required piece leaves the slot it
    // sits in, so no slot keeps a piece that left it.
    if (occupant)
        PullOut();
    if (std::shared_ptr<CStatueObjectSlot> from = required->m_CurrentSlot.Lock())
        from->PullOut();
    Insert(required);
}

// ---- CStatueObject ----------------------------------------------------------------------------------------

CStatueObject::CStatueObject() = default;
CStatueObject::~CStatueObject() = default;

void CStatueObject::PostLoad()
{
    CPanel::PostLoad();
    // The flag is a bound field, so the defaults are taken once. Taken again from a piece sitting
    // in a slot, they would record the slot's size and the inserted picture as the originals.
    if (IsInEditorMap() || m_PostLoadInit)
        return;
    // The default picture is settled first, as the inserted one falls back to it.
    if (m_DefaultTexture.empty())
        m_DefaultTexture = GetTextureName();
    if (m_InsertedTexture.empty())
        m_InsertedTexture = m_DefaultTexture;
    m_DefaultSize = vec2{GetWidth(), GetHeight()};
    m_PostLoadInit = true;
}

// The slot's m_CurObject must already be up to date when this is called, because CheckWin runs
// before it returns. Null means that the piece is in no slot.
void CStatueObject::SetCurrentSlot(const std::shared_ptr<CStatueObjectSlot>& slot)
{
    if (slot)
        m_CurrentSlot = slot;
    else
        m_CurrentSlot.Reset();
    m_CorrectPos = slot && slot->m_RequiredObject.Lock() == CastByClassDescriptor<CStatueObject>(GetSelf());
    if (std::shared_ptr<CStatueMinigame> game = GetMinigame())
        game->CheckWin();
}

// The home slot is tested before the piece leaves its present one, so a refusal leaves it where it
// was.
bool CStatueObject::ReturnToStartSlot()
{
    std::shared_ptr<CStatueObjectSlot> start = m_StartSlot.Lock();
    std::shared_ptr<CStatueObject> self = CastByClassDescriptor<CStatueObject>(GetSelf());
    if (!start || !start->CanAccept(self))
        return false;
    std::shared_ptr<CStatueObjectSlot> current = m_CurrentSlot.Lock();
    if (current && current != start)
        current->PullOut();
    return start->Insert(self);
}

// Called on the piece that was hit: it goes home and the dragged piece takes its slot. If the
// dragged piece came from that home slot, Take has already emptied it, and the two change places.
bool CStatueObject::DropOnPiece(const std::shared_ptr<CStatueObject>& dragged)
{
    std::shared_ptr<CStatueObjectSlot> slot = m_CurrentSlot.Lock();
    // The mask is compared before ReturnToStartSlot, which is the one test here that moves
    // something. A dragged piece that doesn't fit thus leaves the other in place.
    if (!dragged || !slot || (slot->m_AllowedMask & dragged->m_ObjectMask) == 0 || !ReturnToStartSlot())
        return false;
    return slot->Insert(dragged);
}

void CStatueObject::GetExpectedGestures(std::set<int>& gestures)
{
    std::shared_ptr<CStatueMinigame> game = GetMinigame();
    if (game && game->IsActive()) {
        gestures.insert(GESTURE_DRAG);
        gestures.insert(GESTURE_GRAB);
    }
}

// Gives the piece its own picture and size back and lifts it out of its slot. The slot is
// remembered before PullOut, which clears m_CurrentSlot. A piece that was in no slot has nothing
// to go back to, so a failed drop leaves it where it was let go.
void CStatueObject::Take(bool grab)
{
    SetTextureName(m_DefaultTexture);
    SetWidth(m_DefaultSize.x);
    SetHeight(m_DefaultSize.y);
    m_sourceSlot.reset();
    if (std::shared_ptr<CStatueObjectSlot> slot = m_CurrentSlot.Lock()) {
        m_sourceSlot = slot;
        slot->PullOut();
        m_CurrentSlot.Reset();
    }
    if (!grab || !IsMobilePlatform())
        return;
    std::shared_ptr<CParticleEffect2D> effect = m_ParticleEffect.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!effect || !map)
        return;
    // A copy is played and the assigned effect stays as it is for the next grab. Drop stops the
    // copy, which is set to delete itself.
    m_effect = CastByClassDescriptor<CParticleEffect2D>(map->Clone(effect, effect->GetParentObject()));
    if (m_effect) {
        m_effect->SetAutoDelete(true);
        m_effect->SetWorldPosition(GetWorldPosition());
        m_effect->Play();
    }
}

void CStatueObject::Drop(const vec2& point, const std::shared_ptr<CHierarchyObject>& dropObject, bool grab)
{
    std::shared_ptr<CStatueMinigame> game = GetMinigame();
    std::shared_ptr<CStatueObject> self = CastByClassDescriptor<CStatueObject>(GetSelf());
    // Slots take no input, so the one under the pointer is asked of the game when the drop object is none.
    std::shared_ptr<CStatueObjectSlot> slot = CastByClassDescriptor<CStatueObjectSlot>(dropObject);
    if (!slot && game)
        slot = game->SlotAt(point);
    std::shared_ptr<CStatueObject> piece = CastByClassDescriptor<CStatueObject>(dropObject);
    if (piece == self)
        piece.reset();
    // The dragged piece lies under the pointer itself, so it is left out of the search.
    if (!piece && game)
        piece = game->PieceAt(point, self);
    bool done = false;
    // A slot is used only if no other piece is under the pointer or that piece is the slot's own
    // occupant; otherwise the drop goes to the piece. MakeRoom stands last because it may send the
    // occupant home, which must not happen for a piece that the mask refuses.
    if (slot && (slot->m_AllowedMask & m_ObjectMask) != 0 &&
        (!piece || piece->m_CurrentSlot.Lock() == slot) && slot->MakeRoom())
        done = slot->Insert(self);
    if (!done && piece && piece != self)
        done = piece->DropOnPiece(self);
    // Neither target took the piece, so it returns to the slot it was taken from.
    if (!done)
        if (std::shared_ptr<CStatueObjectSlot> source = m_sourceSlot.lock())
            source->Insert(self);
    m_sourceSlot.reset();
    if (grab && m_effect) {
        m_effect->Stop();
        m_effect.reset();
    }
}

void CStatueObject::DragStart(SDragGestureEventInfo* info)
{
    std::shared_ptr<CStatueMinigame> game = GetMinigame();
    if (!game || !game->IsActive())
        return;
    if (info) {
        IZull* core = TovikMinigamesObjectsLibrary::GetCore();
        std::shared_ptr<CPortingManager> porting = core ? core->GetPortingManager() : nullptr;
        info->offset = porting ? porting->GetDragOffset() : vec2{0.0f, 0.0f};
    }
    Take(false);
}

void CStatueObject::DragEnd(SDragGestureEventInfo* info)
{
    std::shared_ptr<CStatueMinigame> game = GetMinigame();
    if (!game || !game->IsActive() || !info)
        return;
    // The panel handles this last position before Drop looks for a target. GrabEnd does the same
    // with its own gesture.
    CPanel::DragUpdate(info);
    Drop(info->position, info->dropObject, false);
}

void CStatueObject::GrabStart(SGrabGestureEventInfo* info)
{
    std::shared_ptr<CStatueMinigame> game = GetMinigame();
    if (!game || !game->IsActive())
        return;
    if (info)
        info->offset = vec2{0.0f, 0.0f};
    Take(true);
}

void CStatueObject::GrabEnd(SGrabGestureEventInfo* info)
{
    std::shared_ptr<CStatueMinigame> game = GetMinigame();
    if (!game || !game->IsActive() || !info)
        return;
    CPanel::GrabUpdate(info);
    Drop(info->position, info->dropObject, true);
}

// ---- CStatueMinigame --------------------------------------------------------------------------------------

CStatueMinigame::CStatueMinigame() = default;
CStatueMinigame::~CStatueMinigame() = default;

void CStatueMinigame::DetachAll()
{
    m_pieces.clear();
    CBaseMinigame::DetachAll();
}

// The pieces are found by class in the game's own subtree, so one placed outside it is never given
// its game and asks for no gestures.
void CStatueMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    if (IsInEditorMap())
        return;
    m_pieces = SubtreeObjectsOfClass<CStatueObject>(GetSelfObject());
    std::shared_ptr<CStatueMinigame> self = CastByClassDescriptor<CStatueMinigame>(GetSelf());
    for (const auto& piece : m_pieces)
        piece->SetMinigame(self);
}

// Searched anew on each call, unlike the pieces, so it still works after FinishGame has emptied
// m_pieces.
std::vector<std::shared_ptr<CStatueObjectSlot>> CStatueMinigame::CollectSlots()
{
    return SubtreeObjectsOfClass<CStatueObjectSlot>(GetSelfObject());
}

// Where slots overlap, the first one in the order of the search wins.
std::shared_ptr<CStatueObjectSlot> CStatueMinigame::SlotAt(const vec2& point)
{
    for (const auto& slot : CollectSlots())
        if (IsPointInsideWidget(point, slot))
            return slot;
    return nullptr;
}

std::shared_ptr<CStatueObject> CStatueMinigame::PieceAt(const vec2& point,
                                                        const std::shared_ptr<CStatueObject>& except)
{
    for (const auto& piece : m_pieces)
        if (piece != except && IsPointInsideWidget(point, piece))
            return piece;
    return nullptr;
}

// Runs on each change of a piece's slot, pulling out included, and stops at the first wrong slot.
void CStatueMinigame::CheckWin()
{
    if (!IsActive())
        return;
    for (const auto& slot : CollectSlots())
        if (!slot->IsCorrect())
            return;
    FinishGame();
}

// The guard makes a second call harmless, which SolveOnSkip relies on: one of its moves may
// already have won the game before its closing call.
void CStatueMinigame::FinishGame()
{
    if (!IsActive())
        return;
    CBaseMinigame::FinishGame();
    m_pieces.clear();
}

// The list is copied because an Insert may win and clear m_pieces during the loop. If A's home
// holds B and B's home is free, with A first in the list, A stays and B goes home; A is not tried
// a second time.
void CStatueMinigame::Reset()
{
    if (!IsActive())
        return;
    // One pass in list order: a piece whose start slot is still taken at its turn stays.
    const std::vector<std::shared_ptr<CStatueObject>> pieces = m_pieces;
    for (const auto& piece : pieces) {
        std::shared_ptr<CStatueObjectSlot> start = piece->m_StartSlot.Lock();
        if (!start || !start->CanAccept(piece))
            continue;
        std::shared_ptr<CStatueObjectSlot> current = piece->m_CurrentSlot.Lock();
        if (current && current != start)
            current->PullOut();
        start->Insert(piece);
    }
}

void CStatueMinigame::SolveOnSkip()
{
    if (!IsActive())
        return;
    Reset();
    const std::vector<std::shared_ptr<CStatueObject>> pieces = m_pieces;
    // The activity is tested again for each slot, since the last correct piece finishes the game
    // through CheckWin and the remaining slots then need nothing.
    for (const auto& slot : CollectSlots())
        if (IsActive())
            slot->SolveSlot();
    // A piece a slot sent away goes to its start slot, else to any free slot that takes it.
    for (const auto& piece : pieces) {
        // Pieces that sit in a slot are left alone, and ReturnToStartSlot does its own move, so
        // only a piece it refuses reaches the search below.
        if (!IsActive() || piece->m_CurrentSlot.Lock() || piece->ReturnToStartSlot())
            continue;
        for (const auto& slot : CollectSlots())
            if (slot->Insert(piece))
                break;
    }
    // Ends the game even if the pieces could not all be placed, for instance where a slot's mask
    // refuses its required piece.
    FinishGame();
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CStatueObjectSlot, 0)
{
    bind.Field("Allowed Mask", &CStatueObjectSlot::m_AllowedMask);
    bind.Field("Allowed Only Start Object", &CStatueObjectSlot::m_AllowedOnlyStartObject);
    bind.Field("Start Object", &CStatueObjectSlot::m_StartObject);
    bind.Field("Required Object", &CStatueObjectSlot::m_RequiredObject);
    // Written by the code during play, unlike the masks and pieces above, which are only read
    // here: the occupant by Insert and PullOut, the first-load flag by Update.
    bind.Field("Cur Object", &CStatueObjectSlot::m_CurObject, FIELD_EDITOR_1);
    bind.Field("First Load", &CStatueObjectSlot::m_FirstLoad, FIELD_EDITOR_1);
    bind.Group("Events");
    for (const char* event : Statue::kSlotEvents)
        bind.EventSlot(event).Values(&MakeActionClassList);
    bind.Group(std::string());
}

TOVIK_IMPLEMENT_CLASS(CStatueObject, 0)
{
    bind.Field("Object Mask", &CStatueObject::m_ObjectMask);
    bind.Field("Inserted Texture", &CStatueObject::m_InsertedTexture, FIELD_FILE_NAME)
        .FileFilter(Statue::kImageFilter);
    bind.Field("Start Slot", &CStatueObject::m_StartSlot, FIELD_EDITOR_1);
    bind.Field("Default Texture", &CStatueObject::m_DefaultTexture, FIELD_EDITOR_1);
    bind.Field("Current Slot", &CStatueObject::m_CurrentSlot, FIELD_EDITOR_1);
    bind.Field("Correct Pos", &CStatueObject::m_CorrectPos, FIELD_EDITOR_1);
    bind.Field("Default Size", &CStatueObject::m_DefaultSize, FIELD_EDITOR_1);
    bind.Field("Post Load Init", &CStatueObject::m_PostLoadInit, FIELD_EDITOR_1);
    bind.Field("Particle Effect", &CStatueObject::m_ParticleEffect);
}

TOVIK_IMPLEMENT_CLASS(CStatueMinigame, 0) {}

} // namespace Tovik
