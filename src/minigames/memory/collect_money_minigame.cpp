// The collect money minigame: the pieces' gestures by their tag, the bring-to-top of a touched piece, the
// pick-up and put-down with their sounds, the slide back out of the closed areas, and the bindings.
#include "minigames/memory/collect_money_minigame.h"

#include "input/gesture_records.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "widgets/widget.h"

namespace Tovik {

namespace CollectMoney {

// Lets the player move pieces of a pile aside and looks for a resting place outside a set of
// closed rectangles. InitGame decides by tag which gestures a piece answers and routes its
// triggers to the handlers by name. Drags and grabs meet in PickUp, which stores the starting
// position in m_dragStart, and then in PutDown, which measures the drag from it and tests
// candidate points with IsInClosedArea. That one field serves all pieces, so a put-down has to
// follow its own pick-up with no other pick-up in between.
constexpr char kSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr char kAreasField[] = "Grab Closed Area";
constexpr char kAreaLegacyPrefix[] = "Grab Closed Area ";
// The put-down tries the drop point and then points one twentieth of the drag nearer the start each.
constexpr int kSlideSteps = 20;

// Gives null when the sender is not a minigame object, so the handlers test the result before they
// use it.
std::shared_ptr<CMinigameObject> PieceOf(const SEventCallInfo& info)
{
    return CastByClassDescriptor<CMinigameObject>(info.sender);
}

// Moves the piece one place at a time; the body is empty because the condition does the work, and
// the loop ends only when MoveDown returns false.
void BringToTop(CMinigameObject& piece)
{
    while (piece.MoveDown()) {
    }
}

} // namespace CollectMoney

CCollectMoneyMinigame::CCollectMoneyMinigame() = default;
CCollectMoneyMinigame::~CCollectMoneyMinigame() = default;

std::shared_ptr<CClassField>
CCollectMoneyMinigame::FindLegacyProperty(const std::string& name, const std::string& group, bool& wholeValue)
{
    const std::string prefix = CollectMoney::kAreaLegacyPrefix;
    // "Grab Closed Area 1" has 18 characters and passes; the current name without a number has 16,
    // fails the length test and is left to the base class, as is a property that belongs to a
    // group.
    if (group.empty() && name.size() > 16 && name.compare(0, prefix.size(), prefix) == 0)
        if (auto field = GetStaticClass()->FindFieldByName(CollectMoney::kAreasField, "")) {
            wholeValue = false;
            return field;
        }
    return CBaseMinigame::FindLegacyProperty(name, group, wholeValue);
}

void CCollectMoneyMinigame::InitGame()
{
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    CollectMinigameObjects(std::dynamic_pointer_cast<CHierarchyObject>(m_JunkPileParent.Lock()), pieces);
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const std::shared_ptr<CMinigameObject>& piece : pieces) {
        piece->SetOverCursor(2);
        piece->SetHideCursorOnGrab(true);
        // An empty tag makes a piece movable, and any tag makes it touchable only. The triggers
        // below are connected for both kinds, so a tagged piece still comes to the top on a click.
        const bool junk = piece->GetTag().empty();
        piece->SetAllowDrag(junk);
        piece->SetAllowGrab(junk);
        piece->SetAllowFirstTouch(!junk);
        piece->ConnectTriggerOnce("OnClick", self, "JunkClicked");
        piece->ConnectTriggerOnce("OnGrabStart", self, "JunkGrabStart");
        piece->ConnectTriggerOnce("OnGrabEnd", self, "JunkGrabEnd");
        // A cancelled gesture ends like a completed one: the piece is put down where it is and
        // does not return to its start unless PutDown sends it there.
        piece->ConnectTriggerOnce("OnGrabCancel", self, "JunkGrabEnd");
        piece->ConnectTriggerOnce("OnDragStart", self, "JunkDragStart");
        piece->ConnectTriggerOnce("OnDragEnd", self, "JunkDragEnd");
        piece->ConnectTriggerOnce("OnDragCancel", self, "JunkDragEnd");
    }
}

void CCollectMoneyMinigame::JunkClicked(const SEventCallInfo& info, vec2)
{
    if (std::shared_ptr<CMinigameObject> piece = CollectMoney::PieceOf(info))
        CollectMoney::BringToTop(*piece);
}

void CCollectMoneyMinigame::JunkDragStart(const SEventCallInfo& info, SDragGestureEventInfo*)
{
    if (std::shared_ptr<CMinigameObject> piece = CollectMoney::PieceOf(info))
        PickUp(piece);
}

void CCollectMoneyMinigame::JunkDragEnd(const SEventCallInfo& info, SDragGestureEventInfo*)
{
    if (std::shared_ptr<CMinigameObject> piece = CollectMoney::PieceOf(info))
        PutDown(piece);
}

