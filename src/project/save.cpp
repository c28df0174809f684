// CSave: when a save may be taken, the unit it writes and the job that writes it, and a failed save told and
// tried again.
#include "project/save.h"

#include "core/async_task.h"
#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "filesystem/package.h"
#include "hierarchy/io_manager.h"
#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/profile_services.h"
#include "project/save_players.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace Tovik {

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
    // A plain file where the player's folder should be.
    case ENOTDIR:
    // No folder to write in: the game makes the player's folder before it writes there, so one missing is a
    // folder that could not be made (a data folder that cannot be written).
    case ENOENT:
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

// A story pack of a save: the part whose pack is written (kept alive until the job ends), its slot and its
// files.
struct CSave::SPack {
    std::shared_ptr<CProject_GameContent> content;
    CProject_GameContent::SSaveSlot slot;
    std::vector<CProject_GameContent::SSaveEntry> entries;
};

// What one save writes, taken on the main thread.
struct CSave::SUnit {
    // The packs, written first (a pack kept from a failed save before the new one).
    std::vector<SPack> packs;
    // A pack was due and could not be taken: the achievements wait for the next save.
    bool packMissing = false;
    SDurableFile progress;
    bool hasProgress = false;
    // The progress files kept from failed units that this one does not write anew (another player's, or
    // this player's when the unit holds none), each by its path, written with the unit's own.
    std::vector<SDurableFile> keptProgress;
    std::vector<SDurableFile> profiles;
    // The packs of a finished story (engine paths without ".zul"), removed last.
    std::vector<std::string> removals;
    // Players deleted, carried out first, in the order asked: the player files written after them list none
    // of them.
    std::vector<SProfileDeletion> deletions;
};

// What a unit keeps, as its bytes, to tell a unit that keeps nothing new from the last one written: the
// maps of the pack, the achievements without their write's stamp, and the player files (a new unit's taken
// before it stores its played time in them, so that they equal the last ones written when nothing changed).
struct CSave::SKept {
    std::vector<CProject_GameContent::SSaveEntry> maps;
    std::string progress;
    std::vector<std::pair<std::string, std::string>> profiles;
};

// The job writing a unit, then each unit handed to it while it writes, and what it found.
struct CSave::SJob {
    std::shared_ptr<IAsyncTask> task;
    // The guard of what follows while the job runs: the unit it writes and the one waiting after it.
    CCriticalSection section;
    // The unit being written; once the job has ended, the last one it wrote (the one that failed, if any).
    std::shared_ptr<SUnit> unit;
    std::atomic<bool> written{true};
    std::atomic<int> error{0};
    // What the unit keeps: the last one written once the job has written it whole.
    std::shared_ptr<const SKept> kept;
    // The unit asked while this one is written (every unit asked since merged into it, the later by path
    // over the earlier) and what it keeps: the job writes it next, unless the unit before it fails.
    std::shared_ptr<SUnit> next;
    std::shared_ptr<const SKept> nextKept;
    // The job takes no unit any more: it has written its last one, or one failed.
    bool closed = false;
};

namespace {

// Removes a finished story's pack file (an engine path without ".zul") so that the removal lasts.
bool RemovePackDurably(const std::string& pack)
{
    return RemoveFileDurably(GetPackFileName(pack));
}

// The save's questions about players, asked of the profiles.
bool IsSlotOfAListedPlayer(const std::string& saveName)
{
    return GetSavePlayers().IsSlotOfAListedPlayer(saveName);
}

bool IsProgressOfAListedPlayer(const std::string& path)
{
    return GetSavePlayers().IsProgressOfAListedPlayer(path);
}

// Whether the pack (an engine path without ".zul") is the slot or its backup.
bool IsPackOfSlot(const std::string& pack, const CProject_GameContent::SSaveSlot& slot)
{
    return pack == slot.folder + slot.saveName || pack == slot.folder + slot.backupName;
}

std::string ProgressPathOf(const IProfile& player)
{
    return GetSavePlayers().ProgressPathOf(player);
}

bool IsSlotOfPlayer(const IProfile& player, const std::string& saveName)
{
    return GetSavePlayers().IsSlotOfPlayer(player, saveName);
}

// The save whose job a write of the player files outside a save waits for: the last project made.
CSave* g_gateOwner = nullptr;

} // namespace

