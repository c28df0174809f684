// The demo's players' list against a kill at each file event: a player chosen there is written at once, so
// that a kill at the menu keeps her as the current one; a player deleted there is one unit, which a kill at
// any of its file events leaves before (she is listed, whole) or after (nothing of hers is listed, and what
// is left of her goes at the next start); a player made there is one unit with the choice of her. Neither
// waits for the disk nor writes a file on the game's thread. And a player is herself: nothing held for a
// deleted player (a failed unit, a deletion not carried out) reaches one made after her, of another name or
// of hers.
#include "demo_fixture.h"
#include "file_events.h"

#include "logic/conditions/profile_conditions.h"
#include "platform/win32/win32_system.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/save.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace DemoPlayers {

using namespace Tovik;

// Counts the durable writes' calls made on the game's thread, passing every call on.
class CGameThreadCalls final : public FileEvents::CForwardingLayer {
public:
    explicit CGameThreadCalls(IDurableFileLayer& real) : CForwardingLayer(real) {}
    std::atomic<int> onGameThread{0};

private:
    bool Before(ECall) override
    {
        if (std::this_thread::get_id() == m_game)
            ++onGameThread;
        return true;
    }
    const std::thread::id m_game = std::this_thread::get_id();
};

// The name of a file of the folder state, without its folders.
std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Whether the folder state holds a file of that name.
bool Holds(const FileEvents::FolderState& state, const std::string& name)
{
    for (const auto& [path, bytes] : state)
        if (FileName(path) == name)
            return true;
    return false;
}

struct DemoPlayersTest : DemoTest::DemoFixture {
    // The place of the player in the players' list; -1 when she is not listed.
    int SlotOf(const std::string& name) const
    {
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        for (int i = 0; profiles && i < profiles->GetProfileCount(); ++i)
            if (profiles->GetProfile(i)->GetName() == name)
                return i;
        return -1;
    }
    // The player chosen in the players' list by her name (and the failure's box a full disk brings up with
    // the choice answered, when asked).
    void Choose(const std::string& name, bool answerTheBox = false)
    {
        const int slot = SlotOf(name);
        ASSERT_GE(slot, 0) << name;
        ASSERT_NO_FATAL_FAILURE(ChoosePlayer(slot, answerTheBox));
        ASSERT_EQ(CurrentPlayer(), name);
    }
    // The player marked in the players' list and deleted there, the question answered yes.
    void Delete(const std::string& name)
    {
        const int slot = SlotOf(name);
        ASSERT_GE(slot, 0) << name;
        Click(682 + 150, 200 + 40);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "Profiles");
        // The list opens with the current player marked; a click on a marked name would play as her.
        if (CurrentPlayer() != name) {
            Click(512, 220 + 70 * slot + 25);
            Play(0.2);
        }
        Click(522 + 110, 450 + 40); // Delete
        Play(0.5);
        ASSERT_EQ(TopDialog(), "DeleteQuestion");
        Click(282 + 110, 390 + 40); // Yes
        Play(0.5);
        ASSERT_EQ(SlotOf(name), -1) << "deleted";
    }
    // Mira opens the shed's door in a new game ("DoorOpened" earned) and goes back to the menu, her save
    // written.
    void EarnDoorOpenedAndGoToTheMenu()
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheShedDoorInANewGame());
        ASSERT_TRUE(Earned("DoorOpened"));
        Play(3.0);
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
        Project()->WaitForSaveJob();
    }
    // Frames until a call of the save's job waits on the held disk (its thread may start late on a busy
    // machine), a few seconds at most.
    void UntilTheJobWaits(FileEvents::CHeldDisk& held)
    {
        // A frame at a time, so that the game hands the job its unit, each waiting a while on the job's
        // thread.
        for (int frames = 0; frames < 300; ++frames) {
            if (held.AwaitJobWaiting(std::chrono::milliseconds(100)))
                return;
            Play(1.0 / 60);
        }
    }
    // The game started again on the folder as a kill left it, to the menu, and its start's writes landed.
    void RestartOn(const FileEvents::FolderState& state)
    {
        Close();
        FileEvents::WriteTree(userData.Path(), state);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        Project()->WaitForSaveJob();
        Play(0.2);
    }
};

