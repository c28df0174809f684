// Linked into every test binary (the object library tovik_test_user_folders): before any test runs, the
// process gets a runtime folder and a per-user data folder of its own (XDG_RUNTIME_DIR, XDG_DATA_HOME),
// removed when it ends. The game keeps its players' files in the data folder and its one-copy lock beside
// them, so test processes that start the game at the same moment neither refuse each other as a second
// copy nor share a profile; within one process the game keeps its single copy. A test
// that needs a data folder of its own still sets XDG_DATA_HOME for its length.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace {

class ProcessUserFolders {
public:
    ProcessUserFolders()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        std::random_device random;
        const fs::path base = fs::temp_directory_path(error);
        if (error) {
            std::fprintf(stderr, "tests: no temporary folder for the user folders: %s\n",
                         error.message().c_str());
            return;
        }
        for (int attempt = 0; attempt < 10 && m_root.empty(); ++attempt) {
            const fs::path root =
                base / ("tovik-user-" + std::to_string(random()) + std::to_string(random()));
            if (fs::create_directory(root, error))
                m_root = root;
        }
        if (m_root.empty()) {
            std::fprintf(stderr, "tests: cannot make the user folders under '%s'\n", base.string().c_str());
            return;
        }
        // The runtime folder is the user's alone, as the session's is.
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::replace, error);
        const fs::path runtime = m_root / "runtime";
        const fs::path data = m_root / "data";
        fs::create_directory(runtime, error);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace, error);
        fs::create_directory(data, error);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
    }
    ~ProcessUserFolders()
    {
        std::error_code error;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, error);
    }
    ProcessUserFolders(const ProcessUserFolders&) = delete;
    ProcessUserFolders& operator=(const ProcessUserFolders&) = delete;

private:
    std::filesystem::path m_root;
};

const ProcessUserFolders g_processUserFolders;

} // namespace
