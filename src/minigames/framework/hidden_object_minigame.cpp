// CHOMinigame's pause and resume with the hidden-object instance, its win protocol, the hand-over of the
// screen with the hidden-object inventory's panel, its hint screen and its binding block.
#include "minigames/framework/hidden_object_minigame.h"

#include "game/hidden_objects/ho_inventory.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"
#include "scenario/scenario.h"
#include "widgets/widget.h"

namespace Tovik {

namespace ho_minigame {

bool Plays(reference_ptr<CScenario>& reference)
{
    std::shared_ptr<CScenario> scenario = reference.Lock();
    return scenario && scenario->IsPlaying();
}

void PlayIfSet(reference_ptr<CScenario>& reference)
{
    if (std::shared_ptr<CScenario> scenario = reference.Lock())
        scenario->Play();
}

} // namespace ho_minigame

CHOMinigame::CHOMinigame() = default;
CHOMinigame::~CHOMinigame() = default;

void CHOMinigame::FadeHOPanel(bool in)
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (!inventory)
        return;
    if (in)
        inventory->FadeInPanel();
    else
        inventory->FadeOutPanel();
}

void CHOMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // The win scenario has ended: the game ends the instance itself, as skipped.
    if (!m_winRequested || m_won || IsHOBusy())
        return;
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->SkipInstance();
    m_won = true;
    m_winRequested = false;
}

void CHOMinigame::Enter()
{
    CBaseMinigame::Enter();
    if (CHOInventory::GetActiveInventory())
        FadeHOPanel(IsHOBusy());
}

void CHOMinigame::OnCreated(bool loading)
{
    CBaseMinigame::OnCreated(loading);
    // A game made anew (placed in the editor, or by code) keeps off the HUD, which the hidden-object
    // instance stands in for; a loaded one keeps what its map says.
    if (!loading)
        SetDontTouchHUD(true);
}

void CHOMinigame::OnGfxResourcesLoaded()
{
    CBaseMinigame::OnGfxResourcesLoaded();
    SetDontTouchHUD(true);
}

void CHOMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if ((map && map->IsEditorMode()) || m_LoadedFromSave)
        return;
    m_LoadedFromSave = true;
    m_IsPaused = true;
}

bool CHOMinigame::IsHintScreenVisible()
{
    std::shared_ptr<CWidget> screen = m_HintScreen.Lock();
    return screen && screen->IsVisibleInTree();
}

void CHOMinigame::ShowHint()
{
    if (IsHintScreenVisible()) {
        m_HintScreen.Lock()->SetVisible(false);
        return;
    }
    if (std::shared_ptr<CWidget> screen = m_HintScreen.Lock())
        screen->SetVisible(true);
}

void CHOMinigame::FinishGame()
{
    m_IsMgActive = false;
    FadeHOPanel(true);
}

void CHOMinigame::OnGameStarted()
{
    m_IsMgActive = true;
    // Story logic may set the flag itself when a start scenario is configured.
    if (!m_StartGameScenario.Lock())
        m_StartScenarioPlayed = true;
    FadeHOPanel(false);
}

void CHOMinigame::SolveOnSkip()
{
    FadeHOPanel(true);
}

void CHOMinigame::SetHOPaused(bool pause)
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (inventory)
        FadeHOPanel(pause);
    m_IsPaused = pause;
    // The pair of scenarios plays only when both are set; otherwise the game hides and shows itself.
    const bool pair = m_ActivateScenario.Lock() && m_DeactivateScenario.Lock();
    if (pause) {
        if (pair)
            ho_minigame::PlayIfSet(m_DeactivateScenario);
        else
            SetVisible(false);
        if (!m_ShowHOVisuals && inventory)
            inventory->SetShowVisualsOnHoItemFound(true);
        if (IsEntryReported())
            ReportExit(true, kResultCancel);
        return;
    }
    SetVisible(true);
    if (!m_StartScenarioPlayed)
        ho_minigame::PlayIfSet(m_StartGameScenario);
    else if (pair)
        ho_minigame::PlayIfSet(m_ActivateScenario);
    if (!m_ShowHOVisuals && inventory)
        inventory->SetShowVisualsOnHoItemFound(false);
    if (!IsEntryReported())
        ReportEntry();
}

bool CHOMinigame::IsHOBusy()
{
    return m_IsPaused || ho_minigame::Plays(m_ActivateScenario) || ho_minigame::Plays(m_DeactivateScenario) ||
           ho_minigame::Plays(m_WinGameScenario) || ho_minigame::Plays(m_StartGameScenario);
}

void CHOMinigame::PlayHOWin()
{
    if (m_WinGameScenario.Lock())
        ho_minigame::PlayIfSet(m_WinGameScenario);
    else
        m_won = true;
    m_winRequested = true;
    if (IsEntryReported())
        ReportExit(false, 0);
}

void CHOMinigame::CloseHOMinigame()
{
    FadeHOPanel(true);
    if (IsEntryReported())
        ReportExit(true, kResultCancel);
}

// Registered with class flag 4: the editor offers only the games derived from it.
TOVIK_IMPLEMENT_CLASS(CHOMinigame, 4)
{
    bind.Field("Activate scenario", &CHOMinigame::m_ActivateScenario);
    bind.Field("Deactivate scenario", &CHOMinigame::m_DeactivateScenario);
    bind.Field("Win game scenario", &CHOMinigame::m_WinGameScenario);
    bind.Field("Start game scenario", &CHOMinigame::m_StartGameScenario);
    bind.Field("loaded_from_save", &CHOMinigame::m_LoadedFromSave, FIELD_EDITOR_1);
    bind.Field("is_paused", &CHOMinigame::m_IsPaused, FIELD_EDITOR_1);
    bind.Field("start_scenario_played", &CHOMinigame::m_StartScenarioPlayed, FIELD_EDITOR_1);
    bind.Field("Hint screen", &CHOMinigame::m_HintScreen);
    bind.Field("Show HO visuals", &CHOMinigame::m_ShowHOVisuals);
    bind.Field("is_mg_active", &CHOMinigame::m_IsMgActive);
}

} // namespace Tovik
