// The profile dialogs against a real profile folder in the running game: the first run's new-profile
// dialog that cannot be cancelled, the name rules and the proposal's numbering, selecting and deleting by
// the names the player saw (also when the list went stale or holds more profiles than the labels), deleting
// the last profile, the start-up check that sets corrupted profiles aside under a ".damaged" name with
// their saves kept, and reports them, and every start with no profile the player can play, which asks for
// a name again and saves under no profile nobody named.
#include "game/dialogs/dialog_fixture.h"
#include "game/dialogs/new_profile_dialog.h"
#include "game/dialogs/profile_checks.h"
#include "game/dialogs/profile_dialog.h"
#include "hierarchy/hierarchy.h"
#include "logic/conditions/condition.h"
#include "platform/durable_file.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "support/map_xml.h"
#include "support/zull_pack.h"
#include "widgets/edit_box.h"
#include "widgets/label_variants.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>

using namespace Tovik;
using namespace DialogTest;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace ProfileCases {

constexpr int kMap = 8900;

std::string G(int n)
{
    return Guid(0, n, kMap);
}

std::string Item(const std::string& name, const std::string& cls, int n, const std::string& x,
                 const std::string& y, const std::string& extra = "")
{
    return Object(name, cls, G(n), Box(x, y) + extra);
}

std::string Label(const std::string& name, int n, const std::string& y)
{
    return Object(name, "CLabel", G(n),
                  Property("Position", "20:" + y) + Property("Width", "200") + Property("Height", "30"));
}

std::string Hidden()
{
    return Property("Visible", "0") + Box("100", "100", "600");
}

std::string ProfileDialogs()
{
    auto ok = [](const std::string& name, const std::string& cls, int n, const std::string& extra = "") {
        return Object(name, cls, G(n), Hidden() + Property("OK Widget", G(n + 1)) + extra,
                      Item(name + "OK", "CButton", n + 1, "300", "400"));
    };
    return Object("Profiles", "CProfileDialog", G(1),
                  Hidden() + Property("Profile Labels", G(2) + "|" + G(3) + "|" + G(4)) +
                      Property("New Profile Button", G(5)) + Property("Delete Profile Button", G(6)) +
                      Property("Select Profile Button", G(7)) + Property("Selected Panel", G(8)) +
                      Property("Label with active profile name", G(60)),
                  Label("Slot0", 2, "20") + Label("Slot1", 3, "60") + Label("Slot2", 4, "100") +
                      Item("New", "CButton", 5, "20", "400") + Item("Delete", "CButton", 6, "100", "400") +
                      Item("Select", "CButton", 7, "180", "400") +
                      Item("Marker", "CPanel", 8, "0", "0", Property("No Input", "1"))) +
           Object(
               "NewProfile", "CCreateNewProfileDialog", G(10),
               Hidden() + Property("Default Player Name", "Player") + Property("Edit Box", G(11)) +
                   Property("OK Widget", G(12)) + Property("Cancel Widget", G(13)) +
                   Property("Inactive Cancel Color", "0.5:0.5:0.5:1"),
               Item("Name", "CEditBox", 11, "20", "20", Property("Active", "1") + Property("Width", "300")) +
                   Item("NewOK", "CButton", 12, "20", "400") +
                   Item("NewCancel", "CButton", 13, "100", "400")) +
           ok("BadName", "CInfoBadProfileNameDialog", 20) + ok("ListFull", "CInfoListFullDialog", 22) +
           ok("NoneSelected", "CInfoNoProfileSelectedDialog", 24) +
           Object("DeleteQuestion", "CQuestionDeleteProfileDialog", G(30),
                  Hidden() + Property("OK Widget", G(31)) + Property("Cancel Widget", G(32)),
                  Item("DeleteOK", "CButton", 31, "300", "400") +
                      Item("DeleteCancel", "CButton", 32, "400", "400")) +
           Object("Corrupted", "CInfoCorruptedProfilesDialog", G(40),
                  Hidden() + Property("OK Widget", G(41)) + Property("Profile Labels", G(42) + "|" + G(43)),
                  Item("CorruptedOK", "CButton", 41, "300", "400") + Label("Corrupt0", 42, "20") +
                      Label("Corrupt1", 43, "60"));
}

class ProfileDialogsTest : public DialogEngineTest {
protected:
    // Makes the named profiles in a first run, then starts the game again over the same folder, with the
    // profiles at the given (1-based) places damaged in their files.
    void StartWith(const std::vector<std::string>& names, const std::vector<int>& damaged = {})
    {
        StartGame(ProfileDialogs(), MenuChildren());
        if (HasFatalFailure() || names.empty())
            return;
        for (const std::string& name : names)
            ASSERT_TRUE(Profiles()->CreateProfile(name)) << name;
        ASSERT_TRUE(Profiles()->Save());
        // The files are written on the save's job: they are in place before they are damaged below.
        project->WaitForSaveJob();
        for (int place : damaged) {
            const std::string file = ProfileFolder() + CProfileManager::GetProfileFileName(place);
            std::string text = TovikTest::ReadFile(file);
            const size_t at = text.find("<Progress_SE>0");
            ASSERT_NE(at, std::string::npos) << file;
            text[at + 13] = '7';
            TovikTest::WriteFile(file, text);
            // Without the backup that would mend it.
            std::filesystem::remove(ProfileFolder() + CProfileManager::GetProfileBackupFileName(place));
        }
        RestartProfiles();
        if (auto dialog = Profiles_())
            dialog->RefreshProfileList();
    }
    static std::string MenuChildren()
    {
        return Object("ActiveName", "CLabel", G(60), Box("500", "20")) +
               Object("Check", "CCheckProfilesAction", G(61), "") +
               Object("FirstRun", "CFirstRunCondition", G(62), "");
    }
    std::shared_ptr<CProfileDialog> Profiles_() { return InDialogs<CProfileDialog>("Profiles"); }
    std::shared_ptr<CCreateNewProfileDialog> NewProfile()
    {
        return InDialogs<CCreateNewProfileDialog>("NewProfile");
    }
    std::shared_ptr<CEditBox> NameBox()
    {
        return CastByClassDescriptor<CEditBox>(NewProfile()->FindChild("Name"));
    }
    std::string Top()
    {
        HierarchyObjectPtr top = Menu()->GetTopDialog();
        return top ? top->GetName() : std::string();
    }
    std::string SlotText(int i)
    {
        return CastByClassDescriptor<CLabel>(Profiles_()->FindChild("Slot" + std::to_string(i)))->GetText();
    }
    bool InFolder(const std::string& name) { return std::filesystem::exists(ProfileFolder() + name); }
};

TEST_F(ProfileDialogsTest, TheFirstRunAsksForANameThatCannotBeCancelledAndCreatesTheProfile)
{
    StartWith({});
    ASSERT_EQ(Profiles()->GetProfileCount(), 0);
    EXPECT_TRUE(InMenu<CActionLogic>("Scene.Check")->Execute());
    Frames(12);
    ASSERT_EQ(Top(), "NewProfile");
    EXPECT_EQ(NameBox()->GetText(), "Player");
    auto cancel = CastByClassDescriptor<CWidget>(NewProfile()->FindChild("NewCancel"));
    EXPECT_FALSE(cancel->IsEnabled());
    EXPECT_FLOAT_EQ(cancel->GetColor().r, 0.5f);
    // Neither Escape nor a hide closes it while there is no profile.
    Press(kEscape);
    NewProfile()->Hide(true, CDialog::kFade);
    Frames(12);
    EXPECT_EQ(Top(), "NewProfile");
    // The first typed character replaces the proposal.
    Type("Ann");
    EXPECT_EQ(NameBox()->GetText(), "Ann");
    Press(kEnter);
    Frames(12);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(ProfileNames(), std::vector<std::string>{"Ann"});
    ASSERT_TRUE(Profiles()->GetCurrentProfile());
    EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), "Ann");
    EXPECT_TRUE(NewProfile()->WasCreated());
    // The player files are written on the save's job.
    project->WaitForSaveJob();
    EXPECT_TRUE(InFolder("Profile_01.prf"));
    EXPECT_EQ(SlotText(0), "Ann");
    EXPECT_EQ(InMenu<CLabel>("Scene.ActiveName")->GetText(), "Ann");
}

