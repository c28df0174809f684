// CSave: when a save may be taken and the unit it takes, handed to the keeper of the player's files, and a
// failed save told and tried again.
#include "project/save.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "filesystem/package.h"
#include "platform/durable_file.h"
#include "platform/log.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/profile_services.h"
#include "project/progress_merge.h"
#include "project/save_keeper.h"
#include "project/save_players.h"

#include <algorithm>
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
    const std::string mark = std::string(kProgressSaveStampAttribute) + "=\"";
    const size_t at = bytes.find(mark);
    const size_t end = at == std::string::npos ? at : bytes.find('"', at + mark.size());
    if (end == std::string::npos)
        return bytes;
    return bytes.substr(0, at) + bytes.substr(end + 1);
}

} // namespace

// What a unit keeps, as its bytes, to tell a unit that keeps nothing new from the last one written: the
// maps of the pack, the achievements without their write's stamp, and the player files (a new unit's taken
// before it stores its played time in them, so that they equal the last ones written when nothing changed).
struct SSaveKept {
    std::vector<CProject_GameContent::SSaveEntry> maps;
    std::string progress;
    std::vector<std::pair<std::string, std::string>> profiles;
};

namespace {

} // namespace

CSave::CSave(ISaveHost& host)
    : m_host(host), m_players(std::make_unique<CProfileManagerPlayers>()),
      m_keeper(std::make_unique<CSaveKeeper>(static_cast<ISaveKeeperListener&>(*this), *m_players))
{
}

CSave::~CSave()
{
    WaitForJob();
}

void CSave::WaitForPlayerFilesWrites()
{
    // (Another thread reads the files as the last write put them in place whole, and never waits on the
    // save's state.)
    if (IsOnGameThread())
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
    auto unit = std::make_shared<SSaveUnit>();
    // Outside a save of the story the progress file keeps the last save's stamp: it is no later version
    // than a pack's copy, which a crash may have left ahead of it.
    // (A player just chosen: the leaving player's progress file, still the one loaded, is written once, by
    // the achievements as they follow the choice.)
    if (std::shared_ptr<CProject_Achievements> achievements = m_host.GetAchievements())
        if (achievements->GetLoadedProfileName() == achievements->GetCurrentProfileName())
            unit->hasProgress = achievements->CollectProgressFile(unit->progress, false);
    // The manager asked: its files are the ones written, after the deletions it asked.
    TakePlayersChanges(*unit);
    if (std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance())
        manager->CollectFiles(unit->profiles);
    // A job still writing is not waited for: the files are written after what it writes.
    m_keeper->Hand(unit, nullptr);
    return true;
}

void CSave::TakePlayersChanges(SSaveUnit& unit)
{
    if (std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance()) {
        manager->TakeDeletions(unit.deletions);
        manager->TakeFilesStartingEmpty(unit.startingEmpty);
    }
}

IPlayerFilesKeeper& CSave::GetFilesKeeper()
{
    return *m_keeper;
}

bool CSave::IsOnGameThread() const
{
    return m_keeper->IsOnGameThread();
}

bool CSave::IsJobRunning() const
{
    return m_keeper->IsJobRunning();
}

bool CSave::HasKeptSave() const
{
    return m_keeper->HasKept();
}

IPlayerFilesKeeper::EHeld CSave::FindHeldPack(const std::string& pack,
                                              std::vector<CProject_GameContent::SSaveEntry>& entries)
{
    return m_keeper->FindHeldPack(pack, &entries);
}

void CSave::RequestStoryEnd(std::vector<std::string> packs)
{
    for (std::string& pack : packs)
        if (std::find(m_storyEndPacks.begin(), m_storyEndPacks.end(), pack) == m_storyEndPacks.end())
            m_storyEndPacks.push_back(std::move(pack));
    m_storyEndDue = true;
}

void CSave::ForgetPlayer(const IProfile& player)
{
    // Her finished story's removals due go: her deletion removes her slots.
    const std::string folder = m_players->ProfileFolder();
    std::erase_if(m_storyEndPacks, [&](const std::string& pack) {
        return pack.compare(0, folder.size(), folder) == 0 &&
               m_players->IsSlotOfPlayer(player, pack.substr(folder.size()));
    });
    m_keeper->ForgetPlayer(player);
}

// ---- once a frame
// -------------------------------------------------------------------------------------------

