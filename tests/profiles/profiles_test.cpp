// Tests of the player profiles and the profile manager over a real engine: profile files written and read
// back (also edited by hand), the damaged-save test, the global profile with its count limits, the numbering
// of the files, save index reuse, deleting and setting aside the current profile, names, the cheat profiles,
// the folder and the monitors.
#include "profiles/profile_fixture.h"

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/xml.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tovik;
using TovikTest::ProfileEngineTest;

namespace {

// Records the notifications it receives, one text each.
class RecordingMonitor : public CProfileMonitorBase {
public:
    void OnGameStarted(const std::shared_ptr<IProfile>& p, int part) override
    {
        log.push_back("started " + p->GetName() + " " + std::to_string(part));
    }
    void OnGameStartCleared(const std::shared_ptr<IProfile>& p, int part) override
    {
        log.push_back("cleared " + p->GetName() + " " + std::to_string(part));
    }
    // The text is logged before the hook runs, so "saved" is recorded whatever the hook changes.
    void OnProfilesSaved() override
    {
        log.push_back("saved");
        if (onSaved)
            onSaved();
    }
    void OnProfileDeleted(const std::shared_ptr<IProfile>& p) override
    {
        log.push_back("deleted " + p->GetName());
    }
    void OnSaveSlotDeleted(const std::shared_ptr<IProfile>& p, int part) override
    {
        log.push_back("slot " + p->GetName() + " " + std::to_string(part));
    }
    void OnProfileSelected(const std::shared_ptr<IProfile>& p) override
    {
        log.push_back("selected " + p->GetName());
    }
    void OnDifficultyChanged(const std::shared_ptr<IProfile>& p, int d) override
    {
        log.push_back("difficulty " + p->GetName() + " " + std::to_string(d));
    }

    // Tests compare the whole list, which checks the order of the notifications and also that no
    // unexpected one arrived.
    std::vector<std::string> log;
    // Empty by default. A test sets it to change the manager's monitors while a notification is
    // under way.
    std::function<void()> onSaved;
};

// Keeps document order and any repeats, so comparing the result with a list pins the exact layout
// of a file.
std::vector<std::string> ChildNames(const IXMLNode& root)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < root.GetChildCount(); ++i)
        names.push_back(root.GetChild(i)->GetName());
    return names;
}

// The marker "<missing>" keeps an absent key apart from a key with empty text, which comes back as
// "".
std::string KeyValue(const IXMLNode& root, const char* key)
{
    auto child = root.FindChild(key);
    return child ? child->GetValue() : "<missing>";
}

// Sets a key's text in a profile tree, or removes the key when text is null.
void EditKey(IXMLNode& root, const char* key, const char* text)
{
    for (unsigned i = 0; i < root.GetChildCount(); ++i)
        if (root.GetChild(i)->NameIs(key)) {
            if (text)
                root.GetChild(i)->SetValue(text);
            else
                root.RemoveChild(i);
            // Only the first key of that name is edited. Stopping here also means the index is not
            // used again after RemoveChild has shifted the later children. A key that is not in
            // the tree leaves it unchanged.
            return;
        }
}

} // namespace

// ---- the profile file -------------------------------------------------------------------------------------

TEST_F(ProfileEngineTest, ANewProfileWritesEveryKeyInOrderWithItsDefaults)
{
    StartEngine();
    auto ann = Manager()->CreateProfile("Ann");
    ASSERT_TRUE(ann);
    // The file is read straight after CreateProfile, with no Save between, so creating a player
    // must write the file by itself.
    auto root = ReadXmlFile(Manager()->GetProfileFolder() + "Profile_01.prf");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->GetName(), "root");
    // The key names are part of the file format and are compared letter for letter, including the
    // spelling "CE_Contetnt_Enabled". A renamed or reordered key fails here.
    EXPECT_EQ(ChildNames(*root),
              (std::vector<std::string>{"Player_name",        "Sound_volume",   "Music_volume",
                                        "Voiceovers_volume",  "Custom_cursor",  "Difficulty",
                                        "Save_data_index",    "Corrupted",      "Progress_SE",
                                        "Progress_CE",        "GameStarted_SE", "GameStarted_CE",
                                        "PlayedTime_SE",      "PlayedTime_CE",  "Tutorial_enabled",
                                        "Left_handed_mode",   "Extras_Enabled", "CE_Contetnt_Enabled",
                                        "Voiceovers_Enabled", "LastObjectives", "Hash"}));
    EXPECT_EQ(KeyValue(*root, "Player_name"), "Ann");
    for (const char* volume : {"Sound_volume", "Music_volume", "Voiceovers_volume"})
        EXPECT_EQ(KeyValue(*root, volume), "0.7") << volume;
    EXPECT_EQ(KeyValue(*root, "Custom_cursor"), "1");
    // In an empty folder the first player gets save index 1, not 0.
    EXPECT_EQ(KeyValue(*root, "Save_data_index"), "1");
    EXPECT_EQ(KeyValue(*root, "LastObjectives"), "");
    // The check value is stored as a signed 32-bit decimal, so a hash of 0xFFFFFFFF would stand in
    // the file as "-1".
    EXPECT_EQ(KeyValue(*root, "Hash"), std::to_string(int32_t(static_cast<CProfile&>(*ann).ComputeHash())));
    // No temporary file is left beside the written one.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        EXPECT_TRUE(entry.path().extension() == ".prf") << entry.path();
}

