// CProfile: the getters and setters with their monitor notifications, the save-slot names, the profile
// file's tree written and read back, the check value and the damaged-save test; and the whole-file helpers
// the profile files share.
#include "profiles/profile.h"

#include "core/stream_memory.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "core/zull.h"
#include "filesystem/directory_iterator.h"
#include "filesystem/file_system.h"
#include "filesystem/locale_system.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy_object.h"
#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/platform_files.h"
#include "profiles/profile_manager.h"
#include "reflection/property.h"

#include <atomic>
#include <functional>
#include <string_view>

namespace Tovik {

namespace {

// A file larger than this is not a profile file or progress file the game wrote.
constexpr int32_t kMaxReadableFile = 64 * 1024 * 1024;
// The limit ReadWholeFile applies; only SetMaxReadableFileSize changes it, and kMaxReadableFile
// stays the value it falls back to.
int32_t g_maxReadableFile = kMaxReadableFile;

// The characters trimmed off each recent objective, as the engine's trim takes them.
bool IsTrimmedChar(char c)
{
    // The loop ends at the set's closing zero, so a zero character is itself never counted as
    // trimmed.
    for (const char* set = kDefaultTrimSet; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// Guards each index into the two-element per-part arrays. The cast folds both bounds into one
// test: 0 and 1 pass, 2 (the extras, which have no counters) fails, and -1 becomes 4294967295 and
// fails too.
bool IsCountedPart(int part)
{
    return static_cast<unsigned>(part) < 2u;
}

std::string IntText(int value)
{
    return FormatInt(value);
}

std::string FloatText(float value)
{
    // "%g" in the C locale whatever the user's locale.
    return FloatToString(value);
}

// The fallback stands in for a missing key only. A key that is present is converted whatever its
// text, so the fallback never covers up a badly written value.
int ReadInt(const IXMLNode& root, const char* key, int fallback)
{
    const char* text = FindProfileKey(root, key);
    return text ? CStringToInt(text) : fallback;
}

bool ReadBool(const IXMLNode& root, const char* key, bool fallback)
{
    const char* text = FindProfileKey(root, key);
    return text ? CStringToInt(text) != 0 : fallback;
}

float ReadFloat(const IXMLNode& root, const char* key, float fallback)
{
    const char* text = FindProfileKey(root, key);
    return text ? CStringToFloat(text) : fallback;
}

// The text of a field of a reflected object; empty when the object has no such field.
std::string FieldText(const std::shared_ptr<CHierarchyObject>& object, const char* field)
{
    // The object is dereferenced untested. UsedInLiveTile rejects a null objective first, so
    // callers go through it before they ask for other fields.
    auto property = object->FindProperty(field, "");
    return property ? property->AsString() : std::string();
}

bool UsedInLiveTile(const std::shared_ptr<CHierarchyObject>& objective)
{
    return objective && StringToBool(FieldText(objective, "Use in live tile"));
}

// Runs the call before returning, which lets callers capture their locals by reference. Without a
// profile manager nobody is told, and the caller's change stands all the same.
void Notify(const std::function<void(IProfileMonitor&)>& call)
{
    if (auto manager = CProfileManager::GetInstance())
        manager->NotifyMonitors(call);
}

} // namespace

// ---- the whole-file helpers -------------------------------------------------------------------------------

void AddProfileKey(IXMLNode& root, const char* key, const std::string& text)
{
    std::shared_ptr<IXMLNode> child = root.AddChild();
    child->SetName(key);
    child->SetValue(text);
}

// A linear search that stops at the first match, so of two elements with the same name the later
// one is ignored. The text is handed out as a bare pointer, not a copy; the callers here convert
// or copy it while the tree is still alive.
const char* FindProfileKey(const IXMLNode& root, const char* key)
{
    for (unsigned i = 0; i < root.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = root.GetChild(i);
        if (child && child->NameIs(key))
            return child->GetValue();
    }
    return nullptr;
}

int32_t SetMaxReadableFileSize(int32_t bytes)
{
    const int32_t previous = g_maxReadableFile;
    // The previous limit is returned so that a caller can put it back by passing it in again; zero
    // and negative values select the built-in limit, so reading cannot be switched off this way.
    g_maxReadableFile = bytes > 0 ? bytes : kMaxReadableFile;
    return previous;
}

// On false the contents of bytes are not to be used: a file that fails to open leaves them as they
// were, and a short read leaves a buffer of the full size that is only partly filled.
bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    FileHandle file;
    if (!file.Open(path.c_str(), FILE_MODE_READ, FILE_KIND_BUFFERED))
        return false;
    const int32_t size = file.GetSize();
    // Tested before the buffer is sized, so that a bad or huge size never turns into an
    // allocation. A file of exactly the limit is still read.
    if (size < 0 || size > g_maxReadableFile) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ReadWholeFile", "'%s': size %d is out of range", path.c_str(),
                  int(size));
        return false;
    }
    bytes.assign(size_t(size), '\0');
    // An empty file is a success with empty bytes: the read is skipped, got is 0 and equals the
    // size.
    const int got = size > 0 ? file.Read(bytes.data(), unsigned(size)) : 0;
    if (got != size) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ReadWholeFile", "'%s': read %d of %d bytes", path.c_str(), got,
                  int(size));
        return false;
    }
    return true;
}

