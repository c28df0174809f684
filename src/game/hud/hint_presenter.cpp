// The hint presenter: what is played for each kind of record, the floating flight of an effect from the
// start marker to its target, the switcher hint with its hint image, the comments, and the per-frame
// followers and timers of the running copies.
#include "game/hud/hint_presenter.h"

#include "effects/particle_effect.h"
#include "game/hud/hint_search.h"
#include "game/hud/hint_system.h"
#include "game/hud/ho_switcher.h"
#include "game/hud/hud.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_widget.h"
#include "game/scene/comment.h"
#include "game/scene/game_map.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Tovik {

namespace {

// Plays the effects for a list of hint records, of which the last is the step to show. Show
// chooses a scenario of the hint system by the record's kind, and a clone of it is placed under a
// shared holder and aimed at the target. PlayScenario returns the time of arrival, which callers
// pass on as the next effect's delay, so flights can be chained. The clones are tracked through
// weak references in lists of timers and followers, which Update has to advance each frame. Clear
// winds up what is left under the holder.
constexpr const char* kHintTempParentName = "HintTempObjectsParent";
constexpr float kHintWidgetFadeOut = 0.7f;

// One handler serves all presenters. The function-local static is built on first use, so setting
// it does not depend on the initialisation order of other files.
CHintPresenter::FocusHandler& HintFocusHandlerSlot()
{
    static CHintPresenter::FocusHandler handler;
    return handler;
}

std::shared_ptr<CHierarchyObject2D> As2D(const std::shared_ptr<CHierarchyObject>& object)
{
    return CastByClassDescriptor<CHierarchyObject2D>(object);
}

// Gives the object animated by the first track, or null when the scenario, the track or a 2D
// target is missing.
std::shared_ptr<CHierarchyObject2D> FirstTrackObject(const std::shared_ptr<CScenario>& scenario)
{
    std::shared_ptr<CTrack> track = scenario ? scenario->GetTrack(0) : nullptr;
    return track ? As2D(track->GetTarget()) : nullptr;
}

bool IsHOSwitcher(const std::shared_ptr<CHierarchyObject>& object)
{
    return CastByClassDescriptor<CHOSwitcher>(object) != nullptr;
}

} // namespace

CHintPresenter::CHintPresenter(CHintSystem& owner) : m_owner(owner) {}
CHintPresenter::~CHintPresenter() = default;

// Replaces the handler for all presenters at once; an empty handler turns focusing off.
void CHintPresenter::SetFocusHandler(FocusHandler handler)
{
    HintFocusHandlerSlot() = std::move(handler);
}

std::shared_ptr<CHierarchyObject> CHintPresenter::GetTempObjectsParent()
{
    // The cached holder is reused only while it still has an owner, since an object taken out of
    // its hierarchy can live on through other references.
    if (std::shared_ptr<CHierarchyObject> parent = m_tempParent.lock())
        if (parent->GetOwner())
            return parent;
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud)
        return nullptr;
    HierarchyObjectPtr holder = hud->GetParentObject() ? hud->GetParentObject() : HierarchyObjectPtr(hud);
    // The search by name comes before the creation, so an existing holder is picked up again
    // instead of a second one being made.
    HierarchyObjectPtr parent = holder->FindChild(kHintTempParentName);
    if (!parent)
        parent = holder->CreateChild(kHintTempParentName, "CHierarchyObject2D");
    m_tempParent = parent;
    return parent;
}

void CHintPresenter::Focus(const std::shared_ptr<CHierarchyObject2D>& object)
{
    const FocusHandler& handler = HintFocusHandlerSlot();
    if (object && handler)
        handler(object->GetWorldPosition());
}

void CHintPresenter::ShowComment(const std::string& text)
{
    if (!text.empty())
        CComment::ShowMinorComment(text, m_owner.m_CommentShowTime);
}

// Starts the copy at once or queues it for RunTimers. The queue does not keep the copy alive, so
// one that is removed while waiting is simply dropped.
void CHintPresenter::StartAfter(const std::shared_ptr<CScenario>& copy, float delay)
{
    if (!copy)
        return;
    if (delay > 0.0f)
        m_timers.push_back(STimer{copy, delay});
    else
        copy->Play();
}

