// The one-copy lock of the player's folder, in both of its objects: the lock file beside the folder, and the
// folder that would hold it where no lock file can be made (a read-only place, a full disk). A second holder
// is refused by either, and the holder learns that a copy it refused is telling its player, until that copy
// ends.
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
    const std::string folder = data.File("player");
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
                      SLockPlace{"AFullDiskWithRoomMadeSince", kFull, kMade}),
    [](const testing::TestParamInfo<SLockPlace>& info) { return std::string(info.param.what); });

} // namespace
