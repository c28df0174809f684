// The effects of hidden-object inventories: the copies a find plays (the found item's flight to its label,
// particles, scenarios), the image hint, the end of effects still playing, the label list with its column
// layout, and the frog elements.
#include "game/hidden_objects/ho_effects.h"

#include "core/zull.h"
#include "effects/particle_effect.h"
#include "filesystem/locale_system.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/minigame_ho_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/object_2d_flight.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "scenario/timed_action.h"
#include "scenario/track.h"
#include "widgets/label_variants.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

// Falls back to the key itself, so a label still has something to show without an engine or a
// locale system, or for a key that has no text.
std::string TranslateLabelName(const std::string& key)
{
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    std::string text;
    if (locale && !key.empty() && locale->GetText(key.c_str(), text))
        return text;
    return key;
}

// The name one label stands for: an item's name key, else the object's name.
std::string LabelNameOf(const CHOItemBase& item)
{
    if (item.IsKindOf(CHOItem::GetStaticClass()))
        return static_cast<const CHOItem&>(item).GetItemName();
    return item.GetName();
}

// For places from zero up this gives the nearest whole number: 10.4 becomes 10 and 10.5 becomes
// 11.
float RoundPlace(float value)
{
    return float(int(value + 0.5f));
}

// Runs a callback directly when no scenario or fade carries it to an end event. The name below is
// the one it knows; another name is dropped without a call.
void CallInventoryFunction(const std::shared_ptr<CHOInventory>& inventory, const std::string& name)
{
    if (!inventory || name.empty())
        return;
    if (name == "InventoryEffectsOnItemFoundFinished")
        inventory->InventoryEffectsOnItemFoundFinished();
}

// An unset reference gives an empty pointer, so callers need to test just the result.
template <class T> std::shared_ptr<T> Resolve(reference_ptr<T>& reference)
{
    return reference.IsNull() ? nullptr : reference.Lock();
}

// The position a child of the inventory takes to stand on the world point. A child's position is measured
// from its parent's pivot, so the pivot is taken off the inventory's local point.
vec2 InventoryPoint(CHOInventory& inventory, const vec2& world)
{
    return inventory.WorldToLocal(world, false);
}

// Set while FinishAllEffects runs: the ends it fires may call it again.
bool s_finishingAllEffects = false;

// A bound on the rounds of FinishAllEffects: a found-item scenario that never ends cannot hold the game.
constexpr int kMaxFinishRounds = 64;

} // namespace

// ---- the base: containers and copies -------------------------------------------------------------------

bool CHOEffects::InEditor() const
{
    // An inventory without an owner or a map counts as being in the editor, so
    // PlayScenarioOnWidget does nothing for it.
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CHierarchy> map = owner ? owner->GetOwner() : nullptr;
    return !map || map->IsEditorMode();
}

// Finds the named child of the inventory, or creates it on first use, so later calls share one
// container. The editor's map gets none, as creating one there would add an object to the map
// being edited.
std::shared_ptr<CHierarchyObject> CHOEffects::GetContainer(const char* name)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CHierarchy> map = owner ? owner->GetOwner() : nullptr;
    if (!owner || !map || map->IsEditorMode())
        return nullptr;
    if (HierarchyObjectPtr found = owner->FindChild(name))
        return found;
    return map->CreateObjectByClassName(name, "CHierarchyObject", owner);
}

std::shared_ptr<CHierarchyObject> CHOEffects::GetTempObjectsParent()
{
    return GetContainer(kTempObjectsParent);
}

// Flights of found items have a container apart from the label copies, so ClearTempObjects can
// empty its own while a find is still flying.
std::shared_ptr<CHierarchyObject> CHOEffects::GetFoundItemsParent()
{
    return GetContainer(kFoundItemsParent);
}

std::shared_ptr<CScenario> CHOEffects::CloneScenario(const std::shared_ptr<CScenario>& source,
                                                     const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent)
        return nullptr;
    // The scenario's own copy keeps the keys of tracks packed in a map read from its binary form.
    std::shared_ptr<CScenario> copy = source->CloneForTarget(parent, nullptr);
    // A copy removes itself after playing unless the caller switches this off again, as
    // PlayScenarioOnWidget does for copies that have to outlast their end.
    if (copy)
        copy->SetAutoDelete(true);
    return copy;
}

std::shared_ptr<CParticleEffect2D>
CHOEffects::CloneParticleEffect(const std::shared_ptr<CParticleEffect2D>& source,
                                const std::shared_ptr<CHierarchyObject>& parent)
{
    // The map that owns the parent makes the copy, so a parent outside a map gives none. Placing
    // the effect, its auto delete and its start are left to the caller.
    std::shared_ptr<CHierarchy> map = parent ? parent->GetOwner() : nullptr;
    if (!source || !map)
        return nullptr;
    return CastByClassDescriptor<CParticleEffect2D>(map->Clone(source, parent));
}

void CHOEffects::SetScenarioTrackPoint(const std::shared_ptr<CScenario>& scenario, const vec2& point,
                                       bool fromStart)
{
    // Moves one end of the first track's path, the first point with fromStart and the last
    // without. Actions and keys are both handled, as a track may carry its motion in either.
    std::shared_ptr<CTrack> track =
        scenario && scenario->GetTrackCount() > 0 ? scenario->GetTrack(0) : nullptr;
    if (!track)
        return;
    const unsigned actions = track->GetActionCount();
    for (unsigned i = 0; i < actions; ++i) {
        // With four actions and fromStart false the indices run 3, 2, 1, 0. Actions that hold no
        // vec2 are passed over until one does.
        const unsigned index = fromStart ? i : actions - 1 - i;
        if (std::shared_ptr<CActionVec2> action =
                CastByClassDescriptor<CActionVec2>(track->GetAction(index))) {
            action->SetTargetValue(point);
            action->ResetInitState();
            break;
        }
    }
    const unsigned keys = track->GetKeyCount();
    // SetKeyVec2 tells whether the key took the point, so the search goes on past keys that refuse
    // it and stops after one change.
    for (unsigned i = 0; i < keys; ++i)
        if (track->SetKeyVec2(fromStart ? i : keys - 1 - i, point))
            break;
}