TEST_F(ProfileEngineTest, AProfileFileEditedByHandReadsBackAsTheCheckValueAndTheRulesSay)
{
    StartEngine();
    // Index, progress and difficulty differ from a new profile's values, so the unedited case
    // shows that they really come back from the file.
    CProfile original("Ann");
    original.SetSaveIndex(4);
    original.IncrementProgress(0);
    original.SetDifficulty(1);
    struct Case {
        const char* key;
        const char* text; // null removes the key
        bool corrupted;
    };
    // Progress, the content flags, the save index and the name are covered by the check value, so
    // editing one of them corrupts the profile. Volumes, difficulty, objectives and the cursor may
    // be changed freely. Removing "Corrupted" or "Hash" counts as damage too.
    const Case cases[] = {
        {nullptr, nullptr, false},
        {"Progress_SE", "5", true},
        {"CE_Contetnt_Enabled", "1", true},
        {"Extras_Enabled", "1", true},
        {"Save_data_index", "7", true},
        {"Sound_volume", "0.25", false},
        {"Difficulty", "3", false},
        {"LastObjectives", "a:b|", false},
        {"Corrupted", nullptr, true},
        {"Hash", nullptr, true},
        {"Hash", "12345", true},
        {"Player_name", "Bob", true},
        {"Custom_cursor", "true", false},
        {"Custom_cursor", "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key ? c.key : "(unedited)") + " = " + (c.text ? c.text : "(removed)"));
        // The tree is built anew for each case so that edits do not add up. It already carries the
        // check value of the unedited data, which is what makes a later edit of a covered key
        // show.
        auto tree = original.BuildTree();
        if (c.key)
            EditKey(*tree, c.key, c.text);
        // Folder() is the operating system's path and GetProfileFolder() the engine's own name for
        // the same folder, so the file written here is the one read below.
        ASSERT_TRUE(WriteXmlFileDurably(tree, Folder() + "Edited.prf"));
        CProfile read;
        ASSERT_TRUE(read.ReadFromTree(Manager()->GetProfileFolder() + "Edited.prf"));
        EXPECT_EQ(read.IsCorrupted(), c.corrupted);
        // The cursor flag is read as a number: "2" counts as on, while the word "true" counts as
        // off.
        if (c.key && std::string(c.key) == "Custom_cursor") {
            EXPECT_EQ(read.GetCustomCursor(), std::string(c.text) == "2");
        }
        if (!c.key) {
            EXPECT_EQ(read.GetName(), "Ann");
            EXPECT_EQ(read.GetProgress(0), 1);
            EXPECT_EQ(read.GetDifficulty(), 1);
            EXPECT_EQ(read.GetSaveIndex(), 4);
        }
    }
}

TEST_F(ProfileEngineTest, MissingOrEmptyNamesShowTheCorruptedDataTextAndObjectivesSplitAtBars)
{
    StartEngine();
    // A null name removes the key and "" empties it. The cast is needed because a list of nullptr
    // and a string literal has no common type to deduce.
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        auto tree = CProfile("Ann").BuildTree();
        EditKey(*tree, "Player_name", name);
        ASSERT_TRUE(WriteXmlFileDurably(tree, Folder() + "Nameless.prf"));
        CProfile read;
        ASSERT_TRUE(read.ReadFromTree(Manager()->GetProfileFolder() + "Nameless.prf"));
        // Without a localised text the key itself is the fallback.
        EXPECT_EQ(read.GetName(), "CORRUPTED_DATA");
        EXPECT_TRUE(read.IsCorrupted());
    }
    auto tree = CProfile("Ann").BuildTree();
    // Pieces are trimmed and blank ones dropped: " " between two bars and the end after the last
    // bar vanish, "c " becomes "c", and "d:e" stays one entry because a colon does not split.
    EditKey(*tree, "LastObjectives", "a|b| |c | d:e|");
    ASSERT_TRUE(WriteXmlFileDurably(tree, Folder() + "Objectives.prf"));
    CProfile read;
    ASSERT_TRUE(read.ReadFromTree(Manager()->GetProfileFolder() + "Objectives.prf"));
    EXPECT_EQ(read.GetLastObjectives(), (std::vector<std::string>{"a", "b", "c", "d:e"}));
    EXPECT_FALSE(read.IsCorrupted());

    // A file that does not exist and one that is not XML both make the read return false, unlike a
    // file that reads but fails its check, which returns true and marks the profile corrupted.
    EXPECT_FALSE(read.ReadFromTree(Manager()->GetProfileFolder() + "Missing.prf"));
    TovikTest::WriteFile(Folder() + "Garbage.prf", "\x01\x02 not xml <");
    EXPECT_FALSE(CProfile().ReadFromTree(Manager()->GetProfileFolder() + "Garbage.prf"));
}