// Ada made and playing, then Mira chosen in the list: killed at each file event after the choice, the game
// comes back with one of the two current, and with Mira once the choice's write is in place; both are listed
// whatever the kill. The choice writes nothing on the game's thread.
TEST_F(DemoPlayersTest, APlayerChosenIsKeptByAKillAtTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Project()->WaitForSaveJob();

    FileEvents::CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    CGameThreadCalls counted(kills);
    kills.TakeNow();
    {
        FileEvents::CLayerInUse inUse(counted);
        ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
        // No later save of the menu's: the choice itself is written.
        Project()->WaitForSaveJob();
    }
    kills.TakeNow();
    EXPECT_EQ(counted.onGameThread, 0) << "the choice was written on the game's thread";
    ASSERT_GE(kills.states.size(), 2u) << "the choice is written";

    int mira = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(RestartOn(kills.states[i]));
        EXPECT_GE(SlotOf("Ada"), 0);
        EXPECT_GE(SlotOf("Mira"), 0);
        const std::string current = CurrentPlayer();
        EXPECT_TRUE(current == "Ada" || current == "Mira") << current;
        mira += current == "Mira";
    }
    EXPECT_GE(mira, 1);
    EXPECT_EQ(CurrentPlayer(), "Mira") << "the whole choice";
}

// What else the save's job holds before Mira's deletion, and what the game's process does meanwhile.
struct SHeldDeletionCase {
    const char* name;
    // Her choice is held on the job before her deletion.
    bool choiceFirst;
    // A second project is made and dropped in the process (as a tool's reading of a project is): the
    // profile manager's writes and reads stay with the game's own save and keeper.
    bool projectMadeAndDropped;
};

const SHeldDeletionCase kHeldDeletionCases[] = {
    {"HerDeletionAlone", false, false},
    {"AfterHerChoiceWithAProjectMadeAndDropped", true, true},
};

class AHeldDeletion : public DemoPlayersTest, public ::testing::WithParamInterface<SHeldDeletionCase> {};

// Mira, with "DoorOpened" earned, deleted beside Ada while the save's job still holds her deletion, and a new
// player made at once under her name: the new Mira reads her files from what the save holds (her deletion),
// not from the old files still on disk, and starts afresh, also once the deletion and her files are written
// and after a restart; nothing is written on the game's thread.
TEST_P(AHeldDeletion, APlayerMadeUnderHerNameStartsAfresh)
{
    const SHeldDeletionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EarnDoorOpenedAndGoToTheMenu());
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Project()->WaitForSaveJob();

    {
        // (No story pack is written here: the held disk's pack is none of the folder's.)
        FileEvents::CHeldDisk held(GetDurableFileLayer(), userData.Path(), "none", false);
        FileEvents::CLayerInUse inUse(held);
        held.HoldTheJob();
        // The frames go on while the save's job is held, as the game's do.
        WaitForBackgroundWork(false);
        if (c.choiceFirst) {
            ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
        }
        if (c.projectMadeAndDropped)
            std::make_shared<CProject>().reset();
        ASSERT_NO_FATAL_FAILURE(Delete("Mira"));
        UntilTheJobWaits(held);
        ASSERT_TRUE(held.IsJobWaiting()) << "her deletion is held on the save's job";
        ASSERT_NO_FATAL_FAILURE(MakePlayer("Mira"));
        Play(0.5);
        EXPECT_FALSE(Earned("DoorOpened")) << "the deleted player's achievement, read from her old file";
        EXPECT_EQ(held.onGameThread, 0) << "a write on the game's thread";
        held.LetTheJobGo();
        WaitForBackgroundWork();
        Project()->WaitForSaveJob();
        EXPECT_FALSE(held.boundReached) << "the game's thread waited for the held job";
        EXPECT_EQ(held.onGameThread, 0) << "a write on the game's thread";
    }
    Play(0.5);
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    EXPECT_EQ(CurrentPlayer(), "Mira");
    EXPECT_FALSE(Earned("DoorOpened")) << "once the deletion is written";
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
    EXPECT_FALSE(Earned("DoorOpened")) << "after a restart";
}

INSTANTIATE_TEST_SUITE_P(WhatIsHeld, AHeldDeletion, ::testing::ValuesIn(kHeldDeletionCases),
                         [](const testing::TestParamInfo<SHeldDeletionCase>& info) {
                             return std::string(info.param.name);
                         });

// Who plays when Mira is deleted: Ada, or Mira herself (Ada then plays on).
class ADeletedPlayer : public DemoPlayersTest, public ::testing::WithParamInterface<bool> {};

