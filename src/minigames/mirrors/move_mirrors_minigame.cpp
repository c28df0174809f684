// The moving-mirrors minigame: the mirrors' reflection rule, the boxes that hold the pieces, the board's
// generation in the editor, the laser tracing (walks, cuts at crossings, beam panels, end effects, lit
// targets), the mirrors carried by drag and grab, the skip, and the binding blocks.
#include "minigames/mirrors/move_mirrors_minigame.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

namespace MoveMirrorsMinigame {
namespace {
constexpr const char* kLasers = "Lasers";
constexpr const char* kParticles = "Particles";
constexpr const char* kBoxes = "Boxes";

MirrorsCell Add(const MirrorsCell& a, const MirrorsCell& b)
{
    return {a.first + b.first, a.second + b.second};
}

// The cell one step on, false when that lies beyond the range of a cell (a box at the range's end is the
// last one in that direction).
bool StepOn(const MirrorsCell& cell, const MirrorsCell& step, MirrorsCell& next)
{
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
    if ((step.first > 0 && cell.first == kHigh) || (step.first < 0 && cell.first == kLow) ||
        (step.second > 0 && cell.second == kHigh) || (step.second < 0 && cell.second == kLow))
        return false;
    next = Add(cell, step);
    return true;
}

bool Between(int32_t v, int32_t a, int32_t b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// The cell lies on the run from a to b along a row or a column.
bool OnRun(const MirrorsCell& cell, const MirrorsCell& a, const MirrorsCell& b)
{
    if (a.first == b.first)
        return cell.first == a.first && Between(cell.second, a.second, b.second);
    if (a.second == b.second)
        return cell.second == a.second && Between(cell.first, a.first, b.first);
    return false;
}

vec2 Scaled(const MirrorsCell& step, float factor)
{
    return vec2{float(step.first) * factor, float(step.second) * factor};
}

// A standing mirror: in the box and not carried.
bool HoldsStandingMirror(CMoveMirrorsMGBox& box)
{
    std::shared_ptr<CMoveMirrorsMGMirror> mirror = box.GetMirror();
    return mirror && !mirror->IsCarried();
}

void DeleteChild(CHierarchyObject& owner, const char* name)
{
    HierarchyObjectPtr old = owner.FindChild(name);
    std::shared_ptr<CHierarchy> map = owner.GetOwner();
    if (old && map)
        map->DeleteObject(old);
}
} // namespace
} // namespace MoveMirrorsMinigame

// The boxes by cell for one tracing, with what each holds read once (nothing moves during a tracing), so
// that a walk looks each cell up once instead of scanning the box list and resolving the box's references
// at every step. Cells of the board's rectangle are looked up in a table, others (a box may name any cell)
// in a map; the first box of the list at a cell is the one there.
struct CMoveMirrorsMinigame::SCellIndex {
    struct SEntry {
        std::shared_ptr<CMoveMirrorsMGBox> box;
        std::shared_ptr<CMoveMirrorsMGMirror> mirror;
        bool standing = false;
        bool emiter = false;
        bool target = false;
    };
    int32_t width = 0, height = 0;
    std::vector<int32_t> table;
    std::map<MirrorsCell, size_t> outside;
    std::vector<SEntry> entries;
    // Each emitter and the first box holding it.
    std::vector<std::pair<const CMoveMirrorsMGEmiter*, size_t>> emiterBoxes;
    // For each cell of the board and direction, the number of the last walk that left from it that way.
    std::vector<uint32_t> turnStamps;
    uint32_t walks = 0;