bool CHOEffects::PlayFoundScenario(const std::shared_ptr<CScenario>& scenario,
                                   const std::shared_ptr<CHOItemBase>& copy,
                                   const std::shared_ptr<CHierarchyObject>& callbackTarget,
                                   const std::string& callback)
{
    // False here means that nothing plays. A callback that cannot be connected also gives false,
    // but the scenario still plays in that case.
    if (!scenario || scenario->GetTrackCount() == 0 || !scenario->GetTrack(0))
        return false;
    bool result = true;
    // Connected before Play, so the callback is in place even for a scenario that ends at once.
    if (!callback.empty() && callbackTarget)
        result = scenario->ConnectTrigger("OnEnd", callbackTarget, callback);
    // Each track is aimed at the copy, which replaces the targets set in the source.
    // PlayItemFoundEffects therefore looks up and deletes the placeholder target before it calls
    // this.
    if (copy)
        for (unsigned i = 0; i < scenario->GetTrackCount(); ++i)
            if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
                track->SetTargetGuid(*copy->GetGuid());
    scenario->Play();
    return result;
}

float CHOEffects::CurvedFlightAmplitude(const vec2& start, const vec2& end)
{
    // The bend is a quarter of the distance, and its sign follows the horizontal direction. From
    // (0, 0) to (300, 400) the distance is 500, so the result is -125; the same way back gives
    // 125. A vertical flight takes the negative sign.
    const vec2 d{end.x - start.x, end.y - start.y};
    const float reach = 0.25f * d.Length();
    return d.x < 0.0f ? reach : -reach;
}

// ---- the base: the visuals of a find -------------------------------------------------------------------

bool CHOEffects::PlayItemFoundEffects(const std::shared_ptr<CHOItemBase>& item,
                                      const std::shared_ptr<CHierarchyObject>& callbackTarget,
                                      const std::string& callback, bool particlesOnHitmap)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CHierarchy> map = owner ? owner->GetOwner() : nullptr;
    // The result tells whether the found scenario played with its callback in place. The early
    // exits answer false, and no end event follows them.
    if (!owner || !item || !map)
        return false;
    const vec2 target = item->GetTargetPoint();
    // The inventory's own particles play at the label.
    if (std::shared_ptr<CParticleEffect2D> burst =
            CloneParticleEffect(Resolve(owner->m_InvItemFoundFX), owner)) {
        burst->SetWorldPosition(target);
        burst->SetAutoDelete(true);
        burst->Play();
    }
    // An item without its game is treated as a game that shows no effects.
    std::shared_ptr<CHOInstance> instance = item->GetInstance();
    if (!instance || !instance->ShowsItemEffectsOnCollect())
        return false;
    const bool fly = owner->m_ItemFlyToInventory;
    // A flying copy hangs under the inventory, where FinishAllEffects can find it and its points
    // are measured in the inventory's space. One that does not fly stays in the scene of the item.
    HierarchyObjectPtr parent = fly ? GetFoundItemsParent() : item->GetScene();
    if (!parent)
        return false;
    std::shared_ptr<CScenario> scenario = CloneScenario(Resolve(owner->m_ItemFoundScenario), parent);
    if (!scenario)
        return false;
    // The copy becomes a child of the scenario, so deleting the scenario takes the copy along and
    // one call cleans up both.
    std::shared_ptr<CHOItemBase> copy = CastByClassDescriptor<CHOItemBase>(map->Clone(item, scenario));
    if (!copy) {
        // A scenario that is not played never reaches the end that would remove it, so it is
        // deleted here.
        map->DeleteObject(scenario);
        return false;
    }
    // The copy is for show: it takes no input, belongs to no round and already stands as found and
    // collected, so it cannot be picked as a second item.
    copy->SetVisible(true);
    copy->SetNoInput(true);
    copy->SetInstance(nullptr);
    copy->SetFound(true);
    copy->SetInInventory(true);
    // The copy has a new parent, whose space can differ from that of the item's parent, so its
    // place is set again in world coordinates.
    copy->SetWorldPosition(item->GetWorldPosition());
    const vec2 end = InventoryPoint(*owner, target);
    if (fly) {
        if (owner->m_UseCurvedFlight) {
            const vec2 start = InventoryPoint(*owner, copy->GetWorldPosition());
            auto path = std::make_shared<CObject2DSinFlight>(CurvedFlightAmplitude(start, end), 1);
            // The flight takes as long as the scenario, so the copy arrives at the label about
            // when the scenario's end fires the callback.
            copy->StartFlight(start, end, scenario->ComputeDuration(), false, CObject2DFlight::kByTime, path);
            // The first track animated a placeholder in the editor; the flight moves the copy instead. Only
            // a placeholder inside the copy is deleted, never an object of the scene.
            std::shared_ptr<CTrack> first = scenario->GetTrackCount() > 0 ? scenario->GetTrack(0) : nullptr;
            HierarchyObjectPtr placeholder = first ? first->GetTarget() : nullptr;
            if (placeholder && placeholder != copy && placeholder->IsDescendantOf(scenario))
                map->DeleteObject(placeholder);
        } else {
            // Without the curve the scenario's first track moves the copy itself, so the last
            // point of that track is put on the label.
            SetScenarioTrackPoint(scenario, end, false);
        }
    }
    // Hidden this late because the copy is cloned from the item, and because the early exits above
    // must leave the item visible when no copy replaces it.
    item->SetVisible(false);
    const bool played = PlayFoundScenario(scenario, copy, callbackTarget, callback);
    if (!scenario->IsPlaying()) {
        // Nothing carries the copy (the scenario has no track): it would stay on the scene for ever over
        // the place of an item already found.
        map->DeleteObject(scenario);
    }
    // The trail and the flight scenario below are optional extras. Neither changes the result,
    // which stays that of the found scenario.
    if (std::shared_ptr<CParticleEffect2D> trail =
            CloneParticleEffect(Resolve(owner->m_FlyingItemParticle), parent)) {
        trail->MoveUp();
        if (particlesOnHitmap) {
            // The effect gets the item's hitmap, size and rotation, so it is put on the middle of
            // the item instead of its position. For an item 80 wide and 60 high that is the local
            // point (40, 30).
            const vec2 centre =
                item->LocalToWorld(vec2{item->GetWidth() * 0.5f, item->GetHeight() * 0.5f}, true);
            trail->SetWorldPosition(centre);
            trail->SetWorldRotation(item->GetWorldRotation());
            trail->SetLooped(false);
            trail->SetAutoDelete(true);
            trail->SetGenMap(item->GetHitmapFile());
            trail->SetGenMapSize(vec2{item->GetWidth(), item->GetHeight()});
        } else {
            trail->SetWorldPosition(item->GetWorldPosition());
            trail->SetLooped(false);
            trail->SetAutoDelete(true);
        }
        trail->Play();
    }
    if (std::shared_ptr<CScenario> flight =
            CloneScenario(Resolve(owner->m_ItemToInventoryFlightScenario), parent)) {
        // This scenario gets both ends set, the first point on the item and the last on the label,
        // while the found scenario above has at most its last point moved.
        SetScenarioTrackPoint(flight, InventoryPoint(*owner, item->GetWorldPosition()), true);
        SetScenarioTrackPoint(flight, end, false);
        flight->Play();
    }
    return played;
}

