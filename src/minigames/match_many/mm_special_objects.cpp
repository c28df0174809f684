// The shield, the obstacle's stages, the explosive item's blast, the pick item's find and barricades, and
// their binding blocks.
#include "minigames/match_many/mm_special_objects.h"

#include "effects/particle_effect.h"
#include "game/board_kit/board_random.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_tile.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "scenario/scenario.h"

namespace Tovik {

// ---- CMMShield ------------------------------------------------------------------------------------------

CMMShield::CMMShield() = default;
CMMShield::~CMMShield() = default;

void CMMShield::PostLoad()
{
    CMMObject::PostLoad();
    // The gem under it takes the taps, never the shield.
    SetNoInput(true);
}

// ---- CMMObstacle ----------------------------------------------------------------------------------------

CMMObstacle::CMMObstacle() = default;
CMMObstacle::~CMMObstacle() = default;

// Acts as one blow rather than a sure removal. With three stages the first two blows move the
// stage from 0 to 1 and 2 and swap the texture; the third finds the last stage and destroys the
// obstacle.
void CMMObstacle::Destroy(float delay)
{
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    // The stage a map or a save gave is counted on here, where the stages (its own or its template's, the
    // stage objects under it loaded after it) are known: one beyond the last would take blows without end.
    if (const int stages = GetStageCount(); stages > 0)
        KeepSavedStateInRange(*this, "CMMObstacle::Destroy",
                              {{"current tex stage", &m_CurrentTexStage, 0, stages - 1}});
    // While the win scenario plays, remaining stages are ignored and one call removes the
    // obstacle.
    if (m_CurrentTexStage == GetStageCount() - 1 || (game && game->IsWinScenarioPlaying())) {
        CMMObject::Destroy(delay);
        return;
    }
    ++m_CurrentTexStage;
    SetTextureName(GetStageTexture(m_CurrentTexStage));
}

// ---- CMMExplosiveItem -----------------------------------------------------------------------------------

CMMExplosiveItem::CMMExplosiveItem() = default;
CMMExplosiveItem::~CMMExplosiveItem() = default;

void CMMExplosiveItem::Destroy(float delay)
{
    CMMObject::Destroy(delay);
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    if (!game || m_exploded)
        return;
    // Set before the blast, because the explosion may reach this item and call Destroy again; the
    // flag stops a second blast.
    m_exploded = true;
    // The shield on the item's own tile is hit separately, with the same delay, before the
    // explosion spreads. An item without a tile skips this.
    if (std::shared_ptr<CMMTile> tile = GetTile(); tile && tile->GetCurrentShield())
        tile->HitShield(delay);
    game->Explode(m_ExplosionType, CastByClassDescriptor<CMMObject>(GetSelfObject()), m_ExplosionSize, true);
    if (std::shared_ptr<CParticleEffect2D> effect = m_ExplosionParticleEffect.Lock())
        effect->Play();
}

// ---- CMMHOPickItem --------------------------------------------------------------------------------------

CMMHOPickItem::CMMHOPickItem() = default;
CMMHOPickItem::~CMMHOPickItem() = default;

void CMMHOPickItem::RestartCountdown()
{
    // Stretches the set time by a random share so that barricades do not come at a fixed beat: a
    // time of 10 and a fraction of 0.5 give 10 * 1.1 = 11.
    m_countdown = m_TimeBetweenBarricades * (1.0f + 0.2f * BoardRandomFraction());
}

// Places the first barricades at once, without the particle effect that Update plays for later
// ones, and starts the wait for the next. The countdown restarts even when no game is found.
void CMMHOPickItem::StartBarricades()
{
    if (std::shared_ptr<CMatchManyMinigame> game = GetMinigame())
        game->PlaceBarricades(GetTile());
    RestartCountdown();
}

void CMMHOPickItem::Update(float dt)
{
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    // The countdown stands still while the board is inactive or busy or the item is not a board
    // object, and goes on from the same value afterwards.
    if (game && game->IsBoardActive() && !game->IsBusy() && IsBoardObject()) {
        m_countdown -= dt;
        if (m_countdown < 0.0f) {
            // The new wait replaces the negative rest instead of adding to it, so one long frame
            // places barricades once, not several times.
            RestartCountdown();
            game->PlaceBarricades(GetTile());
            if (std::shared_ptr<CParticleEffect2D> effect = m_BarricadeParticleEffect.Lock()) {
                effect->SetWorldPosition(GetWorldPosition());
                effect->Play();
            }
        }
    }
    CMMObject::Update(dt);
}

// Removing the pick item finds a random item in the current hidden-object instance. The base class
// destroys the object first, so that happens even when there is no inventory, no instance or no
// item left to find.
void CMMHOPickItem::Destroy(float delay)
{
    CMMObject::Destroy(delay);
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> instance = inventory ? inventory->GetCurrentInstance() : nullptr;
    if (!instance)
        return;
    // A random item not found yet is found.
    std::shared_ptr<CHOItemBase> item = instance->FindOneRandomItem();
    if (!item)
        return;
    if (std::shared_ptr<CScenario> pickUp = m_PickUpScenario.Lock()) {
        // The scenario is given this item's position and the found item's target point before it
        // plays, so the motion links the board with the place of the found item.
        CHOEffects::SetScenarioTrackPoint(pickUp, GetWorldPosition(), true);
        CHOEffects::SetScenarioTrackPoint(pickUp, item->GetTargetPoint(), false);
        pickUp->Play();
    }
    // Reported to the game whether or not a pick-up scenario is set. The tile is passed on only if
    // the item has one.
    if (std::shared_ptr<CMatchManyMinigame> game = GetMinigame()) {
        game->SetLastFoundItem(item);
        if (std::shared_ptr<CMMTile> tile = GetTile())
            game->SetLastPickTile(tile);
    }
}

// ---- binding blocks -------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMMShield, 0) {}

TOVIK_IMPLEMENT_CLASS(CMMObstacle, 0) {}

TOVIK_IMPLEMENT_CLASS(CMMExplosiveItem, 0)
{
    bind.Field("Explosion type", &CMMExplosiveItem::m_ExplosionType, FIELD_EDITOR_40);
    bind.Field("Explosion size", &CMMExplosiveItem::m_ExplosionSize);
    bind.Field("Explosion particle effect", &CMMExplosiveItem::m_ExplosionParticleEffect);
}

TOVIK_IMPLEMENT_CLASS(CMMHOPickItem, 0)
{
    bind.Field("Time between barricades", &CMMHOPickItem::m_TimeBetweenBarricades);
    bind.Field("Barricade particle effect", &CMMHOPickItem::m_BarricadeParticleEffect);
    bind.Field("PickUp scenario", &CMMHOPickItem::m_PickUpScenario);
}

} // namespace Tovik
