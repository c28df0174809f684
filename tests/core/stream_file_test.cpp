// File streams: bytes on disk, round trips, truncated files, buffered end-of-file, seeking, placeholder
// patching and files that cannot be opened.
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "stream_test_values.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tovik;
using StreamTest::ErrorCounter;

namespace {

// The iterator constructor keeps zero bytes, so binary data can be compared with what ReadFile
// returns.
std::string AsString(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The test framework builds a new fixture object for each test, so each gets its own m_dir.
class StreamFile : public ::testing::Test {
protected:
    std::unique_ptr<CStreamReader> OpenReader(const std::string& path)
    {
        auto r = std::make_unique<CStreamReader>(path);
        // A fatal assertion cannot be used in a function that returns a value, so a failed opening
        // is recorded and the test goes on.
        EXPECT_TRUE(r->Open()) << path;
        return r;
    }

    TovikTest::TempDir m_dir;
};

TEST_F(StreamFile, RoundTripAndBytesOnDisk)
{
    const std::string path = m_dir.File("values.bin");
    const StreamTest::Values in = StreamTest::Sample();
    unsigned int written = 0;
    {
        // The inner block ends the writer's life before the file is read back, so no written byte
        // is still held in a buffer.
        CStreamWriter w(path);
        ASSERT_TRUE(w.Open(false));
        written = StreamTest::WriteAll(w, in);
        EXPECT_EQ(w.Tell(), written);
    }
    EXPECT_EQ(TovikTest::ReadFile(path), AsString(StreamTest::SampleBytes()));

    auto r = OpenReader(path);
    EXPECT_EQ(r->GetSize(), written);
    StreamTest::Values out;
    EXPECT_EQ(StreamTest::ReadAll(*r, out), written);
    StreamTest::ExpectSame(in, out);
}

// The name, which the messages about the file give, has the system's separators ("/"), whichever the
// caller wrote.
TEST_F(StreamFile, NameUsesNativeSeparators)
{
    const std::string path = m_dir.File("named.bin");
    TovikTest::WriteFile(path, "x");
    std::string written = path;
    for (char& c : written) {
        if (c == '/') {
            c = '\\';
        }
    }
    for (const std::string& given : {path, written}) {
        CStreamReader r(given);
        EXPECT_EQ(r.GetName(), path) << given;
        // Opening through the backslash spelling shows that the converted name is also the one
        // used to reach the file, since "\" is an ordinary character in a name where "/" separates
        // folders.
        EXPECT_TRUE(r.Open());
        CStreamWriter w(given);
        EXPECT_EQ(w.GetName(), path) << given;
    }
}

TEST_F(StreamFile, TruncatedAtEveryCutPoint)
{
    const std::string full = AsString(StreamTest::SampleBytes());
    // The full length is left out here, as the round trip test covers it.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        ErrorCounter log;
        const std::string path = m_dir.File("cut" + std::to_string(cut));
        TovikTest::WriteFile(path, full.substr(0, cut));
        auto r = OpenReader(path);
        StreamTest::Values out;
        EXPECT_EQ(StreamTest::ReadAll(*r, out), cut);
        EXPECT_TRUE(r->IsEof() || cut == 0);
        // A string cut short must not be left at a size that its bytes do not back.
        EXPECT_LE(out.text.size(), 6u);
    }
}

TEST_F(StreamFile, StringCountBeyondTheEnd)
{
    struct Case {
        const char* what;
        std::string bytes;
        unsigned int result;
        std::string text;
    };
    // The explicit lengths keep the zero bytes of the count, which a plain literal would end at.
    // The result adds the 4 count bytes and the characters really present: 4 + 3 = 7 for "abc",
    // whatever the count claims. The last literal is split because "a", "b" and "c" would
    // otherwise be read as more digits of the hex escape.
    const Case cases[] = {
        {"count only", std::string("\x05\0\0\0", 4), 4, ""},
        {"3 of 5 bytes", std::string("\x05\0\0\0abc", 7), 7, "abc"},
        {"huge count",
         std::string("\xff\xff\xff\xff"
                     "abc",
                     7),
         7, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorCounter log;
        const std::string path = m_dir.File("string.bin");
        TovikTest::WriteFile(path, c.bytes);
        auto r = OpenReader(path);
        // The old text must go in each case, even when no character follows the count.
        std::string s = "previous";
        EXPECT_EQ(r->Read(s), c.result);
        EXPECT_EQ(s, c.text);
        EXPECT_EQ(log.Errors(), 1);
    }
}

// The file reader reports the end only after a read ran into it; a memory reader at the same place does.
TEST_F(StreamFile, BufferedEndOfFile)
{
    const std::string path = m_dir.File("eof.bin");
    TovikTest::WriteFile(path, std::string("\x01\x02\x03\x04", 4));
    auto r = OpenReader(path);
    unsigned int u = 0;
    EXPECT_EQ(r->Read(u), 4u);
    EXPECT_EQ(r->Tell(), 4u);
    EXPECT_FALSE(r->IsEof());

    const std::vector<unsigned char> bytes = {1, 2, 3, 4};
    CMemoryStreamReader m(bytes, nullptr);
    m.Read(u);
    EXPECT_TRUE(m.IsEof());

    unsigned char b = 0;
    // The failed read raises the end state, and seeking back clears it, so the same reader can be
    // used again.
    EXPECT_EQ(r->Read(b), 0u);
    EXPECT_TRUE(r->IsEof());
    r->Seek(0);
    EXPECT_FALSE(r->IsEof());
    EXPECT_EQ(r->Read(b), 1u);
    EXPECT_EQ(b, 1);
}

TEST_F(StreamFile, SeekAndTell)
{
    const std::string path = m_dir.File("seek.bin");
    TovikTest::WriteFile(path, "0123456789");
    auto r = OpenReader(path);
    r->Seek(4);
    EXPECT_EQ(r->Tell(), 4u);
    char c = 0;
    r->Read(c);
    EXPECT_EQ(c, '4');
    // Reading one character moved the position from 4 to 5, so three back is 2.
    r->SeekRelative(-3);
    EXPECT_EQ(r->Tell(), 2u);
    r->SeekRelative(2);
    EXPECT_EQ(r->Tell(), 4u);
    // A seek to before the start fails and leaves the position.
    r->SeekRelative(-10);
    EXPECT_EQ(r->Tell(), 4u);
    // A huge offset also leaves the position at 4. The memory reader differs: it moves to its end
    // when asked to go beyond it.
    r->Seek(0xFFFFFFF0u);
    EXPECT_EQ(r->Tell(), 4u);
}

TEST_F(StreamFile, SizeIsTakenAtOpening)
{
    const std::string path = m_dir.File("grow.bin");
    TovikTest::WriteFile(path, "abc");
    auto r = OpenReader(path);
    // The file doubles in length while the reader is open, yet the reader still reports the 3
    // bytes it found at first.
    TovikTest::WriteFile(path, "abcdef");
    EXPECT_EQ(r->GetSize(), 3u);
}

TEST_F(StreamFile, PlaceholderPatching)
{
    const std::string path = m_dir.File("patch.bin");
    {
        CStreamWriter w(path);
        ASSERT_TRUE(w.Open(false));
        w.Write(0xAAAAAAAAu);
        const unsigned int at = w.Tell();
        w.Write(0u);
        w.Write(std::string("block"));
        const unsigned int end = w.Tell();
        // The placeholder sits at 4 and the end is 17, so 17 - 4 - 4 = 9: a 4-byte string count
        // and the 5 characters of "block". The placeholder itself is not counted.
        const unsigned int size = end - at - 4;
        EXPECT_EQ(w.WriteAt(&size, 4, at), 4u);
        // WriteAt returns to the old position, so the "!" lands after the block rather than over
        // it, giving 18 bytes in all.
        EXPECT_EQ(w.Tell(), end);
        EXPECT_EQ(w.Write(static_cast<unsigned char>('!')), 1u);
    }
    EXPECT_EQ(TovikTest::ReadFile(path), std::string("\xAA\xAA\xAA\xAA\x09\0\0\0\x05\0\0\0block!", 18));
}

TEST_F(StreamFile, TextAndAppend)
{
    const std::string path = m_dir.File("report.txt");
    {
        CStreamWriter w(path);
        ASSERT_TRUE(w.Open(false));
        EXPECT_EQ(w.WriteText("line 1\n"), 7u);
        // The cast selects the C string overload; a null pointer writes nothing.
        EXPECT_EQ(w.WriteText(static_cast<const char*>(nullptr)), 0u);
    }
    {
        CStreamWriter w(path);
        ASSERT_TRUE(w.Open(true));
        EXPECT_EQ(w.WriteText(std::string("line 2\n")), 7u);
    }
    EXPECT_EQ(TovikTest::ReadFile(path), "line 1\nline 2\n");

    // Appending writes every byte at the end, so patching earlier bytes is refused.
    {
        ErrorCounter log;
        CStreamWriter w(path);
        ASSERT_TRUE(w.Open(true));
        EXPECT_EQ(w.WriteAt("X", 1, 0), 0u);
        EXPECT_EQ(log.Errors(), 1);
    }
    EXPECT_EQ(TovikTest::ReadFile(path), "line 1\nline 2\n");

    // Write mode empties an existing file.
    {
        CStreamWriter w(path);
        // Opening alone is enough to empty the file, with no write needed.
        ASSERT_TRUE(w.Open(false));
    }
    EXPECT_EQ(TovikTest::ReadFile(path), "");
}

TEST_F(StreamFile, FilesThatCannotBeOpened)
{
    CStreamReader missing(m_dir.File("missing.bin"));
    EXPECT_FALSE(missing.Open());

    const std::string inMissingFolder = m_dir.File("no/such/folder/out.bin");
    CStreamWriter w(inMissingFolder);
    // The writer does not create missing folders, in write mode or in append mode. Writes after
    // the failed opening report 0 bytes, and the position stays 0.
    EXPECT_FALSE(w.Open(false));
    EXPECT_FALSE(w.Open(true));
    EXPECT_EQ(w.Write(7u), 0u);
    EXPECT_EQ(w.Write(std::string("abc")), 0u);
    EXPECT_EQ(w.Tell(), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "no"));
}

// The file system reads a whole file into memory before parsing it.
TEST_F(StreamFile, WholeFileIntoMemory)
{
    const std::string path = m_dir.File("whole.bin");
    TovikTest::WriteFile(path, AsString(StreamTest::SampleBytes()));
    auto r = OpenReader(path);
    // The memory reader takes its bytes from the file reader's current position, here the start,
    // so the whole size is available to copy.
    CMemoryStreamReader m(*r, r->GetSize());
    EXPECT_EQ(m.GetSize(), StreamTest::SampleBytes().size());
    StreamTest::Values out;
    StreamTest::ReadAll(m, out);
    StreamTest::ExpectSame(StreamTest::Sample(), out);
}

} // namespace