TEST_F(ProfileEngineTest, CountersAndFlagsNotifyOnlyOnAChangeAndOnlyForTheCountedParts)
{
    StartEngine();
    auto monitor = std::make_shared<RecordingMonitor>();
    Manager()->AddMonitor(monitor);
    auto profile = Manager()->CreateProfile("Ann");
    // Drops whatever creating the profile reported, so that only the calls below are compared.
    monitor->log.clear();
    // Of these seven calls three notify. The second start of part 0 changes nothing, part 2 has no
    // flag, part 1 was not started when it is cleared, and difficulty 0 is already the value of a
    // new profile.
    profile->SetGameStarted(0);
    profile->SetGameStarted(0);
    profile->SetGameStarted(2);
    profile->ClearGameStarted(1);
    profile->ClearGameStarted(0);
    profile->SetDifficulty(0);
    profile->SetDifficulty(3);
    EXPECT_EQ(monitor->log, (std::vector<std::string>{"started Ann 0", "cleared Ann 0", "difficulty Ann 3"}));
    // Part 2 has no progress counter, so the increment is ignored and reports 0.
    EXPECT_EQ(profile->IncrementProgress(2), 0);
    EXPECT_EQ(profile->GetProgress(2), 0);
    for (int i = 0; i < 4; ++i)
        profile->IncrementProgress(1);
    // IncrementProgress returns the new value: four calls in the loop and this one make 5.
    EXPECT_EQ(profile->IncrementProgress(1), 5);
    // Parts on either side of the valid range are ignored when set and read as 0, so a caller may
    // pass part 2 or -1 without harm to the stored times.
    profile->SetPlayedTime(2, 99);
    profile->SetPlayedTime(-1, 99);
    EXPECT_EQ(profile->GetPlayedTime(2), 0);
    EXPECT_EQ(profile->GetPlayedTime(-1), 0);
    EXPECT_FALSE(profile->IsGameStarted(2));
}

TEST_F(ProfileEngineTest, ASaveSlotIsDamagedOnlyWhenNeitherThePackNorItsBackupIsIntact)
{
    StartEngine();
    enum Pack { None, Valid, Damaged };
    struct Case {
        Pack save, backup;
        bool damaged;
    };
    // A slot is damaged when at least one of its two packs exists and none of them is intact. A
    // slot with no packs at all is simply empty, and one intact pack of either kind is enough to
    // save it.
    const Case cases[] = {
        {None, None, false},  {Valid, None, false},  {Valid, Damaged, false}, {Damaged, Valid, false},
        {None, Valid, false}, {Damaged, None, true}, {None, Damaged, true},   {Damaged, Damaged, true},
    };
    // Only the slot of this part holds packs and the others stay empty, so damage in a single
    // part, whichever it is, has to mark the whole profile.
    for (int part = 0; part < 3; ++part)
        for (const Case& c : cases) {
            // The packs are printed as numbers in the order of the enum: "save 2 backup 1" means a
            // damaged pack with a valid backup.
            SCOPED_TRACE("part " + std::to_string(part) + " save " + std::to_string(c.save) + " backup " +
                         std::to_string(c.backup));
            // Packs of the case before would otherwise still lie under the same names and decide
            // the result.
            std::filesystem::remove_all(Folder());
            CProfile profile("Ann");
            // The slot names come from this index, and it is written to the file as well, so the
            // profile read back below looks at the same packs.
            profile.SetSaveIndex(2);
            if (c.save != None)
                TovikTest::WriteSavePack(Folder(), profile.GetSaveFileName(part), c.save == Damaged);
            if (c.backup != None)
                TovikTest::WriteSavePack(Folder(), profile.GetBackupFileName(part), c.backup == Damaged);
            EXPECT_EQ(profile.HasDamagedSave(), c.damaged);
            // Read back from its file, a profile with a damaged slot is corrupted.
            ASSERT_TRUE(profile.WriteToTree("Profile_01.prf", Manager()->GetProfileFolder()));
            CProfile read;
            ASSERT_TRUE(read.ReadFromTree(Manager()->GetProfileFolder() + "Profile_01.prf"));
            EXPECT_EQ(read.IsCorrupted(), c.damaged);
        }
}

// ---- the manager ------------------------------------------------------------------------------------------

