// The vending machine minigame: the shelf's slots, pointer and slide, the game's neighbour moves and code,
// the commands, the skip, and the binding blocks.
#include "minigames/locks/vending_machine_minigame.h"

#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cstdint>

namespace Tovik {

namespace VendingMachine {
namespace {
// One constant serves both FireEvent and the binding below, so the name that is fired and the name
// that is bound cannot drift apart.
constexpr char kOnSlide[] = "On Slide";
constexpr char kReceive[] = "ReceiveCustomValue";
} // namespace
} // namespace VendingMachine

// ---- CVendingMachineShelf -----------------------------------------------------------------------------

CVendingMachineShelf::CVendingMachineShelf() = default;
CVendingMachineShelf::~CVendingMachineShelf() = default;

// With no map, or in the editor, it returns with no slots and no owner set, and a shelf in that
// state ignores "left" and "right". It reads the children afresh each time, so a second load does
// not double the slots.
void CVendingMachineShelf::PostLoad()
{
    CGameObject::PostLoad();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!map || map->IsEditorMode())
        return;
    m_slots.clear();
    m_pointer.reset();
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        HierarchyObjectPtr child = GetChildObject(i);
        if (!child)
            continue;
        // The first four letters decide, so "Slot" and "Slot12" both count. A slot's index is its
        // place among the children, not the number in its name. Child 0 is the normal widget and
        // child 1 the selected one.
        if (child->GetName().compare(0, 4, "Slot") == 0) {
            auto normal = child->GetChildCount() > 0
                              ? CastByClassDescriptor<CWidget>(child->GetChildObject(0))
                              : nullptr;
            auto selected = child->GetChildCount() > 1
                                ? CastByClassDescriptor<CWidget>(child->GetChildObject(1))
                                : nullptr;
            // A slot lacking either widget is left out and the later ones move up: if the second
            // of four is incomplete, the others become 0, 1 and 2.
            if (normal && selected)
                m_slots.push_back({normal, selected});
        } else if (child->GetName() == "Pointer") {
            if (auto pointer = CastByClassDescriptor<CWidget>(child))
                m_pointer = pointer;
        }
    }
    std::shared_ptr<CVendingMachineMinigame> owner = FindAncestorOfClass<CVendingMachineMinigame>(*this);
    m_owner = owner;
    // With 5 slots the middle is 2, with 4 it is also 2, and with none it is 0, an index the later
    // range checks refuse.
    m_currentSlot = int(m_slots.size() / 2);
    // A game running, or saved after its start (in play, paused, or finished), goes on from, or shows, the
    // slots the shelf showed selected, the brightest first: the marker stands where it stood.
    if (owner && (owner->IsActive() || !owner->GetFirstTimeStarted()) && !m_slots.empty()) {
        size_t brightest = 0;
        for (size_t i = 1; i < m_slots.size(); ++i)
            if (m_slots[i].selected->GetColor().a > m_slots[brightest].selected->GetColor().a)
                brightest = i;
        // A map saved in mid-fade can have two slots partly lit. The brightest counts only above
        // half alpha; otherwise the middle chosen above stays.
        if (m_slots[brightest].selected->GetColor().a > 0.5f)
            m_currentSlot = int(brightest);
    }
    if (m_pointer && !m_slots.empty())
        PlacePointer();
    // Shelves register in the order they load, and that order decides both which shelves are
    // neighbours and which digit each gives to the code.
    if (owner)
        owner->RegisterShelf(CastByClassDescriptor<CVendingMachineShelf>(GetSelf()));
}

void CVendingMachineShelf::DetachAll()
{
    m_pointer.reset();
    m_slots.clear();
    CGameObject::DetachAll();
}

// Only x follows the slot; the pointer keeps its own height.
void CVendingMachineShelf::PlacePointer()
{
    if (!m_pointer || m_currentSlot < 0 || size_t(m_currentSlot) >= m_slots.size())
        return;
    const SSlot& slot = m_slots[size_t(m_currentSlot)];
    const std::shared_ptr<CWidget>& at = slot.selected ? slot.selected : slot.normal;
    m_pointer->SetPosition(vec2{at->GetPosition().x, m_pointer->GetPosition().y});
}