    // With clearMarks, every box of the list loses its beam mark as it is read.
    SCellIndex(const std::vector<std::weak_ptr<CMoveMirrorsMGBox>>& boxes, uint32_t boardWidth,
               uint32_t boardHeight, bool clearMarks = false)
        : width(int32_t(boardWidth)), height(int32_t(boardHeight))
    {
        table.assign(size_t(width) * size_t(height), -1);
        entries.reserve(boxes.size());
        // The boxes naming an emitter, in the order of the list.
        std::vector<std::shared_ptr<CMoveMirrorsMGBox>> naming;
        for (const std::weak_ptr<CMoveMirrorsMGBox>& weak : boxes) {
            std::shared_ptr<CMoveMirrorsMGBox> box = weak.lock();
            if (!box)
                continue;
            if (clearMarks)
                box->m_beamMark = false;
            if (!box->m_EmiterInBox.IsNull())
                naming.push_back(box);
            const MirrorsCell cell = box->GetCell();
            const size_t index = entries.size();
            if (int32_t* slot = Slot(cell)) {
                if (*slot >= 0)
                    continue;
                *slot = int32_t(index);
            } else if (!outside.emplace(cell, index).second) {
                continue;
            }
            SEntry entry;
            entry.mirror = box->GetMirror();
            entry.standing = entry.mirror && !entry.mirror->IsCarried();
            std::shared_ptr<CMoveMirrorsMGEmiter> emiter = box->GetEmiter();
            entry.emiter = emiter != nullptr;
            entry.target = box->GetTarget() != nullptr;
            entry.box = std::move(box);
            entries.push_back(std::move(entry));
        }
        // The emitters' boxes in the order of the box list, boxes sharing a cell with an earlier one too.
        for (const std::shared_ptr<CMoveMirrorsMGBox>& box : naming) {
            std::shared_ptr<CMoveMirrorsMGEmiter> emiter = box->GetEmiter();
            if (!emiter || EmiterBox(emiter.get()))
                continue;
            const SEntry* at = Find(box->GetCell());
            if (!at || at->box != box) {
                SEntry entry;
                entry.mirror = box->GetMirror();
                entry.standing = entry.mirror && !entry.mirror->IsCarried();
                entry.emiter = true;
                entry.target = box->GetTarget() != nullptr;
                entry.box = box;
                entries.push_back(std::move(entry));
                emiterBoxes.emplace_back(emiter.get(), entries.size() - 1);
            } else {
                emiterBoxes.emplace_back(emiter.get(), size_t(at - entries.data()));
            }
        }
    }
    int32_t* Slot(const MirrorsCell& cell)
    {
        if (cell.first < 0 || cell.second < 0 || cell.first >= width || cell.second >= height)
            return nullptr;
        return &table[size_t(width) * size_t(cell.second) + size_t(cell.first)];
    }
    const SEntry* Find(const MirrorsCell& cell) const
    {
        if (cell.first >= 0 && cell.second >= 0 && cell.first < width && cell.second < height) {
            const int32_t index = table[size_t(width) * size_t(cell.second) + size_t(cell.first)];
            return index < 0 ? nullptr : &entries[size_t(index)];
        }
        auto found = outside.find(cell);
        return found == outside.end() ? nullptr : &entries[found->second];
    }
    // A new walk's number, for the stamps of the turns it leaves from.
    uint32_t NewWalk()
    {
        if (turnStamps.empty())
            turnStamps.assign(table.size() * 5, 0u);
        return ++walks;
    }
    // The stamp of a turn from a cell of the board in a direction (one of the four or none); null for any
    // other.
    uint32_t* TurnStamp(const MirrorsCell& cell, int32_t direction)
    {
        if (cell.first < 0 || cell.second < 0 || cell.first >= width || cell.second >= height ||
            direction < 0 || direction > kMirrorsNone || turnStamps.empty())
            return nullptr;
        return &turnStamps[(size_t(width) * size_t(cell.second) + size_t(cell.first)) * 5 +
                           size_t(direction)];
    }
    const SEntry* EmiterBox(const CMoveMirrorsMGEmiter* emiter) const
    {
        for (const auto& [which, index] : emiterBoxes)
            if (which == emiter)
                return &entries[index];
        return nullptr;
    }
};

// ---- CMoveMirrorsMGMirror -----------------------------------------------------------------------------

CMoveMirrorsMGMirror::CMoveMirrorsMGMirror() = default;
CMoveMirrorsMGMirror::~CMoveMirrorsMGMirror() = default;

bool CMoveMirrorsMGMirror::AcceptsBeam(int32_t direction) const
{
    switch (direction) {
    case kMirrorsUp:
        return m_ReflectBottom;
    case kMirrorsDown:
        return m_ReflectTop;
    case kMirrorsLeft:
        return m_ReflectRight;
    case kMirrorsRight:
        return m_ReflectLeft;
    default:
        return false;
    }
}

int32_t CMoveMirrorsMGMirror::ExitDirection(int32_t direction) const
{
    if (direction < kMirrorsUp || direction > kMirrorsRight)
        return kMirrorsNone;
    if (m_ReflectTop && direction != kMirrorsDown)
        return kMirrorsUp;
    if (m_ReflectBottom && direction != kMirrorsUp)
        return kMirrorsDown;
    if (m_ReflectLeft && direction != kMirrorsRight)
        return kMirrorsLeft;
    if (m_ReflectRight && direction != kMirrorsLeft)
        return kMirrorsRight;
    return kMirrorsNone;
}

std::shared_ptr<CMoveMirrorsMinigame> CMoveMirrorsMGMirror::GetMinigame() const
{
    return CastByClassDescriptor<CMoveMirrorsMinigame>(FindMinigame());
}

bool CMoveMirrorsMGMirror::IsInActiveGame() const
{
    std::shared_ptr<CMoveMirrorsMinigame> game = GetMinigame();
    return game && game->IsActive();
}

void CMoveMirrorsMGMirror::GetExpectedGestures(std::set<int>& gestures)
{
    if (!IsInActiveGame())
        return;
    gestures.insert(GESTURE_DRAG);
    if (!IsMobilePlatform()) {
        gestures.insert(GESTURE_GRAB);
        // The routing reads a click on a widget that also drags as a tap, and a tap is what takes the grab.
        gestures.insert(GESTURE_TAP);
    }
}

void CMoveMirrorsMGMirror::DragStart(SDragGestureEventInfo* info)
{
    if (info)
        info->offset = vec2{};
    if (!IsInActiveGame())
        return;
    m_returnPosition = GetPosition();
    CMinigameObject::DragStart(info);
    m_picked = true;
    GetMinigame()->TraceLasers();
    FireEvent("OnPicked");
}

void CMoveMirrorsMGMirror::DragUpdate(SDragGestureEventInfo* info)
{
    if (m_picked)
        CMinigameObject::DragUpdate(info);
}

void CMoveMirrorsMGMirror::DragEnd(SDragGestureEventInfo* info)
{
    if (!IsInActiveGame() || !m_picked)
        return;
    CMinigameObject::DragEnd(info);
    DropOn(info ? info->dropObject : nullptr, false);
    EndMove(true);
}

void CMoveMirrorsMGMirror::DragCancel(SDragGestureEventInfo* info)
{
    if (!m_picked)
        return;
    CMinigameObject::DragCancel(info);
    SendBack();
    EndMove(IsInActiveGame());
}

void CMoveMirrorsMGMirror::GrabStart(SGrabGestureEventInfo* info)
{
    if (!IsInActiveGame())
        return;
    SetHideCursorOnGrab(true);
    std::shared_ptr<CMoveMirrorsMinigame> game = GetMinigame();
    std::shared_ptr<CMoveMirrorsMGBox> source =
        game->FindBoxOfMirror(CastByClassDescriptor<CMoveMirrorsMGMirror>(GetSelfObject()));
    m_returnPosition = source ? source->GetPosition() : GetPosition();
    CMinigameObject::GrabStart(info);
    m_picked = true;
    m_handedOver = false;
    game->TraceLasers();
    FireEvent("OnPicked");
}

void CMoveMirrorsMGMirror::GrabUpdate(SGrabGestureEventInfo* info)
{
    if (m_picked)
        CMinigameObject::GrabUpdate(info);
}

void CMoveMirrorsMGMirror::GrabEnd(SGrabGestureEventInfo* info)
{
    if (!IsInActiveGame() || !m_picked)
        return;
    CMinigameObject::GrabEnd(info);
    // Only a grab put down (0) or ended by a drag (3) places the mirror.
    const int kind = info ? info->step : 0;
    if (kind != 0 && kind != 3)
        SendBack();
    else
        DropOn(info ? info->dropObject : nullptr, true);
    EndMove(true);
}

void CMoveMirrorsMGMirror::GrabCancel(SGrabGestureEventInfo* info)
{
    if (!m_picked)
        return;
    CMinigameObject::GrabCancel(info);
    SendBack();
    EndMove(IsInActiveGame());
}

void CMoveMirrorsMGMirror::EndMove(bool trace)
{
    m_picked = false;
    if (trace)
        if (std::shared_ptr<CMoveMirrorsMinigame> game = GetMinigame())
            game->TraceLasers();
    FireEvent("OnDropped");
}

void CMoveMirrorsMGMirror::DropOn(const std::shared_ptr<CHierarchyObject>& dropObject, bool byGrab)
{
    std::shared_ptr<CMoveMirrorsMinigame> game = GetMinigame();
    std::shared_ptr<CMoveMirrorsMGMirror> self = CastByClassDescriptor<CMoveMirrorsMGMirror>(GetSelfObject());
    std::shared_ptr<CMoveMirrorsMGBox> source = game->FindBoxOfMirror(self);
    std::shared_ptr<CMoveMirrorsMGBox> dropBox = CastByClassDescriptor<CMoveMirrorsMGBox>(dropObject);
    std::shared_ptr<CMoveMirrorsMGMirror> other = CastByClassDescriptor<CMoveMirrorsMGMirror>(dropObject);
    if (other && other == self)
        other.reset();
    // A drag tries the box first, a grab the mirror first.
    const bool toBox = source && dropBox && source != dropBox;
    if (toBox && !(byGrab && other)) {
        if (dropBox->InsertMirror(self))
            source->ClearMirror();
        else
            SendBack();
        return;
    }
    if (!other) {
        SendBack();
        return;
    }
    std::shared_ptr<CMoveMirrorsMGBox> otherBox = game->FindBoxOfMirror(other);
    // A swap with a mirror that lies in no box (or from none) changes no box.
    if (!source || !otherBox)
        return;
    if (!byGrab) {
        source->ClearMirror();
        otherBox->ClearMirror();
        source->InsertMirror(other);
        otherBox->InsertMirror(self);
        return;
    }
    // The other mirror takes this one's box but stays where it is shown, in the player's hand.
    otherBox->ClearMirror();
    otherBox->InsertMirror(self);
    source->ClearMirror();
    const vec2 shown = other->GetPosition();
    source->InsertMirror(other);
    other->SetPosition(shown);
    if (std::shared_ptr<IWidgetsInputManager> manager = MinigameWidgetsInputManager())
        manager->HandOverGrab(other);
    other->m_handedOver = true;
}

// ---- CMoveMirrorsMGEmiter, CMoveMirrorsMGTarget --------------------------------------------------------

CMoveMirrorsMGEmiter::CMoveMirrorsMGEmiter() = default;
CMoveMirrorsMGEmiter::~CMoveMirrorsMGEmiter() = default;
CMoveMirrorsMGTarget::CMoveMirrorsMGTarget() = default;
CMoveMirrorsMGTarget::~CMoveMirrorsMGTarget() = default;

// ---- CMoveMirrorsMGBox ---------------------------------------------------------------------------------

CMoveMirrorsMGBox::CMoveMirrorsMGBox() = default;
CMoveMirrorsMGBox::~CMoveMirrorsMGBox() = default;

void CMoveMirrorsMGBox::PostLoad()
{
    CMinigameObject::PostLoad();
    if (std::shared_ptr<CMoveMirrorsMGMirror> mirror = GetMirror())
        mirror->SetPosition(GetPosition());
    if (std::shared_ptr<CMoveMirrorsMGEmiter> emiter = GetEmiter())
        emiter->SetPosition(GetPosition());
    if (std::shared_ptr<CMoveMirrorsMGTarget> target = GetTarget())
        target->SetPosition(GetPosition());
}

void CMoveMirrorsMGBox::PrepareRender()
{
    CMinigameObject::PrepareRender();
    if (!Tovik::IsInEditorMap(*this))
        return;
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const float w = GetWidth(), h = GetHeight();
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    renderer->DrawDebugLine(LocalToWorld(vec2{0.0f, 0.0f}, false), LocalToWorld(vec2{w, h}, false), blue);
    renderer->DrawDebugLine(LocalToWorld(vec2{0.0f, h}, false), LocalToWorld(vec2{w, 0.0f}, false), blue);
}

bool CMoveMirrorsMGBox::InsertMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror)
{
    if (!mirror || GetMirror() || GetEmiter() || GetTarget())
        return false;
    m_MirrorInBox = mirror;
    mirror->SetPosition(GetPosition());
    return true;
}

