// The magic square minigame: the layout reader, the board rebuild that binds the elements to their
// places, the pick-up, drop, swap and return of elements, the line check, the bounded shuffle of the first
// entry, the skip, and the binding blocks.
#include "minigames/tokens/magic_square_minigame.h"

#include "core/zull.h"
#include "game/board_kit/unsolved_start.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "logic/actions/custom_actions.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace MagicSquare {

// Runs a square number board from two parallel lists, m_CurrentState with the number on each place
// and m_ElementsPositions with the element bound to it, both indexed row by row from the top left.
// Elements turn gestures into PickUpElement, DropElement and ReturnElement, which change the lists
// and then call CheckLines. CheckLines stores one flag per line in m_lines, and Update finishes
// the game from those flags alone, so a change of the numbers counts only after a check. PostLoad
// builds the board, the first Enter deals and shuffles it, and m_Randomized then keeps the dealt
// order from being rebuilt.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Works on the half-open range from..to, which must lie within the text. A range of blanks only
// shrinks to nothing and gives an empty string, since neither loop passes the other end.
std::string Trimmed(const std::string& text, size_t from, size_t to)
{
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// An optional sign and the leading digits; none reads 0. Kept within the number bound.
int32_t LeadingNumber(const std::string& field)
{
    size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    // The bound is applied after each digit, not at the end, so a digit run of any length cannot
    // overflow: "12345678901" is cut to 100000000 at the ninth digit and stays there. Reading
    // stops at the first other character, so "-12ab" gives -12.
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (field[i] - '0'), kMaxMagicSquareNumber);
    return int32_t(negative ? -value : value);
}

// Null when there is no engine or no input yet; DropElement then skips the hand-over.
std::shared_ptr<IWidgetsInputManager> InputManager()
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

bool IsMouseInput()
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input && input->IsMouseAvailable();
}

} // namespace MagicSquare

bool ReadMagicSquareLayout(const std::string& text, unsigned size, SMagicSquareLayout& layout,
                           std::string& error)
{
    // Cleared before any check, so a refused read leaves no places and valid false, whatever the
    // caller passed in.
    layout = SMagicSquareLayout{};
    if (size == 0 || size > kMaxMagicSquareSize) {
        error = "a board of " + std::to_string(size) + " places a side (1 to " +
                std::to_string(kMaxMagicSquareSize) + " are read)";
        return false;
    }
    if (text.size() > kMaxMagicSquareLayoutBytes) {
        error = "a text of " + std::to_string(text.size()) + " bytes (at most " +
                std::to_string(kMaxMagicSquareLayoutBytes) + " are read)";
        return false;
    }
    const size_t places = size_t(size) * size;
    // Every place starts empty, so "x" fields need no write and places the text does not reach are
    // already right.
    layout.values.assign(places, kMagicSquareEmptyPlace);
    const std::string whole = MagicSquare::Trimmed(text, 0, text.size());
    // A blank text is accepted, but valid stays false and no element places are counted.
    if (whole.empty())
        return true;
    size_t fields = 0;
    // Fields past the last place are still counted, though not stored, because the count decides
    // valid. With size 3, "x,5,x" sets place 1 to 5, counts two element places and ends with 3
    // fields against 9 places, so valid is false.
    for (size_t from = 0;; ++fields) {
        // Without a further comma find gives npos, and the minimum turns that into the end of the
        // text, which closes the last field.
        const size_t comma = std::min(whole.find(',', from), whole.size());
        if (fields < places) {
            const std::string field = MagicSquare::Trimmed(whole, from, comma);
            // The match is exact: "X" is read as a number and gives 0, as does the empty field
            // after a trailing comma.
            if (field == "x")
                ++layout.elementPlaces;
            else
                layout.values[fields] = MagicSquare::LeadingNumber(field);
        }
        if (comma == whole.size()) {
            // The break skips the loop's own increment, so the last field is counted here.
            ++fields;
            break;
        }
        from = comma + 1;
    }
    layout.valid = fields == places;
    return true;
}

// ---- CMagicSquareMGElement ----------------------------------------------------------------------------

CMagicSquareMGElement::CMagicSquareMGElement() = default;
CMagicSquareMGElement::~CMagicSquareMGElement() = default;

