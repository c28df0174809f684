// The saved stages of the demo's story: kept under "demo-story/<build>/<stage>" beside the test binary,
// where <build> names the test binary and the demo's files by their sizes and times, so that a stage saved
// by another build is never loaded. A stage is written under a scratch name first and then renamed into
// place, so a reader sees either the whole stage or none.
#include "demo_story.h"

#include "platform/platform_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <system_error>

namespace DemoTest {

namespace {

namespace fs = std::filesystem;

void AddToStamp(std::uint64_t& hash, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 1099511628211ull;
    }
}

void AddFileToStamp(std::uint64_t& hash, const fs::path& path)
{
    std::error_code error;
    AddToStamp(hash, fs::file_size(path, error));
    AddToStamp(hash, std::uint64_t(fs::last_write_time(path, error).time_since_epoch().count()));
    for (char c : path.filename().string())
        AddToStamp(hash, std::uint64_t(static_cast<unsigned char>(c)));
}

// The folder of this build's stages: the test binary and every file of the demo's folder, by size and time.
fs::path BuildFolder()
{
    std::uint64_t hash = 1469598103934665603ull;
    AddFileToStamp(hash, fs::path(Tovik::GetExecutablePath(true)));
    const fs::path demo = fs::path(Tovik::GetExecutableDirectory()) / ".." / "demo";
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(demo, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory() && it->path().filename() == "CMakeFiles") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            AddFileToStamp(hash, it->path());
    }
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx", static_cast<unsigned long long>(hash));
    return fs::path(Tovik::GetExecutableDirectory()) / "demo-story" / name;
}

} // namespace

std::filesystem::path SavedStoryStage(const std::string& stage)
{
    const fs::path folder = BuildFolder() / stage;
    std::error_code error;
    return fs::is_directory(folder, error) ? folder : fs::path();
}

void SaveStoryStage(const std::string& stage, const std::filesystem::path& dataFolder)
{
    const fs::path build = BuildFolder();
    std::error_code error;
    // The stages of earlier builds are of no more use.
    for (const auto& entry : fs::directory_iterator(build.parent_path(), error))
        if (entry.path() != build)
            fs::remove_all(entry.path(), error);
    fs::create_directories(build, error);
    ASSERT_FALSE(error) << build << ": " << error.message();
    std::random_device random;
    const fs::path scratch = build / (stage + ".new-" + std::to_string(random()));
    fs::copy(dataFolder, scratch, fs::copy_options::recursive, error);
    ASSERT_FALSE(error) << "the stage " << stage << " was not copied: " << error.message();
    fs::rename(scratch, build / stage, error);
    // Renamed over nothing, or another test saved the same stage first: either way the stage is there.
    if (error)
        fs::remove_all(scratch, error);
    ASSERT_TRUE(fs::is_directory(build / stage)) << stage;
}

void CopyStoryStage(const std::filesystem::path& saved, const std::filesystem::path& dataFolder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dataFolder, error))
        fs::remove_all(entry.path(), error);
    fs::copy(saved, dataFolder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << "the saved stage " << saved << " was not copied: " << error.message();
}

} // namespace DemoTest
