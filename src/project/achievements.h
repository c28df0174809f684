// CProject_Achievements, the project node of the game's achievements: it keeps each player's achievement
// progress in a ".ach" file of its own, follows the current profile, queues the game events that scene
// objects report and hands them once a frame to the achievement container; and ProfileMonitor, its
// listener on the profile manager.
#pragma once

#include "core/name_tables.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project_nodes.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class IXMLNode;

// What the node asks of the achievement container of its map; the container hands itself over with
// CProject_Achievements::SetContainer when it joins the map and an empty pointer when it leaves.
class IAchievementContainer {
public:
    virtual ~IAchievementContainer() = default;
    // Applies one game event; true when an achievement's progress or completion changed.
    virtual bool ProcessGameEvent(const SGameEvent& event) = 0;
    // Reads the achievements again from the (re)loaded map.
    virtual void Refresh() = 0;
    // The current profile starts a new game: every achievement neither completed nor "Persistent" loses its
    // progress.
    virtual void ResetForNewGame() = 0;
    // The developer's "gain achievements": every achievement not completed is completed and reported.
    virtual void GainAll() = 0;
};

class CProject_Achievements;

// The node's listener on the profile manager. It holds its node weakly: a notification that arrives after
// the node is gone does nothing.
class ProfileMonitor : public CProfileMonitorBase {
public:
    explicit ProfileMonitor(const std::shared_ptr<CProject_Achievements>& owner) : m_owner(owner) {}

    void OnGameStarted(const std::shared_ptr<IProfile>& profile, int part) override;
    void OnProfilesSaved() override;
    void OnProfileDeleted(const std::shared_ptr<IProfile>& profile) override;
    void OnDifficultyChanged(const std::shared_ptr<IProfile>& profile, int difficulty) override;

private:
    std::weak_ptr<CProject_Achievements> m_owner;
};

class CProject_Achievements : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_Achievements, CProject_Hierarchy)
public:
    // The key of the progress kept while no profile (or a profile without a name) is current; nothing is
    // ever saved under it.
    static const char* const kNoProfileKey;
    // The attributes of a progress file's document (project/progress_merge.h): the stamp that counts the
    // saves it was written by, and the stamp of an end of the story and the save packs it removes.
    static const char* const kSaveStampAttribute;
    static const char* const kStoryEndStampAttribute;
    static const char* const kStoryEndSavesAttribute;
    // The size of the buffer a trace line of a game event is formatted into.
    static constexpr size_t kTraceBufferSize = 1028;

    CProject_Achievements();
    ~CProject_Achievements() override;

    void SetAchievementMap(const std::shared_ptr<CHierarchy>& map);
    std::shared_ptr<CHierarchy> GetAchievementMap() const { return m_map; }
    void SetContainer(const std::shared_ptr<IAchievementContainer>& container) { m_container = container; }
    const std::shared_ptr<IAchievementContainer>& GetContainer() const { return m_container; }

    // The current profile's name, or the no-profile key.
    std::string GetCurrentProfileName() const;
    const std::string& GetLoadedProfileName() const { return m_profileKey; }
    // The progress file's name: the name's bytes as upper-case hexadecimal, then ".ach".
    static std::string GetProgressFileName(const std::string& profileName);
    // Its backup's name: "_bak" before ".ach".
    static std::string GetProgressBackupFileName(const std::string& profileName);

    void SyncWithCurrentProfile();
    // Writes the progress file (and its backup) now, outside a save of the game.
    void SaveProgress();
    // The progress file a save of the game writes after its story pack, stamped one save later than the
    // last (laterVersion), or with the last save's stamp when it is written without a pack: a pack's copy
    // is taken back only when its stamp is greater than the file's, so a write of the player files between
    // a crash and the next load must not catch up with a copy the crash left ahead. False when nothing is
    // saved (no profile, saving off, no container).
    bool CollectProgressFile(SDurableFile& file, bool laterVersion = true);
    // Reads the progress file, or its backup when the file is damaged or missing (logged), else starts
    // from the node's own map.
    void LoadProgress();
    // The copy of the achievements a save pack carries, read as the pack's part loads: taken in place of the
    // progress when it is later than the file's (a crash cut the file's write off after the pack was put in
    // place), logged; true when it was.
    bool AdoptSavedCopy(const std::string& bytes, const std::string& pack);
    // The copies the player's save packs carry (each part's slot, or its backup when the slot does not
    // read), read from the pack files as the progress file is loaded: the later of them than the file's is
    // taken at once, so that no write of the file before the part loads ties with it or passes it.
    void AdoptLaterPackCopies();
    uint32_t GetSaveStamp() const { return m_saveStamp; }
    // Two progress files of one player united (UniteProgress of project/progress_merge.h).
    static std::string UniteProgress(const std::string& earlier, const std::string& later);
    // The story ended: the progress files written from now on record it with the packs it removes
    // (engine paths without ".zul"), until another end replaces it.
    void MarkStoryEnd(const std::vector<std::string>& packs);
    // A progress file that records an end, read while a pack it removes is still there carrying no later
    // copy of the achievements than the end's (a kill before the removal): the end is finished, its packs
    // removed on the save's job and the part's game no longer started.
    void FinishStoryEnd();
    void LoadDefaultMap();
    void CreateProfileMonitor();
    void OnProfileGameStarted(const std::shared_ptr<IProfile>& profile, int part);
    void OnProfileDeleted(const std::shared_ptr<IProfile>& profile);
    void OnDifficultyChanged(const std::shared_ptr<IProfile>& profile, int difficulty);
    // Queues one game event (dropped while the extras part runs; an event without a value takes the
    // played time of the running content part).
    void OnGameEvent(const SGameEvent& event);
    // Once a frame: follows the current profile and hands the queued events to the container.
    void ProcessGameEvents();
    // Hands the queued events to the container and writes nothing: true when an achievement moved on. The
    // save takes them so, so that what the action lists of a frame earned goes in the unit it writes.
    bool ApplyGameEvents();
    size_t GetQueuedEventCount() const { return m_events.size(); }
    // The trace line of one game event, as ProcessGameEvents formats it.
    static std::string FormatTraceLine(const SGameEvent& event);

    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void DetachAll() override;

    int m_primaryType = 0;

private:
    void ClearMap();
    // Remembers the classes of the objects of the node's own map: only those are created from a ".ach".
    void LearnAllowedClasses();
    // Whether every object of the document is of an allowed class.
    bool IsAcceptableProgress(const IXMLNode& document, std::string& reason) const;
    float CurrentPlayedSeconds() const;
    // Reads a progress file into the map; false with the reason when it does not serve.
    bool ReadProgressFile(const std::string& path, std::string& reason);
    // Takes a pack's copy in place of the progress when its stamp is greater (logged); true when it was.
    bool TakeCopyIfLater(const std::string& bytes, const std::string& pack);

    int m_appliedPrimaryType = 0;
    std::shared_ptr<CHierarchy> m_map;
    std::shared_ptr<IAchievementContainer> m_container;
    std::deque<SGameEvent> m_events;
    std::string m_profileKey;
    std::shared_ptr<ProfileMonitor> m_monitor;
    std::set<std::string> m_allowedClasses;
    uint32_t m_saveStamp = 0;
    // The end of a story the progress records: its save stamp and the packs it removes, by name.
    uint32_t m_storyEndStamp = 0;
    std::vector<std::string> m_storyEndSaves;
};

} // namespace Tovik
