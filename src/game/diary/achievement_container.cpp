// CAchievementContainer: registration of its achievements, the game events handed to them with the scope
// stack, completions reported and queued, the presentation queue with its cloned scenarios, the bulk
// operations the project asks for, and the class record.
#include "game/diary/achievement_container.h"

#include "core/name_tables.h"
#include "core/platform_services.h"
#include "core/zull.h"
#include "game/diary/achievement.h"
#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "project/project_nodes.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Tovik {

namespace {

// Content types as GetGameContentType returns them. The second one is also the answer without a
// project, and it switches the scope stack off.
constexpr int kContentExtras = 2;
constexpr int kContentNone = 4;
// The scenario flag the presentation clears on its clone.
constexpr uint32_t kPresentationClearedFlag = 0x80;

// Entries are compared by raw address, so Unregister needs no shared pointer. An achievement that
// is not listed leaves the list unchanged.
template <class List> void EraseAchievement(List& list, const CAchievement* achievement)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [achievement](const std::shared_ptr<CAchievement>& entry) {
                                  return entry.get() == achievement;
                              }),
               list.end());
}

bool ListsAchievement(const std::vector<std::shared_ptr<CAchievement>>& list, const CAchievement* achievement)
{
    return std::any_of(list.begin(), list.end(), [achievement](const std::shared_ptr<CAchievement>& entry) {
        return entry.get() == achievement;
    });
}

} // namespace

CAchievementContainer::CAchievementContainer() = default;
CAchievementContainer::~CAchievementContainer() = default;

// ---- registration -----------------------------------------------------------------------------------------

void CAchievementContainer::Register(const std::shared_ptr<CAchievement>& achievement)
{
    if (!achievement)
        return;
    // A move, an activation and a parent change may each register the same achievement; it is still one
    // entry, so it judges every event once.
    if (!ListsAchievement(m_registered, achievement.get()))
        m_registered.push_back(achievement);
    // The live list is the one that hears game events; the bulk operations use the registered
    // list. An achievement that is not alive at this moment stays out of the live list until a
    // later Register finds it alive.
    if (achievement->IsAlive() && !ListsAchievement(m_live, achievement.get()))
        m_live.push_back(achievement);
}

void CAchievementContainer::Unregister(const CAchievement* achievement)
{
    // Only the two lists are touched. An achievement already in the presentation queue keeps its
    // place there.
    EraseAchievement(m_registered, achievement);
    EraseAchievement(m_live, achievement);
}

// ---- bulk operations --------------------------------------------------------------------------------------

void CAchievementContainer::PushProgressAll()
{
    // The loop runs over a copy, here and in the bulk operations below, because an overridden
    // method may register or unregister achievements, which would invalidate iterators into
    // m_registered.
    const auto all = m_registered;
    for (const auto& achievement : all)
        achievement->PushProgress();
}

void CAchievementContainer::PullProgressAll()
{
    const auto all = m_registered;
    for (const auto& achievement : all)
        achievement->PullProgress();
}

void CAchievementContainer::ResetForNewGame()
{
    const auto all = m_registered;
    // Completed achievements keep their progress, and persistent ones refuse the reset themselves.
    // An ordinary one at 0.6 goes back to 0.
    for (const auto& achievement : all)
        if (!achievement->IsCompleted())
            achievement->ResetProgress();
}

void CAchievementContainer::GainAll()
{
    const auto all = m_registered;
    for (const auto& achievement : all)
        achievement->Gain();
}

// ---- game events ------------------------------------------------------------------------------------------

int CAchievementContainer::CurrentContentType() const
{
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    // Without a project the answer is kContentNone, so OnGameEvent still hands events out but
    // keeps no scopes.
    return project ? project->GetGameContentType() : kContentNone;
}

float CAchievementContainer::CurrentPlayTime() const
{
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    auto content = project ? project->GetGameContent() : nullptr;
    return content ? float(double(content->GetPlayedTime()) * 0.001) : 0.0f;
}

