// What a forked child keeps of the process (a system box's child is one that never execs): not the folder
// lock, which it would hold on past the game, and not the game's handling of SIGTERM, which would let it
// ignore the signal; and the locale a box's child draws its text in.
#include "platform/folder_lock.h"
#include "platform/forked_children.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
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

// SDL's box child reads its locale from the environment (LC_ALL, LC_CTYPE, LANG). A game in a locale that is
// not UTF-8 has its box's child run in C.UTF-8, in which the box draws the UTF-8 text past its first letter
// outside ASCII; one in a UTF-8 locale keeps its own. Either way the game's environment is left as it was.
TEST(ForkedChildren, ABoxChildDrawsInAUtf8Locale)
{
    struct SCase {
        const char* what;
        const char* all;
        const char* ctype;
        const char* lang;
        const char* childAll;
    };
    const SCase cases[] = {
        {"no locale named: C", "", "", "", "C.UTF-8"},
        {"the C locale asked for", "C", "", "de_DE.UTF-8", "C.UTF-8"},
        {"a UTF-8 character type under a C language", "", "C.UTF-8", "C", ""},
        {"a UTF-8 language", "", "", "C.UTF-8", ""},
        {"a UTF-8 locale the machine lacks (the C locale then)", "xx_XX.UTF-8", "", "", "C.UTF-8"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        TovikTest::ScopedEnvironmentVariable all{"LC_ALL", c.all};
        TovikTest::ScopedEnvironmentVariable ctype{"LC_CTYPE", c.ctype};
        TovikTest::ScopedEnvironmentVariable lang{"LANG", c.lang};
        int seen[2];
        ASSERT_EQ(pipe(seen), 0);
        ASSERT_TRUE(BeginBoxInChild());
        const pid_t child = fork();
        if (child == 0) {
            close(seen[0]);
            const char* value = std::getenv("LC_ALL");
            const std::string told = value ? value : "(none)";
            _exit(write(seen[1], told.data(), told.size()) == ssize_t(told.size()) ? 0 : 2);
        }
        EndBoxInChild();
        ASSERT_GE(child, 0);
        close(seen[1]);
        std::string told;
        char piece[64];
        for (ssize_t got; (got = read(seen[0], piece, sizeof piece)) > 0;)
            told.append(piece, std::size_t(got));
        close(seen[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(told, c.childAll);
        EXPECT_STREQ(std::getenv("LC_ALL"), c.all) << "the game's own environment";
    }
}

} // namespace
