// Scene-object, widget and progress conditions.
#include "logic/conditions/scene_conditions.h"

#include "core/editor_mode.h"
#include "core/mistake_text.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/state_actions.h"
#include "logic/logic_game.h"
#include "logic/logic_project.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/property.h"
#include "widgets/check_box.h"
#include "widgets/slider.h"
#include "widgets/toggle_button.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace Tovik {

namespace {

const char kActiveElement[] = "Active Element";
const char kStateName[] = "State name";
const char kEqual[] = "Equal";
const char kTargetA[] = "Target A";
const char kTargetB[] = "Target B";
const char kTutorial[] = "Tutorial";
const char kSlider[] = "Slider";
const char kSliderValue[] = "Slider value";

// The referenced object when it is of the named class (registered by the folder that owns it); empty
// otherwise, also while that class does not exist.
std::shared_ptr<CHierarchyObject> LockAs(reference_ptr<CHierarchyObject>& reference, const char* className)
{
    std::shared_ptr<CHierarchyObject> object = reference.Lock();
    if (!object)
        return nullptr;
    std::shared_ptr<CClassTypeInfo> cls = FindClassByName(className);
    return cls && object->IsKindOf(cls) ? object : nullptr;
}

// A field of the object read through its property; false when the class has no such field.
template <class T> bool ReadField(CHierarchyObject& object, const char* field, T& out)
{
    std::shared_ptr<IProperty> property = object.FindProperty(field, "");
    if (!property)
        return false;
    if constexpr (std::is_same_v<T, bool>)
        property->GetBool(out);
    else
        property->GetInt(out);
    return true;
}

bool ElementState(const std::shared_ptr<CHierarchyObject>& element, std::string& state)
{
    ILogicScene* scene = LogicScene();
    return element && scene && scene->GetElementState(element, state);
}

} // namespace

// ---- CIsActiveCondition --------------------------------------------------------------------------------

bool CIsActiveCondition::Evaluate()
{
    CWidget* found = m_Target.Peek();
    if (!found)
        return IsReversed();
    // The scene's questions take the target as its parent holds it: none of them changes the tree, and a
    // reference of its own would cost the check more than they do. A target without a parent is held.
    HierarchyObjectPtr held;
    const HierarchyObjectPtr* slot = FindParentSlot(*found, m_TargetSlot);
    if (!slot) {
        held = m_Target.Lock();
        slot = &held;
    }
    const HierarchyObjectPtr& target = *slot;
    int answer = -1;
    if (ILogicScene* scene = LogicScene()) {
        std::shared_ptr<CHierarchyObject> zoom =
            scene->IsGameObject(target) ? target->FindZoomContentAbove() : nullptr;
        ILogicHud* hud = zoom ? LogicHud() : nullptr;
        if (hud) {
            // Judged as if its zoom were open; the zoom's own setting comes back at once.
            const bool saved = hud->GetZoomShownOverride(zoom);
            hud->SetZoomShownOverride(zoom, true);
            answer = scene->IsLogicObjectActive(target);
            hud->SetZoomShownOverride(zoom, saved);
        } else {
            answer = scene->IsLogicObjectActive(target);
        }
    }
    if (answer >= 0)
        return answer == 1;
    return found->IsInputEnabled();
}

TOVIK_IMPLEMENT_CLASS(CIsActiveCondition, 0)
{
    bind.Field("Target", &CIsActiveCondition::m_Target)
        .Description("Select a target to be checked by this condition.");
}

// ---- CIsAEInStateCondition -----------------------------------------------------------------------------

bool CIsAEInStateCondition::Evaluate()
{
    std::string state;
    if (!ElementState(m_ActiveElement.Lock(), state))
        return IsReversed();
    return state == m_StateName;
}

void CIsAEInStateCondition::NotifyStateNameChoice()
{
    IZull* engine = GetEngine();
    IEditorModeListner* editor = engine ? engine->GetEditorModeListener() : nullptr;
    if (editor && FindProperty(kStateName, ""))
        editor->NotifyPropertyChanged(GetSelfObject(), kStateName);
}

void CIsAEInStateCondition::PostLoad()
{
    CCondition::PostLoad();
    NotifyStateNameChoice();
    WarnOfAStateNeverSet();
}

