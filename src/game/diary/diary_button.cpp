// CDiaryButton: the open and close requests, the inventory block, and the state machine that plays the
// open, close, highlight and new-content scenarios and the queued tab scenario one at a time.
#include "game/diary/diary.h"

#include "game/hud/hint_system.h"
#include "game/items/inventory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/logic_binding.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"

namespace Tovik {

// Drives the diary button as a small state machine that moves one step at a time. Open, close,
// hover and new-content calls record what is wanted; Update then compares those wishes with what
// is shown and starts at most one scenario per step. The shown flags change once a scenario has
// finished, or at once when no scenario is set for that change. m_currentScenario acts as the
// lock: while it plays, no further step is taken. CheckFinishedScenario has to run before
// AdvanceState, which relies on the flags it leaves behind.
CDiaryButton::CDiaryButton() = default;
CDiaryButton::~CDiaryButton() = default;

// Keeps a weak link after the first search, so the button does not hold the diary alive; a lapsed
// link leads to a new search. Of several diaries the first one found is used.
std::shared_ptr<CDiary> CDiaryButton::GetDiary()
{
    if (std::shared_ptr<CDiary> diary = m_diary.lock())
        return diary;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> found = owner->FindObjectsOfClass(CDiary::GetStaticClass());
    if (!found || found->Count() == 0)
        return nullptr;
    std::shared_ptr<CDiary> diary = CastByClassDescriptor<CDiary>(found->GetObjectAt(0));
    m_diary = diary;
    return diary;
}

void CDiaryButton::SetDiary(reference_ptr<CDiary> diary)
{
    m_diary = diary.Lock();
}

bool CDiaryButton::HasUnreadContent()
{
    std::shared_ptr<CDiary> diary = GetDiary();
    return diary && diary->HasUnreadContent();
}

bool CDiaryButton::IsOpenOrCloseScenarioPlaying()
{
    std::shared_ptr<CScenario> open = m_OpenDiaryScenario.Lock();
    std::shared_ptr<CScenario> close = m_CloseDiaryScenario.Lock();
    return (open && open->IsPlaying()) || (close && close->IsPlaying());
}

bool CDiaryButton::IsCurrentScenarioPlaying()
{
    std::shared_ptr<CScenario> current = m_currentScenario.Lock();
    return current && current->IsPlaying();
}

// False means the reference resolves to nothing, and callers then set the shown flag themselves. A
// busy button also gets true although nothing is started, which is why AdvanceState checks for a
// playing scenario first.
bool CDiaryButton::PlayScenario(reference_ptr<CScenario>& scenario)
{
    std::shared_ptr<CScenario> resolved = scenario.Lock();
    if (!resolved)
        return false;
    if (!IsCurrentScenarioPlaying()) {
        m_currentScenario = scenario;
        resolved->Play();
    }
    return true;
}

void CDiaryButton::Update(float dt)
{
    CButton::Update(dt);
    m_stepTimer += dt;
    if (m_stepTimer < kStepInterval)
        return;
    // The timer restarts from zero instead of carrying the excess over, so a long frame yields one
    // step, not several to catch up.
    m_stepTimer = 0.0;
    CheckFinishedScenario();
    AdvanceState();
}

void CDiaryButton::CheckFinishedScenario()
{
    std::shared_ptr<CScenario> current = m_currentScenario.Lock();
    if (!current || current->IsPlaying())
        return;
    // The key may refer into m_currentScenario, so the comparisons come before that member is
    // cleared. A queued tab scenario that matches none of the six changes no flag.
    const ZULL_GUID& key = m_currentScenario.GetKey();
    if (!m_OpenDiaryScenario.IsNull() && key == m_OpenDiaryScenario.GetKey())
        m_diaryOpen = true;
    else if (!m_CloseDiaryScenario.IsNull() && key == m_CloseDiaryScenario.GetKey())
        m_diaryOpen = false;
    else if (!m_HighlightDisableScenario.IsNull() && key == m_HighlightDisableScenario.GetKey())
        m_highlightShown = false;
    else if (!m_HighlightEnableScenario.IsNull() && key == m_HighlightEnableScenario.GetKey())
        m_highlightShown = true;
    else if (!m_NewContentEnableScenario.IsNull() && key == m_NewContentEnableScenario.GetKey())
        m_newContentShown = true;
    else if (!m_NewContentDisableScenario.IsNull() && key == m_NewContentDisableScenario.GetKey())
        m_newContentShown = false;
    m_currentScenario = reference_ptr<CScenario>();
    // The wish is taken from the diary again here, so content read while the scenario ran no
    // longer asks for the notice.
    if (std::shared_ptr<CDiary> diary = GetDiary())
        if (diary->HasUnreadContent() != m_newContentWanted)
            m_newContentWanted = diary->HasUnreadContent();
}

// True means a hide scenario has been started and the caller must wait for a later step. With both
// notices shown, the first call starts the new-content one, and a call after its flag has dropped
// starts the highlight one. Without scenarios both flags drop in a single call and the result is
// false.
bool CDiaryButton::HideNotices()
{
    if (m_newContentShown) {
        if (PlayScenario(m_NewContentDisableScenario))
            return true;
        m_newContentShown = false;
    }
    if (m_highlightShown) {
        if (PlayScenario(m_HighlightDisableScenario))
            return true;
        m_highlightShown = false;
    }
    return false;
}

void CDiaryButton::AdvanceState()
{
    if (IsCurrentScenarioPlaying())
        return;
    // An open diary comes before the other cases: no notice, hover or queued scenario starts until
    // the open request is gone and the close has finished.
    if (m_diaryOpen) {
        if (m_openRequested)
            return;
        if (!PlayScenario(m_CloseDiaryScenario) && GetDiary())
            m_diaryOpen = false;
        return;
    }
    if (m_openRequested) {
        // Example: a click opens the diary while the highlight is shown. One step plays the
        // highlight's disable scenario, a later one plays the open scenario, and m_diaryOpen turns
        // true after that has finished.
        if (HideNotices())
            return;
        if (!PlayScenario(m_OpenDiaryScenario))
            m_diaryOpen = true;
        return;
    }
    if (!m_scenarioQueue.empty()) {
        if (HideNotices())
            return;
        // The entry is copied before the erase because PlayScenario takes a reference, and one
        // into the queue would dangle. An empty entry is simply used up.
        reference_ptr<CScenario> queued = m_scenarioQueue.front();
        m_scenarioQueue.erase(m_scenarioQueue.begin());
        PlayScenario(queued);
        return;
    }
    // The highlight and the new-content notice are kept from showing together: the notice is
    // hidden first here, and the last check of this method does not bring it back while the
    // highlight is up.
    if (m_highlightShown != m_hovered) {
        if (m_newContentShown) {
            if (PlayScenario(m_NewContentDisableScenario))
                return;
            m_newContentShown = false;
        }
        if (m_hovered) {
            if (!PlayScenario(m_HighlightEnableScenario))
                m_highlightShown = true;
        } else if (!PlayScenario(m_HighlightDisableScenario)) {
            m_highlightShown = false;
        }
        return;
    }
    if (m_newContentShown == m_newContentWanted || m_highlightShown)
        return;
    if (m_newContentWanted) {
        if (!PlayScenario(m_NewContentEnableScenario))
            m_newContentShown = true;
    } else if (!PlayScenario(m_NewContentDisableScenario)) {
        m_newContentShown = false;
    }
}

void CDiaryButton::OpenDiary()
{
    FireEvent("OnDiaryShow");
    // This is just the request; AdvanceState plays the scenario on a later step, after hiding the
    // notices.
    m_openRequested = true;
    std::shared_ptr<CDiary> diary = GetDiary();
    if (diary && !diary->IsFullyShown())
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance()) {
            // The button registers itself as the blocker, and CloseDiary passes the same object to
            // lift the block.
            inventory->AddBlocker(GetSelfObject());
            inventory->Close();
        }
    if (diary)
        RefreshDiaryPageNumbers(diary);
    PlayMechanicsSound("Diary open");
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->Refresh();
}