// Takes a snapshot of the folder; files made or removed afterwards do not show in it. Subfolders
// are left out, so a folder never passes for a file of the same name.
std::set<std::string> ListFolderFileNames(const std::string& folder)
{
    std::set<std::string> names;
    CFileSystemIterator walk(folder, false);
    SDirectoryEntry entry;
    while (walk.Next(entry))
        if (!entry.isDirectory && entry.name != "." && entry.name != "..")
            names.insert(entry.name);
    return names;
}

bool IsFileListed(const std::string& path)
{
    // Both separators are accepted and the last one stays with the folder: "profile/a.prf" gives
    // "profile/" and "a.prf". Without a separator the folder is empty, and a path that ends in one
    // has no name and is answered with false.
    const size_t cut = path.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    // The names are compared exactly, upper and lower case included, even where the disk itself
    // would treat them as the same.
    return !name.empty() && ListFolderFileNames(folder).count(name) != 0;
}

bool SetDamagedFileAside(const std::string& path, const std::string& reason, const char* who)
{
    const size_t cut = path.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const std::set<std::string> taken = ListFolderFileNames(folder);
    std::string aside = name + ".damaged";
    // Counts up from 2 until a name is free. With "a.prf.damaged" and "a.prf.damaged-2" in the
    // folder, "a.prf" becomes "a.prf.damaged-3".
    for (int n = 2; taken.count(aside) != 0; ++n)
        aside = name + ".damaged-" + IntText(n);
    std::string error;
    // The new name keeps the folder of the old one, so the file is renamed in place. Both outcomes
    // are logged under the caller's name in who, and on failure the file is still at its old path.
    if (!RenameDurably(path, folder + aside, &error)) {
        TOVIK_LOG(nullptr, LOG_ERROR, who,
                  "'%s' is not read: %s; it is not renamed either (%s) and stays as it is", path.c_str(),
                  reason.c_str(), error.c_str());
        return false;
    }
    TOVIK_LOG(nullptr, LOG_ERROR, who, "'%s' is not read: %s; it is kept as '%s'", path.c_str(),
              reason.c_str(), (folder + aside).c_str());
    return true;
}

namespace {

// The keeper of the profile manager's owner: read from any thread, so it is a plain atomic pointer rather
// than the manager itself, which only the game's thread sets and drops.
std::atomic<IPlayerFilesKeeper*> g_ownersKeeper{nullptr};

} // namespace

IPlayerFilesKeeper* GetPlayerFilesKeeper()
{
    return g_ownersKeeper.load();
}

