// The bookcase minigame: the grid of books and empty cells built from the books' rows, the wiring of the
// books' events (only the game's own connections are replaced), the moves with their probe, the scramble,
// the pointer's direction and the arrow, presses and drags, the key object's slide, the win test, the skip
// and the binding block.
#include "minigames/tiles/bookcase_minigame.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "logic/actions/custom_actions.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/forwarders.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "scenario/track.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace Tovik {

namespace BookCase {

const char kCursorOver[] = "CursorOverBlock";
const char kCursorLeave[] = "CursorLeaveBlock";
const char kPressed[] = "BlockPressed";
const char kDragStart[] = "BlockDragStart";
const char kDragged[] = "BlockDragged";
// The events a book is wired through, and every function of the game they may lead to.
const char* const kBookEvents[] = {"OnMouseLeftButtonDown", "OnMouseEnter", "OnMouseLeave",
                                   "OnDragStart",           "OnDragUpdate", "OnDragEnd"};

// Scramble: successful single moves wanted, picks spent at most.
constexpr int kScrambleMoves = 100;
constexpr int kScrambleTries = 1000;

int Sign(int value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// The nearest of the object and its 2D parents turned by other than whole turns (a rotation of no number
// among them): the rows of books by their scene Y then lie across the shelves. Empty when none is.
std::shared_ptr<CHierarchyObject2D> TurnedHolder(const std::shared_ptr<CHierarchyObject>& object)
{
    for (std::shared_ptr<CHierarchyObject> at = object; at; at = at->GetParentObject())
        if (auto placed = CastByClassDescriptor<CHierarchyObject2D>(at)) {
            const double rotation = double(placed->GetRotation());
            if (!std::isfinite(rotation) ||
                std::fabs(std::remainder(rotation, 2.0 * std::numbers::pi)) > 1e-3)
                return placed;
        }
    return nullptr;
}

} // namespace BookCase

// ---- CBookBlock ---------------------------------------------------------------------------------------

CBookBlock::CBookBlock(const std::shared_ptr<CMinigameObject>& widget, bool readSavedIndex)
    : CBaseMinigameElement(widget)
{
    // "Index saved X" holds the home row, "Index saved Y" the home column.
    if (readSavedIndex && widget)
        widget->GetSavedIndex(m_homeRow, m_homeColumn);
}

bool CBookBlock::IsMoving() const
{
    std::shared_ptr<CPathWalker> walker = m_moveWalker.lock();
    return walker && !walker->IsFinished();
}

vec2 CBookBlock::GetRestingPosition() const
{
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    return widget ? widget->GetWorldPosition() : m_storedPosition;
}

vec2 CBookBlock::GetPosition() const
{
    if (IsEmpty())
        return m_storedPosition;
    if (std::shared_ptr<CPathWalker> walker = m_moveWalker.lock(); walker && !walker->IsFinished())
        return walker->GetEndPosition();
    return GetRestingPosition();
}

void CBookBlock::SetPosition(const vec2& position)
{
    if (std::shared_ptr<CMinigameObject> widget = GetWidget())
        widget->SetWorldPosition(position);
    else
        m_storedPosition = position;
}

bool CBookBlock::IsInPlace() const
{
    if (IsEmpty())
        return true;
    return m_row == m_homeRow && m_column == m_homeColumn && !IsMoving();
}

// ---- CBookCaseMinigame: the grid
// ---------------------------------------------------------------------------

CBookCaseMinigame::CBookCaseMinigame() = default;
CBookCaseMinigame::~CBookCaseMinigame() = default;

void CBookCaseMinigame::DetachAll()
{
    m_grid.clear();
    m_selected.reset();
    m_hovered.reset();
    CBaseMinigame::DetachAll();
}

void CBookCaseMinigame::WireBook(CMinigameObject& book, bool fixed)
{
    using namespace BookCase;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Only the game's own connections go: the designer's actions on the same events stay.
    for (const char* event : kBookEvents)
        DisconnectOwnEvent(book, event, self, {kCursorOver, kCursorLeave, kPressed, kDragStart, kDragged});
    if (fixed)
        return;
    if (m_touchMode) {
        book.SetAllowDrag(true);
        book.SetMoveWithDrag(false);
        book.SetDragDefaultRenderGroup(true);
        book.ConnectTriggerOnce("OnDragStart", self, kDragStart);
        book.ConnectTriggerOnce("OnDragUpdate", self, kDragged);
        book.ConnectTriggerOnce("OnDragEnd", self, kDragged);
    } else {
        book.ConnectTriggerOnce("OnMouseLeftButtonDown", self, kPressed);
        book.ConnectTriggerOnce("OnMouseEnter", self, kCursorOver);
        book.ConnectTriggerOnce("OnMouseLeave", self, kCursorLeave);
    }
}

void CBookCaseMinigame::InitGame()
{
    std::shared_ptr<IInput> input = MinigameInput();
    m_touchMode = input && input->IsTouchAvailable();
    m_grid.clear();
    m_selected.reset();
    m_hovered.reset();
    // Scene positions: books may stand on shelf objects of their own.
    const bool readSaved = !GetFirstTimeInitialized();
    for (const auto& row : CollectMinigameObjectsInRows(GetSelfObject(), true)) {
        m_grid.emplace_back();
        for (const std::shared_ptr<CMinigameObject>& book : row) {
            auto block = std::make_shared<CBookBlock>(book, readSaved);
            m_grid.back().push_back(block);
            block->m_fixed = book->GetNoInput();
            WireBook(*book, block->m_fixed);
        }
    }
    HideArrow();
    CompleteGrid();
    if (GetFirstTimeInitialized())
        Shuffle();
}

void CBookCaseMinigame::CompleteGrid()
{
    size_t reference = 0;
    for (size_t r = 1; r < m_grid.size(); ++r)
        if (m_grid[r].size() > m_grid[reference].size())
            reference = r;
    if (!m_grid.empty()) {
        const std::vector<BlockPtr> longest = m_grid[reference];
        for (std::vector<BlockPtr>& row : m_grid)
            if (row.size() < longest.size())
                PadRow(longest, row);
    }
    for (size_t r = 0; r < m_grid.size(); ++r)
        for (size_t c = 0; c < m_grid[r].size(); ++c) {
            CBookBlock& block = *m_grid[r][c];
            block.m_row = int(r);
            block.m_column = int(c);
            std::shared_ptr<CMinigameObject> widget = block.GetWidget();
            // A book's home is laid down once, at the first set-up; one read back from a save is kept to
            // the case (a home of -1 there is no home to lay down anew, which would leave the book home
            // wherever the save left it).
            if (widget && block.m_homeRow == -1 && GetFirstTimeInitialized()) {
                block.m_homeRow = int(r);
                block.m_homeColumn = int(c);
                widget->SetSavedIndex(block.m_homeRow, block.m_homeColumn);
            } else if (widget) {
                // A home read back from a save lies on a shelf of the case (every row is as long as
                // the longest now), so that a skip can walk the book there.
                KeepSavedStateInRange(
                    *widget, "CBookCaseMinigame::InitGame",
                    {{"Index saved X", &block.m_homeRow, 0, int64_t(m_grid.size()) - 1},
                     {"Index saved Y", &block.m_homeColumn, 0, int64_t(m_grid[r].size()) - 1}});
                widget->SetSavedIndex(block.m_homeRow, block.m_homeColumn);
            }
        }
}

void CBookCaseMinigame::PadRow(const std::vector<BlockPtr>& reference, std::vector<BlockPtr>& row)
{
    if (reference.empty() || row.empty())
        return;
    const int threshold = int(reference[0]->GetWidth() * 0.75f);
    const float y = row[0]->GetPosition().y;
    for (size_t i = 0; i < reference.size() && row.size() < reference.size(); ++i) {
        const float x = reference[i]->GetPosition().x;
        if (i < row.size() && std::fabs(row[i]->GetPosition().x - x) < float(threshold))
            continue;
        auto gap = std::make_shared<CBookBlock>(nullptr, false);
        gap->m_storedPosition = vec2{x, y};
        row.insert(row.begin() + long(i), gap);
    }
}

CBookCaseMinigame::BlockPtr CBookCaseMinigame::GetBlock(int row, int column) const
{
    if (row < 0 || column < 0 || size_t(row) >= m_grid.size() || size_t(column) >= m_grid[size_t(row)].size())
        return nullptr;
    return m_grid[size_t(row)][size_t(column)];
}

CBookCaseMinigame::BlockPtr CBookCaseMinigame::FindBlock(const std::shared_ptr<CWidget>& widget, int& row,
                                                         int& column) const
{
    if (!widget)
        return nullptr;
    for (size_t r = 0; r < m_grid.size(); ++r)
        for (size_t c = 0; c < m_grid[r].size(); ++c)
            if (std::shared_ptr<CMinigameObject> book = m_grid[r][c]->GetWidget();
                book && std::static_pointer_cast<CWidget>(book) == widget) {
                row = int(r);
                column = int(c);
                return m_grid[r][c];
            }
    return nullptr;
}

// ---- moves ---------------------------------------------------------------------------------------------

bool CBookCaseMinigame::MoveBlock(int row, int column, int row2, int column2)
{
    BlockPtr moving = GetBlock(row, column), target = GetBlock(row2, column2);
    if (!moving || !target || !target->IsEmpty())
        return false;
    if (m_probe)
        return true;
    const vec2 from = moving->GetPosition();
    const vec2 to = target->GetPosition();
    if (m_animateMoves)
        moving->m_moveWalker = AddPathWalker(moving->GetWidget(), to, kMoveTime);
    else
        moving->SetPosition(to);
    target->SetPosition(from);
    std::swap(m_grid[size_t(row)][size_t(column)], m_grid[size_t(row2)][size_t(column2)]);
    return true;
}

bool CBookCaseMinigame::TryMoveDirection(int dx, int dy, int wantX, int wantY)
{
    if (dx != wantX || dy != wantY || !m_selected)
        return false;
    int row = -1, column = -1;
    if (!FindBlock(m_selected->GetWidget(), row, column))
        return false;
    const int row2 = row + dy, column2 = column + dx;
    if (row2 < 0 || size_t(row2) >= m_grid.size() || column2 < 0 ||
        size_t(column2) >= m_grid[size_t(row)].size())
        return false;
    if (!MoveBlock(row, column, row2, column2))
        return false;
    if (!m_probe) {
        m_selected->m_row += dy;
        m_selected->m_column += dx;
    }
    return true;
}

bool CBookCaseMinigame::TryMove(const BlockPtr& block, int dx, int dy)
{
    if (!block)
        return false;
    m_selected = block;
    // Right, left, up, down: only the one the direction names can move.
    return TryMoveDirection(dx, dy, 1, 0) || TryMoveDirection(dx, dy, -1, 0) ||
           TryMoveDirection(dx, dy, 0, -1) || TryMoveDirection(dx, dy, 0, 1);
}

bool CBookCaseMinigame::TryMoveAnyDirection(const BlockPtr& block, int& dx, int& dy)
{
    if (!block)
        return false;
    m_selected = block;
    static const int directions[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (const auto& direction : directions) {
        dx = direction[0];
        dy = direction[1];
        if (TryMove(block, dx, dy))
            return true;
    }
    return false;
}

bool CBookCaseMinigame::CanMoveBlock(const BlockPtr& block, int& dx, int& dy, bool fallback)
{
    if (dx == 0 && dy == 0)
        dx = 1;
    const BlockPtr selected = m_selected;
    m_probe = true;
    bool can = TryMove(block, dx, dy);
    if (!can && fallback)
        can = TryMoveAnyDirection(block, dx, dy);
    m_probe = false;
    m_selected = selected;
    return can;
}

void CBookCaseMinigame::Shuffle()
{
    const bool animate = m_animateMoves;
    m_animateMoves = false;
    std::shared_ptr<CMinigameObject> key = m_KeyObject.Lock();
    // One random book moved to a free side, if the one drawn can move.
    const auto moveOne = [&] {
        const int row = BoardRandomIndex(int(m_grid.size()));
        const int column = BoardRandomIndex(int(m_grid[size_t(row)].size()));
        BlockPtr block = GetBlock(row, column);
        if (!block || block->IsEmpty() || block->m_fixed || (key && block->GetWidget() == key))
            return false;
        int dx = 0, dy = 0;
        return TryMoveAnyDirection(block, dx, dy);
    };
    int movesLeft = BookCase::kScrambleMoves;
    for (int tries = 0; movesLeft > 0 && tries < BookCase::kScrambleTries && !m_grid.empty(); ++tries)
        if (moveOne())
            --movesLeft;
    // The moves can lead back to the solved order (on a shelf of two books and a gap every even number of
    // moves does), and a board that starts solved would finish before it is played: it is moved on, one
    // book at a time, until it is out of order.
    // A case no book can move in is warned of by the board's check.
    if (!m_grid.empty())
        KeepRandomStartUnsolved([&] { moveOne(); }, [this] { return AllInPlace(); }, [] {},
                                BookCase::kScrambleTries);
    m_selected.reset();
    m_animateMoves = animate;
    m_probe = false;
}

bool CBookCaseMinigame::AnyBookMoves()
{
    for (const auto& row : m_grid)
        for (const BlockPtr& block : row) {
            if (!block || block->IsEmpty() || block->m_fixed)
                continue;
            int dx = 0, dy = 0;
            if (CanMoveBlock(block, dx, dy, true))
                return true;
        }
    return false;
}

void CBookCaseMinigame::CheckStartingBoard()
{
    // The case as it will be played, shuffled at the start or as a save left it: every book at home, two
    // books of one home (a save's homes kept to the case), which never both stand at home, or no book able
    // to move (a case turned so that its rows fall apart, or a layout with no free place).
    if (m_grid.empty())
        return;
    constexpr const char* kWhere = "CBookCaseMinigame::CheckStartingBoard";
    const bool solved = AllInPlace();
    BlockPtr sharing, sharer;
    for (size_t i = 0; i < m_grid.size() && !sharing; ++i)
        for (const BlockPtr& block : m_grid[i]) {
            if (sharing)
                break;
            if (!block || block->IsEmpty())
                continue;
            for (size_t j = 0; j <= i && !sharing; ++j)
                for (const BlockPtr& other : m_grid[j]) {
                    if (other == block)
                        break;
                    if (other && !other->IsEmpty() && other->m_homeRow == block->m_homeRow &&
                        other->m_homeColumn == block->m_homeColumn) {
                        sharing = block;
                        sharer = other;
                        break;
                    }
                }
        }
    const bool moves = AnyBookMoves();
    if (!solved && !sharing && moves)
        return;
    const auto warn = [solved](const CHierarchyObject& owner, const char* field, const std::string& why) {
        if (solved)
            WarnStartsSolved(owner, kWhere, field, why);
        else
            WarnTakesNoMove(owner, kWhere, field, why);
    };
    if (std::shared_ptr<CHierarchyObject2D> turned = BookCase::TurnedHolder(GetSelfObject()))
        warn(*turned, "Rotation",
             StringPrintf("%g lays the books' rows across the shelves, so no book moves",
                          double(turned->GetRotation())));
    else if (sharing && !solved)
        WarnTakesNoMove(*sharing->GetWidget(), kWhere, "Index saved X",
                        StringPrintf("%d with \"Index saved Y\" %d is the home of '%s' as well, so the two "
                                     "never both stand at home",
                                     sharing->m_homeRow, sharing->m_homeColumn,
                                     sharer->GetWidget()->GetName().c_str()));
    else if (!moves)
        warn(*this, "Position", "of the books leaves no free place a book can move into");
    else
        warn(*this, "Position", "of every book is its home");
}

// ---- the pointer and the arrow ---------------------------------------------------------------------------

std::pair<int, int> CBookCaseMinigame::GetPointerOffset(const std::shared_ptr<CWidget>& widget) const
{
    std::shared_ptr<IInput> input = MinigameInput();
    if (!widget || !input)
        return {0, 0};
    const vec2 local = widget->WorldToLocal(input->GetPointerPosition(), true);
    return {int(local.x) - int(widget->GetWidth() * 0.5f), int(local.y) - int(widget->GetHeight() * 0.5f)};
}

std::pair<int, int> CBookCaseMinigame::GetPointerDirection(const BlockPtr& block) const
{
    if (!block)
        return {0, 0};
    auto [dx, dy] = GetPointerOffset(block->GetWidget());
    if (std::abs(dx) < std::abs(dy))
        dx = 0;
    else
        dy = 0;
    return {BookCase::Sign(dx), BookCase::Sign(dy)};
}

std::shared_ptr<CWidget> CBookCaseMinigame::GetArrowWidget()
{
    std::shared_ptr<CScenario> scenario = m_ArrowScenario.Lock();
    std::shared_ptr<CTrack> track = scenario ? scenario->GetTrack(0) : nullptr;
    return track ? CastByClassDescriptor<CWidget>(track->GetTarget()) : nullptr;
}

void CBookCaseMinigame::ShowArrow(const BlockPtr& block)
{
    std::shared_ptr<CScenario> scenario = m_ArrowScenario.Lock();
    std::shared_ptr<CWidget> arrow = GetArrowWidget();
    std::shared_ptr<CMinigameObject> book = block ? block->GetWidget() : nullptr;
    if (!book || !scenario || !arrow || block->IsMoving())
        return;
    auto [dx, dy] = GetPointerDirection(block);
    if (!CanMoveBlock(block, dx, dy, true))
        return;
    const float w = book->GetWidth(), h = book->GetHeight();
    const vec2 point{w / 2.0f + w * float(dx) / 4.0f, h / 2.0f + h * float(dy) / 4.0f};
    arrow->SetWorldPosition(book->LocalToWorld(point, true));
    arrow->SetRotation(book->GetWorldRotation() + std::atan2(float(dy), float(dx)));
    arrow->MakeVisible();
    if (!scenario->IsPlaying())
        scenario->Play();
}

void CBookCaseMinigame::HideArrow()
{
    if (std::shared_ptr<CScenario> scenario = m_ArrowScenario.Lock())
        scenario->Stop();
    if (std::shared_ptr<CWidget> arrow = GetArrowWidget())
        arrow->Hide();
}

// ---- the books' events -----------------------------------------------------------------------------------

CBookCaseMinigame::BlockPtr CBookCaseMinigame::InputBlock(const SEventCallInfo& info) const
{
    int row = -1, column = -1;
    BlockPtr block = FindBlock(CastByClassDescriptor<CMinigameObject>(info.sender), row, column);
    return block && !block->IsEmpty() && !block->IsMoving() ? block : nullptr;
}

void CBookCaseMinigame::TriggerMoveAction()
{
    if (std::shared_ptr<CCustomAction> action = m_ActionOnMoveBlock.Lock())
        action->Trigger(false);
}

void CBookCaseMinigame::CursorOverBlock(const SEventCallInfo& info)
{
    if (!IsActive())
        return;
    if (BlockPtr block = InputBlock(info)) {
        m_hovered = block;
        ShowArrow(block);
    }
}

void CBookCaseMinigame::CursorLeaveBlock()
{
    HideArrow();
    m_hovered.reset();
}

void CBookCaseMinigame::BlockPressed(const SEventCallInfo& info)
{
    if (!IsActive())
        return;
    BlockPtr block = InputBlock(info);
    if (!block)
        return;
    auto [dx, dy] = GetPointerDirection(block);
    CanMoveBlock(block, dx, dy, true);
    if (TryMove(block, dx, dy))
        TriggerMoveAction();
}

void CBookCaseMinigame::BlockDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    std::shared_ptr<CWidget> sender = CastByClassDescriptor<CMinigameObject>(info.sender);
    m_dragged = sender;
    if (drag)
        m_dragStart = drag->position;
}

void CBookCaseMinigame::BlockDragged(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    std::shared_ptr<CWidget> dragged = m_dragged.lock();
    if (!dragged || !drag || CastByClassDescriptor<CWidget>(info.sender) != dragged)
        return;
    int dx = int(drag->position.x - m_dragStart.x), dy = int(drag->position.y - m_dragStart.y);
    const float length = std::sqrt(float(dx * dx + dy * dy));
    if (!(dragged->GetWidth() / 3.0f < length))
        return;
    int row = -1, column = -1;
    BlockPtr block = FindBlock(dragged, row, column);
    if (!block)
        return;
    if (std::abs(dx) > std::abs(dy)) {
        dx = BookCase::Sign(dx);
        dy = 0;
    } else {
        dx = 0;
        dy = BookCase::Sign(dy);
    }
    if (CanMoveBlock(block, dx, dy, false) && TryMove(block, dx, dy)) {
        // One drag moves a book one cell at most.
        m_dragged.reset();
        TriggerMoveAction();
    }
}

// ---- the life cycle --------------------------------------------------------------------------------------

void CBookCaseMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    std::shared_ptr<CMinigameObject> key = m_KeyObject.Lock();
    if (!key)
        return;
    key->MakeVisible();
    int row = -1, column = -1;
    BlockPtr block = FindBlock(key, row, column);
    if (!block)
        return;
    // In line with the cell above (or below) for X and the cell left (or right) for Y; on a board of one
    // row or one column that axis has no neighbour and keeps the key's own coordinate.
    const vec2 at = block->GetPosition();
    vec2 target = at;
    if (BlockPtr inColumn = GetBlock(row > 0 ? row - 1 : row + 1, column))
        target.x = inColumn->GetPosition().x;
    if (BlockPtr inRow = GetBlock(row, column > 0 ? column - 1 : column + 1))
        target.y = inRow->GetPosition().y;
    // A start after a pause or a load finds it in line already.
    if (std::fabs(target.x - at.x) < 0.5f && std::fabs(target.y - at.y) < 0.5f)
        return;
    block->m_moveWalker = AddPathWalker(key, target, kKeyTime);
}

void CBookCaseMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (!IsActive())
        return;
    if (m_hovered)
        ShowArrow(m_hovered);
    CheckWin();
}

void CBookCaseMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (IsActive())
        CheckWin();
}

bool CBookCaseMinigame::AllInPlace() const
{
    for (const auto& row : m_grid)
        for (const BlockPtr& block : row)
            if (!block->IsInPlace())
                return false;
    return true;
}

bool CBookCaseMinigame::CheckWin()
{
    if (m_grid.empty() || !AllInPlace())
        return false;
    FinishGame();
    return true;
}

void CBookCaseMinigame::FinishGame()
{
    for (const auto& row : m_grid)
        for (const BlockPtr& block : row)
            if (std::shared_ptr<CMinigameObject> book = block->GetWidget())
                book->SetNoInput(true);
    HideArrow();
    CBaseMinigame::FinishGame();
}

void CBookCaseMinigame::SolveOnSkip()
{
    // A move still running ends first, so every book walks from where it rests.
    for (const auto& row : m_grid)
        for (const BlockPtr& block : row)
            if (std::shared_ptr<CPathWalker> walker = block->m_moveWalker.lock())
                walker->Finish();
    for (const auto& row : m_grid)
        for (const BlockPtr& block : row) {
            if (block->IsInPlace())
                continue;
            block->m_row = block->m_homeRow;
            block->m_column = block->m_homeColumn;
            BlockPtr occupant = GetBlock(block->m_homeRow, block->m_homeColumn);
            if (!occupant)
                continue;
            block->m_moveWalker =
                AddPathWalker(block->GetWidget(), occupant->GetRestingPosition(), kSkipTime);
        }
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CBookCaseMinigame, 0)
{
    using namespace BookCase;
    bind.Field("Key object", &CBookCaseMinigame::m_KeyObject).Description("Key object");
    bind.Field("Arrow scenario", &CBookCaseMinigame::m_ArrowScenario)
        .Description("Select a scenario to be shown over the arrow on mouse over.");
    bind.Field("Action on move block", &CBookCaseMinigame::m_ActionOnMoveBlock)
        .Description("Select a custom action to be fired when a block is moved.");
    bind.Function(MakeFunctionDef(kCursorOver, &CBookCaseMinigame::CursorOverBlock));
    bind.Function(MakeFunctionDef(kCursorLeave, &CBookCaseMinigame::CursorLeaveBlock));
    bind.Function(MakeFunctionDef(kPressed, &CBookCaseMinigame::BlockPressed));
    bind.Function(MakeFunctionDef(kDragStart, &CBookCaseMinigame::BlockDragStart));
    bind.Function(MakeFunctionDef(kDragged, &CBookCaseMinigame::BlockDragged));
}

} // namespace Tovik