TEST_F(ProfileDialogsTest, TheNameRulesRefuseBlankAndEqualNamesAndTheProposalCountsOn)
{
    StartWith({"Player", "Player1"});
    ASSERT_EQ(ProfileNames().size(), 2u);
    EXPECT_EQ(NewProfile()->MakeDefaultName(), "Player2");
    struct Case {
        const char* name;
        bool created;
    };
    const Case cases[] = {{"", false}, {" \t ", false}, {"Player1", false}, {"player1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        NewProfile()->Show(Menu(), 0.0f);
        Frames(2);
        EXPECT_EQ(NameBox()->GetText(), c.created ? "Player2" : NameBox()->GetText());
        NameBox()->SetText(c.name);
        Click(NewProfile()->FindChild("NewOK"));
        Frames(12);
        if (c.created) {
            EXPECT_EQ(Top(), "");
            EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), c.name);
        } else {
            // The refusal box over the open dialog, which keeps the typed text.
            EXPECT_EQ(Top(), "BadName");
            EXPECT_EQ(NameBox()->GetText(), c.name);
            Press(kEnter);
            Frames(12);
            EXPECT_EQ(Top(), "NewProfile");
            // With a current profile, cancelling closes it and reopens the profile list.
            Press(kEscape);
            Frames(12);
            EXPECT_EQ(Top(), "Profiles");
            Profiles_()->Hide(false, 0.0f);
        }
    }
    EXPECT_EQ(ProfileNames().size(), 3u);
}