// Plays a copy of the effect on the target without any flight and returns it, or null when no copy
// could be made. Scenarios follow a moving target, while a particle effect is placed once.
std::shared_ptr<CHierarchyObject> CHintPresenter::PlayAt(const std::shared_ptr<CHierarchyObject>& effect,
                                                         const std::shared_ptr<CHierarchyObject2D>& target)
{
    auto scenario = CastByClassDescriptor<CScenario>(effect);
    if (!scenario) {
        // A particle effect is copied into the parent, placed on the target, and removes itself once it
        // has stopped.
        auto particle = CastByClassDescriptor<CParticleEffect2D>(effect);
        std::shared_ptr<CHierarchyObject> parent = particle ? GetTempObjectsParent() : nullptr;
        std::shared_ptr<CHierarchy> owner = parent ? parent->GetOwner() : nullptr;
        auto copy =
            owner ? CastByClassDescriptor<CParticleEffect2D>(owner->Clone(particle, parent)) : nullptr;
        if (!copy)
            return nullptr;
        if (target)
            copy->SetWorldPosition(target->GetWorldPosition());
        copy->SetAutoDelete(true);
        copy->Play();
        return copy;
    }
    std::shared_ptr<CHierarchyObject> parent = GetTempObjectsParent();
    if (!parent)
        return nullptr;
    std::shared_ptr<CScenario> copy = scenario->CloneForTarget(parent, nullptr);
    if (!copy)
        return nullptr;
    copy->SetAutoDelete(true);
    // The follower lets Update move the animated object onto the target each frame. Without a
    // target the copy plays where it was authored.
    if (target)
        if (std::shared_ptr<CHierarchyObject2D> animated = FirstTrackObject(copy))
            m_effectFollowers.push_back(SEffectFollower{copy, target, animated});
    copy->Play();
    return copy;
}

// Flies a copy of the effect from start to target and returns how many seconds from now it
// arrives, the delay included, so that a caller can start the next effect at that moment.
float CHintPresenter::PlayScenario(const std::shared_ptr<CHierarchyObject>& effect,
                                   const std::shared_ptr<CHierarchyObject2D>& target,
                                   const std::shared_ptr<CHierarchyObject2D>& start, float delay)
{
    // Without floating effects there is no flight to wait for: the delay is ignored, the effect
    // plays in place and 0 is returned, so chained effects start together.
    if (!m_owner.m_FloatingHintEffect) {
        PlayAt(effect, target);
        return 0.0f;
    }
    auto scenario = CastByClassDescriptor<CScenario>(effect);
    std::shared_ptr<CHierarchyObject> parent = scenario ? GetTempObjectsParent() : nullptr;
    std::shared_ptr<CScenario> copy = parent ? scenario->CloneForTarget(parent, nullptr) : nullptr;
    // With no copy to fly, the delay is handed back unchanged, so a following effect keeps its
    // place in the chain.
    if (!copy)
        return delay;
    vec2 startPoint;
    vec2 endPoint;
    float arrivalKeyTime = 0.0f;
    if (std::shared_ptr<CTrack> track = copy->GetTrack(0)) {
        std::shared_ptr<CHierarchyObject2D> animated = As2D(track->GetTarget());
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        const vec2 hudOffset = hud ? hud->GetPosition() : vec2{};
        const unsigned count = track->GetKeyCount();
        // The first key becomes the start of the flight and each later position key is put on the
        // target, so the copy flies during the first interval and stays there for the rest.
        for (unsigned i = 0; i < count; ++i) {
            auto key = CastByClassDescriptor<CKeyVec2>(track->GetKey(i));
            if (!key)
                continue;
            vec2 point;
            if (i == 0) {
                // Without a start object the flight begins at the authored position of the first
                // key.
                point = start ? start->GetWorldPosition() : key->GetPosition();
                if (start)
                    m_keyFollowers.push_back(SKeyFollower{key, start, animated});
                point = point + hudOffset;
                startPoint = point;
            } else {
                if (target) {
                    point = target->GetWorldPosition();
                    // The follower corrects the key in Update, so a target that moves or scrolls
                    // during the flight is still hit.
                    m_keyFollowers.push_back(SKeyFollower{key, target, animated});
                } else {
                    // Without a target the key goes to the world origin, expressed in the space of
                    // the animated object's parent.
                    point = animated ? animated->WorldToParent(vec2{}, false) : vec2{};
                }
                endPoint = point;
                // The second key marks the arrival; time after it belongs to the stay at the
                // target and must not delay the next effect.
                if (i == 1)
                    arrivalKeyTime = key->GetTimeOffset();
            }
            key->SetPosition(point);
        }
    }
    const float speed = m_owner.m_FloatingHintEffectSpeed;
    const vec2 d = endPoint - startPoint;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // A distance of 600 at speed 300 takes 2 seconds. A speed of 0 or less falls back to the
    // minimum time, which also avoids the division.
    float flight = speed > 0.0f ? distance / speed : m_owner.m_FloatingHintEffectMinTime;
    // Keeps a very short flight from flashing by: a distance of 30 at speed 300 would last only
    // 0.1 seconds.
    flight = std::max(flight, m_owner.m_FloatingHintEffectMinTime);
    // Has to be read before SetDuration, because the arrival time below is scaled from the old
    // length to the new one.
    const float authored = copy->ComputeDuration();
    copy->SetDuration(flight);
    copy->SetAutoDelete(true);
    StartAfter(copy, delay);
    // An arrival key at 1 second of an authored 2, with a flight of 3 and a delay of 0.5, gives 1
    // * 3 / 2 + 0.5 = 2 seconds. An authored length of 0 leaves just the delay.
    return (authored > 0.0f ? arrivalKeyTime * flight / authored : 0.0f) + delay;
}