void CMoveMirrorsMGBox::PlaceProperMirror()
{
    std::shared_ptr<CMoveMirrorsMGMirror> proper = m_ProperMirror.Lock();
    m_MirrorInBox =
        proper ? reference_ptr<CMoveMirrorsMGMirror>(proper) : reference_ptr<CMoveMirrorsMGMirror>();
    if (proper)
        proper->SetPosition(GetPosition());
}

// ---- CMoveMirrorsMinigame: the board -------------------------------------------------------------------

CMoveMirrorsMinigame::CMoveMirrorsMinigame() = default;
CMoveMirrorsMinigame::~CMoveMirrorsMinigame() = default;

void CMoveMirrorsMinigame::DetachAll()
{
    m_mirrors.clear();
    m_boxes.clear();
    m_emiters.clear();
    m_targets.clear();
    CBaseMinigame::DetachAll();
}

void CMoveMirrorsMinigame::CapBoardSides()
{
    for (uint32_t* side : {&m_BoardWidth, &m_BoardHeight}) {
        if (*side <= kMaxBoardSide)
            continue;
        TOVIK_LOG(this, LOG_ERROR, "CMoveMirrorsMinigame::CapBoardSides",
                  "'%s': \"%s\" %u is more than the board takes; %u is used", GetName().c_str(),
                  side == &m_BoardWidth ? "Board width" : "Board height", *side, kMaxBoardSide);
        *side = kMaxBoardSide;
    }
}

void CMoveMirrorsMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    CapBoardSides();
}

void CMoveMirrorsMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!Tovik::IsInEditorMap(*this) || !field)
        return;
    if (field->GetName() == "Board width" || field->GetName() == "Board height")
        GenerateBoxes();
}

void CMoveMirrorsMinigame::GenerateBoxes()
{
    CapBoardSides();
    MoveMirrorsMinigame::DeleteChild(*this, MoveMirrorsMinigame::kBoxes);
    HierarchyObjectPtr group = CreateChild(MoveMirrorsMinigame::kBoxes, "CGroup");
    if (!group)
        return;
    const float pitch = m_BoxSize + m_BoxPadding;
    for (uint32_t y = 0; y < m_BoardHeight; ++y) {
        for (uint32_t x = 0; x < m_BoardWidth; ++x) {
            std::shared_ptr<CMoveMirrorsMGBox> box =
                CastByClassDescriptor<CMoveMirrorsMGBox>(group->CreateChild(
                    "Box_" + std::to_string(x) + "_" + std::to_string(y), "CMoveMirrorsMGBox"));
            if (!box)
                continue;
            box->m_BoardPositionX = int32_t(x);
            box->m_BoardPositionY = int32_t(y);
            box->SetWidth(m_BoxSize);
            box->SetHeight(m_BoxSize);
            // The pivot first: switching it on moves the box by half its size, and the position is its
            // centre.
            box->SetPivotInCenter(true);
            box->SetPosition(vec2{pitch * float(x), pitch * float(y)});
        }
    }
    while (group->MoveUp()) {
    }
}

void CMoveMirrorsMinigame::InitGame()
{
    CBaseMinigame::InitGame();
    HierarchyObjectPtr self = GetSelfObject();
    CollectInSubtreeOfClass(self, m_mirrors);
    CollectInSubtreeOfClass(self, m_boxes);
    CollectInSubtreeOfClass(self, m_emiters);
    CollectInSubtreeOfClass(self, m_targets);
    // A board loaded in the middle of play gets back its beams and lit targets, which are not saved;
    // the targets' states are restored, not changed, so no event fires.
    if (IsActive())
        TraceLasers(false);
}

void CMoveMirrorsMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    for (const std::weak_ptr<CMoveMirrorsMGMirror>& entry : m_mirrors)
        if (std::shared_ptr<CMoveMirrorsMGMirror> mirror = entry.lock())
            mirror->SetNoInput(true);
}

void CMoveMirrorsMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    TraceLasers();
}

void CMoveMirrorsMinigame::SolveOnSkip()
{
    for (const std::weak_ptr<CMoveMirrorsMGBox>& entry : m_boxes)
        if (std::shared_ptr<CMoveMirrorsMGBox> box = entry.lock())
            box->PlaceProperMirror();
    TraceLasers();
    FinishGame();
}

// ---- look-ups ------------------------------------------------------------------------------------------

std::shared_ptr<CMoveMirrorsMGBox> CMoveMirrorsMinigame::FindBoxAt(const MirrorsCell& cell) const
{
    if (m_cellIndex) {
        const SCellIndex::SEntry* entry = m_cellIndex->Find(cell);
        return entry ? entry->box : nullptr;
    }
    for (const std::weak_ptr<CMoveMirrorsMGBox>& entry : m_boxes)
        if (std::shared_ptr<CMoveMirrorsMGBox> box = entry.lock(); box && box->GetCell() == cell)
            return box;
    return nullptr;
}

std::shared_ptr<CMoveMirrorsMGBox>
CMoveMirrorsMinigame::FindBoxOfMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror) const
{
    if (!mirror)
        return nullptr;
    for (const std::weak_ptr<CMoveMirrorsMGBox>& entry : m_boxes)
        if (std::shared_ptr<CMoveMirrorsMGBox> box = entry.lock(); box && box->GetMirror() == mirror)
            return box;
    return nullptr;
}

std::shared_ptr<CMoveMirrorsMGBox>
CMoveMirrorsMinigame::FindBoxOfEmiter(const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter) const
{
    if (!emiter)
        return nullptr;
    for (const std::weak_ptr<CMoveMirrorsMGBox>& entry : m_boxes)
        if (std::shared_ptr<CMoveMirrorsMGBox> box = entry.lock(); box && box->GetEmiter() == emiter)
            return box;
    return nullptr;
}

MirrorsCell CMoveMirrorsMinigame::DirectionStep(int32_t direction)
{
    switch (direction) {
    case kMirrorsUp:
        return {0, -1};
    case kMirrorsDown:
        return {0, 1};
    case kMirrorsLeft:
        return {-1, 0};
    case kMirrorsRight:
        return {1, 0};
    default:
        return {0, 0};
    }
}

int32_t CMoveMirrorsMinigame::DirectionOfStep(const MirrorsCell& step)
{
    for (int32_t direction = kMirrorsUp; direction <= kMirrorsRight; ++direction)
        if (DirectionStep(direction) == step)
            return direction;
    return kMirrorsNone;
}

MirrorsCell CMoveMirrorsMinigame::DirectionBetween(const MirrorsCell& a, const MirrorsCell& b)
{
    if (a.first == b.first && a.second != b.second)
        return {0, b.second > a.second ? 1 : -1};
    if (a.second == b.second && a.first != b.first)
        return {b.first > a.first ? 1 : -1, 0};
    return {0, 0};
}

// ---- the tracing ---------------------------------------------------------------------------------------

MirrorsCell CMoveMirrorsMinigame::WalkBeam(const MirrorsCell& start, int32_t direction, bool& turned,
                                           int32_t& newDirection) const
{
    const MirrorsCell step = DirectionStep(direction);
    if (step == MirrorsCell{0, 0})
        return start;
    // Outside a tracing the walk reads the boxes through an index of its own.
    std::shared_ptr<SCellIndex> own;
    const SCellIndex* index = m_cellIndex.get();
    if (!index) {
        own = std::make_shared<SCellIndex>(m_boxes, m_BoardWidth, m_BoardHeight);
        index = own.get();
    }
    MirrorsCell cell = start;
    // Every step either marks a box not marked before or ends the walk, so it ends.
    for (;;) {
        MirrorsCell next;
        if (!MoveMirrorsMinigame::StepOn(cell, step, next))
            return cell;
        const SCellIndex::SEntry* entry = index->Find(next);
        if (!entry)
            return cell;
        CMoveMirrorsMGBox& box = *entry->box;
        if (!entry->standing && !box.m_beamMark && !entry->emiter && !entry->target) {
            box.m_beamMark = true;
            cell = next;
            continue;
        }
        if (!entry->standing && box.m_beamMark)
            return next;
        if (entry->standing && entry->mirror->AcceptsBeam(direction)) {
            turned = true;
            newDirection = entry->mirror->ExitDirection(direction);
        }
        return next;
    }
}

void CMoveMirrorsMinigame::FollowBeam(std::vector<MirrorsCell>& beam, int32_t direction) const
{
    // The (cell, direction) pairs the walk has left from: stamped in the tracing's table for the board's
    // cells, kept in a set for others.
    SCellIndex* index = m_cellIndex.get();
    const uint32_t walk = index ? index->NewWalk() : 0;
    std::set<std::pair<MirrorsCell, int32_t>> leftFrom;
    for (;;) {
        uint32_t* stamp = index ? index->TurnStamp(beam.back(), direction) : nullptr;
        if (stamp ? *stamp == walk : !leftFrom.emplace(beam.back(), direction).second)
            return; // circling among mirrors: the beam ends where it came round
        if (stamp)
            *stamp = walk;
        bool turned = false;
        int32_t next = kMirrorsNone;
        beam.push_back(WalkBeam(beam.back(), direction, turned, next));
        if (!turned)
            return;
        direction = next;
    }
}

