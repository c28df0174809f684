// The sort minigame: the board checked from the map, the push of a pusher with the run of chips it shoves,
// the travel of the pusher panel and the chips, the lights with the win test, the reset, and the binding
// block.
#include "title/sort_minigame.h"

#include "core/value_text.h"
#include "reflection/class_binder.h"
#include "widgets/label_variants.h"

#include <algorithm>
#include <string>

namespace Tovik {

namespace sort {

// Plays a board on which pushers shove runs of chips along rows and columns until every chip
// stands in its half. An accepted click leads to Push, which collects the run in m_moving,
// advances the chips' matrix places and gives the pusher its target; the pusher's Update then
// moves its panel and the chips, EndPush settles the chips and tests for the win, and the panel
// travels home. m_moving belongs to one push at a time, so no second push may begin before the
// first has ended. CheckBoard has to run before Reset places the chips.
const char* const kOverTexture = "Minigame_sort_button_over.png";

// Moves the object by step towards the point (a zero way stays zero).
void StepTowards(CHierarchyObject2D& object, const vec2& point, float step)
{
    // The caller makes sure that the way left is longer than step; a shorter way would be
    // overshot.
    vec2 d{point.x - object.GetPosition().x, point.y - object.GetPosition().y};
    d.Normalize();
    object.SetPosition({object.GetPosition().x + d.x * step, object.GetPosition().y + d.y * step});
}

float DistanceTo(const CHierarchyObject2D& object, const vec2& point)
{
    return vec2{point.x - object.GetPosition().x, point.y - object.GetPosition().y}.Length();
}

} // namespace sort

// ---- CSortMinigameElement -----------------------------------------------------------------------------

CSortMinigameElement::CSortMinigameElement() : CTitlePanel(EGestures::None, kTitleCursorNone) {}
CSortMinigameElement::~CSortMinigameElement() = default;

// Only the column counts. With eight columns a "green" chip belongs in 4 to 7 and a chip with any
// other tag in 0 to 3.
bool CSortMinigameElement::IsInPlace() const
{
    return GetTag() == "green" ? m_Matrix_y >= CSortMinigame::kColumns / 2
                               : m_Matrix_y <= CSortMinigame::kColumns / 2 - 1;
}

// ---- CSortMinigameOthers ------------------------------------------------------------------------------

CSortMinigameOthers::CSortMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorHand) {}
CSortMinigameOthers::~CSortMinigameOthers() = default;

void CSortMinigameOthers::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CTitlePanel::HandleMouseEnter(from, position);
    SetTextureName(sort::kOverTexture);
}

void CSortMinigameOthers::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CTitlePanel::HandleMouseLeave(to, position);
    SetTextureName(std::string());
}

// Takes the panel's present place as the pusher's home, replacing the bound "Correct location";
// without a panel the old value stays.
void CSortMinigameOthers::StopAtRest()
{
    m_pushing = false;
    m_returning = false;
    if (std::shared_ptr<CPanel> panel = m_pusherPanel.Lock())
        m_CorrectLocation = panel->GetPosition();
}

void CSortMinigameOthers::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CSortMinigame> owner = Owner<CSortMinigame>();
    // One push at a time: a pusher clicked while another push plays waits for it to end.
    const bool accepted = (kind == 0 || kind == 3) && owner && !IsBusy() && !owner->IsBusy();
    // The pusher stays hidden for the whole trip; ArriveHome shows it again.
    if (accepted)
        SetVisible(false);
    // The base class gets refused clicks as well; only the push itself is held back.
    CPanel::HandleMouseClick(kind, position);
    if (!accepted)
        return;
    // Steps are given as row, then column: left is column -1 and down is row +1.
    if (m_goesLeft)
        owner->Push(*this, 0, -1);
    if (m_goesRight)
        owner->Push(*this, 0, 1);
    if (m_goesDown)
        owner->Push(*this, 1, 0);
    if (m_goesUp)
        owner->Push(*this, -1, 0);
}

