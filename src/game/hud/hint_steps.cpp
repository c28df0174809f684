// The game's side of the automatic play-through: each record kind carried out the way the player would
// take that step (a pick-up or a click as a click, an item used by its target, switchers switching, the
// open zoom closed, the game map's travel step, an item instance used or picked, an item taken out of a
// box as a click on it), and the open chat or dialog, the objects that open one and those whose calls of a
// story step the hint cannot read, told of when a run stops short.
#include "game/hud/hint_steps.h"

#include "game/hud/hint_search.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "game/items/item_actions.h"
#include "game/items/item_box.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "game/scene/chat.h"
#include "game/scene/chat_panel.h"
#include "game/scene/game_map.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/action_logic.h"
#include "logic/actions/custom_actions.h"
#include "reflection/class_field.h"
#include "reflection/function_def.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Tovik {

namespace {

bool ClickAsPlayer(const std::shared_ptr<CWidget>& widget)
{
    if (!widget)
        return false;
    const vec2 origin{};
    widget->HandleMouseClick(CWidget::kClickLeft, &origin);
    return true;
}

// The objects a record names, in the order of its members.
std::vector<std::shared_ptr<CHierarchyObject>> NamedObjects(const SHintData& r)
{
    return {r.item,       r.itemInstance, r.pickUpObject, r.target,       r.minigame,
            r.hoInstance, r.hoObject,     r.gameMap,      r.zoomSwitcher, r.hierarchySwitcher};
}

// The dialog on top of those shown over the map, for a log line: its name, its class and that map.
std::string DescribeTopDialog(const std::shared_ptr<CHierarchy>& map)
{
    HierarchyObjectPtr top = map ? map->GetTopDialog() : nullptr;
    if (!top)
        return std::string();
    return "the dialog '" + top->GetName() + "' (" + top->GetClassName() + ") shown over " + map->GetName();
}

// The object whose list holds the action: the nearest one above it that is neither a plain list nor an
// action (an action's own "Actions" list nests further actions).
HierarchyObjectPtr ListOwner(const HierarchyObjectPtr& action)
{
    HierarchyObjectPtr owner = action ? action->GetParentObject() : nullptr;
    while (owner && owner->GetParentObject() &&
           (owner->GetClassName() == "CHierarchyObject" || owner->IsKindOf(CActionLogic::GetStaticClass())))
        owner = owner->GetParentObject();
    return owner;
}

// A widget hidden by its own "Visible" flag (an element the story took away, as an answer that hides what
// asked it), whose lists no player reaches; one hidden only with what holds it (a closed zoom) is not.
bool IsHiddenByItsOwnFlag(const HierarchyObjectPtr& object)
{
    auto widget = CastByClassDescriptor<CWidget>(object);
    return widget && !widget->IsVisible();
}

// An action of the owner's "OnFirstEnter" list once the owner's place was entered: the list ran then and
// runs no more, so what the action opens is no step left, unless the question it asked there still waits for
// the player's answer (asked again at the next enter).
bool RanInAFirstEnterList(const HierarchyObjectPtr& object, const CActionLogic& action,
                          const HierarchyObjectPtr& owner)
{
    HierarchyObjectPtr list = object;
    while (list && list->GetParentObject() != owner)
        list = list->GetParentObject();
    std::shared_ptr<CHierarchy> place = owner->GetOwner();
    return list && list != object && list->GetName() == "OnFirstEnter" &&
           CastByClassDescriptor<CLogicObject>(owner) && place && place->WasEntered() &&
           !action.IsAwaitingAnswer();
}

// Each object of the maps, not hidden by its own flag, whose list holds an action that opens a chat (chats)
// or a dialog (not chats), with the name of what that action opens ("'owner' opens 'target'", each pair
// once), after the lead ("the run opens no chat: "); empty for none. A first enter's list that has run, and
// whose question was answered, is left out.
std::string DescribeOpeners(const std::vector<std::shared_ptr<CHierarchy>>& maps, bool chats,
                            const char* lead)
{
    std::string out;
    std::set<std::pair<const CHierarchyObject*, const CHierarchyObject*>> named;
    for (const std::shared_ptr<CHierarchy>& map : maps) {
        std::shared_ptr<CHierarchyObjectCollection> actions =
            map && map->HasRoot() ? map->FindObjectsOfClass(CActionLogic::GetStaticClass()) : nullptr;
        for (uint32_t i = 0; actions && i < actions->Count(); ++i) {
            const HierarchyObjectPtr& object = actions->GetObjectAt(i);
            CActionLogic* action = object ? AsAction(*object) : nullptr;
            std::shared_ptr<CHierarchyObject> opened = action ? action->GetOpenedAnswer() : nullptr;
            if (!opened || (CastByClassDescriptor<CChat>(opened) != nullptr) != chats)
                continue;
            HierarchyObjectPtr owner = ListOwner(object);
            if (!owner || IsHiddenByItsOwnFlag(owner) || RanInAFirstEnterList(object, *action, owner) ||
                !named.insert({owner.get(), opened.get()}).second)
                continue;
            out += out.empty() ? lead : ", ";
            out += "'" + owner->GetFullName() + "' opens '" + opened->GetName() + "'";
        }
    }
    return out;
}

// The objects of the class in the map; empty for a map with no root.
std::shared_ptr<CHierarchyObjectCollection> ObjectsOf(const std::shared_ptr<CHierarchy>& map,
                                                      const std::shared_ptr<CClassTypeInfo>& cls)
{
    return map && map->HasRoot() ? map->FindObjectsOfClass(cls) : nullptr;
}

// The places reached and those that their switchers open to the hint lead to, each once.
std::vector<std::shared_ptr<CHierarchy>>
PlacesAndTheirSwitchersTargets(const std::vector<std::shared_ptr<CHierarchy>>& maps)
{
    std::vector<std::shared_ptr<CHierarchy>> places = maps;
    for (size_t at = 0; at < places.size(); ++at) {
        std::shared_ptr<CHierarchyObjectCollection> switchers =
            ObjectsOf(places[at], CHierarchySwitcher::GetStaticClass());
        for (uint32_t i = 0; switchers && i < switchers->Count(); ++i) {
            auto switcher = CastByClassDescriptor<CHierarchySwitcher>(switchers->GetObjectAt(i));
            std::shared_ptr<CHierarchy> target =
                switcher && IsHintInteractive(switcher) ? switcher->GetTargetHierarchy() : nullptr;
            if (target && std::find(places.begin(), places.end(), target) == places.end())
                places.push_back(std::move(target));
        }
    }
    return places;
}

// The name of the owner's list that holds the action: the folder named as the list that holds it, or, for
// a member named after its list ("OnMove_Start"), the list of the owner's class its name begins with.
std::string ListNameOf(const HierarchyObjectPtr& action, const HierarchyObjectPtr& owner)
{
    HierarchyObjectPtr member = action;
    while (member->GetParentObject() && member->GetParentObject() != owner)
        member = member->GetParentObject();
    const std::string& name = member->GetName();
    const std::shared_ptr<CClassTypeInfo> cls = owner->GetClass();
    for (unsigned i = 0; member == action && cls && i < cls->GetFieldCount(); ++i) {
        const CClassField& field = *cls->GetField(i);
        if ((field.GetFlags() & FIELD_EVENT_SLOT) && name.size() > field.GetName().size() &&
            name.compare(0, field.GetName().size() + 1, field.GetName() + "_") == 0)
            return field.GetName();
    }
    return name;
}

const char* KindName(int32_t kind)
{
    switch (kind) {
    case SHintData::PickUp:
        return "pick up";
    case SHintData::Click:
        return "click";
    case SHintData::UseItem:
        return "use an item";
    case SHintData::Minigame:
        return "play the minigame";
    case SHintData::HOInstance:
        return "find an object";
    case SHintData::HierarchySwitcher:
        return "go through a switcher";
    case SHintData::ZoomSwitcher:
        return "open a zoom";
    case SHintData::MinigameSwitcher:
        return "go to a minigame";
    case SHintData::CloseZoom:
        return "close the zoom";
    case SHintData::GameMap:
        return "use the game map";
    case SHintData::UseItemInstance:
        return "use an item instance";
    case SHintData::PickUpInstance:
        return "pick up an item instance";
    case SHintData::TakeFromBox:
        return "take an item out of a box";
    default:
        return nullptr;
    }
}

} // namespace

