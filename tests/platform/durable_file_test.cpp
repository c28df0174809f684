// Durable whole-file writes: the content lands, failures leave the old file, and a power cut after any
// call of a write leaves the old or the new file, never a mixture, under a strict model of what a disk
// keeps (file bytes only once synced, names only once their folder is synced).
#include "platform/durable_file.h"

#include "platform/platform_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace Tovik;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file system in memory that knows what would survive a power cut: an inode's bytes survive as they
// were at its last sync, a name as it was at its folder's last sync. Fails the call numbered `failAt`.
class CPowerCutLayer final : public IDurableFileLayer {
public:
    struct Inode {
        std::string live, kept;
    };

    CPowerCutLayer(const std::string& path, const std::string& oldContent)
    {
        m_inodes[1] = {oldContent, oldContent};
        m_liveNames[path] = 1;
        m_keptNames[path] = 1;
    }

    int calls = 0;
    int cutAfter = -1; // no call after this one reaches the disk
    int failAt = -1;   // this call answers false

    // What a restart finds under `path`, or "<none>".
    std::string Survivor(const std::string& path) const
    {
        const auto name = m_keptNames.find(path);
        return name == m_keptNames.end() ? "<none>" : m_inodes.at(name->second).kept;
    }

    int Create(const std::string& osPath) override
    {
        if (!Step())
            return -1;
        m_inodes[++m_lastInode] = {};
        m_liveNames[osPath] = m_lastInode;
        return m_lastInode;
    }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        if (!Step())
            return false;
        m_inodes[handle].live.append(static_cast<const char*>(data), size);
        return true;
    }
    bool Sync(int handle) override
    {
        if (!Step())
            return false;
        m_inodes[handle].kept = m_inodes[handle].live;
        return true;
    }
    bool Close(int) override { return Step(); }
    bool Rename(const std::string& from, const std::string& to) override
    {
        if (!Step() || !m_liveNames.count(from))
            return false;
        m_liveNames[to] = m_liveNames[from];
        m_liveNames.erase(from);
        return true;
    }
    bool Remove(const std::string& osPath) override
    {
        if (!Step())
            return false;
        m_liveNames.erase(osPath);
        return true;
    }
    bool SyncFolder(const std::string&) override
    {
        if (!Step())
            return false;
        m_keptNames = m_liveNames;
        return true;
    }

private:
    // Counts the call; answers false for the failing one. Calls after the cut change nothing lasting, so
    // they are simply not applied.
    bool Step()
    {
        const int index = calls++;
        if (index == failAt)
            return false;
        return cutAfter < 0 || index < cutAfter;
    }

    std::map<int, Inode> m_inodes;
    std::map<std::string, int> m_liveNames, m_keptNames;
    int m_lastInode = 1;
};

class DurableFileTest : public ::testing::Test {
protected:
    void TearDown() override { SetDurableFileLayer(nullptr); }
    TovikTest::TempDir m_dir;
};

} // namespace

TEST_F(DurableFileTest, WritesAndReplacesTheWholeFileLeavingNoTemporary)
{
    const fs::path target = m_dir.Path() / "slot.sav";
    ASSERT_TRUE(WriteFileDurably(target.string(), std::string("first version")));
    EXPECT_EQ(ReadAll(target), "first version");
    ASSERT_TRUE(WriteFileDurably(target.string(), std::string("2nd")));
    EXPECT_EQ(ReadAll(target), "2nd");
    EXPECT_FALSE(fs::exists(DurableTemporaryPath(target.string())));
    ASSERT_TRUE(WriteFileDurably(target.string(), std::string()));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(DurableFileTest, AFolderThatDoesNotExistFailsWithAReason)
{
    std::string error;
    EXPECT_FALSE(
        WriteFileDurably((m_dir.Path() / "missing" / "slot.sav").string(), std::string("x"), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DurableFileTest, RenameDurablyMovesTheFile)
{
    const fs::path from = m_dir.Path() / "a.sav", to = m_dir.Path() / "a.sav_bak";
    ASSERT_TRUE(WriteFileDurably(from.string(), std::string("keep")));
    ASSERT_TRUE(RenameDurably(from.string(), to.string()));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(ReadAll(to), "keep");
    EXPECT_FALSE(RenameDurably(from.string(), to.string()));
}

// Every call of a write fails in turn, then the power is cut after every call in turn: the old or the
// whole new content is what remains, and the old one until the write reported success.
TEST_F(DurableFileTest, AFailureOrAPowerCutAtAnyCallLeavesTheOldOrTheNewFile)
{
    const std::string target = ToOsPath(ToAbsolutePath((m_dir.Path() / "slot.sav").string()));
    const std::string oldContent = "old save", newContent = "the new save, longer than the old";
    int total = 0;
    {
        CPowerCutLayer layer(target, oldContent);
        SetDurableFileLayer(&layer);
        ASSERT_TRUE(WriteFileDurably(target, newContent));
        EXPECT_EQ(layer.Survivor(target), newContent);
        total = layer.calls;
    }
    ASSERT_GE(total, 5);
    for (int index = 0; index < total; ++index) {
        SCOPED_TRACE("call " + std::to_string(index));
        CPowerCutLayer failing(target, oldContent);
        failing.failAt = index;
        SetDurableFileLayer(&failing);
        const bool ok = WriteFileDurably(target, newContent);
        const std::string left = failing.Survivor(target);
        EXPECT_TRUE(left == oldContent || left == newContent) << left;
        if (!ok) {
            EXPECT_EQ(left, oldContent);
        }

        CPowerCutLayer cut(target, oldContent);
        cut.cutAfter = index;
        SetDurableFileLayer(&cut);
        WriteFileDurably(target, newContent);
        const std::string kept = cut.Survivor(target);
        EXPECT_TRUE(kept == oldContent || kept == newContent) << kept;
    }
}