// Looks at the direct parent only. Callers test the result, as an element need not sit under a
// board.
std::shared_ptr<CMagicSquareMinigame> CMagicSquareMGElement::GetBoard() const
{
    return CastByClassDescriptor<CMagicSquareMinigame>(GetParentObject());
}

void CMagicSquareMGElement::Update(float dt)
{
    CMinigameObject::Update(dt);
    // Set anew on each update, so an element drops back to the rest layer by itself once it is
    // neither held nor flying.
    SetRenderLayer(m_held || GetFlightDuration() != 0.0f ? kMovingLayer : kRestLayer);
}

void CMagicSquareMGElement::GetExpectedGestures(std::set<int>& gestures)
{
    std::shared_ptr<CMagicSquareMinigame> board = GetBoard();
    // Without gestures an element cannot be picked up, which freezes the board before the start
    // and after the win.
    if (!board || !board->IsActive() || board->IsFinished())
        return;
    gestures.insert(GESTURE_DRAG);
    if (MagicSquare::IsMouseInput()) {
        // A click takes the grab: the routing reads a mouse click on a widget that also drags as a tap.
        gestures.insert(GESTURE_GRAB);
        gestures.insert(GESTURE_TAP);
    }
}

// The pick-up empties the element's number but keeps its binding, and that binding is how the
// later drop or cancel finds the way home.
void CMagicSquareMGElement::DragStart(SDragGestureEventInfo* info)
{
    CMinigameObject::DragStart(info);
    m_held = true;
    if (std::shared_ptr<CMagicSquareMinigame> board = GetBoard())
        board->PickUpElement(std::static_pointer_cast<CMagicSquareMGElement>(GetSelf()));
}

void CMagicSquareMGElement::GrabStart(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabStart(info);
    m_held = true;
    if (std::shared_ptr<CMagicSquareMinigame> board = GetBoard())
        board->PickUpElement(std::static_pointer_cast<CMagicSquareMGElement>(GetSelf()));
}

// A finished drag swaps: the element under the drop flies to the place this one came from.
void CMagicSquareMGElement::DragEnd(SDragGestureEventInfo* info)
{
    CMinigameObject::DragEnd(info);
    m_held = false;
    if (std::shared_ptr<CMagicSquareMinigame> board = GetBoard())
        board->DropElement(std::static_pointer_cast<CMagicSquareMGElement>(GetSelf()), false);
}

// A finished grab passes true, so the displaced element is handed to the pointer instead of flying
// away.
void CMagicSquareMGElement::GrabEnd(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabEnd(info);
    m_held = false;
    if (std::shared_ptr<CMagicSquareMinigame> board = GetBoard())
        board->DropElement(std::static_pointer_cast<CMagicSquareMGElement>(GetSelf()), true);
}

// A cancelled gesture does not look at what lies under the element; it goes straight back to its
// own place.
void CMagicSquareMGElement::DragCancel(SDragGestureEventInfo* info)
{
    CMinigameObject::DragCancel(info);
    m_held = false;
    if (std::shared_ptr<CMagicSquareMinigame> board = GetBoard())
        board->ReturnElement(std::static_pointer_cast<CMagicSquareMGElement>(GetSelf()));
}

void CMagicSquareMGElement::GrabCancel(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabCancel(info);
    m_held = false;
    if (std::shared_ptr<CMagicSquareMinigame> board = GetBoard())
        board->ReturnElement(std::static_pointer_cast<CMagicSquareMGElement>(GetSelf()));
}

void CMagicSquareMGElement::OnFlightFinished()
{
    CMinigameObject::OnFlightFinished();
    // Just boards with an insert sound go through PlayInsertSound here, and that call also fires
    // "Element Inserted".
    if (std::shared_ptr<CMagicSquareMinigame> board = GetBoard(); board && !board->m_InsertSound.empty())
        board->PlayInsertSound();
}

// ---- CMagicSquareMinigame: the board ------------------------------------------------------------------

CMagicSquareMinigame::CMagicSquareMinigame() = default;
CMagicSquareMinigame::~CMagicSquareMinigame() = default;

// A board without an owner counts as not in play, so it binds no elements.
bool CMagicSquareMinigame::IsPlayMode() const
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    return map && !map->IsEditorMode();
}