// Mira, with a story saved and an achievement's progress, deleted in the players' list beside Ada: killed at
// each file event of the deletion, the next start lists her whole (her profile, her slot, her progress file)
// or not at all, and then nothing of hers is left in the folder once the start's writes landed; Ada is listed
// and her files untouched whatever the kill. The deletion writes nothing on the game's thread.
TEST_P(ADeletedPlayer, IsOneUnitThatAKillLeavesBeforeOrAfter)
{
    const bool miraPlays = GetParam();
    ASSERT_NO_FATAL_FAILURE(EarnDoorOpenedAndGoToTheMenu());
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> mira = profiles->FindProfileByName("Mira");
    ASSERT_TRUE(mira);
    const std::string slot = mira->GetSaveFileName(0) + ".zul";
    const std::string progress = CProject_Achievements::GetProgressFileName("Mira");
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Project()->WaitForSaveJob();
    if (miraPlays) {
        ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
        Project()->WaitForSaveJob();
    }
    const FileEvents::FolderState before = FileEvents::ReadTree(userData.Path());
    ASSERT_TRUE(Holds(before, slot));
    ASSERT_TRUE(Holds(before, progress));
    // Mira's own files by name: her profile file and its backup, her progress file and its backup, her slot.
    auto isMiras = [&](const std::string& name) {
        return name == "Profile_01.prf" || name == "Profile_01_bak.prf" || name == progress ||
               name == CProject_Achievements::GetProgressBackupFileName("Mira") ||
               name.rfind(mira->GetSaveFileName(0), 0) == 0 ||
               name == CProfileManager::GetProfileDeletionMarkName(1);
    };

    FileEvents::CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    CGameThreadCalls counted(kills);
    kills.TakeNow();
    {
        FileEvents::CLayerInUse inUse(counted);
        ASSERT_NO_FATAL_FAILURE(Delete("Mira"));
        Project()->WaitForSaveJob();
        Play(0.5);
        Project()->WaitForSaveJob();
    }
    kills.TakeNow();
    EXPECT_EQ(counted.onGameThread, 0) << "the deletion wrote on the game's thread";
    EXPECT_EQ(CurrentPlayer(), "Ada");
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    for (const auto& [path, bytes] : kills.states.back())
        EXPECT_FALSE(isMiras(FileName(path))) << path << " is left of the deleted player";
    ASSERT_GE(kills.states.size(), 4u) << "the deletion's file events";

    int whole = 0, gone = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(RestartOn(kills.states[i]));
        profiles = CProfileManager::GetInstance();
        ASSERT_GE(SlotOf("Ada"), 0) << "the other player";
        if (std::shared_ptr<IProfile> back = profiles->FindProfileByName("Mira")) {
            ++whole;
            EXPECT_EQ(back->GetSaveFileName(0) + ".zul", slot) << "her own slot";
            const FileEvents::FolderState now = FileEvents::ReadTree(userData.Path());
            EXPECT_TRUE(Holds(now, slot)) << "her story's save";
            EXPECT_TRUE(Holds(now, progress)) << "her achievements";
            ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
            EXPECT_TRUE(Earned("DoorOpened")) << "her achievement";
        } else {
            ++gone;
            EXPECT_EQ(profiles->GetProfileCount(), 1);
            for (const auto& [path, bytes] : FileEvents::ReadTree(userData.Path()))
                EXPECT_FALSE(isMiras(FileName(path))) << path << " is left of the deleted player";
        }
        EXPECT_TRUE(Holds(FileEvents::ReadTree(userData.Path()), "Profile_02.prf")) << "Ada's profile file";
    }
    RecordProperty("file_events", kills.events);
    RecordProperty("kills_whole", whole);
    RecordProperty("kills_gone", gone);
    EXPECT_GE(whole, 1) << "a kill before the commit";
    EXPECT_GE(gone, 2) << "a kill after it";
}

INSTANTIATE_TEST_SUITE_P(WhoPlays, ADeletedPlayer, ::testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SheHerself" : "AnotherPlayer");
                         });

