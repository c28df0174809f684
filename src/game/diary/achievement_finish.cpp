// The finish achievements: the finish-game kind watching the profile's games and the difficulty changes,
// and the classification of hidden-object and minigame events by the finish-scene kinds; their records.
#include "game/diary/achievement_finish.h"
#include "core/counting.h"

#include "core/name_tables.h"
#include "game/diary/achievement_container.h"
#include "profiles/profile.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <optional>

namespace Tovik {

namespace {

// Two separate paths lead to completion here. The finish-game achievement follows games through
// its profile monitor: a begun game is remembered, its end can leave a verdict in m_pending, and
// the finish-game event then collects it, so the end has to be notified before that event arrives.
// The scene kinds only turn an event into a classification code. CBasicAchievement::HandleEvent
// applies the code to the repetitions and to the last state, which the next classification reads
// to tell a waiting achievement from a running instance. The scope depth stored at the start ties
// later events to that instance.
constexpr int kNoGameWatched = 4;

// The number of open scope stacks serves as the depth of an event; without a container it is 0,
// the same as with nothing open.
int SceneDepth(const std::shared_ptr<CAchievementContainer>& container)
{
    return container ? int(container->GetEventScopes().size()) : 0;
}

// An object passes unless it is a hidden-object minigame whose instance was begun already.
bool IsFreshInstance(const std::shared_ptr<CHierarchyObject>& object)
{
    // The cast gives null for a null object as well as for other kinds of object, so both count as
    // fresh.
    const auto* minigame = dynamic_cast<const IAchievementHoMinigame*>(object.get());
    return !minigame || !minigame->ContinuesFoundInstance();
}

// The verdict on a finish of the watched instance: accepted when it was played to its end (or skipped, where
// skips count), aborted when it was cancelled; none when it breaks the run.
std::optional<int> FinishVerdict(const SGameEvent& event, bool allowSkip)
{
    // A skip where skips do not count falls through to the empty result, which the callers treat
    // as a breach and settle by m_Continuous.
    if (event.outcome == kAchResultNone || (event.outcome == kAchResultSkip && allowSkip))
        return kAchAccept;
    if (event.outcome == kAchResultCancel)
        return kAchAbort;
    return std::nullopt;
}

bool IsWrongMove(const SGameEvent& event)
{
    return event.category == kAchSubjectAction && event.action == kAchVerbMove &&
           event.outcome == kAchResultWrong;
}

// Keeps one of the three matched codes at the value the kind fixes, announcing the change.
void FixMatchedCode(CBasicAchievement& achievement, const std::shared_ptr<CClassField>& field,
                    int32_t& member, int32_t value, FieldHandle& handle)
{
    // An equal value returns before anything is announced, so if the announcement below leads back
    // here, the second call ends at once.
    if (!handle.Matches(field.get()) || member == value)
        return;
    member = value;
    achievement.NotifyPropertyChanged(handle.field.lock());
}

// The scene kinds' own ClassifyEvent compares with constants and does not read these three
// members; pinning them keeps the shown properties in line with what is really matched.
void FixFinishCodes(CBasicAchievement& achievement, const std::shared_ptr<CClassField>& field,
                    int32_t subject)
{
    FixMatchedCode(achievement, field, achievement.m_Type, kAchVerbFinish, CBasicAchievement::TypeField());
    FixMatchedCode(achievement, field, achievement.m_Attribute, kAchResultNone,
                   CBasicAchievement::AttributeField());
    FixMatchedCode(achievement, field, achievement.m_Category, subject, CBasicAchievement::CategoryField());
}

} // namespace

// ---- FinishGameAchievementProfileMonitor
// -------------------------------------------------------------------

void FinishGameAchievementProfileMonitor::OnGameStarted(const std::shared_ptr<IProfile>&, int part)
{
    // The profile is not looked at: a start in whichever profile is passed on, and OnGameBegun
    // decides whether it matters.
    if (m_owner)
        m_owner->OnGameBegun(part);
}

void FinishGameAchievementProfileMonitor::OnGameStartCleared(const std::shared_ptr<IProfile>&, int part)
{
    if (m_owner)
        m_owner->OnGameEnded(part);
}

// ---- CFinishGameAchievement -------------------------------------------------------------------------------

CFinishGameAchievement::CFinishGameAchievement()
    : m_monitor(std::make_shared<FinishGameAchievementProfileMonitor>(*this))
{
}

CFinishGameAchievement::~CFinishGameAchievement()
{
    // The monitor keeps a raw pointer to this object and is itself shared, so it can outlive the
    // achievement; clearing the pointer keeps a late notification from reaching a destroyed
    // object.
    m_monitor->Forget();
}

void CFinishGameAchievement::Activate()
{
    CAchievement::Activate();
    // Activated again (a reload, a clone), the monitor is still listed once.
    if (auto manager = CProfileManager::GetInstance()) {
        manager->RemoveMonitor(m_monitor);
        manager->AddMonitor(m_monitor);
    }
}

void CFinishGameAchievement::DetachAll()
{
    // The counterpart of Activate: the monitor leaves the manager's list before the base class
    // detaches the rest.
    if (auto manager = CProfileManager::GetInstance())
        manager->RemoveMonitor(m_monitor);
    CAchievement::DetachAll();
}

void CFinishGameAchievement::OnProgressChanged()
{
    // Drops the watched game, so its end no longer matches in OnGameEnded and the next start is
    // taken. The difficulty count can stay, because OnGameBegun zeroes it before it is used again.
    m_GameContentType = kNoGameWatched;
}

void CFinishGameAchievement::OnGameBegun(int contentPart)
{
    // The first game begun is kept until it ends or the progress changes. If part 0 is watched and
    // part 1 begins, the watch stays on 0 and its difficulty changes go on being counted.
    if (m_GameContentType != kNoGameWatched)
        return;
    m_GameContentType = contentPart;
    m_DifficultyChangeCount = 0;
}

void CFinishGameAchievement::OnGameEnded(int contentPart)
{
    // The end of a part that is not watched leaves both the watch and the pending verdict alone.
    if (contentPart != m_GameContentType)
        return;
    m_GameContentType = kNoGameWatched;
    // One change is enough to spoil the run, even if the player later returns to the first
    // difficulty.
    if (m_DifficultyChangeCount > 0) {
        m_pending = kAchievementIdle;
        return;
    }
    auto manager = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = manager ? manager->GetCurrentProfile() : nullptr;
    // Mode 2 is assumed when there is no current profile to ask.
    int mode = 2;
    if (profile) {
        const int difficulty = profile->GetDifficulty();
        // Game modes are one above the difficulty, because 0 is taken by "any mode" in the test
        // below: difficulty 0 gives 1, 1 gives 2, and every other value gives 3.
        mode = difficulty == 0 ? 1 : difficulty == 1 ? 2 : 3;
    }
    if (m_GameMode == 0 || m_GameMode == mode)
        m_pending = kAchievementCompleted;
}

int CFinishGameAchievement::HandleEvent(const std::shared_ptr<CAchievementContainer>&,
                                        const SGameEvent& event)
{
    if (event.action == kAchVerbFinish && event.category == kAchSubjectGame) {
        // The verdict is taken out before it is used, so one ended game can complete the
        // achievement once and a second finish event finds it idle.
        const int result = m_pending;
        m_pending = kAchievementIdle;
        if (result == kAchievementCompleted)
            SetProgress(1.0f);
        return result;
    }
    if (event.action == kAchVerbChange && event.category == kAchSubjectDifficulty)
        CountUp(m_DifficultyChangeCount);
    return kAchievementIdle;
}

void CFinishGameAchievement::RepairLoadedState()
{
    CAchievement::RepairLoadedState();
    // An unknown part would match no ending game and yet block OnGameBegun from watching a new
    // one, so it is replaced by the value that means none.
    if (m_GameContentType != 0 && m_GameContentType != 1 && m_GameContentType != kNoGameWatched) {
        LogDamagedValue("Game Content Type", "is no content part; no game is watched");
        m_GameContentType = kNoGameWatched;
    }
    if (m_DifficultyChangeCount < 0) {
        LogDamagedValue("Difficulty Change Count", "is negative; taken as 0");
        m_DifficultyChangeCount = 0;
    }
}

TOVIK_IMPLEMENT_CLASS(CFinishGameAchievement, 0)
{
    bind.Field("Game Mode", &CFinishGameAchievement::m_GameMode).Flags(FIELD_EDITOR_40);
    bind.Field("Game Content Type", &CFinishGameAchievement::m_GameContentType).Flags(FIELD_EDITOR_1);
    bind.Field("Difficulty Change Count", &CFinishGameAchievement::m_DifficultyChangeCount)
        .Flags(FIELD_EDITOR_1);
}

// ---- CFinishHiddenObjectAchievement -----------------------------------------------------------------------

CFinishHiddenObjectAchievement::CFinishHiddenObjectAchievement() = default;
CFinishHiddenObjectAchievement::~CFinishHiddenObjectAchievement() = default;

int CFinishHiddenObjectAchievement::ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                                  const SGameEvent& event)
{
    // The state from before this event; HandleEvent stores the new one after the classification
    // has returned.
    const int s = GetLastState();
    const int d = SceneDepth(container);
    if (s == kAchievementIdle) {
        if (event.action == kAchVerbStart && event.category == kAchSubjectHiddenObject &&
            MatchesContext(container, event.object)) {
            // Refused before the depth is stored, so a continued instance leaves no trace and its
            // later events are ignored as well.
            if (!m_AllowContinue && !IsFreshInstance(event.object))
                return kAchIgnore;
            // The reference depth for the whole instance: Leave and Finish are compared with it,
            // and under m_Strict it separates the scene's own events from nested ones.
            m_ContextDepth = d;
            return kAchInstanceRunning;
        }
        return kAchIgnore;
    }
    // Neither idle nor running, for instance completed earlier. HandleEvent resets the attempt in
    // this state whatever code it is given.
    if (s != kAchievementInProgress) {
        m_MistakeCount = 0;
        m_ContextDepth = 0;
        return kAchFail;
    }
    bool breach = false;
    // Leaving at the starting depth or further out ends the instance. If it began at depth 2, a
    // Leave at depth 3 belongs to something nested and does not abort it.
    if (event.action == kAchVerbLeave && d <= m_ContextDepth && MatchesContext(container, event.object))
        return kAchAbort;
    if (event.action == kAchVerbFinish && d == m_ContextDepth && MatchesContext(container, event.object)) {
        if (std::optional<int> verdict = FinishVerdict(event, m_AllowSkip))
            return *verdict;
        breach = true;
    }
    if (!breach) {
        // In strict mode events at another depth are passed over before mistakes and hints are
        // examined, so a wrong move in a nested scope costs nothing.
        if (d != m_ContextDepth && m_Strict)
            return kAchInstanceRunning;
        if (m_AllowedMistakes > 0 && IsWrongMove(event)) {
            CountUp(m_MistakeCount);
            // The limit itself is still allowed: with 2 allowed mistakes the third wrong move
            // fails. This clears the repetitions even when m_Continuous is off.
            if (m_MistakeCount > m_AllowedMistakes) {
                m_MistakeCount = 0;
                m_ContextDepth = 0;
                return kAchFail;
            }
        }
        if (m_AllowHints || event.category != kAchSubjectHint)
            return kAchInstanceRunning;
    }
    // Reached by a breaking finish or a forbidden hint. With 3 repetitions counted, abort ends
    // this instance and keeps the 3, while a continuous achievement fails and starts again from 0.
    if (!m_Continuous)
        return kAchAbort;
    m_MistakeCount = 0;
    m_ContextDepth = 0;
    return kAchFail;
}