void CDiaryButton::CloseDiary()
{
    FireEvent("OnDiaryHide");
    m_openRequested = false;
    std::shared_ptr<CDiary> diary = GetDiary();
    if (diary && diary->IsFullyShown())
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->RemoveBlocker(GetSelfObject());
    PlayMechanicsSound("Diary close");
}

void CDiaryButton::DoToggleAction()
{
    std::shared_ptr<CDiary> diary = GetDiary();
    if (!diary)
        return;
    // Taken from the diary, not from m_diaryOpen, which follows the button's own scenarios and can
    // differ while one is running.
    const bool shown = diary->IsFullyShown();
    if (m_BlockClosingWithButton && shown)
        return;
    if (shown)
        CloseDiary();
    else
        OpenDiary();
}

void CDiaryButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    CButton::HandleMouseClick(kind, position);
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // A click made while an inventory item is selected still reaches the base class but does not
    // toggle the diary.
    if (!inventory || !inventory->GetSelectedItem())
        DoToggleAction();
}

void CDiaryButton::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CButton::HandleMouseEnter(from, position);
    SetHovered();
}

void CDiaryButton::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CButton::HandleMouseLeave(to, position);
    ClearHovered();
}

void CDiaryButton::NotifyContentAdded(const std::shared_ptr<CDiaryTab>& tab)
{
    // While an entry is waiting, further additions are dropped, so a burst of new content plays
    // one tab scenario.
    if (!m_scenarioQueue.empty())
        return;
    reference_ptr<CScenario> scenario;
    if (tab)
        if (std::shared_ptr<CScenario> changed = tab->GetContentChangedScenario())
            scenario.SetObject(changed);
    // Pushed even when the tab has no scenario; AdvanceState removes the empty entry without
    // playing anything.
    m_scenarioQueue.push_back(scenario);
    m_newContentWanted = true;
}