// A player made in the players' list beside Mira and Ada, Ada playing: killed at each file event of the new
// player's writes, the game comes back with the list as it was and Ada chosen, or with Bo listed and chosen;
// never with Bo listed and another chosen. The new player writes nothing on the game's thread.
TEST_F(DemoPlayersTest, APlayerMadeIsOneUnitWithTheChoiceOfHer)
{
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Project()->WaitForSaveJob();
    ASSERT_EQ(CurrentPlayer(), "Ada");

    FileEvents::CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    CGameThreadCalls counted(kills);
    kills.TakeNow();
    {
        FileEvents::CLayerInUse inUse(counted);
        ASSERT_NO_FATAL_FAILURE(MakePlayer("Bo"));
        Project()->WaitForSaveJob();
    }
    kills.TakeNow();
    EXPECT_EQ(counted.onGameThread, 0) << "the new player was written on the game's thread";
    ASSERT_GE(kills.states.size(), 3u) << "the new player's file events";

    int before = 0, after = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(RestartOn(kills.states[i]));
        EXPECT_GE(SlotOf("Mira"), 0);
        EXPECT_GE(SlotOf("Ada"), 0);
        if (SlotOf("Bo") >= 0) {
            ++after;
            EXPECT_EQ(CurrentPlayer(), "Bo") << "listed and not chosen";
        } else {
            ++before;
            EXPECT_EQ(CurrentPlayer(), "Ada") << "the player chosen before her";
        }
    }
    RecordProperty("kills_before", before);
    RecordProperty("kills_after", after);
    EXPECT_GE(before, 1);
    EXPECT_GE(after, 1);
    EXPECT_EQ(CurrentPlayer(), "Bo") << "the whole write";
}

// Who is made after Mira's deletion, while her step's save is held: another player, or one of her name.
class AHeldStepOfADeletedPlayer : public DemoPlayersTest,
                                  public ::testing::WithParamInterface<const char*> {};

// Mira opens the shed door on a disk that holds the save's job, and the step's save is on the job when she
// goes to the menu and is deleted beside Ada; a new player is made at once. Let go, the disk is full: her
// step's unit fails, and so do the later ones. The new player reads none of Mira's files: her achievement
// is not his, his Start is a new game, before room is made, once it is made and after a restart; and the
// deleted player is listed no more.
TEST_P(AHeldStepOfADeletedPlayer, ReachesNoPlayerMadeAfterHer)
{
    const std::string made = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    Play(CSave::kProgressDelay + 1.0);
    Project()->WaitForSaveJob();

    // (No story pack ends the holding: the held disk's pack is none of the folder's.)
    FileEvents::CHeldDisk held(GetDurableFileLayer(), userData.Path(), "none", false);
    {
        FileEvents::CLayerInUse inUse(held);
        held.HoldTheJob();
        // The frames go on while the save's job is held, as the game's do.
        WaitForBackgroundWork(false);
        ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
        ASSERT_EQ(Door()->GetCurrentState(), "Open");
        ASSERT_TRUE(Earned("DoorOpened"));
        for (int frames = 0; Project()->IsStorySaveDue() && frames < 600; ++frames)
            Play(1.0 / 60);
        ASSERT_FALSE(Project()->IsStorySaveDue()) << "the step's save is taken";
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
        UntilTheJobWaits(held);
        ASSERT_TRUE(held.IsJobWaiting()) << "her step's save is held on the job";
        ASSERT_NO_FATAL_FAILURE(Delete("Mira"));
        ASSERT_NO_FATAL_FAILURE(MakePlayer(made));
        EXPECT_FALSE(Earned("DoorOpened")) << "read from the deleted player's held files";
        held.full = true;
        held.LetTheJobGo();
        WaitForBackgroundWork();
        Project()->WaitForSaveJob();
        Play(0.5);
        EXPECT_TRUE(Project()->GetSave().HasFailed()) << "the disk is full";
        EXPECT_FALSE(Earned("DoorOpened")) << "once her unit failed";
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
        EXPECT_NE(Door()->GetCurrentState(), "Open") << "the deleted player's story, before room is made";
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        held.full = false;
        Play(CSave::kRetryDelay + 1.0);
        Project()->WaitForSaveJob();
        EXPECT_FALSE(held.boundReached) << "the game's thread waited for the held job";
    }
    Play(0.5);
    EXPECT_FALSE(Project()->GetSave().HasFailed()) << "room is made";
    EXPECT_EQ(CurrentPlayer(), made);
    EXPECT_FALSE(Earned("DoorOpened")) << "once room is made";
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    EXPECT_EQ(SlotOf("Mira") >= 0, made == "Mira") << "the deleted player is listed again";
    ASSERT_NO_FATAL_FAILURE(Choose(made));
    EXPECT_FALSE(Earned("DoorOpened")) << "after a restart";
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    EXPECT_NE(Door()->GetCurrentState(), "Open") << "the deleted player's story, after a restart";
}

INSTANTIATE_TEST_SUITE_P(WhoIsMade, AHeldStepOfADeletedPlayer, ::testing::Values("Nova", "Mira"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param == std::string("Mira") ? "OfHerName"
                                                                                  : "AnotherName");
                         });