// Searches the whole subtree of each child. The order found here is the order in which
// RebuildBoard fills the empty places, so reordering elements in the map changes the designed
// solution.
std::vector<std::shared_ptr<CMagicSquareMGElement>> CMagicSquareMinigame::CollectElements()
{
    std::vector<std::weak_ptr<CMagicSquareMGElement>> found;
    for (unsigned i = 0; i < GetChildCount(); ++i)
        CollectInSubtreeOfClass(GetChildObject(i), found);
    std::vector<std::shared_ptr<CMagicSquareMGElement>> elements;
    for (const std::weak_ptr<CMagicSquareMGElement>& entry : found)
        if (std::shared_ptr<CMagicSquareMGElement> element = entry.lock())
            elements.push_back(element);
    return elements;
}

// Lists loaded from a save may not fit the present "Size". With Size 4 and lists of 9 entries the
// answer is 0, which makes DropElement send elements home and CheckLines do nothing, instead of
// reading past the end. Longer lists are accepted.
unsigned CMagicSquareMinigame::PlayableSize() const
{
    const size_t places = size_t(m_Size) * m_Size;
    if (m_Size == 0 || m_Size > kMaxMagicSquareSize || m_CurrentState.size() < places ||
        m_ElementsPositions.size() < places)
        return 0;
    return m_Size;
}

// Handles three cases: in the editor the lists are cleared and show just the fixed numbers; an
// undealt board in play is read from the layout and gets its elements bound; a dealt board keeps
// its lists and only takes in elements that have no place yet.
void CMagicSquareMinigame::RebuildBoard()
{
    if (m_Size > kMaxMagicSquareSize) {
        TOVIK_LOG(this, LOG_ERROR, "RebuildBoard", "'%s': \"Size\" %u is more than the %u places a side read",
                  GetName().c_str(), unsigned(m_Size), kMaxMagicSquareSize);
        // Cut before any list is sized from it, so the layout reader below cannot refuse the board
        // for its size.
        m_Size = kMaxMagicSquareSize;
    }
    const bool play = IsPlayMode();
    std::vector<std::shared_ptr<CMagicSquareMGElement>> elements;
    // The loop's range also fills the outer vector, which the binding step further down reads
    // again.
    if (play)
        for (const std::shared_ptr<CMagicSquareMGElement>& element : elements = CollectElements()) {
            element->SetAllowDrag(true);
            element->SetAllowGrab(true);
            element->SetPivotInCenter(true);
            element->SetHideCursorOnGrab(true);
        }
    m_layoutValid = false;
    m_elementPlaces = 0;
    const size_t places = size_t(m_Size) * m_Size;
    // A board never shuffled is the layout as authored, also when its game already runs: a game started on
    // the way into its map runs before the map's entry, whose first shuffle must still find the layout.
    const bool fresh = !m_Randomized && !m_BoardLayout.empty();
    if (!play || fresh) {
        m_CurrentState.assign(places, kMagicSquareEmptyPlace);
        m_ElementsPositions.assign(places, reference_ptr<CMagicSquareMGElement>());
    }
    // One flag for each row and column and two for the diagonals: 8 for Size 3. All start false,
    // so an unforced check reports lines that are correct as newly created.
    m_lines.assign(m_Size == 0 ? 0 : 2 * size_t(m_Size) + 2, false);
    if (m_Size == 0)
        return; // a board of no places
    if (fresh) {
        SMagicSquareLayout layout;
        std::string error;
        // A refused text leaves all places empty and m_layoutValid false. Elements are still bound
        // below, but Shuffle will not touch them.
        if (!ReadMagicSquareLayout(m_BoardLayout, m_Size, layout, error)) {
            TOVIK_LOG(this, LOG_ERROR, "RebuildBoard", "'%s': \"Board Layout\" refused: %s",
                      GetName().c_str(), error.c_str());
        } else {
            m_layoutValid = layout.valid;
            m_elementPlaces = layout.elementPlaces;
            // Both lists hold exactly places entries here, because a fresh board was resized
            // above.
            std::copy(layout.values.begin(), layout.values.end(), m_CurrentState.begin());
        }
    }
    if (!play)
        return;
    // Elements already bound (a saved board) keep their places; the others fill the empty places in order.
    std::vector<std::shared_ptr<CMagicSquareMGElement>> free;
    for (const std::shared_ptr<CMagicSquareMGElement>& element : elements)
        if (FindElementPlace(element) < 0)
            free.push_back(element);
    // With the layout "x,5,x,10,x,x,2,x,8" the elements go in order to places 0, 2, 4, 5 and 7.
    // Elements left over stay unbound where they are, and places left over stay empty.
    size_t next = 0;
    const size_t known = std::min({places, m_CurrentState.size(), m_ElementsPositions.size()});
    for (size_t i = 0; i < known && next < free.size(); ++i) {
        // Both tests are needed: a place whose element was held has the empty value but is still
        // bound, and must not be given to another element.
        if (m_CurrentState[i] != kMagicSquareEmptyPlace || m_ElementsPositions[i].Lock())
            continue;
        const std::shared_ptr<CMagicSquareMGElement>& element = free[next++];
        element->SetPosition(GetPlaceCenter(unsigned(i)));
        m_ElementsPositions[i] = element;
        m_CurrentState[i] = element->m_ElementValue;
    }
}