void CMoveMirrorsMinigame::TraceLasers(bool announce)
{
    using namespace MoveMirrorsMinigame;
    std::shared_ptr<CPanel> laser = m_Laser.Lock();
    if (!laser)
        return;
    CapBoardSides();
    // The laser panels are kept from one tracing to the next and placed anew, as many cloned or deleted as
    // the runs change by: a clone is a copy of the whole panel, the cost of a tracing. The group of a map
    // loaded (or of another game) is made anew, so the first tracing copies the look of the "Laser" panel.
    HierarchyObjectPtr lasers = OwnGroup(m_laserPanels, kLasers);
    // The end effects are new copies every tracing, each played from its start; only their group stays.
    HierarchyObjectPtr particles = OwnGroup(m_particleEffects, kParticles);
    if (std::shared_ptr<CHierarchy> map = GetOwner(); map && particles)
        while (particles->GetChildCount() > 0)
            map->DeleteObject(particles->GetChildObject(particles->GetChildCount() - 1));

    std::vector<int> oldStates;
    for (const std::weak_ptr<CMoveMirrorsMGTarget>& entry : m_targets) {
        std::shared_ptr<CMoveMirrorsMGTarget> target = entry.lock();
        oldStates.push_back(target ? int(target->IsLit()) : -1);
        if (target)
            target->SetLit(false);
    }
    // Every box loses its mark as the index reads it.
    m_cellIndex = std::make_shared<SCellIndex>(m_boxes, m_BoardWidth, m_BoardHeight, true);

    // One beam from every emitter in a box, fired to the right.
    m_beams.clear();
    std::vector<std::shared_ptr<CMoveMirrorsMGEmiter>> sources;
    for (const std::weak_ptr<CMoveMirrorsMGEmiter>& entry : m_emiters) {
        std::shared_ptr<CMoveMirrorsMGEmiter> emiter = entry.lock();
        const SCellIndex::SEntry* home = emiter ? m_cellIndex->EmiterBox(emiter.get()) : nullptr;
        if (!home)
            continue;
        std::vector<MirrorsCell> beam{home->box->GetCell()};
        FollowBeam(beam, kMirrorsRight);
        m_beams.push_back(std::move(beam));
        sources.push_back(emiter);
    }

    // A beam that ran into another's run also ends that one there.
    for (size_t i = 0; i < m_beams.size(); ++i) {
        for (size_t j = 0; j < m_beams.size(); ++j) {
            if (i == j)
                continue;
            const MirrorsCell last = m_beams[i].back();
            std::vector<MirrorsCell>& other = m_beams[j];
            for (size_t k = 1; k < other.size(); ++k) {
                const MirrorsCell a = other[k - 1], b = other[k];
                if (last == a || last == b)
                    continue;
                // A run goes along a row or a column; the cells may lie anywhere in the int range, so
                // the test compares coordinates and never subtracts them.
                if (MoveMirrorsMinigame::OnRun(last, a, b)) {
                    other.resize(k);
                    other.push_back(last);
                    break;
                }
            }
        }
    }

    // Count the beams of each cell; every box a beam runs through is marked.
    const int32_t width = int32_t(m_BoardWidth), height = int32_t(m_BoardHeight);
    std::vector<int32_t> counters(size_t(width) * size_t(height), 0);
    auto counter = [&](const MirrorsCell& cell) -> int32_t* {
        if (cell.first < 0 || cell.second < 0 || cell.first >= width || cell.second >= height)
            return nullptr;
        return &counters[size_t(width) * size_t(cell.second) + size_t(cell.first)];
    };
    // The walks marked only boxes of the index.
    for (const SCellIndex::SEntry& entry : m_cellIndex->entries)
        entry.box->m_beamMark = false;
    for (const std::vector<MirrorsCell>& beam : m_beams) {
        for (size_t k = 1; k < beam.size(); ++k) {
            const MirrorsCell b = beam[k];
            const MirrorsCell step = DirectionBetween(beam[k - 1], b);
            for (MirrorsCell cell = beam[k - 1];; cell = Add(cell, step)) {
                const SCellIndex::SEntry* entry = m_cellIndex->Find(cell);
                if (!entry)
                    break;
                entry->box->m_beamMark = true;
                if (cell == b || step == MirrorsCell{0, 0})
                    break;
                if (int32_t* count = counter(cell))
                    ++*count;
            }
        }
        if (int32_t* count = counter(beam.back()))
            ++*count;
    }

    // A beam whose stop has gone (the crossing it ran into was cut away) runs on.
    for (std::vector<MirrorsCell>& beam : m_beams) {
        if (beam.size() < 2)
            continue;
        const MirrorsCell last = beam.back();
        const int32_t* count = counter(last);
        std::shared_ptr<CMoveMirrorsMGBox> box = FindBoxAt(last);
        if ((count && *count > 1) || !box || HoldsStandingMirror(*box) || box->GetEmiter() ||
            box->GetTarget())
            continue;
        const MirrorsCell previous = beam[beam.size() - 2];
        const int32_t direction = DirectionOfStep(DirectionBetween(previous, last));
        if (direction == kMirrorsNone)
            continue;
        box->m_beamMark = false;
        beam.pop_back();
        const MirrorsCell from = Add(last, DirectionBetween(last, previous));
        bool turned = false;
        int32_t next = kMirrorsNone;
        beam.push_back(WalkBeam(from, direction, turned, next));
        if (turned)
            FollowBeam(beam, next);
    }

    size_t usedPanels = 0;
    for (size_t i = 0; i < m_beams.size(); ++i)
        ShowBeam(i, sources[i], lasers, particles, usedPanels);
    m_cellIndex.reset();
    // The panels no run took go.
    if (std::shared_ptr<CHierarchy> map = GetOwner(); map && lasers)
        while (lasers->GetChildCount() > usedPanels)
            map->DeleteObject(lasers->GetChildObject(lasers->GetChildCount() - 1));

    bool allLit = true;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        std::shared_ptr<CMoveMirrorsMGTarget> target = m_targets[i].lock();
        if (!target || !target->IsLit())
            allLit = false;
        if (announce && target && oldStates[i] >= 0 && int(target->IsLit()) != oldStates[i])
            target->FireEvent(target->IsLit() ? "OnCorrectLaserEnter" : "OnCorrectLaserLeave");
    }
    if (allLit)
        FinishGame();
}

