// The profile manager over damaged and stray player files: files it cannot read are set aside under names
// of their own, corrupted profiles keep their files, a profile without a save index gets a free one, new
// profiles take names whose files do not exist, leftovers of cut-short writes go at start-up, and a long
// list of recent objectives reads back whole.
#include "profiles/profile_fixture.h"
#include "support/log_counter.h"

#include "core/xml.h"
#include "platform/log.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace Tovik;
using TovikTest::ProfileEngineTest;

namespace {

// The files of a folder by name, with their bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = TovikTest::ReadFile(entry.path().string());
    return files;
}

// Sets a key's text in a profile tree.
void SetProfileKey(IXMLNode& root, const char* key, const std::string& text)
{
    for (unsigned i = 0; i < root.GetChildCount(); ++i)
        if (root.GetChild(i)->NameIs(key))
            root.GetChild(i)->SetValue(text);
}

// Ann and Bob made and written, and Ann's story slot beside them.
void MakeAnnWithASlotAndBob(CProfileManager& manager, const std::string& folder)
{
    for (const char* name : {"Ann", "Bob"})
        ASSERT_TRUE(manager.CreateProfile(name));
    ASSERT_TRUE(manager.Save());
    TovikTest::WriteSavePack(folder, "Save_01", false);
}

} // namespace