// The index is not checked here; SelectSlot and RefreshSlots pass only indices inside m_slots.
void CVendingMachineShelf::ShowSlot(size_t index, bool selected)
{
    const SSlot& slot = m_slots[index];
    if (selected) {
        slot.selected->FadeIn(kFadeTime);
        slot.normal->FadeOut(kFadeTime);
    } else {
        slot.normal->FadeIn(kFadeTime);
        slot.selected->FadeOut(kFadeTime);
    }
}

// An index out of range changes nothing, so the old slot stays selected. The old slot is turned
// off before the new one is turned on, so choosing the current slot again still ends with its
// selected widget fading in.
void CVendingMachineShelf::SelectSlot(int index)
{
    if (index < 0 || size_t(index) >= m_slots.size())
        return;
    if (m_currentSlot >= 0 && size_t(m_currentSlot) < m_slots.size())
        ShowSlot(size_t(m_currentSlot), false);
    m_currentSlot = index;
    ShowSlot(size_t(index), true);
    PlacePointer();
}

// The empty test comes before the wrap, which needs a slot count above zero. The owner calls this
// directly for neighbours, so a neighbour's move is not reported back and does not spread further.
void CVendingMachineShelf::Shift(int steps)
{
    if (m_slots.empty() || steps == 0)
        return;
    SelectSlot(StepWithWrap(m_currentSlot, steps, int(m_slots.size())));
}

// The index is set directly and RefreshSlots then fades every slot. No event fires and the code is
// not compared, so a reset cannot finish the game.
void CVendingMachineShelf::ResetToMiddle()
{
    m_currentSlot = int(m_slots.size() / 2);
    if (!m_slots.empty())
        PlacePointer();
    RefreshSlots();
}

void CVendingMachineShelf::RefreshSlots()
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        ShowSlot(i, int(i) == m_currentSlot);
}

// The shelf moves itself first and tells the owner second, because the owner compares the code at
// once and must see this shelf's new slot.
void CVendingMachineShelf::ReceiveCustomValue(const std::string& text)
{
    std::shared_ptr<CVendingMachineMinigame> owner = m_owner.lock();
    if (!owner || !owner->IsActive())
        return;
    const int steps = text == "left" ? -1 : text == "right" ? 1 : 0;
    Shift(steps);
    owner->OnShelfSlid(CastByClassDescriptor<CVendingMachineShelf>(GetSelf()), steps);
}

// ---- CVendingMachineMinigame --------------------------------------------------------------------------

CVendingMachineMinigame::CVendingMachineMinigame() = default;
CVendingMachineMinigame::~CVendingMachineMinigame() = default;

void CVendingMachineMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    constexpr const char* kWhere = "CVendingMachineMinigame::PostLoad";
    m_UpShift = int32_t(KeepFieldWithin(*this, kWhere, "Up Shift", m_UpShift, -kMaxShift, kMaxShift));
    m_LowShift = int32_t(KeepFieldWithin(*this, kWhere, "Low Shift", m_LowShift, -kMaxShift, kMaxShift));
}

// A shelf already listed is not added again. Entries of shelves that are gone stay in place, so
// the positions of the others do not change.
void CVendingMachineMinigame::RegisterShelf(const std::shared_ptr<CVendingMachineShelf>& shelf)
{
    if (!shelf)
        return;
    for (const std::weak_ptr<CVendingMachineShelf>& entry : m_shelves)
        if (entry.lock() == shelf)
            return;
    m_shelves.push_back(shelf);
}

// Shelves at slots 0, 2 and 1 give "021". A slot above 9 adds two characters, and a shelf that is
// gone adds none.
std::string CVendingMachineMinigame::GetCode() const
{
    std::string code;
    for (const std::weak_ptr<CVendingMachineShelf>& entry : m_shelves)
        if (std::shared_ptr<CVendingMachineShelf> shelf = entry.lock())
            code += std::to_string(shelf->GetCurrentSlot());
    return code;
}

