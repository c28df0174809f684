// Tests of the Win32 stand-in layer's system services: string resources, the system-module table,
// accessibility records, command-line splitting, the single-instance lock and the crash handler.
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Win32Test {
namespace {

using namespace Tovik::Win32;

TEST(Win32StringResources, MissingStringsGiveNothingAndPresentOnesAreTruncated)
{
    // The buffer starts with an x, so the zero found after the failed load shows that a missing
    // string still writes an empty string.
    char16_t buffer[8] = {u'x'};
    EXPECT_EQ(LoadStringResource(4711, buffer, 8), 0);
    EXPECT_EQ(buffer[0], 0);
    AddStringResource(4712, u"Tovik title");
    // Eight units leave room for seven characters and the terminator. Of the eleven in "Tovik
    // title" the first seven are copied, and the result counts those without the terminator.
    EXPECT_EQ(LoadStringResource(4712, buffer, 8), 7);
    EXPECT_EQ(std::u16string(buffer), u"Tovik t");
    EXPECT_EQ(LoadStringResource(4712, nullptr, 8), 0);
}

TEST(Win32SystemModules, FunctionsAreFoundByModuleAndName)
{
    // The two modules are asked for in different letter cases, USER32.DLL here and Dwmapi.dll
    // below, and both have to be found.
    const HModule user32 = OpenSystemModule("USER32.DLL");
    ASSERT_NE(user32, nullptr);
    for (const char* name : {"SetProcessDPIAware", "CloseTouchInputHandle", "GetTouchInputInfo",
                             "IsTouchWindow", "RegisterTouchWindow", "UnregisterTouchWindow"})
        EXPECT_NE(FindSystemFunction(user32, name), nullptr) << name;
    // A function is found only through the module it belongs to: the same name gives a pointer
    // through dwmapi further down. A module outside the table gives a null handle.
    EXPECT_EQ(FindSystemFunction(user32, "DwmIsCompositionEnabled"), nullptr);
    EXPECT_EQ(OpenSystemModule("d3d9.dll"), nullptr);

    const HModule dwm = OpenSystemModule("Dwmapi.dll");
    ASSERT_NE(dwm, nullptr);
    auto query = reinterpret_cast<CompositionQueryProc>(FindSystemFunction(dwm, "DwmIsCompositionEnabled"));
    ASSERT_NE(query, nullptr);
    // Starting at 1 makes the later 0 meaningful, because only the called function can have
    // written it. Its return value of 0 is the usual success code.
    std::int32_t enabled = 1;
    EXPECT_EQ(query(&enabled), 0);
    EXPECT_EQ(enabled, 0);
    auto dpiAware = reinterpret_cast<SetDpiAwareProc>(FindSystemFunction(user32, "SetProcessDPIAware"));
    EXPECT_EQ(dpiAware(), 1);
}

TEST(Win32Accessibility, RecordsNeedTheirSizeAndKeepWhatWasWritten)
{
    // A fresh record already carries the right size, so it can be passed on without being filled
    // in first.
    StickyKeys sticky;
    ASSERT_TRUE(GetStickyKeys(sticky));
    StickyKeys changed = sticky;
    changed.flags &= ~(ACCESS_HOTKEY_ACTIVE | ACCESS_CONFIRM_HOTKEY);
    ASSERT_TRUE(SetStickyKeys(changed));
    // Reading into a second record shows that the change was stored by the layer and not just left
    // in the caller's own copy.
    StickyKeys read;
    ASSERT_TRUE(GetStickyKeys(read));
    EXPECT_EQ(read.flags, changed.flags);
    // The settings live outside the records, so the first ones are put back to keep this test from
    // changing what a later one reads.
    ASSERT_TRUE(SetStickyKeys(sticky));
    StickyKeys bad;
    // The record is 8 bytes long, so a stated size of 4 is refused, as the system call does with a
    // wrong size.
    bad.size = 4;
    EXPECT_FALSE(GetStickyKeys(bad));
    // These are the sizes of the Win32 records: two 32-bit fields for sticky and toggle keys, six
    // for filter keys. A field added to one of them would change its size and fail here.
    EXPECT_EQ(sizeof(StickyKeys), 8u);
    EXPECT_EQ(sizeof(ToggleKeys), 8u);
    EXPECT_EQ(sizeof(FilterKeys), 24u);
    FilterKeys filter;
    EXPECT_TRUE(GetFilterKeys(filter));
    ToggleKeys toggle;
    EXPECT_TRUE(GetToggleKeys(toggle));
}

TEST(Win32CommandLine, SplitsByBlanksQuotesAndBackslashes)
{
    struct Case {
        const char16_t* line;
        std::vector<std::u16string> words;
    };
    // Backslashes count only in front of a quote. In the fourth line two of them and a quote give
    // one backslash, and the quote opens a quoted part, so the blank stays inside the word. In the
    // fifth, one backslash makes the quote a plain character. In the path no quote follows, so
    // both backslashes stay.
    const Case cases[] = {
        {u"", {}},
        {u"  game.exe  ", {u"game.exe"}},
        {u"a \"b c\" d", {u"a", u"b c", u"d"}},
        {u"a\\\\\"b c\"", {u"a\\b c"}},
        {u"a\\\"b", {u"a\"b"}},
        {u"C:\\path\\x", {u"C:\\path\\x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.words);
    // A null line counts as an empty one and gives no words.
    EXPECT_TRUE(SplitCommandLine(nullptr).empty());
}

// A name of this process's own, so parallel test runs do not meet.
std::u16string UniqueMutexName()
{
    std::u16string name = u"TOVIK|test ";
    // The number has digits only, so widening each char by itself is enough. Process 4321 gets
    // "TOVIK|test 4321".
    for (char c : std::to_string(getpid()))
        name += static_cast<char16_t>(c);
    return name;
}

TEST(Win32NamedMutex, ASecondHolderIsToldTheNameExists)
{
    const std::u16string name = UniqueMutexName();
    HNamedMutex first = CreateNamedMutex(name.c_str(), true);
    ASSERT_NE(first, nullptr);
    // Both the first and a later holder get a handle, so the error code is what tells them apart.
    // It has to be read right after the creation, before another call can replace it.
    EXPECT_EQ(GetLastErrorCode(), ERROR_CODE_NONE);
    HNamedMutex second = CreateNamedMutex(name.c_str(), true);
    ASSERT_NE(second, nullptr); // the handle is given all the same
    EXPECT_EQ(GetLastErrorCode(), ERROR_CODE_ALREADY_EXISTS);
    // The second handle asked for ownership but never got it, so it has nothing to release.
    EXPECT_FALSE(ReleaseNamedMutex(second));
    CloseNamedMutex(second);
    // Releasing ownership keeps the name taken until the handle closes.
    EXPECT_TRUE(ReleaseNamedMutex(first));
    HNamedMutex third = CreateNamedMutex(name.c_str(), true);
    EXPECT_EQ(GetLastErrorCode(), ERROR_CODE_ALREADY_EXISTS);
    // Closing the third handle does not free the name, as the first is still open. Once that one
    // is closed too, the fourth creation finds the name unused.
    CloseNamedMutex(third);
    CloseNamedMutex(first);
    HNamedMutex fourth = CreateNamedMutex(name.c_str(), true);
    EXPECT_EQ(GetLastErrorCode(), ERROR_CODE_NONE);
    CloseNamedMutex(fourth);
}

TEST(Win32NamedMutex, ACrashedHolderFreesTheName)
{
    // The suffix keeps this name apart from the one in the test above, which may run in the same
    // process and so has the same number.
    const std::u16string name = UniqueMutexName() + u" crash";
    // Through this pipe the child reports that it holds the mutex. Without it the parent could try
    // the name before the child has taken it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        HNamedMutex held = CreateNamedMutex(name.c_str(), true);
        const char ok = held && GetLastErrorCode() == ERROR_CODE_NONE ? 'y' : 'n';
        // The child leaves with _exit, so it neither returns into the test runner nor flushes
        // output buffers copied from the parent.
        if (write(ready[1], &ok, 1) != 1)
            _exit(2);
        // The child keeps its handle open until it is killed. The loop is there because pause
        // returns after a handled signal.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for ever.
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    EXPECT_EQ(ok, 'y');
    HNamedMutex refused = CreateNamedMutex(name.c_str(), true);
    EXPECT_EQ(GetLastErrorCode(), ERROR_CODE_ALREADY_EXISTS);
    CloseNamedMutex(refused);
    // SIGKILL cannot be caught, so the child gets no chance to release or close anything itself.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child has really ended before the name is tried again. Without it the
    // next creation could still meet the old holder.
    waitpid(child, &status, 0);
    HNamedMutex taken = CreateNamedMutex(name.c_str(), true);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(GetLastErrorCode(), ERROR_CODE_NONE);
    CloseNamedMutex(taken);
}

TEST(Win32CrashHandlerDeathTest, AFatalSignalPrintsTheStackAndEndsByTheSignal)
{
    // In this style the test program is started anew for each death test, so the crashing code
    // runs in a fresh process and the handler is not installed in the one running the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Signal 11 is SIGSEGV. The process must end by the signal and not by an exit code, so the
    // handler may print but must not swallow the signal or exit by itself.
    EXPECT_EXIT(
        {
            InstallCrashHandler();
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "Fatal signal 11.*\nCall stack:\n  #00 ");
    EXPECT_EXIT(
        {
            InstallCrashHandler();
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "Call stack:");
}

TEST(Win32StackDump, WritesTheCallersStack)
{
    ::testing::internal::CaptureStderr();
    // Unlike the crash handler, this call returns. The given text becomes the heading line above
    // the stack. The check stops at the first frame's number, as what follows differs between
    // builds.
    WriteStackDump("Exception in frame");
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("Exception in frame\nCall stack:\n  #00 "), std::string::npos) << text;
}

TEST(Win32MessageBox, WithoutADisplayTheTextGoesToStandardError)
{
    // Both variables go, since either one could lead to a display. They stay unset for the rest of
    // the process.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ::testing::internal::CaptureStderr();
    const int result = ShowMessageBoxUtf8(nullptr, "Data corrupted.", "Error", BOX_ICON_ERROR);
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_NE(text.find("Error: Data corrupted."), std::string::npos) << text;
}

// A box shows each line of its text as it stands: a line wider than the screen is cut off at both ends.
TEST(Win32MessageBox, TheTextIsWrappedToLinesABoxShowsWhole)
{
    struct SCase {
        const char* what;
        std::string text;
        std::size_t columns;
        std::string wrapped;
    };
    // With 10 columns, "one two" takes 7 and " three" would make it 13, so the line ends there,
    // while "three four" fits exactly. The space at a break is dropped. The long path starts on a
    // new line and is cut into pieces of 16; its last piece has 14 characters, so " now" no longer
    // fits behind it.
    const SCase cases[] = {
        {"short", "Nothing to wrap.", 20, "Nothing to wrap."},
        {"at spaces", "one two three four five", 10, "one two\nthree four\nfive"},
        {"exactly full", "abcde fghij", 5, "abcde\nfghij"},
        {"its own breaks stay", "one two\nthree four five", 10, "one two\nthree four\nfive"},
        {"a word longer than a line", "see '/home/player/a-very-long-folder/profile.lock' now", 16,
         "see\n'/home/player/a-\nvery-long-folder\n/profile.lock'\nnow"},
        {"characters, not bytes", "Datenträger öffnen können", 12, "Datenträger\nöffnen\nkönnen"},
        {"empty", "", 10, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrapBoxText(c.text, c.columns), c.wrapped);
    }
}

// The box's text as its X core fonts draw it: the typographic quotes and dashes of German, French and
// English as plain ones, the narrow no-break space as the no-break space, and every letter of the three
// languages kept.
TEST(Win32MessageBox, TheBoxTextKeepsTheLettersAndGivesPlainQuotes)
{
    struct SCase {
        const char* what;
        const char* text;
        const char* drawn;
    };
    // The cut case holds the first two bytes of a three-byte character such as a typographic
    // quote, so the conversion must not read past the end. The byte E4 starts a three-byte
    // sequence, but the g behind it does not continue one. In both cases the bytes pass through
    // unchanged.
    const SCase cases[] = {
        {"German double quotes", "Wähle „Erneut versuchen“.", "Wähle \"Erneut versuchen\"."},
        {"German single quotes", "das ‚Wort‘", "das 'Wort'"},
        {"German letters", "ÄÖÜäöüß Datenträger", "ÄÖÜäöüß Datenträger"},
        {"French guillemets with no-break spaces", "« Réessayer »", "« Réessayer »"},
        {"French narrow no-break spaces", "« Quitter » !", "« Quitter » !"},
        {"French single guillemets", "‹ oui ›", "' oui '"},
        {"French letters", "àâçéèêëîïôùûüÿœæ ÇÉŒ", "àâçéèêëîïôùûüÿœæ ÇÉŒ"},
        {"English quotes and apostrophe", "“Try again”, don’t ‘quit’", "\"Try again\", don't 'quit'"},
        {"the reversed quotes", "‟a” ‛b’", "\"a\" 'b'"},
        {"primes", "5′ 3″ ‵a‶", "5' 3\" 'a\""},
        {"German dashes", "Seite 1–3 – fertig—so", "Seite 1-3 - fertig-so"},
        {"hyphens", "Lese‐ und Schreib‑Rechte, ‒ ―", "Lese- und Schreib-Rechte, - -"},
        {"plain quotes and ASCII", "say \"yes\" or 'no' (100%)", "say \"yes\" or 'no' (100%)"},
        {"the euro sign and Latin-2 letters, which the fonts draw", "10 € łęő", "10 € łęő"},
        {"cut UTF-8 at the end", "ab\xE2\x80", "ab\xE2\x80"},
        {"a byte that is no UTF-8", "Datentr\xE4ger", "Datentr\xE4ger"},
        {"empty", "", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BoxFontText(c.text), c.drawn);
    }
}

// The box's answers as a test gives them: the buttons' words and which was pressed.
TEST(Win32MessageBox, TheRetryBoxAnswersTheButtonPressed)
{
    std::vector<std::string> seen;
    int press = 0;
    // The answerer takes the place of the real box and returns the index of the pressed button. It
    // holds references to this test's locals, so it has to be removed before they go out of scope.
    SetMessageBoxAnswererForTests(
        [&](const std::string&, const std::string&, const std::vector<std::string>& words) {
            seen = words;
            return press;
        });
    EXPECT_EQ(ShowRetryCancelBoxUtf8(nullptr, "Saved?", "Game", BOX_ICON_ERROR, "Again", "Leave"),
              BOX_RESULT_RETRY);
    EXPECT_EQ(seen, (std::vector<std::string>{"Again", "Leave"}));
    press = 1;
    EXPECT_EQ(ShowRetryCancelBoxUtf8(nullptr, "Saved?", "Game", BOX_ICON_ERROR, "Again", "Leave"),
              BOX_RESULT_CANCEL);
    // Closing the box without a button, answered as -1, counts as cancel, the same as button 1.
    press = -1;
    EXPECT_EQ(ShowRetryCancelBoxUtf8(nullptr, "Saved?", "Game", BOX_ICON_ERROR, "Again", "Leave"),
              BOX_RESULT_CANCEL)
        << "closed without a button";
    // An answer of -3 is kept apart from closing the box: both the retry box and the plain message
    // box pass it on as their own result.
    press = -3;
    EXPECT_EQ(ShowRetryCancelBoxUtf8(nullptr, "Saved?", "Game", BOX_ICON_ERROR, "Again", "Leave"),
              BOX_RESULT_ENDED);
    EXPECT_EQ(ShowMessageBoxUtf8(nullptr, "Saved?", "Game", BOX_ICON_ERROR), BOX_RESULT_ENDED);
    SetMessageBoxAnswererForTests(nullptr);
}

// Text, title and buttons reach the box as its font draws them.
TEST(Win32MessageBox, TheBoxShowsItsWordsAsItsFontDrawsThem)
{
    std::string text, caption;
    std::vector<std::string> words;
    SetMessageBoxAnswererForTests([&](const std::string& shownText, const std::string& shownCaption,
                                      const std::vector<std::string>& shown) {
        text = shownText;
        caption = shownCaption;
        words = shown;
        // Index 1 is the second button, so the retry box below answers cancel. The plain box gets
        // the same 1 and still answers OK.
        return 1;
    });
    EXPECT_EQ(ShowRetryCancelBoxUtf8(nullptr, "Wähle „Erneut versuchen“.", "„Der Hüter“", BOX_ICON_ERROR,
                                     "„Erneut“", "‘Ohne’"),
              BOX_RESULT_CANCEL);
    EXPECT_EQ(text, "Wähle \"Erneut versuchen\".");
    EXPECT_EQ(caption, "\"Der Hüter\"");
    EXPECT_EQ(words, (std::vector<std::string>{"\"Erneut\"", "'Ohne'"}));
    EXPECT_EQ(ShowMessageBoxUtf8(nullptr, "« Oui »", "Jeu", BOX_ICON_ERROR), BOX_RESULT_OK);
    EXPECT_EQ(text, "« Oui »");
    SetMessageBoxAnswererForTests(nullptr);
}

// The real box, for the check in a real window (platform/systembox/box_text.py): the retry box with the
// words of TOVIK_TEST_BOX_TEXT, _CAPTION, _RETRY and _CANCEL, its answer printed. Never run by itself.
TEST(Win32MessageBox, DISABLED_ShowsTheBoxOfTheEnvironment)
{
    // An unset variable gives an empty string, because a std::string must not be built from a null
    // pointer.
    auto words = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    // The strings made by the helper live until the end of this whole statement, so their pointers
    // stay valid while the box is open.
    const int answer = ShowRetryCancelBoxUtf8(
        nullptr, words("TOVIK_TEST_BOX_TEXT").c_str(), words("TOVIK_TEST_BOX_CAPTION").c_str(),
        BOX_ICON_ERROR, words("TOVIK_TEST_BOX_RETRY").c_str(), words("TOVIK_TEST_BOX_CANCEL").c_str());
    std::printf("box answered %d\n", answer);
}

} // namespace
} // namespace Win32Test
