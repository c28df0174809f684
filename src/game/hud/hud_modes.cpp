// The minigame mode's enter and leave sequences and the item hidden-object mode's leave.
#include "game/hud/hud_modes.h"

#include "game/hud/hud.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/type_info.h"
#include "scenario/scenario.h"

#include <algorithm>

namespace Tovik {

void cMinigameHudModeManager::Enter(CHUD* hud, bool)
{
    if (!hud)
        return;
    std::shared_ptr<CRttiClass> self = hud->GetSelf();
    hud->ShowMgButtons(true);
    hud->DisableSkipMinigameButton();
    if (std::shared_ptr<CScenario> bar = hud->m_MGProgressBarScenario.Lock()) {
        const float skipTime = hud->GetSkipTime();
        bar->SetDuration(skipTime);
        bar->Play();
        const float restored = hud->GetRestoredSkipTime();
        if (hud->m_RestoreSkipTime && restored > 0.0f)
            bar->SetTime(std::min(restored, skipTime - kRestoreMargin));
        // Connected once: every entry of the mode would otherwise add one more call of the same function.
        bar->ConnectTriggerOnce("OnEnd", self, "EnableSkipMinigameButton");
    }
    if (std::shared_ptr<CScenario> show = hud->m_ShowSkipScenario.Lock()) {
        show->SetDirection(true);
        show->Play();
        // The connection an earlier leave made must not hide the controls when this showing ends.
        show->RemoveTrigger("OnEnd");
    }
}

void cMinigameHudModeManager::Leave(CHUD* hud, bool immediate)
{
    if (!hud)
        return;
    std::shared_ptr<CRttiClass> self = hud->GetSelf();
    hud->ForgetMinigame();
    hud->DisableSkipMinigameButton();
    if (std::shared_ptr<CScenario> bar = hud->m_MGProgressBarScenario.Lock())
        bar->Stop();
    if (std::shared_ptr<CScenario> show = hud->m_ShowSkipScenario.Lock()) {
        if (show->IsPlaying())
            show->FinishFlight();
        show->SetDirection(false);
        show->Play();
        show->ConnectTriggerOnce("OnEnd", self, "HideMgButtons");
        if (immediate)
            show->FinishFlight();
    } else {
        hud->ShowMgButtons(false);
    }
    hud->ShowHelp(false, std::string());
}

void cIHOSHudModeManager::Leave(CHUD* hud, bool)
{
    std::shared_ptr<CHierarchy> map = hud ? hud->GetOwner() : nullptr;
    // The item hidden-object inventory belongs to the hidden-object room; looked up by its class name.
    std::shared_ptr<CClassTypeInfo> inventoryClass = FindClassByName("CIHOSInventory");
    if (!map || !inventoryClass)
        return;
    std::shared_ptr<CHierarchyObjectCollection> found = map->FindObjectsOfClass(inventoryClass);
    if (!found || found->Count() == 0)
        return;
    if (auto inventory = CastByClassDescriptor<CHierarchyObject2D>(found->GetObjectAt(0)))
        inventory->Hide();
}

} // namespace Tovik