bool CGameProjectHints::IsHudEnabled() const
{
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    return hud && hud->IsVisibleInTree() && hud->IsEnabled();
}

bool CGameProjectHints::IsViewChanging() const
{
    return CZoomScene::IsAnyZoomMoving();
}

bool CGameProjectHints::CollectHintActions(bool seeded)
{
    m_records.clear();
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    if (!hints)
        return false;
    return seeded ? hints->FindNextStepSeeded(m_records) : hints->FindNextStep(m_records);
}

bool CGameProjectHints::PerformLastHintAction()
{
    if (m_records.empty() || !m_records.back())
        return false;
    // The record is held while it is carried out: the step may start another search. The records go
    // afterwards: this object outlives every map, and the objects they name must die with their maps.
    const std::shared_ptr<SHintData> record = m_records.back();
    m_lastPerformed =
        SWeakHint{record->kind,    record->item,         record->itemInstance,     record->pickUpObject,
                  record->target,  record->minigame,     record->hoInstance,       record->hoObject,
                  record->gameMap, record->zoomSwitcher, record->hierarchySwitcher};
    // A record whose object is gone does nothing; the run goes on to the next search.
    PerformHintStep(*record);
    m_records.clear();
    return IsKnownKind(record->kind);
}

std::string CGameProjectHints::DescribeFoundStep() const
{
    if (m_records.empty() || !m_records.back())
        return "(none)";
    const SHintData& r = *m_records.back();
    const char* kind = KindName(r.kind);
    std::string out =
        kind ? "'" + std::string(kind) + "'" : "of an unknown kind (" + std::to_string(r.kind) + ")";
    bool first = true;
    for (const std::shared_ptr<CHierarchyObject>& object : NamedObjects(r))
        if (object) {
            out += first ? " of '" : "', '";
            out += object->GetFullName();
            first = false;
        }
    if (!first)
        out += "'";
    return out;
}

