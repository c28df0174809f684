// CSaveKeeper, the keeper of the player's files: the units a save hands it, written in order on one
// background job, a failed one kept and merged into the next, and the answers to every read of her files from
// what it holds unwritten. It knows whose each file is: a unit's packs and progress files carry their player,
// and what belongs to no listed player any more is never written nor read back.
#pragma once

#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project_nodes.h"
#include "project/save_outcome.h"
#include "project/save_players.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Tovik {

// A story pack of a unit: the part whose pack is written (kept alive until the job ends), its slot, its
// files, and its player (the keeper notes her when it takes the unit).
struct SSavePack {
    std::shared_ptr<CProject_GameContent> content;
    CProject_GameContent::SSaveSlot slot;
    std::vector<CProject_GameContent::SSaveEntry> entries;
    int owner = -1;
};

// A progress file of a unit and its player.
struct SSaveProgress {
    SDurableFile file;
    int owner = -1;
};

// What one unit writes, taken on the game's thread: her deletions, then the packs, the progress file, the
// player files and the removals of a finished story's packs.
struct SSaveUnit {
    // The packs, written first (a pack kept from a failed save before the new one).
    std::vector<SSavePack> packs;
    // A pack was due and could not be taken: the achievements wait for the next save.
    bool packMissing = false;
    SDurableFile progress;
    bool hasProgress = false;
    int progressOwner = -1;
    // The progress files kept from failed units that this one does not write anew (another player's, or
    // this player's when the unit holds none), each by its path, written with the unit's own.
    std::vector<SSaveProgress> keptProgress;
    std::vector<SDurableFile> profiles;
    // The files of a new player that start empty (CProfileManager::TakeFilesStartingEmpty): removed after
    // the deletions and before anything else is written, so that the older files of her name a deletion not
    // carried out still holds are never read as hers, nor left beside her profile file.
    std::vector<std::string> startingEmpty;
    // The packs of a finished story (engine paths without ".zul"), removed last.
    std::vector<std::string> removals;
    // Players deleted, carried out first, in the order asked: the player files written after them list none
    // of them.
    std::vector<SProfileDeletion> deletions;
};

class CSaveKeeper final : public IPlayerFilesKeeper {
public:
    // The players are asked whose each file is; both outlive the keeper. Every read of the player's files
    // asks it once its owner hands it to whoever reads them (the profile manager's owner).
    CSaveKeeper(ISaveKeeperListener& listener, const ISavePlayers& players);
    ~CSaveKeeper();
    CSaveKeeper(const CSaveKeeper&) = delete;
    CSaveKeeper& operator=(const CSaveKeeper&) = delete;

    // ---- the units ----
    // Whether the caller runs on the game's thread, the one that takes the units.
    bool IsOnGameThread() const { return std::this_thread::get_id() == m_thread; }
    // Hands the unit to the job still writing, to be written after the unit it writes (merged into the unit
    // already waiting there: the later content of a path wins, removals too), or, with no job taking units
    // any more, takes its result and starts a job of the unit's own; a kept unit is carried into it. Its
    // packs and progress files are noted as the players' they are now.
    void Hand(const std::shared_ptr<SSaveUnit>& unit, std::shared_ptr<const SSaveKept> kept);
    // Writes the kept unit again by itself, without what belongs to no listed player any more.
    void WriteKeptAgain();
    // Takes the result of a job that has ended (not waited for).
    void TakeEndedJob();
    // Waits for the job and every unit handed to it (a retry of a failed one too), so that everything asked
    // is on disk or failed; its result is taken by TakeEndedJob or in the next frame.
    void WaitForJob();
    // A job exists (writing, or ended and not taken yet).
    bool HasJob() const { return m_job != nullptr; }
    // A job writes, or a unit waits to be written.
    bool IsJobRunning() const;
    // A failed unit is kept to be written.
    bool HasKept() const { return m_kept != nullptr; }
    // The kept unit's packs (empty when none is kept).
    std::vector<const SSavePack*> GetKeptPacks() const;
    // The player is deleted: nothing of hers the units hold (her slots' packs, her progress file) is written
    // after; the one the job writes now drops hers if it fails, when its result is taken. (No wait: her
    // deletion's unit follows it on the job.)
    void ForgetPlayer(const IProfile& player);