void CSave::Update(float seconds)
{
    m_inFrame = true;
    m_keeper->TakeEndedJob();
    m_inFrame = false;
    if (m_tellDue) {
        m_tellDue = false;
        // (Unless a later unit carries the failed one since: its own result tells.)
        if (HasFailed() && m_keeper->HasKept())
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
    } else if (m_keeper->HasKept()) {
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

std::shared_ptr<SSaveKept> CSave::KeptBy(const SSaveUnit& unit, const std::vector<SDurableFile>& profiles)
{
    auto kept = std::make_shared<SSaveKept>();
    if (!unit.packs.empty())
        kept->maps = unit.packs.back().entries;
    if (unit.hasProgress)
        kept->progress = WithoutSaveStamp(unit.progress.bytes);
    for (const SDurableFile& file : profiles)
        kept->profiles.emplace_back(file.path, file.bytes);
    return kept;
}

bool CSave::KeepsNothingNew(const SSaveUnit& unit, const std::vector<SDurableFile>& profiles,
                            const SSaveKept& last)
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
    m_keeper->TakeEndedJob();
    auto unit = std::make_shared<SSaveUnit>();
    // A dialog open over the place is no part of the save: the place and the player's files are taken as
    // they stand under it (the options' volumes before their OK).
    m_host.SetOpenDialogsAside(true);
    SSavePack pack;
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
    if (unlessUnchanged && !m_keeper->HasJob() && m_lastWritten && !m_storyEndDue && !m_keeper->HasKept()) {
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
    TakePlayersChanges(*unit);
    std::shared_ptr<SSaveKept> kept = KeptBy(*unit, unit->profiles);
    if (unit->hasProgress && !unit->packs.empty()) {
        SSavePack& written = unit->packs.back();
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
    m_keeper->Hand(unit, std::move(kept));
}

// ---- a failed save
// ------------------------------------------------------------------------------------------

void CSave::WaitForJob()
{
    m_keeper->WaitForJob();
}

void CSave::OnUnitResult(const SSaveOutcome& outcome)
{
    m_lastWritten = outcome.written ? outcome.kept : nullptr;
    if (outcome.written) {
        if (HasFailed())
            TOVIK_LOG(nullptr, LOG_INFO, "CSave", "the game is saved again");
        m_failure = ESaveFailure::kNone;
        m_failureTold = false;
        m_toldPlayers.clear();
        return;
    }
    m_failure = ClassifySaveFailure(outcome.error);
    TOVIK_LOG(nullptr, LOG_ERROR, "CSave", "the game could not be saved: %s; the last save is kept and %s",
              WordsOf(m_failure).logged, "the save is tried again");
    // What it was to write is kept by the keeper until a later save writes it, wherever the player goes.
    m_retryWait = kRetryDelay;
    // A unit asked after the failed one is its retry: it tells of its own failure.
    if (outcome.retried)
        return;
    // Taken in a frame, it is told there; taken by a read or a write, in the next frame, where the player
    // then is.
    if (m_inFrame)
        TellFailure();
    else
        m_tellDue = true;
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
    m_keeper->WriteKeptAgain();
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
    // none. (Without profiles, the packs the failed save was to replace.) A kept pack is hers by the owner
    // the keeper noted when it took it, never by its slot's name, which a later player may take.
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> player = manager ? manager->GetCurrentProfile() : nullptr;
    bool saved = HasPlayerASave();
    for (const SSavePack* pack : m_keeper->GetKeptPacks())
        saved = saved || ((!manager || (player && pack->owner == m_players->IdentityOf(*player))) &&
                          m_keeper->IsSaveKept(pack->slot.folder + pack->slot.saveName));
    std::string words;
    IZull* engine = GetEngine();
    const std::string noneKept = GetFailureBoxTextKey(m_failure, true);
    // (Whether or not the kept unit is on the job now, as it is while a retry writes it.)
    if (!saved && engine && engine->GetLocaleSystem() &&
        engine->GetLocaleSystem()->GetText(noneKept.c_str(), words))
        return noneKept;
    return GetFailureBoxTextKey(m_failure, false);
}

bool CSave::HasPlayerASave() const
{
    for (const std::string& pack : m_players->PacksOfCurrentPlayer())
        if (m_keeper->IsSaveKept(pack))
            return true;
    return false;
}

int CSave::CurrentPlayer() const
{
    return m_players->CurrentPlayer();
}

void CSave::TellFailure()
{
    // Each player is told once: another player whose save fails too is told as well (one made under the
    // name of a player told before her is another).
    const int player = CurrentPlayer();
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

void CSave::WriteKeptNow()
{
    if (m_keeper->HasKept())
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
    else if ((!m_keeper->HasJob() && m_keeper->HasKept()) || playerFilesAsked)
        WritePlayerFiles();
    WaitForJob();
    m_keeper->TakeEndedJob();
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
        m_keeper->WriteKeptAgain();
        WaitForJob();
        m_keeper->TakeEndedJob();
        if (answer == ISaveHost::EQuitAnswer::kEnded) {
            TOVIK_LOG(nullptr, HasFailed() ? LOG_ERROR : LOG_WARNING, "CSave",
                      "the game is asked to end: its last try of the save %s",
                      HasFailed() ? "failed" : "is written");
            return;
        }
    }
}

} // namespace Tovik