// Each kind of damage to a profile file or the global profile, with a second player beside it: after a load
// and a save, every file is there byte for byte, or under a ".damaged" name when the game could not read it.
// A damaged profile file whose backup is whole plays on from the backup; without it the player is set aside.
TEST_F(ProfileEngineTest, DamagedProfileFilesAreSetAsideAndNothingElseIsReplaced)
{
    StartEngine();
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        // The profile current after the load; empty for none.
        const char* current;
        bool firstRun;
    };
    const Case cases[] = {
        {"global garbage", "GlobalProfile.prf", "\x01\x02<root", "Ann", false},
        {"global empty", "GlobalProfile.prf", "", "Ann", false},
        {"global truncated", "GlobalProfile.prf", "<root><Fullscreen>0</Full", "Ann", false},
        {"global deleted", "GlobalProfile.prf", "<deleted>", "Ann", false},
        {"global 100 MB", "GlobalProfile.prf", "<huge>", "Ann", false},
        {"first profile garbage", "Profile_01.prf",
         "\x7f"
         "ELF garbage",
         "Bob", false},
        {"first profile empty", "Profile_01.prf", "", "Bob", false},
        {"first profile truncated", "Profile_01.prf", "<root><Player_name>Ann</Player_na", "Bob", false},
        {"first profile 100 MB", "Profile_01.prf", "<huge>", "Bob", false},
        // One byte of an end tag changed: a whole document of mismatched tags, refused by its line.
        {"global end tag changed", "GlobalProfile.prf", "<end tag>", "Ann", false},
        {"first profile end tag changed", "Profile_01.prf", "<end tag>", "Bob", false},
    };
    for (const Case& c : cases)
        for (const bool withBackup : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(withBackup ? "with its backup" : "without a backup");
            // The global profile has no backup of its own.
            if (withBackup && std::string(c.file) != "Profile_01.prf")
                continue;
            std::filesystem::remove_all(Folder());
            auto manager = Restart();
            manager->CreateProfile("Ann");
            manager->CreateProfile("Bob");
            TovikTest::WriteSavePack(Folder(), "Save_01", false);
            TovikTest::WriteSavePack(Folder(), "Save_01_bak", false);
            TovikTest::WriteSavePack(Folder(), "Save_02", false);
            ASSERT_TRUE(manager->Save());
            const std::string backup = std::string(c.file) == "Profile_01.prf" ? "Profile_01_bak.prf" : "";
            const std::string backupBytes = backup.empty() ? "" : TovikTest::ReadFile(Folder() + backup);
            const bool recovered = withBackup && !backup.empty();
            if (!withBackup && !backup.empty())
                std::filesystem::remove(Folder() + backup);
            if (c.bytes == "<deleted>")
                std::filesystem::remove(Folder() + c.file);
            else if (c.bytes == "<huge>")
                TovikTest::WriteFile(Folder() + c.file, "<root>" + std::string(100 << 20, ' ') + "</root>");
            else if (c.bytes == "<end tag>") {
                std::string saved = TovikTest::ReadFile(Folder() + c.file);
                const size_t at = saved.find("</", saved.find("</") + 2);
                ASSERT_NE(at, std::string::npos);
                saved[at + 2] ^= 0x20;
                TovikTest::WriteFile(Folder() + c.file, saved);
            } else
                TovikTest::WriteFile(Folder() + c.file, c.bytes);
            const auto before = FolderBytes(Folder());

            manager = Restart();
            TovikTest::LogLineCapture log;
            manager->Load();
            if (c.bytes != "<deleted>") {
                EXPECT_TRUE(log.Has({c.file, ".damaged"}));
            }
            if (c.bytes == "<end tag>") {
                EXPECT_TRUE(log.Has({c.file, "end tag", "does not close", "at line"}));
            }
            ASSERT_TRUE(manager->GetCurrentProfile());
            EXPECT_EQ(manager->GetCurrentProfile()->GetName(), recovered ? "Ann" : c.current);
            EXPECT_EQ(manager->IsFirstRun(), c.firstRun);
            const bool lost = !backup.empty() && !recovered;
            EXPECT_EQ(manager->GetProfileCount(), lost ? 1 : 2);
            // A player that did not read at all is noted for the damaged-players box, by the name its file
            // still holds whole (the cut file here ends inside the name).
            ASSERT_EQ(manager->GetUnreadableProfiles().size(), lost ? 1u : 0u);
            if (lost) {
                EXPECT_EQ(manager->GetUnreadableProfiles()[0].fileNumber, 1);
                EXPECT_EQ(manager->GetUnreadableProfiles()[0].name, c.bytes == "<end tag>" ? "Ann" : "");
            }
            if (recovered) {
                EXPECT_TRUE(log.Has({"Profile_01.prf", "read from its backup"}));
                EXPECT_EQ(TovikTest::ReadFile(Folder() + "Profile_01.prf"), backupBytes) << "written anew";
            }
            // A new player takes a file and a save index of its own.
            auto cid = std::static_pointer_cast<CProfile>(manager->CreateProfile("Cid"));
            ASSERT_TRUE(cid);
            EXPECT_EQ(cid->GetSaveIndex(), 3);
            ASSERT_TRUE(manager->Save());

            const auto after = FolderBytes(Folder());
            for (const auto& [name, bytes] : before) {
                SCOPED_TRACE(name);
                if (name == c.file) {
                    ASSERT_TRUE(after.count(name + ".damaged"));
                    EXPECT_EQ(after.at(name + ".damaged"), bytes);
                } else if (name != "GlobalProfile.prf" && name != backup) {
                    ASSERT_TRUE(after.count(name));
                    EXPECT_EQ(after.at(name), bytes);
                }
            }
            // The set-aside file is never read again: the next load finds the same players.
            manager = Restart();
            EXPECT_TRUE(manager->Load());
            EXPECT_EQ(manager->GetProfileCount(), lost ? 2 : 3);
            EXPECT_TRUE(manager->FindProfileByName("Cid"));
            EXPECT_TRUE(manager->GetUnreadableProfiles().empty());
        }
}

// A second damaged file of the same name is kept beside the first; neither replaces the other.
TEST_F(ProfileEngineTest, EveryDamagedCopyIsKeptUnderItsOwnName)
{
    StartEngine();
    std::filesystem::create_directories(Folder());
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        TovikTest::WriteFile(Folder() + "GlobalProfile.prf", "broken " + std::to_string(run));
        TovikTest::WriteFile(Folder() + "Profile_01.prf", "broken profile " + std::to_string(run));
        Restart()->Load();
    }
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "GlobalProfile.prf.damaged"), "broken 1");
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "GlobalProfile.prf.damaged-2"), "broken 2");
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "GlobalProfile.prf.damaged-3"), "broken 3");
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "Profile_01.prf.damaged"), "broken profile 1");
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "Profile_01.prf.damaged-3"), "broken profile 3");
}

