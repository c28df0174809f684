// CNewProfilePanel: the plain screen part with which the demo's profile screen asks a first player for a
// name, until the demo maps show the new-profile dialog. It is the screen's accept button: typed characters
// and editing keys go to its name box, and a click or Enter makes a profile of the box's text, selects it,
// saves the profiles and fires "OnProfileCreated"; a name the manager refuses fires "OnNameRefused".
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

namespace Tovik {

class CEditBox;
class CWidget;

class CNewProfilePanel : public CPanel {
    TOVIK_CLASS(CNewProfilePanel, CPanel)
public:
    static constexpr int kKeyEnter = 19;

    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void HandleKeyDown(int key) override;
    void HandleChar(int character) override;

    // Makes the profile; false when there is no manager or the name is refused.
    bool Accept();

    // The edit box of the name (any widget can be chosen; only an edit box is used).
    reference_ptr<CWidget> m_NameBox;

private:
    std::shared_ptr<CEditBox> NameBox();
};

} // namespace Tovik
