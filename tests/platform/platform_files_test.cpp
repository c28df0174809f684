// Path forms, per-user folders, buffered and unbuffered files through FileHandle, and folder services.
#include "platform/folder_walk.h"
#include "platform/platform_files.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

using namespace Tovik;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The old value is copied into a string before the environment changes, because the pointer
    // from getenv may not outlast the change. A null value clears the variable, and the optional
    // keeps a variable that was set but empty apart from one that was not set.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts the earlier state back, unsetting the name if it had no value before. Objects for the
    // same name have to end in the reverse order of their making, which nested scopes give.
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// The result ends in a slash, so a relative name can be appended to it directly.
std::string ExeDir()
{
    return GetExecutableDirectory();
}

} // namespace

TEST(Paths, ExecutableNameAndFolder)
{
    // The kernel's link to the running program gives the expected path without help from the
    // functions under test.
    const std::string exe = fs::canonical("/proc/self/exe").string();
    EXPECT_EQ(GetExecutablePath(true), exe);
    EXPECT_EQ(GetExecutableBaseName(true), "tests_platform");
    // No four-character extension: nothing is cut.
    EXPECT_EQ(GetExecutableBaseName(false), "tests_platform");
    EXPECT_EQ(ExeDir(), fs::path(exe).parent_path().string() + "/");
}

TEST(Paths, FormsTable)
{
    ScopedEnv data("XDG_DATA_HOME", "/home/u/.data");
    const std::string exe = ExeDir();
    // The prefix with its colon is replaced by the data folder and a slash. A path that starts
    // with a slash, a backslash or a drive letter and colon stays as it is, and the rest is hung
    // on the program's folder, including the empty path and "program_data" without its colon.
    // Backslashes pass through unchanged.
    struct Case {
        const char* path;
        std::string expected;
    } cases[] = {
        {"program_data:", "/home/u/.data/"},
        {"program_data:a/b.txt", "/home/u/.data/a/b.txt"},
        {"program_data:Studio\\Game\\save.dat", "/home/u/.data/Studio\\Game\\save.dat"},
        {"C:\\x\\y.dat", "C:\\x\\y.dat"},
        {"d:", "d:"},
        {"/data/a.xml", "/data/a.xml"},
        {"data/a.xml", exe + "data/a.xml"},
        {"data\\a.xml", exe + "data\\a.xml"},
        {"\\data\\a.xml", "\\data\\a.xml"},
        {"prog", exe + "prog"},
        {"program_data", exe + "program_data"},
        {"", exe},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapProgramDataPath(c.path), c.expected) << c.path;
        // For all of these forms the two functions have to agree, so each row goes through both.
        EXPECT_EQ(ToAbsolutePath(c.path), c.expected) << c.path;
    }
}

TEST(Paths, NativeAndOsSeparators)
{
    // ToNativePath rewrites the string in place and its form uses backslashes; ToOsPath returns
    // its result and uses the forward slashes that Linux calls need.
    std::string path = "a/b\\c/d";
    ToNativePath(path);
    EXPECT_EQ(path, "a\\b\\c\\d");
    EXPECT_EQ(ToOsPath("a\\b/c\\d"), "a/b/c/d");
}

TEST(Paths, AppDataFolderFromXdgOrHome)
{
    // HOME is fixed for the whole test as the fallback. The inner objects end with their blocks,
    // so each case sets XDG_DATA_HOME afresh.
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(GetAppDataFolder(), "/home/someone/.local/share/");
    }
    {
        // The XDG base directory rules accept absolute paths only, so a relative value counts as
        // if the variable were not set.
        ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(GetAppDataFolder(), "/home/someone/.local/share/");
    }
    {
        // A value that already ends in a slash gets no second one.
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data/");
        EXPECT_EQ(GetAppDataFolder(), "/xdg/data/");
    }
    EXPECT_EQ(GetSpecialFolderPath(12345), "/");
}