// For a board 300 by 300 with Size 3, place 5 is column 2, row 1, and its centre is (250, 150).
// The early return keeps a board of no places from dividing by zero.
vec2 CMagicSquareMinigame::GetPlaceCenter(unsigned place) const
{
    if (m_Size == 0)
        return vec2{};
    const float column = float(place % m_Size), row = float(place / m_Size);
    return vec2{(column + 0.5f) * (GetWidth() / float(m_Size)), (row + 0.5f) * (GetHeight() / float(m_Size))};
}

int CMagicSquareMinigame::FindElementPlace(const std::shared_ptr<CMagicSquareMGElement>& element)
{
    // Entries of fixed places lock to null, so a null element would otherwise match the first of
    // them.
    if (!element)
        return -1;
    for (size_t i = 0; i < m_ElementsPositions.size(); ++i)
        if (m_ElementsPositions[i].Lock() == element)
            return int(i);
    return -1;
}

// The column must be below m_Size: with Size 3, column 3 of row 0 would give index 3, the first
// place of the next row. DropElement checks this before it calls.
std::shared_ptr<CMagicSquareMGElement> CMagicSquareMinigame::GetElementAt(int column, int row)
{
    if (column < 0 || row < 0)
        return nullptr;
    const size_t index = size_t(column) + size_t(row) * m_Size;
    return index < m_ElementsPositions.size() ? m_ElementsPositions[index].Lock() : nullptr;
}

// ---- CMagicSquareMinigame: play -----------------------------------------------------------------------

void CMagicSquareMinigame::FlyTo(const std::shared_ptr<CMagicSquareMGElement>& element, unsigned place)
{
    // Changes the element's movement and the place's number, not the bindings; those are the
    // caller's task.
    const vec2 to = GetPlaceCenter(place);
    // A flight without duration does not start: the element is put on its place at once.
    if (!element->StartFlight(element->GetPosition(), to, m_FlightTime, false, 0))
        element->SetPosition(to);
    element->SetRenderLayer(CMagicSquareMGElement::kMovingLayer);
    // The number counts from the start of the flight, so a line can become correct while the
    // element is still on its way.
    if (place < m_CurrentState.size())
        m_CurrentState[place] = element->m_ElementValue;
}

// An element without a place is ignored: no number changes and no event is fired.
void CMagicSquareMinigame::PickUpElement(const std::shared_ptr<CMagicSquareMGElement>& element)
{
    const int place = FindElementPlace(element);
    if (place < 0)
        return;
    // The empty value pulls the sum of the place's lines far down: lifting the 7 from 2, 7, 6
    // turns 15 into -9992. The check that follows then runs the broken action of lines that were
    // correct.
    if (size_t(place) < m_CurrentState.size())
        m_CurrentState[size_t(place)] = kMagicSquareEmptyPlace;
    CheckLines(false);
    if (!m_RemoveSound.empty())
        PlaySound(m_RemoveSound);
    FireEvent("Element Removed");
}

// Does nothing for a null or unbound element, which lets DropElement pass its element on untested.
void CMagicSquareMinigame::ReturnElement(const std::shared_ptr<CMagicSquareMGElement>& element)
{
    const int place = FindElementPlace(element);
    if (place < 0)
        return;
    FlyTo(element, unsigned(place));
    CheckLines(false);
}