TEST_F(ProfileDialogsTest, SelectingAndDeletingActOnTheProfileWhoseNameThePlayerSaw)
{
    StartWith({"Ann", "Bob"});
    auto dialog = Profiles_();
    ASSERT_TRUE(dialog);
    dialog->Show(Menu(), 0.0f);
    Frames(2);
    ASSERT_EQ(Top(), "Profiles");
    EXPECT_EQ(SlotText(0), "Ann");
    EXPECT_EQ(SlotText(1), "Bob");
    // An empty label does nothing; the first click on a filled one highlights, the second selects.
    Click(dialog->FindChild("Slot2"));
    EXPECT_EQ(dialog->GetHighlightedSlot(), Profiles()->GetCurrentProfileIndex());
    Click(dialog->FindChild("Slot1"));
    EXPECT_EQ(dialog->GetHighlightedSlot(), 1);
    EXPECT_EQ(Top(), "Profiles");
    // Apart enough not to make a double click.
    Frames(40);
    Click(dialog->FindChild("Slot1"));
    Frames(12);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), "Bob");
    EXPECT_EQ(InMenu<CLabel>("Scene.ActiveName")->GetText(), "Bob");

    // The list goes stale: Ann is deleted elsewhere while the labels still show Ann and Bob.
    dialog->Show(Menu(), 0.0f);
    Frames(2);
    Click(dialog->FindChild("Slot0"));
    ASSERT_EQ(dialog->GetHighlightedSlot(), 0);
    ASSERT_TRUE(Profiles()->DeleteProfile(Profiles()->FindProfileByName("Ann")));
    EXPECT_EQ(SlotText(0), "Ann");
    Click(dialog->FindChild("Delete"));
    Frames(12);
    ASSERT_EQ(Top(), "DeleteQuestion");
    Click(InDialogs<CDialog>("DeleteQuestion")->FindChild("DeleteOK"));
    Frames(12);
    // Bob, who now stands first in the manager's list, is not deleted in Ann's place.
    EXPECT_EQ(ProfileNames(), std::vector<std::string>{"Bob"});
    EXPECT_EQ(SlotText(0), "Bob");
    EXPECT_EQ(SlotText(1), "");
    // Nor does selecting the stale slot pick whoever stands there.
    dialog->HighlightSlot(1);
    dialog->SelectSlot(1);
    EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), "Bob");
}