// Stores the bare pointer and takes no ownership: the keeper has to outlive its stay here, and its
// owner must set null or another keeper before destroying it.
void SetOwnersPlayerFilesKeeper(IPlayerFilesKeeper* keeper)
{
    g_ownersKeeper.store(keeper);
}

bool ReadPlayerFile(const std::string& path, std::string& bytes)
{
    IPlayerFilesKeeper* keeper = GetPlayerFilesKeeper();
    // Having no keeper is treated as a keeper that holds nothing, so the read goes to the disk.
    switch (keeper ? keeper->FindHeldFile(path, bytes) : IPlayerFilesKeeper::EHeld::kNotHeld) {
    case IPlayerFilesKeeper::EHeld::kHeld:
        return true;
    // The disk may still have the file at this point. Answering false keeps a removed player's
    // data from being read back, and the bytes are cleared so that nothing stale is left in them.
    case IPlayerFilesKeeper::EHeld::kRemoved:
        bytes.clear();
        return false;
    case IPlayerFilesKeeper::EHeld::kNotHeld:
        break;
    }
    return ReadWholeFile(path, bytes);
}

namespace {

// Whether a file is there as the keeper will leave it, by what it holds of it, else by the disk.
template <class OnDisk> bool IsThereAsHeld(IPlayerFilesKeeper::EHeld held, OnDisk&& onDisk)
{
    switch (held) {
    case IPlayerFilesKeeper::EHeld::kHeld:
        return true;
    case IPlayerFilesKeeper::EHeld::kRemoved:
        return false;
    case IPlayerFilesKeeper::EHeld::kNotHeld:
        break;
    }
    return onDisk();
}

} // namespace

bool IsPlayerFileThere(const std::string& path)
{
    // Only filled because FindHeldFile wants a place for the bytes; the answer rests on the
    // returned state alone.
    std::string bytes;
    IPlayerFilesKeeper* keeper = GetPlayerFilesKeeper();
    return IsThereAsHeld(keeper ? keeper->FindHeldFile(path, bytes) : IPlayerFilesKeeper::EHeld::kNotHeld,
                         [&] { return IsFileListed(path); });
}

bool IsPlayerSaveThere(const std::string& pack, const std::function<bool()>& onDisk)
{
    // The state is found first and onDisk runs only when the keeper holds nothing of the pack, so
    // the callback must not be relied on for side effects.
    return IsThereAsHeld(FindHeldPlayerSave(pack), onDisk);
}

IPlayerFilesKeeper::EHeld FindHeldPlayerSave(const std::string& pack)
{
    IPlayerFilesKeeper* keeper = GetPlayerFilesKeeper();
    return keeper ? keeper->FindHeldSave(pack) : IPlayerFilesKeeper::EHeld::kNotHeld;
}

// A null result covers a file that is absent, about to be removed, too large, unreadable or not
// parsed; the caller cannot tell these apart from the result.
std::shared_ptr<IXMLNode> ReadXmlFile(const std::string& path)
{
    std::string bytes;
    if (!ReadPlayerFile(path, bytes))
        return nullptr;
    return ParseXmlBytes(bytes, path);
}

// Needs the engine, which owns the XML reader, and gives null without it. The bytes are the
// caller's and stay alive for the whole parse.
std::shared_ptr<IXMLNode> ParseXmlBytes(const std::string& bytes, const std::string& path)
{
    IZull* engine = GetEngine();
    if (!engine)
        return nullptr;
    auto stream = std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), path.c_str());
    std::shared_ptr<IXMLNode> root = engine->LoadXml(stream);
    // A root with neither a name nor children counts as a failed parse. A named root without
    // children is accepted, and its keys then take their fallbacks in ReadKeys.
    if (!root || (root->GetName()[0] == '\0' && root->GetChildCount() == 0))
        return nullptr;
    return root;
}