    // ---- the answers (on the game's thread; another thread is answered kNotHeld) ----
    // The latest bytes of a player's file (her progress file, the player files, or a backup of one) that a
    // unit being written, waiting for the job or kept after a failure holds; kRemoved when the latest unit
    // that knows the file deletes it with a player it holds the deletion of.
    EHeld FindHeldFile(const std::string& path, std::string& bytes) override;
    // The same for a story pack (an engine path without ".zul": a slot or its backup): the maps of the
    // latest unit that writes the slot for a listed player, or kRemoved when the latest unit that holds it
    // removes it (a finished story's, or a deleted player's).
    // The held pack's entries are copied into entries where it is given.
    EHeld FindHeldPack(const std::string& pack, std::vector<CProject_GameContent::SSaveEntry>* entries);
    EHeld FindHeldSave(const std::string& pack) override;
    bool Keep(SDurableFile file) override;
    // Whether a story pack (an engine path without ".zul") is kept as the keeper leaves the folder: on disk,
    // and removed by no unit it holds (a held deletion, a finished story's end).
    bool IsSaveKept(const std::string& pack);

private:
    struct SJob;

    // The answer of the latest unit that holds something of a file (the one waiting for the job, the one it
    // writes, the kept one), or kNotHeld; a job that has ended is taken first.
    template <class Answer> EHeld AskUnitsLatestFirst(Answer&& answer);
    // Whether a deletion of the unit (or a new player's file starting empty) removes the file (an engine
    // path; a pack with its ".zul").
    static bool IsRemovedByDeletion(const SSaveUnit& unit, const std::string& file);
    // The finished job's result: a failed unit is kept (without what belongs to no listed player), and a
    // unit waiting after it carries it and is started.
    void TakeJobResult();
    void CarryKeptInto(SSaveUnit& unit);
    // Takes what the earlier unit holds and the later one does not into the later one, which wins in
    // everything else: by path, a pack of another slot, another player's progress file (or this one's, when
    // the later unit has none; one of the same player is united with it), the removal of a finished story's
    // packs; an earlier pack of a slot the later unit removes goes, and so does an earlier removal of a slot
    // the later unit writes (a new game begun there).
    void CarryInto(SSaveUnit& unit, SSaveUnit& earlier) const;
    // Drops from a unit what belongs to no listed player any more (a deleted player's packs and progress
    // files). Its deletions keep every file they were asked with: a new player of a deleted one's name
    // writes hers after them, and removes them herself first (SSaveUnit::startingEmpty).
    void DropUnlisted(SSaveUnit& unit) const;
    // Starts the job writing the unit (inline when no job can start).
    void StartJob(const std::shared_ptr<SSaveUnit>& unit, std::shared_ptr<const SSaveKept> kept = nullptr);
    // The job: her deletions, the packs, then the achievements once the packs are in place, then the player
    // files, then the removal of a finished story's packs once all of that is in place. A deletion that
    // fails keeps the unit failed, to be tried again, but holds back none of its writes; the first write
    // that fails stops the unit, so that it is on disk whole or tried again whole (a new player's file is
    // never in place without the global profile that chooses her).
    static void WriteUnit(SSaveUnit& unit, SJob& job);
    // The job's thread: its unit, then each one handed to it meanwhile, until one fails.
    static void RunJob(SJob& job);
    // A unit waits on the job for the one before it (after a failure of that one, until it is taken).
    bool HasWaitingUnit() const;

    ISaveKeeperListener& m_listener;
    const ISavePlayers& m_players;
    std::shared_ptr<SJob> m_job;
    // The unit of the last save that failed, written by a later one.
    std::shared_ptr<SSaveUnit> m_kept;
    // The game's thread, the one that takes the units.
    std::thread::id m_thread;
};

} // namespace Tovik