TEST_F(ProfileDialogsTest, WithMoreProfilesThanSlotsSelectingAndDeletingActOnTheNamesTheLabelsShow)
{
    StartWith({"Ann", "Bob", "Cid"});
    auto dialog = Profiles_();
    ASSERT_TRUE(dialog);
    dialog->Show(Menu(), 0.0f);
    Frames(2);
    ASSERT_EQ(Top(), "Profiles");
    // Elsewhere Ann goes and two players come: Dan, made once her deletion is carried out, takes Ann's file
    // and her place at the head of the list, Eve a fourth place, more than the three labels can show, so the
    // list is not shown anew.
    ASSERT_TRUE(Profiles()->DeleteProfile(Profiles()->FindProfileByName("Ann")));
    project->WaitForSaveJob();
    ASSERT_TRUE(Profiles()->CreateProfile("Dan"));
    ASSERT_TRUE(Profiles()->CreateProfile("Eve"));
    ASSERT_EQ(ProfileNames(), (std::vector<std::string>{"Dan", "Bob", "Cid", "Eve"}));
    const std::string current = Profiles()->GetCurrentProfile()->GetName();
    dialog->RefreshProfileList();
    ASSERT_EQ(SlotText(0), "Ann");
    EXPECT_EQ(SlotText(1), "Bob");
    EXPECT_EQ(SlotText(2), "Cid");

    // Ann's label stands where Dan stands in the manager's list: selecting it selects nobody, and the
    // active name keeps naming the current player.
    dialog->HighlightSlot(0);
    Click(dialog->FindChild("Select"));
    Frames(12);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), current);
    EXPECT_EQ(InMenu<CLabel>("Scene.ActiveName")->GetText(), current);

    // Deleting Ann's label deletes nobody, Dan least of all.
    dialog->Show(Menu(), 0.0f);
    Frames(2);
    dialog->HighlightSlot(0);
    Click(dialog->FindChild("Delete"));
    Frames(12);
    ASSERT_EQ(Top(), "DeleteQuestion");
    Click(InDialogs<CDialog>("DeleteQuestion")->FindChild("DeleteOK"));
    Frames(12);
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Dan", "Bob", "Cid", "Eve"}));

    // A name still listed is found by its name: Bob is selected, then Cid deleted.
    ASSERT_EQ(Top(), "Profiles");
    dialog->HighlightSlot(1);
    Click(dialog->FindChild("Select"));
    Frames(12);
    EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), "Bob");
    EXPECT_EQ(InMenu<CLabel>("Scene.ActiveName")->GetText(), "Bob");
    dialog->Show(Menu(), 0.0f);
    Frames(2);
    dialog->HighlightSlot(2);
    Click(dialog->FindChild("Delete"));
    Frames(12);
    Click(InDialogs<CDialog>("DeleteQuestion")->FindChild("DeleteOK"));
    Frames(12);
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Dan", "Bob", "Eve"}));
    // The list fits again and shows the manager's list.
    EXPECT_EQ(SlotText(0), "Dan");
    EXPECT_EQ(SlotText(1), "Bob");
    EXPECT_EQ(SlotText(2), "Eve");
    EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), "Bob");
}