void CSortMinigameOthers::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CSortMinigame> owner = Owner<CSortMinigame>();
    std::shared_ptr<CPanel> panel = m_pusherPanel.Lock();
    if (!owner || !panel)
        return;
    const float step = TitleTravelStep(owner->m_move_speed, dt);
    if (m_pushing) {
        // Measured before the panel moves, so the chips and the panel work from the same distance
        // in this update.
        const float dist = sort::DistanceTo(*panel, m_target);
        if (dist > step) {
            for (const std::shared_ptr<CSortMinigameElement>& chip : owner->GetMoving()) {
                owner->ShowDistance(dist);
                // The chips wait until the panel is about one cell from its target, then walk at
                // the panel's pace. With a cell of 60 and a step of 5 they set off once 65 or less
                // is left; EndPush covers whatever they still lack.
                if (dist - owner->m_cell_size <= step)
                    sort::StepTowards(*chip, chip->m_moveTarget, step);
            }
            sort::StepTowards(*panel, m_target, step);
        } else {
            // A way no longer than one step ends by snapping to the target, so the panel cannot
            // swing around it. This sets m_returning, so the block below starts the way home in
            // the same update.
            ArrivePushed(panel.get(), owner.get());
        }
    }
    if (m_returning) {
        if (sort::DistanceTo(*panel, m_CorrectLocation) > step) {
            sort::StepTowards(*panel, m_CorrectLocation, step);
        } else {
            ArriveHome(panel.get());
        }
    }
}

// Reports the time for the whole trip, not just the present leg. A panel 100 from its target, with
// 300 from there to its home, at speed 200 gives 2; on the way back only the distance home counts.
// Without a positive speed the time is 0, yet the pusher still counts as in flight.
bool CSortMinigameOthers::IsInFlight(float& remaining) const
{
    if (!IsBusy())
        return CTitlePanel::IsInFlight(remaining);
    std::shared_ptr<CSortMinigame> owner = Owner<CSortMinigame>();
    // The link finds its target (and keeps it found) without changing what the pusher is.
    std::shared_ptr<CPanel> panel = const_cast<reference_ptr<CPanel>&>(m_pusherPanel).Lock();
    remaining = 0.0f;
    if (owner && panel && owner->m_move_speed > 0.0f) {
        const vec2 from = m_pushing ? m_target : panel->GetPosition();
        const float way = (m_pushing ? sort::DistanceTo(*panel, m_target) : 0.0f) +
                          vec2{m_CorrectLocation.x - from.x, m_CorrectLocation.y - from.y}.Length();
        remaining = way / owner->m_move_speed;
    }
    return true;
}

// The order matters: ArrivePushed turns a push into a return, which the second test then finishes,
// so one call ends the whole trip. Both helpers accept a null panel, so the flags are cleared even
// then.
void CSortMinigameOthers::FinishFlight()
{
    CTitlePanel::FinishFlight();
    std::shared_ptr<CSortMinigame> owner = Owner<CSortMinigame>();
    std::shared_ptr<CPanel> panel = m_pusherPanel.Lock();
    if (m_pushing)
        ArrivePushed(panel.get(), owner.get());
    if (m_returning)
        ArriveHome(panel.get());
}

void CSortMinigameOthers::ArrivePushed(CPanel* panel, CSortMinigame* owner)
{
    if (panel)
        panel->SetPosition(m_target);
    // The flags change before EndPush, which may finish the game: anything that call sets off
    // finds the push over.
    m_pushing = false;
    m_returning = true;
    if (owner)
        owner->EndPush();
}

void CSortMinigameOthers::ArriveHome(CPanel* panel)
{
    if (panel)
        panel->SetPosition(m_CorrectLocation);
    m_returning = false;
    SetVisible(true);
}

// ---- CSortMinigame ------------------------------------------------------------------------------------

CSortMinigame::CSortMinigame() = default;
CSortMinigame::~CSortMinigame() = default;

void CSortMinigame::DetachAll()
{
    m_chips.clear();
    // m_moving and m_firstLeftOut hold chips as well, so clearing the two piece lists alone would
    // keep those chips alive.
    m_pushers.clear();
    m_moving.clear();
    m_firstLeftOut.reset();
    m_checked.Reset();
    CBaseMinigame::DetachAll();
}

void CSortMinigame::InitGame()
{
    CollectOwnedPieces(m_chips);
    CollectOwnedPieces(m_pushers);
    // The board is not checked here: the first of OnGameStarted and CheckStartingBoard to run does
    // it, once.
    m_checked.Reset();
    WarnInstantMoveSpeed(*this, m_move_speed, "CSortMinigame::InitGame");
}

