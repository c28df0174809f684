// CSave: when a save may be taken, the unit it writes and the job that writes it, and a failed save told and
// tried again.
#include "project/save.h"

#include "core/async_task.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/io_manager.h"
#include "logic/logic_game.h"
#include "platform/durable_file.h"
#include "platform/log.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_hints.h"

#include <atomic>
#include <cerrno>

namespace Tovik {

bool StartIOJob(std::shared_ptr<IAsyncTask>& task, std::function<void()> work)
{
    IZull* engine = GetEngine();
    std::shared_ptr<CIOManager> io = engine ? engine->GetIOManager() : nullptr;
    task = io ? io->CreateTask() : nullptr;
    if (!task)
        return false;
    task->SetWork([work = std::move(work)](const std::shared_ptr<IAsyncTask>&) { work(); }, false);
    if (task->Start(0))
        return true;
    task.reset();
    return false;
}

ESaveFailure ClassifySaveFailure(int error)
{
    switch (error) {
    case 0:
        return ESaveFailure::kNone;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return ESaveFailure::kDiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return ESaveFailure::kReadOnly;
    default:
        return ESaveFailure::kOther;
    }
}

namespace {

// What the player is told of each failure (its text key) and what the log says.
struct SFailureWords {
    const char* textKey;
    const char* logged;
};

SFailureWords WordsOf(ESaveFailure failure)
{
    switch (failure) {
    case ESaveFailure::kDiskFull:
        return {"SAVE_FAILED_DISK_FULL", "the disk is full"};
    case ESaveFailure::kReadOnly:
        return {"SAVE_FAILED_READ_ONLY", "the player's folder may not be written"};
    default:
        return {"SAVE_FAILED", "the disk refused a write"};
    }
}

} // namespace

const char* GetSaveFailureTextKey(ESaveFailure failure)
{
    return WordsOf(failure).textKey;
}

namespace {

// A minigame or a cut-scene node: saved by its win or by the switch that leaves it. (A hidden-object round is
// kept as it stands, its finds and its list, as a place is.)
bool IsNodeSavedByItsEnd(const std::shared_ptr<CProject_Hierarchy>& node)
{
    const std::string kind = node ? node->GetClassName() : std::string();
    return kind == "CProject_MiniGame" || kind == "CProject_CutScene";
}

// The progress file's bytes without the stamp that numbers its writes: two writes of the same achievements
// differ by it alone.
std::string WithoutSaveStamp(const std::string& bytes)
{
    const std::string mark = std::string(CProject_Achievements::kSaveStampAttribute) + "=\"";
    const size_t at = bytes.find(mark);
    const size_t end = at == std::string::npos ? at : bytes.find('"', at + mark.size());
    if (end == std::string::npos)
        return bytes;
    return bytes.substr(0, at) + bytes.substr(end + 1);
}

} // namespace

// What one save writes, taken on the main thread.
struct CSave::SUnit {
    // The part whose pack is written (kept alive until the job ends), its slot and its files.
    std::shared_ptr<CProject_GameContent> content;
    CProject_GameContent::SSaveSlot slot;
    std::vector<CProject_GameContent::SSaveEntry> entries;
    bool pack = false;
    SDurableFile progress;
    bool hasProgress = false;
    std::vector<SDurableFile> profiles;
};

// What a unit keeps, as its bytes, to tell a unit that keeps nothing new from the last one written: the
// maps of the pack, the achievements without their write's stamp, and the player files (a new unit's taken
// before it stores its played time in them, so that they equal the last ones written when nothing changed).
struct CSave::SKept {
    std::vector<CProject_GameContent::SSaveEntry> maps;
    std::string progress;
    std::vector<std::pair<std::string, std::string>> profiles;