CSave::CSave(ISaveHost& host) : m_host(host), m_thread(std::this_thread::get_id())
{
    // A write of the player files outside a save (a dialog's) waits for the job still writing them.
    // A write of the player files asked of the profile manager is this save's, on its job.
    g_gateOwner = this;
    // (Another thread reads the files as the last write put them in place whole, and never waits on the
    // save's state.)
    CProfileManager::SetWriteGate([this] {
        if (IsOnGameThread())
            WaitForJob();
    });
    CProfileManager::SetWriter([this] { return WritePlayerFiles(); });
    // Every read of the player's files asks this save first.
    SetPlayerFilesKeeper(this);
}

CSave::~CSave()
{
    if (g_gateOwner == this) {
        CProfileManager::SetWriteGate(nullptr);
        CProfileManager::SetWriter(nullptr);
        g_gateOwner = nullptr;
    }
    if (GetPlayerFilesKeeper() == this)
        SetPlayerFilesKeeper(nullptr);
    WaitForJob();
}

// ---- what asks a save
// ---------------------------------------------------------------------------------------

void CSave::Request()
{
    if (m_host.GetGameContentType() == CProject_GameContent::kExtrasContentType || m_host.IsFastForwarding())
        return;
    m_pending = true;
    // The first change of a burst sets the time of the save where the player is; the later ones join it.
    if (!m_progressDue) {
        m_progressDue = true;
        m_progressWait = kProgressDelay;
        m_progressHeldByFlight = 0.0f;
    }
}

void CSave::RequestWin()
{
    // The extras part asks no save for its other progress, but a won game is the progress it keeps.
    if (m_host.IsFastForwarding())
        return;
    m_pending = true;
    m_winDue = true;
}

void CSave::RequestLeftBoard()
{
    if (m_host.GetGameContentType() != CProject_GameContent::kExtrasContentType || m_host.IsFastForwarding())
        return;
    m_pending = true;
}

bool CSave::IsStoryDue() const
{
    std::shared_ptr<CProject_GameContent> content = m_host.GetGameContent();
    return m_progressDue && !m_host.IsSavingDisabled() && !m_host.IsFastForwarding() && content &&
           !content->IsFinished() && m_host.IsInStory();
}

bool CSave::IsDueAtArrival() const
{
    return m_pending && !m_host.IsSavingDisabled() && !m_host.IsFastForwarding();
}

bool CSave::WritePlayerFiles()
{
    if (!IsOnGameThread()) {
        // Another thread asks (a dialog's map set up on the loader's): the game's thread takes the files in
        // its next frame and writes them on the job, in order with every other write of the folder.
        m_playerFilesAsked = true;
        return true;
    }
    // The end of the story, due in a frame, writes them with it.
    if (m_storyEndDue)
        return true;
    auto unit = std::make_shared<SUnit>();
    // Outside a save of the story the progress file keeps the last save's stamp: it is no later version
    // than a pack's copy, which a crash may have left ahead of it.
    // (A player just chosen: the leaving player's progress file, still the one loaded, is written once, by
    // the achievements as they follow the choice.)
    if (std::shared_ptr<CProject_Achievements> achievements = m_host.GetAchievements())
        if (achievements->GetLoadedProfileName() == achievements->GetCurrentProfileName())
            unit->hasProgress = achievements->CollectProgressFile(unit->progress, false);
    // The manager asked: its files are the ones written, after the deletions it asked.
    if (std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance()) {
        manager->TakeDeletions(unit->deletions);
        manager->CollectFiles(unit->profiles);
    }
    // A job still writing is not waited for: the files are written after what it writes.
    HandToJob(unit, nullptr);
    return true;
}

void CSave::RequestStoryEnd(std::vector<std::string> packs)
{
    for (std::string& pack : packs)
        if (std::find(m_storyEndPacks.begin(), m_storyEndPacks.end(), pack) == m_storyEndPacks.end())
            m_storyEndPacks.push_back(std::move(pack));
    m_storyEndDue = true;
}

bool CSave::WriteProgressFile(SDurableFile file)
{
    if (!IsOnGameThread())
        return false;
    auto unit = std::make_shared<SUnit>();
    unit->progress = std::move(file);
    unit->hasProgress = true;
    // A job still writing is not waited for: the file is written after what it writes.
    HandToJob(unit, nullptr);
    return true;
}