namespace {

// The state an element is in until another is written or set, and the state a set-state action sets when
// its map names none.
const char kDefaultState[] = "Default";

// The states the CSetStateActions of a set of maps set, each as "<element GUID> <state>".
using StatesSet = std::unordered_set<std::string>;

std::string StateSetKey(const std::string& element, const std::string& state)
{
    return element + ' ' + state;
}

// The states the set-state actions of every map of the game set, gathered at the first ask: one walk of the
// game's objects for all its conditions.
const StatesSet& StatesSetInGame(const SGameObjects& game)
{
    static CCriticalSection gathering;
    CScopedLock lock(gathering);
    if (!game.gathered) {
        auto states = std::make_shared<StatesSet>();
        const std::shared_ptr<CClassTypeInfo> setter = CSetStateAction::GetStaticClass();
        for (const auto& [guid, object] : game.objects) {
            std::shared_ptr<CClassTypeInfo> cls = FindClassByName(object.second);
            auto fields = game.fields.find(guid);
            if (!cls || !cls->IsKindOfClass(setter.get()) || fields == game.fields.end())
                continue;
            auto target = fields->second.find("Target");
            auto named = fields->second.find("State");
            if (target != fields->second.end())
                states->insert(
                    StateSetKey(FormatGuidText(ParseGuidText(target->second.c_str())),
                                named == fields->second.end() ? std::string(kDefaultState) : named->second));
        }
        game.gathered = std::move(states);
    }
    return *std::static_pointer_cast<const StatesSet>(game.gathered);
}

// An element's identifier as its key text names it (the owning map's scope left out).
struct SElementKey {
    uint32_t data1 = 0;
    uint16_t data2 = 0, data3 = 0;
    uint8_t data4[8] = {};
    explicit SElementKey(const ZULL_GUID& guid) : data1(guid.data1), data2(guid.data2), data3(guid.data3)
    {
        std::copy(std::begin(guid.data4), std::end(guid.data4), data4);
    }
    bool operator==(const SElementKey& other) const
    {
        return data1 == other.data1 && data2 == other.data2 && data3 == other.data3 &&
               std::equal(std::begin(data4), std::end(data4), other.data4);
    }
};

struct SElementKeyHash {
    size_t operator()(const SElementKey& key) const
    {
        uint64_t tail = 0;
        for (uint8_t byte : key.data4)
            tail = tail << 8 | byte;
        const uint64_t head = uint64_t(key.data1) << 32 | uint64_t(key.data2) << 16 | key.data3;
        return std::hash<uint64_t>()(head * 0x9E3779B97F4A7C15ull ^ tail);
    }
};

// The states the set-state actions of a loaded map set, by the element each sets; gathered once for all
// the conditions of a load, so that each condition's look-up hashes an identifier and then the state's name.
using StatesByElement = std::unordered_map<SElementKey, std::unordered_set<std::string>, SElementKeyHash>;

std::shared_ptr<const StatesByElement> StatesSetInMap(const std::shared_ptr<CHierarchy>& map)
{
    static const char kMemo = 0;
    std::shared_ptr<void>& memo = map->LoadMemo(&kMemo);
    if (!memo) {
        auto states = std::make_shared<StatesByElement>();
        std::shared_ptr<CHierarchyObjectCollection> found =
            map->FindObjectsOfClass(CSetStateAction::GetStaticClass());
        for (uint32_t i = 0; found && i < found->Count(); ++i)
            if (auto action = CastByClassDescriptor<CSetStateAction>(found->GetObjectAt(i)))
                (*states)[SElementKey(action->m_Target.GetKey())].insert(action->m_State);
        memo = states;
    }
    return std::static_pointer_cast<const StatesByElement>(memo);
}

// Whether a CSetStateAction of the map (a loaded one) switches the element to the state.
bool IsStateSetInMap(const std::shared_ptr<CHierarchy>& map, const ZULL_GUID& element,
                     const std::string& state)
{
    if (!map)
        return false;
    std::shared_ptr<const StatesByElement> states = StatesSetInMap(map);
    auto found = states->find(SElementKey(element));
    return found != states->end() && found->second.count(state);
}

// Whether a CSetStateAction of every map of the game (given by the pack tool, or by the project that reads
// all its maps) switches the element of the key to the state.
bool IsStateSetInGame(const SGameObjects& game, const std::string& key, const std::string& state)
{
    return StatesSetInGame(game).count(StateSetKey(key, state)) > 0;
}

} // namespace