TEST_F(ProfileEngineTest, AFirstStartFindsNoGlobalProfileAndTheFirstSaveWritesOne)
{
    StartEngine();
    auto manager = Manager();
    // Load returns false because there is no global profile, not because of an error; the manager
    // can be used afterwards.
    EXPECT_FALSE(manager->Load());
    EXPECT_TRUE(manager->IsFirstRun());
    EXPECT_TRUE(manager->IsFullscreen());
    EXPECT_EQ(manager->GetProfileCount(), 0);
    EXPECT_EQ(manager->GetCurrentProfileIndex(), -1);
    // An index outside the list yields null at both ends, and -1 is also the index reported when
    // no profile is current.
    EXPECT_FALSE(manager->GetProfile(-1));
    EXPECT_FALSE(manager->GetProfile(0));
    ASSERT_TRUE(manager->Save());
    // Saving does not end the first run for this manager, even though the file it writes holds
    // First_Run "0".
    EXPECT_TRUE(manager->IsFirstRun());
    auto global = ReadXmlFile(manager->GetProfileFolder() + "GlobalProfile.prf");
    ASSERT_TRUE(global);
    EXPECT_EQ(ChildNames(*global), (std::vector<std::string>{"Fullscreen", "Aspect_correction", "First_Run",
                                                             "Active_profile_index", "Profiles_count"}));
    EXPECT_EQ(KeyValue(*global, "Fullscreen"), "0");
    EXPECT_EQ(KeyValue(*global, "Aspect_correction"), "1");
    EXPECT_EQ(KeyValue(*global, "First_Run"), "0");
    EXPECT_EQ(KeyValue(*global, "Active_profile_index"), "-1");
    EXPECT_EQ(KeyValue(*global, "Profiles_count"), "0");

    // The next start reads the display settings; with no player yet it is still a first run.
    auto next = Restart();
    // Load succeeds as soon as the global profile can be read. Whether it is a first run is a
    // separate question, answered here by the empty list of players.
    EXPECT_TRUE(next->Load());
    EXPECT_TRUE(next->IsFirstRun());
    EXPECT_FALSE(next->IsFullscreen());
    EXPECT_TRUE(next->IsAspectCorrection());
    // Once a player can play, a start is no first run.
    ASSERT_TRUE(next->CreateProfile("Ann"));
    // No Save is called after CreateProfile, so the new manager must find Ann from what the
    // creation itself wrote.
    auto third = Restart();
    EXPECT_TRUE(third->Load());
    EXPECT_FALSE(third->IsFirstRun());
}

TEST_F(ProfileEngineTest, ProfilesAreKeptAndTheCurrentOneIsFoundAgainAfterARestart)
{
    StartEngine();
    auto manager = Manager();
    manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    // Bob is selected because he is not first in the list; a manager that merely fell back on the
    // first profile would come back with Ann.
    manager->SelectProfile(bob);
    bob->SetDifficulty(2);
    manager->Save();

    auto next = Restart();
    ASSERT_TRUE(next->Load());
    ASSERT_EQ(next->GetProfileCount(), 2);
    EXPECT_EQ(next->GetProfile(0)->GetName(), "Ann");
    ASSERT_TRUE(next->GetCurrentProfile());
    EXPECT_EQ(next->GetCurrentProfile()->GetName(), "Bob");
    EXPECT_EQ(next->GetCurrentProfile()->GetDifficulty(), 2);
    // List indices start at 0 while file numbers start at 1, so Bob has index 1 and the file
    // Profile_02.prf.
    EXPECT_EQ(next->GetCurrentProfileIndex(), 1);
}

TEST_F(ProfileEngineTest, TheGlobalProfileCountReadsAtLeastTenAndAtMostAHundredFiles)
{
    StartEngine();
    struct Case {
        const char* count;
        std::vector<int> files;
        int loaded;
    };
    // The highest file number tried is the stored count held between 10 and 100. With "2" files 1
    // to 10 are tried, so 11 and 12 are passed over and four load. With "500" the limit is 100, so
    // 101 is passed over. Zero, negative and unreadable counts all give 10.
    const Case cases[] = {
        {"2", {1, 2, 3, 10, 11, 12}, 4}, {"0", {5}, 1},      {"abc", {10}, 1},
        {"500", {1, 99, 100, 101}, 3},   {"-4", {1, 11}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        // The count is the only key here. Load still returns true, so the other keys may be
        // missing.
        TovikTest::WriteFile(Folder() + "GlobalProfile.prf",
                             std::string("<root><Profiles_count>") + c.count + "</Profiles_count></root>");
        for (int n : c.files) {
            // The profiles are written directly, not through a manager, so that their numbers can
            // have gaps and go past the limit.
            CProfile p("P" + std::to_string(n));
            ASSERT_TRUE(p.WriteToTree(CProfileManager::GetProfileFileName(n), Manager()->GetProfileFolder()));
        }
        auto manager = Restart();
        ASSERT_TRUE(manager->Load());
        EXPECT_EQ(manager->GetProfileCount(), c.loaded);
    }
    // Saving ten profiles leaves the files numbered above ten, which the load did not read, as they are.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    TovikTest::WriteFile(Folder() + "GlobalProfile.prf", "<root><Profiles_count>2</Profiles_count></root>");
    for (int n = 1; n <= 12; ++n)
        ASSERT_TRUE(CProfile("P" + std::to_string(n))
                        .WriteToTree(CProfileManager::GetProfileFileName(n), Manager()->GetProfileFolder()));
    auto manager = Restart();
    ASSERT_TRUE(manager->Load());
    EXPECT_EQ(manager->GetProfileCount(), 10);
    // Read before the save, since the manager knows ten profiles and this file is none of them;
    // any write to it would show as a difference.
    const std::string eleventh = TovikTest::ReadFile(Folder() + "Profile_11.prf");
    ASSERT_TRUE(manager->Save());
    EXPECT_TRUE(Exists("Profile_10.prf"));
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "Profile_11.prf"), eleventh);
    EXPECT_TRUE(Exists("Profile_12.prf"));
}

