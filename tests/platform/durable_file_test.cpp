// Durable whole-file writes: the content lands, failures leave the old file, and a power cut after any
// call of a write leaves the old or the new file, never a mixture, under a strict model of what a disk
// keeps (file bytes only once synced, names only once their folder is synced).
#include "platform/durable_file.h"

#include "platform/platform_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

    CPowerCutLayer(const std::string& path, const std::string& oldContent) { AddFile(path, oldContent); }

    // Another file already on the disk, synced.
    void AddFile(const std::string& path, const std::string& content)
    {
        m_inodes[++m_lastInode] = {content, content};
        m_liveNames[path] = m_lastInode;
        m_keptNames[path] = m_lastInode;
    }

    int calls = 0;
    // The path each call worked on, in order (the file a handle was created as; "folder" for a folder sync).
    std::vector<std::string> steps;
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
        if (!Step(osPath))
            return -1;
        m_inodes[++m_lastInode] = {};
        m_liveNames[osPath] = m_lastInode;
        m_createdAs[m_lastInode] = osPath;
        return m_lastInode;
    }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        if (!Step(m_createdAs[handle]))
            return false;
        m_inodes[handle].live.append(static_cast<const char*>(data), size);
        return true;
    }
    bool Sync(int handle) override
    {
        if (!Step(m_createdAs[handle]))
            return false;
        m_inodes[handle].kept = m_inodes[handle].live;
        return true;
    }
    bool Close(int handle) override { return Step(m_createdAs[handle]); }
    bool Rename(const std::string& from, const std::string& to) override
    {
        if (!Step(from) || !m_liveNames.count(from))
            return false;
        m_liveNames[to] = m_liveNames[from];
        m_liveNames.erase(from);
        return true;
    }
    bool Remove(const std::string& osPath) override
    {
        if (!Step(osPath))
            return false;
        m_liveNames.erase(osPath);
        return true;
    }
    bool SyncFolder(const std::string&) override
    {
        if (!Step("folder"))
            return false;
        m_keptNames = m_liveNames;
        return true;
    }

private:
    // Counts the call; answers false for the failing one. Calls after the cut change nothing lasting, so
    // they are simply not applied.
    bool Step(const std::string& path)
    {
        steps.push_back(path);
        const int index = calls++;
        if (index == failAt)
            return false;
        return cutAfter < 0 || index < cutAfter;
    }

    std::map<int, Inode> m_inodes;
    std::map<std::string, int> m_liveNames, m_keptNames;
    std::map<int, std::string> m_createdAs;
    int m_lastInode = 0;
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

namespace {

// Writes `content` to `target` with a copy at `copy` through one writer; answers Commit's result.
bool WriteWithCopy(const std::string& target, const std::string& copy, const std::string& content,
                   bool* copyInPlace = nullptr)
{
    if (copyInPlace)
        *copyInPlace = false;
    CDurableFileWriter writer(target);
    if (!writer.Open())
        return false;
    writer.AddCopy(copy);
    writer.Write(content.data(), content.size());
    const bool committed = writer.Commit();
    if (copyInPlace)
        *copyInPlace = writer.IsCopyInPlace();
    return committed;
}

} // namespace

TEST_F(DurableFileTest, ACopyGetsEveryByteAndStartsOnlyWhileTheyAreAllInTheBuffer)
{
    const std::string target = (m_dir.Path() / "slot.sav").string(),
                      copy = (m_dir.Path() / "slot_bak.sav").string();
    // Larger than the buffer, so the bytes reach the files in several writes before the syncs.
    std::string content(CDurableFileWriter::kBufferSize * 2 + 123, 'a');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = char('a' + i % 23);
    bool placed = false;
    ASSERT_TRUE(WriteWithCopy(target, copy, content, &placed));
    EXPECT_TRUE(placed);
    EXPECT_EQ(ReadAll(target), content);
    EXPECT_EQ(ReadAll(copy), content);
    EXPECT_FALSE(fs::exists(DurableTemporaryPath(target)));
    EXPECT_FALSE(fs::exists(DurableTemporaryPath(copy)));

    // Refused: a copy over the file itself, a second copy, and one after bytes left the buffer.
    {
        CDurableFileWriter writer(target);
        EXPECT_FALSE(writer.AddCopy(copy)) << "not open yet";
        ASSERT_TRUE(writer.Open());
        EXPECT_FALSE(writer.AddCopy(target));
        EXPECT_TRUE(writer.AddCopy(copy));
        EXPECT_FALSE(writer.AddCopy(copy + "2"));
    }
    EXPECT_EQ(ReadAll(copy), content) << "a writer dropped without Commit leaves the copy's target";
    EXPECT_FALSE(fs::exists(DurableTemporaryPath(copy)));
    {
        CDurableFileWriter writer(target);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write(content.data(), content.size()));
        EXPECT_FALSE(writer.AddCopy(copy));
        EXPECT_TRUE(writer.Commit());
        EXPECT_FALSE(writer.IsCopyInPlace());
    }

    // A copy that cannot be made leaves the file's own write as it was.
    bool missingPlaced = true;
    EXPECT_TRUE(WriteWithCopy(target, (m_dir.Path() / "missing" / "bak").string(), "short", &missingPlaced));
    EXPECT_FALSE(missingPlaced);
    EXPECT_EQ(ReadAll(target), "short");
}

