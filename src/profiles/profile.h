// A player profile: the name, the volumes and switches, the difficulty, the per-part progress counters,
// game-started flags and played time, the content switches, the save index that names the player's
// save-slot packs and the recent diary objectives for live tiles; and its XML profile file with the check
// value over the name and the progress fields.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchyObject;
class IXMLNode;

// Content parts: 0 standard game, 1 collector's content, 2 extras.
class IProfile {
public:
    virtual ~IProfile() = default;

    virtual std::string GetName() const = 0;
    virtual float GetSoundVolume() const = 0;
    virtual float GetMusicVolume() const = 0;
    virtual float GetVoiceoversVolume() const = 0;
    virtual bool GetCustomCursor() const = 0;
    virtual int GetDifficulty() const = 0;
    // The stored values are kept unchanged; the managers that apply them clamp them.
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetVoiceoversVolume(float volume) = 0;
    virtual void SetCustomCursor(bool on) = 0;
    // Notifies the monitors when the value changes.
    virtual void SetDifficulty(int difficulty) = 0;
    // "Save_", "SaveCE_" or "SaveExtras_" and the save index with at least two digits; empty without one.
    virtual std::string GetSaveFileName(int part) const = 0;
    // The save name and "_bak".
    virtual std::string GetBackupFileName(int part) const = 0;
    virtual bool IsCorrupted() const = 0;
    virtual int GetProgress(int part) const = 0;
    virtual int IncrementProgress(int part) = 0;
    virtual void SetGameStarted(int part) = 0;
    virtual void ClearGameStarted(int part) = 0;
    virtual bool IsGameStarted(int part) const = 0;
    virtual bool IsCEContentEnabled() const = 0;
    virtual bool IsExtrasEnabled() const = 0;
    virtual void EnableCEContent() = 0;
    virtual void EnableExtras() = 0;
    virtual void SetVoiceoversEnabled(bool on) = 0;
    virtual bool IsVoiceoversEnabled() const = 0;
    virtual void SetTutorialEnabled(bool on) = 0;
    virtual bool IsTutorialEnabled() const = 0;
    virtual void SetLeftHandedMode(bool on) = 0;
    virtual bool IsLeftHandedMode() const = 0;
    virtual int GetPlayedTime(int part) const = 0;
    virtual void SetPlayedTime(int part, int time) = 0;
    // A diary objective: its "Use in live tile", "Description" and "Associated live tile graphic" fields.
    virtual void AddLastObjective(const std::shared_ptr<CHierarchyObject>& objective) = 0;
    virtual void RemoveLastObjective(const std::shared_ptr<CHierarchyObject>& objective) = 0;
};

class CProfile : public IProfile, public std::enable_shared_from_this<CProfile> {
public:
    // The text key of the name a player whose file has lost hers is shown by.
    static constexpr const char* kDamagedNameKey = "CORRUPTED_DATA";

    CProfile();
    explicit CProfile(std::string name);

    std::string GetName() const override { return m_name; }
    float GetSoundVolume() const override { return m_soundVolume; }
    float GetMusicVolume() const override { return m_musicVolume; }
    float GetVoiceoversVolume() const override { return m_voiceoversVolume; }
    bool GetCustomCursor() const override { return m_customCursor; }
    int GetDifficulty() const override { return m_difficulty; }
    void SetSoundVolume(float volume) override { m_soundVolume = volume; }
    void SetMusicVolume(float volume) override { m_musicVolume = volume; }
    void SetVoiceoversVolume(float volume) override { m_voiceoversVolume = volume; }
    void SetCustomCursor(bool on) override { m_customCursor = on; }
    void SetDifficulty(int difficulty) override;
    std::string GetSaveFileName(int part) const override;
    std::string GetBackupFileName(int part) const override;
    bool IsCorrupted() const override { return m_corrupted; }
    int GetProgress(int part) const override;
    int IncrementProgress(int part) override;
    void SetGameStarted(int part) override;
    void ClearGameStarted(int part) override;
    bool IsGameStarted(int part) const override;
    bool IsCEContentEnabled() const override { return m_ceContentEnabled; }
    bool IsExtrasEnabled() const override { return m_extrasEnabled; }
    void EnableCEContent() override { m_ceContentEnabled = true; }
    void EnableExtras() override { m_extrasEnabled = true; }
    void SetVoiceoversEnabled(bool on) override { m_voiceoversEnabled = on; }
    bool IsVoiceoversEnabled() const override { return m_voiceoversEnabled; }
    void SetTutorialEnabled(bool on) override { m_tutorialEnabled = on; }
    bool IsTutorialEnabled() const override { return m_tutorialEnabled; }
    void SetLeftHandedMode(bool on) override { m_leftHanded = on; }
    bool IsLeftHandedMode() const override { return m_leftHanded; }
    int GetPlayedTime(int part) const override;
    void SetPlayedTime(int part, int time) override;
    void AddLastObjective(const std::shared_ptr<CHierarchyObject>& objective) override;
    void RemoveLastObjective(const std::shared_ptr<CHierarchyObject>& objective) override;

