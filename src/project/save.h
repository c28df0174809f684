// CSave, the save's policy: the one place that decides when a save may be taken and what it holds, and how a
// failure is told. A save is one unit: the story pack of the current part (carrying a copy of the player's
// achievements), then the achievements' progress file, then the player files, taken on the main thread and
// handed to the keeper of the player's files (project/save_keeper.h), which writes them on its background
// job, keeps a failed one and answers every read of them. A crash at any moment leaves the old save or the
// new one: the achievements are written after the pack that shows their steps, and a pack carrying later
// achievements than the progress file's gives them back at its load. A save that fails is kept, bytes and
// all, until a later one writes it: it is tried again every few seconds wherever the player is (a place, the
// menu, the Puzzles page, the players' list) and once more at the quit; the player is told once in words, in
// a box that follows them until it is answered, and again after a later failure.
#pragma once

#include "profiles/profile.h"
#include "project/progress_save.h"
#include "project/project_nodes.h"
#include "project/save_host.h"
#include "project/save_outcome.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CSaveKeeper;
class ISavePlayers;
struct SSaveUnit;

// Why a save could not be written, as the player is told.
enum class ESaveFailure {
    kNone,
    // No room is left on the disk (or in the player's quota).
    kDiskFull,
    // The player's folder may not be written.
    kReadOnly,
    // Any other failure of the disk.
    kOther,
};

// The failure a write's system error number means.
ESaveFailure ClassifySaveFailure(int error);
// The localisation key of the message the player is told for a failure ("SAVE_FAILED_DISK_FULL",
// "SAVE_FAILED_READ_ONLY", "SAVE_FAILED").
const char* GetSaveFailureTextKey(ESaveFailure failure);
// The failures the player is told of, each in words of its own.
inline constexpr ESaveFailure kToldSaveFailures[] = {ESaveFailure::kOther, ESaveFailure::kDiskFull,
                                                     ESaveFailure::kReadOnly};

class CSave final : public IProgressSave, private ISaveKeeperListener {
public:
    explicit CSave(ISaveHost& host);
    ~CSave();
    CSave(const CSave&) = delete;
    CSave& operator=(const CSave&) = delete;

    // The seconds the first change of a burst waits before its save, and a failed save before it is tried
    // again.
    static constexpr float kProgressDelay = 2.0f;
    static constexpr float kRetryDelay = 5.0f;
    // The most seconds something in flight in the place (a fade, an object's flight, an animation that does
    // not loop) holds a progress save once nothing else holds it: a longer one is saved as it stands then.
    static constexpr float kFlightHoldLimit = 5.0f;
    // The class of the box that tells the player a save failed, and its text field set to the reason's key.
    static constexpr const char* kFailureBoxClass = "CInfoSaveFailedDialog";
    static constexpr const char* kFailureBoxTextField = "Reason Text";
    // The ending of the failure's text key when nothing was saved before ("SAVE_FAILED_DISK_FULL_NONE_KEPT").
    static constexpr const char* kNoneKeptEnding = "_NONE_KEPT";
    // The ending of the failure's text key in the system box of a quit ("SAVE_FAILED_DISK_FULL_AT_QUIT").
    static constexpr const char* kAtQuitEnding = "_AT_QUIT";
    // Every key the box telling of a failure can show (GetFailureTextKey picks one): each told failure's,
    // with and without kNoneKeptEnding.
    static std::vector<std::string> GetFailureBoxTextKeys();