void CGameProjectHints::AppendHudState(std::vector<unsigned char>& state) const
{
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    std::shared_ptr<CHierarchy> map = hud ? hud->GetOwner() : nullptr;
    std::vector<unsigned char> bytes;
    if (map && WriteMapState(*map, bytes))
        state.insert(state.end(), bytes.begin(), bytes.end());
    // The view the player has, which no field holds: a pop-up or a mini zoom closed over a zoom leaves
    // every field as it was before it opened (only the scene's current content tells the two views apart),
    // and so does the game map shown and hidden again.
    std::string view;
    if (std::shared_ptr<CZoomScene> scene = CZoomScene::GetActiveZoomScene())
        if (const std::shared_ptr<CZoomContent>& content = scene->GetContent())
            view += "zoom:" + content->GetFullName();
    if (std::shared_ptr<CGameMap> gameMap = map ? FindGameMap(map) : nullptr; gameMap && gameMap->IsShown())
        view += "map:" + gameMap->GetFullName();
    state.insert(state.end(), view.begin(), view.end());
}

std::string CGameProjectHints::DescribeOpenAnswer(const std::shared_ptr<CHierarchy>& activeMap) const
{
    if (std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance())
        if (std::shared_ptr<CChat> chat = panel->GetChat()) {
            std::string out = "the chat '" + chat->GetFullName() + "'";
            if (std::shared_ptr<CChatState> state = panel->GetCurrentState())
                out += " at its state '" + state->GetName() + "'";
            return out;
        }
    return DescribeOpenDialog(activeMap);
}

std::string CGameProjectHints::DescribeOpenDialog(const std::shared_ptr<CHierarchy>& activeMap) const
{
    std::string dialog = DescribeTopDialog(activeMap);
    if (dialog.empty())
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            if (std::shared_ptr<CHierarchy> hudMap = hud->GetOwner(); hudMap && hudMap != activeMap)
                dialog = DescribeTopDialog(hudMap);
    return dialog;
}

std::string
CGameProjectHints::DescribeAnswerOpeners(const std::vector<std::shared_ptr<CHierarchy>>& maps) const
{
    const std::string chats = DescribeOpeners(maps, true, "the run opens no chat: ");
    const std::string dialogs = DescribeOpeners(maps, false, "the run answers no dialog: ");
    return chats.empty() || dialogs.empty() ? chats + dialogs : chats + "; " + dialogs;
}