bool CHOEffects::PlayScenarioOnWidget(const std::shared_ptr<CScenario>& source,
                                      const std::shared_ptr<CWidget>& widget, const std::string& callback,
                                      bool instant)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    // False means that no copy plays, so no end event will come. UpdateItemDisplay relies on this
    // to run the callback itself.
    if (!widget || !owner || InEditor())
        return false;
    std::shared_ptr<CScenario> copy = CloneScenario(source, GetTempObjectsParent());
    if (!copy)
        return false;
    // Half the widget's size is turned into a world vector and added to its world position. With
    // an unscaled inventory, a widget at (100, 50) that is 40 by 20 has its centre at (120, 60).
    const vec2 half = owner->LocalVectorToWorld(vec2{widget->GetWidth() * 0.5f, widget->GetHeight() * 0.5f});
    const vec2 at = widget->GetWorldPosition();
    const vec2 centre = InventoryPoint(*owner, vec2{at.x + half.x, at.y + half.y});
    for (unsigned i = 0; i < copy->GetTrackCount(); ++i) {
        std::shared_ptr<CTrack> track = copy->GetTrack(i);
        if (!track)
            continue;
        // The first track acts on the widget itself. The other tracks keep their own targets,
        // which are brought to the widget below.
        if (i == 0) {
            track->SetTargetGuid(*widget->GetGuid());
            continue;
        }
        // All keys get the same point, so these tracks hold their objects on the widget's centre
        // instead of moving them away from it.
        for (unsigned k = 0; k < track->GetKeyCount(); ++k)
            track->SetKeyVec2(k, centre);
        if (std::shared_ptr<CHierarchyObject2D> object =
                CastByClassDescriptor<CHierarchyObject2D>(track->GetTarget())) {
            // The object takes the widget's width, so whatever it draws spans a short name and a
            // long one alike.
            object->SetWidth(widget->GetWidth());
            object->SetPosition(centre);
        }
    }
    // CloneScenario switched auto delete on, but what this copy shows has to outlast its end, such
    // as the line through a found name. The copy stays in the temporary container until
    // ClearTempObjects removes it.
    copy->SetAutoDelete(false);
    if (!callback.empty())
        copy->ConnectTrigger("OnEnd", owner, callback);
    copy->Play();
    // An instant copy is started and ended in one go, so the widget takes its end state without
    // visible motion.
    if (instant)
        copy->FinishFlight();
    return true;
}

// ---- the base: the image hint --------------------------------------------------------------------------

bool CHOEffects::CanShowImageHint() const
{
    // Without a hint panel the answer is false, and EnableLabelHover then leaves the labels
    // without input.
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner || !Resolve(owner->m_ImageHintPanel))
        return false;
    // The game the inventory runs; it is taken as running from its start on, as the labels are laid out
    // (and take their hover) before the game marks itself running.
    std::shared_ptr<CHOInstance> instance = owner->GetCurrentInstance();
    if (!instance)
        return false;
    // A hidden-object minigame shown over the scene covers the labels' items.
    return !instance->IsHoSceneCovered();
}

void CHOEffects::ShowLabelBackground(bool show, const std::shared_ptr<CWidget>& label)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CPanel> background = owner ? Resolve(owner->m_ImageHintLabelBackground) : nullptr;
    if (!background)
        return;
    // Without a label just the visibility changes, which is how the background is hidden.
    if (label) {
        background->SetWidth(label->GetWidth());
        background->SetHeight(label->GetHeight());
        const vec2 at = label->GetWorldPosition();
        const vec2 pivot = label->GetPivot();
        // The label's position is that of its pivot, so taking the pivot off gives the corner and
        // half the size then leads to the centre. A label at (200, 100) with pivot (10, 10) and
        // size 80 by 20 gives (230, 100).
        background->SetWorldPosition(
            vec2{at.x - pivot.x + label->GetWidth() * 0.5f, at.y - pivot.y + label->GetHeight() * 0.5f});
        // The background covers the area of the label, so if it took input it could catch the
        // mouse in place of the label.
        background->SetNoInput(true);
    }
    background->SetVisible(show);
}

void CHOEffects::ShowImageHint(bool show, const std::shared_ptr<CHOItemBase>& item,
                               const std::shared_ptr<CWidget>& label)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CPanel> panel = owner ? Resolve(owner->m_ImageHintPanel) : nullptr;
    if (!panel)
        return;
    // Without an item the panel keeps its picture and place and just its visibility changes, as
    // when the timer hides it.
    if (item) {
        const vec2 size = owner->m_ImageHintPanelSize;
        const float w = item->GetWidth(), h = item->GetHeight();
        // An item without a size keeps the panel's own size: its aspect ratio is not known.
        if (w > 0.0f && h > 0.0f) {
            // The longer side takes the panel's size and the other follows the item's proportions.
            // With a panel size of (100, 100), an item of 200 by 50 gives 100 by 25 and one of 50
            // by 200 gives 25 by 100. A square item goes by the height.
            if (h < w) {
                panel->SetWidth(size.x);
                panel->SetHeight(size.x * h / w);
            } else {
                panel->SetHeight(size.y);
                panel->SetWidth(size.y * w / h);
            }
        }
        panel->SetTextureName(item->m_HintImage.empty() ? item->GetTextureName() : item->m_HintImage);
        panel->SetColor(owner->m_ImageHintPanelColor);
        panel->SetWorldPosition(item->GetWorldPosition());
    }
    panel->SetVisible(show);
    ShowLabelBackground(show, label);
}