// An element can only trade places with another element. Dropped on a fixed number, an empty
// place, its own place or outside the board, it flies home.
void CMagicSquareMinigame::DropElement(const std::shared_ptr<CMagicSquareMGElement>& element, bool byGrab)
{
    const unsigned size = PlayableSize();
    if (!element || size == 0 || !IsActive()) {
        ReturnElement(element);
        return;
    }
    // The place under the element's centre; on the left or top edge, or past the board, none. A board
    // without width or height has no places to drop on.
    const vec2 p = element->GetPosition();
    // At (250, 150) on a board 300 by 300 with Size 3 this gives 2.5 and 1.5, so column 2, row 1.
    // Without width or height the division gives an infinity or NaN, which fails the comparisons
    // below.
    const float fx = p.x / (GetWidth() / float(size)), fy = p.y / (GetHeight() / float(size));
    const bool inside = fx > 0.0f && fy > 0.0f && fx < float(size) && fy < float(size);
    const int column = inside ? int(std::floor(fx)) : -1, row = inside ? int(std::floor(fy)) : -1;
    std::shared_ptr<CMagicSquareMGElement> target = inside ? GetElementAt(column, row) : nullptr;
    if (!target || target == element) {
        ReturnElement(element);
        return;
    }
    // Both places are looked up while the old bindings still stand; swapping the bindings before
    // the flights would send each element back to where it came from.
    const int t = FindElementPlace(target);
    FlyTo(element, unsigned(t));
    // In a grab the target gets no flight and its number is not written, so the place the first
    // element left stays empty while the target is in hand.
    if (!byGrab) {
        if (const int s = FindElementPlace(element); s >= 0)
            FlyTo(target, unsigned(s));
    }
    // Each entry is read once and changed at most once, so the exchange cannot undo itself. After
    // a grab the target is bound to the vacated place, which is where a cancel will send it.
    for (reference_ptr<CMagicSquareMGElement>& entry : m_ElementsPositions) {
        std::shared_ptr<CMagicSquareMGElement> bound = entry.Lock();
        if (bound == element)
            entry = target;
        else if (bound == target)
            entry = element;
    }
    // One check after both numbers are in, so a line that is correct before and after the swap
    // triggers nothing here.
    CheckLines(false);
    // Done last, so whatever the hand-over sets off finds the exchange complete.
    if (byGrab)
        if (std::shared_ptr<IWidgetsInputManager> manager = MagicSquare::InputManager())
            manager->HandOverGrab(target);
}

void CMagicSquareMinigame::PlayInsertSound()
{
    if (!m_InsertSound.empty())
        PlaySound(m_InsertSound);
    // Fired with or without a sound, also when the bound function is called directly.
    FireEvent("Element Inserted");
}

std::vector<unsigned> CMagicSquareMinigame::LinePlaces(unsigned line, unsigned size) const
{
    std::vector<unsigned> places;
    for (unsigned k = 0; k < size; ++k) {
        if (line < size)
            places.push_back(line * size + k);
        else if (line < 2 * size)
            places.push_back(k * size + (line - size));
        else if (line == 2 * size)
            places.push_back(k * (size + 1));
        else
            places.push_back((size - 1 - k) * size + k);
    }
    return places;
}

void CMagicSquareMinigame::Trigger(std::vector<reference_ptr<CCustomAction>>& actions, unsigned line)
{
    // An action list may be shorter than the number of lines or have gaps; such lines simply run
    // nothing.
    if (line < actions.size())
        if (std::shared_ptr<CCustomAction> action = actions[line].Lock())
            action->Trigger(false);
}

void CMagicSquareMinigame::CheckLines(bool forced)
{
    const unsigned size = PlayableSize();
    // m_lines is sized by RebuildBoard, so after a change of m_Size no line is checked until the
    // board is rebuilt.
    if (size == 0 || m_lines.size() != 2 * size_t(size) + 2)
        return;
    for (unsigned line = 0; line < m_lines.size(); ++line) {
        // Wide enough for 16 values of any int32_t size, as element values are not bounded like
        // the fixed numbers.
        int64_t sum = 0;
        for (unsigned place : LinePlaces(line, size))
            sum += m_CurrentState[place];
        const bool correct = sum == m_MagicNumber;
        // Without forced, an action runs only when the line's state differs from the stored flag;
        // with it, each line runs one of its two actions.
        if (correct && (forced || !m_lines[line]))
            Trigger(m_CorrectLineCreated, line);
        else if (!correct && (forced || m_lines[line]))
            Trigger(m_CorrectLineBroken, line);
        m_lines[line] = correct;
    }
}