TEST_F(ProfileDialogsTest, DeleteAndSelectWithoutAHighlightAskForOneAndDeletingTheLastProfileAsksForANewOne)
{
    StartWith({"Ann"});
    auto dialog = Profiles_();
    dialog->Show(Menu(), 0.0f);
    Frames(2);
    dialog->HighlightSlot(-1);
    for (const char* button : {"Delete", "Select"}) {
        SCOPED_TRACE(button);
        Click(dialog->FindChild(button));
        Frames(12);
        EXPECT_EQ(Top(), "NoneSelected");
        Press(kEnter);
        Frames(12);
        EXPECT_EQ(Top(), "Profiles");
    }
    Click(dialog->FindChild("Slot0"));
    Click(dialog->FindChild("Delete"));
    Frames(12);
    Click(InDialogs<CDialog>("DeleteQuestion")->FindChild("DeleteOK"));
    Frames(12);
    EXPECT_TRUE(ProfileNames().empty());
    // The deletion is written on the save's job.
    project->WaitForSaveJob();
    EXPECT_FALSE(InFolder("Profile_01.prf"));
    EXPECT_EQ(Top(), "NewProfile");
    EXPECT_FALSE(CastByClassDescriptor<CWidget>(NewProfile()->FindChild("NewCancel"))->IsEnabled());
}

// The players' list tells the font report every text its labels may show: the characters a name is typed
// from, and the game's text for a player whose file has lost her name, in each label's font.
TEST_F(ProfileDialogsTest, TheListsFontUsageHoldsTheTextOfADamagedPlayersName)
{
    StartWith({"Ann"});
    auto dialog = Profiles_();
    ASSERT_TRUE(dialog);
    std::vector<FontUsageRecord> records;
    dialog->CollectFontUsage(records);
    auto slot = CastByClassDescriptor<CLabel>(dialog->FindChild("Slot0"));
    ASSERT_TRUE(slot);
    const FontUsageRecord damaged{slot->GetFontName(), "CORRUPTED_DATA"};
    EXPECT_NE(std::find(records.begin(), records.end(), damaged), records.end());
}

TEST_F(ProfileDialogsTest, TheNewProfileButtonReportsAFullList)
{
    StartWith({"Ann", "Bob", "Cid"});
    auto dialog = Profiles_();
    EXPECT_EQ(dialog->GetUsableSlotCount(), 3);
    dialog->Show(Menu(), 0.0f);
    Frames(2);
    Click(dialog->FindChild("New"));
    Frames(12);
    EXPECT_EQ(Top(), "ListFull");
    Press(kEnter);
    Frames(12);
    EXPECT_EQ(Top(), "Profiles");
    EXPECT_FALSE(dialog->CreateProfile("Dan"));
    EXPECT_EQ(ProfileNames().size(), 3u);
}