void CHOEffects::OnLabelMouseEnter(const SEventCallInfo& info)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner || !info.sender)
        return;
    for (const std::weak_ptr<CHOItemBase>& entry : owner->GetItems()) {
        std::shared_ptr<CHOItemBase> item = entry.lock();
        std::shared_ptr<CWidget> label = item ? item->GetLabel() : nullptr;
        // The sender is matched by address. Items of one name share a label, so the first of them
        // in the inventory's list supplies the picture.
        if (!label || static_cast<CRttiClass*>(label.get()) != info.sender.get())
            continue;
        ShowImageHint(true, item, label);
        // Stops a countdown that is still running, which would otherwise hide the hint just shown.
        m_imageHintTimeLeft = 0.0f;
        return;
    }
}

void CHOEffects::UpdateImageHintTimer(float seconds)
{
    // Zero means that no countdown runs, so a hint shown by a hover is not hidden from here.
    if (m_imageHintTimeLeft <= 0.0f)
        return;
    m_imageHintTimeLeft -= seconds;
    // The hint is hidden once, in the step that uses up the time: with 0.5 left, a step of 0.6
    // hides it and the time goes back to zero.
    if (m_imageHintTimeLeft <= 0.0f) {
        ShowImageHint(false, nullptr, nullptr);
        m_imageHintTimeLeft = 0.0f;
    }
}

// ---- the base: ending effects early --------------------------------------------------------------------

bool CHOEffects::FinishScenariosUnder(const std::shared_ptr<CHierarchyObject>& node)
{
    if (!node)
        return false;
    // The scenarios are collected before one is ended, because an end can run callbacks and delete
    // objects, which would change the tree during the walk. The shared pointers keep each scenario
    // alive until its turn.
    std::vector<std::shared_ptr<CScenario>> scenarios;
    std::vector<HierarchyObjectPtr> stack{node};
    while (!stack.empty()) {
        HierarchyObjectPtr at = stack.back();
        stack.pop_back();
        if (std::shared_ptr<CScenario> scenario = CastByClassDescriptor<CScenario>(at))
            scenarios.push_back(scenario);
        // Children are pushed last first, so they come off the stack in tree order: A, B, C are
        // pushed as C, B, A.
        for (unsigned i = at->GetChildCount(); i-- > 0;)
            stack.push_back(at->GetChildObject(i));
    }
    bool anyPlaying = false;
    for (const std::shared_ptr<CScenario>& scenario : scenarios) {
        // Asked at each scenario's turn and not while collecting, since the end of an earlier one
        // may have stopped this one.
        if (!scenario->IsPlaying())
            continue;
        anyPlaying = true;
        scenario->FinishFlight();
    }
    // FinishAllEffects uses the answer to decide whether another round is needed.
    return anyPlaying;
}

void CHOEffects::ClearTempObjects()
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CHierarchy> map = owner ? owner->GetOwner() : nullptr;
    if (!map || map->IsEditorMode())
        return;
    // FindChild is used instead of GetContainer, so no container is created just to be emptied.
    HierarchyObjectPtr temp = owner->FindChild(kTempObjectsParent);
    if (!temp)
        return;
    // Scenarios are ended before they are deleted so that their end callbacks still run. A find
    // whose label is still being struck out would otherwise lose its callback with the copy.
    FinishScenariosUnder(temp);
    while (temp->GetChildCount() > 0) {
        const unsigned before = temp->GetChildCount();
        map->DeleteObject(temp->GetChildObject(0));
        // Leaves the loop when a deletion did not lower the child count, as it would then go on
        // forever with the same first child.
        if (temp->GetChildCount() >= before)
            break;
    }
}

void CHOEffects::FinishAllEffects()
{
    // The flag is shared by all inventories, so a nested call for another inventory's effects also
    // returns at once.
    if (s_finishingAllEffects)
        return;
    s_finishingAllEffects = true;
    // An end can start new effects: the callback of a finished flight may refresh the labels,
    // which starts scenarios in the temporary container. The rounds go on until no found-item
    // scenario was playing, so the last round has also cleared the label copies.
    for (int round = 0; round < kMaxFinishRounds; ++round) {
        ClearTempObjects();
        if (!FinishScenariosUnder(GetOwner() ? GetOwner()->FindChild(kFoundItemsParent) : nullptr))
            break;
    }
    s_finishingAllEffects = false;
}

void CHOEffects::FinishMiniInventoryEffects(const std::shared_ptr<CHOInventory>& inventory)
{
    // Effects are cut short here for an active mini inventory whose round is not yet completed; in
    // other cases they run out at their own pace.
    if (!inventory || !inventory->IsMini() || !inventory->IsActive())
        return;
    std::shared_ptr<CHOInstance> instance = inventory->GetCurrentInstance();
    if (!instance || instance->IsCompleted(false))
        return;
    if (std::shared_ptr<CHOEffects> effects = inventory->GetEffects())
        effects->FinishAllEffects();
}

// The base has nothing to put away after a round; the frog display hides its elements here.
void CHOEffects::OnInstanceFinished(const HOItemList&) {}

// ---- the layout ----------------------------------------------------------------------------------------

namespace {

// No two boxes stand on the same place.
bool LabelBoxesHaveOwnPlaces(const std::vector<SLabelBox*>& boxes)
{
    // The comparison is exact, so boxes a fraction of a unit apart count as having their own
    // places. A single box passes as well.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i]->position.x == boxes[j]->position.x && boxes[i]->position.y == boxes[j]->position.y)
                return false;
    return true;
}

} // namespace