float CHintPresenter::PlayScenarioNoMarker(const std::shared_ptr<CHierarchyObject>& effect,
                                           const std::shared_ptr<CHierarchyObject2D>& target, float delay)
{
    return PlayScenario(effect, target, nullptr, delay);
}

// Each effect starts when the one before it arrives, as the returned time feeds the next call.
// With floating effects off the time stays 0 and they all start at once.
void CHintPresenter::PlaySequence(const std::vector<std::shared_ptr<CHierarchyObject>>& objects)
{
    float delay = 0.0f;
    for (const auto& object : objects)
        delay = PlayScenario(m_owner.m_AEHintScenario.Lock(), As2D(object), nullptr, delay);
}

// Needs a non-null switcher, which Show checks before the call.
void CHintPresenter::ShowSwitcherHint(const std::shared_ptr<CHierarchySwitcher>& switcher,
                                      const std::shared_ptr<CHierarchyObject2D>& startMarker)
{
    // Switchers of this class have a scenario of their own, which starts from its authored
    // position and carries no hint image.
    if (IsHOSwitcher(switcher)) {
        PlayScenarioNoMarker(m_owner.m_HOSwitcherHintScenario.Lock(), switcher, 0.0f);
        return;
    }
    const bool floating = m_owner.m_FloatingHintEffect;
    float arrival = 0.0f;
    if (floating)
        arrival = PlayScenario(m_owner.m_FlyToLocationSwitcherScenario.Lock(), switcher, startMarker, 0.0f);
    // The cast gives null when the effect is a particle effect; that one has already been started
    // by PlayAt and takes no image.
    auto copy =
        CastByClassDescriptor<CScenario>(PlayAt(m_owner.m_LocationSwitcherHintScenario.Lock(), switcher));
    const std::string image = switcher->GetHintImage();
    if (!copy || image.empty())
        return;
    if (std::shared_ptr<CTrack> track = copy->GetTrack(0))
        if (std::shared_ptr<CHierarchyObject2D> animated = As2D(track->GetTarget())) {
            if (auto panel = CastByClassDescriptor<CPanel>(animated))
                panel->SetTextureName(image);
            const unsigned count = track->GetKeyCount();
            // Visits only the first and the last key: with 5 keys the index runs 0, 4 and then 5,
            // which ends the loop; with a single key it runs 0 and then 1. Keys in between keep
            // their authored positions.
            for (unsigned index = 0; index < count; index = (index == 0 && count > 1) ? count - 1 : count)
                if (auto key = CastByClassDescriptor<CKeyVec2>(track->GetKey(index)))
                    m_keyFollowers.push_back(SKeyFollower{key, switcher, animated});
        }
    if (floating) {
        // PlayAt has already started the copy, so it is stopped here and started again when the
        // flying effect reaches the switcher.
        copy->Stop();
        StartAfter(copy, arrival);
    }
}