// A profile whose check value fails, or whose slot and backup are both damaged, is listed, never current,
// and a warning names its file; saving writes the others and leaves its file and its saves as they were.
TEST_F(ProfileEngineTest, ACorruptedProfileKeepsItsFilesAndTheWarningNamesIt)
{
    StartEngine();
    struct Case {
        const char* what;
        bool editDigit;
        bool damageSlots;
    };
    const Case cases[] = {{"one digit edited", true, false}, {"slot and backup damaged", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Folder());
        auto manager = Restart();
        manager->CreateProfile("Ann");
        manager->CreateProfile("Bob");
        ASSERT_TRUE(manager->Save());
        TovikTest::WriteSavePack(Folder(), "Save_01", c.damageSlots);
        TovikTest::WriteSavePack(Folder(), "Save_01_bak", c.damageSlots);
        if (c.editDigit) {
            // Without its backup, which would mend the file.
            std::filesystem::remove(Folder() + "Profile_01_bak.prf");
            std::string text = TovikTest::ReadFile(Folder() + "Profile_01.prf");
            const size_t at = text.find("<Progress_SE>0");
            ASSERT_NE(at, std::string::npos);
            text[at + 13] = '7';
            TovikTest::WriteFile(Folder() + "Profile_01.prf", text);
        }
        const auto before = FolderBytes(Folder());

        manager = Restart();
        TovikTest::LogLineCapture log;
        EXPECT_TRUE(manager->Load());
        EXPECT_TRUE(log.Has({"Profile_01.prf", "corrupted"}));
        ASSERT_EQ(manager->GetProfileCount(), 2);
        auto ann = std::static_pointer_cast<CProfile>(manager->GetProfile(0));
        EXPECT_TRUE(ann->IsCorrupted());
        EXPECT_FALSE(ann->GetCorruptionReason().empty());
        ASSERT_TRUE(manager->GetCurrentProfile());
        EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "Bob");
        auto dan = std::static_pointer_cast<CProfile>(manager->CreateProfile("Dan"));
        ASSERT_TRUE(dan);
        EXPECT_EQ(dan->GetSaveIndex(), 3);
        ASSERT_TRUE(manager->Save());
        const auto after = FolderBytes(Folder());
        for (const char* name : {"Profile_01.prf", "Save_01.zul", "Save_01_bak.zul"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(after.count(name));
            EXPECT_EQ(after.at(name), before.at(name));
        }
        EXPECT_TRUE(Restart()->Load());
        EXPECT_TRUE(std::static_pointer_cast<CProfile>(Manager()->GetProfile(0))->IsCorrupted());
    }
}

// A profile with a valid check value but no usable save index gets a free one and is saved under it.
TEST_F(ProfileEngineTest, AProfileWithoutASaveIndexGetsAFreeOne)
{
    StartEngine();
    auto manager = Manager();
    manager->CreateProfile("Ann");
    manager->CreateProfile("Bob");
    ASSERT_TRUE(manager->Save());
    // Ann's save index is lost; the file still carries a valid check value over what it holds.
    CProfile ann("Ann");
    ann.SetSaveIndex(-1);
    ASSERT_TRUE(ann.WriteToTree("Profile_01.prf", manager->GetProfileFolder()));
    TovikTest::WriteSavePack(Folder(), "Save_01", false);
    TovikTest::WriteSavePack(Folder(), "Save_03", false);
    const std::string oldSave = TovikTest::ReadFile(Folder() + "Save_01.zul");

    manager = Restart();
    TovikTest::LogLineCapture log;
    ASSERT_TRUE(manager->Load());
    EXPECT_TRUE(log.Has({"Profile_01.prf", "save index"}));
    auto loaded = std::static_pointer_cast<CProfile>(manager->FindProfileByName("Ann"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->IsCorrupted());
    EXPECT_EQ(loaded->GetSaveIndex(), 4);
    EXPECT_EQ(loaded->GetSaveFileName(0), "Save_04");
    ASSERT_TRUE(manager->Save());
    manager = Restart();
    ASSERT_TRUE(manager->Load());
    EXPECT_EQ(std::static_pointer_cast<CProfile>(manager->FindProfileByName("Ann"))->GetSaveIndex(), 4);
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "Save_01.zul"), oldSave);
}