// What a disk refuses while `refusing`: the rename of a profile file to its deletion mark, the removal of
// one file (as a folder whose rights changed refuses them), the write of one file (the rename that puts it
// in place, as a full disk refuses its last block), or everything a read-only folder refuses.
struct SRefusal {
    enum EWhat { kTheCommit, kARemoval, kAWrite, kEverything } what;
    // The file whose removal or write is refused.
    const char* file;
};

class CRefusingDisk final : public FileEvents::CForwardingLayer {
public:
    CRefusingDisk(IDurableFileLayer& real, SRefusal refusal) : CForwardingLayer(real), m_refusal(refusal) {}
    std::atomic<bool> refusing{true};
    std::atomic<int> refused{0};

    int Create(const std::string& path) override
    {
        if (refusing && m_refusal.what == SRefusal::kEverything) {
            Refuse(EROFS);
            return -1;
        }
        return CForwardingLayer::Create(path);
    }
    bool Rename(const std::string& from, const std::string& to) override
    {
        if (refusing && m_refusal.what == SRefusal::kTheCommit &&
            to.find("_deleted.prf") != std::string::npos)
            return Refuse(EACCES);
        if (refusing && m_refusal.what == SRefusal::kAWrite && FileName(to) == m_refusal.file)
            return Refuse(ENOSPC);
        if (refusing && m_refusal.what == SRefusal::kEverything)
            return Refuse(EROFS);
        return CForwardingLayer::Rename(from, to);
    }
    bool Remove(const std::string& path) override
    {
        if (refusing && m_refusal.what == SRefusal::kARemoval && FileName(path) == m_refusal.file)
            return Refuse(EACCES);
        if (refusing && m_refusal.what == SRefusal::kEverything)
            return Refuse(EROFS);
        return CForwardingLayer::Remove(path);
    }

private:
    bool Before(ECall) override { return true; }
    bool Refuse(int error)
    {
        ++refused;
        errno = error;
        return false;
    }
    const SRefusal m_refusal;
};

// A deletion refused on the way: the rename that commits it, or the removal of her slot after the commit.
struct SRefusedDeletionCase {
    const char* name;
    SRefusal refusal;
};

const SRefusedDeletionCase kRefusedDeletionCases[] = {
    {"TheCommitRefused", {SRefusal::kTheCommit, ""}},
    {"ARemovalRefused", {SRefusal::kARemoval, "Save_01.zul"}},
};

class ARefusedDeletion : public DemoPlayersTest,
                         public ::testing::WithParamInterface<SRefusedDeletionCase> {};

// Mira, with her story saved, deleted beside Ada on a disk that refuses a step of her deletion; Nova is made
// before the deletion is tried again, and is told that nothing of hers was saved. Then the disk takes it:
// killed at each file event of the retries, every restart has Nova listed whole (her own file, her own
// number) and Ada too, and Mira whole or gone (gone in every state once the commit was made); once the
// retries are written nothing of Mira is left, and Nova's files are in place.
TEST_P(ARefusedDeletion, TakesNothingOfAPlayerMadeBeforeItsRetry)
{
    const SRefusedDeletionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EarnDoorOpenedAndGoToTheMenu());
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Project()->WaitForSaveJob();

    FileEvents::CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    CRefusingDisk refusing(kills, c.refusal);
    {
        FileEvents::CLayerInUse inUse(refusing);
        ASSERT_NO_FATAL_FAILURE(Delete("Mira"));
        Project()->WaitForSaveJob();
        Play(0.5);
        EXPECT_GT(refusing.refused, 0);
        EXPECT_TRUE(Project()->GetSave().HasFailed()) << "the deletion is not carried out";
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        ASSERT_NO_FATAL_FAILURE(MakePlayer("Nova"));
        Project()->WaitForSaveJob();
        Play(0.5);
        EXPECT_TRUE(Project()->GetSave().HasFailed()) << "the deletion is still refused";
        ASSERT_EQ(TopDialog(), "SaveFailed") << "Nova is told";
        EXPECT_EQ(DemoTest::FailureBoxText(*Project()), "SAVE_FAILED_READ_ONLY_NONE_KEPT")
            << "Nova has no save";
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        std::shared_ptr<IProfile> nova = CProfileManager::GetInstance()->FindProfileByName("Nova");
        ASSERT_TRUE(nova);
        EXPECT_NE(std::static_pointer_cast<CProfile>(nova)->GetFileNumber(), 1)
            << "the deleted player's number";
        kills.states.clear();
        kills.TakeNow();
        refusing.refusing = false;
        Play(CSave::kRetryDelay + 1.0);
        Project()->WaitForSaveJob();
        Play(0.5);
        Project()->WaitForSaveJob();
    }
    kills.TakeNow();
    EXPECT_FALSE(Project()->GetSave().HasFailed()) << "the retry";
    const bool committed = c.refusal.what != SRefusal::kTheCommit;
    ASSERT_GE(kills.states.size(), 2u) << "the retries' file events";

    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(RestartOn(kills.states[i]));
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        ASSERT_GE(SlotOf("Ada"), 0) << "the other player";
        std::shared_ptr<IProfile> nova = profiles->FindProfileByName("Nova");
        ASSERT_TRUE(nova) << "the player made before the retry";
        const int number = std::static_pointer_cast<CProfile>(nova)->GetFileNumber();
        EXPECT_NE(number, 1);
        CProfile inFile;
        ASSERT_TRUE(
            inFile.ReadFromTree(profiles->GetProfileFolder() + CProfileManager::GetProfileFileName(number)));
        EXPECT_EQ(inFile.GetName(), "Nova") << "her own file";
        if (committed) {
            EXPECT_EQ(SlotOf("Mira"), -1) << "the deleted player, after her commit";
        }
        if (SlotOf("Mira") < 0) {
            for (const auto& [path, bytes] : FileEvents::ReadTree(userData.Path()))
                EXPECT_NE(FileName(path), "Profile_01.prf") << "left of the deleted player";
        }
        ASSERT_NO_FATAL_FAILURE(Choose("Nova"));
        EXPECT_FALSE(Earned("DoorOpened"));
    }
    EXPECT_EQ(SlotOf("Mira"), -1) << "once the retries are written";
}