// Fills columns from top to bottom and writes the places into the boxes. The list of pointers is a
// copy, so sorting it leaves the caller's order alone. False means that no box was touched: either
// there were none, or the old logic keeps them where they are.
bool LayoutLabelBoxes(std::vector<SLabelBox*> boxes, const SLabelLayoutSettings& s)
{
    const int n = int(boxes.size());
    if (n == 0)
        return false;
    // With the widest first, the first box of each column is also its widest and sets the column's
    // width. The stable sort keeps boxes of equal width in their given order.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const SLabelBox* a, const SLabelBox* b) { return a->width > b->width; });
    long long sumW = 0;
    for (const SLabelBox* box : boxes)
        sumW += (long long)box->width;
    const float avgW = float(sumW) / float(n);
    // The average width gives the starting number of columns: an area of 600 and an average of 150
    // allow 4. It is then capped by the number of boxes and by maxColumns. An average of zero
    // gives no columns here and ends in the single-column case below.
    int columns0 = avgW > 0.0f ? int(s.areaWidth / avgW) : 0;
    columns0 = std::min(columns0, n);
    columns0 = std::min<long long>(columns0, (long long)s.maxColumns);
    // One height serves for all lines, so the boxes are taken to be equally high.
    const float lineH = boxes.front()->height;
    // Box k * rows is the first of column k: with 3 rows the columns start at boxes 0, 3 and 6.
    // Columns that would start past the last box add nothing.
    auto columnSum = [&](int c, int rows) {
        float sum = 0.0f;
        for (int k = 0; k < c && k * rows < n; ++k)
            sum += boxes[size_t(k * rows)]->width;
        return sum;
    };
    int columns = 0, rows = 0;
    float colW = 0.0f, gap = 0.0f;
    bool fitted = false;
    for (int pass = 0; pass <= columns0 + 1 && !fitted; ++pass)
        for (int c = columns0; c >= 1 && !fitted; --c) {
            // Pass 0 takes column counts that divide the boxes evenly, and each later pass allows
            // one more empty place. For 10 boxes, 5 columns pass at once, while 4 columns leave
            // two places empty and have to wait for pass 2. Within a pass, more columns are tried
            // first.
            const bool candidate = n % c == 0 || (pass >= 1 && (c - pass) % c <= n % c);
            if (!candidate)
                continue;
            // Rounds up, so 10 boxes in 4 columns take 3 rows.
            const int r = (n + c - 1) / c;
            const float w = columnSum(c, r);
            const float avgCol = w / float(c);
            // The width must hold the columns with the least spacing between them, and the height
            // must hold the rows at the smallest line spacing. With a line height of 20 and
            // minLine 0.2, five rows need 24 * 5 = 120.
            if (w < s.areaWidth && w + s.spacing * avgCol * float(c - 1) < s.areaWidth &&
                (lineH + lineH * s.minLine) * float(r) <= s.areaHeight) {
                fitted = true;
                columns = c;
                rows = r;
                colW = w;
                // The free width is shared out by the number of columns, but the gap never falls
                // below the least spacing. An area of 600 with three columns adding up to 450
                // gives 150 / 3 = 50, against 15 for a spacing of 0.1.
                gap = std::max((s.areaWidth - w) / float(c), s.spacing * avgCol);
            }
        }
    float x = 0.0f;
    if (fitted) {
        // Centres the whole block. With the gap of 50 above, the columns take 2 * 50 + 450 = 550
        // of 600, which leaves 25 on the left.
        x = (s.areaWidth - (float(columns - 1) * gap + colW)) * 0.5f;
    } else {
        // The old logic leaves the labels where they are, as long as each has a place of its own: labels
        // made for the list all start on one spot, and left there they would lie on one another.
        if (s.oldLogic && LabelBoxesHaveOwnPlaces(boxes))
            return false;
        if (columns0 >= 2) {
            columns = columns0;
            rows = (n + columns - 1) / columns;
            // The pitch is measured from the first label of the last column; with a short last column that
            // index may lie past the labels, so it is kept on the last label.
            const int index = std::min((columns - 1) * rows, n - 1);
            gap = (s.areaWidth - boxes[size_t(index)]->width) / float(columns - 1) - s.spacing;
        } else {
            // One column, also for labels wider on average than the whole area.
            columns = 1;
            rows = n;
            gap = 0.0f;
        }
    }
    // Starts from the widest line spacing and shrinks it to fit the area. With a height of 100, 5
    // rows, a line height of 18 and maxLine 0.5, the gap of 9 needs 135, so it becomes 100 / 5 -
    // 18 = 2.
    float lineGap = lineH * s.maxLine;
    if ((lineH + lineGap) * float(rows) > s.areaHeight)
        lineGap = s.areaHeight / float(rows) - lineH;
    // Centres the rows vertically: with those numbers they take 5 * 18 + 4 * 2 = 98 of 100, so the
    // first starts at 1.
    const float y0 = (s.areaHeight - (float(rows) * lineH + float(rows - 1) * lineGap)) * 0.5f;
    for (int column = 0; column < columns; ++column) {
        const int first = column * rows;
        // Rounding the rows up can leave the last column empty. Five boxes in 4 columns take 2
        // rows, so column 3 would start at box 6.
        if (first >= n)
            break;
        const float width = boxes[size_t(first)]->width;
        for (int row = 0; row < rows; ++row) {
            const int k = first + row;
            if (k >= n)
                break;
            SLabelBox* box = boxes[size_t(k)];
            // The column's width is passed along for each box, but LayoutLabels applies it just to
            // boxes marked as widened.
            box->widened = s.centre;
            box->newWidth = width;
            box->position = vec2{RoundPlace(x), RoundPlace((lineGap + lineH) * float(row) + y0)};
            box->placed = true;
        }
        // A fitted gap is the space between two columns, so the width is added to it. In the other
        // case the gap is already the step from one left edge to the next.
        x += fitted ? width + gap : gap;
    }
    return true;
}

// ---- labels --------------------------------------------------------------------------------------------

std::shared_ptr<CWidget> CHOStdEffects::GetLabelsContainer() const
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner)
        return nullptr;
    // UpdateItemDisplay searches for labels and creates them under this same widget, which is what
    // lets it find its labels again on the next update.
    if (std::shared_ptr<CWidget> area = CastByClassDescriptor<CWidget>(owner->GetLabelsArea()))
        return area;
    return owner;
}