    // The save name of CProfile::GetSaveFileName under the names the conditions use.
    std::string GetSaveName(int part) const { return GetSaveFileName(part); }
    std::string GetBackupSaveName(int part) const { return GetBackupFileName(part); }

    void SetName(const std::string& name) { m_name = name; }
    int GetSaveIndex() const { return m_saveIndex; }
    // Who she is in this run: a number given to no other profile the process makes, so that nothing held
    // for a deleted player (a unit of her files, a failure she was told of) answers for a later one, who
    // may take her name, her profile number and her save index once her files are gone.
    int GetIdentity() const { return m_identity; }
    void SetSaveIndex(int index) { m_saveIndex = index; }
    const std::vector<std::string>& GetLastObjectives() const { return m_lastObjectives; }

    // The profile file's tree: root "root" and one element per key, "Hash" last.
    std::shared_ptr<IXMLNode> BuildTree() const;
    // Writes the tree as the file folder + name, durably (a crash leaves the old file or the new one), and,
    // when a backup name is given, the same bytes as folder + backup name, which takes the place of the old
    // backup only once the file itself is in place.
    bool WriteToTree(const std::string& fileName, const std::string& folder,
                     const std::string& backupName = std::string()) const;
    // Fills the profile from the file at path; false when it cannot be opened or parsed. A check value
    // that does not match, or a damaged save pack without a usable backup, marks the profile corrupted,
    // with a warning naming the file and the reason (unless the caller gives the warning itself).
    bool ReadFromTree(const std::string& path, bool warn = true);
    // The warning of a corrupted profile read from the file at path.
    void WarnCorrupted(const std::string& path) const;
    // Corrupted by its own file (a check value that does not match, or marked so), which a backup of the
    // file may mend, rather than by its save slot.
    bool IsFileDamaged() const { return m_corrupted && !m_slotDamaged; }
    // Fills the profile from a parsed tree (the keys only; no damaged-save test).
    void ReadKeys(const IXMLNode& root);
    uint32_t ComputeHash() const;
    // A content part whose save pack or backup exists while neither is intact.
    bool HasDamagedSave() const;
    // Deletes the six save-slot packs of the current save index from the folder.
    void DeleteSavePacks(const std::string& folder) const;
    // Why the profile is corrupted ("its check value does not match", ...); empty while it is not.
    const std::string& GetCorruptionReason() const { return m_corruptionReason; }
    // The number of the profile file it is kept in (Profile_NN.prf); 0 before it has one.
    int GetFileNumber() const { return m_fileNumber; }
    void SetFileNumber(int number) { m_fileNumber = number; }

private:
    std::shared_ptr<IProfile> Self() const;

    std::string m_name;
    float m_soundVolume = 0.7f;
    float m_musicVolume = 0.7f;
    float m_voiceoversVolume = 0.7f;
    bool m_customCursor = true;
    int32_t m_difficulty = 0;
    int32_t m_saveIndex = -1;
    bool m_corrupted = false;
    std::array<int32_t, 2> m_progress{0, 0};
    std::array<bool, 2> m_gameStarted{false, false};
    bool m_tutorialEnabled = true;
    std::array<int32_t, 2> m_playedTime{0, 0};
    bool m_ceContentEnabled = false;
    bool m_extrasEnabled = false;
    bool m_voiceoversEnabled = true;
    bool m_leftHanded = false;
    std::vector<std::string> m_lastObjectives;
    std::string m_corruptionReason;
    bool m_slotDamaged = false;
    int m_fileNumber = 0;
    int m_identity = 0;
};

// Appends a child element named key with the text to a profile file's root.
void AddProfileKey(IXMLNode& root, const char* key, const std::string& text);
// The text of the root's first child named exactly key (case-sensitive); null when there is none.
const char* FindProfileKey(const IXMLNode& root, const char* key);

// Reads a whole file (an engine path: "program_data:", absolute or beside the game) into bytes; false when
// it cannot be opened or is larger than a profile or progress file the game writes may be (64 MB).
bool ReadWholeFile(const std::string& path, std::string& bytes);
// Replaces that size limit for the process (0 or less: back to 64 MB) and answers the one before, so that
// tests try an oversized file without writing one of that size.
std::int32_t SetMaxReadableFileSize(std::int32_t bytes);
struct SDurableFile;