// A null tree gives an empty string, the same as a tree that saved nothing, so a caller that
// writes the result has to test the tree first, as WriteXmlFileDurably does.
std::string XmlFileBytes(const std::shared_ptr<IXMLNode>& tree)
{
    auto stream = std::make_shared<CMemoryStreamWriter>();
    if (tree)
        tree->Save(stream);
    const std::vector<unsigned char>& bytes = stream->GetData();
    return std::string(bytes.begin(), bytes.end());
}

// The steps are chained through written: once one fails the later ones are skipped, Commit is not
// reached, and the function logs and returns false. It uses nothing but the record it is given
// until the stale backup is removed.
bool WriteDurableFile(const SDurableFile& file)
{
    const size_t cut = file.path.find_last_of("/\\");
    std::string error;
    // A folder that cannot be made keeps its reason (no room, no right) for the failure told.
    bool written =
        cut == std::string::npos || MakeFolderForDurableWrites(file.path.substr(0, cut + 1), &error);
    CDurableFileWriter writer(file.path);
    written = written && writer.Open(&error);
    // The copy is added after Open and before Write, so that the one Write serves the file and its
    // backup. Its failure is only a warning: losing the backup must not stop the player's file
    // from being written.
    if (written && !file.copyPath.empty() && !writer.AddCopy(file.copyPath))
        TOVIK_LOG(nullptr, LOG_WARNING, "WriteXmlFileDurably", "the backup '%s' of '%s' could not be started",
                  file.copyPath.c_str(), file.path.c_str());
    written = written && writer.Write(file.bytes.data(), file.bytes.size()) && writer.Commit(&error);
    if (!written) {
        TOVIK_LOG(nullptr, LOG_ERROR, "WriteXmlFileDurably", "'%s' was not written: %s", file.path.c_str(),
                  error.c_str());
        return false;
    }
    // Reached only after a successful Commit. Removing the old backup any earlier could leave the
    // player with neither copy if the write then failed. The result of the removal does not change
    // the answer.
    if (!file.staleCopy.empty())
        if (IZull* engine = GetEngine())
            if (auto files = engine->GetFileSystem())
                files->RemoveFile(file.staleCopy);
    return true;
}

bool WriteXmlFileDurably(const std::shared_ptr<IXMLNode>& tree, const std::string& path,
                         const std::string& copyPath)
{
    // The tree is tested before anything is written: BuildTree gives null without an engine, and
    // going on would put an empty file in the place of a good one.
    return tree && WriteDurableFile({path, copyPath, XmlFileBytes(tree), std::string()});
}

// Depends on BuildTree writing "Player_name" as the first key under a root called "root". A file
// cut to "<root><Player_name>Ann</Player_name><Sound" is shortened to the end of the name and
// closed with "</root>", which parses and gives "Ann".
std::string FindPlayerNameIn(const std::string& bytes)
{
    static constexpr std::string_view kEnd = "</Player_name>";
    const size_t end = bytes.find(kEnd);
    IZull* engine = GetEngine();
    // Without the closing tag the name itself may be cut short, so none is returned rather than
    // part of one.
    if (end == std::string::npos || !engine)
        return std::string();
    // The file up to its first key, closed again, parsed as the file itself is, so that the name's
    // entities read as they do in a whole file.
    const std::string head = bytes.substr(0, end + kEnd.size()) + "</root>";
    auto stream = std::make_shared<CMemoryStreamReader>(head.data(), unsigned(head.size()), "player name");
    std::shared_ptr<IXMLNode> root = engine->LoadXml(stream);
    const char* name = root ? FindProfileKey(*root, "Player_name") : nullptr;
    return name ? std::string(name) : std::string();
}

// ---- CProfile ---------------------------------------------------------------------------------------------

std::shared_ptr<IProfile> CProfile::Self() const
{
    return std::const_pointer_cast<CProfile>(weak_from_this().lock());
}

