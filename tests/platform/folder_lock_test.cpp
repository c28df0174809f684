// The one-copy lock of the player's folder, in both of its objects: the folder's name and the lock file
// beside the folder, where one can be made (not in a read-only place, nor on a full disk, nor where the
// folder to hold it cannot be made). A second holder is refused, a holder of another folder beside it never
// is, a holder by the name alone takes its lock file once it can, and the holder learns that a copy it
// refused is telling its player, until that copy ends.
#include "platform/folder_lock.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tovik;

namespace {

struct SLockPlace {
    const char* what;
    // What keeps the first holder, and then the second, from making a lock file that is not there yet (a
    // read-only folder, a full disk): nothing, or the tests' stand-in for it.
    CFolderLock::ERefusedForTests first;
    CFolderLock::ERefusedForTests second;
    // The folder that holds the lock file is not there yet at the first holder's start (a first start: the
    // game's folder is made beside the lock file), nor the one above it.
    bool lockFilesFolderMissing = false;
};

class AFolderLock : public ::testing::TestWithParam<SLockPlace> {
protected:
    void TearDown() override { CFolderLock::SetRefusedForTests(CFolderLock::ERefusedForTests::kNothing); }
    // Takes the lock as the first holder, with what keeps it from making the lock file.
    void TakeFirst(CFolderLock& first)
    {
        CFolderLock::SetRefusedForTests(GetParam().first);
        ASSERT_EQ(first.Take(folder), CFolderLock::EResult::Taken);
        EXPECT_EQ(std::filesystem::exists(CFolderLock::LockFilePath(folder)),
                  GetParam().first == CFolderLock::ERefusedForTests::kNothing)
            << "a lock file is made only where it can be";
        CFolderLock::SetRefusedForTests(GetParam().second);
    }
    TovikTest::TempDir data;
    // The player's folder of a game, and of another game of the same maker beside it.
    const std::string folder =
        GetParam().lockFilesFolderMissing ? data.File("maker/game/player") : data.File("player");
    const std::string otherGames =
        GetParam().lockFilesFolderMissing ? data.File("maker/other/player") : data.File("other");
};

TEST_P(AFolderLock, RefusesASecondHolderUntilTheFirstLetsGo)
{
    CFolderLock first, second;
    ASSERT_NO_FATAL_FAILURE(TakeFirst(first));
    EXPECT_EQ(second.Take(folder), CFolderLock::EResult::HeldElsewhere);
    EXPECT_TRUE(first.IsHeld()) << "the refusal let the first holder go";
    first.Release();
    EXPECT_EQ(second.Take(folder), CFolderLock::EResult::Taken);
}

// A copy refused in another process (a double launch) marks the lock while it lives (while its box is up):
// the holder sees the mark, and no longer once that copy has ended.
TEST_P(AFolderLock, TellsTheHolderWhileACopyItRefusedLives)
{
    CFolderLock held;
    ASSERT_NO_FATAL_FAILURE(TakeFirst(held));
    EXPECT_FALSE(held.IsACopyRefused());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        CFolderLock second;
        const char answer = second.Take(folder) == CFolderLock::EResult::HeldElsewhere ? 'r' : 't';
        if (write(ready[1], &answer, 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'r') << "the second copy was let take the folder";
    EXPECT_TRUE(held.IsACopyRefused());
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(held.IsACopyRefused()) << "the refused copy has ended";
}

// A copy of another game, whose folder lies beside this one's (under the same maker's folder, or the same
// data folder), is no second copy: it is let run, in the same place, while the first holds its own.
TEST_P(AFolderLock, LetsAnotherFolderBesideItBeTaken)
{
    CFolderLock first, otherGame;
    ASSERT_NO_FATAL_FAILURE(TakeFirst(first));
    EXPECT_EQ(otherGame.Take(otherGames), CFolderLock::EResult::Taken);
    EXPECT_TRUE(first.IsHeld());
    CFolderLock second;
    EXPECT_EQ(second.Take(folder), CFolderLock::EResult::HeldElsewhere) << "nor does it let the first go";
}

// A holder whose lock file could not be made takes it once it can: a copy that its name does not reach (on
// another machine) meets it there.
TEST_P(AFolderLock, TakesItsLockFileOnceItCan)
{
    CFolderLock first;
    ASSERT_NO_FATAL_FAILURE(TakeFirst(first));
    const std::string lock = CFolderLock::LockFilePath(folder);
    const bool room = GetParam().second == CFolderLock::ERefusedForTests::kNothing;
    EXPECT_EQ(first.TakeLockFileOnceItCan(), room);
    EXPECT_EQ(std::filesystem::exists(lock), room);
    EXPECT_EQ(TovikTest::IsFileLockedExclusively(lock), room);
    EXPECT_EQ(first.WantsItsLockFile(), !room);
    first.Release();
    EXPECT_FALSE(TovikTest::IsFileLockedExclusively(lock));
}

constexpr CFolderLock::ERefusedForTests kMade = CFolderLock::ERefusedForTests::kNothing;
constexpr CFolderLock::ERefusedForTests kReadOnly = CFolderLock::ERefusedForTests::kCreating;
constexpr CFolderLock::ERefusedForTests kFull = CFolderLock::ERefusedForTests::kCreatingWithoutRoom;

INSTANTIATE_TEST_SUITE_P(
    Places, AFolderLock,
    ::testing::Values(SLockPlace{"TheLockFile", kMade, kMade},
                      SLockPlace{"AReadOnlyFolderWithoutALockFile", kReadOnly, kReadOnly},
                      SLockPlace{"AFullDiskWithoutALockFile", kFull, kFull},
                      // Room is made after the first holder has locked the folder:
                      // the second makes the lock file, and still meets the first.
                      SLockPlace{"AFullDiskWithRoomMadeSince", kFull, kMade},
                      // A first start: the folder to hold the lock file cannot be made either.
                      SLockPlace{"AReadOnlyPlaceWithoutTheLockFilesFolder", kReadOnly, kReadOnly, true},
                      SLockPlace{"AFullDiskWithoutTheLockFilesFolder", kFull, kFull, true},
                      // Room is made since: the second makes the folder and the lock file, and still meets
                      // the first.
                      SLockPlace{"AFullDiskWithTheLockFilesFolderMadeSince", kFull, kMade, true}),
    [](const testing::TestParamInfo<SLockPlace>& info) { return std::string(info.param.what); });

} // namespace
