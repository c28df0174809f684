// The HUD room's registration: the HUD and subtitle classes, and the HUD's answers to the cutscene
// invoker (black bars, cutscene parent, skip button) and to the switchers (cursor-context text, touch
// highlight), each reading the current HUD when it is called.
#include "game/hud/register_hud.h"

#include "game/hud/hud.h"
#include "game/hud/subtitle.h"
#include "logic/cutscene_invoker.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"

namespace Tovik {

void RegisterHudClasses()
{
    CHUD::GetStaticClass();
    CSubtitle::GetStaticClass();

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
    switcher.showCursorContext = [](const std::string& textKey) {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        if (!hud)
            return false;
        hud->ShowCursorContextText(textKey, color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
        return true;
    };
    switcher.clearCursorContext = [] {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->ClearCursorContext();
    };
    switcher.hud = [] { return std::static_pointer_cast<CHierarchyObject>(CHUD::GetInstance()); };
    switcher.touchHighlightTemplate = []() -> std::shared_ptr<CScenario> {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud ? hud->GetTouchDeviceSwitcherScenario() : nullptr;
    };
}

} // namespace Tovik