void CProfile::SetDifficulty(int difficulty)
{
    if (difficulty == m_difficulty)
        return;
    // The value is stored before the monitors are told, so one that asks the profile sees the new
    // difficulty, and one that sets the same value again stops at the test above instead of
    // notifying without end.
    m_difficulty = difficulty;
    auto self = Self();
    Notify([&](IProfileMonitor& monitor) { monitor.OnDifficultyChanged(self, difficulty); });
}

std::string MakeSaveFileName(int saveIndex, int part)
{
    if (saveIndex < 0)
        return std::string();
    // Any part other than 1 and 2 takes the standard prefix. Index 7 gives "Save_07" for part 0
    // and "SaveCE_07" for part 1; index 123 gives "Save_123", since two digits are the least and
    // not the most.
    const char* prefix = part == 1 ? "SaveCE_" : part == 2 ? "SaveExtras_" : "Save_";
    return std::string(prefix) + (saveIndex < 10 ? "0" : "") + IntText(saveIndex);
}

// Hexadecimal keeps characters that a file name may not hold out of the name, and keeps players
// apart whose names differ only in case: "Al" gives "416C.ach" and "al" gives "616C.ach", with
// "416C_bak.ach" as the backup of the first.
std::string MakeProgressFileName(const std::string& profileName, bool backup)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string name;
    name.reserve(profileName.size() * 2 + 8);
    // The bytes are taken as unsigned: as a signed char, a byte of 0x80 or more would shift to a
    // negative index into the digits.
    for (unsigned char byte : profileName) {
        name += kDigits[byte >> 4];
        name += kDigits[byte & 15];
    }
    return name + (backup ? "_bak.ach" : ".ach");
}

namespace {

// The identity the next profile made is given; never given twice in a run.
std::atomic<int> g_nextIdentity{1};

} // namespace

// Both constructors draw the number in one atomic step, so profiles made on different threads
// still get different ones. It is not written to the profile file: the same player read again into
// a new object has another identity.
CProfile::CProfile() : m_identity(g_nextIdentity++) {}

CProfile::CProfile(std::string name) : m_name(std::move(name)), m_identity(g_nextIdentity++) {}

std::string CProfile::GetSaveFileName(int part) const
{
    return MakeSaveFileName(m_saveIndex, part);
}

std::string CProfile::GetBackupFileName(int part) const
{
    return GetSaveFileName(part) + "_bak";
}

int CProfile::GetProgress(int part) const
{
    return IsCountedPart(part) ? m_progress[size_t(part)] : 0;
}

// Returns the count after the increment, or 0 for a part that has no counter. The progress is part
// of the check value, which is worked out afresh when the tree is built.
int CProfile::IncrementProgress(int part)
{
    if (!IsCountedPart(part))
        return 0;
    return ++m_progress[size_t(part)];
}

// Only a change from not started to started notifies the monitors; repeated calls and uncounted
// parts do nothing. ClearGameStarted mirrors this for the way back.
void CProfile::SetGameStarted(int part)
{
    if (!IsCountedPart(part) || m_gameStarted[size_t(part)])
        return;
    m_gameStarted[size_t(part)] = true;
    auto self = Self();
    Notify([&](IProfileMonitor& monitor) { monitor.OnGameStarted(self, part); });
}

void CProfile::ClearGameStarted(int part)
{
    if (!IsCountedPart(part) || !m_gameStarted[size_t(part)])
        return;
    m_gameStarted[size_t(part)] = false;
    auto self = Self();
    Notify([&](IProfileMonitor& monitor) { monitor.OnGameStartCleared(self, part); });
}

bool CProfile::IsGameStarted(int part) const
{
    return IsCountedPart(part) && m_gameStarted[size_t(part)];
}

int CProfile::GetPlayedTime(int part) const
{
    return IsCountedPart(part) ? m_playedTime[size_t(part)] : 0;
}

void CProfile::SetPlayedTime(int part, int time)
{
    if (IsCountedPart(part))
        m_playedTime[size_t(part)] = time;
}