TEST_F(ProfileEngineTest, ACorruptedProfileIsListedButNeverCurrent)
{
    StartEngine();
    std::filesystem::create_directories(Folder());
    // The active index 0 points at Ann's file, the one made corrupt below, so the load has to turn
    // down the stored choice.
    TovikTest::WriteFile(
        Folder() + "GlobalProfile.prf",
        "<root><Profiles_count>3</Profiles_count><Active_profile_index>0</Active_profile_index></root>");
    auto broken = CProfile("Ann").BuildTree();
    // Progress is changed after BuildTree has put in the check value, so the two disagree. Setting
    // it on the profile and calling WriteToTree would write a matching value and a healthy file.
    EditKey(*broken, "Progress_SE", "9");
    ASSERT_TRUE(WriteXmlFileDurably(broken, Folder() + "Profile_01.prf"));
    ASSERT_TRUE(CProfile("Bob").WriteToTree("Profile_02.prf", Manager()->GetProfileFolder()));
    ASSERT_TRUE(CProfile("Cid").WriteToTree("Profile_03.prf", Manager()->GetProfileFolder()));
    auto manager = Restart();
    ASSERT_TRUE(manager->Load());
    ASSERT_EQ(manager->GetProfileCount(), 3);
    EXPECT_TRUE(manager->GetProfile(0)->IsCorrupted());
    ASSERT_TRUE(manager->GetCurrentProfile());
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "Bob");
    // Selecting a corrupted profile by hand is ignored and leaves the current one in place.
    manager->SelectProfile(manager->GetProfile(0));
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "Bob");
}

TEST_F(ProfileEngineTest, DeletingTheCurrentProfileRemovesOnlyItsFileAndSelectsTheLastHealthyOneQuietly)
{
    StartEngine();
    auto manager = Manager();
    auto monitor = std::make_shared<RecordingMonitor>();
    auto a = manager->CreateProfile("A");
    auto b = manager->CreateProfile("B");
    auto c = manager->CreateProfile("C");
    manager->SelectProfile(b);
    c->SetSoundVolume(0.1f);
    // The monitor joins only now, so that the creations and the selection above are not in its
    // log.
    manager->AddMonitor(monitor);
    ASSERT_TRUE(manager->DeleteProfile(b));
    ASSERT_TRUE(manager->GetCurrentProfile());
    // The choice falls on the last healthy profile, C, and not on A, the first one.
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "C");
    // The order is fixed: the profile first, then each of its three slots, then the save. The
    // slots are reported although no packs were written for them, and no "selected C" appears,
    // which is the quiet part of the change.
    EXPECT_EQ(monitor->log,
              (std::vector<std::string>{"deleted B", "slot B 0", "slot B 1", "slot B 2", "saved"}));
    // The other profiles keep their files; nothing is renumbered.
    auto first = ReadXmlFile(manager->GetProfileFolder() + "Profile_01.prf");
    // C keeps file number 3 after the profile in front of it is gone, so a file number cannot be
    // worked out from the place in the list.
    auto third = ReadXmlFile(manager->GetProfileFolder() + "Profile_03.prf");
    ASSERT_TRUE(first && third);
    EXPECT_EQ(KeyValue(*first, "Player_name"), "A");
    EXPECT_EQ(KeyValue(*third, "Player_name"), "C");
    EXPECT_FALSE(Exists("Profile_02.prf"));
    // A profile that is not listed is not deleted.
    EXPECT_FALSE(manager->DeleteProfile(b));
    EXPECT_FALSE(manager->DeleteSave(nullptr, 0));
}