void CIsAEInStateCondition::WarnOfAStateNeverSet()
{
    // A condition that holds in the state every element starts in, or asks for a state not to be, warns of
    // nothing: those go first, before anything is looked up.
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || IsReversed() || m_ActiveElement.IsNull() || m_StateName == kDefaultState)
        return;
    const SGameObjects* game = owner->GetGameObjects();
    // Where the game's maps are not given, a set-state action of the condition's own map (the usual place of
    // both) that sets the state answers first: whatever the element starts in, the condition may hold, and
    // the element need not be found.
    if (!game && IsStateSetInMap(owner, m_ActiveElement.GetKey(), m_StateName))
        return;
    // What the element starts in: the live one's state (a save's included), else what its map writes.
    std::string elementName;
    std::string start = kDefaultState;
    std::string key;
    if (std::shared_ptr<CHierarchyObject> element = m_ActiveElement.Lock()) {
        // The scene answers for an element (none for another object) without a look-up by name.
        if (ILogicScene* scene = LogicScene()) {
            if (!scene->GetElementState(element, start))
                return;
        } else {
            const std::shared_ptr<CClassTypeInfo> elementClass = FindClassByName("CActiveElement");
            std::shared_ptr<IProperty> state = element->FindProperty("m_CurState", "");
            if (!elementClass || !element->IsKindOf(elementClass) || !state)
                return;
            state->GetString(start);
        }
        // An element written to start in a state of its own is the map's choice.
        if (start != kDefaultState)
            return;
        // The game's maps answer when they are given (the pack tool's, or the project's that reads them all),
        // else the maps loaded: the condition's own (asked above) and the element's.
        if (std::shared_ptr<CHierarchy> elementMap = element->GetOwner();
            !game && elementMap != owner &&
            IsStateSetInMap(elementMap, m_ActiveElement.GetKey(), m_StateName))
            return;
        key = m_ActiveElement.GetKeyText();
        if (game && IsStateSetInGame(*game, key, m_StateName))
            return;
        elementName = element->GetName();
    } else {
        if (!game)
            return; // an element of a map not loaded yet
        key = m_ActiveElement.GetKeyText();
        auto object = game->objects.find(key);
        if (object == game->objects.end())
            return;
        const std::shared_ptr<CClassTypeInfo> elementClass = FindClassByName("CActiveElement");
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(object->second.second);
        if (!elementClass || !cls || !cls->IsKindOfClass(elementClass.get()))
            return;
        elementName = object->second.first;
        if (auto fields = game->fields.find(key); fields != game->fields.end())
            if (auto state = fields->second.find("m_CurState"); state != fields->second.end())
                start = state->second;
        // An element written to start in a state of its own is the map's choice; one left in "Default"
        // whose asked state nothing sets never gets there.
        if (start != kDefaultState || IsStateSetInGame(*game, key, m_StateName))
            return;
    }
    // A map of a project may have its state set by any other map of it (a dialog's answer, a minigame's
    // own map): the project's maps, read once for all its conditions, answer; where they cannot all be
    // read (a pack), the pack tool judged the game when it made it.
    std::shared_ptr<const SGameObjects> everyMap;
    if (!game && owner->GetProject()) {
        everyMap = GetLogicProject(*this)->GetObjectsOfEveryMap();
        if (!everyMap || IsStateSetInGame(*everyMap, key, m_StateName))
            return;
        game = everyMap.get();
    }
    const std::string where = game ? "of the game's maps" : "of this map or the element's";
    TOVIK_LOG(this, LOG_WARNING, "CIsAEInStateCondition::PostLoad", "%s",
              FormatMistake({owner->LoadSourceName(), GetName(), GetClassName(), kStateName},
                            "it asks whether '" + elementName + "' (CActiveElement) is in the state \"" +
                                m_StateName +
                                "\", but the element starts in the state \"Default\" (its map writes no "
                                "other \"m_CurState\") and no CSetStateAction " +
                                where + " sets it to \"" + m_StateName + "\", so the condition never holds" +
                                (game ? "" : " unless an action of another map does") +
                                "; write the state the element starts in as its \"m_CurState\"",
                            GuideSection::kTraps)
                  .c_str());
}