// Each call of a write with a copy fails in turn, then the power is cut after each call in turn. The file
// is old or new and new once the write succeeded; the copy is old or new, and new only when the file is:
// the copy replaces its old target only after the file is in place. A failing call on the copy, or the
// last folder sync, which is the copy's, never fails the write.
TEST_F(DurableFileTest, ACopyIsReplacedOnlyAfterTheFileAndItsFailuresNeverFailTheWrite)
{
    const std::string target = ToOsPath(ToAbsolutePath((m_dir.Path() / "slot.sav").string()));
    const std::string copy = ToOsPath(ToAbsolutePath((m_dir.Path() / "slot_bak.sav").string()));
    const std::string oldContent = "old save", oldCopy = "old backup", newContent = "the new save";
    auto makeLayer = [&] {
        auto layer = std::make_unique<CPowerCutLayer>(target, oldContent);
        layer->AddFile(copy, oldCopy);
        return layer;
    };
    std::vector<std::string> steps;
    {
        auto layer = makeLayer();
        SetDurableFileLayer(layer.get());
        bool placed = false;
        ASSERT_TRUE(WriteWithCopy(target, copy, newContent, &placed));
        EXPECT_TRUE(placed);
        EXPECT_EQ(layer->Survivor(target), newContent);
        EXPECT_EQ(layer->Survivor(copy), newContent);
        steps = layer->steps;
    }
    ASSERT_GE(steps.size(), 12u);
    ASSERT_EQ(steps.back(), "folder");
    for (std::size_t index = 0; index < steps.size(); ++index) {
        SCOPED_TRACE("call " + std::to_string(index) + " on " + steps[index]);
        const bool onCopy = steps[index] == DurableTemporaryPath(copy) || index + 1 == steps.size();
        auto failing = makeLayer();
        failing->failAt = int(index);
        SetDurableFileLayer(failing.get());
        bool placed = true;
        const bool ok = WriteWithCopy(target, copy, newContent, &placed);
        const std::string file = failing->Survivor(target), kept = failing->Survivor(copy);
        EXPECT_EQ(ok, onCopy);
        EXPECT_EQ(file, ok ? newContent : oldContent);
        EXPECT_EQ(kept, oldCopy) << "the failing call was made by every write, so the copy is not in place";
        EXPECT_FALSE(placed);

        auto cut = makeLayer();
        cut->cutAfter = int(index);
        SetDurableFileLayer(cut.get());
        WriteWithCopy(target, copy, newContent);
        const std::string after = cut->Survivor(target), copyAfter = cut->Survivor(copy);
        EXPECT_TRUE(after == oldContent || after == newContent) << after;
        EXPECT_TRUE(copyAfter == oldCopy || copyAfter == newContent) << copyAfter;
        if (copyAfter == newContent) {
            EXPECT_EQ(after, newContent) << "the copy was replaced before the file";
        }
    }
}

namespace {

// The variable that hands the writer below the file it writes.
constexpr char kRivalTarget[] = "TOVIK_TEST_RIVAL_TARGET";
constexpr int kRivalWrites = 60;
constexpr std::size_t kRivalBytes = 512 * 1024;

// The names of the files in the folder other than the one named: a durable write leaves none beside its file.
std::vector<std::string> FilesBeside(const fs::path& folder, const std::string& name)
{
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != name)
            left.push_back(entry.path().filename().string());
    return left;
}

// The whole file of one writer: every byte its letter.
std::string RivalContent(char letter)
{
    return std::string(kRivalBytes, letter);
}