// Saving touches only the files of listed profiles: with a file numbered above the count, a gap left by a
// deleted profile and a file set aside, no other file is removed or replaced, and a new profile takes the
// smallest number whose file does not exist.
TEST_F(ProfileEngineTest, NewProfilesTakeFreeFileNumbersAndSavingRemovesNothing)
{
    StartEngine();
    auto manager = Manager();
    for (const char* name : {"A", "B", "C"})
        manager->CreateProfile(name);
    ASSERT_TRUE(manager->DeleteProfile(manager->FindProfileByName("A")));
    TovikTest::WriteFile(Folder() + "Profile_12.prf", "someone else's");
    TovikTest::WriteFile(Folder() + "notes.txt", "mine");
    ASSERT_TRUE(manager->Save());
    EXPECT_FALSE(Exists("Profile_01.prf"));
    auto d = std::static_pointer_cast<CProfile>(manager->CreateProfile("D"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetFileNumber(), 1);
    EXPECT_EQ(manager->GetProfile(0), d);
    for (int n = 4; n <= 11; ++n)
        ASSERT_TRUE(manager->CreateProfile("P" + std::to_string(n)));
    auto thirteenth = std::static_pointer_cast<CProfile>(manager->CreateProfile("P13"));
    ASSERT_TRUE(thirteenth);
    EXPECT_EQ(thirteenth->GetFileNumber(), 13);
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "Profile_12.prf"), "someone else's");
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "notes.txt"), "mine");

    // The next load reads every listed file, also past the gap, and finds the current one by its number.
    manager->SelectProfile(thirteenth);
    ASSERT_TRUE(manager->Save());
    manager = Restart();
    ASSERT_TRUE(manager->Load());
    EXPECT_EQ(manager->GetProfileCount(), 12);
    ASSERT_TRUE(manager->GetCurrentProfile());
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "P13");
}

// Quitting on the first run before a name is given writes the global profile and removes nothing.
TEST_F(ProfileEngineTest, AFirstRunWithProfileFilesButNoGlobalProfileKeepsThem)
{
    StartEngine();
    std::filesystem::create_directories(Folder());
    TovikTest::WriteFile(Folder() + "Profile_01.prf", "\x01 not a profile");
    TovikTest::WriteSavePack(Folder(), "Save_01", false);
    auto manager = Restart();
    EXPECT_FALSE(manager->Load());
    EXPECT_TRUE(manager->IsFirstRun());
    EXPECT_EQ(manager->GetProfileCount(), 0);
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "Profile_01.prf.damaged"), "\x01 not a profile");
    auto eve = std::static_pointer_cast<CProfile>(manager->CreateProfile("Eve"));
    ASSERT_TRUE(eve);
    EXPECT_EQ(eve->GetSaveIndex(), 2);
    EXPECT_TRUE(Exists("Save_01.zul"));
}

// The temporary files of the game's own writes that a crash left behind go at start-up, whichever process
// wrote them (and those of older versions, without a process's number); the files they were to replace,
// and anything else that merely ends in ".tmp", stay.
TEST_F(ProfileEngineTest, LeftoversOfCutShortWritesAreRemovedAtStartUp)
{
    StartEngine();
    auto manager = Manager();
    manager->CreateProfile("Ann");
    ASSERT_TRUE(manager->Save());
    const std::vector<std::string> leftovers = {
        "GlobalProfile.prf.tmp",   "Profile_01.prf.tmp", "Profile_07.prf.tmp",         "Save_01.zul.tmp",
        "Save_01_bak.zul.tmp",     "SaveCE_12.zul.tmp",  "SaveExtras_03_bak.zul.tmp",  "416E6E.ach.tmp",
        "Profile_02.prf.4242.tmp", "Save_02.zul.7.tmp",  "GlobalProfile.prf.31337.tmp"};
    const std::vector<std::string> others = {
        "notes.tmp",      "Profile_01.prf.damaged",  "Profile_x.prf.tmp",
        "416e6e.ach.tmp", "Save_01.zul.damaged.tmp", "Profile_01.prf.x7.tmp",
        "notes.4242.tmp"};
    for (const std::string& name : leftovers)
        TovikTest::WriteFile(Folder() + name, "partial");
    for (const std::string& name : others)
        TovikTest::WriteFile(Folder() + name, "kept");
    manager = Restart();
    ASSERT_TRUE(manager->Load());
    ASSERT_TRUE(manager->GetCurrentProfile());
    for (const std::string& name : leftovers)
        EXPECT_FALSE(Exists(name)) << name;
    for (const std::string& name : others)
        EXPECT_EQ(TovikTest::ReadFile(Folder() + name), "kept") << name;
    EXPECT_TRUE(Exists("Profile_01.prf"));
    EXPECT_TRUE(Exists("GlobalProfile.prf"));
}