void CProfile::AddLastObjective(const std::shared_ptr<CHierarchyObject>& objective)
{
    if (!UsedInLiveTile(objective))
        return;
    // The description and the graphic are joined by a colon into one entry, the form in which it
    // is also saved. Nothing here looks for an equal entry, so adding an objective twice keeps it
    // twice.
    m_lastObjectives.push_back(FieldText(objective, "Description") + ":" +
                               FieldText(objective, "Associated live tile graphic"));
}

void CProfile::RemoveLastObjective(const std::shared_ptr<CHierarchyObject>& objective)
{
    if (!UsedInLiveTile(objective))
        return;
    const std::string description = FieldText(objective, "Description");
    // An entry is the description plus its graphic, so it is searched for the description, not
    // compared with it whole. The first match, the oldest, is removed and the loop left at once,
    // because the erase invalidates the iterator.
    for (auto it = m_lastObjectives.begin(); it != m_lastObjectives.end(); ++it)
        if (it->find(description) != std::string::npos) {
            m_lastObjectives.erase(it);
            return;
        }
}

// Covers the name, save index, corrupted mark, progress, started flags, played time and the two
// content switches. Volumes, difficulty, cursor, tutorial, voiceover and left-handed settings and
// the recent objectives are outside it, so a change to those in the file goes unnoticed. Saving
// and loading both use this function: a change to the values or their order can make profiles
// already on disk read as corrupted.
uint32_t CProfile::ComputeHash() const
{
    CheckValue check;
    check.AddString(m_name);
    check.AddU32(uint32_t(m_saveIndex));
    check.AddU32(m_corrupted ? 1u : 0u);
    check.AddU32(uint32_t(m_progress[0]));
    check.AddU32(uint32_t(m_progress[1]));
    check.AddU32(m_gameStarted[0] ? 1u : 0u);
    check.AddU32(m_gameStarted[1] ? 1u : 0u);
    check.AddU32(uint32_t(m_playedTime[0]));
    check.AddU32(uint32_t(m_playedTime[1]));
    check.AddU32(m_ceContentEnabled ? 1u : 0u);
    check.AddU32(m_extrasEnabled ? 1u : 0u);
    return check.GetValue();
}

std::shared_ptr<IXMLNode> CProfile::BuildTree() const
{
    IZull* engine = GetEngine();
    std::shared_ptr<IXMLNode> root = engine ? engine->CreateXmlNode() : nullptr;
    if (!root)
        return nullptr;
    root->SetName("root");
    std::string objectives;
    // Each entry is followed by a bar, the last one too: "a:x|b:y|". ReadKeys drops the empty
    // piece this leaves at the end.
    for (const std::string& entry : m_lastObjectives)
        objectives += entry + "|";
    AddProfileKey(*root, "Player_name", m_name);
    AddProfileKey(*root, "Sound_volume", FloatText(m_soundVolume));
    AddProfileKey(*root, "Music_volume", FloatText(m_musicVolume));
    AddProfileKey(*root, "Voiceovers_volume", FloatText(m_voiceoversVolume));
    AddProfileKey(*root, "Custom_cursor", m_customCursor ? "1" : "0");
    AddProfileKey(*root, "Difficulty", IntText(m_difficulty));
    AddProfileKey(*root, "Save_data_index", IntText(m_saveIndex));
    AddProfileKey(*root, "Corrupted", m_corrupted ? "1" : "0");
    AddProfileKey(*root, "Progress_SE", IntText(m_progress[0]));
    AddProfileKey(*root, "Progress_CE", IntText(m_progress[1]));
    AddProfileKey(*root, "GameStarted_SE", IntText(m_gameStarted[0] ? 1 : 0));
    AddProfileKey(*root, "GameStarted_CE", IntText(m_gameStarted[1] ? 1 : 0));
    AddProfileKey(*root, "PlayedTime_SE", IntText(m_playedTime[0]));
    AddProfileKey(*root, "PlayedTime_CE", IntText(m_playedTime[1]));
    AddProfileKey(*root, "Tutorial_enabled", m_tutorialEnabled ? "1" : "0");
    AddProfileKey(*root, "Left_handed_mode", m_leftHanded ? "1" : "0");
    AddProfileKey(*root, "Extras_Enabled", m_extrasEnabled ? "1" : "0");
    // The key's spelling is the one every profile file already carries.
    AddProfileKey(*root, "CE_Contetnt_Enabled", m_ceContentEnabled ? "1" : "0");
    AddProfileKey(*root, "Voiceovers_Enabled", m_voiceoversEnabled ? "1" : "0");
    AddProfileKey(*root, "LastObjectives", objectives);
    // The unsigned value is written as a signed number and cast back when read: 0xFFFFFFFF is
    // stored as "-1" and becomes 0xFFFFFFFF again.
    AddProfileKey(*root, "Hash", IntText(int32_t(ComputeHash())));
    return root;
}