INSTANTIATE_TEST_SUITE_P(Refusals, ARefusedDeletion, ::testing::ValuesIn(kRefusedDeletionCases),
                         [](const testing::TestParamInfo<SRefusedDeletionCase>& info) {
                             return std::string(info.param.name);
                         });

// A new player on a full disk beside Mira, whose story is saved: her Start goes on from a new game, whose
// save fails and is kept; "a save exists" says so, as Start would go on from it, not "no save" as the disk
// would; and for Mira, deleted while the disk is full, no save of hers exists any more.
TEST_F(DemoPlayersTest, ASaveExistsAsTheKeeperHoldsItOnAFullDisk)
{
    ASSERT_NO_FATAL_FAILURE(EarnDoorOpenedAndGoToTheMenu());
    auto exists = std::make_shared<CSaveExistsCondition>();
    EXPECT_TRUE(exists->Evaluate()) << "Mira's saved story";
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse inUse(failing);
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    EXPECT_FALSE(exists->Evaluate()) << "Ada has no save";
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    EXPECT_GT(failing.refused, 0);
    ASSERT_TRUE(Project()->GetSave().HasKeptSave());
    EXPECT_EQ(DemoTest::SaveSlotFiles(userData.Path()), 2) << "only Mira's slot and its backup are on disk";
    EXPECT_TRUE(exists->Evaluate()) << "Ada's save, kept to be written";
    ASSERT_NO_FATAL_FAILURE(Choose("Mira", true));
    EXPECT_TRUE(exists->Evaluate()) << "Mira's saved story";
    ASSERT_NO_FATAL_FAILURE(Delete("Mira"));
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    ASSERT_NO_FATAL_FAILURE(Choose("Ada", true));
    EXPECT_TRUE(exists->Evaluate()) << "Ada's save, still kept";
}

// The disk a deleted player's name is given again on, before it takes her deletion: a slow one (the save's
// job still writes the unit before her deletion's), a full one, a read-only folder, or one that refuses the
// removal of her progress file.
struct SNameGivenAgainCase {
    const char* name;
    enum EDisk { kSlow, kFull, kReadOnly, kProgressRemovalRefused } disk;
};

const SNameGivenAgainCase kNameGivenAgainCases[] = {
    {"OnASlowDisk", SNameGivenAgainCase::kSlow},
    {"OnAFullDisk", SNameGivenAgainCase::kFull},
    {"InAReadOnlyFolder", SNameGivenAgainCase::kReadOnly},
    {"WithHerProgressFileNotRemoved", SNameGivenAgainCase::kProgressRemovalRefused},
};

class ANameGivenAgain : public DemoPlayersTest, public ::testing::WithParamInterface<SNameGivenAgainCase> {};