TOVIK_IMPLEMENT_CLASS(CIsAEInStateCondition, 0)
{
    bind.Field(kActiveElement, &CIsAEInStateCondition::m_ActiveElement)
        .Description("An ActiveElement object to be checked by this condition.")
        .OnChange(&CIsAEInStateCondition::NotifyStateNameChoice);
    bind.Field(kStateName, &CIsAEInStateCondition::m_StateName).Flags(FIELD_EDITOR_40);
}

// ---- CCompareStatesCondition ---------------------------------------------------------------------------

bool CCompareStatesCondition::Evaluate()
{
    std::string a;
    std::string b;
    if (!ElementState(m_TargetA.Lock(), a) || !ElementState(m_TargetB.Lock(), b))
        return IsReversed();
    return m_Equal ? a == b : a != b;
}

TOVIK_IMPLEMENT_CLASS(CCompareStatesCondition, 0)
{
    bind.Field(kEqual, &CCompareStatesCondition::m_Equal);
    bind.Field(kTargetA, &CCompareStatesCondition::m_TargetA);
    bind.Field(kTargetB, &CCompareStatesCondition::m_TargetB);
}

// ---- Widget conditions ---------------------------------------------------------------------------------

bool CIsToggledCondition::Evaluate()
{
    std::shared_ptr<CToggleButton> button = m_ToggleButton.Lock();
    return button && button->IsToggled();
}

TOVIK_IMPLEMENT_CLASS(CIsToggledCondition, 0)
{
    bind.Field("Toggle button", &CIsToggledCondition::m_ToggleButton)
        .Description("A ToggleButton object to be checked by this condition.");
}

bool CIsCheckboxCheckedCondition::Evaluate()
{
    const CCheckbox* box = m_Checkbox.Peek();
    return box && box->IsChecked();
}

TOVIK_IMPLEMENT_CLASS(CIsCheckboxCheckedCondition, 0)
{
    bind.Field("Checkbox", &CIsCheckboxCheckedCondition::m_Checkbox);
}

bool CSliderPositionCondition::Evaluate()
{
    std::shared_ptr<CSlider> slider = m_Slider.Lock();
    return slider && slider->GetCurrentState() == m_SliderValue;
}

TOVIK_IMPLEMENT_CLASS(CSliderPositionCondition, 0)
{
    bind.Field(kSlider, &CSliderPositionCondition::m_Slider);
    bind.Field(kSliderValue, &CSliderPositionCondition::m_SliderValue);
}

// ---- Tutorial conditions -------------------------------------------------------------------------------

bool CIsTutorialActiveCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> tutorial = LockAs(m_Tutorial, "CTutorialObject");
    auto visible = CastByClass<CVisibleObject>(tutorial);
    return visible && visible->IsVisibleInTree();
}

TOVIK_IMPLEMENT_CLASS(CIsTutorialActiveCondition, 0)
{
    bind.Field(kTutorial, &CIsTutorialActiveCondition::m_Tutorial);
}

bool CIsTutorialFinishedCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> tutorial = LockAs(m_Tutorial, "CTutorialObject");
    bool finished = false;
    return tutorial && ReadField(*tutorial, "Tutorial finished", finished) && finished;
}

TOVIK_IMPLEMENT_CLASS(CIsTutorialFinishedCondition, 0)
{
    bind.Field(kTutorial, &CIsTutorialFinishedCondition::m_Tutorial);
}

// ---- Zoom conditions -----------------------------------------------------------------------------------

namespace {

const char kZoomContent[] = "CZoomContent";

template <class T> void BindZoomField(ClassBinder<T>& bind)
{
    bind.Field("Zoom", &T::m_Zoom).Description("A ZoomContent object to be checked by this condition.");
}

} // namespace

bool CZoomShownCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> zoom = LockAs(m_Zoom, kZoomContent);
    bool shown = false;
    if (!zoom || !ReadField(*zoom, "Shown", shown))
        return IsReversed();
    return shown;
}