    // ---- what asks a save ----
    // Progress made where the player is (an item taken or used, a dialog answered, a cutscene finished, an
    // achievement earned, a place left): written once the first change of a burst is kProgressDelay seconds
    // old, so that the burst costs one write, once nothing holds it (IsProgressSaveHeld); the next switch
    // writes it too. Not in the extras part, nor while fast-forwarding.
    void Request();
    // A won game's save, written where the player is once the win's sequence has played out and no switch is
    // asked for (that switch saves). The extras part keeps its won games.
    void RequestWin();
    // A board of the extras part left for its page: what the player did on it (a nail driven in, a pipe
    // turned) is written by the save where the player arrives, as a place of the story left is, so that
    // a crash keeps it. Not while fast-forwarding.
    void RequestLeftBoard();
    // A save is asked for and not written yet.
    bool IsPending() const { return m_pending; }
    // Whether progress made in the story is to be written by a save soon (another progress of the
    // player's, as the achievements', is then written with it).
    bool IsStoryDue() const;
    // Whether the switch that arrives in a place writes the save asked for (not while saving is off nor
    // while fast-forwarding).
    bool IsDueAtArrival() const;
    // The player files (and the progress file with them) written alone, outside a save of the story: a new
    // player, the players' list, the options, the start-up and a quit from the menu. They go on the job as a
    // save does, after the one still writing, and a failure is kept, told and tried again as a save's.
    // Asked on another thread than the game's (a dialog's post-load on the loader's), they are taken and
    // written from the game's thread in its next frame: nothing but the game's thread reads the save's or
    // the achievements' state, and every write of the player's folder goes through the one job.
    bool WritePlayerFiles() override;
    // A write of the player files outside a save (the profile manager's own, a load, a slot's deletion)
    // waits on the game's thread for the job still writing them; another thread does not wait.
    void WaitForPlayerFilesWrites();
    // Whether the caller runs on the game's thread, the one that takes the units.
    bool IsOnGameThread() const override;
    // The story is finished: its save packs (engine paths without ".zul") are removed by the next save, once
    // the achievements and the player files of the end are in place, so that a crash on the way keeps the
    // slot rather than an end without its achievement. Written in the next frame, after the list that
    // finished the story has run whole.
    void RequestStoryEnd(std::vector<std::string> packs) override;
    // The player is deleted: nothing of hers the failed saves kept (her slots' packs, her progress file) is
    // written after (her finished story's removals stay, removing what her deletion removes too); her files
    // go with her deletion's unit, which the profiles hand to the job after the one still writing (no wait).
    void ForgetPlayer(const IProfile& player) override;

    // ---- once a frame ----
    // Takes the result of a finished job (a failure is told once and the save tried again later), then
    // writes the win's save or the progress save when it may be written now.
    void Update(float seconds);

    // The switch leaves the active map: the failure's box, shown there and not answered, goes home with
    // nothing answered, to be shown again in the map the switch arrives in.
    void OnLeavingMap();

    // ---- the writer ----
    // Takes the unit now (the achievements the frame's action lists earned, the pack's maps, the
    // achievements, the player files, the played time stored) and starts the job that writes it; a job still
    // writing the last one is not waited for: the unit is handed to it, to be written after the one it
    // writes. unlessUnchanged: a unit that keeps what the last one written kept (its maps, its achievements,
    // its player files but for the played time) is not written.
    void Write(bool unlessUnchanged = false);
    // The same for the named part, the current one or not (a part loaded by itself, as a tool does).
    void WritePart(const std::shared_ptr<CProject_GameContent>& content, bool unlessUnchanged = false);
    // Waits for the job writing the last save and every unit handed to it, so that everything asked is on
    // disk or failed (its result is taken by the caller, or in the next frame).
    void WaitForJob();
    // A job writes, or a unit waits to be written.
    bool IsJobRunning() const;
    // A part is about to read its save slot: a failed save still kept is handed to the job now (the player
    // files with it), after what it writes, and not waited for: the part reads the slot from what the save
    // holds meanwhile. Nothing when none is kept.
    void WriteKeptNow();
    // The game quits: the last job is waited for; a save still failing (the quit's own save was its last
    // try) is told to the player in a message box, since no game window is left to show the box in.
    void FinishAtQuit();

