// The HUD room's registration: the HUD and subtitle classes, the cursor-context label of the current HUD
// for the widgets, switchers and elements below it, and the HUD's answers to the cutscene invoker (black
// bars, cutscene parent, skip button) and to the switchers (touch highlight), each reading the current
// HUD when it is called.
#include "game/hud/register_hud.h"

#include "game/hud/hud.h"
#include "game/hud/subtitle.h"
#include "logic/cutscene_invoker.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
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

    SCutsceneServices& cutscene = GetCutsceneServices();
    cutscene.hud = [] { return std::static_pointer_cast<CHierarchyObject>(CHUD::GetInstance()); };
    cutscene.showBlackbars = [] {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->ShowBlackbars();
    };
    cutscene.hideBlackbarsWithCallback = [](const std::shared_ptr<CRttiClass>& target,
                                            const std::string& function) {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud && hud->HideBlackbarsWithCallback(target, function);
    };
    cutscene.cutsceneParent = []() -> std::shared_ptr<CHierarchyObject> {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud ? hud->GetCutsceneParent() : nullptr;
    };
    cutscene.skipButton = []() -> std::shared_ptr<CWidget> {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud ? hud->GetCutsceneSkipButton() : nullptr;
    };

    SSwitcherServices& switcher = GetSwitcherServices();
    switcher.hud = [] { return std::static_pointer_cast<CHierarchyObject>(CHUD::GetInstance()); };
    switcher.touchHighlightTemplate = []() -> std::shared_ptr<CScenario> {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud ? hud->GetTouchDeviceSwitcherScenario() : nullptr;
    };
}

} // namespace Tovik