void CSave::ForgetPlayer(const IProfile& player)
{
    // (No wait: a unit on the job holding her files lands before her deletion's, which follows it there; what
    // a failed unit or the one waiting on the job kept of hers is dropped now.)
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const std::string folder = manager ? manager->GetProfileFolder() : std::string();
    const std::string progress = ProgressPathOf(player);
    std::erase_if(m_storyEndPacks, [&](const std::string& pack) {
        return pack.compare(0, folder.size(), folder) == 0 &&
               IsSlotOfPlayer(player, pack.substr(folder.size()));
    });
    auto dropHers = [&](SUnit& unit) {
        std::erase_if(unit.packs,
                      [&](const SPack& pack) { return IsSlotOfPlayer(player, pack.slot.saveName); });
        std::erase_if(unit.keptProgress, [&](const SDurableFile& file) { return file.path == progress; });
        if (unit.hasProgress && unit.progress.path == progress) {
            unit.hasProgress = false;
            unit.progress = SDurableFile();
        }
    };
    if (m_kept)
        dropHers(*m_kept);
    if (m_job) {
        CScopedLock lock(m_job->section);
        if (m_job->next)
            dropHers(*m_job->next);
        // A job that stopped at a failed unit writes nothing more of it; its result becomes the kept unit.
        if (m_job->closed && m_job->unit)
            dropHers(*m_job->unit);
    }
}

// ---- once a frame
// -------------------------------------------------------------------------------------------

void CSave::Update(float seconds)
{
    if (m_job && !(m_job->task && m_job->task->IsRunning()))
        TakeJobResult(true);
    if (m_tellDue) {
        m_tellDue = false;
        // (Unless a later unit carries the failed one since: its own result tells.)
        if (HasFailed() && m_kept)
            TellFailure();
    }
    // The player files another thread asked for.
    if (m_playerFilesAsked.exchange(false))
        WritePlayerFiles();
    KeepFailureBoxShown();
    if (m_landingDue && !m_progressDue && !m_host.IsSaveHeldByFlight(true)) {
        m_landingDue = false;
        Request();
    }
    // The end of the story is written once the list that finished it has run whole and the achievements
    // it earned are taken, so that they go with it.
    std::shared_ptr<CProject_Achievements> achievements = m_host.GetAchievements();
    const bool achievementsTaken = !achievements || achievements->GetQueuedEventCount() == 0;
    if (m_storyEndDue) {
        if (!m_host.IsSwitchQueued() && achievementsTaken)
            Write();
    } else if (m_winDue) {
        WriteWinInPlace();
    } else if (m_progressDue) {
        WriteProgressInPlace(seconds);
    } else if (m_kept) {
        RetryKeptSave(seconds);
    }
}

void CSave::WriteWinInPlace()
{
    // A switch asked for, queued or under way writes the save itself, where it leads.
    if (m_host.IsSwitchQueued())
        return;
    std::shared_ptr<CHierarchy> map = m_host.GetActiveMap();
    if (!map || m_host.IsSavingDisabled() || m_host.IsFastForwarding() || !m_host.IsInStory()) {
        m_winDue = false;
        return;
    }
    // The win's own sequence plays out first: its found window taken, its flights landed, the switch its end
    // may ask for. The save holds the state after it, which a restart goes on from; one written in the
    // middle of it would keep what nothing finishes after a load. (Its remark may still show and its
    // scenarios play: a load reads a remark back hidden and plays a scenario again. A zoom left open is
    // shown again by the restore, and closes as any other.)
    if (m_host.IsSaveHeldByFlight(false))
        return;
    Write();
}

void CSave::WriteProgressInPlace(float seconds)
{
    m_progressWait -= seconds;
    if (m_progressWait > 0.0f || m_host.IsSwitchQueued())
        return;
    if (!IsStoryDue() || !m_host.GetActiveMap()) {
        m_progressDue = false;
        return;
    }
    // A write still under way ends before this one.
    if (m_host.IsProgressSaveHeld() || IsJobRunning())
        return;
    // A flight holds it a few seconds at most, so that a long one a game maker wrote (a slow fade, a long
    // animation) does not keep the step from the disk all the while.
    const bool inFlight = m_host.IsSaveHeldByFlight(true);
    if (inFlight && m_progressHeldByFlight < kFlightHoldLimit) {
        m_progressHeldByFlight += seconds;
        return;
    }
    // Its end is part of the step: once it lands, the landing asks a save of its own.
    m_landingDue = inFlight;
    // A unit that keeps nothing the last one written did not is not written.
    Write(true);
}

// ---- the writer
// ---------------------------------------------------------------------------------------------

void CSave::TakeQueuedAchievements()
{
    // The achievements an action list earned are queued as game events until the end of its frame; the
    // unit takes them now, so that it holds all of a list's work or none of it.
    if (std::shared_ptr<CProject_Achievements> achievements = m_host.GetAchievements())
        achievements->ApplyGameEvents();
}

