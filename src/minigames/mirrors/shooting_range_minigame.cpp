// The shooting range: the rows' scroll steps and their reset, the cowboys' and the window's hover cursor,
// shots, kills and misses, the bullets and the kill counter, the cowboys' input gated by the window, the
// fresh game at every start, and the binding blocks.
#include "minigames/mirrors/shooting_range_minigame.h"

#include "input/cursor.h"
#include "input/cursor_types.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"

namespace Tovik {

namespace ShootingRangeMinigame {
namespace {
// Runs a shooting gallery where rows of cowboys slide past a window and can be hit only while they
// overlap it. A scroll blocks the cowboys' input until the row lands, when the overlap decides it
// anew. A click on a cowboy spends a bullet and kills it along with its neighbours, while a click
// on the window spends only the bullet. The minigame holds the shared counts; rows, cowboys and
// the window find it by walking up the hierarchy. Starting the game puts counts, rows and cowboys
// back, and the kill that brings the count to zero finishes it.
constexpr float kStepTime = 0.3f;
constexpr float kReturnTime = 0.7f;

// The owner of the class above the object (never the object itself), cached weakly; an empty answer is
// cached too and the walk repeated next time.
template <class T> std::shared_ptr<T> OwnerAbove(const CHierarchyObject& object, std::weak_ptr<T>& cache)
{
    // The weak cache does not keep the owner alive. While the owner lives it is returned without
    // another walk, even if the object has since moved elsewhere in the hierarchy.
    if (std::shared_ptr<T> cached = cache.lock())
        return cached;
    std::shared_ptr<T> found = FindAncestorOfClass<T>(object);
    cache = found;
    return found;
}

// Type 0 means no hover cursor at all, even with a custom image set. For other types the custom
// image, if there is one, wins over the type's own name.
void ShowHoverCursor(const CWidget& target, int32_t cursorType, const std::string& custom)
{
    if (target.GetNoInput() || cursorType == 0)
        return;
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->SetImageByName(kShootingCursorState,
                               custom.empty() ? GetCursorTypeName(uint32_t(cursorType)) : custom);
}

// Unlike showing, this does not ask about input: a cowboy can lose its input while the mouse is
// over it, as when it is shot, and its cursor must still go.
void ClearHoverCursor(int32_t cursorType)
{
    if (cursorType == 0)
        return;
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->SetImageByName(kShootingCursorState, std::string());
}
} // namespace
} // namespace ShootingRangeMinigame

// ---- CCowboyRow ----------------------------------------------------------------------------------------

CCowboyRow::CCowboyRow() = default;
CCowboyRow::~CCowboyRow() = default;

std::shared_ptr<CShootingRangeMinigame> CCowboyRow::GetMinigame() const
{
    return ShootingRangeMinigame::OwnerAbove(*this, m_minigame);
}

// Moves the row one step left, or from the last step all the way back. With a distance of 100 a
// row at x 500 goes to 400; at shift kStepsPerCycle it goes right by kStepsPerCycle * 100. A row
// in flight refuses, because m_CurrentShift changes only on landing and would not match the
// position yet.
void CCowboyRow::Scroll(float distance)
{
    if (HasActiveFlight())
        return;
    std::shared_ptr<CShootingRangeMinigame> game = GetMinigame();
    if (!game || m_ScrollLocked)
        return;
    const vec2 from = GetPosition();
    const bool back = m_CurrentShift == kStepsPerCycle;
    const vec2 to{back ? from.x + float(kStepsPerCycle) * distance : from.x - distance, from.y};
    StartFlight(from, to, back ? ShootingRangeMinigame::kReturnTime : ShootingRangeMinigame::kStepTime, false,
                0);
    // Cowboys of all rows are blocked, not just this row's, until OnFlightFinished has the
    // overlaps checked again.
    game->BlockCowboysInput();
}

void CCowboyRow::PostLoad()
{
    CWidget::PostLoad();
    // Scroll and OnFlightFinished test for the last step by equality, so a shift beyond it would
    // never wrap and the row would keep going left.
    KeepSavedStateInRange(*this, "CCowboyRow::PostLoad",
                          {{"Current Shift", &m_CurrentShift, 0, kStepsPerCycle}});
}

void CCowboyRow::OnFlightFinished()
{
    CWidget::OnFlightFinished();
    m_CurrentShift = m_CurrentShift == kStepsPerCycle ? 0 : m_CurrentShift + 1;
    if (std::shared_ptr<CShootingRangeMinigame> game = GetMinigame())
        game->UpdateCowboysInput();
}

// Undoes the steps taken: at shift 2 and distance 100, a row at x 300 returns to 500. The distance
// must be the one the row was scrolled with, or it does not come back to its start.
void CCowboyRow::ResetShift(float distance)
{
    std::shared_ptr<CShootingRangeMinigame> game = GetMinigame();
    if (!game)
        return;
    // The flight has to end before the position is read, since the sum below holds only for a row
    // at rest.
    FinishFlight();
    const vec2 at = GetPosition();
    SetPosition(vec2{at.x + float(m_CurrentShift) * distance, at.y});
    m_CurrentShift = 0;
    game->UpdateCowboysInput();
}

// ---- CCowboy -------------------------------------------------------------------------------------------

CCowboy::CCowboy() = default;
CCowboy::~CCowboy() = default;

std::shared_ptr<CShootingRangeMinigame> CCowboy::GetMinigame() const
{
    return ShootingRangeMinigame::OwnerAbove(*this, m_minigame);
}

std::shared_ptr<CCowboyRow> CCowboy::GetRow() const
{
    return ShootingRangeMinigame::OwnerAbove(*this, m_row);
}

void CCowboy::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    ShootingRangeMinigame::ShowHoverCursor(*this, m_Cursor, m_CustomCursor);
}