HierarchyObjectPtr CMoveMirrorsMinigame::OwnGroup(std::weak_ptr<CHierarchyObject>& made, const char* name)
{
    HierarchyObjectPtr group = made.lock();
    if (group && FindChild(name) == group)
        return group;
    MoveMirrorsMinigame::DeleteChild(*this, name);
    group = CreateChild(name, "CGroup");
    made = group;
    return group;
}

void CMoveMirrorsMinigame::ShowBeam(size_t index, const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter,
                                    const std::shared_ptr<CHierarchyObject>& lasers,
                                    const std::shared_ptr<CHierarchyObject>& particles, size_t& usedPanels)
{
    using namespace MoveMirrorsMinigame;
    const std::vector<MirrorsCell>& beam = m_beams[index];
    const size_t n = beam.size();
    const MirrorsCell last = beam.back();
    const MirrorsCell arriving = n >= 2 ? DirectionBetween(beam[n - 2], last) : MirrorsCell{0, 0};
    std::shared_ptr<CMoveMirrorsMGBox> box = FindBoxAt(last);

    vec2 offset{};
    if (box && HoldsStandingMirror(*box)) {
        if (n >= 3 && beam[n - 2] == last) {
            const int32_t entered = DirectionOfStep(DirectionBetween(beam[n - 3], last));
            offset = Scaled(DirectionStep(box->GetMirror()->ExitDirection(entered)), m_LaserMarginEdge);
        } else {
            offset = Scaled(arriving, m_LaserMarginMirror);
        }
    } else if (box && box->GetEmiter()) {
        offset = Scaled(arriving, m_LaserMarginEmiter);
    } else if (box && box->GetTarget()) {
        offset = Scaled(arriving, m_LaserMarginTarget);
    } else {
        const bool border = last.first == 0 || last.second == 0 || last.first == int32_t(m_BoardWidth) - 1 ||
                            last.second == int32_t(m_BoardHeight) - 1;
        bool shared = false;
        for (size_t j = 0; j < m_beams.size(); ++j)
            shared = shared || (j != index && m_beams[j].back() == last);
        if (border && !shared)
            offset = Scaled(arriving, m_LaserMarginEdge);
    }

    if (box && box->GetTarget()) {
        std::shared_ptr<CMoveMirrorsMGTarget> target = box->GetTarget();
        if (emiter && target->m_ProperColor == emiter->m_EmiterColor)
            target->SetLit(true);
    } else if (box) {
        std::shared_ptr<CParticleEffect2D> source = m_Particle.Lock();
        std::shared_ptr<CHierarchy> map = GetOwner();
        if (source && map && particles) {
            if (std::shared_ptr<CParticleEffect2D> effect =
                    CastByClassDescriptor<CParticleEffect2D>(map->Clone(source, particles))) {
                effect->SetPosition(box->GetPosition() + offset);
                effect->SetAutoDelete(false);
                effect->Play();
            }
        }
    }

    std::shared_ptr<CPanel> laser = m_Laser.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (n < 2 || !emiter || !laser || !map || !lasers)
        return;
    // The group's names are indexed while its panels are placed, so that a new copy's free name is found
    // without a walk over every panel for each number tried.
    CHierarchy::CNamingScope naming(*map);
    for (size_t k = 1; k < n; ++k) {
        // The tracing's index while there is one, kept alive while the run's boxes are in use.
        const std::shared_ptr<SCellIndex> index = m_cellIndex;
        const SCellIndex::SEntry* fromEntry = index ? index->Find(beam[k - 1]) : nullptr;
        const SCellIndex::SEntry* toEntry = index ? index->Find(beam[k]) : nullptr;
        std::shared_ptr<CMoveMirrorsMGBox> own[2];
        if (!index) {
            own[0] = FindBoxAt(beam[k - 1]);
            own[1] = FindBoxAt(beam[k]);
        }
        CMoveMirrorsMGBox* from = fromEntry ? fromEntry->box.get() : own[0].get();
        CMoveMirrorsMGBox* to = toEntry ? toEntry->box.get() : own[1].get();
        if (!from || !to)
            continue;
        // The next kept panel (anything else in the group goes), else a new copy of the "Laser" panel.
        std::shared_ptr<CPanel> panel;
        while (!panel && usedPanels < lasers->GetChildCount()) {
            HierarchyObjectPtr kept = lasers->GetChildObject(unsigned(usedPanels));
            panel = CastByClassDescriptor<CPanel>(kept);
            if (!panel)
                map->DeleteObject(kept);
        }
        if (!panel)
            panel = CastByClassDescriptor<CPanel>(map->Clone(laser, lasers));
        if (!panel)
            continue;
        ++usedPanels;
        const vec2 a = from->GetPosition();
        const vec2 b = to->GetPosition() + (k == n - 1 ? offset : vec2{});
        panel->SetPivot(vec2{0.0f, 0.5f * panel->GetHeight()});
        panel->SetWidth(std::hypot(b.x - a.x, b.y - a.y));
        panel->SetRotation(std::atan2(b.y - a.y, b.x - a.x));
        panel->SetPosition(a);
        panel->SetColor(emiter->m_EmiterColor);
    }
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMoveMirrorsMGMirror, 0)
{
    bind.Field("Reflect top laser", &CMoveMirrorsMGMirror::m_ReflectTop)
        .Description("Defines if mirror can reflect laser to/from top position");
    bind.Field("Reflect bottom laser", &CMoveMirrorsMGMirror::m_ReflectBottom)
        .Description("Defines if mirror can reflect laser to/from bottom position");
    bind.Field("Reflect left laser", &CMoveMirrorsMGMirror::m_ReflectLeft)
        .Description("Defines if mirror can reflect laser to/from left position");
    bind.Field("Reflect right laser", &CMoveMirrorsMGMirror::m_ReflectRight)
        .Description("Defines if mirror can reflect laser to/from right position");
    bind.Group("Events");
    ActionList(bind, "OnPicked");
    ActionList(bind, "OnDropped");
    bind.Group(std::string());
}

