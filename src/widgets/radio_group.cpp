// CRadioGroup: collecting its toggle buttons and check boxes after a load, the exclusive selection of
// one toggle button, unchecking the other check boxes, and the class registration.
#include "widgets/radio_group.h"

#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "widgets/check_box.h"
#include "widgets/toggle_button.h"

namespace Tovik {

CRadioGroup::CRadioGroup() = default;

CRadioGroup::~CRadioGroup() = default;

void CRadioGroup::PostLoad()
{
    CWidget::PostLoad();
    std::shared_ptr<CRadioGroup> self = CastByClassDescriptor<CRadioGroup>(GetSelf());
    if (!self)
        return;

    // Toggle buttons: the subtree depth first, parents before children, children in order.
    std::shared_ptr<CToggleButton> firstToggled;
    if (std::shared_ptr<CHierarchyObjectCollection> found =
            FindObjectsOfClass(CToggleButton::GetStaticClass())) {
        for (uint32_t i = 0; i < found->Count(); ++i) {
            std::shared_ptr<CToggleButton> button =
                CastByClassDescriptor<CToggleButton>(found->GetObjectAt(i));
            if (!button)
                continue;
            m_ToggleButtons.push_back(button);
            button->SetRadioGroup(self);
            if (!firstToggled && button->IsToggled())
                firstToggled = button;
        }
    }
    // Of the buttons saved toggled only the first stays so; the others come out with their events.
    if (firstToggled) {
        // A copy: an action run by the events may change the group.
        const std::vector<std::shared_ptr<CToggleButton>> buttons = m_ToggleButtons;
        for (const std::shared_ptr<CToggleButton>& button : buttons)
            if (button != firstToggled && button->IsToggled())
                button->PressOut();
    }

    // Check boxes: collected only; they become exclusive when one is checked.
    if (std::shared_ptr<CHierarchyObjectCollection> found = FindObjectsOfClass(CCheckbox::GetStaticClass())) {
        for (uint32_t i = 0; i < found->Count(); ++i) {
            std::shared_ptr<CCheckbox> box = CastByClassDescriptor<CCheckbox>(found->GetObjectAt(i));
            if (!box)
                continue;
            box->SetGroup(self);
            m_Checkboxes.push_back(box);
        }
    }
}

void CRadioGroup::DetachAll()
{
    CWidget::DetachAll();
    m_ToggleButtons.clear();
}

void CRadioGroup::Select(const std::shared_ptr<CToggleButton>& button)
{
    // Held for the events: an action may drop the group.
    std::shared_ptr<CRttiClass> self = GetSelf();
    const ZULL_GUID* wanted = button ? button->GetGuid() : nullptr;
    const std::vector<std::shared_ptr<CToggleButton>> buttons = m_ToggleButtons;
    for (const std::shared_ptr<CToggleButton>& member : buttons) {
        if (!member)
            continue;
        if (wanted && *member->GetGuid() == *wanted) {
            if (!member->IsToggled())
                member->PressIn();
        } else if (member->IsToggled()) {
            member->PressOut();
        }
    }
    FireEvent("OnSelectionChanged");
}

void CRadioGroup::ResetSelection()
{
    const std::vector<std::shared_ptr<CToggleButton>> buttons = m_ToggleButtons;
    for (const std::shared_ptr<CToggleButton>& member : buttons)
        if (member)
            member->PressOut();
}

void CRadioGroup::UncheckOthers(const std::shared_ptr<CCheckbox>& box)
{
    const std::vector<std::weak_ptr<CCheckbox>> boxes = m_Checkboxes;
    for (const std::weak_ptr<CCheckbox>& weak : boxes) {
        std::shared_ptr<CCheckbox> other = weak.lock();
        if (other && other != box)
            other->Uncheck();
    }
}

TOVIK_IMPLEMENT_CLASS(CRadioGroup, 0)
{
    bind.Group("Events");
    bind.EventSlot("OnSelectionChanged").Description("").Values(&MakeActionClassList);
}

} // namespace Tovik