// A profile file holding 200,000 recent objectives (well inside the size a profile file may have) reads
// back with every one of them, trimmed and without the empty ones.
TEST_F(ProfileEngineTest, AVeryLongListOfRecentObjectivesReadsBackWhole)
{
    StartEngine();
    auto tree = CProfile("Ann").BuildTree();
    ASSERT_TRUE(tree);
    std::string objectives = " first : a.png | |";
    for (int i = 0; i < 200000; ++i)
        objectives += "o" + std::to_string(i) + ":" + "g|";
    SetProfileKey(*tree, "LastObjectives", objectives);
    ASSERT_TRUE(WriteXmlFileDurably(tree, Manager()->GetProfileFolder() + "Long.prf"));
    CProfile read;
    ASSERT_TRUE(read.ReadFromTree(Manager()->GetProfileFolder() + "Long.prf"));
    ASSERT_EQ(read.GetLastObjectives().size(), 200001u);
    EXPECT_EQ(read.GetLastObjectives().front(), "first : a.png");
    EXPECT_EQ(read.GetLastObjectives()[1], "o0:g");
    EXPECT_EQ(read.GetLastObjectives().back(), "o199999:g");
}

// A game that turns the profile backups off: a save writes every profile's file and takes away the old
// backup of each, so that no backup is left to stand in for a newer file.
TEST_F(ProfileEngineTest, WithoutBackupsASaveTakesAwayEveryProfilesOldBackup)
{
    StartEngine({}, R"({"disable_profile_backups": "1"})");
    auto manager = Manager();
    ASSERT_TRUE(manager->CreateProfile("Ann"));
    ASSERT_TRUE(manager->CreateProfile("Bob"));
    ASSERT_TRUE(manager->Save());
    for (const char* stale : {"Profile_01_bak.prf", "Profile_02_bak.prf"})
        TovikTest::WriteFile(Folder() + stale, "<root><Player_name>Old</Player_name></root>");
    ASSERT_TRUE(manager->Save());
    for (const char* name : {"Profile_01.prf", "Profile_02.prf"})
        EXPECT_TRUE(Exists(name)) << name;
    for (const char* stale : {"Profile_01_bak.prf", "Profile_02_bak.prf"})
        EXPECT_FALSE(Exists(stale)) << stale;
}