bool CAchievementContainer::OnGameEvent(const SGameEvent& event)
{
    const int contentType = CurrentContentType();
    // A disabled container leaves before touching the scopes, so an enter event that arrives
    // meanwhile is not recorded.
    if (!m_Enabled || (!m_EnabledInExtras && contentType == kContentExtras))
        return false;
    const bool scoped = contentType != kContentNone;
    // The enter is recorded before the achievements are asked, so they already find the new scope
    // when they judge it.
    if (scoped && event.action == kAchVerbEnter) {
        // Enters of the same subject share the innermost scope, and another subject opens a new
        // one: enters of 9, 9 and 5 give two scopes, one with two entries and one with a single
        // entry. Reading front() relies on no scope on the stack being empty, which the leave step
        // below keeps true.
        if (m_scopes.empty() || m_scopes.back().front().subject != event.category)
            m_scopes.emplace_back();
        m_scopes.back().push_back({event.category, event.object, event.value, event.hasValue});
        m_enterSeen = true;
    }

    auto self = std::static_pointer_cast<CAchievementContainer>(GetSelfObject());
    const bool isCollect = event.action == kAchVerbCollect && event.category == kAchSubjectAchievement;
    bool completed = false;
    // A copy again, since HandleEvent and the reported event can lead to code that changes m_live.
    const auto live = m_live;
    for (const auto& achievement : live) {
        // A completed achievement is not asked again, which keeps it from being queued by later
        // events.
        if (achievement->IsCompleted())
            continue;
        const int state = achievement->HandleEvent(self, event);
        // The first event starts the record at idle; for later ones emplace leaves the stored
        // state alone, so old is the answer to the previous event.
        auto [entry, inserted] = m_lastStates.emplace(achievement, kAchievementIdle);
        const int old = entry->second;
        // Only the step into the completed state is reported and makes the method return true: 3
        // followed by 5 counts, 5 followed by 5 does not.
        if (state == kAchievementCompleted && old != kAchievementCompleted) {
            // A collect event is not answered with another collect event, which could otherwise
            // set off a chain of reports.
            if (!isCollect)
                ReportGameEvent(kAchSubjectAchievement, kAchVerbCollect, GetSelfObject(), CurrentPlayTime());
            completed = true;
        }
        entry->second = state;
        if (state == kAchievementCompleted) {
            // Completion only queues the achievement; it is shown by PresentNextAchievement,
            // perhaps much later. The notifier is told at once and is optional.
            m_queue.push_back(achievement);
            IZull* engine = GetEngine();
            std::shared_ptr<IPlatformServices> services = engine ? engine->GetPlatformServices() : nullptr;
            if (auto notifier = services ? services->GetAchievementNotifier() : nullptr)
                notifier->AchievementCompleted(achievement->GetIdentifier());
        }
    }

    // The leave is applied after the achievements have judged it, so they still see the scope that
    // is being left.
    if (scoped && event.action == kAchVerbLeave && !m_scopes.empty()) {
        AchievementScope& innermost = m_scopes.back();
        // Only the innermost scope is searched, and one matching entry is removed. A leave that
        // matches nothing there changes nothing.
        auto found =
            std::find_if(innermost.begin(), innermost.end(), [&event](const SAchievementScopeEntry& e) {
                return e.subject == event.category && e.object == event.object;
            });
        if (found != innermost.end())
            innermost.erase(found);
        // An emptied scope is popped at once, so that back().front() stays valid for the next
        // enter.
        if (innermost.empty())
            m_scopes.pop_back();
    }
    // This runs after every event that was handled, not just after a completion, so achievements
    // left waiting in the queue get another chance.
    PresentNextAchievement();
    return completed;
}

// ---- presentation -----------------------------------------------------------------------------------------

std::shared_ptr<CWidget> CAchievementContainer::ResolveTarget()
{
    // The secondary target counts only while the first does not resolve. The result is null when
    // neither does.
    if (auto target = m_ScenarioTarget.Lock())
        return target;
    return m_SecondaryScenarioTarget.Lock();
}

bool CAchievementContainer::IsInActiveMap(const std::shared_ptr<CWidget>& target) const
{
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    std::shared_ptr<CHierarchy> active = project ? project->GetActiveMap() : nullptr;
    // False without a project or an active map. The target is used unchecked, so callers must test
    // it for null first.
    return active && target->IsOwnedBy(active);
}