TEST_F(ProfileEngineTest, SettingTheCurrentProfileAsideMakesTheFirstUsableProfileCurrent)
{
    // Unlike a deletion, which moves on to the last healthy profile, setting one aside picks the
    // first usable one.
    StartEngine();
    // Ann's file is corrupted; the others are usable.
    struct Case {
        const char* what;
        // Counted from 0, so 2 means Profile_03.prf, which is Cid.
        int active;      // file index of the current profile after the load
        // All four files load, so here the list index and the file index agree.
        int aside;       // list index of the profile set aside
        const char* now; // the current profile afterwards
    } cases[] = {
        {"the current one, in the middle", 2, 2, "Bob"},
        {"the current one, the first usable", 1, 1, "Cid"},
        {"the current one, the last", 3, 3, "Bob"},
        {"another one", 2, 3, "Cid"},
    };
    // Ann stands first in the list but is corrupted, so she is passed over: with Cid aside Bob
    // follows, with Bob aside Cid does. When Dan goes while Cid is current, Cid stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        TovikTest::WriteFile(Folder() + "GlobalProfile.prf",
                             "<root><Profiles_count>4</Profiles_count><Active_profile_index>" +
                                 std::to_string(c.active) + "</Active_profile_index></root>");
        auto broken = CProfile("Ann").BuildTree();
        EditKey(*broken, "Progress_SE", "9");
        ASSERT_TRUE(WriteXmlFileDurably(broken, Folder() + "Profile_01.prf"));
        const char* names[] = {"Bob", "Cid", "Dan"};
        // The names go to Profile_02.prf up to Profile_04.prf, behind Ann's file.
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(CProfile(names[n]).WriteToTree("Profile_0" + std::to_string(n + 2) + ".prf",
                                                       Manager()->GetProfileFolder()));
        auto manager = Restart();
        manager->Load();
        ASSERT_EQ(manager->GetProfileCount(), 4);
        auto aside = manager->GetProfile(c.aside);
        // The name is kept for the lookup after the profile has left the list.
        const std::string asideName = aside->GetName();
        ASSERT_TRUE(manager->SetProfileAside(aside, "a test"));
        ASSERT_TRUE(manager->GetCurrentProfile());
        EXPECT_EQ(manager->GetCurrentProfile()->GetName(), c.now);
        EXPECT_FALSE(manager->FindProfileByName(asideName));
        // The list has no gaps, so its index plus 1 gives the file number: index 2 is
        // Profile_03.prf, which must now exist only as Profile_03.prf.damaged.
        const std::string file = "Profile_0" + std::to_string(c.aside + 1) + ".prf";
        EXPECT_FALSE(Exists(file));
        EXPECT_TRUE(Exists(file + ".damaged"));
        // The choice is kept: a restart finds the same current profile.
        manager = Restart();
        // There was no call of Save before this restart, so SetProfileAside must have stored the
        // new current profile itself.
        manager->Load();
        ASSERT_TRUE(manager->GetCurrentProfile());
        EXPECT_EQ(manager->GetCurrentProfile()->GetName(), c.now);
    }
}

