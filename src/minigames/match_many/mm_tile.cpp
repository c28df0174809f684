// The match-many tile: its first object and shield from templates, the refill from above, the hand-over of
// a gem to the tile below, the destroyed objects it reports, and its binding block.
#include "minigames/match_many/mm_tile.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_special_objects.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "scenario/scenario.h"

namespace Tovik {

// A tile draws in "Alpha Blend Mode" 1 unless its map says otherwise (set here rather than after the
// object is made, so that the value a map or a save leaves out is 1 and an explicit 0 is kept).
CMMTile::CMMTile()
{
    m_AlphaBlendMode = 1;
}
CMMTile::~CMMTile() = default;

std::shared_ptr<CMatchManyMinigame> CMMTile::GetMinigame()
{
    return FindAncestorOfClassCached(*this, m_game);
}

CMatchManyMinigame* CMMTile::PeekMinigame()
{
    return PeekAncestorOfClassCached(*this, m_game);
}

std::shared_ptr<CMMObject> CMMTile::GetCurrentGem()
{
    return m_CurrentGem.Lock();
}

std::shared_ptr<CMMShield> CMMTile::GetCurrentShield()
{
    return m_CurrentShield.Lock();
}

// A null object takes the same route as a lost one: the link is emptied and the tile is woken.
// Update can thus pass on whatever FillTile returns, and when that is null the tile stays awake
// and asks again on the next frame.
void CMMTile::SetCurrentGem(const std::shared_ptr<CMMObject>& object)
{
    if (object) {
        m_CurrentGem.SetObject(object);
    } else {
        m_CurrentGem.Reset();
        WakeInUpdate();
    }
}

// The preview is the first stage of the "Gem" template. A template without stages gives an empty
// texture name instead of asking for a stage 0 it does not have.
void CMMTile::SetEditorPreview()
{
    std::shared_ptr<CMMObject> source = m_Gem.Lock();
    if (!source)
        SetTextureName(kPreviewTexture);
    else
        SetTextureName(source->GetStageCount() != 0 ? source->GetStageTexture(0) : std::string());
}

// Shared by the gem and the shield. The result is empty when the tile has no owner map, the
// template link is empty or the clone is not a CMMObject, so callers test it before linking it.
std::shared_ptr<CMMObject> CMMTile::MakeFromTemplate(const std::shared_ptr<CMMObject>& source)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!map || !source)
        return nullptr;
    std::shared_ptr<CMMObject> clone = CastByClassDescriptor<CMMObject>(map->Clone(source, GetSelfObject()));
    if (!clone)
        return nullptr;
    CMatchManyMinigame::FitIntoTile(*clone, *this, source);
    CMatchManyMinigame::RelinkCarriedScenarios(*clone, *source);
    return clone;
}

void CMMTile::PostLoad()
{
    CPanel::PostLoad();
    // The editor leaves before anything is cloned, so a map being edited holds the templates alone
    // and not the objects made from them.
    if (IsInEditorMap()) {
        SetEditorPreview();
        return;
    }
    // Only the first load in play builds; a later call must not resize the pivot or clone again.
    if (m_built)
        return;
    // In play the tile only holds the board's objects: it is not drawn.
    SetTextureName(std::string());
    // Half the size in each direction: a tile 64 wide and 48 high gets the pivot (32, 24).
    SetPivot(vec2{GetWidth() * 0.5f, GetHeight() * 0.5f});
    // An object already linked through "current gem" is kept, and the template is cloned only when
    // that link is empty. The shield below follows the same rule.
    if (!GetCurrentGem())
        if (std::shared_ptr<CMMObject> object = MakeFromTemplate(m_Gem.Lock()))
            SetCurrentGem(object);
    if (!GetCurrentShield())
        if (std::shared_ptr<CMMShield> shield =
                CastByClassDescriptor<CMMShield>(MakeFromTemplate(m_Shield.Lock())))
            m_CurrentShield.SetObject(shield);
    m_built = true;
}

void CMMTile::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    // The name must match the one in the binding block's ReactsTo list; the other fields do not
    // change the preview.
    if (field && field->GetName() == "Gem")
        SetEditorPreview();
}

bool CMMTile::HasLinkedWidget()
{
    return HasCurrentGem();
}

WidgetPtr CMMTile::GetLinkedWidget()
{
    return GetCurrentGem();
}

bool CMMTile::IsAtRest() const
{
    // An empty tile asks the game for its next object every frame; every way the object goes wakes it.
    return m_CurrentGem.HasCachedObject() && CPanel::IsAtRest();
}

void CMMTile::Update(float dt)
{
    CPanel::Update(dt);
    // A tile that holds its object has nothing to ask of the game.
    if (HasCurrentGem())
        return;
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    if (!game || !game->IsBoardActive() || game->IsBusy())
        return;
    // The template serves here only as leave to refill: a tile without one stays empty once its
    // object is gone. Which object arrives is up to FillTile.
    if (m_Gem.Lock())
        SetCurrentGem(game->FillTile(CastByClassDescriptor<CMMTile>(GetSelfObject())));
}

