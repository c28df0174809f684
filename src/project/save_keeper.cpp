// CSaveKeeper: the units of the player's files written in order on one job, a failed one kept and merged into
// the next by whose its files are, and the reads of her files answered from what it holds.
#include "project/save_keeper.h"

#include "core/async_task.h"
#include "filesystem/package.h"
#include "hierarchy/io_manager.h"
#include "platform/durable_file.h"
#include "platform/thread.h"
#include "project/progress_merge.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace Tovik {

// The job writing a unit, then each unit handed to it while it writes, and what it found.
struct CSaveKeeper::SJob {
    std::shared_ptr<IAsyncTask> task;
    // The guard of what follows while the job runs: the unit it writes and the one waiting after it.
    CCriticalSection section;
    // The unit being written; once the job has ended, the last one it wrote (the one that failed, if any).
    std::shared_ptr<SSaveUnit> unit;
    std::atomic<bool> written{true};
    std::atomic<int> error{0};
    // What the unit keeps: the last one written once the job has written it whole.
    std::shared_ptr<const SSaveKept> kept;
    // The unit asked while this one is written (every unit asked since merged into it, the later by path
    // over the earlier) and what it keeps: the job writes it next, unless the unit before it fails.
    std::shared_ptr<SSaveUnit> next;
    std::shared_ptr<const SSaveKept> nextKept;
    // The job takes no unit any more: it has written its last one, or one failed.
    bool closed = false;
};

namespace {

// Removes a finished story's pack file (an engine path without ".zul") so that the removal lasts.
bool RemovePackDurably(const std::string& pack)
{
    return RemoveFileDurably(GetPackFileName(pack));
}

// Whether the pack (an engine path without ".zul") is the slot or its backup.
bool IsPackOfSlot(const std::string& pack, const CProject_GameContent::SSaveSlot& slot)
{
    return pack == slot.folder + slot.saveName || pack == slot.folder + slot.backupName;
}

} // namespace

CSaveKeeper::CSaveKeeper(ISaveKeeperListener& listener, const ISavePlayers& players)
    : m_listener(listener), m_players(players), m_thread(std::this_thread::get_id())
{
}

CSaveKeeper::~CSaveKeeper()
{
    WaitForJob();
}

// ---- the units
// ----------------------------------------------------------------------------------------------

void CSaveKeeper::Hand(const std::shared_ptr<SSaveUnit>& unit, std::shared_ptr<const SSaveKept> kept)
{
    // Whose each file is, as the players stand now: a later player of the same number or name is not her.
    for (SSavePack& pack : unit->packs)
        pack.owner = m_players.OwnerOfSlot(pack.slot.saveName);
    if (unit->hasProgress)
        unit->progressOwner = m_players.OwnerOfProgress(unit->progress.path);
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
        TakeJobResult();
    }
    CarryKeptInto(*unit);
    StartJob(unit, std::move(kept));
}

bool CSaveKeeper::Keep(SDurableFile file)
{
    if (!IsOnGameThread())
        return false;
    auto unit = std::make_shared<SSaveUnit>();
    unit->progress = std::move(file);
    unit->hasProgress = true;
    // A job still writing is not waited for: the file is written after what it writes.
    Hand(unit, nullptr);
    return true;
}

void CSaveKeeper::WriteKeptAgain()
{
    if (std::shared_ptr<SSaveUnit> kept = std::move(m_kept)) {
        DropUnlisted(*kept);
        StartJob(kept);
    }
}

void CSaveKeeper::TakeEndedJob()
{
    if (m_job && !(m_job->task && m_job->task->IsRunning()))
        TakeJobResult();
}

std::vector<const SSavePack*> CSaveKeeper::GetKeptPacks() const
{
    std::vector<const SSavePack*> packs;
    if (m_kept)
        for (const SSavePack& pack : m_kept->packs)
            packs.push_back(&pack);
    return packs;
}

namespace {

// The packs and progress files of the unit whose owner the test picks, dropped.
template <class PickOwner> void DropFilesOwnedBy(SSaveUnit& unit, PickOwner picked)
{
    std::erase_if(unit.packs, [&](const SSavePack& pack) { return picked(pack.owner); });
    std::erase_if(unit.keptProgress, [&](const SSaveProgress& file) { return picked(file.owner); });
    if (unit.hasProgress && picked(unit.progressOwner)) {
        unit.hasProgress = false;
        unit.progress = SDurableFile();
    }
}

} // namespace