void CCowboy::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    ShootingRangeMinigame::ClearHoverCursor(m_Cursor);
}

void CCowboy::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CShootingRangeMinigame> game = GetMinigame();
    if (!game || !game->IsActive())
        return;
    // A cowboy with no row above it cannot be shot, because a hit also has to lock its row.
    std::shared_ptr<CCowboyRow> row = GetRow();
    if (!row || game->m_BulletsLeft <= 0)
        return;
    game->Shoot();
    // One bullet can kill three: the cowboy and its two linked neighbours. It spreads no further,
    // since Kill does not follow links itself.
    Kill();
    if (std::shared_ptr<CCowboy> left = m_LeftCowboy.Lock())
        left->Kill();
    if (std::shared_ptr<CCowboy> right = m_RightCowboy.Lock())
        right->Kill();
    // After a hit the row stays where it is; ResetShootingArea releases it.
    row->m_ScrollLocked = true;
}

// Does nothing for a cowboy without input, so a linked neighbour outside the window survives the
// shot.
void CCowboy::Kill()
{
    std::shared_ptr<CShootingRangeMinigame> game = GetMinigame();
    if (!game || GetNoInput() || m_Killed)
        return;
    game->CountKilledCowboy();
    FireEvent("OnCowboyKilled");
    SetNoInput(true);
    // The flag is needed beside the input switch: UpdateCowboysInput goes by overlap alone and can
    // give a dead cowboy its input back, and the flag then keeps it from being counted twice.
    m_Killed = true;
}

// ---- CShootingArea -------------------------------------------------------------------------------------

CShootingArea::CShootingArea() = default;
CShootingArea::~CShootingArea() = default;

std::shared_ptr<CShootingRangeMinigame> CShootingArea::GetMinigame() const
{
    return ShootingRangeMinigame::OwnerAbove(*this, m_minigame);
}

void CShootingArea::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    ShootingRangeMinigame::ShowHoverCursor(*this, m_Cursor, m_CustomCursor);
}

void CShootingArea::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    ShootingRangeMinigame::ClearHoverCursor(m_Cursor);
}

void CShootingArea::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CShootingRangeMinigame> game = GetMinigame();
    // While a row moves the cowboys take no input, so a click aimed at one could land on the
    // window and cost a bullet. The check stands before the base call, so the panel's own click
    // handling is skipped too.
    if (!game || !game->IsActive() || game->IsAnyRowScrolling())
        return;
    CPanel::HandleMouseClick(kind, position);
    game->Shoot();
}

// ---- CShootingRangeMinigame ----------------------------------------------------------------------------

CShootingRangeMinigame::CShootingRangeMinigame() = default;
CShootingRangeMinigame::~CShootingRangeMinigame() = default;

void CShootingRangeMinigame::DetachAll()
{
    // The list holds strong references, which would keep the cowboys alive after the detach.
    m_cowboys.clear();
    CBaseMinigame::DetachAll();
}