void CAchievementContainer::PresentNextAchievement()
{
    if (m_queue.empty() || m_presenting) {
        PresentNextAchievementEnd();
        return;
    }
    // The flag is raised before anything can fail, so each path that starts no scenario has to
    // lower it again, directly or through PresentNextAchievementEnd.
    m_presenting = true;
    std::shared_ptr<CWidget> target = ResolveTarget();
    std::shared_ptr<CScenario> scenario = m_Scenario.Lock();
    if (!scenario || !target) {
        // Only this presentation is lost; the achievements after it wait for their own turn.
        std::shared_ptr<CAchievement> dropped = m_queue.front();
        m_queue.pop_front();
        m_presenting = false;
        TOVIK_LOG(this, LOG_WARNING, "CAchievementContainer::PresentNextAchievement",
                  "achievement '%s' is not presented: the container has no %s", dropped->GetName().c_str(),
                  scenario ? "scenario target" : "presentation scenario");
        return;
    }
    std::shared_ptr<CAchievement> achievement = m_queue.front();
    m_queue.pop_front();
    // An achievement that waits for an enter event, or whose target lies outside the active map,
    // moves to the back instead of being lost. With A waiting, B not waiting and no enter seen, A
    // goes behind B, and PresentNextAchievementEnd then starts B.
    if ((!m_enterSeen && achievement->PresentsOnNextEnterEvent()) || !IsInActiveMap(target)) {
        m_queue.push_back(achievement);
        PresentNextAchievementEnd();
        return;
    }

    std::shared_ptr<CLabel> title = m_TitleLabel.Lock();
    std::shared_ptr<CLabel> description = m_DescriptionLabel.Lock();
    std::shared_ptr<CLabel> completedDescription = m_CompletedDescriptionLabel.Lock();
    std::shared_ptr<CPanel> icon = m_Icon.Lock();
    std::shared_ptr<CPanel> completedIcon = m_CompletedIcon.Lock();
    // The container's own widgets are filled just before the scenario is cloned, so that the copy
    // is made while they show this achievement. Each widget is optional.
    if (title)
        title->SetTextKey(achievement->GetTitle());
    if (description)
        description->SetTextKey(achievement->GetDescription());
    if (completedDescription)
        completedDescription->SetTextKey(achievement->GetCompletedDescription());
    if (icon)
        icon->SetTextureName(achievement->GetIconName());
    if (completedIcon)
        completedIcon->SetTextureName(achievement->GetCompletedIconName());

    std::shared_ptr<CHierarchy> owner = target->GetOwner();
    // The clone is null when the target has no owner, when copying fails, or when the copy is not
    // a scenario.
    auto clone = owner ? CastByClassDescriptor<CScenario>(owner->Clone(scenario, target)) : nullptr;

    // The originals are blanked whether or not the copy succeeded, so no text or image of this
    // achievement stays behind in them.
    for (const auto& label : {title, description, completedDescription})
        if (label)
            label->SetTextKey(std::string());
    for (const auto& panel : {icon, completedIcon})
        if (panel)
            panel->SetTextureName(std::string());

    // The achievement has already left the queue, so it is not tried again. Lowering the flag lets
    // a later event present the next one.
    if (!clone) {
        m_presenting = false;
        TOVIK_LOG(this, LOG_ERROR, "CAchievementContainer::PresentNextAchievement",
                  "achievement '%s' is not presented: its scenario could not be copied",
                  achievement->GetName().c_str());
        return;
    }
    clone->SetAutoDelete(true);
    // Only the one bit is cleared and the others are kept: 0x85 becomes 0x05.
    clone->SetObjectWord(clone->GetObjectWord() & ~kPresentationClearedFlag);
    // The trigger is connected before Play so that an early end is not missed. The function is
    // found by name, so the string must match the one bound in the class record; without that call
    // the queue would not move on when the scenario ends.
    clone->ConnectTrigger("OnEnd", GetSelfObject(), "PresentNextAchievementEnd");
    clone->Play();
}

void CAchievementContainer::PresentNextAchievementEnd()
{
    m_presenting = false;
    // An enter event counts until the queue has run dry. After that, achievements that wait for
    // one need a new enter.
    if (m_queue.empty()) {
        m_enterSeen = false;
        return;
    }
    std::shared_ptr<CWidget> target = ResolveTarget();
    // Without a usable target the queue is kept as it is and waits for a later call. This also
    // ends the mutual calls with PresentNextAchievement when the target's map is not active.
    if (!target || !IsInActiveMap(target))
        return;
    if (m_enterSeen) {
        PresentNextAchievement();
        return;
    }
    // Without an enter event there must be at least one achievement that need not wait for it. If
    // all of them wait, calling PresentNextAchievement would only rotate the queue, and the two
    // methods would call each other without end.
    if (std::any_of(m_queue.begin(), m_queue.end(), [](const std::shared_ptr<CAchievement>& queued) {
            return !queued->PresentsOnNextEnterEvent();
        }))
        PresentNextAchievement();
}