TEST_F(ProfileEngineTest, ANewProfileTakesTheSmallestSaveIndexWhoseFilesDoNotExist)
{
    StartEngine();
    auto manager = Manager();
    for (const char* name : {"A", "B", "C", "D"})
        manager->CreateProfile(name);
    // A to D hold the indices 1 to 4, so this frees 3, which E takes next instead of going on to
    // 5.
    ASSERT_TRUE(manager->DeleteProfile(manager->FindProfileByName("C")));
    auto e = std::static_pointer_cast<CProfile>(manager->CreateProfile("E"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetSaveIndex(), 3);
    ASSERT_TRUE(manager->DeleteProfile(e));
    // Packs left under index 3 (or only a backup of another part) keep the index taken; they stay.
    TovikTest::WriteSavePack(Folder(), "Save_03", false);
    TovikTest::WriteSavePack(Folder(), "SaveExtras_05_bak", false);
    auto f = std::static_pointer_cast<CProfile>(manager->CreateProfile("F"));
    ASSERT_TRUE(f);
    // Profiles hold 1, 2 and 4, a pack lies under 3, and a lone backup of the extras part lies
    // under 5, so 6 is the first free index. Handing out 3 would give F somebody else's save.
    EXPECT_EQ(f->GetSaveIndex(), 6);
    EXPECT_TRUE(Exists("Save_03.zul"));
    EXPECT_TRUE(Exists("SaveExtras_05_bak.zul"));
    EXPECT_EQ(std::static_pointer_cast<CProfile>(manager->CreateProfile("G"))->GetSaveIndex(), 7);
}

TEST_F(ProfileEngineTest, DeletingASaveSlotRemovesThePackAndItsBackupOfThatPartOnly)
{
    StartEngine();
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    // Ann is the first player and has save index 1. Part 0 uses "Save_01" and part 1 "SaveCE_01".
    for (const char* name : {"Save_01", "Save_01_bak", "SaveCE_01", "SaveCE_01_bak"})
        TovikTest::WriteSavePack(Folder(), name, false);
    // None of the packs was registered with the file system, so the removal reports none.
    EXPECT_FALSE(manager->DeleteSave(ann, 1));
    // The files are gone although the call returned false, so its result does not tell whether the
    // slot still exists.
    EXPECT_FALSE(Exists("SaveCE_01.zul"));
    EXPECT_FALSE(Exists("SaveCE_01_bak.zul"));
    EXPECT_TRUE(Exists("Save_01.zul"));
    EXPECT_TRUE(Exists("Save_01_bak.zul"));
}

TEST_F(ProfileEngineTest, NamesAreValidWhenTheyHoldMoreThanBlanksAndNoProfileHasExactlyThem)
{
    StartEngine();
    auto manager = Manager();
    manager->CreateProfile("Anna");
    struct Case {
        const char* name;
        bool valid;
    };
    // Tabs and newlines count as blanks. A name in use is compared exactly, so another case or a
    // trailing blank makes it a different, valid name, and blanks around "x" are allowed.
    for (const Case& c : {Case{" \t", false}, Case{"", false}, Case{"\n", false}, Case{"Anna", false},
                          Case{"anna", true}, Case{"Anna ", true}, Case{" x ", true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->IsNameValid(c.name), c.valid);
    }
    // CreateProfile makes the same check itself and returns null, with nothing added to the list.
    EXPECT_FALSE(manager->CreateProfile(" \t"));
    EXPECT_EQ(manager->GetProfileCount(), 1);
}

TEST_F(ProfileEngineTest, SelectingAProfileHandsItsVolumesToTheSoundAndMusicManagers)
{
    StartEngine();
    auto manager = Manager();
    auto sound = CSoundManager::GetInstance();
    auto music = CMusicManager::GetInstance();
    ASSERT_TRUE(sound && music);
    struct Case {
        float sound, music, voices; // stored in the profile
        float musicApplied;         // the music manager keeps its volume between 0 and 1
    };
    // The second and third rows go past the music manager's range: 1.5 is applied as 1 and -0.5 as
    // 0.
    const Case cases[] = {{0.25f, 0.5f, 0.75f, 0.5f}, {0.0f, 1.5f, 1.0f, 1.0f}, {1.0f, -0.5f, 0.0f, 0.0f}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        auto profile = manager->CreateProfile("P" + std::to_string(n++));
        // All three volumes are set before the selection, because SelectProfile is the step that
        // must hand them over.
        profile->SetSoundVolume(c.sound);
        profile->SetMusicVolume(c.music);
        profile->SetVoiceoversVolume(c.voices);
        manager->SelectProfile(profile);
        EXPECT_FLOAT_EQ(sound->GetSoundVolume(), c.sound);
        EXPECT_FLOAT_EQ(sound->GetVoiceOverVolume(), c.voices);
        EXPECT_FLOAT_EQ(music->GetVolume(), c.musicApplied);
        // The limit belongs to the music manager and is not written back, so a stored 1.5 remains
        // 1.5 in the profile.
        EXPECT_FLOAT_EQ(profile->GetMusicVolume(), c.music) << "the profile keeps what was stored";
    }
}

TEST_F(ProfileEngineTest, CheatProfilesAreNoticedByNameAndDeletingOneEndsTheCheats)
{
    StartEngine();
    auto manager = Manager();
    auto plain = manager->CreateProfile("Ann");
    auto cheat = manager->CreateProfile("ZOQWUNT");
    auto other = manager->CreateProfile("K7plux");
    // Two profiles with cheat names exist by now, but neither is current. The cheats depend on the
    // selected profile, not on the list.
    EXPECT_FALSE(IsCheatProfileActive());
    manager->SelectProfile(cheat);
    EXPECT_TRUE(IsCheatProfileActive());
    manager->SelectProfile(plain);
    EXPECT_FALSE(IsCheatProfileActive());
    // Deleting the current cheat profile: the cheats stay only when the profile that follows is one too.
    manager->SelectProfile(other);
    ASSERT_TRUE(manager->DeleteProfile(other));
    // Ann and ZOQWUNT remain, and the last healthy one follows, which is again a cheat profile, so
    // the cheats stay on. Deleting that one leaves only Ann and ends them.
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "ZOQWUNT");
    EXPECT_TRUE(IsCheatProfileActive());
    ASSERT_TRUE(manager->DeleteProfile(cheat));
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "Ann");
    EXPECT_FALSE(IsCheatProfileActive());
    EXPECT_FALSE(manager->AreDeveloperHotkeysBlocked());
    // Blocking the developer hotkeys hangs on a name of its own, and here too it is tested with
    // the profile selected.
    manager->SelectProfile(manager->CreateProfile("qwtmanifolds"));
    EXPECT_TRUE(manager->AreDeveloperHotkeysBlocked());
}

TEST_F(ProfileEngineTest, TheHiddenProfileNamesAreConfigurationSettings)
{
    // The cheat names are a list split at commas, with the blanks around each name dropped. Case
    // does not matter, so "QA" below matches "qa".
    StartEngine({{"CHEAT_PROFILE_NAMES", "tester, qa"}, {"NO_HOTKEYS_PROFILE_NAME", "kiosk"}});
    auto manager = Manager();
    // The setting replaces the built-in names and does not add to them, so this name no longer
    // turns the cheats on. The same holds for the hotkeys name further down.
    manager->SelectProfile(manager->CreateProfile("zoqwunt"));
    EXPECT_FALSE(IsCheatProfileActive());
    manager->SelectProfile(manager->CreateProfile("QA"));
    EXPECT_TRUE(IsCheatProfileActive());
    manager->SelectProfile(manager->CreateProfile("qwtmanifolds"));
    EXPECT_FALSE(manager->AreDeveloperHotkeysBlocked());
    manager->SelectProfile(manager->CreateProfile("kiosk"));
    EXPECT_TRUE(manager->AreDeveloperHotkeysBlocked());
}