// Looks back from the switcher at the end of the list for the nearest earlier step that can
// explain the way, and shows that step's text. Entries before the last must not be null, as they
// are dereferenced directly.
void CHintPresenter::ShowPathComment(const HintList& records)
{
    if (records.size() < 2)
        return;
    // Begins at the second last record and ends after index 0. The test happens before the
    // decrement, so the unsigned index is never used after wrapping: with 3 records the body sees
    // 1 and then 0.
    for (size_t i = records.size() - 1; i-- > 0;) {
        const SHintData& record = *records[i];
        std::string text;
        switch (record.kind) {
        case SHintData::PickUp:
            if (!record.pickUpObject)
                continue;
            text = record.pickUpObject->GetSwitcherHintText();
            break;
        case SHintData::Click:
        case SHintData::UseItem:
        case SHintData::TakeFromBox:
            if (!record.target)
                continue;
            text = record.target->GetSwitcherHintText();
            break;
        case SHintData::Minigame:
            if (!record.minigame)
                continue;
            text = record.minigame->GetSwitcherHintText();
            break;
        case SHintData::HOInstance:
            // Without a provider the text stays empty, yet the search still ends at this record.
            if (std::shared_ptr<IHudHiddenObjects> query = GetHudHiddenObjects())
                text = query->GetSwitcherHintText(record.hoInstance);
            break;
        default:
            // Inside the switch, continue belongs to the loop, so records of other kinds or
            // without their object are passed over.
            continue;
        }
        ShowComment(text);
        // The first usable record decides, even if its text is empty; ShowComment then shows
        // nothing.
        return;
    }
}