void CShootingRangeMinigame::FinishGame()
{
    if (IsActive())
        CBaseMinigame::FinishGame();
}

void CShootingRangeMinigame::InitGame()
{
    CBaseMinigame::InitGame();
    // The list is filled only here, so a cowboy added to the subtree later is neither blocked,
    // checked nor reset with the others.
    std::vector<std::weak_ptr<CCowboy>> found;
    CollectInSubtreeOfClass(GetSelfObject(), found);
    for (const std::weak_ptr<CCowboy>& entry : found)
        if (std::shared_ptr<CCowboy> cowboy = entry.lock())
            m_cowboys.push_back(cowboy);
}

void CShootingRangeMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    KeepSavedStateInRange(
        *this, "CShootingRangeMinigame::PostLoad",
        {{"Bullets left", &m_BulletsLeft, 0, kBullets}, {"Cowboys left", &m_CowboysLeft, 0, kCowboys}});
    if (!IsInEditorMap() && !m_CounterPanel.Lock())
        TOVIK_LOG(this, LOG_WARNING, "CShootingRangeMinigame::PostLoad",
                  "%s: no \"Counter Panel\" is set: the range counts no hit cowboy and cannot be won",
                  GetFullName().c_str());
}

void CShootingRangeMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    // Must follow the base call, as the reset does nothing unless the game is active.
    ResetShootingArea();
}

void CShootingRangeMinigame::SolveOnSkip()
{
    if (IsActive())
        FinishGame();
}

void CShootingRangeMinigame::ShowBullets()
{
    // Panel i stands for bullet i + 1: with 3 bullets left, panels 0, 1 and 2 show. The comparison
    // is signed, so a count below zero hides them all instead of turning into a huge number. Empty
    // references are skipped.
    for (size_t i = 0; i < m_BulletsPanels.size(); ++i)
        if (std::shared_ptr<CPanel> panel = m_BulletsPanels[i].Lock())
            panel->SetVisible(int64_t(i) < int64_t(m_BulletsLeft));
}

void CShootingRangeMinigame::Shoot()
{
    --m_BulletsLeft;
    ShowBullets();
    // Tested for exactly zero, so the event belongs to the shot that spends the last bullet.
    if (m_BulletsLeft == 0 && m_CowboysLeft > 0)
        FireEvent("OnNoBulletsLeft");
}

// Without a counter panel no kill is counted, and so the game cannot be finished by shooting.
void CShootingRangeMinigame::CountKilledCowboy()
{
    std::shared_ptr<CPanel> counter = m_CounterPanel.Lock();
    if (!counter)
        return;
    --m_CowboysLeft;
    if (m_CowboysLeft == 0)
        FinishGame();
    // The texture index is the number of cowboys left: going from 3 to 2 shows texture 2. One shot
    // can kill more cowboys than the count still holds, so a negative count must be kept from the
    // index.
    if (m_CowboysLeft >= 0 && size_t(m_CowboysLeft) < m_CounterTextures.size())
        counter->SetTextureName(m_CounterTextures[size_t(m_CowboysLeft)]);
}

// Lets a cowboy be clicked only where it overlaps the window. With no window set, every cowboy is
// blocked.
void CShootingRangeMinigame::UpdateCowboysInput()
{
    std::shared_ptr<CShootingArea> area = m_ShootingArea.Lock();
    for (const std::shared_ptr<CCowboy>& cowboy : m_cowboys)
        cowboy->SetNoInput(!(area && cowboy->Overlaps(area, false)));
}

void CShootingRangeMinigame::BlockCowboysInput()
{
    for (const std::shared_ptr<CCowboy>& cowboy : m_cowboys)
        cowboy->SetNoInput(true);
}

bool CShootingRangeMinigame::IsAnyRowScrolling()
{
    for (reference_ptr<CCowboyRow>* entry : {&m_FirstRow, &m_SecondRow, &m_ThirdRow})
        if (std::shared_ptr<CCowboyRow> row = entry->Lock(); row && row->HasActiveFlight())
            return true;
    return false;
}

void CShootingRangeMinigame::ScrollRow(reference_ptr<CCowboyRow>& entry)
{
    if (!IsActive())
        return;
    if (std::shared_ptr<CCowboyRow> row = entry.Lock())
        row->Scroll(m_ScrollDistance);
}