void CHOStdEffects::EnableLabelHover(const std::shared_ptr<CLabel>& label)
{
    // Labels come here without input, so they stay deaf to the mouse when no hint could be shown.
    if (!label || !CanShowImageHint())
        return;
    label->SetNoInput(false);
    ConnectLabelHover(label);
}

void CHOStdEffects::ConnectLabelHover(const std::shared_ptr<CLabel>& label)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!label || !owner)
        return;
    // Labels are reused from update to update, so the old connections are dropped first; otherwise
    // they would pile up and one hover would call the handler several times.
    label->RemoveTrigger("OnMouseEnter");
    label->RemoveTrigger("OnMouseLeave");
    label->ConnectTrigger("OnMouseEnter", owner, "OnHoItemLabelMouseEnter");
    label->ConnectTrigger("OnMouseLeave", owner, "OnHoItemLabelMouseLeave");
}

void CHOStdEffects::UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                                      const SHOLabelStyle& style, const std::string& callback)
{
    // Rebuilds the whole list: one label per name, then the layout, then the scenarios of
    // completed and deactivated labels. The item in found is the one whose find caused the update,
    // or empty for a plain refresh. Its callback is handed to a scenario's end or, failing that,
    // run at the bottom.
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CWidget> container = GetLabelsContainer();
    std::shared_ptr<CHierarchy> map = container ? container->GetOwner() : nullptr;
    if (!owner || !container || !map)
        return;
    std::vector<std::shared_ptr<CLabel>> existing;
    if (std::shared_ptr<CHierarchyObjectCollection> all =
            container->FindObjectsOfClass(CLabel::GetStaticClass()))
        for (uint32_t i = 0; i < all->Count(); ++i)
            if (std::shared_ptr<CLabel> label = CastByClassDescriptor<CLabel>(all->GetObjectAt(i)))
                existing.push_back(label);
    ShowLabelBackground(false, nullptr);
    // The copies of the last update have tracks aimed at the labels, so they are ended and removed
    // before those labels are reused or deleted.
    ClearTempObjects();
    size_t taken = 0;
    std::vector<std::shared_ptr<CLabel>> labels, completed, deactivated;
    std::shared_ptr<CLabel> foundLabel;
    std::vector<std::string> texts;
    std::vector<std::string> names;
    for (size_t j = 0; j < items.size(); ++j) {
        std::shared_ptr<CHOItemBase> item = items[j].lock();
        if (!item)
            continue;
        const std::string name = LabelNameOf(*item);
        // The first item of a name deals with the whole group, so later ones are skipped: apple,
        // key, apple makes two labels, and the apple label counts to 2.
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        names.push_back(name);
        std::shared_ptr<CLabel> label;
        if (taken < existing.size())
            label = existing[taken++];
        else
            label =
                CastByClassDescriptor<CLabel>(map->CreateObjectByClassName("mojLabel", "CLabel", container));
        if (!label)
            continue;
        // A reused label may still have the input and alignment of the last update, so both are
        // set back before the hover and the layout decide on them again.
        label->SetNoInput(true);
        label->SetHorizontalAlign(0);
        int total = 0, open = 0;
        bool foundHere = false, someUnfound = false, someDeactivated = false;
        // Starting at j is enough, as an earlier item of this name would have handled the group at
        // its own turn.
        for (size_t k = j; k < items.size(); ++k) {
            std::shared_ptr<CHOItemBase> other = items[k].lock();
            if (!other || LabelNameOf(*other) != name)
                continue;
            if (std::shared_ptr<CHOItem> labelled = CastByClassDescriptor<CHOItem>(other))
                labelled->SetLabelWidget(label);
            ++total;
            // An item that is found but not yet in the inventory still counts as open, so the
            // label changes its colour and count when the item is collected and not when it is
            // clicked.
            if (!(other->IsFound() && other->IsInInventory()))
                ++open;
            if (!other->IsFound())
                someUnfound = true;
            if (!other->IsItemActive() && !other->IsFound())
                someDeactivated = true;
            if (other == found)
                foundHere = true;
        }
        if (someUnfound)
            EnableLabelHover(label);
        if (someDeactivated)
            deactivated.push_back(label);
        const std::string shown = name.empty() ? std::string(kNoName) : name;
        label->SetFontName(style.font);
        if (open >= 1) {
            label->SetColor(style.notFound);
        } else {
            if (style.changeFoundColor)
                label->SetColor(style.found);
            if (found && foundHere) {
                // The label this find completed goes to the front, so its scenario is started
                // before those of older labels.
                completed.insert(completed.begin(), label);
                foundLabel = label;
            } else {
                completed.push_back(label);
            }
        }
        std::string kept;
        if (total == 1) {
            kept = shown;
            label->SetTextKey(shown);
        } else {
            const std::string translated = TranslateLabelName(shown);
            kept = translated + " " + std::to_string(total - open) + "/" + std::to_string(total);
            // A group is measured with 0/0 in place of its real count, which is set after the
            // layout. The measured width thus stays the same as the count goes from 1/3 to 2/3,
            // and the columns do not shift.
            label->SetText(translated + " 0/0");
        }
        labels.push_back(label);
        texts.push_back(kept);
        // The layout reads the label's size, so the new font and text have to take effect before
        // it.
        label->RefreshText();
    }
    // With fewer names than last time some old labels find no use. They are deleted, or they would
    // keep showing names that are no longer listed.
    for (size_t i = taken; i < existing.size(); ++i)
        map->DeleteObject(existing[i]);
    LayoutLabels(labels);
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->SetTextKey(texts[i]);
    // The label the find completed plays the found scenario (striking its name out); labels completed
    // before jump to its end. Only the found item's own label plays it, so a find that leaves its name open
    // does not replay the scenario of an older label.
    std::shared_ptr<CScenario> struck = Resolve(owner->m_InvItemFoundScenario);
    bool callbackCarried = false;
    for (const std::shared_ptr<CLabel>& label : completed) {
        const bool playing = found && label == foundLabel;
        // An older label gets an empty callback, so jumping to its end does not count a find
        // again. The callback counts as carried just when the found label's own copy was started.
        const bool played = PlayScenarioOnWidget(struck, label, playing ? callback : std::string(), !playing);
        callbackCarried = callbackCarried || (playing && played);
    }
    if (found)
        owner->PlayMechanicsSound("HO_Erasing");
    std::shared_ptr<CScenario> dimmed = Resolve(owner->m_DeactivatedLabelScenario);
    for (const std::shared_ptr<CLabel>& label : deactivated)
        PlayScenarioOnWidget(dimmed, label, std::string(), true);
    // Without a scenario to end, the callback runs now, so the find is still counted.
    if (found && !callbackCarried)
        CallInventoryFunction(owner, callback);
}