TEST_F(ProfileDialogsTest, CorruptedProfilesAreSetAsideReportedAndNeverDeleted)
{
    struct Case {
        std::vector<int> damaged;
        std::vector<std::string> reported;
        std::vector<std::string> left;
        std::string afterReport;
    };
    const Case cases[] = {
        {{}, {}, {"Ann", "Bob", "Cid"}, ""},
        {{1, 3}, {"Ann", "Cid"}, {"Bob"}, ""},
        // More damaged profiles than report labels: all are set aside, two are named, and the player is
        // asked for a new profile once the report has gone.
        {{1, 2, 3}, {"Ann", "Bob"}, {}, "NewProfile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged.size());
        StartWith({"Ann", "Bob", "Cid"}, c.damaged);
        if (HasFatalFailure())
            return;
        std::map<std::string, std::string> bytes;
        for (int place : c.damaged) {
            const std::string name = CProfileManager::GetProfileFileName(place);
            bytes[name] = TovikTest::ReadFile(ProfileFolder() + name);
        }
        // Every profile has played: a save of the first part and its backup, each a pack of its own.
        std::map<std::string, std::string> saves;
        for (int i = 0; i < Profiles()->GetProfileCount(); ++i) {
            auto profile = Profiles()->GetProfile(i);
            for (const std::string& base : {profile->GetSaveFileName(0), profile->GetBackupFileName(0)}) {
                ASSERT_FALSE(base.empty()) << profile->GetName();
                TovikTest::TempDir staging;
                TovikTest::WriteZullPack(staging.Path().string(), base,
                                         {{"state.bin", profile->GetName() + " played " + base}});
                saves[base + ".zul"] = TovikTest::ReadFile(staging.File(base + ".zul"));
                TovikTest::WriteFile(ProfileFolder() + base + ".zul", saves[base + ".zul"]);
            }
        }
        ASSERT_EQ(saves.size(), 6u);
        EXPECT_TRUE(InMenu<CActionLogic>("Scene.Check")->Execute());
        Frames(12);
        EXPECT_EQ(ProfileNames(), c.left);
        // The damaged files are kept, byte for byte, under names of their own.
        for (const auto& [name, content] : bytes) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(InFolder(name));
            ASSERT_TRUE(InFolder(name + ".damaged"));
            EXPECT_EQ(TovikTest::ReadFile(ProfileFolder() + name + ".damaged"), content);
        }
        // So are the saves, of the profiles set aside as of the others, under their own names.
        for (const auto& [name, content] : saves) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(InFolder(name));
            EXPECT_EQ(TovikTest::ReadFile(ProfileFolder() + name), content);
        }
        auto report = InDialogs<CInfoCorruptedProfilesDialog>("Corrupted");
        if (c.reported.empty()) {
            EXPECT_EQ(Top(), "");
        } else {
            ASSERT_EQ(Top(), "Corrupted");
            for (size_t i = 0; i < c.reported.size(); ++i)
                EXPECT_EQ(CastByClassDescriptor<CLabel>(report->FindChild("Corrupt" + std::to_string(i)))
                              ->GetText(),
                          c.reported[i]);
            Click(report->FindChild("CorruptedOK"));
            Frames(12);
            EXPECT_EQ(Top(), c.afterReport);
            if (c.afterReport == "NewProfile") {
                // The new player's saves take names of their own, so the kept ones are never overwritten.
                Type("Dan");
                Press(kEnter);
                Frames(12);
                auto dan = Profiles()->FindProfileByName("Dan");
                ASSERT_TRUE(dan);
                EXPECT_EQ(saves.count(dan->GetSaveFileName(0) + ".zul"), 0u);
                EXPECT_EQ(saves.count(dan->GetBackupFileName(0) + ".zul"), 0u);
            }
            // The report starts empty when it is shown again.
            EXPECT_EQ(report->GetNameCount(), 0);
        }
        // The profile dialog opens directly afterwards: the check has run.
        EXPECT_TRUE(Profiles_()->IsCheckDone());
        const std::string folder = ProfileFolder();
        TearDown();
        std::filesystem::remove_all(folder);
        SetUp();
    }
}

// A disk that is full for the profile files: every write of one fails, everything else is written.
class CProfileFilesDiskFull final : public IDurableFileLayer {
public:
    explicit CProfileFilesDiskFull(IDurableFileLayer& real) : m_real(real) {}
    int Create(const std::string& path) override
    {
        const int handle = m_real.Create(path);
        if (handle >= 0 && path.find("/Profile_") != std::string::npos)
            m_full.insert(handle);
        return handle;
    }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        return m_full.count(handle) == 0 && m_real.Write(handle, data, size);
    }
    bool Sync(int handle) override { return m_real.Sync(handle); }
    bool Close(int handle) override
    {
        m_full.erase(handle);
        return m_real.Close(handle);
    }
    bool Rename(const std::string& from, const std::string& to) override { return m_real.Rename(from, to); }
    bool Remove(const std::string& path) override { return m_real.Remove(path); }
    bool SyncFolder(const std::string& folder) override { return m_real.SyncFolder(folder); }

private:
    IDurableFileLayer& m_real;
    std::set<int> m_full;
};