// Keeps only the chips that PlaceOnBoard accepts and the pushers with a valid line and a panel.
// The others lose their owner and leave the lists, so they no longer count for the win or for a
// push.
void CSortMinigame::CheckBoard()
{
    CBoardGrid<CSortMinigameElement> board;
    board.Reset(kRows, kColumns);
    std::vector<std::shared_ptr<CSortMinigameElement>> chips;
    m_firstLeftOut.reset();
    for (const std::shared_ptr<CSortMinigameElement>& chip : m_chips) {
        if (PlaceOnBoard(board, chip->m_Matrix_x, chip->m_Matrix_y, chip, "chip")) {
            chips.push_back(chip);
        } else {
            chip->SetOwnerMinigame(nullptr);
            if (!m_firstLeftOut)
                m_firstLeftOut = chip;
        }
    }
    m_chips = std::move(chips);
    std::vector<std::shared_ptr<CSortMinigameOthers>> pushers;
    for (const std::shared_ptr<CSortMinigameOthers>& pusher : m_pushers) {
        // The tag is a row number for a left or right pusher and a column number for an up or down
        // one. On a board of 4 rows and 8 columns, 6 suits only the second kind; a pusher that
        // goes both ways has to fit both limits.
        const int line = pusher->GetTagAsInt();
        const bool alongRow = pusher->m_goesLeft || pusher->m_goesRight;
        const bool alongColumn = pusher->m_goesUp || pusher->m_goesDown;
        const bool fits = line >= 0 && (!alongRow || line < kRows) && (!alongColumn || line < kColumns);
        if (fits && pusher->m_pusherPanel.Lock()) {
            pushers.push_back(pusher);
            continue;
        }
        TOVIK_LOG(
            this, LOG_ERROR, "CSortMinigame::CheckBoard", "'%s': pusher '%s' %s; left out", GetName().c_str(),
            pusher->GetName().c_str(),
            fits ? "names no \"pusher panel\""
                 : ("pushes along line \"" + pusher->GetTag() + "\", which is not on the board").c_str());
        pusher->SetOwnerMinigame(nullptr);
    }
    m_pushers = std::move(pushers);
}

void CSortMinigame::CheckStartingBoard()
{
    constexpr const char* kWhere = "CSortMinigame::CheckStartingBoard";
    // A game resumed from a save ran no start: its board is checked here.
    if (m_checked.Begin())
        CheckBoard();
    // With no chip left on the board every chip is in its half: the game finishes at once.
    const std::shared_ptr<CSortMinigameElement>& firstLeftOut = m_firstLeftOut;
    if (m_chips.empty() && firstLeftOut) {
        // Picks the coordinate to name in the warning: the row if it is off the board, otherwise
        // the column.
        const bool row = firstLeftOut->m_Matrix_x < 0 || firstLeftOut->m_Matrix_x >= kRows;
        WarnStartsSolved(*firstLeftOut, kWhere, row ? "Matrix_x" : "Matrix_y",
                         std::to_string(row ? firstLeftOut->m_Matrix_x : firstLeftOut->m_Matrix_y) +
                             " lies off the board, and so does every chip's place; no chip is left to sort");
    } else if (m_chips.empty()) {
        WarnStartsSolved(*this, kWhere, "Matrix_x",
                         "and \"Matrix_y\" of no chip: the board holds no chip to sort");
    } else if (std::all_of(
                   m_chips.begin(), m_chips.end(),
                   [](const std::shared_ptr<CSortMinigameElement>& chip) { return chip->IsInPlace(); })) {
        const CSortMinigameElement& last = *m_chips.back();
        WarnStartsSolved(last, kWhere, "Matrix_y",
                         std::to_string(last.m_Matrix_y) +
                             " puts the last chip in its half, where every other "
                             "chip stands already");
    }
}

void CSortMinigame::OnGameStarted()
{
    if (m_checked.Begin())
        CheckBoard();
    // Reset brings the lights in line with the chips; with sounds on, each light that differs from
    // the map would be heard at the start.
    m_soundsOn = false;
    Reset();
    m_soundsOn = true;
}

// Chips go to the cells their matrix fields name now. Push advances those fields at once, so a
// reset in the middle of a push puts the run on its new cells.
void CSortMinigame::Reset()
{
    m_moving.clear();
    for (const std::shared_ptr<CSortMinigameElement>& chip : m_chips)
        chip->SetPosition(CellPosition(chip->m_Matrix_x, chip->m_Matrix_y));
    for (const std::shared_ptr<CSortMinigameOthers>& pusher : m_pushers)
        pusher->StopAtRest();
    UpdateLights();
}