// With the default shifts -1 and 2, sliding shelf 1 right moves shelf 0 back one slot and shelf 2
// on two slots; sliding it left turns both round. A shelf at either end has one neighbour.
void CVendingMachineMinigame::OnShelfSlid(const std::shared_ptr<CVendingMachineShelf>& shelf, int steps)
{
    if (!IsActive())
        return;
    const int direction = steps > 0 ? 1 : -1;
    auto found =
        std::find_if(m_shelves.begin(), m_shelves.end(),
                     [&](const std::weak_ptr<CVendingMachineShelf>& entry) { return entry.lock() == shelf; });
    // The null test is needed beside the search, since a null shelf would compare equal to an
    // entry whose shelf is gone.
    if (!shelf || found == m_shelves.end())
        return;
    const size_t i = size_t(found - m_shelves.begin());
    // Only the slid shelf's two neighbours move; their own neighbours do not.
    if (i > 0)
        if (std::shared_ptr<CVendingMachineShelf> before = m_shelves[i - 1].lock())
            before->Shift(m_UpShift * direction);
    if (i + 1 < m_shelves.size())
        if (std::shared_ptr<CVendingMachineShelf> after = m_shelves[i + 1].lock())
            after->Shift(m_LowShift * direction);
    // The code is compared after both neighbours have moved and the event has fired, so the slots
    // are read as they stand at the end of the slide.
    FireEvent(VendingMachine::kOnSlide);
    if (GetCode() == m_Sequence)
        FinishGame();
}

void CVendingMachineMinigame::ResetShelves()
{
    for (const std::weak_ptr<CVendingMachineShelf>& entry : m_shelves)
        if (std::shared_ptr<CVendingMachineShelf> shelf = entry.lock())
            shelf->ResetToMiddle();
}

void CVendingMachineMinigame::RefreshShelves()
{
    for (const std::weak_ptr<CVendingMachineShelf>& entry : m_shelves)
        if (std::shared_ptr<CVendingMachineShelf> shelf = entry.lock())
            shelf->RefreshSlots();
}

void CVendingMachineMinigame::ReceiveCustomValue(const std::string& text)
{
    if (text == "reset")
        ResetShelves();
    else if (text == "launch")
        RefreshShelves();
}

// Each shelf is set directly, so no neighbour moves and no slide event fires. With "2031" the
// shelves go to slots 2, 0, 3 and 1. A digit beyond a shelf's slots leaves that shelf as it is,
// and shelves past the end of the text are not touched; the game finishes in either case.
void CVendingMachineMinigame::SolveOnSkip()
{
    for (size_t i = 0; i < m_shelves.size() && i < m_Sequence.size(); ++i) {
        const char c = m_Sequence[i];
        if (std::shared_ptr<CVendingMachineShelf> shelf = m_shelves[i].lock())
            shelf->SelectSlot(c >= '0' && c <= '9' ? c - '0' : 0);
    }
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CVendingMachineMinigame, 0)
{
    bind.Field("Sequence", &CVendingMachineMinigame::m_Sequence);
    bind.Field("Up Shift", &CVendingMachineMinigame::m_UpShift);
    bind.Field("Low Shift", &CVendingMachineMinigame::m_LowShift);
    bind.Group("Events");
    ActionList(bind, VendingMachine::kOnSlide);
    bind.Group(std::string());
    // Both classes bind their own method under this one name, so the receiving object decides
    // which texts are understood.
    bind.Function(MakeFunctionDef(VendingMachine::kReceive, &CVendingMachineMinigame::ReceiveCustomValue));
}

TOVIK_IMPLEMENT_CLASS(CVendingMachineShelf, 0)
{
    bind.Function(MakeFunctionDef(VendingMachine::kReceive, &CVendingMachineShelf::ReceiveCustomValue));
}

} // namespace Tovik
