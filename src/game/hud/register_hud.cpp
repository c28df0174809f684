// The HUD room's registration: the HUD and subtitle classes, the cursor-context label of the current HUD
// for the widgets, switchers and elements below it, and the room's answers to the folders below
// (hud_services.cpp), each reading the current HUD when it is called.
#include "game/hud/register_hud.h"

#include "game/hud/hud.h"
#include "game/scene/subtitle.h"
#include "widgets/hud_cursor_context.h"

namespace Tovik {

namespace {
// The label of whichever HUD is current when it is asked.
class CCurrentHudCursorContext : public IHudCursorContext {
public:
    bool ShowCursorContextText(const std::string& textKey, const color& textColor,
                               const std::string& fontName) override
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        if (!hud)
            return false;
        hud->ShowCursorContextText(textKey, textColor, fontName);
        return true;
    }
    void ClearCursorContext() override
    {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->ClearCursorContext();
    }
    bool GetCursorContextFontName(std::string& fontName) override
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud && hud->GetCursorContextFontName(fontName);
    }
};
} // namespace

void RegisterHudClasses()
{
    CHUD::GetStaticClass();
    CSubtitle::GetStaticClass();
    SetHudCursorContext(std::make_shared<CCurrentHudCursorContext>());

    InstallHudServices();
}

} // namespace Tovik