// A deletion cut short after its commit: Ann's profile file is her deletion mark, and her backup, her
// progress file and her slot are still there. The next load lists her not (not even from her backup); a new
// player made before her deletion is carried out takes neither her file number nor her save index, and one
// made after it may; the next save removes what is left of her before it writes anything; and Bob's files
// stay as they were.
TEST_F(ProfileEngineTest, ALoadThatFindsADeletionMarkListsHerNotAndTheNextSaveRemovesWhatIsLeftOfHer)
{
    StartEngine();
    auto manager = Manager();
    ASSERT_NO_FATAL_FAILURE(MakeAnnWithASlotAndBob(*manager, Folder()));
    TovikTest::WriteSavePack(Folder(), "Save_02", false);
    for (const std::string& progress : {MakeProgressFileName("Ann"), MakeProgressFileName("Bob")})
        TovikTest::WriteFile(Folder() + progress, "<root/>");
    std::filesystem::rename(Folder() + "Profile_01.prf", Folder() + "Profile_01_deleted.prf");
    ASSERT_TRUE(Exists("Profile_01_bak.prf"));
    const std::string bob = TovikTest::ReadFile(Folder() + "Profile_02.prf");

    manager = Restart();
    TovikTest::LogLineCapture log;
    manager->Load();
    EXPECT_TRUE(log.Has({"Profile_01_deleted.prf", "Ann"}));
    EXPECT_FALSE(manager->FindProfileByName("Ann")) << "listed from her backup";
    ASSERT_EQ(manager->GetProfileCount(), 1);
    auto cid = std::static_pointer_cast<CProfile>(manager->CreateProfile("Cid"));
    ASSERT_TRUE(cid);
    EXPECT_EQ(cid->GetFileNumber(), 3) << "the number of a deletion not carried out";
    EXPECT_EQ(cid->GetSaveIndex(), 3) << "the save index of a deletion not carried out";
    for (const std::string& gone : {std::string("Profile_01_deleted.prf"), std::string("Profile_01_bak.prf"),
                                    std::string("Save_01.zul"), MakeProgressFileName("Ann")})
        EXPECT_FALSE(Exists(gone)) << gone << " is left of Ann";
    auto dee = std::static_pointer_cast<CProfile>(manager->CreateProfile("Dee"));
    ASSERT_TRUE(dee);
    EXPECT_EQ(dee->GetFileNumber(), 1) << "her deletion is carried out";
    EXPECT_EQ(dee->GetSaveIndex(), 1);
    CProfile backup;
    ASSERT_TRUE(backup.ReadFromTree(manager->GetProfileFolder() + "Profile_01_bak.prf", false));
    EXPECT_EQ(backup.GetName(), "Dee");
    EXPECT_TRUE(Exists("Save_02.zul"));
    EXPECT_TRUE(Exists(MakeProgressFileName("Bob")));
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "Profile_02.prf"), bob);

    manager = Restart();
    manager->Load();
    EXPECT_TRUE(manager->FindProfileByName("Cid"));
    EXPECT_TRUE(manager->FindProfileByName("Dee"));
    EXPECT_TRUE(manager->FindProfileByName("Bob"));
    EXPECT_FALSE(manager->FindProfileByName("Ann"));
}

// A deletion carried out late, by a writer that took it, finds at her number a file that names another
// player (a file the deleted player's deletion never wrote): it is neither renamed to her mark nor removed,
// nor its backup, while her own files go, and the deletion is carried out. Until then no new player takes
// her number or her save index.
TEST_F(ProfileEngineTest, ADeletionTakesOnlyTheFilesThatNameHer)
{
    StartEngine();
    auto manager = Manager();
    ASSERT_NO_FATAL_FAILURE(MakeAnnWithASlotAndBob(*manager, Folder()));
    TovikTest::WriteFile(Folder() + MakeProgressFileName("Ann"), "<root/>");
    // A writer that takes the player files and carries out nothing yet.
    owner->writerTakes = true;
    ASSERT_TRUE(manager->DeleteProfile(manager->FindProfileByName("Ann")));
    std::vector<SProfileDeletion> deletions;
    manager->TakeDeletions(deletions);
    ASSERT_EQ(deletions.size(), 1u);
    auto cid = std::static_pointer_cast<CProfile>(manager->CreateProfile("Cid"));
    ASSERT_TRUE(cid);
    EXPECT_EQ(cid->GetFileNumber(), 3) << "the number of a deletion not carried out";
    EXPECT_EQ(cid->GetSaveIndex(), 3) << "the save index of a deletion not carried out";
    owner->writerTakes = false;

    const std::string other = "<root><Player_name>Dee</Player_name></root>";
    for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf"})
        TovikTest::WriteFile(Folder() + name, other);
    TovikTest::LogLineCapture log;
    EXPECT_TRUE(deletions[0].CarryOut());
    EXPECT_TRUE(log.Has({"Profile_01.prf", "Dee", "Ann"}));
    for (const char* name : {"Profile_01.prf", "Profile_01_bak.prf"})
        EXPECT_EQ(TovikTest::ReadFile(Folder() + name), other) << name << " is not hers";
    for (const std::string& gone :
         {std::string("Profile_01_deleted.prf"), std::string("Save_01.zul"), MakeProgressFileName("Ann")})
        EXPECT_FALSE(Exists(gone)) << gone << " is left of Ann";
    EXPECT_TRUE(Exists("Profile_02.prf"));
}