TOVIK_IMPLEMENT_CLASS(CZoomShownCondition, 0)
{
    BindZoomField(bind);
}

bool CZoomFinishedCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> zoom = LockAs(m_Zoom, kZoomContent);
    int counter = 0;
    if (!zoom || !ReadField(*zoom, "Expired Counter", counter))
        return IsReversed();
    return counter == 0;
}

TOVIK_IMPLEMENT_CLASS(CZoomFinishedCondition, 0)
{
    BindZoomField(bind);
}

bool CZoomCurrentlyOpenCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> zoom = LockAs(m_Zoom, kZoomContent);
    ILogicHud* hud = LogicHud();
    if (!zoom || !hud)
        return IsReversed();
    return hud->IsZoomContentVisible(zoom);
}

TOVIK_IMPLEMENT_CLASS(CZoomCurrentlyOpenCondition, 0)
{
    BindZoomField(bind);
}

// ---- Cutscene, minigame, hidden-object and objective conditions ----------------------------------------

bool CCutscenePlayedCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> invoker = LockAs(m_Cutscene, "CCutsceneInvoker");
    bool played = false;
    if (!invoker || !ReadField(*invoker, "Already played", played))
        return IsReversed();
    return played;
}

TOVIK_IMPLEMENT_CLASS(CCutscenePlayedCondition, 0)
{
    bind.Field("Cutscene", &CCutscenePlayedCondition::m_Cutscene)
        .Description("Select a CutsceneInvoker object to be checked by this condition.");
}

bool CMinigamePassedCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> minigame = LockAs(m_Minigame, "CBaseMinigame");
    ILogicMinigames* minigames = LogicMinigames();
    const int answer = minigame && minigames ? minigames->IsMinigameFinished(minigame) : -1;
    return answer < 0 ? IsReversed() : answer == 1;
}

TOVIK_IMPLEMENT_CLASS(CMinigamePassedCondition, 0)
{
    bind.Field("Minigame", &CMinigamePassedCondition::m_Minigame)
        .Description("A Minigame object to be checked by this condition.");
}

bool CHOPassedCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> instance = LockAs(m_HoInstance, "CHOInstance");
    if (!instance)
        return IsReversed();
    ILogicHiddenObjects* scenes = LogicHiddenObjects();
    std::shared_ptr<CHierarchyObject> running = scenes ? scenes->GetRunningInstance() : nullptr;
    return instance != running && scenes && scenes->IsInstancePassed(instance);
}

TOVIK_IMPLEMENT_CLASS(CHOPassedCondition, 0)
{
    bind.Field("Ho instance", &CHOPassedCondition::m_HoInstance)
        .Description("Select a HOInstance object to be checked by this condition.");
}

bool CObjectiveStateCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> objective = LockAs(m_Target, "CDiaryObjective");
    int state = 0;
    if (!objective || !ReadField(*objective, "Stan zadania", state))
        return IsReversed();
    return state == m_ObjectiveState;
}

TOVIK_IMPLEMENT_CLASS(CObjectiveStateCondition, 0)
{
    bind.Field("Target", &CObjectiveStateCondition::m_Target)
        .Description("A DiaryObjective object to be checked by this condition.");
    bind.Field("Objective state", &CObjectiveStateCondition::m_ObjectiveState)
        .Flags(FIELD_EDITOR_40)
        .Description("Objective state");
}

// ---- CIsLocationVisitedCondition -----------------------------------------------------------------------

bool CIsLocationVisitedCondition::Evaluate()
{
    std::shared_ptr<CHierarchyObject> location = LockAs(m_Location, "CProject_Location");
    if (!location)
        return IsReversed();
    std::shared_ptr<CHierarchy> map = GetLogicProject(*location)->GetNodeHierarchy(location);
    ILogicScene* scene = LogicScene();
    if (!map || !scene)
        return IsReversed();
    return scene->IsMapVisited(map);
}

TOVIK_IMPLEMENT_CLASS(CIsLocationVisitedCondition, 0)
{
    bind.Field("Location", &CIsLocationVisitedCondition::m_Location)
        .Description("A Project_Location target to be checked by this condition.");
}

} // namespace Tovik