// Runs at each start and can also be called by name during a game. Without a counter panel it
// returns before changing anything, so bullets, rows and cowboys stay as they were too.
void CShootingRangeMinigame::ResetShootingArea()
{
    if (!IsActive())
        return;
    std::shared_ptr<CPanel> counter = m_CounterPanel.Lock();
    if (!counter)
        return;
    m_BulletsLeft = kBullets;
    m_CowboysLeft = kCowboys;
    // The full count is itself an index, so the list needs kCowboys + 1 textures: one for each
    // number left, and one for none.
    if (m_CounterTextures.size() > size_t(kCowboys))
        counter->SetTextureName(m_CounterTextures[size_t(kCowboys)]);
    ShowBullets();
    for (reference_ptr<CCowboyRow>* entry : {&m_FirstRow, &m_SecondRow, &m_ThirdRow})
        if (std::shared_ptr<CCowboyRow> row = entry->Lock()) {
            // ResetShift also checks the overlaps, but while the other rows may still be out of
            // place; the call at the end settles them.
            row->ResetShift(m_ScrollDistance);
            row->m_ScrollLocked = false;
        }
    for (const std::shared_ptr<CCowboy>& cowboy : m_cowboys) {
        cowboy->m_Killed = false;
        cowboy->SetVisible(true);
        cowboy->SetNoInput(false);
    }
    // Has to come last: the loop has just given every cowboy its input, and this takes it away
    // again from those outside the window.
    UpdateCowboysInput();
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCowboyRow, 0)
{
    bind.Field("Current Shift", &CCowboyRow::m_CurrentShift, FIELD_EDITOR_1);
    bind.Field("Scroll locked", &CCowboyRow::m_ScrollLocked, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CCowboy, 0)
{
    bind.Field("Cursor", &CCowboy::m_Cursor, FIELD_EDITOR_40);
    bind.Field("Custom Cursor", &CCowboy::m_CustomCursor, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Left cowboy", &CCowboy::m_LeftCowboy);
    bind.Field("Right cowboy", &CCowboy::m_RightCowboy);
    bind.Field("Killed", &CCowboy::m_Killed, FIELD_EDITOR_1);
    bind.Group("Events");
    // The name must match the one Kill fires, or the actions attached to it do not run.
    ActionList(bind, "OnCowboyKilled");
    bind.Group(std::string());
}

TOVIK_IMPLEMENT_CLASS(CShootingArea, 0)
{
    bind.Field("Cursor", &CShootingArea::m_Cursor, FIELD_EDITOR_40);
    bind.Field("Custom Cursor", &CShootingArea::m_CustomCursor, FIELD_FILE_NAME).FileFilter(kFilterImages);
}

TOVIK_IMPLEMENT_CLASS(CShootingRangeMinigame, 0)
{
    using G = CShootingRangeMinigame;
    bind.Field("First row reference", &G::m_FirstRow);
    bind.Field("Second row reference", &G::m_SecondRow);
    bind.Field("Third row reference", &G::m_ThirdRow);
    bind.Field("Shooting area reference", &G::m_ShootingArea);
    bind.Field("Bullets Panels", &G::m_BulletsPanels);
    bind.Field("Counter Panel", &G::m_CounterPanel);
    // Ordered by cowboys left: the first image is for none, the last needed one for all kCowboys.
    bind.Field("Counter Textures", &G::m_CounterTextures, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image files to be used as textures.");
    bind.Field("Scroll distance", &G::m_ScrollDistance).Description("scroll distance in pixels");
    // Bound by name so that a map's actions can call them; the minigame itself never starts a
    // scroll in this file.
    bind.Function(MakeFunctionDef("ScrollFirstRow", &G::ScrollFirstRow));
    bind.Function(MakeFunctionDef("ScrollSecondRow", &G::ScrollSecondRow));
    bind.Function(MakeFunctionDef("ScrollThirdRow", &G::ScrollThirdRow));
    bind.Function(MakeFunctionDef("ResetShootingArea", &G::ResetShootingArea));
    bind.Field("Bullets left", &G::m_BulletsLeft, FIELD_EDITOR_1);
    bind.Field("Cowboys left", &G::m_CowboysLeft, FIELD_EDITOR_1);
    bind.Group("Events");
    ActionList(bind, "OnNoBulletsLeft");
    bind.Group(std::string());
}

} // namespace Tovik