TEST(Paths, DesktopAndDocumentsFromUserDirs)
{
    // An empty configuration folder keeps the user-dirs file of whoever runs the test out of the
    // results.
    TovikTest::TempDir config;
    ScopedEnv home("HOME", "/home/someone");
    ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().c_str());

    // Without a user-dirs file: the usual defaults under the home folder.
    EXPECT_EQ(GetDesktopFolder(), "/home/someone/Desktop/");
    EXPECT_EQ(GetDocumentsFolder(), "/home/someone/");

    // The file appears between two queries of the same process, so an answer kept from the first
    // query would fail below. $HOME at the start of a value becomes the HOME set above, giving
    // /home/someone/Schreibtisch/, while an absolute value is taken as written. The comment line
    // and the music entry must not disturb the two folders asked for.
    TovikTest::WriteFile(config.File("user-dirs.dirs"), "# written by xdg-user-dirs-update\n"
                                                        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                        "XDG_DOCUMENTS_DIR=\"/data/docs\"\n"
                                                        "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    EXPECT_EQ(GetDesktopFolder(), "/home/someone/Schreibtisch/");
    EXPECT_EQ(GetDocumentsFolder(), "/data/docs/");
}

TEST(FileHandle, EmptyHandleAnswers)
{
    // Without a file, queries and reads answer 0 or false, but Write answers -1, so a failed write
    // differs from one of zero bytes.
    FileHandle handle;
    char buffer[4];
    EXPECT_FALSE(handle.IsOpen());
    EXPECT_EQ(handle.Close(), 0);
    EXPECT_EQ(handle.GetSize(), 0);
    EXPECT_FALSE(handle.IsEof());
    EXPECT_FALSE(handle.Seek(0, FILE_SEEK_SET));
    EXPECT_EQ(handle.Tell(), 0);
    EXPECT_EQ(handle.Read(buffer, 4), 0);
    EXPECT_EQ(handle.Write("ab", 2), -1);
}