// Reads the flags of the last CheckLines, not the numbers. The test for an empty list matters
// because all_of is true for no lines, and a board of no places would count as won.
bool CMagicSquareMinigame::AllLinesCorrect() const
{
    return !m_lines.empty() && std::all_of(m_lines.begin(), m_lines.end(), [](bool on) { return on; });
}

void CMagicSquareMinigame::Shuffle()
{
    if (!m_layoutValid)
        return;
    // Taken before the first swap, as the order SolveOnSkip restores. A repeated shuffle records
    // the order it starts from.
    m_SolutionVector = m_ElementsPositions;
    const size_t count = std::min(m_ElementsPositions.size(), m_CurrentState.size());
    for (uint32_t step = 0; count > 0 && step < m_ShuffleSteps; ++step) {
        const size_t a = size_t(BoardRandomIndex(int(count))), b = size_t(BoardRandomIndex(int(count)));
        std::shared_ptr<CMagicSquareMGElement> first = m_ElementsPositions[a].Lock();
        std::shared_ptr<CMagicSquareMGElement> second = m_ElementsPositions[b].Lock();
        // A step that draws the same place twice or a place without an element is used up without
        // a swap, so "Shuffle Steps" counts attempts.
        if (a == b || !first || !second)
            continue;
        // Binding, number and position change together and at once, without a flight, so no insert
        // sound is due.
        m_ElementsPositions[a] = second;
        m_ElementsPositions[b] = first;
        m_CurrentState[a] = second->m_ElementValue;
        m_CurrentState[b] = first->m_ElementValue;
        second->SetPosition(GetPlaceCenter(unsigned(a)));
        first->SetPosition(GetPlaceCenter(unsigned(b)));
    }
    CheckLines(true);
}

// ---- CMagicSquareMinigame: life cycle -----------------------------------------------------------------

void CMagicSquareMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // The win is taken here and not in CheckLines, so the forced checks of loading and shuffling
    // do not end the game by themselves.
    if (IsActive() && !IsFinished() && AllLinesCorrect())
        FinishGame();
}

// Deals the board once. One shuffle is made directly and at most 63 more are allowed afterwards,
// 64 in all.
void CMagicSquareMinigame::Enter()
{
    CBaseMinigame::Enter();
    if (m_Randomized)
        return;
    RebuildBoard();
    // A bounded number of shuffles (the board kit's rule for random starts, the shuffles themselves the
    // moves): a board that no shuffle can break (no steps, fewer than two element places, values that make
    // every order right) starts as it is.
    Shuffle();
    // A board no shuffle breaks is warned of by the board's check.
    KeepRandomStartUnsolved([this] { Shuffle(); }, [this] { return AllLinesCorrect(); }, [] {},
                            kMaxShuffles - 1);
    // Set only now because RebuildBoard takes a false value as leave to read the layout, and
    // before the start check because IsStartingBoardDealt returns it.
    m_Randomized = true;
    // A game started before this entry (on the way into its map, or marked running by it) had its check
    // held until the board was dealt.
    if (IsActive())
        CheckStartOnce();
}

// Only warns; the game goes on. The field named is the one to change: "Shuffle Steps" when it is
// 0, otherwise "Board Layout".
void CMagicSquareMinigame::CheckStartingBoard()
{
    if (!AllLinesCorrect())
        return;
    WarnStartsSolved(*this, "CMagicSquareMinigame::CheckStartingBoard",
                     m_ShuffleSteps == 0 ? "Shuffle Steps" : "Board Layout",
                     m_ShuffleSteps == 0 ? std::string("0 moves no element")
                                         : "leaves no shuffle in " + std::to_string(kMaxShuffles) +
                                               " that breaks a line (with these elements' values)");
}