    bool operator==(const SKept& other) const
    {
        if (maps.size() != other.maps.size() || progress != other.progress || profiles != other.profiles)
            return false;
        for (size_t i = 0; i < maps.size(); ++i)
            if (maps[i].name != other.maps[i].name || maps[i].bytes != other.maps[i].bytes)
                return false;
        return true;
    }
};

// The job writing a unit and what it found.
struct CSave::SJob {
    std::shared_ptr<IAsyncTask> task;
    std::atomic<bool> written{true};
    std::atomic<int> error{0};
    // What the unit keeps: the last one written once the job has written it whole.
    std::shared_ptr<const SKept> kept;
};

namespace {

// The save whose job a write of the player files outside a save waits for: the last project made.
CSave* g_gateOwner = nullptr;

} // namespace

CSave::CSave(CProject& project) : m_project(project)
{
    // A write of the player files outside a save (a dialog's) waits for the job still writing them.
    g_gateOwner = this;
    CProfileManager::SetWriteGate([this] { WaitForJob(); });
}

CSave::~CSave()
{
    if (g_gateOwner == this) {
        CProfileManager::SetWriteGate(nullptr);
        g_gateOwner = nullptr;
    }
    WaitForJob();
}

// ---- what asks a save
// ---------------------------------------------------------------------------------------

void CSave::Request()
{
    if (m_project.GetGameContentType() == 2 || m_project.IsFastForwarding())
        return;
    m_pending = true;
    // The first change of a burst sets the time of the save where the player is; the later ones join it.
    if (!m_progressDue) {
        m_progressDue = true;
        m_progressWait = kProgressDelay;
    }
}

void CSave::RequestWin()
{
    // The extras part asks no save for its other progress, but a won game is the progress it keeps.
    if (m_project.IsFastForwarding())
        return;
    m_pending = true;
    m_winDue = true;
}

void CSave::RequestLeftBoard()
{
    if (m_project.GetGameContentType() != 2 || m_project.IsFastForwarding())
        return;
    m_pending = true;
}

bool CSave::IsStoryDue() const
{
    std::shared_ptr<CProject_GameContent> content = m_project.GetGameContent();
    std::shared_ptr<CProject_Hierarchy> node = m_project.GetCurrentNode();
    return m_progressDue && !m_project.IsSavingDisabled() && !m_project.IsFastForwarding() && content &&
           !content->IsFinished() && node && CProject::IsInsideGameContent(node);
}

bool CSave::IsDueAtArrival() const
{
    return m_pending && !m_project.IsSavingDisabled() && !m_project.IsFastForwarding();
}

// ---- once a frame
// -------------------------------------------------------------------------------------------

void CSave::Update(float seconds)
{
    if (m_job && !(m_job->task && m_job->task->IsRunning()))
        TakeJobResult(true);
    if (m_winDue)
        WriteWinInPlace();
    else if (m_progressDue)
        WriteProgressInPlace(seconds);
}

void CSave::WriteWinInPlace()
{
    // A switch asked for, queued or under way writes the save itself, where it leads.
    if (m_project.IsSwitchQueued())
        return;
    std::shared_ptr<CHierarchy> map = m_project.GetActiveMap();
    std::shared_ptr<CProject_Hierarchy> node = m_project.GetCurrentNode();
    if (!map || m_project.IsSavingDisabled() || m_project.IsFastForwarding() || !node ||
        !CProject::IsInsideGameContent(node)) {
        m_winDue = false;
        return;
    }
    // The win's own sequence plays out first: its found window taken, its flights landed, the switch its end
    // may ask for. The save holds the state after it, which a restart goes on from; one written in the
    // middle of it would keep what nothing finishes after a load. (Its remark may still show and its
    // scenarios play: a load reads a remark back hidden and plays a scenario again. A zoom left open is
    // shown again by the restore, and closes as any other.)
    if (IsHeldByFlight(false))
        return;
    Write();
}

void CSave::WriteProgressInPlace(float seconds)
{
    m_progressWait -= seconds;
    if (m_progressWait > 0.0f || m_project.IsSwitchQueued())
        return;
    if (!IsStoryDue() || !m_project.GetActiveMap()) {
        m_progressDue = false;
        return;
    }
    // A write still under way ends before this one.
    if (IsProgressSaveHeld() || IsJobRunning())
        return;
    if (IsHeldByFlight(true))
        return;
    // A unit that keeps nothing the last one written did not is not written.
    Write(true);
}

bool CSave::IsProgressSaveHeld() const
{
    // A dialog open over the place holds nothing up: the save takes the place as it stands under it.
    return IsHeldByItemInHand() || IsHeldByRoundUnderWay();
}

bool CSave::IsHeldByItemInHand() const
{
    ILogicItems* items = LogicItems();
    return items && (!items->HandAllowsFollower() || items->IsItemGameRunning());
}

bool CSave::IsHeldByRoundUnderWay() const
{
    return IsNodeSavedByItsEnd(m_project.GetCurrentNode());
}

bool CSave::IsHeldByFlight(bool progress) const
{
    std::shared_ptr<CHierarchy> map = m_project.GetActiveMap();
    const int query = kFastForwardFlightsPass | CHierarchy::kSaveInPlaceQuery |
                      (progress ? CHierarchy::kProgressSaveQuery : 0);
    return map && map->FindObjectInFlight(query);
}

// ---- the writer
// ---------------------------------------------------------------------------------------------

void CSave::TakeQueuedAchievements()
{
    // The achievements an action list earned are queued as game events until the end of its frame; the
    // unit takes them now, so that it holds all of a list's work or none of it.
    if (std::shared_ptr<CProject_Achievements> achievements = m_project.GetAchievements())
        achievements->ApplyGameEvents();
}

std::shared_ptr<CSave::SKept> CSave::KeptBy(const SUnit& unit)
{
    auto kept = std::make_shared<SKept>();
    kept->maps = unit.entries;
    if (unit.hasProgress)
        kept->progress = WithoutSaveStamp(unit.progress.bytes);
    KeepProfiles(*kept, unit.profiles);
    return kept;
}

void CSave::KeepProfiles(SKept& kept, const std::vector<SDurableFile>& profiles)
{
    kept.profiles.clear();
    for (const SDurableFile& file : profiles)
        kept.profiles.emplace_back(file.path, file.bytes);
}

void CSave::Write(bool unlessUnchanged)
{
    WritePart(m_project.GetGameContent(), unlessUnchanged);
}

void CSave::WritePart(const std::shared_ptr<CProject_GameContent>& content, bool unlessUnchanged)
{
    m_pending = false;
    m_winDue = false;
    m_progressDue = false;
    // The last save's result is taken first; this save is its retry, and tells of its own failure.
    WaitForJob();
    if (m_job)
        TakeJobResult(false);
    TakeQueuedAchievements();
    auto unit = std::make_shared<SUnit>();
    // A dialog open over the place is no part of the save: the place and the player's files are taken as
    // they stand under it (the options' volumes before their OK).
    m_project.SetOpenDialogsAside(true);
    bool packDue = false;
    if (content && content->IsPackSaved() && content->ResolveSaveSlot(unit->slot)) {
        packDue = true;
        // The cursor object belongs to the running game, not to the player's: it leaves the active map
        // while the maps are taken, or every resume would add one more to the saved map.
        std::shared_ptr<CHierarchy> map = m_project.GetActiveMap();
        const bool cursorShown = m_project.HasCursorObject();
        if (cursorShown)
            m_project.ReleaseCursorObject(map);
        unit->pack = content->CollectSaveEntries(unit->slot, unit->entries);
        if (cursorShown && map)
            m_project.AttachCursorObject(map);
        unit->content = content;
    }
    // The achievements go with the story: written after its pack and carried in it. A pack that could not
    // be taken takes them along to the next save.
    std::shared_ptr<CProject_Achievements> achievements = m_project.GetAchievements();
    if (achievements && (!packDue || unit->pack) && achievements->CollectProgressFile(unit->progress))
        unit->hasProgress = true;
    GetProjectProfiles().CollectProfileFiles(unit->profiles);
    // The player files are compared as they stand, before this save stores its played time in them: as the
    // last save wrote them when nothing else changed since.
    std::shared_ptr<SKept> kept = KeptBy(*unit);
    if (unlessUnchanged && m_lastWritten && *kept == *m_lastWritten) {
        m_project.SetOpenDialogsAside(false);
        return;
    }
    // The profiles written with the save carry its played time.
    if (content) {
        content->StorePlayedTime();
        unit->profiles.clear();
        GetProjectProfiles().CollectProfileFiles(unit->profiles);
        KeepProfiles(*kept, unit->profiles);
    }
    if (unit->hasProgress && unit->pack) {
        const std::string& bytes = unit->progress.bytes;
        unit->entries.push_back({unit->slot.saveName + "_" + CProject_GameContent::kAchievementsEntry,
                                 std::vector<unsigned char>(bytes.begin(), bytes.end())});
    }
    m_project.SetOpenDialogsAside(false);
    auto job = std::make_shared<SJob>();
    job->kept = std::move(kept);
    m_job = job;
    if (!StartIOJob(job->task, [unit, job] { WriteUnit(*unit, *job); }))
        WriteUnit(*unit, *job);
}

void CSave::WriteUnit(SUnit& unit, SJob& job)
{
    ClearLastDurableWriteError();
    bool written = true;
    if (unit.pack)
        written = unit.content->WriteSaveEntries(unit.slot, unit.entries);
    // Only a pack in place shows the steps the achievements were earned by.
    if (unit.hasProgress && written)
        written = WriteDurableFile(unit.progress);
    for (const SDurableFile& file : unit.profiles)
        written = WriteDurableFile(file) && written;
    job.written = written;
    job.error = written ? 0 : GetLastDurableWriteError();
    if (!written && job.error == 0)
        job.error = EIO;
}

void CSave::WaitForJob()
{
    if (m_job && m_job->task)
        m_job->task->Wait();
}

bool CSave::IsJobRunning() const
{
    return m_job && m_job->task && m_job->task->IsRunning();
}

// ---- a failed save
// ------------------------------------------------------------------------------------------

void CSave::TakeJobResult(bool retryAndTell)
{
    std::shared_ptr<SJob> job = std::move(m_job);
    m_lastWritten = job->written ? job->kept : nullptr;
    if (job->written) {
        if (HasFailed())
            TOVIK_LOG(nullptr, LOG_INFO, "CSave", "the game is saved again");
        m_failure = ESaveFailure::kNone;
        m_failureTold = false;
        return;
    }
    m_failure = ClassifySaveFailure(job->error);
    TOVIK_LOG(nullptr, LOG_ERROR, "CSave", "the game could not be saved: %s; the last save is kept and %s",
              WordsOf(m_failure).logged, "the save is tried again");
    if (!retryAndTell)
        return;
    // Tried again as progress made where the player is, once nothing holds it.
    m_pending = true;
    m_progressDue = true;
    m_progressWait = kRetryDelay;
    TellFailure();
}

void CSave::TellFailure()
{
    if (m_failureTold)
        return;
    m_failureTold = m_project.ShowSaveFailedBox(GetSaveFailureTextKey(m_failure));
}

} // namespace Tovik