// Asks for pushing only: a panel on its way home does not hold up other pushers, as its chips have
// already settled.
bool CSortMinigame::IsBusy() const
{
    for (const std::shared_ptr<CSortMinigameOthers>& pusher : m_pushers)
        if (pusher->IsPushing())
            return true;
    return false;
}

// A border comes before each cell. With cells of 60 and borders of 4, row 1 and column 2 lie at x
// = 2 * 60 + 3 * 4 = 132 and y = 60 + 2 * 4 = 68.
vec2 CSortMinigame::CellPosition(int row, int column) const
{
    return {float(column) * m_cell_size + float(column + 1) * m_border_size,
            float(row) * m_cell_size + float(row + 1) * m_border_size};
}

void CSortMinigame::UpdateLights()
{
    // Stays true when there are no chips, so an empty board finishes at once. A chip without a
    // light still counts.
    bool all = true;
    for (const std::shared_ptr<CSortMinigameElement>& chip : m_chips) {
        const bool inPlace = chip->IsInPlace();
        all = all && inPlace;
        std::shared_ptr<CPanel> light = chip->m_ActivePanel.Lock();
        if (!light)
            continue;
        // Read before SetVisible changes it, so that a sound marks only a real change.
        const bool lit = light->IsVisibleInTree();
        if (m_soundsOn && inPlace != lit)
            PlayNamedSound(*chip, inPlace ? m_LightOnSound : m_LightOffSound);
        light->SetVisible(inPlace);
    }
    if (all)
        FinishGame();
}

// Finds the run to shove, fixes where each chip and the panel will end, and starts the trip. A run
// whose far end already lies at the edge stays put, and the panel only moves up to it.
void CSortMinigame::Push(CSortMinigameOthers& pusher, int rowStep, int columnStep)
{
    m_moving.clear();
    const int line = pusher.GetTagAsInt();
    const bool alongRow = rowStep == 0;
    const int last = alongRow ? kColumns - 1 : kRows - 1;
    // The scan runs from the end nearest to the pusher: a left or up push from the far end of the line.
    const int step = alongRow ? columnStep : rowStep;
    const int first = step < 0 ? last : 0;
    auto place = [&](const CSortMinigameElement& chip) {
        return alongRow ? chip.m_Matrix_y : chip.m_Matrix_x;
    };
    auto onLine = [&](const CSortMinigameElement& chip) {
        return (alongRow ? chip.m_Matrix_x : chip.m_Matrix_y) == line;
    };
    // The run starts at the first chip met, even behind empty cells, and breaks at the next gap. A
    // right push over chips in columns 2, 3 and 5 takes 2 and 3; at 5 the last one taken would
    // have to be in column 4.
    for (int at = first; at >= 0 && at <= last; at += step)
        for (const std::shared_ptr<CSortMinigameElement>& chip : m_chips)
            if (onLine(*chip) && place(*chip) == at &&
                (m_moving.empty() || place(*m_moving.back()) == at - step))
                m_moving.push_back(chip);

    const float c = m_cell_size;
    const float b = m_border_size;
    const float across = float(line) * c + float(line + 1) * b;
    // On an empty line the panel travels across alone. With cells of 60 and borders of 4 a right
    // push ends at 64 * 8 = 512 and a left push at 4, the place of column 0.
    if (m_moving.empty()) {
        const vec2 far = alongRow ? vec2{step < 0 ? b : (c + b) * 8.0f, across}
                                  : vec2{across, step < 0 ? b : (c + b) * 4.0f};
        PlayNamedSound(pusher, m_SlideSounds[alongRow ? 7 : 4]);
        pusher.StartPush(far);
        return;
    }
    const vec2 f = m_moving.front()->GetPosition();
    const int farEnd = step < 0 ? 0 : last;
    vec2 target;
    if (place(*m_moving.back()) == farEnd) {
        // Targets equal to the present places make every chip step a zero way, so the run stands
        // still while the panel moves.
        for (const std::shared_ptr<CSortMinigameElement>& chip : m_moving)
            chip->m_moveTarget = chip->GetPosition();
        if (alongRow)
            target = step < 0 ? vec2{f.x + c + b, f.y} : f;
        else
            target = step < 0 ? vec2{f.x, f.y + c} : f;
    } else {
        // The matrix places change now and the chips' positions follow during the trip, so the win
        // test in EndPush reads the new columns.
        for (const std::shared_ptr<CSortMinigameElement>& chip : m_moving) {
            const vec2 p = chip->GetPosition();
            const float shift = float(step) * (c + b);
            chip->m_moveTarget = alongRow ? vec2{p.x + shift, p.y} : vec2{p.x, p.y + shift};
            (alongRow ? chip->m_Matrix_y : chip->m_Matrix_x) += step;
        }
        // With cells of 60 and borders of 4, a front chip at x = 132 goes right to 196, and the
        // panel's target is also 196. Going left it ends at 68, and the target 128 is that chip's
        // new right edge.
        if (alongRow)
            target = step < 0 ? vec2{f.x - b, f.y} : vec2{f.x + c + b, f.y};
        else
            target = step < 0 ? vec2{f.x, f.y - b} : vec2{f.x, f.y + c + b};
    }
    // Read after the shift above, so it is the new place of the chip nearest the pusher, counted
    // from the pusher's end. With eight columns, a right push from 2 to 3 and a left push from 5
    // to 4 both give 3 and play "slide 3 sound".
    const int firstPlace = place(*m_moving.front());
    const int k = step < 0 ? last - firstPlace : firstPlace;
    // Only the eight slide sounds there are: a travel of no cells, or of more, plays none.
    if (k >= 1 && k <= kSlideSounds)
        PlayNamedSound(pusher, m_SlideSounds[k - 1]);
    pusher.StartPush(target);
}

