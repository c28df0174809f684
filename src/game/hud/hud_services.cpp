// CHudServices: what the HUD room answers the logic folder and the game's lower rooms (the cursor-context
// label, the HUD's mode, the open zoom, the back switchers; the HUD's black bars, cutscene parent and skip
// button, the hint system's switch and refresh, zooms and zoom switchers, the speech of comments) and the
// project (the back key over an open zoom), the switchers (the HUD and its touch highlight) and the
// profiles (the voice-over switch) and the maps (the speech ends when a map is left), each reading the
// current HUD, hint system or zoom when it is asked; installed once by the room's registration.
#include "game/hud/register_hud.h"

#include "game/game_rooms.h"

#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/hud/switchers.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "game/scene/subtitle.h"
#include "hierarchy/hierarchy_services.h"
#include "logic/logic_game.h"
#include "profiles/profile_manager.h"
#include "project/project_back_key.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"

namespace Tovik {

namespace {

class CHudServices final : public ILogicHud,
                           public IGameHud,
                           public IProjectHud,
                           public ISwitcherHud,
                           public IProfilesHud,
                           public IHierarchyHud {
public:
    void PauseLipsyncComment() override { StopCurrentSpeech(true); }
    void SetVoiceoversEnabled(bool enabled) override { Tovik::SetVoiceoversEnabled(enabled); }
    std::shared_ptr<CScenario> GetTouchHighlightTemplate() override
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud ? hud->GetTouchDeviceSwitcherScenario() : nullptr;
    }
    // The back key over an open zoom puts the item in hand back into the inventory and closes the zoom.
    bool TakeBackKey() override
    {
        std::shared_ptr<CZoomContent> content = CZoomScene::GetActiveZoomContent();
        if (!content)
            return false;
        if (ILogicItems* items = LogicItems())
            items->DropItemInHand();
        content->Hide();
        return true;
    }
    std::shared_ptr<CHierarchyObject> GetHud() override
    {
        return std::static_pointer_cast<CHierarchyObject>(CHUD::GetInstance());
    }
    void ShowBlackbars() override
    {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->ShowBlackbars();
    }
    bool HideBlackbarsWithCallback(const std::shared_ptr<CRttiClass>& target,
                                   const std::string& function) override
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud && hud->HideBlackbarsWithCallback(target, function);
    }
    std::shared_ptr<CHierarchyObject> GetCutsceneParent() override
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud ? hud->GetCutsceneParent() : nullptr;
    }
    std::shared_ptr<CWidget> GetSkipButton() override
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud ? hud->GetCutsceneSkipButton() : nullptr;
    }
    void SetHintsAllowed(bool allowed) override
    {
        if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
            hints->SetGlimmeringEnabled(allowed);
    }
    void RefreshHints() override
    {
        if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
            hints->Refresh();
    }
    bool IsZoomContentVisible(const std::shared_ptr<CHierarchyObject>& object) override
    {
        auto content = CastByClassDescriptor<CZoomContent>(object);
        return content && content->IsVisibleInTree();
    }
    bool GetZoomShownOverride(const std::shared_ptr<CHierarchyObject>& object) override
    {
        auto content = CastByClassDescriptor<CZoomContent>(object);
        return content && content->IsForceShown();
    }
    void SetZoomShownOverride(const std::shared_ptr<CHierarchyObject>& object, bool forced) override
    {
        if (auto content = CastByClassDescriptor<CZoomContent>(object))
            content->SetForceShown(forced);
    }
    // The switch action opens a zoom switcher's zoom without the open gate.
    bool OpenZoomSwitcher(const std::shared_ptr<CHierarchyObject>& object) override
    {
        auto switcher = CastByClassDescriptor<CZoomSwitcher>(object);
        if (!switcher)
            return false;
        switcher->OpenZoom();
        return true;
    }
    void SetSpeechAllowed(bool allowed) override { Tovik::SetSpeechAllowed(allowed); }
    void StopSpeech() override { StopCurrentSpeech(false); }

    void SetCursorContextObject(const std::shared_ptr<CHierarchyObject2D>& object) override
    {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->SetCursorContextObject(object);
    }
    void SetHudMode(int mode, bool immediate) override
    {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->SetMode(mode, immediate);
    }
    std::shared_ptr<CHierarchyObject> GetActiveZoomContent() override
    {
        return std::static_pointer_cast<CHierarchyObject>(CZoomScene::GetActiveZoomContent());
    }
    bool SwitchThroughBackSwitcher(const std::shared_ptr<CHierarchyObject>& root) override
    {
        std::shared_ptr<CBackSwitcher> back = FindFirstBackSwitcher(root);
        if (!back)
            return false;
        back->SwitchToTarget();
        return true;
    }
};

} // namespace

void InstallHudServices()
{
    auto answers = std::make_shared<CHudServices>();
    InstallLogicHud(answers);
    InstallGameHud(answers);
    InstallProjectHud(answers);
    InstallSwitcherHud(answers);
    InstallProfilesHud(answers);
    InstallHierarchyHud(answers);
}

} // namespace Tovik