// Presents the last record only; the earlier ones serve just for the comment of a switcher hint. A
// record whose needed object is missing is passed over silently.
void CHintPresenter::Show(const HintList& records, const std::shared_ptr<CHierarchyObject2D>& startMarker)
{
    if (records.empty() || !records.back())
        return;
    const SHintData& r = *records.back();
    switch (r.kind) {
    case SHintData::PickUp:
        if (!r.pickUpObject)
            return;
        PlayScenario(m_owner.m_ItemHintScenario.Lock(), r.pickUpObject, startMarker, 0.0f);
        Focus(r.pickUpObject);
        ShowComment(r.pickUpObject->GetPickUpHint());
        return;
    case SHintData::Click:
        if (!r.target)
            return;
        // A target that is itself a game gives its own hint in place of the scenario.
        if (r.target->IsGame())
            r.target->ShowHint();
        else
            PlayScenario(m_owner.m_AEHintScenario.Lock(), r.target, startMarker, 0.0f);
        Focus(r.target);
        ShowComment(r.target->GetHintText());
        return;
    case SHintData::UseItem: {
        if (!r.item || !r.target)
            return;
        // The holder is both the end of the first flight and the start of the second, so the
        // effect seems to go from the marker to the item and on to the target.
        std::shared_ptr<CHierarchyObject2D> holder = r.item->GetHolder();
        float arrival = 0.0f;
        if (r.item->IsInInventory()) {
            if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
                inventory->HighlightItemForHint(r.item);
            arrival = PlayScenario(m_owner.m_ItemInInvHintScenario.Lock(), holder, startMarker, 0.0f);
        } else {
            // An item lying outside the inventory is marked without the start marker.
            arrival = PlayScenarioNoMarker(m_owner.m_ItemHintScenario.Lock(), holder, 0.0f);
        }
        // The arrival time of the first flight is the delay here, so the second leaves the item
        // only once the first has reached it.
        PlayScenario(m_owner.m_AEHintScenario.Lock(), r.target, holder, arrival);
        Focus(r.target);
        ShowComment(r.target->GetHintText());
        return;
    }
    case SHintData::Minigame:
        if (r.minigame)
            r.minigame->ShowHint();
        return;
    case SHintData::HOInstance: {
        std::shared_ptr<IHudHiddenObjects> query = GetHudHiddenObjects();
        // A redirected hint replaces the whole presentation, so neither effect nor focus follows.
        if (query && query->ShowRedirectedHint(r.hoInstance))
            return;
        if (std::shared_ptr<CHierarchyObject2D> object = As2D(r.hoObject)) {
            PlayScenario(m_owner.m_HOHintScenario.Lock(), object, startMarker, 0.0f);
            Focus(object);
        }
        return;
    }
    case SHintData::HierarchySwitcher:
        if (!r.hierarchySwitcher)
            return;
        ShowSwitcherHint(r.hierarchySwitcher, startMarker);
        // The comment comes from the steps that led to this switcher, not from the switcher
        // itself.
        ShowPathComment(records);
        return;
    case SHintData::ZoomSwitcher:
        if (!r.zoomSwitcher)
            return;
        PlayScenario(m_owner.m_ZoomSwitcherHintScenario.Lock(), r.zoomSwitcher, startMarker, 0.0f);
        Focus(r.zoomSwitcher);
        return;
    case SHintData::MinigameSwitcher:
        if (!r.hierarchySwitcher)
            return;
        PlayScenario(m_owner.m_MGSwitcherHintScenario.Lock(), r.hierarchySwitcher, startMarker, 0.0f);
        Focus(r.hierarchySwitcher);
        return;
    case SHintData::CloseZoom:
        // The close button exists only while a zoom is open; otherwise nothing is played. The
        // scenario is the same one that marks a zoom switcher.
        if (std::shared_ptr<CZoomContent> content = CZoomScene::GetActiveZoomContent())
            if (std::shared_ptr<CHierarchyObject2D> close = content->GetCloseButton())
                PlayScenario(m_owner.m_ZoomSwitcherHintScenario.Lock(), close, startMarker, 0.0f);
        return;
    case SHintData::GameMap:
        if (r.gameMap) {
            std::vector<std::shared_ptr<CHierarchyObject>> targets;
            r.gameMap->CollectHints(&targets);
            PlaySequence(targets);
        }
        return;
    case SHintData::UseItemInstance: {
        if (!r.itemInstance || !r.target)
            return;
        std::shared_ptr<CHierarchyObject2D> widget = r.itemInstance->GetWidget(false);
        const float arrival = PlayScenario(m_owner.m_ItemHintScenario.Lock(), widget, startMarker, 0.0f);
        // Chained as for a classic item: the widget ends the first flight and starts the second.
        PlayScenario(m_owner.m_AEHintScenario.Lock(), r.target, widget, arrival);
        Focus(r.target);
        ShowComment(r.target->GetHintText());
        return;
    }
    case SHintData::TakeFromBox:
        // The box rings as an object to click does; its "Hint On Insert Item" speaks of putting in.
        if (!r.target)
            return;
        PlayScenario(m_owner.m_AEHintScenario.Lock(), r.target, startMarker, 0.0f);
        Focus(r.target);
        return;
    case SHintData::PickUpInstance:
        if (r.itemInstance)
            if (std::shared_ptr<CHierarchyObject2D> widget = r.itemInstance->GetWidget(false)) {
                PlayScenario(m_owner.m_ItemHintScenario.Lock(), widget, startMarker, 0.0f);
                Focus(widget);
            }
        return;
    default:
        return;
    }
}

// Counts the waiting copies down and starts those that are due.
void CHintPresenter::RunTimers(float dt)
{
    // Runs backwards, so erasing an entry shifts only entries that were already handled.
    for (size_t i = m_timers.size(); i-- > 0;) {
        std::shared_ptr<CScenario> copy = m_timers[i].copy.lock();
        if (!copy) {
            m_timers.erase(m_timers.begin() + std::ptrdiff_t(i));
            continue;
        }
        m_timers[i].remaining -= dt;
        if (m_timers[i].remaining <= 0.0f) {
            // The entry goes before Play is called, so the index is no longer needed whatever Play
            // sets off; the local pointer keeps the copy alive.
            m_timers.erase(m_timers.begin() + std::ptrdiff_t(i));
            copy->Play();
        }
    }
}