// Closes the small gap the walk leaves and only then updates the lights, so no light changes while
// chips are moving. After a push along an empty line it just repeats the test.
void CSortMinigame::EndPush()
{
    for (const std::shared_ptr<CSortMinigameElement>& chip : m_moving)
        chip->SetPosition(chip->m_moveTarget);
    UpdateLights();
}

// The label is optional; without one nothing is shown.
void CSortMinigame::ShowDistance(float distance)
{
    if (std::shared_ptr<CLabel> label = m_Label.Lock())
        label->SetText(FloatToString(distance));
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSortMinigameElement, 0)
{
    bind.Field("Correct location", &CSortMinigameElement::m_CorrectLocation, 1);
    // Matrix_x is the row and Matrix_y the column, so Matrix_x sets the vertical place on screen.
    bind.Field("Matrix_x", &CSortMinigameElement::m_Matrix_x);
    bind.Field("Matrix_y", &CSortMinigameElement::m_Matrix_y);
    bind.Field("Active panel", &CSortMinigameElement::m_ActivePanel);
}

TOVIK_IMPLEMENT_CLASS(CSortMinigameOthers, 0)
{
    bind.Field("Correct location", &CSortMinigameOthers::m_CorrectLocation, 1);
    bind.Field("goes up?", &CSortMinigameOthers::m_goesUp);
    bind.Field("goes down?", &CSortMinigameOthers::m_goesDown);
    bind.Field("goes left?", &CSortMinigameOthers::m_goesLeft);
    bind.Field("goes right?", &CSortMinigameOthers::m_goesRight);
    bind.Field("pusher panel", &CSortMinigameOthers::m_pusherPanel);
}

TOVIK_IMPLEMENT_CLASS(CSortMinigame, 0)
{
    bind.Field("light on sound", &CSortMinigame::m_LightOnSound);
    bind.Field("light off sound", &CSortMinigame::m_LightOffSound);
    bind.Field("chip hit sound", &CSortMinigame::m_ChipHitSound);
    // Each element of the array is bound by its own offset, and the names count from 1 while the
    // indexes count from 0: "slide 3 sound" fills m_SlideSounds[2], the element Push plays for a
    // count of 3.
    for (int k = 0; k < kSlideSounds; ++k) {
        const int offset = BindDetail::MemberOffset<CSortMinigame>(&CSortMinigame::m_SlideSounds) +
                           int(k * sizeof(std::string));
        bind.Add(MakeSimpleField(static_cast<const std::string*>(nullptr), std::string(),
                                 "slide " + std::to_string(k + 1) + " sound", offset, 0));
    }
    bind.Field("cell_size", &CSortMinigame::m_cell_size);
    bind.Field("border_size", &CSortMinigame::m_border_size);
    bind.Field("move_speed", &CSortMinigame::m_move_speed);
    bind.Field("m_Label", &CSortMinigame::m_Label);
}

} // namespace Tovik