// Writes the file again and again, as the other process below does at the same time; every write succeeds.
bool WriteInALoop(const std::string& target, char letter)
{
    bool all = true;
    for (int i = 0; i < kRivalWrites; ++i) {
        std::string error;
        if (!WriteFileDurably(target, RivalContent(letter), &error)) {
            ADD_FAILURE() << "write " << i << " of '" << letter << "': " << error;
            all = false;
        }
    }
    return all;
}

} // namespace

// The rival writer of the test after it, run in a process of its own.
TEST(DurableFileRival, DISABLED_WritesTheFileInALoop)
{
    const char* target = std::getenv(kRivalTarget);
    ASSERT_TRUE(target);
    EXPECT_TRUE(WriteInALoop(target, 'B'));
}

// Two processes writing the same file at once (two copies of a game on one player's files) each write a
// temporary file of their own: neither truncates, renames or removes the other's, every write succeeds,
// and the file is always one writer's whole content.
TEST_F(DurableFileTest, TwoProcessesWritingOneFileNeverMixTheirTemporaryFiles)
{
    const std::string target = (m_dir.Path() / "Save_01.zul").string();
    const int child = TovikTest::StartTestInAProcess("DurableFileRival.DISABLED_WritesTheFileInALoop",
                                                     {std::string(kRivalTarget) + "=" + target});
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WriteInALoop(target, 'A'));
    EXPECT_EQ(TovikTest::WaitForTheProcess(child), 0) << "the rival writer failed";
    const std::string last = ReadAll(target);
    EXPECT_TRUE(last == RivalContent('A') || last == RivalContent('B'))
        << "a mixture of " << last.size() << " bytes";
    const std::vector<std::string> left = FilesBeside(m_dir.Path(), "Save_01.zul");
    EXPECT_TRUE(left.empty()) << left.front();
}

// Two threads of one process writing the same file at once (a dialog set up on the loader thread writing
// the player files while the save's job writes them) share the temporary file's name: they take turns, so
// that neither's rename takes the other's file away; every write succeeds and the file is one whole content.
TEST_F(DurableFileTest, TwoThreadsWritingOneFileTakeTurns)
{
    const std::string target = (m_dir.Path() / "Profile_01.prf").string();
    bool other = true;
    std::thread rival([&] { other = WriteInALoop(target, 'B'); });
    EXPECT_TRUE(WriteInALoop(target, 'A'));
    rival.join();
    EXPECT_TRUE(other) << "the other thread's writes";
    const std::string last = ReadAll(target);
    EXPECT_TRUE(last == RivalContent('A') || last == RivalContent('B'))
        << "a mixture of " << last.size() << " bytes";
    const std::vector<std::string> left = FilesBeside(m_dir.Path(), "Profile_01.prf");
    EXPECT_TRUE(left.empty()) << left.front();
}

namespace {

// The real layer, with the first write of bytes that begin with `slowLetter` held back `delay` seconds, as
// slow storage (a network home folder, a failing stick, a busy disk) holds a write up; `started` is set as
// that write begins.
class CSlowWriteLayer final : public IDurableFileLayer {
public:
    CSlowWriteLayer(IDurableFileLayer& real, char slowLetter, std::chrono::milliseconds delay)
        : m_real(real), m_letter(slowLetter), m_delay(delay)
    {
    }
    int Create(const std::string& path) override { return m_real.Create(path); }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        if (size > 0 && *static_cast<const char*>(data) == m_letter && !started.exchange(true))
            std::this_thread::sleep_for(m_delay);
        return m_real.Write(handle, data, size);
    }
    bool Sync(int handle) override { return m_real.Sync(handle); }
    bool Close(int handle) override { return m_real.Close(handle); }
    bool Rename(const std::string& from, const std::string& to) override { return m_real.Rename(from, to); }
    int Hold(const std::string& path) override { return m_real.Hold(path); }
    void Release(const std::vector<int>& handles) override { m_real.Release(handles); }
    bool Remove(const std::string& path) override { return m_real.Remove(path); }
    bool SyncFolder(const std::string& folder) override { return m_real.SyncFolder(folder); }

    std::atomic<bool> started{false};

private:
    IDurableFileLayer& m_real;
    const char m_letter;
    const std::chrono::milliseconds m_delay;
};

} // namespace