TEST_F(ProfileEngineTest, TheFolderIsBesideTheGameWithProfilesInGameDirOrWithoutAnOwner)
{
    StartEngine();
    // The company name and the game folder name given by the fixture form the middle of the path.
    EXPECT_EQ(Manager()->GetProfileFolder(), "program_data:Co/Game/profile/");
    Manager()->SetOwner(nullptr);
    EXPECT_EQ(Manager()->GetProfileFolder(), "profile/");
    // Without an owner there is still a folder name, but Save refuses to write.
    EXPECT_FALSE(Manager()->Save());
    StopEngine();
    // The engine is started anew to take in the option. The fixture connects the owner again as it
    // starts, so this time the short folder name comes from the option alone.
    StartEngine({{"PROFILES_IN_GAME_DIR", "1"}});
    EXPECT_EQ(Manager()->GetProfileFolder(), "profile/");
}

TEST_F(ProfileEngineTest, GameVariablesSetTheMaximumCountTheBackupsAndTheFirstAspectCorrection)
{
    struct Case {
        const char* variables;
        int maximum;
        bool backups;
        bool aspect;
    };
    // A maximum of zero or one that is no number falls back to 100, while 250 is taken as it is.
    // Backups are turned off by "1" and by "TRUE" in capitals, but not by "yes". For the aspect
    // correction "1" means on and "no" means off.
    const Case cases[] = {
        {"{}", 100, true, false},
        {R"({"max_profiles_count": "0", "disable_profile_backups": "yes"})", 100, true, false},
        {R"({"max_profiles_count": "abc", "disable_profile_backups": "1"})", 100, false, false},
        {R"({"max_profiles_count": "250", "disable_profile_backups": "TRUE"})", 250, false, false},
        {R"({"aspect_correction": "1"})", 100, true, true},
        {R"({"aspect_correction": "no"})", 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variables);
        StartEngine({}, c.variables);
        EXPECT_EQ(Manager()->GetMaxProfilesCount(), c.maximum);
        EXPECT_EQ(Manager()->AreBackupsEnabled(), c.backups);
        // No case saves anything, so the folder stays without a global profile and every load is a
        // first start, the only kind in which the game's aspect choice counts.
        EXPECT_FALSE(Manager()->Load());
        EXPECT_EQ(Manager()->IsAspectCorrection(), c.aspect);
        StopEngine();
    }
}

TEST_F(ProfileEngineTest, TheGlobalProfilesAspectCorrectionOutweighsTheGamesFirstChoice)
{
    struct Case {
        const char* global;
        bool aspect;
    };
    const Case cases[] = {
        {"<root><Aspect_correction>0</Aspect_correction></root>", false},
        {"<root><Aspect_correction>1</Aspect_correction></root>", true},
        // The game's choice is the first start's only: a global profile without the key reads as off.
        {"<root><Profiles_count>0</Profiles_count></root>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.global);
        // The game asks for the correction in every case, so a result of false can only come from
        // the global profile.
        StartEngine({}, R"({"aspect_correction": "1"})");
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        TovikTest::WriteFile(Folder() + "GlobalProfile.prf", c.global);
        ASSERT_TRUE(Manager()->Load());
        EXPECT_EQ(Manager()->IsAspectCorrection(), c.aspect);
        StopEngine();
    }
}

TEST_F(ProfileEngineTest, MonitorsAreHeldWeaklyAndChangesInsideANotificationCountFromTheNextOne)
{
    StartEngine();
    auto manager = Manager();
    auto twice = std::make_shared<RecordingMonitor>();
    auto late = std::make_shared<RecordingMonitor>();
    // Adding the same monitor twice is allowed and gives it two calls for each notification.
    manager->AddMonitor(twice);
    manager->AddMonitor(twice);
    {
        // This monitor is destroyed at the end of the block, as the manager must not keep it
        // alive. The saves below then have to pass over its dead entry.
        auto gone = std::make_shared<RecordingMonitor>();
        manager->AddMonitor(gone);
    }
    // The monitor is added during the first of the two calls. It has to wait for the next save, so
    // its log is still empty after this one.
    twice->onSaved = [&] {
        manager->AddMonitor(late);
        twice->onSaved = nullptr;
    };
    manager->Save();
    EXPECT_EQ(twice->log, (std::vector<std::string>{"saved", "saved"}));
    EXPECT_TRUE(late->log.empty());
    manager->Save();
    EXPECT_EQ(late->log, (std::vector<std::string>{"saved"}));
    manager->RemoveMonitor(twice);
    manager->Save();
    // Two saves with two calls each make 4. The third save adds nothing, so a single RemoveMonitor
    // took away both entries.
    EXPECT_EQ(twice->log.size(), 4u);
}