void CHOStdEffects::LayoutLabels(const std::vector<std::shared_ptr<CLabel>>& labels)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    SLabelLayoutSettings settings;
    if (owner) {
        const vec2 area = owner->GetLabelsAreaSize();
        settings.areaWidth = area.x;
        settings.areaHeight = area.y;
        settings.maxColumns = owner->GetMaxLabelColumns();
        settings.spacing = owner->GetItemNameSpacing();
        settings.minLine = owner->GetMinLineSpacing();
        settings.maxLine = owner->GetMaxLineSpacing();
        settings.centre = owner->CentersLabels();
        settings.oldLogic = owner->UsesOldLogic();
    }
    // Sized once before pointers into it are taken, because a vector that grows could move its
    // boxes and leave the pointers dangling.
    std::vector<SLabelBox> boxes(labels.size());
    std::vector<SLabelBox*> order;
    for (size_t i = 0; i < labels.size(); ++i) {
        boxes[i].width = labels[i]->GetWidth();
        boxes[i].height = labels[i]->GetHeight();
        boxes[i].position = labels[i]->GetPosition();
        order.push_back(&boxes[i]);
    }
    if (!LayoutLabelBoxes(order, settings))
        return;
    // The layout sorted the pointers and not the boxes, so boxes[i] still belongs to labels[i].
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!boxes[i].placed)
            continue;
        if (boxes[i].widened) {
            labels[i]->SetWidth(boxes[i].newWidth);
            labels[i]->SetHorizontalAlign(2);
        } else {
            labels[i]->SetHorizontalAlign(0);
        }
        labels[i]->SetPosition(boxes[i].position);
    }
}

// ---- frog elements -------------------------------------------------------------------------------------

namespace {

// An element is complete when each of its items is found and in the inventory (one without items is).
bool IsElementComplete(const CFrogElement& element)
{
    // An empty member also keeps the element incomplete.
    for (const std::shared_ptr<CFrogItem>& member : element.GetItems())
        if (!member || !member->IsFound() || !member->IsInInventory())
            return false;
    return true;
}

constexpr float kFrogCompletedFadeSeconds = 1.5f;

} // namespace

void CHOFrogEffects::UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                                       const SHOLabelStyle&, const std::string& callback)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner)
        return;
    // Works on two levels: icons in incomplete elements show their own finds, while a complete
    // element is shown through its picture. The elements are gathered and laid out first, because
    // the scenarios take their points from where the icons stand.
    ShowLabelBackground(false, nullptr);
    ClearTempObjects();
    std::vector<std::shared_ptr<CFrogElement>> elements;
    std::shared_ptr<CFrogElement> foundElement;
    for (const std::weak_ptr<CHOItemBase>& entry : items) {
        std::shared_ptr<CFrogItem> frog = CastByClassDescriptor<CFrogItem>(entry.lock());
        std::shared_ptr<CFrogElement> element = frog ? frog->GetFrogElement() : nullptr;
        if (!element)
            continue;
        // Several items share one element, so it is listed once, at the place of its first item.
        if (std::find(elements.begin(), elements.end(), element) == elements.end())
            elements.push_back(element);
        if (frog == found)
            foundElement = element;
    }
    LayoutFrogElements(elements);
    bool callbackCarried = false;
    std::shared_ptr<CScenario> foundScenario = Resolve(owner->m_InvItemFoundScenario);
    std::shared_ptr<CScenario> dimmed = Resolve(owner->m_DeactivatedLabelScenario);
    for (const std::weak_ptr<CHOItemBase>& entry : items) {
        std::shared_ptr<CFrogItem> frog = CastByClassDescriptor<CFrogItem>(entry.lock());
        if (!frog)
            continue;
        std::shared_ptr<CFrogElement> element = frog->GetFrogElement();
        // The icons of a complete element are left to PlayFrogElementCompleted below, so they do
        // not play two displays at once.
        if (element && IsElementComplete(*element))
            continue;
        std::shared_ptr<CWidget> icon = frog->GetLabel();
        if (frog->IsFound() && frog->IsInInventory()) {
            const bool playing = found && frog == found;
            const bool played =
                PlayScenarioOnWidget(foundScenario, icon, playing ? callback : std::string(), !playing);
            // An empty callback does not count as carried, as no end event would be connected for
            // it.
            callbackCarried = callbackCarried || (playing && played && !callback.empty());
        }
        if (!frog->IsItemActive())
            PlayScenarioOnWidget(dimmed, icon, std::string(), true);
    }
    for (const std::shared_ptr<CFrogElement>& element : elements) {
        if (IsElementComplete(*element)) {
            // The element this find belongs to plays at normal speed with the callback; elements
            // completed before take their end state at once.
            const bool instant = !(found && element == foundElement);
            const bool carried = PlayFrogElementCompleted(element, instant, callback);
            callbackCarried = callbackCarried || (!instant && carried);
        } else {
            HideFrogElementPanel(element);
        }
    }
    // The find is counted once its display has played; when nothing carried the callback (no scenario,
    // no completed picture to fade in), it runs now, or the game could never finish.
    if (found && !callbackCarried)
        CallInventoryFunction(owner, callback);
}

void CHOFrogEffects::OnInstanceFinished(const HOItemList& items)
{
    for (const std::weak_ptr<CHOItemBase>& entry : items) {
        std::shared_ptr<CFrogItem> frog = CastByClassDescriptor<CFrogItem>(entry.lock());
        // Items of one element hide it repeatedly, with the same result.
        if (std::shared_ptr<CFrogElement> element = frog ? frog->GetFrogElement() : nullptr)
            element->SetVisible(false);
    }
}