// A write of a player file held up 12 seconds (longer than any wait for a turn could be cut at), and a
// second thread's write of the same file begun meanwhile: the second waits for the first, both succeed, and
// the file in place is the whole of the second, the later one, never a mixture of the two.
TEST_F(DurableFileTest, AWriteBegunWhileASlowOneRunsWaitsForItAndIsTheOneLeftInPlace)
{
    const std::string target = (m_dir.Path() / "Profile_01.prf").string();
    const std::string first(4000, 'A'), second(8000, 'B');
    CSlowWriteLayer slow(GetDurableFileLayer(), 'A', std::chrono::seconds(12));
    SetDurableFileLayer(&slow);
    bool firstWritten = false;
    std::string firstError;
    std::thread writer([&] { firstWritten = WriteFileDurably(target, first, &firstError); });
    while (!slow.started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string secondError;
    const bool secondWritten = WriteFileDurably(target, second, &secondError);
    writer.join();
    EXPECT_TRUE(firstWritten) << firstError;
    EXPECT_TRUE(secondWritten) << secondError;
    const std::string last = ReadAll(target);
    EXPECT_TRUE(last == second) << "the later write's " << second.size() << " bytes, not "
                                << std::count(last.begin(), last.end(), 'A') << " of the first and "
                                << std::count(last.begin(), last.end(), 'B') << " of the second";
    const std::vector<std::string> left = FilesBeside(m_dir.Path(), "Profile_01.prf");
    EXPECT_TRUE(left.empty()) << left.front();
}

// Three threads asking for the turn on one file while it is held get it in the order they asked: the last
// to ask is the one left in place.
TEST_F(DurableFileTest, WritersWaitingForOneFileTakeTheirTurnsInTheOrderTheyAsked)
{
    const std::string target = (m_dir.Path() / "Profile_01.prf").string();
    CDurableFileWriter holder(target);
    ASSERT_TRUE(holder.Open());
    ASSERT_TRUE(holder.Write("H", 1));
    std::vector<std::thread> writers;
    std::atomic<int> asked{0};
    for (char letter : {'X', 'Y', 'Z'}) {
        writers.emplace_back([&, letter] {
            CDurableFileWriter writer(target);
            ++asked;
            EXPECT_TRUE(writer.Open()) << letter;
            EXPECT_TRUE(writer.Write(&letter, 1)) << letter;
            EXPECT_TRUE(writer.Commit()) << letter;
        });
        // Each asks once the one before it waits (a thread that asked is soon in the turn's wait).
        while (asked < int(writers.size()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(holder.Commit());
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(ReadAll(target), "Z");
}

// A thread that holds the turn on a file and opens a second writer of it is refused at once, with the
// reason, rather than waiting for itself; the first write goes on and lands.
TEST_F(DurableFileTest, ASecondWriterOfOneFileOnTheSameThreadIsRefusedAndTheFirstLands)
{
    const std::string target = (m_dir.Path() / "Profile_01.prf").string();
    CDurableFileWriter first(target);
    ASSERT_TRUE(first.Open());
    CDurableFileWriter second(target);
    std::string error;
    EXPECT_FALSE(second.Open(&error));
    EXPECT_NE(error.find("writing the file already"), std::string::npos) << error;
    ASSERT_TRUE(first.Write("one", 3));
    EXPECT_TRUE(first.Commit());
    EXPECT_EQ(ReadAll(target), "one");
    EXPECT_TRUE(WriteFileDurably(target, std::string("two"))) << "the turn is free again";
    EXPECT_EQ(ReadAll(target), "two");
}

// The temporary names of one process differ from those of another, and every form, an older version's
// too, is told for what it was to replace.
TEST(DurableTemporaryNames, AreThisProcesssOwnAndNameTheirTarget)
{
    const std::string mine = DurableTemporaryPath("Profile_01.prf");
    EXPECT_EQ(mine, "Profile_01.prf." + std::to_string(getpid()) + ".tmp");
    std::string target;
    EXPECT_TRUE(IsDurableTemporaryName(mine, target));
    EXPECT_EQ(target, "Profile_01.prf");
    const std::pair<const char*, const char*> named[] = {
        {"Save_01.zul.17.tmp", "Save_01.zul"}, {"Save_01.zul.tmp", "Save_01.zul"}, {"a.12.tmp", "a"}};
    for (const auto& [name, of] : named) {
        EXPECT_TRUE(IsDurableTemporaryName(name, target)) << name;
        EXPECT_EQ(target, of) << name;
    }
    for (const char* name : {"Save_01.zul", ".tmp", "Save_01.tmp.zul", "notes.txt"})
        EXPECT_FALSE(IsDurableTemporaryName(name, target)) << name;
}