TEST(FileHandle, BufferedReadWriteSeekAndEof)
{
    TovikTest::TempDir dir;
    const std::string path = dir.File("data.bin");
    {
        FileHandle out(path.c_str(), FILE_MODE_WRITE, FILE_KIND_BUFFERED);
        ASSERT_TRUE(out.IsOpen());
        EXPECT_EQ(out.Write("hello", 5), 5);
        EXPECT_EQ(out.Tell(), 5);
    } // the last copy closes the file
    {
        // Opened only after the first handle's scope has ended and its buffer has reached the
        // disk, so the append lands behind the five bytes of "hello".
        FileHandle append(path.c_str(), FILE_MODE_APPEND, FILE_KIND_BUFFERED_ALT);
        ASSERT_TRUE(append.IsOpen());
        EXPECT_EQ(append.Write(" world", 6), 6);
    }
    EXPECT_EQ(TovikTest::ReadFile(path), "hello world");

    FileHandle in;
    ASSERT_TRUE(in.Open(path.c_str(), FILE_MODE_READ, FILE_KIND_BUFFERED));
    EXPECT_EQ(in.GetMode(), FILE_MODE_READ);
    EXPECT_EQ(in.GetSize(), 11);
    EXPECT_EQ(in.Tell(), 0); // the size query leaves the position alone
    char buffer[32] = {};
    EXPECT_EQ(in.Read(buffer, 11), 11);
    EXPECT_EQ(std::string(buffer, 11), "hello world");
    EXPECT_FALSE(in.IsEof()); // exactly all bytes read: the end was not run into yet
    EXPECT_EQ(in.Read(buffer, 1), 0);
    EXPECT_TRUE(in.IsEof());
    // A successful seek clears the end state, so reading can go on from byte 6.
    EXPECT_TRUE(in.Seek(6, FILE_SEEK_SET));
    EXPECT_FALSE(in.IsEof());
    EXPECT_EQ(in.Read(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "world");
    // Offsets are added to the chosen origin: 11 - 5 = 6 from the end, then 6 - 1 = 5 from the
    // current position.
    EXPECT_TRUE(in.Seek(-5, FILE_SEEK_END));
    EXPECT_EQ(in.Tell(), 6);
    EXPECT_TRUE(in.Seek(-1, FILE_SEEK_CUR));
    EXPECT_EQ(in.Tell(), 5);
    // Before the start: refused, position kept. An unknown origin is refused too.
    EXPECT_FALSE(in.Seek(-100, FILE_SEEK_SET));
    EXPECT_EQ(in.Tell(), 5);
    EXPECT_FALSE(in.Seek(0, 7));

    // Copies share the file; Close keeps the object in the handle.
    FileHandle copy = in;
    // The position is shared too: the 5 reached through the first handle shows in the copy.
    EXPECT_EQ(copy.Tell(), 5);
    EXPECT_EQ(in.Close(), 0);
    // IsOpen on a handle tells that it holds a file object, not that the file can still be read.
    // After Close it stays true, while a read through the copy yields 0 bytes.
    EXPECT_TRUE(in.IsOpen());
    EXPECT_EQ(copy.Read(buffer, 1), 0);
}

TEST(FileHandle, BufferedCharactersThroughTheInterface)
{
    TovikTest::TempDir dir;
    const std::string path = dir.File("c.bin");
    FileBufferedStdC out;
    ASSERT_TRUE(out.Open(path, FILE_MODE_WRITE));
    // Only the low byte counts: 0x1FF & 0xFF = 0xFF, and here that byte is also the return value.
    EXPECT_EQ(out.PutChar(0x1FF), 0xFF);
    EXPECT_EQ(out.Close(), 0);
    EXPECT_EQ(out.Close(), 0);

    FileBufferedStdC in;
    ASSERT_TRUE(in.Open(path, FILE_MODE_READ));
    // The byte 0xFF has to come back as 255. Sign-extended it would be -1 and look like the end of
    // the file that the next call reports.
    EXPECT_EQ(in.GetChar(), 255);
    EXPECT_EQ(in.GetChar(), -1);
    EXPECT_TRUE(in.IsEof());
}

TEST(FileHandle, UnbufferedFiles)
{
    TovikTest::TempDir dir;
    const std::string path = dir.File("u.bin");

    // Modes 1 and 2 need an existing file.
    FileHandle missing;
    EXPECT_FALSE(missing.Open(path.c_str(), FILE_MODE_WRITE, FILE_KIND_UNBUFFERED));
    EXPECT_FALSE(missing.Open(path.c_str(), FILE_MODE_APPEND, FILE_KIND_UNBUFFERED));
    EXPECT_FALSE(missing.IsOpen());

    TovikTest::WriteFile(path, std::string("abc\xFF", 4));
    {
        // Write mode neither empties the file nor starts anywhere but at 0.
        FileHandle out(path.c_str(), FILE_MODE_WRITE, FILE_KIND_UNBUFFERED);
        ASSERT_TRUE(out.IsOpen());
        EXPECT_EQ(out.Write("X", 1), 1);
    }
    {
        FileHandle append(path.c_str(), FILE_MODE_APPEND, FILE_KIND_UNBUFFERED);
        ASSERT_TRUE(append.IsOpen());
        EXPECT_EQ(append.Write("Z", 1), 1);
    }
    // X replaced the a at offset 0 without shortening the file, and Z went behind the fourth byte,
    // so four bytes became five.
    EXPECT_EQ(TovikTest::ReadFile(path), std::string("Xbc\xFFZ", 5));

    FileUnbufferedStdC in;
    ASSERT_TRUE(in.Open(path, FILE_MODE_READ));
    EXPECT_EQ(in.GetSize(), 5);
    EXPECT_EQ(in.Tell(), 0);
    EXPECT_FALSE(in.IsEof());
    char buffer[8] = {};
    EXPECT_EQ(in.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "Xbc");
    EXPECT_EQ(in.GetChar(), 255);
    EXPECT_EQ(in.GetChar(), 'Z');
    // Here the end is reached as soon as the position equals the size, 5 of 5, with no failed read
    // needed. The buffered kind reports it only after a read has come up short.
    EXPECT_TRUE(in.IsEof());
    EXPECT_EQ(in.GetChar(), -1);
    // A refused seek leaves both the file and its position as they were, as the Tell after it
    // shows.
    EXPECT_FALSE(in.Seek(-1, FILE_SEEK_SET));
    EXPECT_EQ(in.Tell(), 5);
    EXPECT_TRUE(in.Seek(1, FILE_SEEK_SET));
    EXPECT_FALSE(in.IsEof());
    EXPECT_EQ(in.Tell(), 1);
    in.Close();
    EXPECT_EQ(in.GetChar(), -1);

    FileUnbufferedStdC writer;
    ASSERT_TRUE(writer.Open(path, FILE_MODE_WRITE));
    EXPECT_EQ(writer.PutChar(0x141), 0x141); // the low byte is written, the value passed in comes back
    writer.Close();
    // 0x141 & 0xFF = 0x41, the letter A.
    EXPECT_EQ(TovikTest::ReadFile(path)[0], 'A');
}

TEST(FileHandle, RefusedOpensKeepTheOpenFile)
{
    TovikTest::TempDir dir;
    const std::string path = dir.File("keep.txt");
    TovikTest::WriteFile(path, "keep");
    FileHandle handle(path.c_str(), FILE_MODE_READ, FILE_KIND_BUFFERED);
    ASSERT_TRUE(handle.IsOpen());

    // One handle is used for all rows and read only after the last, so a single refused Open that
    // dropped or replaced its file would show at the end. The rows cover unknown kinds, an unknown
    // mode, missing files and folders, and folders given as files.
    struct Case {
        std::string path;
        int mode, kind;
    } refused[] = {
        {path, FILE_MODE_READ, 3},
        {path, FILE_MODE_READ, -1},
        {path, 5, FILE_KIND_BUFFERED},
        {path, 5, FILE_KIND_UNBUFFERED},
        {dir.File("missing.txt"), FILE_MODE_READ, FILE_KIND_BUFFERED},
        {dir.File("missing.txt"), FILE_MODE_READ, FILE_KIND_UNBUFFERED},
        {dir.File("no/such/folder.txt"), FILE_MODE_WRITE, FILE_KIND_BUFFERED},
        {dir.Path().string(), FILE_MODE_READ, FILE_KIND_BUFFERED}, // a folder is not a file
        {dir.Path().string(), FILE_MODE_READ, FILE_KIND_UNBUFFERED},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(handle.Open(c.path.c_str(), c.mode, c.kind)) << c.path << " " << c.mode << " " << c.kind;

    EXPECT_EQ(handle.GetKind(), FILE_KIND_BUFFERED);
    char buffer[4];
    // Getting "keep" from its first byte shows that the position did not move either.
    EXPECT_EQ(handle.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "keep");
}

TEST(FileHandle, ProgramDataAndBackslashPaths)
{
    TovikTest::TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", dir.Path().c_str());
    // Opening for writing makes the file but not the folders above it, so these have to exist
    // first. The backslash in the name has to split it into two levels.
    CreateDirectoryRecursive(dir.File("Studio\\Game"));
    {
        FileHandle out("program_data:Studio\\Game\\save.dat", FILE_MODE_WRITE, FILE_KIND_BUFFERED);
        ASSERT_TRUE(out.IsOpen());
        out.Write("s", 1);
    }
    EXPECT_EQ(TovikTest::ReadFile(dir.File("Studio/Game/save.dat")), "s");
}

TEST(Folders, CreateWithParentsAndTrailingSeparator)
{
    TovikTest::TempDir dir;
    fs::create_directory(dir.Path() / "a");
    // Only a exists so far. The rest mixes both separators and ends in one, and still has to give
    // just the levels b and c.
    EXPECT_TRUE(CreateDirectoryRecursive(dir.File("a") + "\\b/c\\"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a" / "b" / "c"));
    EXPECT_TRUE(CreateDirectoryRecursive(dir.File("a/b/c"))); // already there: nothing happens
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a" / "b" / "c"));
    EXPECT_FALSE(CreateDirectoryRecursive(""));
}

// A folder that cannot be made answers false with the reason of the first making that failed: a plain file
// where it, or a folder above it, should be.
TEST(Folders, CreateTellsWhyAFolderCannotBeMade)
{
    TovikTest::TempDir dir;
    TovikTest::WriteFile(dir.File("file"), "f");
    for (const char* folder : {"file", "file/below", "file/below/further"}) {
        SCOPED_TRACE(folder);
        // Cleared for each row, so a value left by the row before cannot satisfy the check.
        errno = 0;
        EXPECT_FALSE(CreateDirectoryRecursive(dir.File(folder)));
        // For a plain file at the path itself mkdir reports EEXIST, yet ENOTDIR is expected here
        // as for the two paths below it, so callers see one reason for all three.
        EXPECT_EQ(errno, ENOTDIR);
    }
}

TEST(Folders, DeleteTreeLeavesDotFoldersAndDoesNotFollowLinks)
{
    TovikTest::TempDir dir;
    TovikTest::TempDir outside;
    TovikTest::WriteFile(outside.File("precious.txt"), "p");
    const fs::path root = dir.Path() / "root";
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / ".svn");
    TovikTest::WriteFile((root / "x.txt").string(), "x");
    TovikTest::WriteFile((root / ".hidden").string(), "h");
    TovikTest::WriteFile((root / "sub" / "y.txt").string(), "y");
    TovikTest::WriteFile((root / "sub" / "deeper" / "z.txt").string(), "z");
    TovikTest::WriteFile((root / ".svn" / "entries").string(), "e");
    // The link leads out of the tree. A deletion that followed it would take precious.txt along.
    fs::create_directory_symlink(outside.Path(), root / "link");

    // True asks for the root itself to go as well, which works only if it ends up empty. A dot
    // name spares a folder and its contents, but not a file such as .hidden.
    DeleteDirectoryTree(root.string(), true);
    EXPECT_FALSE(fs::exists(root / "x.txt"));
    EXPECT_FALSE(fs::exists(root / ".hidden"));
    EXPECT_FALSE(fs::exists(root / "sub"));
    // symlink_status looks at the link itself; exists alone would follow it and answer false for a
    // link left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "link")));
    EXPECT_TRUE(fs::exists(root / ".svn" / "entries"));
    EXPECT_TRUE(fs::exists(root)); // .svn was left, so the folder stays
    EXPECT_TRUE(fs::exists(outside.File("precious.txt")));

    // With the dot folder out of the way nothing has to be spared, so the next call can leave the
    // root empty.
    fs::remove_all(root / ".svn");
    TovikTest::WriteFile((root / "again.txt").string(), "a");
    DeleteDirectoryTree(root.string(), false); // empties the folder only
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(fs::is_empty(root));
    DeleteDirectoryTree(root.string(), true);
    EXPECT_FALSE(fs::exists(root));
    DeleteDirectoryTree(root.string(), true); // missing: quietly nothing
}

// The walk tells folders from files by the listing and gives each regular file its size; links count as
// what they name when that is a regular file, and are never folders, so walks do not loop through them.
TEST(Folders, WalkListsKindsAndSizesOfOneLevel)
{
    TovikTest::TempDir dir;
    const fs::path root = dir.Path() / "root";
    fs::create_directories(root / "sub" / "deeper");
    TovikTest::WriteFile((root / "five.txt").string(), "12345");
    TovikTest::WriteFile((root / "empty.txt").string(), "");
    TovikTest::WriteFile((root / ".hidden").string(), "hh");
    TovikTest::WriteFile((root / "sub" / "inner.txt").string(), "inner");
    fs::create_symlink(root / "five.txt", root / "file_link");
    fs::create_directory_symlink(root / "sub", root / "folder_link");
    fs::create_symlink(root / "gone.txt", root / "dangling");

    std::map<std::string, SFolderEntry> seen;
    CFolderWalk walk(root.string());
    SFolderEntry entry;
    while (walk.Next(entry)) {
        // A name given twice would overwrite its entry in the map and escape the count below, so
        // it is looked up before it is stored.
        EXPECT_EQ(seen.count(entry.name), 0u) << entry.name;
        seen[entry.name] = entry;
    }
    EXPECT_FALSE(walk.Next(entry)); // stays at its end

    const struct {
        const char* name;
        bool folder;
        std::uint64_t size;
    } cases[] = {{"five.txt", false, 5},  {"empty.txt", false, 0},   {".hidden", false, 2}, {"sub", true, 0},
                 {"file_link", false, 5}, {"folder_link", false, 0}, {"dangling", false, 0}};
    // Seven names: three files, one folder and three links. The equal count together with finding
    // each name leaves no room for an extra entry.
    EXPECT_EQ(seen.size(), std::size(cases)); // no ".", "..", nor anything of the deeper levels
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto it = seen.find(c.name);
        ASSERT_NE(it, seen.end());
        EXPECT_EQ(it->second.isFolder, c.folder);
        EXPECT_EQ(it->second.size, c.size);
    }

    // A missing folder and a plain file both act as a walk with no entries.
    CFolderWalk missing((root / "nothing").string());
    EXPECT_FALSE(missing.Next(entry));
    CFolderWalk onFile((root / "five.txt").string());
    EXPECT_FALSE(onFile.Next(entry));
}

TEST(Folders, RenameAndDeleteFiles)
{
    TovikTest::TempDir dir;
    const std::string from = dir.File("from.txt");
    TovikTest::WriteFile(from, "f");
    EXPECT_TRUE(RenamePath(from, dir.File("to.txt")));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(TovikTest::ReadFile(dir.File("to.txt")), "f");
    EXPECT_FALSE(RenamePath(from, dir.File("other.txt")));

    // On Linux a backslash is an ordinary character of a file name, so without conversion this
    // would name another file and to.txt would stay.
    DeleteFileAt(dir.Path().string() + "\\to.txt");
    EXPECT_FALSE(fs::exists(dir.File("to.txt")));
    DeleteFileAt(dir.File("to.txt")); // missing: nothing happens
}

TEST(Folders, TemporaryFoldersAreNewAndTheUsersAlone)
{
    TovikTest::TempDir dir;
    // The new folders go under the test's own folder, so their parent is known.
    ScopedEnv tmp("TMPDIR", dir.Path().c_str());
    const std::string first = CreateTemporaryFolder("bench-");
    const std::string second = CreateTemporaryFolder("bench-");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    for (const std::string& made : {first, second}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(fs::path(made).parent_path(), dir.Path());
        EXPECT_EQ(fs::path(made).filename().string().rfind("bench-", 0), 0u);
        EXPECT_TRUE(fs::is_directory(made));
        // owner_all is 0700: the user may read, write and enter, and group and others get nothing.
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    EXPECT_EQ(CreateTemporaryFolder("a/b-"), "") << "a prefix naming another folder";
    // Ends before the first TMPDIR object, so the variable goes back to the test's folder and then
    // to its outer value.
    ScopedEnv missing("TMPDIR", dir.File("missing").c_str());
    EXPECT_EQ(CreateTemporaryFolder("bench-"), "") << "a temporary folder that does not exist";
}