// The game's starts over one player's folder as the game runs them: the project in a location of the
// story, the start-up check run as the screen after the splash runs it, and the splash's first-run
// question asked of the real condition.
class FirstRunTest : public ProfileDialogsTest {
protected:
    void Start()
    {
        StartGame(ProfileDialogs(), MenuChildren(), "{}", true);
        if (project)
            folder = ProfileFolder();
    }
    // The game ends (its way out saves, as when its window is closed; a kill leaves the folder as it is on
    // disk), the folder is changed as given, and the game starts again over it.
    void StartAgain(bool killed = false, const std::function<void()>& between = {})
    {
        auto end = [this] {
            log.reset();
            project->Shutdown(false);
            project.reset();
            engine.Stop();
        };
        if (killed)
            TovikTest::KeepFolderThrough(engine.Dir().File("data"), end);
        else
            end();
        if (between)
            between();
        Start();
    }
    bool AsksFirstRun() { return InMenu<CCondition>("Scene.FirstRun")->Check(); }
    void RunTheCheck()
    {
        EXPECT_TRUE(InMenu<CActionLogic>("Scene.Check")->Execute());
        Frames(12);
    }
    void GiveTheName(const std::string& name)
    {
        ASSERT_EQ(Top(), "NewProfile");
        Type(name);
        Press(kEnter);
        Frames(12);
    }
    // Changes the bytes of a file of the profile folder.
    void Change(const std::string& name, const std::function<void(std::string&)>& how)
    {
        const std::string path = folder + name;
        std::string bytes = TovikTest::ReadFile(path);
        ASSERT_FALSE(bytes.empty()) << path;
        how(bytes);
        TovikTest::WriteFile(path, bytes);
    }
    // The profile folder, also while the game is not running.
    std::string folder;
};