void CDiaryButton::OnCreated(bool loading)
{
    CButton::OnCreated(loading);
    if (std::shared_ptr<CHierarchy> owner = GetOwner(); owner && owner->IsEditorMode()) {
        // Both names must match the ones OpenDiary and CloseDiary play.
        RegisterMechanicsSound("Diary open");
        RegisterMechanicsSound("Diary close");
    }
}

void CDiaryButton::PostLoad()
{
    CButton::PostLoad();
    // Just the wish is set, so the notice comes up through the normal steps after loading.
    if (std::shared_ptr<CDiary> diary = GetDiary())
        m_newContentWanted = diary->HasUnreadContent();
}

bool CDiaryButton::HasOpenState() const
{
    // The lock is taken on a temporary copy, which leaves the member untouched in this const
    // method.
    std::shared_ptr<CScenario> current = reference_ptr<CScenario>(m_currentScenario).Lock();
    if (current && current->IsPlaying())
        return false;
    return m_highlightShown || m_diaryOpen;
}

bool CDiaryButton::IsInFlight(float& remaining) const
{
    // An open diary or a shown highlight counts as in flight; remaining then keeps the value the
    // caller passed in.
    if (HasOpenState())
        return true;
    return CButton::IsInFlight(remaining);
}

void CDiaryButton::FinishFlight()
{
    CButton::FinishFlight();
    if (!HasOpenState())
        return;
    // Dropping both wishes and stepping at once, without waiting for the step timer, starts the
    // way back to the closed, unlit state.
    m_hovered = false;
    m_openRequested = false;
    CheckFinishedScenario();
    AdvanceState();
}

TOVIK_IMPLEMENT_CLASS(CDiaryButton, 0)
{
    bind.Field("Open diary scenario", &CDiaryButton::m_OpenDiaryScenario)
        .Description("A Scenario that will be used to animate the opening of the DiaryButton.");
    bind.Field("Close diary scenario", &CDiaryButton::m_CloseDiaryScenario)
        .Description("A Scenario that will be used to animate the closing of the DiaryButton.");
    bind.Field("Highlight enable scenario", &CDiaryButton::m_HighlightEnableScenario)
        .Description("A Scenario that will be used to show the highlight of the DiaryButton.");
    bind.Field("Highlight disable scenario", &CDiaryButton::m_HighlightDisableScenario);
    bind.Field("New content enable scenario", &CDiaryButton::m_NewContentEnableScenario)
        .Description("A Scenario that will be used to show the notification about new content available.");
    bind.Field("New content disable scenario", &CDiaryButton::m_NewContentDisableScenario)
        .Description("A Scenario that will be used to hide the notification about new content available.");
    bind.Field("Block closing with button", &CDiaryButton::m_BlockClosingWithButton);
    ActionList(bind, "OnDiaryShow");
    ActionList(bind, "OnDiaryHide");
    bind.Function(MakeFunctionDef("DoToggleAction", &CDiaryButton::DoToggleAction));
}

} // namespace Tovik