std::shared_ptr<CSave::SKept> CSave::KeptBy(const SUnit& unit, const std::vector<SDurableFile>& profiles)
{
    auto kept = std::make_shared<SKept>();
    if (!unit.packs.empty())
        kept->maps = unit.packs.back().entries;
    if (unit.hasProgress)
        kept->progress = WithoutSaveStamp(unit.progress.bytes);
    for (const SDurableFile& file : profiles)
        kept->profiles.emplace_back(file.path, file.bytes);
    return kept;
}

bool CSave::KeepsNothingNew(const SUnit& unit, const std::vector<SDurableFile>& profiles, const SKept& last)
{
    // As KeptBy(unit, profiles) == last, without copying the unit's bytes first.
    const std::vector<CProject_GameContent::SSaveEntry> none;
    const auto& maps = unit.packs.empty() ? none : unit.packs.back().entries;
    if (maps.size() != last.maps.size() || profiles.size() != last.profiles.size() ||
        (unit.hasProgress ? WithoutSaveStamp(unit.progress.bytes) : std::string()) != last.progress)
        return false;
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].name != last.maps[i].name || maps[i].bytes != last.maps[i].bytes)
            return false;
    for (size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i].path != last.profiles[i].first || profiles[i].bytes != last.profiles[i].second)
            return false;
    return true;
}

void CSave::Write(bool unlessUnchanged)
{
    WritePart(m_host.GetGameContent(), unlessUnchanged);
}

void CSave::WritePart(const std::shared_ptr<CProject_GameContent>& content, bool unlessUnchanged)
{
    m_pending = false;
    m_winDue = false;
    m_progressDue = false;
    // The achievements the frame earned are taken first (a player switch they follow writes the leaving
    // player's progress on the job); then the last save's result: this save is its retry, and tells of
    // its own failure.
    TakeQueuedAchievements();
    // A job still writing is not waited for: this unit is handed to it below, to be written after the one it
    // writes. One that has ended is taken now.
    if (m_job && !(m_job->task && m_job->task->IsRunning()))
        TakeJobResult(false);
    auto unit = std::make_shared<SUnit>();
    // A dialog open over the place is no part of the save: the place and the player's files are taken as
    // they stand under it (the options' volumes before their OK).
    m_host.SetOpenDialogsAside(true);
    SPack pack;
    if (content && content->IsPackSaved() && content->ResolveSaveSlot(pack.slot)) {
        const bool taken = m_host.CollectPartMaps(content, pack.slot, pack.entries);
        pack.content = content;
        if (taken)
            unit->packs.push_back(std::move(pack));
        else
            unit->packMissing = true;
    }
    // The achievements go with the story: written after its pack and carried in it. A pack that could not
    // be taken takes them along to the next save. Only a save with a pack is a later version of them.
    std::shared_ptr<CProject_Achievements> achievements = m_host.GetAchievements();
    // The end's progress file records it, so that a start that finds it beside the slot (a kill before the
    // removal) finishes the end.
    if (achievements && m_storyEndDue)
        achievements->MarkStoryEnd(m_storyEndPacks);
    if (achievements && !unit->packMissing &&
        achievements->CollectProgressFile(unit->progress, !unit->packs.empty()))
        unit->hasProgress = true;
    // (Only against a last unit written whole and no later one asked: one still on the job may differ.)
    if (unlessUnchanged && !m_job && m_lastWritten && !m_storyEndDue && !m_kept) {
        // The player files are compared as they stand, before this save stores its played time in them: as
        // the last save wrote them when nothing else changed since.
        std::vector<SDurableFile> profiles;
        GetProjectProfiles().CollectProfileFiles(profiles);
        if (KeepsNothingNew(*unit, profiles, *m_lastWritten)) {
            m_host.SetOpenDialogsAside(false);
            return;
        }
    }
    // The profiles written with the save carry its played time.
    if (content)
        content->StorePlayedTime();
    GetProjectProfiles().CollectProfileFiles(unit->profiles);
    if (std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance())
        manager->TakeDeletions(unit->deletions);
    std::shared_ptr<SKept> kept = KeptBy(*unit, unit->profiles);
    if (unit->hasProgress && !unit->packs.empty()) {
        SPack& written = unit->packs.back();
        const std::string& bytes = unit->progress.bytes;
        written.entries.push_back({written.slot.saveName + "_" + CProject_GameContent::kAchievementsEntry,
                                   std::vector<unsigned char>(bytes.begin(), bytes.end())});
    }
    m_host.SetOpenDialogsAside(false);
    if (m_storyEndDue) {
        unit->removals = std::move(m_storyEndPacks);
        m_storyEndPacks.clear();
        m_storyEndDue = false;
    }
    HandToJob(unit, std::move(kept));
}