void CCollectMoneyMinigame::JunkGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab)
{
    std::shared_ptr<CMinigameObject> piece = CollectMoney::PieceOf(info);
    if (!piece)
        return;
    // Only a touch grab pulses; PutDown switches pulsing off for every kind of input.
    if (grab && grab->source == GESTURE_SOURCE_TOUCH)
        piece->SetPulsing(true);
    PickUp(piece);
}

void CCollectMoneyMinigame::JunkGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab)
{
    std::shared_ptr<CMinigameObject> piece = CollectMoney::PieceOf(info);
    if (!piece)
        return;
    // The piece has to be moved first, because PutDown takes the drop point from the piece's own
    // position.
    if (grab)
        piece->SetWorldPosition(grab->position + grab->offset);
    PutDown(piece);
}

void CCollectMoneyMinigame::PickUp(const std::shared_ptr<CMinigameObject>& piece)
{
    CollectMoney::BringToTop(*piece);
    m_dragStart = piece->GetWorldPosition();
    if (!m_GrabSound.empty())
        PlaySound(m_GrabSound);
}

// Walks from the drop point back to the start in 21 steps (shares 20/20 down to 0/20) and takes
// the first of up to three points per step that is not closed. From start (100, 100) with a drag
// of (200, 50), step 0 tries (300, 150), (300, 140) and (260, 150); step 1 begins at (290, 147.5).
void CCollectMoneyMinigame::PutDown(const std::shared_ptr<CMinigameObject>& piece)
{
    piece->SetPulsing(false);
    const vec2 start = m_dragStart;
    const vec2 drag = piece->GetWorldPosition() - start;
    // The side points lie a fifth of the whole drag back along one axis. This offset does not
    // shrink with the steps, so near the start a side point can lie beyond it on that axis.
    const vec2 back{0.2f * drag.x, 0.2f * drag.y};
    // Stays the result when each tested point is closed, so the piece then returns to where it was
    // picked up.
    vec2 place = start;
    for (int i = 0; i <= CollectMoney::kSlideSteps; ++i) {
        const float share = float(CollectMoney::kSlideSteps - i) / float(CollectMoney::kSlideSteps);
        const vec2 plain{start.x + drag.x * share, start.y + drag.y * share};
        const vec2 raised{plain.x, plain.y - back.y};
        const vec2 shifted{plain.x - back.x, plain.y};
        if (!IsInClosedArea(plain)) {
            place = plain;
            break;
        }
        if (!IsInClosedArea(raised)) {
            place = raised;
            break;
        }
        if (!IsInClosedArea(shifted)) {
            place = shifted;
            break;
        }
    }
    piece->SetWorldPosition(place);
    if (!m_DropSound.empty())
        PlaySound(m_DropSound);
}

bool CCollectMoneyMinigame::IsInClosedArea(const vec2& point)
{
    for (reference_ptr<CWidget>& entry : m_GrabClosedArea) {
        std::shared_ptr<CWidget> area = entry.Lock();
        // Edges count as inside, so without the size test an area of zero size would still close
        // the point at its own origin.
        if (!area || area->GetWidth() <= 0.0f || area->GetHeight() <= 0.0f)
            continue;
        // In the area's local space the test is a plain one against (0, 0) to (width, height): for
        // a 200 by 100 area, local (200, 100) is inside and (201, 50) is not.
        const vec2 local = area->WorldToLocal(point, true);
        if (local.x >= 0.0f && local.x <= area->GetWidth() && local.y >= 0.0f && local.y <= area->GetHeight())
            return true;
    }
    return false;
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCollectMoneyMinigame, 0)
{
    bind.Field("Junk pile parent", &CCollectMoneyMinigame::m_JunkPileParent);
    bind.Field(CollectMoney::kAreasField, &CCollectMoneyMinigame::m_GrabClosedArea);
    bind.Field("GrabSound", &CCollectMoneyMinigame::m_GrabSound, FIELD_FILE_NAME)
        .FileFilter(CollectMoney::kSoundFilter);
    bind.Field("DropSound", &CCollectMoneyMinigame::m_DropSound, FIELD_FILE_NAME)
        .FileFilter(CollectMoney::kSoundFilter);
    // These names are the strings InitGame connects to, so renaming one means changing both
    // places.
    bind.Function(MakeFunctionDef("JunkClicked", &CCollectMoneyMinigame::JunkClicked));
    bind.Function(MakeFunctionDef("JunkDragStart", &CCollectMoneyMinigame::JunkDragStart));
    bind.Function(MakeFunctionDef("JunkDragEnd", &CCollectMoneyMinigame::JunkDragEnd));
    bind.Function(MakeFunctionDef("JunkGrabStart", &CCollectMoneyMinigame::JunkGrabStart));
    bind.Function(MakeFunctionDef("JunkGrabEnd", &CCollectMoneyMinigame::JunkGrabEnd));
}

} // namespace Tovik
