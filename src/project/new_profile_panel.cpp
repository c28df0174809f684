// CNewProfilePanel: the name box's input, and the profile made, selected and saved on accept.
#include "project/new_profile_panel.h"

#include "logic/logic_binding.h"
#include "profiles/profile_manager.h"
#include "reflection/class_binder.h"
#include "widgets/edit_box.h"

namespace Tovik {

void CNewProfilePanel::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    if (kind == kClickLeft || kind == kClickTouch)
        Accept();
}

void CNewProfilePanel::HandleKeyDown(int key)
{
    CPanel::HandleKeyDown(key);
    if (!IsVisibleInTree())
        return;
    // Enter is consumed here, so the name box's ApplyKey never receives it; every other key goes
    // on to the box.
    if (key == kKeyEnter) {
        Accept();
        return;
    }
    if (auto box = NameBox())
        box->ApplyKey(key);
}

void CNewProfilePanel::HandleChar(int character)
{
    CPanel::HandleChar(character);
    if (!IsVisibleInTree())
        return;
    if (auto box = NameBox())
        box->ApplyCharacter(character);
}

std::shared_ptr<CEditBox> CNewProfilePanel::NameBox()
{
    // Empty when the reference yields no widget or one that is not an edit box, so callers test
    // the result before use.
    return CastByClassDescriptor<CEditBox>(m_NameBox.Lock());
}

bool CNewProfilePanel::Accept()
{
    auto manager = CProfileManager::GetInstance();
    auto box = NameBox();
    // Without a manager or a box neither event fires; OnNameRefused is kept for a name that
    // CreateProfile turned down.
    if (!manager || !box)
        return false;
    auto profile = manager->CreateProfile(box->GetText());
    if (!profile) {
        FireEvent("OnNameRefused");
        return false;
    }
    // Selection and saving both come before OnProfileCreated, so its actions run with the new
    // profile already selected.
    manager->SelectProfile(profile);
    manager->Save();
    FireEvent("OnProfileCreated");
    return true;
}

TOVIK_IMPLEMENT_CLASS(CNewProfilePanel, 0)
{
    bind.Field("Name Box", &CNewProfilePanel::m_NameBox);
    // Both names must match the strings Accept passes to FireEvent.
    ActionList(bind, "OnProfileCreated");
    ActionList(bind, "OnNameRefused");
}

} // namespace Tovik