void CSave::HandToJob(const std::shared_ptr<SUnit>& unit, std::shared_ptr<const SKept> kept)
{
    while (m_job) {
        {
            CScopedLock lock(m_job->section);
            if (!m_job->closed) {
                if (m_job->next)
                    CarryInto(*unit, *m_job->next);
                m_job->next = unit;
                m_job->nextKept = std::move(kept);
                return;
            }
        }
        // The job has written its last unit, or is stopped by a failed one: its result is taken (a unit
        // waiting after the failed one starts a job of its own, and this one is handed to that).
        if (m_job->task)
            m_job->task->Wait();
        TakeJobResult(false);
    }
    CarryKeptInto(*unit);
    StartJob(unit, std::move(kept));
}

void CSave::CarryKeptInto(SUnit& unit)
{
    if (std::shared_ptr<SUnit> kept = std::move(m_kept))
        CarryInto(unit, *kept);
}

void CSave::CarryInto(SUnit& unit, SUnit& earlier)
{
    DropUnlisted(earlier);
    // An earlier removal stays due, unless the new unit writes that slot again (a new game begun there).
    for (std::string& removal : earlier.removals)
        if (std::none_of(unit.packs.begin(), unit.packs.end(),
                         [&](const SPack& now) { return IsPackOfSlot(removal, now.slot); }) &&
            std::find(unit.removals.begin(), unit.removals.end(), removal) == unit.removals.end())
            unit.removals.push_back(std::move(removal));
    // An earlier pack of a slot the new unit does not write goes first: it is older than the new one's. A
    // slot the new unit removes (the story ended there) is written no more.
    auto sameSlot = [](const SPack& a, const SPack& b) {
        return a.slot.folder == b.slot.folder && a.slot.saveName == b.slot.saveName;
    };
    std::vector<SPack> packs;
    for (SPack& old : earlier.packs)
        if (std::none_of(unit.packs.begin(), unit.packs.end(),
                         [&](const SPack& now) { return sameSlot(old, now); }) &&
            std::none_of(unit.removals.begin(), unit.removals.end(),
                         [&](const std::string& removal) { return IsPackOfSlot(removal, old.slot); }))
            packs.push_back(std::move(old));
    for (SPack& now : unit.packs)
        packs.push_back(std::move(now));
    unit.packs = std::move(packs);
    // The progress files by path: an earlier one of a player the new unit writes too is united with the new
    // one (what she earned in either, stamped with the later stamp), so that a file built from an older read
    // never takes back what the earlier one holds; every other is carried (another player's stays hers
    // until it is written).
    std::vector<SDurableFile> progress;
    if (earlier.hasProgress)
        progress.push_back(std::move(earlier.progress));
    for (SDurableFile& file : earlier.keptProgress)
        progress.push_back(std::move(file));
    for (SDurableFile& file : progress) {
        SDurableFile* same = unit.hasProgress && unit.progress.path == file.path ? &unit.progress : nullptr;
        for (SDurableFile& other : unit.keptProgress)
            if (!same && other.path == file.path)
                same = &other;
        if (same)
            same->bytes = CProject_Achievements::UniteProgress(file.bytes, same->bytes);
        else
            unit.keptProgress.push_back(std::move(file));
    }
    // The player files list every player: the new unit's are later.
    if (unit.profiles.empty())
        unit.profiles = std::move(earlier.profiles);
    // An earlier deletion not carried out whole stays due, before the new unit's.
    std::erase_if(earlier.deletions, [](const SProfileDeletion& deletion) { return deletion.done; });
    for (SProfileDeletion& deletion : unit.deletions)
        earlier.deletions.push_back(std::move(deletion));
    unit.deletions = std::move(earlier.deletions);
}

void CSave::DropUnlisted(SUnit& unit)
{
    std::erase_if(unit.packs, [](const SPack& pack) { return !IsSlotOfAListedPlayer(pack.slot.saveName); });
    std::erase_if(unit.keptProgress,
                  [](const SDurableFile& file) { return !IsProgressOfAListedPlayer(file.path); });
    if (unit.hasProgress && !IsProgressOfAListedPlayer(unit.progress.path)) {
        unit.hasProgress = false;
        unit.progress = SDurableFile();
    }
}