void CAchievementContainer::DebugPresentFirstAchievement()
{
    if (m_live.empty())
        return;
    // The achievement is queued whether or not it is completed, and behind those already waiting,
    // so another one may be shown first.
    m_queue.push_back(m_live.front());
    // Lowering the flag lets the presentation start even while an earlier one is still marked as
    // running.
    m_presenting = false;
    PresentNextAchievement();
}

// ---- attachment -------------------------------------------------------------------------------------------

void CAchievementContainer::AttachToProject()
{
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    // A project without an achievements node is accepted; the container is then simply not
    // announced to it.
    std::shared_ptr<CProject_Achievements> node = project ? project->GetAchievements() : nullptr;
    if (node)
        node->SetContainer(std::static_pointer_cast<CAchievementContainer>(GetSelfObject()));
}

void CAchievementContainer::OnCreated(bool loading)
{
    CHierarchyObject::OnCreated(loading);
    // A loaded container attaches in PostLoad instead, so each way of coming into being attaches
    // it once.
    if (!loading)
        AttachToProject();
}

void CAchievementContainer::PostLoad()
{
    CHierarchyObject::PostLoad();
    AttachToProject();
}

void CAchievementContainer::DetachAll()
{
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    // The project's node lets go of the container first, before the lists are emptied and the base
    // class detaches the object.
    if (std::shared_ptr<CProject_Achievements> node = project ? project->GetAchievements() : nullptr)
        node->SetContainer(nullptr);
    m_registered.clear();
    m_live.clear();
    m_queue.clear();
    m_scopes.clear();
    m_lastStates.clear();
    CHierarchyObject::DetachAll();
}

void CAchievementContainer::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CHierarchyObject::CollectFontUsage(records);
    std::shared_ptr<CLabel> title = m_TitleLabel.Lock();
    std::shared_ptr<CLabel> description = m_DescriptionLabel.Lock();
    std::shared_ptr<CLabel> completedDescription = m_CompletedDescriptionLabel.Lock();
    // The labels get their texts only during a presentation, so each text is reported here
    // together with the font that will draw it. Three achievements and two labels with a font give
    // six records; a label without a font name adds none.
    for (const auto& achievement : m_registered) {
        if (title && !title->GetFontName().empty())
            records.emplace_back(title->GetFontName(), achievement->GetTitle());
        if (description && !description->GetFontName().empty())
            records.emplace_back(description->GetFontName(), achievement->GetDescription());
        if (completedDescription && !completedDescription->GetFontName().empty())
            records.emplace_back(completedDescription->GetFontName(), achievement->GetCompletedDescription());
    }
}

TOVIK_IMPLEMENT_CLASS(CAchievementContainer, 0)
{
    bind.Field("Enabled", &CAchievementContainer::m_Enabled)
        .Description("If set, achievements will be tracked.");
    bind.Group("Content");
    bind.Field("Enabled In Extras", &CAchievementContainer::m_EnabledInExtras)
        .Description("If set, achievements will be collected in extra game content.");
    bind.Group("Achievement Presentation");
    bind.Field("Scenario Target", &CAchievementContainer::m_ScenarioTarget)
        .Description("Reference to widget under whom scenario should be played.");
    bind.Field("Secondary Scenario Target", &CAchievementContainer::m_SecondaryScenarioTarget)
        .Description("Reference to widget under whom scenario should be played if and only if \"Scenario "
                     "Target\" is not valid.");
    bind.Field("Scenario", &CAchievementContainer::m_Scenario);
    bind.Field("Title Label", &CAchievementContainer::m_TitleLabel);
    bind.Field("Description Label", &CAchievementContainer::m_DescriptionLabel);
    bind.Field("Completed Description Label", &CAchievementContainer::m_CompletedDescriptionLabel);
    bind.Field("Icon", &CAchievementContainer::m_Icon);
    bind.Field("Completed Icon", &CAchievementContainer::m_CompletedIcon);
    bind.Group("");
    // PresentNextAchievementEnd has to stay bound under its exact name, because the cloned
    // scenario's "OnEnd" trigger calls it through that string.
    bind.Function(MakeFunctionDef("PresentNextAchievement", &CAchievementContainer::PresentNextAchievement));
    bind.Function(
        MakeFunctionDef("PresentNextAchievementEnd", &CAchievementContainer::PresentNextAchievementEnd));
    bind.Function(MakeFunctionDef("DebugPresentFirstAchievement",
                                  &CAchievementContainer::DebugPresentFirstAchievement));
}

} // namespace Tovik