void CMMTile::HitShield(float delay)
{
    std::shared_ptr<CMMShield> shield = GetCurrentShield();
    if (!shield)
        return;
    // The current link is not touched here; OnObjectDestroyed empties it when the shield is
    // reported. The template link goes at once, because PostLoad makes a shield from whatever
    // template it finds.
    shield->Destroy(delay);
    m_Shield.Reset();
}

void CMMTile::OnObjectDestroyed(const std::shared_ptr<CMMObject>& object)
{
    if (std::shared_ptr<CMatchManyMinigame> game = GetMinigame())
        game->OnObjectDestroyed(object);
    if (!object)
        return;
    // The link is read again after the game has reacted. If the game has put another object here
    // meanwhile, the GUIDs differ and the newcomer stays linked.
    if (std::shared_ptr<CMMObject> current = GetCurrentGem();
        current && *current->GetGuid() == *object->GetGuid()) {
        m_CurrentGem.Reset();
        WakeInUpdate();
        return;
    }
    if (std::shared_ptr<CMMShield> shield = GetCurrentShield();
        shield && *shield->GetGuid() == *object->GetGuid()) {
        m_CurrentShield.Reset();
        m_Shield.Reset();
    }
}

// Only a CMMGem moves on, so an obstacle holds its place. The target's link is not set here: the
// caller has to do that with the returned gem. On an empty result both tiles are as they were.
std::shared_ptr<CMMObject> CMMTile::GiveGemTo(const std::shared_ptr<CMMTile>& target)
{
    std::shared_ptr<CMMObject> gem = GetCurrentGem();
    if (!target || !gem)
        return nullptr;
    const int state = gem->GetState();
    if (state == CMMObject::kHit || state == CMMObject::kLaunched || state == CMMObject::kFalling ||
        state == CMMObject::kTransforming || !CastByClassDescriptor<CMMGem>(gem))
        return nullptr;
    m_CurrentGem.Reset();
    WakeInUpdate();
    // The place is read before the change of parent and written back after it, or the gem would
    // jump with its new parent's coordinates.
    const vec2 at = gem->GetWorldPosition();
    gem->Reparent(target, false);
    gem->SetWorldPosition(at);
    while (gem->MoveUp()) {
    }
    if (std::shared_ptr<CMatchManyMinigame> game = GetMinigame())
        game->RefreshAllHighlights();
    return gem;
}

// The "Gem" link is kept, so a cleared tile that has one refills through Update. The child count
// is read anew at each pass, as every deletion shortens the list.
void CMMTile::Clear()
{
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        while (GetChildCount() > 0)
            map->DeleteObject(GetChildObject(GetChildCount() - 1));
    m_CurrentGem.Reset();
    WakeInUpdate();
    m_CurrentShield.Reset();
    m_Shield.Reset();
}

// Drops the links alone: no object is deleted and, unlike in Clear, the "Shield" template stays.
void CMMTile::ForgetObjects()
{
    m_CurrentGem.Reset();
    WakeInUpdate();
    m_CurrentShield.Reset();
}

// The "Gem" template is not replaced by the obstacle, so once the obstacle is destroyed the tile
// refills as before.
void CMMTile::PlaceObstacle(const std::shared_ptr<CMMObject>& source)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (GetCurrentGem() || !source || !map)
        return;
    std::shared_ptr<CMMObstacle> obstacle =
        CastByClassDescriptor<CMMObstacle>(map->Clone(source, GetSelfObject()));
    if (!obstacle)
        return;
    SetCurrentGem(obstacle);
    CMatchManyMinigame::FitIntoTile(*obstacle, *this, source);
    CMatchManyMinigame::CopyScenariosFor(*obstacle, *source);
}

TOVIK_IMPLEMENT_CLASS(CMMTile, 0)
{
    bind.ReactsTo({"Gem"});
    bind.Field("Gem", &CMMTile::m_Gem);
    bind.Field("Shield", &CMMTile::m_Shield);
    // The two run-time links are bound too, which lets PostLoad find objects that came with the
    // map.
    bind.Field("current gem", &CMMTile::m_CurrentGem, FIELD_EDITOR_1);
    bind.Field("current shield", &CMMTile::m_CurrentShield, FIELD_EDITOR_1);
    bind.Field("Is HO generation point", &CMMTile::m_IsHOGenerationPoint);
    bind.Field("HOPickItem generate at start", &CMMTile::m_HOPickItemGenerateAtStart);
    bind.Field("Is Gem Drop Target", &CMMTile::m_IsGemDropTarget)
        .Description("When selected, new gems can be generated above and dropped on this tile.");
}

} // namespace Tovik