void CSave::StartJob(const std::shared_ptr<SUnit>& unit, std::shared_ptr<const SKept> kept)
{
    auto job = std::make_shared<SJob>();
    job->unit = unit;
    // What the unit keeps: the last one written once the job has written it whole (none for the player
    // files alone or a kept unit written again by itself: the next save is then compared with nothing).
    job->kept = std::move(kept);
    m_job = job;
    if (!StartIOJob(job->task, [job] { RunJob(*job); }))
        RunJob(*job);
}

void CSave::RunJob(SJob& job)
{
    // (The first unit was set before the job started.)
    std::shared_ptr<SUnit> unit = job.unit;
    for (;;) {
        WriteUnit(*unit, job);
        CScopedLock lock(job.section);
        // A failed unit stops the job: the unit waiting after it is its retry, and carries it, once the
        // game's thread has taken the failure.
        if (!job.written || !job.next) {
            job.closed = true;
            return;
        }
        job.unit = std::move(job.next);
        job.kept = std::move(job.nextKept);
        unit = job.unit;
    }
}

void CSave::WriteUnit(SUnit& unit, SJob& job)
{
    ClearLastDurableWriteError();
    bool written = true;
    for (SProfileDeletion& deletion : unit.deletions)
        written = deletion.CarryOut() && written;
    for (const SPack& pack : unit.packs)
        written = written && pack.content->WriteSaveEntries(pack.slot, pack.entries);
    // Only packs in place show the steps the achievements were earned by.
    if (unit.hasProgress && written)
        written = WriteDurableFile(unit.progress);
    for (const SDurableFile& file : unit.keptProgress)
        written = written && WriteDurableFile(file);
    for (const SDurableFile& file : unit.profiles)
        written = WriteDurableFile(file) && written;
    // A finished story's packs go only once its end is whole on disk: a crash before keeps the slot.
    if (written)
        for (const std::string& pack : unit.removals)
            written = RemovePackDurably(pack) && written;
    job.written = written;
    job.error = written ? 0 : GetLastDurableWriteError();
    if (!written && job.error == 0)
        job.error = EIO;
}

void CSave::WaitForJob()
{
    // A job stopped by a failed unit with a later one waiting starts that one, its retry, which is waited
    // for too: every unit asked has been tried.
    while (m_job && m_job->task) {
        m_job->task->Wait();
        if (!IsOnGameThread() || !HasWaitingUnit())
            return;
        TakeJobResult(false);
    }
}

bool CSave::IsJobRunning() const
{
    return m_job && ((m_job->task && m_job->task->IsRunning()) || HasWaitingUnit());
}

bool CSave::HasWaitingUnit() const
{
    if (!m_job)
        return false;
    CScopedLock lock(m_job->section);
    return m_job->next != nullptr;
}

// ---- a failed save
// ------------------------------------------------------------------------------------------

void CSave::TakeJobResult(bool retryAndTell)
{
    std::shared_ptr<SJob> job = std::move(m_job);
    std::shared_ptr<SUnit> next;
    std::shared_ptr<const SKept> nextKept;
    {
        CScopedLock lock(job->section);
        next = std::move(job->next);
        nextKept = std::move(job->nextKept);
    }
    m_lastWritten = job->written ? job->kept : nullptr;
    if (job->written) {
        if (HasFailed())
            TOVIK_LOG(nullptr, LOG_INFO, "CSave", "the game is saved again");
        m_failure = ESaveFailure::kNone;
        m_failureTold = false;
        m_toldPlayers.clear();
        m_kept.reset();
        return;
    }
    m_failure = ClassifySaveFailure(job->error);
    TOVIK_LOG(nullptr, LOG_ERROR, "CSave", "the game could not be saved: %s; the last save is kept and %s",
              WordsOf(m_failure).logged, "the save is tried again");
    // What it was to write is kept until a later save writes it, wherever the player goes.
    m_kept = job->unit;
    m_retryWait = kRetryDelay;
    // A unit asked after the failed one is its retry: it carries it, and tells of its own failure.
    if (next) {
        CarryKeptInto(*next);
        StartJob(next, std::move(nextKept));
        return;
    }
    if (retryAndTell)
        TellFailure();
}

void CSave::RetryKeptSave(float seconds)
{
    m_retryWait -= seconds;
    if (m_retryWait > 0.0f || IsJobRunning() || m_host.IsSwitchQueued())
        return;
    m_retryWait = kRetryDelay;
    // A new unit is taken where nothing holds one; in the middle of a step (an item in hand, a round under
    // way, a flight) the kept unit is written again as it was.
    const bool fresh = !m_host.IsSavingDisabled() && !m_host.IsFastForwarding() &&
                       !m_host.IsProgressSaveHeld() && !m_host.IsSaveHeldByFlight(true);
    if (fresh) {
        Write();
        return;
    }
    std::shared_ptr<SUnit> kept = std::move(m_kept);
    DropUnlisted(*kept);
    StartJob(kept);
}