void CMagicSquareMinigame::PostLoad()
{
    // The bases' post-load keeps the panel's texture and the wide-screen fit of a loaded board.
    CBaseMinigame::PostLoad();
    m_ShuffleSteps = uint32_t(KeepFieldWithin(*this, "CMagicSquareMinigame::PostLoad", "Shuffle Steps",
                                              m_ShuffleSteps, 0, kMaxShuffleSteps));
    // Must come before the check, as it sizes m_lines. The check is left out in the editor, so no
    // line actions run there.
    RebuildBoard();
    if (IsPlayMode())
        CheckLines(true);
}

// Reacts in the editor only; changing these fields during play leaves the board as it is.
void CMagicSquareMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (field && map && map->IsEditorMode() &&
        (field->GetName() == "Board Layout" || field->GetName() == "Size"))
        RebuildBoard();
}

void CMagicSquareMinigame::SolveOnSkip()
{
    // A board that was never shuffled has an empty solution list, so nothing is moved and the game
    // just finishes.
    for (size_t i = 0; i < m_SolutionVector.size() && i < m_ElementsPositions.size(); ++i) {
        std::shared_ptr<CMagicSquareMGElement> element = m_SolutionVector[i].Lock();
        if (element)
            m_ElementsPositions[i] = element;
        else
            m_ElementsPositions[i] = reference_ptr<CMagicSquareMGElement>();
        // Places without an element in the solution are unbound above, but their number, such as a
        // fixed one, is kept.
        if (!element)
            continue;
        if (i < m_CurrentState.size())
            m_CurrentState[i] = element->m_ElementValue;
        element->SetPosition(GetPlaceCenter(unsigned(i)));
    }
    // Brings the flags and line actions up to date before the end. The game finishes even if the
    // sums are not right.
    CheckLines(true);
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMagicSquareMGElement, 0)
{
    bind.Field("Element Value", &CMagicSquareMGElement::m_ElementValue);
}

TOVIK_IMPLEMENT_CLASS(CMagicSquareMinigame, 0)
{
    // Tells the designer the order of LinePlaces; a change there must be made here too.
    const char* const lines =
        "\n Rows starting from top. \n Columns starting from left \n Diagonals: TL-BR, BL-TR ";
    bind.Field("Size", &CMagicSquareMinigame::m_Size);
    bind.Field("Magic Number", &CMagicSquareMinigame::m_MagicNumber);
    bind.Field("Flight Time", &CMagicSquareMinigame::m_FlightTime);
    bind.Field("Shuffle Steps", &CMagicSquareMinigame::m_ShuffleSteps);
    bind.Field("Board Layout", &CMagicSquareMinigame::m_BoardLayout)
        .Description("Board layout represented as string \n Please insert commas (,) between fields \n eg. "
                     "x,5,x,10,x,x,2,x,8");
    bind.Field("Correct Line Created", &CMagicSquareMinigame::m_CorrectLineCreated)
        .Group("Actions")
        .Description(std::string("References to actions invoked when a line with correct sum is created.") +
                     lines);
    bind.Field("Correct Line Broken", &CMagicSquareMinigame::m_CorrectLineBroken)
        .Group("Actions")
        .Description(std::string("References to actions invoked when a line with correct sum is broken.") +
                     lines);
    bind.Field("Insert Sound", &CMagicSquareMinigame::m_InsertSound);
    bind.Field("Remove Sound", &CMagicSquareMinigame::m_RemoveSound);
    bind.Function(MakeFunctionDef("PlayInsertSound", &CMagicSquareMinigame::PlayInsertSound));
    bind.Field("Solution Vector", &CMagicSquareMinigame::m_SolutionVector, FIELD_EDITOR_1);
    // The trailing space is part of the bound name, so a lookup without it asks for another name.
    bind.Field("Current state ", &CMagicSquareMinigame::m_CurrentState, FIELD_EDITOR_1);
    bind.Field("Elements positions", &CMagicSquareMinigame::m_ElementsPositions, FIELD_EDITOR_1);
    bind.Field("Randomized", &CMagicSquareMinigame::m_Randomized, FIELD_EDITOR_1);
    // The names must match the strings given to FireEvent.
    ActionList(bind, "Element Inserted");
    ActionList(bind, "Element Removed");
}

} // namespace Tovik
