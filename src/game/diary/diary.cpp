// CDiary: the published current diary, the first-load hiding, the unread mark, the tab selection for the
// next opening and the reactions to its own visibility; and the class records of the diary and its pages.
#include "game/diary/diary.h"

#include "game/diary/diary_ancestor.h"
#include "game/items/inventory.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "platform/thread.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/property.h"
#include "reflection/trigger.h"

namespace Tovik {

namespace {

// The diary that loaded last; written on the loader thread, read on the main thread.
struct SCurrentDiary {
    // Guards the weak pointer below: assigning a weak_ptr on one thread while another calls lock()
    // on it is a data race without a mutex.
    CCriticalSection lock;
    // Weak, so being published does not keep a diary alive; once it is destroyed GetInstance
    // returns null.
    std::weak_ptr<CDiary> diary;
};

SCurrentDiary& CurrentDiary()
{
    static SCurrentDiary current;
    return current;
}

// Runs when the diary goes out of view. Without a button or an inventory neither step is taken, so
// the inventory is then not closed either.
void ReleaseInventoryBlock(const std::shared_ptr<CDiaryButton>& button)
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!button || !inventory)
        return;
    inventory->RemoveBlocker(button);
    inventory->Close();
}

} // namespace

CDiary::CDiary() = default;
CDiary::~CDiary() = default;

std::shared_ptr<CDiary> CDiary::GetInstance()
{
    // The guard lasts until the strong pointer has been made; the caller then holds its own
    // reference and needs no lock.
    CScopedLock guard(CurrentDiary().lock);
    return CurrentDiary().diary.lock();
}

void CDiary::OnCreated(bool loading)
{
    CPanel::OnCreated(loading);
    // The defaults below go only to an object created with loading false; a loading one leaves
    // here with what the base class gave it.
    if (loading)
        return;
    SetAlpha(0.5f);
    SetWorldPosition(vec2{0.0f, 0.0f});
    SetWidth(1024.0f);
    SetHeight(768.0f);
    SetAlphaBlendMode(1);
    SetTextureName("_blackTex.png");
}

void CDiary::PostLoad()
{
    CPanel::PostLoad();
    {
        // The inner scope releases the lock before the hiding below, so nothing that SetVisible
        // sets off runs while the lock is held.
        CScopedLock guard(CurrentDiary().lock);
        CurrentDiary().diary = std::static_pointer_cast<CDiary>(GetSelfObject());
    }
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // Hides the diary once. The flag is a bound field, so a diary whose flag is already true at
    // load keeps its visibility. In the editor, or without an owner, neither the visibility nor
    // the flag changes.
    if (!m_GameInitialized && owner && !owner->IsEditorMode()) {
        SetVisible(false);
        m_GameInitialized = true;
    }
}

void CDiary::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Diary button") {
        if (std::shared_ptr<CDiaryButton> button = m_DiaryButton.Lock())
            button->SetDiary(reference_ptr<CDiary>(std::static_pointer_cast<CDiary>(GetSelfObject())));
    } else if (name == kPropVisible) {
        // Asks for visibility in the tree, not the new property value: a diary set visible under a
        // hidden parent counts as hidden and takes the release branch.
        if (IsVisibleInTree())
            MarkContentRead();
        else
            ReleaseInventoryBlock(m_DiaryButton.Lock());
    }
}

void CDiary::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    // A click on the backdrop itself (left button or a tap) closes the diary.
    if (kind != 0 && kind != 3)
        return;
    if (std::shared_ptr<CDiaryButton> button = m_DiaryButton.Lock())
        button->CloseDiary();
}

void CDiary::NotifyContentAdded(const std::shared_ptr<CDiaryTab>& tab,
                                const std::shared_ptr<CDiaryPage>& page)
{
    // The page is chosen before its tab is shown. With a tab but no page nothing turns, yet the
    // button still hears of the tab; with no tab only the unread mark is set.
    if (tab && page) {
        tab->ShowPage(reference_ptr<CDiaryPage>(page));
        ShowTab(tab);
    }
    if (std::shared_ptr<CDiaryButton> button = m_DiaryButton.Lock())
        if (tab)
            button->NotifyContentAdded(tab);
    if (!HasUnreadContent())
        m_UnreadContent = true;
}

void CDiary::MarkContentRead()
{
    if (!HasUnreadContent())
        return;
    // Cleared before the event fires, so a handler that asks sees the content as read, and a
    // nested call returns at the check above instead of firing again.
    m_UnreadContent = false;
    FireEvent("OnContentRead");
    if (std::shared_ptr<CDiaryButton> button = m_DiaryButton.Lock())
        button->ClearNewContent();
}

void CDiary::SetDiaryButton(reference_ptr<CDiaryButton> button)
{
    m_DiaryButton = button;
    std::shared_ptr<CDiaryButton> resolved = m_DiaryButton.Lock();
    // An unresolved button has already replaced the member by now, but the property is not
    // written.
    if (!resolved)
        return;
    if (std::shared_ptr<IProperty> property = FindProperty("Diary button", ""))
        property->SetGuid(*resolved->GetGuid());
}

void CDiary::ShowTab(const std::shared_ptr<CDiaryTab>& tab)
{
    // A null tab matches no child, so every direct child tab gets hidden. Children of other
    // classes are skipped and keep their visibility.
    const ZULL_GUID* wanted = tab ? tab->GetGuid() : nullptr;
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        std::shared_ptr<CDiaryTab> child = CastByClassDescriptor<CDiaryTab>(GetChildObject(i));
        if (!child)
            continue;
        if (wanted && *child->GetGuid() == *wanted) {
            child->SetVisible(true);
            child->ShowTemplatePage();
            child->SetAlpha(1.0f);
        } else {
            child->SetVisible(false);
        }
    }
}