// Corrects the positions first and runs the timers last, so a copy that starts in this frame
// begins with keys already moved to where their objects are now.
void CHintPresenter::Update(float dt)
{
    for (size_t i = m_keyFollowers.size(); i-- > 0;) {
        std::shared_ptr<CKeyVec2> key = m_keyFollowers[i].key.lock();
        // A key that has lost its owner no longer belongs to a running copy, even if something
        // still holds it.
        if (!key || !key->GetOwner()) {
            m_keyFollowers.erase(m_keyFollowers.begin() + std::ptrdiff_t(i));
            continue;
        }
        // If the followed object is gone, the key stays at its last position and the effect plays
        // on.
        if (std::shared_ptr<CHierarchyObject2D> object = m_keyFollowers[i].object.lock()) {
            vec2 point = object->GetWorldPosition();
            // Keys hold positions in the space of the animated object's parent, so the world point
            // has to be converted.
            if (std::shared_ptr<CHierarchyObject2D> animated = m_keyFollowers[i].animated.lock())
                point = animated->WorldToParent(point, false);
            // Leaves the key untouched while the object rests, which spares needless writes.
            if (!(point == key->GetPosition()))
                key->SetPosition(point);
        }
    }
    for (size_t i = m_effectFollowers.size(); i-- > 0;) {
        std::shared_ptr<CScenario> copy = m_effectFollowers[i].copy.lock();
        if (!copy || !copy->GetOwner()) {
            m_effectFollowers.erase(m_effectFollowers.begin() + std::ptrdiff_t(i));
            continue;
        }
        std::shared_ptr<CHierarchyObject2D> target = m_effectFollowers[i].target.lock();
        std::shared_ptr<CHierarchyObject2D> animated = m_effectFollowers[i].animated.lock();
        if (target && animated)
            animated->SetWorldPosition(target->GetWorldPosition());
    }
    RunTimers(dt);
}

void CHintPresenter::StartPendingEffects()
{
    // No remaining delay exceeds this step, so a single pass starts all waiting copies.
    RunTimers(std::numeric_limits<float>::max());
}

// Ends the running effects softly instead of deleting them: scenarios are stopped or finished,
// emitters are stopped and widgets fade out.
void CHintPresenter::Clear()
{
    std::shared_ptr<CHierarchyObject> parent = GetTempObjectsParent();
    if (!parent)
        return;
    // The timers go first, so that no copy ended below is started again later.
    m_timers.clear();
    if (std::shared_ptr<CHierarchyObjectCollection> scenarios =
            parent->FindObjectsOfClass(CScenario::GetStaticClass()))
        for (uint32_t i = 0; i < scenarios->Count(); ++i) {
            auto scenario = CastByClassDescriptor<CScenario>(scenarios->GetObjectAt(i));
            // The collection was gathered before the loop, so an entry may have lost its owner
            // while an earlier one was being ended.
            if (!scenario || !scenario->GetOwner())
                continue;
            if (scenario->IsPlaying()) {
                scenario->Stop();
            } else {
                // A copy still waiting for its delay is not playing; it is started and taken
                // straight to its end instead of being stopped.
                scenario->Play();
                scenario->FinishFlight();
            }
        }
    if (std::shared_ptr<CHierarchyObjectCollection> effects =
            parent->FindObjectsOfClass(CParticleEffect2D::GetStaticClass()))
        for (uint32_t i = 0; i < effects->Count(); ++i)
            if (auto particle = CastByClassDescriptor<CParticleEffect2D>(effects->GetObjectAt(i)))
                particle->StopEmitters();
    if (std::shared_ptr<CHierarchyObjectCollection> widgets =
            parent->FindObjectsOfClass(CWidget::GetStaticClass()))
        for (uint32_t i = 0; i < widgets->Count(); ++i)
            if (auto widget = CastByClassDescriptor<CWidget>(widgets->GetObjectAt(i))) {
                widget->SetForceColor(true);
                widget->FadeOut(kHintWidgetFadeOut);
            }
}

} // namespace Tovik