// Each object (shown by its own flag) of the maps, and of the places their switchers open to the hint lead
// to, whose list holds a CUseItemAction of an item that lies in the scene, in no slot or hand, with that
// item and the objects whose lists hold a CAddItemAction that gives it ("'owner' waits for 'item' (which
// 'giver' gives)", each pair once).
std::string CGameProjectHints::DescribeWaitingUses(const std::vector<std::shared_ptr<CHierarchy>>& maps) const
{
    const char* const lead = "the run gives no item these uses wait for: ";
    // A use the run waited for may stand where the run never went.
    const std::vector<std::shared_ptr<CHierarchy>> places = PlacesAndTheirSwitchersTargets(maps);
    std::vector<std::pair<const CHierarchyObject*, HierarchyObjectPtr>> givers;
    for (const std::shared_ptr<CHierarchy>& map : places) {
        std::shared_ptr<CHierarchyObjectCollection> gives = ObjectsOf(map, CAddItemAction::GetStaticClass());
        for (uint32_t i = 0; gives && i < gives->Count(); ++i) {
            auto give = CastByClassDescriptor<CAddItemAction>(gives->GetObjectAt(i));
            std::shared_ptr<CGameObject> item = give ? give->m_Target.Lock() : nullptr;
            if (HierarchyObjectPtr owner = item ? ListOwner(give) : nullptr)
                givers.emplace_back(item.get(), owner);
        }
    }
    std::string out;
    std::set<std::pair<const CHierarchyObject*, const CHierarchyObject*>> named;
    for (const std::shared_ptr<CHierarchy>& map : places) {
        std::shared_ptr<CHierarchyObjectCollection> uses = ObjectsOf(map, CUseItemAction::GetStaticClass());
        for (uint32_t i = 0; uses && i < uses->Count(); ++i) {
            auto use = CastByClassDescriptor<CUseItemAction>(uses->GetObjectAt(i));
            std::shared_ptr<CItem> item = use ? use->GetTargetItem() : nullptr;
            if (!item || item->GetObjectState() != CItem::kStateInScene || item->IsInInventory())
                continue;
            HierarchyObjectPtr owner = ListOwner(use);
            if (!CastByClassDescriptor<CWidget>(owner) || IsHiddenByItsOwnFlag(owner) ||
                !named.insert({owner.get(), item.get()}).second)
                continue;
            out += out.empty() ? lead : ", ";
            out += "'" + owner->GetFullName() + "' waits for '" + item->GetName() + "'";
            bool first = true;
            for (const auto& [given, giver] : givers)
                if (given == item.get()) {
                    out += first ? " (which '" : "' or '";
                    out += giver->GetFullName();
                    first = false;
                }
            if (!first)
                out += "' gives)";
        }
    }
    return out;
}

std::string
CGameProjectHints::DescribeUntakenCalls(const std::vector<std::shared_ptr<CHierarchy>>& maps) const
{
    std::string out;
    for (const std::shared_ptr<CHierarchy>& map : maps) {
        std::shared_ptr<CHierarchyObjectCollection> calls =
            map && map->HasRoot() ? map->FindObjectsOfClass(CCallFunctionAction::GetStaticClass()) : nullptr;
        for (uint32_t i = 0; calls && i < calls->Count(); ++i) {
            const HierarchyObjectPtr& object = calls->GetObjectAt(i);
            auto call = CastByClassDescriptor<CCallFunctionAction>(object);
            std::shared_ptr<CHierarchyObject> target = call ? call->m_Object.Lock() : nullptr;
            std::shared_ptr<CFunctionDef> function =
                target ? FindCallableFunction(*target->GetClass(), call->m_Function) : nullptr;
            if (!function || !(function->GetFlags() & FUNCTION_STORY_STEP) || call->GetEquivalentAction())
                continue;
            HierarchyObjectPtr owner = ListOwner(object);
            if (!CastByClassDescriptor<CWidget>(owner) || IsHiddenByItsOwnFlag(owner) ||
                RanInAFirstEnterList(object, *call, owner))
                continue;
            out += out.empty() ? "the run takes no step these calls make: " : ", ";
            out += "'" + owner->GetFullName() + "' \"" + ListNameOf(object, owner) + "\" calls \"" +
                   call->m_Function + "\" of '" + target->GetName() + "'";
        }
    }
    return out;
}

