// Folders the file system makes for "program_data:" paths (a save's folder, a file written outside the
// game) lie in the per-user data folder: run from an empty working folder, nothing appears there.
#include "filesystem/file_system.h"

#include "core/config.h"
#include "core/stream.h"
#include "filesystem/load_info.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovik;

TEST(ProgramDataFolders, AreMadeInThePerUserFolderAndNeverInTheWorkingFolder)
{
    TovikTest::TempDir data;
    TovikTest::TempDir work;
    TovikTest::ScopedDataHome home(data.Path().string());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work.Path());

    SFileSystemServices services;
    services.config = std::make_shared<CConfig>(work.File("no_config").c_str());
    services.loadInfo = std::make_shared<CLoadInfo>();
    CFileSystem files(services);
    EXPECT_TRUE(files.CreateFolder("program_data:Tovik demo team/LanternKeeper/CE/profile/"));
    EXPECT_TRUE(
        std::filesystem::is_directory(data.Path() / "Tovik demo team" / "LanternKeeper" / "CE" / "profile"));
    // A folder that already exists is no failure.
    EXPECT_TRUE(files.CreateFolder("program_data:Tovik demo team/LanternKeeper/CE/profile"));
    auto writer = files.OpenForWrite("note.txt", "program_data:Vantora/Game/notes", WRITE_OUTSIDE_GAME);
    ASSERT_TRUE(writer);
    writer.reset();
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "Vantora" / "Game" / "notes" / "note.txt"));

    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(work.Path()));
}