// Mira, with "DoorOpened" earned and written, chosen beside Ada and deleted by herself in the players' list,
// then made again under her name before the disk takes her deletion: the new Mira starts afresh. Her
// achievements page shows nothing earned before the disk takes it, once it has, at every restart a kill at
// one of its file events leaves (when she is listed), and after a restart.
TEST_P(ANameGivenAgain, StartsAfresh)
{
    const SNameGivenAgainCase& c = GetParam();
    const std::vector<bool> nothingEarned{false, false};
    const std::string progress = CProject_Achievements::GetProgressFileName("Mira");
    ASSERT_NO_FATAL_FAILURE(EarnDoorOpenedAndGoToTheMenu());
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Project()->WaitForSaveJob();

    FileEvents::CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    FileEvents::CHeldDisk held(kills, userData.Path(), "none", false);
    FileEvents::CFailingDisk full(kills, ENOSPC);
    CRefusingDisk refusing(kills, c.disk == SNameGivenAgainCase::kReadOnly
                                      ? SRefusal{SRefusal::kEverything, ""}
                                      : SRefusal{SRefusal::kARemoval, progress.c_str()});
    IDurableFileLayer& disk = c.disk == SNameGivenAgainCase::kSlow   ? static_cast<IDurableFileLayer&>(held)
                              : c.disk == SNameGivenAgainCase::kFull ? static_cast<IDurableFileLayer&>(full)
                                                                     : refusing;
    const bool slow = c.disk == SNameGivenAgainCase::kSlow;
    {
        FileEvents::CLayerInUse inUse(disk);
        if (slow) {
            held.HoldTheJob();
            // The frames go on while the save's job is held, as the game's do.
            WaitForBackgroundWork(false);
        }
        // Her choice is written before her deletion.
        ASSERT_NO_FATAL_FAILURE(Choose("Mira", true));
        if (slow) {
            UntilTheJobWaits(held);
            ASSERT_TRUE(held.IsJobWaiting()) << "her choice is held on the save's job";
        }
        ASSERT_NO_FATAL_FAILURE(Delete("Mira"));
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        ASSERT_NO_FATAL_FAILURE(MakePlayer("Mira"));
        Play(0.5);
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        EXPECT_FALSE(Earned("DoorOpened")) << "the deleted player's achievement, before the disk takes it";
        EXPECT_EQ(AchievementsListedAsEarned(), nothingEarned) << "before the disk takes her deletion";
        kills.states.clear();
        kills.TakeNow();
        held.LetTheJobGo();
        full.failing = false;
        refusing.refusing = false;
        WaitForBackgroundWork();
        Play(CSave::kRetryDelay + 1.0);
        Project()->WaitForSaveJob();
        Play(0.5);
        Project()->WaitForSaveJob();
        EXPECT_FALSE(held.boundReached) << "the game's thread waited for the held job";
    }
    kills.TakeNow();
    EXPECT_FALSE(Project()->GetSave().HasFailed()) << "the disk took it";
    EXPECT_FALSE(Earned("DoorOpened")) << "once the disk took her deletion";
    EXPECT_EQ(AchievementsListedAsEarned(), nothingEarned) << "once the disk took her deletion";
    ASSERT_GE(kills.states.size(), 2u) << "the file events of her deletion and of the new Mira";

    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(RestartOn(kills.states[i]));
        ASSERT_GE(SlotOf("Ada"), 0) << "the other player";
        std::shared_ptr<IProfile> mira = CProfileManager::GetInstance()->FindProfileByName("Mira");
        if (!mira)
            continue;
        ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
        // The deleted Mira, whole before her deletion's commit, has begun the story; the new one has not.
        const bool deleted = mira->IsGameStarted(0);
        EXPECT_EQ(Earned("DoorOpened"), deleted) << (deleted ? "the deleted Mira" : "the new Mira");
    }
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
    EXPECT_FALSE(Earned("DoorOpened")) << "after a restart";
    EXPECT_EQ(AchievementsListedAsEarned(), nothingEarned) << "after a restart";
}

INSTANTIATE_TEST_SUITE_P(Disks, ANameGivenAgain, ::testing::ValuesIn(kNameGivenAgainCases),
                         [](const testing::TestParamInfo<SNameGivenAgainCase>& info) {
                             return std::string(info.param.name);
                         });