void CFinishHiddenObjectAchievement::OnProgressChanged()
{
    // Replaces the base version, so its three values are cleared here too. m_ContextDepth is kept:
    // a property change can come through here while an instance is in progress, and that instance
    // still needs its depth.
    m_RepetitionCount = 0;
    m_StartTime = 0.0f;
    m_InstanceStartTime = 0.0f;
    m_MistakeCount = 0;
}

void CFinishHiddenObjectAchievement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    // The codes are put right first, so the base class already sees the fixed values.
    FixFinishCodes(*this, field, kAchSubjectHiddenObject);
    CBasicAchievement::OnPropertyChanged(field);
}

void CFinishHiddenObjectAchievement::RepairLoadedState()
{
    CBasicAchievement::RepairLoadedState();
    if (m_MistakeCount < 0 || m_ContextDepth < 0) {
        LogDamagedValue("Mistake Count", "or \"Context Depth\" is negative; the instance is dropped");
        m_MistakeCount = 0;
        m_ContextDepth = 0;
        // A running instance cannot be judged without its true depth, so it goes back to waiting
        // for a start; repetitions already counted remain.
        if (m_LastState == kAchievementInProgress)
            m_LastState = kAchievementIdle;
    }
}

TOVIK_IMPLEMENT_CLASS(CFinishHiddenObjectAchievement, 0)
{
    bind.Group("Condition");
    bind.Field("Allowed Mistakes", &CFinishHiddenObjectAchievement::m_AllowedMistakes)
        .Description(
            "Set to number greater than zero, to limit number of allowed mistakes or to zero to ignore "
            "them.");
    bind.Field("Allow Hints", &CFinishHiddenObjectAchievement::m_AllowHints)
        .Description("If checked, achievement will accept hints.");
    bind.Field("Allow Skip", &CFinishHiddenObjectAchievement::m_AllowSkip)
        .Description("If checked, achievement will accept skips.");
    bind.Field("Allow Continue", &CFinishHiddenObjectAchievement::m_AllowContinue)
        .Description("If not checked, only new instances will be accepted.");
    bind.Group("State");
    bind.Field("Mistake Count", &CFinishHiddenObjectAchievement::m_MistakeCount).Flags(FIELD_EDITOR_1);
    bind.Field("Context Depth", &CFinishHiddenObjectAchievement::m_ContextDepth).Flags(FIELD_EDITOR_1);
    bind.Group("");
}