TOVIK_IMPLEMENT_CLASS(CMoveMirrorsMGBox, 0)
{
    bind.Field("Mirror in box", &CMoveMirrorsMGBox::m_MirrorInBox)
        .Description("Mirror that should be inserted to the box at game start");
    bind.Field("Emiter in box", &CMoveMirrorsMGBox::m_EmiterInBox)
        .Description("Emiter that should be inserted to the box at game start");
    bind.Field("Target in box", &CMoveMirrorsMGBox::m_TargetInBox)
        .Description("Target that should be inserted to the box at game start");
    bind.Field("Proper mirror", &CMoveMirrorsMGBox::m_ProperMirror)
        .Description("Mirror that should be inserted to the box on skip");
    bind.Field("Board position X", &CMoveMirrorsMGBox::m_BoardPositionX).Description("Position on the board");
    bind.Field("Board position Y", &CMoveMirrorsMGBox::m_BoardPositionY).Description("Position on the board");
}

TOVIK_IMPLEMENT_CLASS(CMoveMirrorsMGTarget, 0)
{
    bind.Field("Proper color", &CMoveMirrorsMGTarget::m_ProperColor).Description("Proper laser color");
    bind.Group("Events");
    ActionList(bind, "OnCorrectLaserEnter");
    ActionList(bind, "OnCorrectLaserLeave");
    bind.Group(std::string());
}

TOVIK_IMPLEMENT_CLASS(CMoveMirrorsMGEmiter, 0)
{
    bind.Field("Emiter color", &CMoveMirrorsMGEmiter::m_EmiterColor).Description("Color of the laser");
}

TOVIK_IMPLEMENT_CLASS(CMoveMirrorsMinigame, 0)
{
    using G = CMoveMirrorsMinigame;
    bind.Field("Board width", &G::m_BoardWidth).Description("Board width (number of fields in row)");
    bind.Field("Board height", &G::m_BoardHeight).Description("Board height (number of fields in column)");
    bind.Field("Box size", &G::m_BoxSize).Description("Size of the box in pixels");
    bind.Field("Box padding", &G::m_BoxPadding).Description("Margin between boxes in pixels");
    bind.Field("Laser", &G::m_Laser)
        .Description("Reference to a panel with laser texture. This texture should show horizontal laser.");
    bind.Field("Particle", &G::m_Particle)
        .Description("Reference to a particle effect that should be used on end of the laser");
    bind.Field("Laser margin edge", &G::m_LaserMarginEdge)
        .Description("Margin in pixels for laser which hits the edge");
    bind.Field("Laser margin mirror", &G::m_LaserMarginMirror)
        .Description("Margin in pixels for laser which hits a mirror from the wrong side");
    bind.Field("Laser margin emiter", &G::m_LaserMarginEmiter)
        .Description("Margin in pixels for laser which hits an emiter");
    bind.Field("Laser margin target", &G::m_LaserMarginTarget)
        .Description("Margin in pixels for laser which hits the target");
}

} // namespace Tovik