void CSaveKeeper::ForgetPlayer(const IProfile& player)
{
    // (She is still listed while she is told of: her files are dropped by who she is. The unit the job
    // writes now lands before her deletion's, which follows it there; if it fails, what of hers it holds is
    // dropped when its result is taken, since she is listed no more.)
    const int her = m_players.IdentityOf(player);
    if (her < 0)
        return;
    auto dropHers = [&](SSaveUnit& unit) {
        DropFilesOwnedBy(unit, [her](int owner) { return owner == her; });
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

void CSaveKeeper::CarryKeptInto(SSaveUnit& unit)
{
    if (std::shared_ptr<SSaveUnit> kept = std::move(m_kept))
        CarryInto(unit, *kept);
}

void CSaveKeeper::CarryInto(SSaveUnit& unit, SSaveUnit& earlier) const
{
    DropUnlisted(earlier);
    // An earlier removal stays due, unless the new unit writes that slot again (a new game begun there).
    for (std::string& removal : earlier.removals)
        if (std::none_of(unit.packs.begin(), unit.packs.end(),
                         [&](const SSavePack& now) { return IsPackOfSlot(removal, now.slot); }) &&
            std::find(unit.removals.begin(), unit.removals.end(), removal) == unit.removals.end())
            unit.removals.push_back(std::move(removal));
    // An earlier pack of a slot the new unit does not write goes first: it is older than the new one's. A
    // slot the new unit removes (the story ended there) is written no more.
    auto sameSlot = [](const SSavePack& a, const SSavePack& b) {
        return a.slot.folder == b.slot.folder && a.slot.saveName == b.slot.saveName;
    };
    std::vector<SSavePack> packs;
    for (SSavePack& old : earlier.packs)
        if (std::none_of(unit.packs.begin(), unit.packs.end(),
                         [&](const SSavePack& now) { return sameSlot(old, now); }) &&
            std::none_of(unit.removals.begin(), unit.removals.end(),
                         [&](const std::string& removal) { return IsPackOfSlot(removal, old.slot); }))
            packs.push_back(std::move(old));
    for (SSavePack& now : unit.packs)
        packs.push_back(std::move(now));
    unit.packs = std::move(packs);
    // The progress files by path and player: an earlier one of the player the new unit writes too is united
    // with the new one (what she earned in either, stamped with the later stamp), so that a file built from
    // an older read never takes back what the earlier one holds; every other is carried (another player's
    // stays hers until it is written). One of the same path and another player is a deleted player's, already
    // dropped: nothing of hers is united with a later player of her name.
    std::vector<SSaveProgress> progress;
    if (earlier.hasProgress)
        progress.push_back({std::move(earlier.progress), earlier.progressOwner});
    for (SSaveProgress& file : earlier.keptProgress)
        progress.push_back(std::move(file));
    for (SSaveProgress& file : progress) {
        SDurableFile* same =
            unit.hasProgress && unit.progress.path == file.file.path ? &unit.progress : nullptr;
        bool sameOwner = same && unit.progressOwner == file.owner;
        for (SSaveProgress& other : unit.keptProgress)
            if (!same && other.file.path == file.file.path) {
                same = &other.file;
                sameOwner = other.owner == file.owner;
            }
        if (same && sameOwner)
            same->bytes = UniteProgress(file.file.bytes, same->bytes);
        else if (!same)
            unit.keptProgress.push_back(std::move(file));
    }
    // A new player's files that start empty are removed before the later unit writes any of hers.
    for (std::string& path : earlier.startingEmpty)
        if (std::find(unit.startingEmpty.begin(), unit.startingEmpty.end(), path) == unit.startingEmpty.end())
            unit.startingEmpty.push_back(std::move(path));
    // The player files list every player: the new unit's are later.
    if (unit.profiles.empty())
        unit.profiles = std::move(earlier.profiles);
    // An earlier deletion not carried out whole stays due, before the new unit's.
    std::erase_if(earlier.deletions, [](const SProfileDeletion& deletion) { return deletion.done; });
    for (SProfileDeletion& deletion : unit.deletions)
        earlier.deletions.push_back(std::move(deletion));
    unit.deletions = std::move(earlier.deletions);
}

void CSaveKeeper::DropUnlisted(SSaveUnit& unit) const
{
    DropFilesOwnedBy(unit, [&](int owner) { return !m_players.IsListed(owner); });
}

void CSaveKeeper::StartJob(const std::shared_ptr<SSaveUnit>& unit, std::shared_ptr<const SSaveKept> kept)
{
    auto job = std::make_shared<SJob>();
    job->unit = unit;
    // What the unit keeps: the last one written once the job has written it whole (none for the player
    // files alone or a kept unit written again by itself: the next save is then compared with nothing).
    job->kept = std::move(kept);
    m_job = job;
    if (!StartIOJob(job->task, [job] {
            NameThisThread("Save job");
            RunJob(*job);
        }))
        RunJob(*job);
}

void CSaveKeeper::RunJob(SJob& job)
{
    // (The first unit was set before the job started.)
    std::shared_ptr<SSaveUnit> unit = job.unit;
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

void CSaveKeeper::WriteUnit(SSaveUnit& unit, SJob& job)
{
    ClearLastDurableWriteError();
    // A deletion that fails is tried again with the unit, and holds back no other player's files: they are
    // no file of hers (her number and save index are no new player's until she is gone).
    bool deleted = true;
    for (SProfileDeletion& deletion : unit.deletions)
        deleted = deletion.CarryOut() && deleted;
    const int deletionError = deleted ? 0 : GetLastDurableWriteError();
    bool written = true;
    for (const std::string& path : unit.startingEmpty)
        written = written && RemoveFileDurably(path);
    for (const SSavePack& pack : unit.packs)
        written = written && pack.content->WriteSaveEntries(pack.slot, pack.entries);
    // Only packs in place show the steps the achievements were earned by.
    if (unit.hasProgress && written)
        written = WriteDurableFile(unit.progress);
    for (const SSaveProgress& file : unit.keptProgress)
        written = written && WriteDurableFile(file.file);
    for (const SDurableFile& file : unit.profiles)
        written = written && WriteDurableFile(file);
    // A finished story's packs go only once its end is whole on disk: a crash before keeps the slot.
    for (const std::string& pack : unit.removals)
        written = written && RemovePackDurably(pack);
    job.written = written && deleted;
    job.error = !written ? GetLastDurableWriteError() : deletionError;
    if (!job.written && job.error == 0)
        job.error = EIO;
}

void CSaveKeeper::WaitForJob()
{
    // A job stopped by a failed unit with a later one waiting starts that one, its retry, which is waited
    // for too: every unit asked has been tried.
    while (m_job && m_job->task) {
        m_job->task->Wait();
        if (!IsOnGameThread() || !HasWaitingUnit())
            return;
        TakeJobResult();
    }
}

bool CSaveKeeper::IsJobRunning() const
{
    return m_job && ((m_job->task && m_job->task->IsRunning()) || HasWaitingUnit());
}

bool CSaveKeeper::HasWaitingUnit() const
{
    if (!m_job)
        return false;
    CScopedLock lock(m_job->section);
    return m_job->next != nullptr;
}

void CSaveKeeper::TakeJobResult()
{
    std::shared_ptr<SJob> job = std::move(m_job);
    std::shared_ptr<SSaveUnit> next;
    std::shared_ptr<const SSaveKept> nextKept;
    {
        CScopedLock lock(job->section);
        next = std::move(job->next);
        nextKept = std::move(job->nextKept);
    }
    SSaveOutcome outcome;
    outcome.written = job->written;
    outcome.error = job->error;
    if (job->written) {
        outcome.kept = job->kept;
        m_kept.reset();
        m_listener.OnUnitResult(outcome);
        return;
    }
    // What it was to write is kept until a later unit writes it, but nothing of a player deleted since.
    m_kept = job->unit;
    DropUnlisted(*m_kept);
    // A unit asked after the failed one is its retry: it carries it, and tells of its own failure.
    outcome.retried = next != nullptr;
    m_listener.OnUnitResult(outcome);
    if (next) {
        CarryKeptInto(*next);
        StartJob(next, std::move(nextKept));
    }
}

// ---- the answers
// --------------------------------------------------------------------------------------------

template <class Answer> IPlayerFilesKeeper::EHeld CSaveKeeper::AskUnitsLatestFirst(Answer&& answer)
{
    // A job that has ended is taken first (not waited for): what it wrote is on disk, and what failed is
    // kept. (A failure taken here is told in the next frame, where the player then is; one that a unit
    // waiting after it carries is told by that unit, its retry.)
    TakeEndedJob();
    // Every unit asked after the one the job writes is merged into the one waiting after it, and a kept
    // unit is older than a job's: the latest answer is the first one found.
    if (m_job) {
        CScopedLock lock(m_job->section);
        for (const std::shared_ptr<SSaveUnit>& unit : {m_job->next, m_job->unit})
            if (unit)
                if (const EHeld held = answer(*unit); held != EHeld::kNotHeld)
                    return held;
    }
    return m_kept ? answer(*m_kept) : EHeld::kNotHeld;
}

bool CSaveKeeper::IsRemovedByDeletion(const SSaveUnit& unit, const std::string& file)
{
    // (A unit carries out its deletions before it writes its own files, which a caller asks first. The job
    // only marks a deletion done; the game's thread alone takes a file off the list of one not done, in a
    // unit the job does not write.)
    for (const SProfileDeletion& deletion : unit.deletions)
        if (file == deletion.profileFile || file == deletion.backupFile ||
            std::find(deletion.files.begin(), deletion.files.end(), file) != deletion.files.end())
            return true;
    return std::find(unit.startingEmpty.begin(), unit.startingEmpty.end(), file) != unit.startingEmpty.end();
}

IPlayerFilesKeeper::EHeld CSaveKeeper::FindHeldFile(const std::string& path, std::string& bytes)
{
    if (!IsOnGameThread() || path.empty())
        return EHeld::kNotHeld;
    return AskUnitsLatestFirst([&](const SSaveUnit& unit) {
        auto take = [&](const SDurableFile& file, int owner) {
            // (A deleted player's file the job still writes is no later player's.)
            if ((file.path != path && file.copyPath != path) || !m_players.IsListed(owner))
                return false;
            bytes = file.bytes;
            return true;
        };
        if (unit.hasProgress && take(unit.progress, unit.progressOwner))
            return EHeld::kHeld;
        for (const SSaveProgress& file : unit.keptProgress)
            if (take(file.file, file.owner))
                return EHeld::kHeld;
        for (const SDurableFile& file : unit.profiles)
            if (take(file, ISavePlayers::kNobody))
                return EHeld::kHeld;
        return IsRemovedByDeletion(unit, path) ? EHeld::kRemoved : EHeld::kNotHeld;
    });
}

IPlayerFilesKeeper::EHeld CSaveKeeper::FindHeldPack(const std::string& pack,
                                                    std::vector<CProject_GameContent::SSaveEntry>* entries)
{
    if (!IsOnGameThread() || pack.empty())
        return EHeld::kNotHeld;
    return AskUnitsLatestFirst([&](const SSaveUnit& unit) {
        // A unit removes packs after it writes the others: a removal is its last word of the pack.
        if (std::find(unit.removals.begin(), unit.removals.end(), pack) != unit.removals.end())
            return EHeld::kRemoved;
        for (auto it = unit.packs.rbegin(); it != unit.packs.rend(); ++it)
            if (IsPackOfSlot(pack, it->slot) && m_players.IsListed(it->owner)) {
                if (entries)
                    *entries = it->entries;
                return EHeld::kHeld;
            }
        return IsRemovedByDeletion(unit, GetPackFileName(pack)) ? EHeld::kRemoved : EHeld::kNotHeld;
    });
}

IPlayerFilesKeeper::EHeld CSaveKeeper::FindHeldSave(const std::string& pack)
{
    return FindHeldPack(pack, nullptr);
}

bool CSaveKeeper::IsSaveKept(const std::string& pack)
{
    return FindHeldPack(pack, nullptr) != EHeld::kRemoved && IsFileListed(GetPackFileName(pack));
}

} // namespace Tovik
