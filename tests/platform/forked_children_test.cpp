// What a forked child keeps of the process (a system box's child is one that never execs): not the folder
// lock, which it would hold on past the game, and not the game's handling of SIGTERM, which would let it
// ignore the signal.
#include "platform/folder_lock.h"
#include "platform/forked_children.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Tovik;

TEST(ForkedChildren, KeepNeitherTheFolderLockNorTheGamesSigtermHandler)
{
    InstallEndRequestHandler();
    TovikTest::TempDir data;
    const std::string folder = data.File("player");
    CFolderLock held;
    ASSERT_EQ(held.Take(folder), CFolderLock::EResult::Taken);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        const char ok = 'y';
        if (write(ready[1], &ok, 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);

    held.Release();
    CFolderLock next;
    EXPECT_EQ(next.Take(folder), CFolderLock::EResult::Taken) << "the child holds the lock on";
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << "the child ignored SIGTERM: " << status;
    EXPECT_FALSE(IsEndRequested()) << "the signal was the child's alone";
}

} // namespace