    // ---- a failed save ----
    // The last save written failed, and why; it is tried again until one is written.
    bool HasFailed() const { return m_failure != ESaveFailure::kNone; }
    ESaveFailure GetFailure() const { return m_failure; }
    // The player has been told of the failure (once until a save is written again).
    bool IsFailureTold() const { return m_failureTold; }
    // A failed save's unit is kept to be written.
    bool HasKeptSave() const;
    // The keeper of the player's files this save writes them through, handed to every reader of them (the
    // project hands it to the profile manager as its owner's).
    IPlayerFilesKeeper& GetFilesKeeper();
    // The keeper's answer for a story pack (CSaveKeeper::FindHeldPack).
    IPlayerFilesKeeper::EHeld FindHeldPack(const std::string& pack,
                                           std::vector<CProject_GameContent::SSaveEntry>& entries) override;

private:
    // The keeper took a job's result: a failure is tried again later and told (in the frame, or in the next
    // one when it was taken elsewhere), unless a unit handed after it is its retry.
    void OnUnitResult(const SSaveOutcome& outcome) override;
    // The win's save where the player is.
    void WriteWinInPlace();
    // The progress save where the player is.
    void WriteProgressInPlace(float seconds);
    // Tells the player once that the game could not be saved, and why (each player once).
    void TellFailure();
    // Whether the current player has a save of any part, as the keeper leaves her folder.
    bool HasPlayerASave() const;
    // Who the current player is (ISavePlayers::IdentityOf), kNobody when none is chosen.
    int CurrentPlayer() const;
    // The deletions the profile manager asked and the files of new players starting empty, into the unit.
    static void TakePlayersChanges(SSaveUnit& unit);
    // The text key of the failure told: the reason's, with kNoneKeptEnding when nothing the failed save was
    // to replace was saved before (and the game has that text).
    std::string GetFailureTextKey() const;
    // The key of the failure's words in the box that tells it: the reason's, with kNoneKeptEnding when
    // nothing was saved before.
    static std::string GetFailureBoxTextKey(ESaveFailure failure, bool noneKept);
    // The box telling of a failure is shown again where the player now is when a switch took it away
    // unanswered.
    void KeepFailureBoxShown();
    // A failed save tried again once kRetryDelay has passed: a new unit where one may be taken now (it
    // carries what the kept one had and the new one lacks), else the kept unit as it was.
    void RetryKeptSave(float seconds);
    // Hands the achievements' queued game events to them, so that the unit holds what they earned.
    void TakeQueuedAchievements();
    // What a unit keeps with the given player files, to be compared with the last one written.
    static std::shared_ptr<SSaveKept> KeptBy(const SSaveUnit& unit,
                                             const std::vector<SDurableFile>& profiles);
    // Whether the unit with those player files keeps what the last one written kept (KeptBy's compared),
    // read in place.
    static bool KeepsNothingNew(const SSaveUnit& unit, const std::vector<SDurableFile>& profiles,
                                const SSaveKept& last);

    ISaveHost& m_host;
    bool m_pending = false;
    bool m_winDue = false;
    bool m_progressDue = false;
    float m_progressWait = 0.0f;
    // The seconds the progress save due has been held by a flight alone (kFlightHoldLimit at most).
    float m_progressHeldByFlight = 0.0f;
    // A progress unit was written while something held it past that limit: its landing asks a save.
    bool m_landingDue = false;
    // What the last unit written whole kept (none after a failure, until one is written again).
    std::shared_ptr<const SSaveKept> m_lastWritten;
    ESaveFailure m_failure = ESaveFailure::kNone;
    bool m_failureTold = false;
    // The players the failure was told to.
    std::set<int> m_toldPlayers;
    // A failure taken without telling it (by a part's load) is told in the next frame.
    bool m_tellDue = false;
    // The keeper's result is taken by the frame's update, which tells a failure at once.
    bool m_inFrame = false;
    float m_retryWait = 0.0f;
    // The failure's box is shown and not answered yet, and the map it was shown over.
    bool m_boxUnanswered = false;
    std::weak_ptr<CHierarchy> m_boxMap;
    // Another thread asked for the player files to be written.
    std::atomic<bool> m_playerFilesAsked{false};
    // The packs of a finished story, removed by the next save.
    std::vector<std::string> m_storyEndPacks;
    bool m_storyEndDue = false;
    // The players' profiles, asked whose each file is (they outlive the keeper).
    std::unique_ptr<ISavePlayers> m_players;
    // The keeper of the player's files, which writes the units (last: its job is waited for first).
    std::unique_ptr<CSaveKeeper> m_keeper;
};

} // namespace Tovik