std::string
CGameProjectHints::DescribePassedBoards(const std::vector<std::shared_ptr<CHierarchy>>& maps) const
{
    std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
    if (!query)
        return std::string();
    // A board started on the way in may stand in a place the run never went.
    std::string out;
    std::set<std::pair<const CHierarchyObject*, const CHierarchyObject*>> named;
    for (const std::shared_ptr<CHierarchy>& map : PlacesAndTheirSwitchersTargets(maps)) {
        std::shared_ptr<CHierarchyObjectCollection> actions = ObjectsOf(map, CActionLogic::GetStaticClass());
        for (uint32_t i = 0; actions && i < actions->Count(); ++i) {
            const HierarchyObjectPtr& object = actions->GetObjectAt(i);
            std::shared_ptr<CGameObject> board = object ? query->MinigameLeftToStart(object) : nullptr;
            HierarchyObjectPtr owner = board ? ListOwner(object) : nullptr;
            if (!owner || IsHiddenByItsOwnFlag(owner) || !named.insert({owner.get(), board.get()}).second)
                continue;
            out += out.empty() ? "the run plays no board started on the way in: " : ", ";
            out += "'" + owner->GetFullName() + "' \"" + ListNameOf(object, owner) + "\" starts '" +
                   board->GetName() + "'";
        }
    }
    return out;
}

std::shared_ptr<SHintData> CGameProjectHints::GetLastPerformed() const
{
    if (m_lastPerformed.kind < 0)
        return nullptr;
    const SWeakHint& w = m_lastPerformed;
    auto record = std::make_shared<SHintData>();
    record->kind = w.kind;
    record->item = w.item.lock();
    record->itemInstance = w.itemInstance.lock();
    record->pickUpObject = w.pickUpObject.lock();
    record->target = w.target.lock();
    record->minigame = w.minigame.lock();
    record->hoInstance = w.hoInstance.lock();
    record->hoObject = w.hoObject.lock();
    record->gameMap = w.gameMap.lock();
    record->zoomSwitcher = w.zoomSwitcher.lock();
    record->hierarchySwitcher = w.hierarchySwitcher.lock();
    return record;
}

bool CGameProjectHints::IsKnownKind(int32_t kind)
{
    return kind >= SHintData::PickUp && kind <= SHintData::TakeFromBox;
}

bool CGameProjectHints::PerformHintStep(const SHintData& record)
{
    switch (record.kind) {
    case SHintData::PickUp:
        return ClickAsPlayer(record.pickUpObject);
    case SHintData::Click:
        // The object's own click, as a player's (a symbol sequence also presses its next symbol).
        if (!record.target)
            return false;
        record.target->UseItemOrClick(nullptr);
        return true;
    case SHintData::UseItem: {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        if (!inventory || !record.item || !record.target)
            return false;
        inventory->UseSelectedItemOnObject(record.item, record.target);
        return true;
    }
    case SHintData::Minigame: {
        // A minigame in play is solved through the framework's own step.
        std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
        return query && record.minigame && query->SolveMinigame(record.minigame);
    }
    case SHintData::HOInstance:
        // The object to find is found as a click on it would.
        return ClickAsPlayer(CastByClassDescriptor<CWidget>(record.hoObject));
    case SHintData::HierarchySwitcher:
    case SHintData::MinigameSwitcher:
        if (!record.hierarchySwitcher)
            return false;
        record.hierarchySwitcher->SwitchToTarget();
        return true;
    case SHintData::ZoomSwitcher:
        if (!record.zoomSwitcher || !record.zoomSwitcher->PassesOpenGate())
            return false;
        record.zoomSwitcher->OpenZoom();
        return true;
    case SHintData::CloseZoom: {
        std::shared_ptr<CZoomContent> content = CZoomScene::GetActiveZoomContent();
        if (!content)
            return false;
        content->Hide();
        return true;
    }
    case SHintData::GameMap:
        // A map that cannot take the run anywhere is not shown: the run could not use it, and would end with
        // it open over the place the player left. The step changes nothing, and the run stops on it.
        if (!record.gameMap || !record.gameMap->TravelsForHints())
            return false;
        record.gameMap->TravelToHintedLocation();
        return true;
    case SHintData::UseItemInstance:
        if (!record.itemInstance || !record.target)
            return false;
        record.target->TriggerUse(record.itemInstance);
        return true;
    case SHintData::PickUpInstance: {
        std::shared_ptr<CItemV2Owner> owner =
            record.itemInstance ? record.itemInstance->GetItemOwner() : nullptr;
        return owner && owner->Pick();
    }
    case SHintData::TakeFromBox: {
        // The player's click on the box, which gives its item back and so runs its "Item Removed" list.
        auto box = CastByClassDescriptor<CItemBox>(record.target);
        if (!box || !box->GetInsertedItem())
            return false;
        return ClickAsPlayer(box);
    }
    default:
        return false;
    }
}

} // namespace Tovik