void CHOFrogEffects::LayoutFrogElements(const std::vector<std::shared_ptr<CFrogElement>>& elements)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner || elements.empty())
        return;
    // Without a labels area the row lies in the inventory itself, measured by its size.
    std::shared_ptr<CHierarchyObject2D> area = owner->GetLabelsArea();
    if (!area)
        area = owner;
    const vec2 size = owner->GetLabelsAreaSize();
    const float n = float(elements.size());
    float sumW = 0.0f;
    for (const std::shared_ptr<CFrogElement>& element : elements)
        sumW += element->GetWidth();
    const float free = (size.x - sumW) / n;
    // The free width is divided by the number of elements and not by the gaps between them, which
    // leaves margins at the sides. Three elements of 100 in a width of 600 get a gap of 100, and
    // the row starts at 50. When space is short, the gap falls back to a share of the average
    // width.
    const float gap = std::max(free, (sumW / n) * owner->GetItemNameSpacing());
    float x = (size.x - (sumW + gap * (n - 1.0f))) * 0.5f;
    const float y = size.y * 0.5f;
    const vec2 areaPivot = area->GetPivot();
    for (const std::shared_ptr<CFrogElement>& element : elements) {
        if (element->GetParentObject() != area)
            element->Reparent(area, false);
        const vec2 pivot = element->GetPivot();
        // Here x is the left edge and y the middle line, while a position runs from the area's
        // pivot to the element's own. An element of 100 by 40 with pivot (50, 20), at x = 50 and y
        // = 100 in an area with a zero pivot, is set to (100, 100).
        element->SetPosition(
            vec2{x + pivot.x - areaPivot.x, y - element->GetHeight() * 0.5f + pivot.y - areaPivot.y});
        x += element->GetWidth() + gap;
    }
}

bool CHOFrogEffects::PlayFrogElementCompleted(const std::shared_ptr<CFrogElement>& element, bool instant,
                                              const std::string& callback)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    // Moves or fades the icons away, then brings in the completed picture. True means that a
    // callback was passed on with the picture, so an instant display answers false.
    if (!owner || !element)
        return false;
    const float seconds = instant ? 0.0f : kFrogCompletedFadeSeconds;
    std::shared_ptr<CPanel> panel = element->m_CompletedImage.Lock();
    if (std::shared_ptr<CScenario> fly = Resolve(owner->m_FrogItemFlyScenario)) {
        const vec2 target = panel ? panel->GetWorldPosition() : element->GetWorldPosition();
        for (const std::shared_ptr<CFrogItem>& member : element->GetItems()) {
            std::shared_ptr<CWidget> icon = member ? member->GetLabel() : nullptr;
            if (!icon)
                continue;
            std::shared_ptr<CScenario> copy = CloneScenario(fly, GetTempObjectsParent());
            if (!copy)
                continue;
            for (unsigned i = 0; i < copy->GetTrackCount(); ++i)
                if (std::shared_ptr<CTrack> track = copy->GetTrack(i))
                    track->SetTargetGuid(*icon->GetGuid());
            // The icon's position is measured in its parent, so the target is brought there by
            // taking off the parent's world position. With the parent at (300, 100) and the
            // picture at (400, 150), the end point is (100, 50).
            vec2 home{0.0f, 0.0f};
            if (std::shared_ptr<CHierarchyObject2D> parent = icon->GetParent2D())
                home = parent->GetWorldPosition();
            SetScenarioTrackPoint(copy, icon->GetPosition(), true);
            SetScenarioTrackPoint(copy, vec2{target.x - home.x, target.y - home.y}, false);
            copy->Play();
            // An element completed before shows its end state at once.
            if (instant)
                copy->FinishFlight();
        }
    } else {
        // Without a fly scenario the icons fade out where they stand, with no callback, as that
        // belongs to the picture.
        for (const std::shared_ptr<CFrogItem>& member : element->GetItems())
            FadeWidget(member ? member->GetLabel() : nullptr, false, seconds, std::string());
    }
    // Without a picture there is nothing to carry the callback, and false makes UpdateItemDisplay
    // run it.
    if (!panel)
        return false;
    const std::string name = instant ? std::string() : callback;
    std::shared_ptr<CScenario> completed = Resolve(owner->m_FrogCompletedScenario);
    // The fade steps in when no scenario could be started, so the callback is given to one of the
    // two and not to both.
    if (!PlayScenarioOnWidget(completed, panel, name, instant))
        FadeWidget(panel, true, seconds, name);
    // Shown after the fade is set up, because FadeWidget starts from transparent just for a widget
    // that is not visible. Shown earlier, the picture would begin with whatever alpha it had.
    panel->SetVisible(true);
    return !name.empty();
}

void CHOFrogEffects::HideFrogElementPanel(const std::shared_ptr<CFrogElement>& element)
{
    // Needed when an element that was complete is open again, as its picture would otherwise stay
    // over the icons.
    if (std::shared_ptr<CPanel> panel = element ? element->m_CompletedImage.Lock() : nullptr)
        panel->SetVisible(false);
}

void CHOFrogEffects::FadeWidget(const std::shared_ptr<CWidget>& widget, bool fadeIn, float seconds,
                                const std::string& callback)
{
    if (!widget)
        return;
    // Connected once however often the widget fades (a game played again fades its elements again).
    if (std::shared_ptr<CHOInventory> owner = GetOwner(); owner && !callback.empty())
        widget->ConnectTriggerOnce(fadeIn ? "OnFadeInFinished" : "OnFadeOutFinished", owner, callback);
    if (!fadeIn) {
        widget->FadeOut(seconds);
        return;
    }
    color c = widget->GetColor();
    if (callback.empty() && seconds <= 0.0f) {
        // A picture shown again at once takes the end of the fade without its end event: the event would
        // run the callback an earlier fade of the widget connected, and count that find a second time.
        c.a = 1.0f;
        widget->SetColor(c);
        return;
    }
    // A widget already on the screen fades from its present alpha, so it does not blink out first.
    if (!widget->IsVisibleInTree()) {
        c.a = 0.0f;
        widget->SetColor(c);
    }
    // Reached for a fade of zero seconds too if it has a callback, since the callback hangs on the
    // end event of the fade.
    widget->FadeIn(seconds);
}

} // namespace Tovik