// On a full disk Bea is made beside Mira and told, Mira is chosen again, and Bea deleted: nothing of Bea's
// was ever on disk, so Cid, made next, takes her number and save index. Cid is a new player all the same,
// told at her making that nothing of hers was saved, as Bea was.
TEST_F(DemoPlayersTest, APlayerMadeAfterADeletionOnAFullDiskIsToldAsAnyNewPlayer)
{
    Project()->WaitForSaveJob();
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse inUse(failing);
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Bea"));
    Play(1.0);
    ASSERT_EQ(TopDialog(), "SaveFailed") << "Bea is told";
    EXPECT_EQ(DemoTest::FailureBoxText(*Project()), "SAVE_FAILED_DISK_FULL_NONE_KEPT");
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    const int beasSaveIndex =
        std::static_pointer_cast<CProfile>(CProfileManager::GetInstance()->FindProfileByName("Bea"))
            ->GetSaveIndex();
    ASSERT_NO_FATAL_FAILURE(Choose("Mira", true));
    ASSERT_NO_FATAL_FAILURE(Delete("Bea"));
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    Project()->WaitForSaveJob();
    Play(0.5);
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Cid"));
    Play(1.0);
    std::shared_ptr<IProfile> cid = CProfileManager::GetInstance()->FindProfileByName("Cid");
    ASSERT_TRUE(cid);
    EXPECT_EQ(std::static_pointer_cast<CProfile>(cid)->GetSaveIndex(), beasSaveIndex)
        << "nothing of Bea's was on disk: her save index is free";
    EXPECT_TRUE(Project()->GetSave().HasFailed());
    ASSERT_EQ(TopDialog(), "SaveFailed") << "Cid is told at her making";
    EXPECT_EQ(DemoTest::FailureBoxText(*Project()), "SAVE_FAILED_DISK_FULL_NONE_KEPT");
}

// Which file of a new player's unit the disk refuses to put in place, and what ends the game before the
// write is tried again.
struct SRefusedNewPlayerCase {
    const char* name;
    const char* refused;
    // A quit whose system box is answered "Quit without saving"; else a kill.
    bool quit;
};

const SRefusedNewPlayerCase kRefusedNewPlayerCases[] = {
    {"TheGlobalProfileThenAKill", "GlobalProfile.prf", false},
    {"TheGlobalProfileThenAQuitWithoutSaving", "GlobalProfile.prf", true},
    {"AnotherPlayersFileThenAKill", "Profile_01.prf", false},
    {"HerOwnFileThenAKill", "Profile_03.prf", false},
    {"HerOwnFileThenAQuitWithoutSaving", "Profile_03.prf", true},
};

class ARefusedNewPlayer : public DemoPlayersTest,
                          public ::testing::WithParamInterface<SRefusedNewPlayerCase> {};

// Bo made in the players' list beside Mira and Ada, Ada playing, on a disk that refuses to put one of the
// unit's files in place: the game says it could not be saved; ended by a kill or by a quit without saving,
// the next start has Bo listed and chosen, or not listed and Ada chosen; never Bo listed and another chosen.
TEST_P(ARefusedNewPlayer, IsListedOnlyChosen)
{
    const SRefusedNewPlayerCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Project()->WaitForSaveJob();
    CRefusingDisk refusing(GetDurableFileLayer(), SRefusal{SRefusal::kAWrite, c.refused});
    std::optional<FileEvents::CLayerInUse> inUse(std::in_place, refusing);
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Bo"));
    Play(1.0);
    EXPECT_GT(refusing.refused, 0);
    EXPECT_TRUE(Project()->GetSave().HasFailed());
    ASSERT_EQ(TopDialog(), "SaveFailed") << "Bo is told";
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    if (c.quit) {
        // The quit's last try fails too, and its system box is answered "Quit without saving".
        Win32::SetMessageBoxAnswererForTests(
            [](const std::string&, const std::string&, const std::vector<std::string>&) { return 1; });
        Close();
        Win32::SetMessageBoxAnswererForTests(nullptr);
        const FileEvents::FolderState left = FileEvents::ReadTree(userData.Path());
        inUse.reset();
        FileEvents::WriteTree(userData.Path(), left);
    } else {
        TovikTest::KeepFolderThrough(userData.Path(), [this] { Close(); });
        inUse.reset();
    }
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    EXPECT_GE(SlotOf("Mira"), 0);
    EXPECT_GE(SlotOf("Ada"), 0);
    EXPECT_EQ(CurrentPlayer(), SlotOf("Bo") >= 0 ? "Bo" : "Ada") << "Bo listed: " << (SlotOf("Bo") >= 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, ARefusedNewPlayer, ::testing::ValuesIn(kRefusedNewPlayerCases),
                         [](const testing::TestParamInfo<SRefusedNewPlayerCase>& info) {
                             return std::string(info.param.name);
                         });
} // namespace DemoPlayers