std::string CSave::GetFailureBoxTextKey(ESaveFailure failure, bool noneKept)
{
    return std::string(GetSaveFailureTextKey(failure)) + (noneKept ? kNoneKeptEnding : "");
}

std::vector<std::string> CSave::GetFailureBoxTextKeys()
{
    std::vector<std::string> keys;
    for (ESaveFailure failure : kToldSaveFailures)
        for (bool noneKept : {false, true})
            keys.push_back(GetFailureBoxTextKey(failure, noneKept));
    return keys;
}

std::string CSave::GetFailureTextKey() const
{
    // "Your last save is kept" only when the player told has one: any save of hers on disk (her story's
    // slot, when a game of the extras part fails), or a pack of hers the failed save was to replace. The
    // players' list and the other players' files are not her save, and before any player exists there is
    // none. (Without profiles, the packs the failed save was to replace.)
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> player = manager ? manager->GetCurrentProfile() : nullptr;
    bool saved = HasPlayerASave();
    if (m_kept)
        for (const SPack& pack : m_kept->packs)
            saved = saved || ((!manager || (player && IsSlotOfPlayer(*player, pack.slot.saveName))) &&
                              IsFileListed(GetPackFileName(pack.slot.folder + pack.slot.saveName)));
    std::string words;
    IZull* engine = GetEngine();
    const std::string noneKept = GetFailureBoxTextKey(m_failure, true);
    // (Whether or not the kept unit is on the job now, as it is while a retry writes it.)
    if (!saved && engine && engine->GetLocaleSystem() &&
        engine->GetLocaleSystem()->GetText(noneKept.c_str(), words))
        return noneKept;
    return GetFailureBoxTextKey(m_failure, false);
}

bool CSave::HasPlayerASave()
{
    return GetSavePlayers().HasCurrentPlayerASave();
}

std::string CSave::CurrentPlayerName()
{
    return GetSavePlayers().CurrentPlayerName();
}

void CSave::TellFailure()
{
    // Each player is told once: another player whose save fails too is told as well.
    const std::string player = CurrentPlayerName();
    if (m_failureTold && m_toldPlayers.count(player) != 0)
        return;
    m_failureTold = m_host.ShowSaveFailedBox(GetFailureTextKey());
    if (m_failureTold) {
        m_toldPlayers.insert(player);
        m_boxMap = m_host.GetActiveMap();
        m_boxUnanswered = true;
    }
}

void CSave::KeepFailureBoxShown()
{
    if (!m_failureTold || !m_boxUnanswered)
        return;
    // (A map the box was shown over may be gone since.)
    std::shared_ptr<CHierarchy> shownOver = m_boxMap.lock();
    std::shared_ptr<CHierarchy> map = m_host.GetActiveMap();
    if (map == shownOver) {
        // Closed over the map it was shown in, with no switch on the way: the player answered it.
        if (!m_host.IsSaveFailedBoxShown() && !m_host.IsSwitchQueued())
            m_boxUnanswered = false;
        return;
    }
    // Taken away by a switch before it was answered: shown again where the player now is, while the save
    // still fails.
    if (!map || m_host.IsSwitchQueued() || !HasFailed())
        return;
    if (m_host.ShowSaveFailedBox(GetFailureTextKey()))
        m_boxMap = map;
}

// ---- the keeper's answers
// ------------------------------------------------------------------------------------------

template <class Answer> IPlayerFilesKeeper::EHeld CSave::AskUnitsLatestFirst(Answer&& answer)
{
    // A job that has ended is taken first (not waited for): what it wrote is on disk, and what failed is
    // kept. (A failure taken here is told in the next frame, where the player then is; one that a unit
    // waiting after it carries is told by that unit, its retry.)
    if (m_job && !(m_job->task && m_job->task->IsRunning())) {
        TakeJobResult(false);
        if (HasFailed() && m_kept)
            m_tellDue = true;
    }
    // Every unit asked after the one the job writes is merged into the one waiting after it, and a kept
    // unit is older than a job's: the latest answer is the first one found.
    if (m_job) {
        CScopedLock lock(m_job->section);
        for (const std::shared_ptr<SUnit>& unit : {m_job->next, m_job->unit})
            if (unit)
                if (const EHeld held = answer(*unit); held != EHeld::kNotHeld)
                    return held;
    }
    return m_kept ? answer(*m_kept) : EHeld::kNotHeld;
}