// ---- CFinishMiniGameAchievement ---------------------------------------------------------------------------

CFinishMiniGameAchievement::CFinishMiniGameAchievement() = default;
CFinishMiniGameAchievement::~CFinishMiniGameAchievement() = default;

int CFinishMiniGameAchievement::ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                              const SGameEvent& event)
{
    const int s = GetLastState();
    const int d = SceneDepth(container);
    if (s == kAchievementIdle) {
        if (event.action == kAchVerbStart && event.category == kAchSubjectMinigame &&
            MatchesContext(container, event.object)) {
            m_ContextDepth = d;
            return kAchInstanceRunning;
        }
        return kAchIgnore;
    }
    if (s != kAchievementInProgress)
        return kAchFail;
    bool breach = false;
    // Checked before retry and finish, with the same depth rule as in the hidden-object kind.
    if (event.action == kAchVerbLeave && d <= m_ContextDepth && MatchesContext(container, event.object))
        return kAchAbort;
    // A retry is recognised by its verb alone, without looking at depth or context.
    if (event.action == kAchVerbRetry) {
        if (m_AllowRetry)
            return kAchInstanceRunning;
        breach = true;
    } else if (event.action == kAchVerbFinish && d == m_ContextDepth &&
               MatchesContext(container, event.object)) {
        if (std::optional<int> verdict = FinishVerdict(event, m_AllowSkip))
            return *verdict;
        breach = true;
    }
    if (!breach) {
        // Wrong moves and hints weigh differently here, whatever m_Continuous says: a forbidden
        // wrong move fails and clears the repetitions, a forbidden hint aborts and keeps them.
        if (d == m_ContextDepth || !m_Strict) {
            if (!m_AllowWrongMoves && IsWrongMove(event))
                return kAchFail;
            if (!m_AllowHints && event.category == kAchSubjectHint)
                return kAchAbort;
        }
        return kAchInstanceRunning;
    }
    // Only a forbidden retry or a breaking finish gets this far, and m_Continuous decides whether
    // earlier repetitions are lost.
    return m_Continuous ? kAchFail : kAchAbort;
}