// Every way a start can find no profile the player can play ends at the name screen, a damaged player
// named first and kept aside; until a name is given no save has a slot and none makes a player of its
// own; the name given plays, and the next start goes on with it.
TEST_F(FirstRunTest, EveryStartWithNoPlayableProfileAsksForANameAndNoSaveMakesAPlayer)
{
    auto askedForAName = [this] {
        RunTheCheck();
        ASSERT_EQ(Top(), "NewProfile");
    };
    auto annPlays = [this] {
        RunTheCheck();
        ASSERT_NO_FATAL_FAILURE(GiveTheName("Ann"));
        ASSERT_EQ(ProfileNames(), std::vector<std::string>{"Ann"});
    };
    struct Case {
        const char* what;
        // What the player does in the first start, how it ends, and what happens to the folder then.
        std::function<void()> during;
        bool killed;
        std::function<void()> between;
        // The profile files cannot be written during the first start.
        bool diskFull;
        // The report's first name, when a report comes before the name screen.
        const char* reported;
        // The file kept aside under a ".damaged" name, with the bytes it had.
        const char* keptAside;
    };
    const Case cases[] = {
        {"a fresh folder", {}, true, [this] { std::filesystem::remove_all(folder); }, false, "", ""},
        {"the first start closed at the name screen", askedForAName, false, {}, false, "", ""},
        {"the first start killed at the name screen", askedForAName, true, {}, false, "", ""},
        {"a global profile of a finished first run and no profile",
         {},
         false,
         [this] {
             TovikTest::WriteFile(
                 folder + "GlobalProfile.prf",
                 "<root><First_Run>0</First_Run><Active_profile_index>-1</Active_profile_index>"
                 "<Profiles_count>0</Profiles_count></root>");
         },
         false,
         "",
         ""},
        {"a refused name",
         [this] {
             RunTheCheck();
             ASSERT_EQ(Top(), "NewProfile");
             NameBox()->SetText("  ");
             Click(NewProfile()->FindChild("NewOK"));
             Frames(12);
             ASSERT_EQ(Top(), "BadName");
             Press(kEnter);
             Frames(12);
             ASSERT_EQ(Top(), "NewProfile");
         },
         false,
         {},
         false,
         "",
         ""},
        {"the disk full for the profile when the name was given", annPlays, false,
         [this] { ASSERT_FALSE(std::filesystem::exists(folder + "Profile_01.prf")); }, true, "", ""},
        {"the only profile cut short, without its backup", annPlays, false,
         [this] {
             Change("Profile_01.prf", [](std::string& b) { b.resize(b.size() / 2); });
             std::filesystem::remove(folder + "Profile_01_bak.prf");
         },
         false, "Ann", "Profile_01.prf"},
        {"the only profile emptied, without its backup", annPlays, false,
         [this] {
             TovikTest::WriteFile(folder + "Profile_01.prf", "");
             std::filesystem::remove(folder + "Profile_01_bak.prf");
         },
         false, "CORRUPTED_PROFILE_NAME 1", "Profile_01.prf"},
        {"the only profile's check value wrong, without its backup", annPlays, false,
         [this] {
             Change("Profile_01.prf", [](std::string& b) { b[b.find("<Progress_SE>0") + 13] = '7'; });
             std::filesystem::remove(folder + "Profile_01_bak.prf");
         },
         false, "Ann", "Profile_01.prf"},
        {"the only profile's slot and backup damaged", annPlays, false,
         [this] {
             for (const char* pack : {"Save_01.zul", "Save_01_bak.zul"})
                 Change(pack, [](std::string& b) { b[b.size() / 2] ^= 0x5A; });
         },
         false, "Ann", "Profile_01.prf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProfileFilesDiskFull diskFull(GetDurableFileLayer());
        if (c.diskFull)
            SetDurableFileLayer(&diskFull);
        ASSERT_NO_FATAL_FAILURE(Start());
        if (c.during) {
            ASSERT_NO_FATAL_FAILURE(c.during());
        }
        std::string kept;
        ASSERT_NO_FATAL_FAILURE(StartAgain(c.killed, [&] {
            SetDurableFileLayer(nullptr);
            if (c.between)
                c.between();
            if (*c.keptAside)
                kept = TovikTest::ReadFile(folder + c.keptAside);
        }));

        EXPECT_TRUE(AsksFirstRun()) << "the splash would lead on to the menu without a player";
        RunTheCheck();
        if (*c.reported) {
            ASSERT_EQ(Top(), "Corrupted");
            auto report = InDialogs<CInfoCorruptedProfilesDialog>("Corrupted");
            EXPECT_EQ(CastByClassDescriptor<CLabel>(report->FindChild("Corrupt0"))->GetText(), c.reported);
            Press(kEnter);
            Frames(12);
        }
        ASSERT_EQ(Top(), "NewProfile");
        if (*c.keptAside) {
            EXPECT_FALSE(InFolder(c.keptAside));
            EXPECT_EQ(TovikTest::ReadFile(ProfileFolder() + c.keptAside + ".damaged"), kept);
        }
        // Nobody has given a name yet: a save has no slot, and makes no player.
        EXPECT_EQ(project->GetSaveName(0, false), "");
        project->WriteSave(false);
        EXPECT_EQ(ProfileNames(), std::vector<std::string>{});

        ASSERT_NO_FATAL_FAILURE(GiveTheName("Rowan"));
        EXPECT_EQ(Top(), "");
        EXPECT_EQ(ProfileNames(), std::vector<std::string>{"Rowan"});
        ASSERT_TRUE(Profiles()->GetCurrentProfile());
        EXPECT_NE(project->GetSaveName(0, false), "");
        ASSERT_NO_FATAL_FAILURE(StartAgain());
        EXPECT_FALSE(AsksFirstRun());
        ASSERT_TRUE(Profiles()->GetCurrentProfile());
        EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), "Rowan");
        RunTheCheck();
        EXPECT_EQ(Top(), "");

        TearDown();
        std::filesystem::remove_all(folder);
        SetUp();
    }
}

} // namespace ProfileCases