bool CProfile::WriteToTree(const std::string& fileName, const std::string& folder,
                           const std::string& backupName) const
{
    // The folder is put directly before the names, so it has to end in a separator. An empty
    // backup name is passed on empty, because joined to the folder it would no longer mean "no
    // backup".
    return WriteXmlFileDurably(BuildTree(), folder + fileName,
                               backupName.empty() ? backupName : folder + backupName);
}

// Sets the fields directly, so no monitor is notified by a load. Keys that are missing take the
// values given here, which for most are those of a new profile.
void CProfile::ReadKeys(const IXMLNode& root)
{
    const char* name = FindProfileKey(root, "Player_name");
    if (name && *name) {
        m_name = name;
    } else {
        // A profile without its name shows the game's text for damaged data (the key itself without one);
        // only then is the text asked for, so a game whose texts leave it out hears of it only then.
        m_name = kDamagedNameKey;
        if (IZull* engine = GetEngine())
            if (auto locale = engine->GetLocaleSystem()) {
                std::string text;
                if (locale->GetText(kDamagedNameKey, text) && !text.empty())
                    m_name = text;
            }
    }
    m_soundVolume = ReadFloat(root, "Sound_volume", 0.7f);
    m_musicVolume = ReadFloat(root, "Music_volume", 0.7f);
    m_voiceoversVolume = ReadFloat(root, "Voiceovers_volume", 0.7f);
    m_customCursor = ReadBool(root, "Custom_cursor", true);
    m_difficulty = ReadInt(root, "Difficulty", 0);
    m_saveIndex = ReadInt(root, "Save_data_index", -1);
    // Unlike a new profile, one read from a file without this key counts as corrupted, so a file
    // that lost its keys is not taken for a fresh player.
    m_corrupted = ReadBool(root, "Corrupted", true);
    const uint32_t stored = uint32_t(ReadInt(root, "Hash", 0));
    m_progress = {ReadInt(root, "Progress_SE", 0), ReadInt(root, "Progress_CE", 0)};
    m_gameStarted = {ReadBool(root, "GameStarted_SE", false), ReadBool(root, "GameStarted_CE", false)};
    m_playedTime = {ReadInt(root, "PlayedTime_SE", 0), ReadInt(root, "PlayedTime_CE", 0)};
    m_tutorialEnabled = ReadBool(root, "Tutorial_enabled", true);
    m_leftHanded = ReadBool(root, "Left_handed_mode", false);
    m_extrasEnabled = ReadBool(root, "Extras_Enabled", false);
    m_ceContentEnabled = ReadBool(root, "CE_Contetnt_Enabled", false);
    m_voiceoversEnabled = ReadBool(root, "Voiceovers_Enabled", true);
    // Emptied first, so that reading into a profile that is already filled replaces the objectives
    // and does not add to them.
    m_lastObjectives.clear();
    if (const char* objectives = FindProfileKey(root, "LastObjectives")) {
        // One pass over the text: each entry between bars, trimmed, the empty ones left out.
        const std::string_view text(objectives);
        size_t start = 0;
        // The end of the text is a valid start, which gives the last entry its turn when no bar
        // follows it. For "a:x|b:y|" the pieces start at 0, 4 and 8; the one at 8 is empty and
        // dropped, and start 9 ends the loop.
        while (start <= text.size()) {
            size_t end = text.find('|', start);
            if (end == std::string_view::npos)
                end = text.size();
            size_t first = start, last = end;
            while (first < last && IsTrimmedChar(text[first]))
                ++first;
            while (last > first && IsTrimmedChar(text[last - 1]))
                --last;
            if (last > first)
                m_lastObjectives.emplace_back(text.substr(first, last - first));
            start = end + 1;
        }
    }
    m_corruptionReason.clear();
    // Compared only once all the covered fields are filled, and before m_corrupted is changed,
    // since that mark is part of the value: it has to be the one the file carried. A mismatch is
    // reported in preference to the mark.
    if (ComputeHash() != stored) {
        m_corrupted = true;
        m_corruptionReason = "its check value does not match";
    } else if (m_corrupted) {
        m_corruptionReason = "it is marked corrupted";
    }
}