void CFinishMiniGameAchievement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    FixFinishCodes(*this, field, kAchSubjectMinigame);
    CBasicAchievement::OnPropertyChanged(field);
}

void CFinishMiniGameAchievement::RepairLoadedState()
{
    CBasicAchievement::RepairLoadedState();
    if (m_ContextDepth < 0) {
        LogDamagedValue("Context Depth", "is negative; the instance is dropped");
        m_ContextDepth = 0;
        // As the depth is lost, the instance is given up; a completed state is left as it is.
        if (m_LastState == kAchievementInProgress)
            m_LastState = kAchievementIdle;
    }
}

TOVIK_IMPLEMENT_CLASS(CFinishMiniGameAchievement, 0)
{
    bind.Group("Condition");
    bind.Field("Allow Hints", &CFinishMiniGameAchievement::m_AllowHints);
    bind.Field("Allow Wrong Moves", &CFinishMiniGameAchievement::m_AllowWrongMoves);
    bind.Field("Allow Skip", &CFinishMiniGameAchievement::m_AllowSkip);
    bind.Field("Allow Retry", &CFinishMiniGameAchievement::m_AllowRetry);
    bind.Group("State");
    bind.Field("Context Depth", &CFinishMiniGameAchievement::m_ContextDepth).Flags(FIELD_EDITOR_1);
    bind.Group("");
}

// ---- CFinishHOMiniGameAchievement -------------------------------------------------------------------------

CFinishHOMiniGameAchievement::CFinishHOMiniGameAchievement() = default;
CFinishHOMiniGameAchievement::~CFinishHOMiniGameAchievement() = default;

int CFinishHOMiniGameAchievement::ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                                const SGameEvent& event)
{
    const int c = CFinishMiniGameAchievement::ClassifyEvent(container, event);
    // The idle test limits the refusal to the starting event. Without it, each ordinary event of a
    // running instance would become "ignore", which HandleEvent answers in that state by resetting
    // the attempt. The depth stored by the base call does no harm, since the next accepted start
    // overwrites it.
    if (!m_AllowContinue && c == kAchInstanceRunning && GetLastState() == kAchievementIdle &&
        !IsFreshInstance(event.object))
        return kAchIgnore;
    return c;
}

TOVIK_IMPLEMENT_CLASS(CFinishHOMiniGameAchievement, 0)
{
    bind.Group("Condition");
    bind.Field("Allow Continue", &CFinishHOMiniGameAchievement::m_AllowContinue)
        .Description("If not checked, only new instances will be accepted.");
    bind.Group("");
}

} // namespace Tovik