bool CSave::IsRemovedByDeletion(const SUnit& unit, const std::string& file)
{
    // (A unit carries out its deletions before it writes its own files, which a caller asks first; the
    // deletions' names are never changed by the job, which only marks a deletion done.)
    for (const SProfileDeletion& deletion : unit.deletions)
        if (file == deletion.profileFile || file == deletion.backupFile ||
            std::find(deletion.files.begin(), deletion.files.end(), file) != deletion.files.end())
            return true;
    return false;
}

IPlayerFilesKeeper::EHeld CSave::FindHeldFile(const std::string& path, std::string& bytes)
{
    if (!IsOnGameThread() || path.empty())
        return EHeld::kNotHeld;
    return AskUnitsLatestFirst([&](const SUnit& unit) {
        auto take = [&](const SDurableFile& file) {
            if (file.path != path && file.copyPath != path)
                return false;
            bytes = file.bytes;
            return true;
        };
        if (unit.hasProgress && take(unit.progress))
            return EHeld::kHeld;
        for (const std::vector<SDurableFile>* files : {&unit.keptProgress, &unit.profiles})
            for (const SDurableFile& file : *files)
                if (take(file))
                    return EHeld::kHeld;
        return IsRemovedByDeletion(unit, path) ? EHeld::kRemoved : EHeld::kNotHeld;
    });
}

IPlayerFilesKeeper::EHeld CSave::FindHeldPack(const std::string& pack,
                                              std::vector<CProject_GameContent::SSaveEntry>& entries)
{
    if (!IsOnGameThread() || pack.empty())
        return EHeld::kNotHeld;
    return AskUnitsLatestFirst([&](const SUnit& unit) {
        // A unit removes packs after it writes the others: a removal is its last word of the pack.
        if (std::find(unit.removals.begin(), unit.removals.end(), pack) != unit.removals.end())
            return EHeld::kRemoved;
        for (auto it = unit.packs.rbegin(); it != unit.packs.rend(); ++it)
            if (IsPackOfSlot(pack, it->slot)) {
                entries = it->entries;
                return EHeld::kHeld;
            }
        return IsRemovedByDeletion(unit, GetPackFileName(pack)) ? EHeld::kRemoved : EHeld::kNotHeld;
    });
}

void CSave::WriteKeptNow()
{
    if (m_kept)
        WritePlayerFiles();
}

void CSave::OnLeavingMap()
{
    if (m_failureTold && m_boxUnanswered)
        m_host.PutSaveFailedBoxAway();
}

void CSave::FinishAtQuit()
{
    // An end of the story not written yet is written now; a quit that wrote nothing tries the kept save
    // once more itself, and the player files another thread asked for in the last frame are written too.
    const bool playerFilesAsked = m_playerFilesAsked.exchange(false);
    if (m_storyEndDue)
        Write();
    else if ((!m_job && m_kept) || playerFilesAsked)
        WritePlayerFiles();
    WaitForJob();
    if (m_job)
        TakeJobResult(false);
    // No window is left to show the failure in: a system box asks whether to try again (the player makes
    // room first) or to quit without it, as often as the save fails. An end asked of the game (a logout)
    // is answered at once by one last try.
    while (HasFailed()) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CSave", "the game quits with its last save not written: %s",
                  WordsOf(m_failure).logged);
        const std::string quitKey = std::string(GetSaveFailureTextKey(m_failure)) + kAtQuitEnding;
        const ISaveHost::EQuitAnswer answer = m_host.TellSaveFailedAtQuit(quitKey);
        if (answer == ISaveHost::EQuitAnswer::kQuitWithout) {
            TOVIK_LOG(nullptr, LOG_ERROR, "CSave", "the game quits without its last save");
            return;
        }
        if (m_kept) {
            std::shared_ptr<SUnit> kept = std::move(m_kept);
            DropUnlisted(*kept);
            StartJob(kept);
        }
        WaitForJob();
        if (m_job)
            TakeJobResult(false);
        if (answer == ISaveHost::EQuitAnswer::kEnded) {
            TOVIK_LOG(nullptr, HasFailed() ? LOG_ERROR : LOG_WARNING, "CSave",
                      "the game is asked to end: its last try of the save %s",
                      HasFailed() ? "failed" : "is written");
            return;
        }
    }
}

} // namespace Tovik