// When the file cannot be read the profile is left untouched, with the fields and the corruption
// reason it had before.
bool CProfile::ReadFromTree(const std::string& path, bool warn)
{
    std::shared_ptr<IXMLNode> root = ReadXmlFile(path);
    if (!root)
        return false;
    ReadKeys(*root);
    m_slotDamaged = false;
    // The save slots are examined only when the file itself is sound, because their names come
    // from the save index in it. The separate m_slotDamaged lets IsFileDamaged tell this case from
    // a bad file, which a backup of the file may mend.
    if (m_corruptionReason.empty() && HasDamagedSave()) {
        m_corrupted = true;
        m_slotDamaged = true;
        m_corruptionReason = "a save slot and its backup are both damaged";
    }
    if (warn)
        WarnCorrupted(path);
    return true;
}

// Does nothing for a profile that is not corrupted, so ReadFromTree can call it without a test.
void CProfile::WarnCorrupted(const std::string& path) const
{
    // The profile stays listed but is never made current, and its files are left as they are.
    if (m_corrupted)
        TOVIK_LOG(nullptr, LOG_WARNING, "CProfile::ReadFromTree",
                  "profile '%s' of '%s' is corrupted: %s; it is not played and its files are kept unchanged",
                  m_name.c_str(), path.c_str(), m_corruptionReason.c_str());
}

bool CProfile::HasDamagedSave() const
{
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    auto manager = CProfileManager::GetInstance();
    // Without a file system the packs cannot be examined, and the profile is not called damaged on
    // that account.
    if (!files)
        return false;
    const std::string folder = manager ? manager->GetProfileFolder() : std::string("profile/");
    for (int part = 0; part < 3; ++part) {
        bool saveExists = false, backupExists = false, backupValid = false;
        const bool saveValid = files->VerifyPack(folder + GetSaveFileName(part), saveExists);
        // The backup is looked at only when the save is missing or bad. A part with neither file
        // is simply unused, while a missing save with a bad backup counts as damaged, and one good
        // copy of the two is enough.
        if (!saveExists || !saveValid)
            backupValid = files->VerifyPack(folder + GetBackupFileName(part), backupExists);
        if ((saveExists || backupExists) && !saveValid && !backupValid)
            return true;
    }
    return false;
}

// The names come from the save index held now, so the packs must be deleted before SetSaveIndex
// gives the profile another one. The extension is added here, whereas VerifyPack is given the
// names without it.
void CProfile::DeleteSavePacks(const std::string& folder) const
{
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    if (!files)
        return;
    for (int part = 0; part < 3; ++part)
        files->RemoveFile(folder + GetSaveFileName(part) + ".zul");
    for (int part = 0; part < 3; ++part)
        files->RemoveFile(folder + GetBackupFileName(part) + ".zul");
}

} // namespace Tovik