float CDiary::EffectiveAlpha()
{
    return GetEffectiveColor().a;
}

bool CDiary::IsFullyShown()
{
    // At an effective alpha of 0.6 a visible diary is shown but not fully shown; at 1.0 it is
    // both.
    return IsVisibleInTree() && EffectiveAlpha() >= 1.0f;
}

bool CDiary::IsShown()
{
    return IsVisibleInTree() && EffectiveAlpha() > 0.01f;
}

TOVIK_IMPLEMENT_CLASS(CDiary, 0)
{
    // OnPropertyChanged and SetDiaryButton look this field up by the same text, so renaming it
    // here means changing both.
    bind.Field("Diary button", &CDiary::m_DiaryButton)
        .Description("Select a DiaryButton object which will open the Diary.");
    bind.Field("unread_content", &CDiary::m_UnreadContent).Flags(FIELD_EDITOR_1);
    bind.Field("GameInitialized", &CDiary::m_GameInitialized).Flags(FIELD_EDITOR_1);
    ActionList(bind, "OnContentRead");
}

// ---- CDiaryPage and CDiaryPageContent ---------------------------------------------------------------------

void CDiaryPage::PostLoad()
{
    CWidget::PostLoad();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || owner->IsEditorMode())
        return;
    // In play the unlock flag decides the visibility, whatever it was before; the editor leaves it
    // alone so locked pages can still be seen there.
    SetVisible(m_Unlocked);
}

void CDiaryPage::Unlock(const std::shared_ptr<CHierarchyObject>& source)
{
    // A copy of the caller's pointer keeps the source alive to the end of the call, even if the
    // caller's own pointer is reset meanwhile.
    const std::shared_ptr<CHierarchyObject> keep = source;
    if (!IsVisibleInTree())
        SetVisible(true);
    // The flag goes through its property where there is one; the direct write is the fallback and
    // bypasses the property.
    if (std::shared_ptr<IProperty> unlocked = FindProperty("unlocked", ""))
        unlocked->SetBool(true);
    else
        m_Unlocked = true;
    if (std::shared_ptr<CDiaryTab> tab = GetTab())
        tab->OnPageUnlocked(reference_ptr<CDiaryPage>(std::static_pointer_cast<CDiaryPage>(GetSelfObject())));
}

void CDiaryPage::SetPageNumber(int32_t number)
{
    if (std::shared_ptr<IProperty> property = FindProperty("page_number", ""))
        property->SetInt(number);
    else
        m_PageNumber = number;
}

std::shared_ptr<CDiaryTab> CDiaryPage::GetTab() const
{
    // Searched anew at each call and not stored, so the answer follows the page if it is moved in
    // the hierarchy.
    return FindDiaryAncestor<CDiaryTab>(*this);
}

void CDiaryPage::ShowInTab()
{
    if (std::shared_ptr<CDiaryTab> tab = GetTab())
        tab->ShowPage(reference_ptr<CDiaryPage>(std::static_pointer_cast<CDiaryPage>(GetSelfObject())));
}

void CDiaryPageContent::PostLoad()
{
    CWidget::PostLoad();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || owner->IsEditorMode())
        return;
    SetVisibleProperty(m_Unlocked);
}

void CDiaryPageContent::SetVisibleProperty(bool visible)
{
    if (std::shared_ptr<IProperty> property = FindProperty(kPropVisible, ""))
        property->SetBool(visible);
    else
        SetVisible(visible);
}

// The unlock climbs: the content records its flag and shows itself, then unlocks its page, which
// in turn reports to its tab. Without a page above, it ends with the content shown.
void CDiaryPageContent::Unlock()
{
    if (std::shared_ptr<IProperty> unlocked = FindProperty("unlocked", ""))
        unlocked->SetBool(true);
    else
        m_Unlocked = true;
    SetVisibleProperty(true);
    if (std::shared_ptr<CDiaryPage> page = GetPage())
        page->Unlock(GetSelfObject());
}

std::shared_ptr<CDiaryPage> CDiaryPageContent::GetPage() const
{
    return FindDiaryAncestor<CDiaryPage>(*this);
}

bool CompareDiaryPagesByNumber(reference_ptr<CDiaryPage> first, reference_ptr<CDiaryPage> second)
{
    std::shared_ptr<CDiaryPage> a = first.Lock();
    if (!a)
        return false;
    std::shared_ptr<CDiaryPage> b = second.Lock();
    if (!b)
        return false;
    // Strictly less, as a sort needs: pages 2 and 5 give true, 5 and 2 false, 3 and 3 false. A
    // page still at the default -1 comes before page 0.
    return a->GetPageNumber() < b->GetPageNumber();
}

TOVIK_IMPLEMENT_CLASS(CDiaryPage, 0)
{
    // Unlock finds this property by name, as SetPageNumber does with "page_number"; under another
    // name they would fall back to writing the member directly.
    bind.Field("unlocked", &CDiaryPage::m_Unlocked)
        .Description("Indicates a page, which is unlocked in the diary.");
    bind.Field("page_number", &CDiaryPage::m_PageNumber).Flags(FIELD_EDITOR_1);
    bind.Event(MakeTriggerDef<void()>("OnHidePage"));
}

TOVIK_IMPLEMENT_CLASS(CDiaryPageContent, 0)
{
    bind.Field("unlocked", &CDiaryPageContent::m_Unlocked)
        .Description("Indicates content, which is unlocked in the diary.");
}

} // namespace Tovik