// The keeper of the player's files: the one writer of them, which holds what it has not written yet (a
// write under way or waiting for it, one that failed and is kept to be written). A read of a player's file
// asks it before the disk, so that it reads what the player last did, not an older copy; the game's save
// installs itself. Asked on the game's thread only (another thread reads the disk).
class IPlayerFilesKeeper {
public:
    enum class EHeld {
        // The keeper holds nothing of the file: the disk has its last write.
        kNotHeld,
        // The bytes are the file's (or its backup's) latest, not all on disk yet.
        kHeld,
        // The file is to be removed.
        kRemoved,
    };
    // The latest the keeper is to leave at the path (an engine path, of a file or its backup).
    virtual EHeld FindHeldFile(const std::string& path, std::string& bytes) = 0;
    // The same for a story pack (an engine path without ".zul"): kHeld when a unit writes it.
    virtual EHeld FindHeldSave(const std::string& pack) = 0;
    // Hands the keeper a player's file to write after what it holds (kept and tried again when the write
    // fails); false on another thread than the game's, whose caller writes it itself.
    virtual bool Keep(SDurableFile file) = 0;

protected:
    ~IPlayerFilesKeeper() = default;
};
// The keeper of the player's files of the profile manager's owner (the game whose players they are); null
// without one. Any thread may ask (a keeper answers only its game's thread); the manager sets it when it
// is given its owner (CProfileManager::SetOwner), and the owner takes it back as it goes.
IPlayerFilesKeeper* GetPlayerFilesKeeper();
void SetOwnersPlayerFilesKeeper(IPlayerFilesKeeper* keeper);
// Reads a player's file as the keeper will leave it: the bytes it holds, else the disk's (ReadWholeFile).
bool ReadPlayerFile(const std::string& path, std::string& bytes);
// Whether a player's file is there as the keeper will leave it: held, or listed in its folder and not to
// be removed.
bool IsPlayerFileThere(const std::string& path);
// What the keeper holds of a story pack (an engine path without ".zul"); kNotHeld without a keeper.
IPlayerFilesKeeper::EHeld FindHeldPlayerSave(const std::string& pack);
// Whether a story pack is there as the keeper will leave it: held, or not to be removed and there by the
// caller's look at the disk.
bool IsPlayerSaveThere(const std::string& pack, const std::function<bool()>& onDisk);
// Parses the player's file at path (read as ReadPlayerFile reads it) with the engine's XML reader; empty
// when it cannot be read or has no root.
std::shared_ptr<IXMLNode> ReadXmlFile(const std::string& path);
// The same for bytes read already, named by the path in what the reader logs.
std::shared_ptr<IXMLNode> ParseXmlBytes(const std::string& bytes, const std::string& path);
// Writes an XML tree as the file path, durably; false with a logged error when the write fails. With a
// copy path, the same bytes also go there as the file's backup, written as a save slot's backup is: synced
// with the file and put in place after it; a backup that fails is logged and leaves the old one.
bool WriteXmlFileDurably(const std::shared_ptr<IXMLNode>& tree, const std::string& path,
                         const std::string& copyPath = std::string());
// A file of the player's as a save writes it: its whole bytes, its path and its backup's path (empty: no
// backup), taken on the main thread and written later, on any thread, by WriteDurableFile.
struct SDurableFile {
    std::string path;
    std::string copyPath;
    std::string bytes;
    // An old backup removed once the file is written (backups turned off), so that it never stands in for
    // the newer file.
    std::string staleCopy;
};
// The XML tree's bytes as its file holds them.
std::string XmlFileBytes(const std::shared_ptr<IXMLNode>& tree);
// Writes the file durably, its backup with it as WriteXmlFileDurably does; false with a logged error.
bool WriteDurableFile(const SDurableFile& file);
// The player's name as the start of a profile file holds it, for a file that no longer parses whole (cut
// short after its first key); empty when the bytes hold no whole name.
std::string FindPlayerNameIn(const std::string& bytes);

// The names of the files in a folder (an engine path), readable or not; empty when it cannot be listed.
std::set<std::string> ListFolderFileNames(const std::string& folder);
// Whether the file (an engine path) is listed in its folder, readable or not.
bool IsFileListed(const std::string& path);
// Keeps a file the game cannot read: renames it to path + ".damaged" or, when that name is taken, to the
// first free one of path + ".damaged-2", ".damaged-3"..., so that neither it nor an earlier damaged copy is
// ever replaced, and logs the reason with the new name. False (logged) when it could not be renamed.
bool SetDamagedFileAside(const std::string& path, const std::string& reason, const char* who);

// The save name of a content part for a save index: "Save_", "SaveCE_" or "SaveExtras_" and the index with
// at least two digits; empty for a negative index.
std::string MakeSaveFileName(int saveIndex, int part);
// The name of a player's progress file (her achievements): her name's bytes as upper-case hexadecimal, then
// ".ach"; its backup has "_bak" before ".ach".
std::string MakeProgressFileName(const std::string& profileName, bool backup = false);

} // namespace Tovik
