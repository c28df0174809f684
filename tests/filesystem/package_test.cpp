// Tests of the data pack format: layouts of the block and stream forms, reading back byte-exact through the
// pack stream, the check trailer and scramble, and damaged packs.
#include "filesystem/package.h"

#include "core/device_type_info.h"
#include "core/porting_manager.h"
#include "core/stream_memory.h"
#include "filesystem/file_entry.h"
#include "filesystem/package_stream.h"
#include "platform/log.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

using namespace Tovik;

namespace {

// Repeatable test data that differs by seed. The i >> 8 term shifts the pattern each 256 bytes,
// which would otherwise repeat exactly: with seed 1, byte 0 is 7 and byte 256 is 8. A read from
// the wrong block therefore shows up as a difference.
std::string Bytes(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
    return s;
}

std::shared_ptr<IStreamReader> Memory(const std::string& bytes, const std::string& name)
{
    return std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                 name.c_str());
}

// Runs a test body with the engine's device set to the named device (empty: none), restoring it after.
struct PackDeviceScope {
    DeviceTypePtr saved = GetEngineDevice();
    explicit PackDeviceScope(const char* name)
    {
        CPortingManager manager;
        // A null name means no device at all; any other string goes through the lookup.
        SetEngineDevice(name ? manager.GetDeviceTypeByName(name) : nullptr);
    }
    ~PackDeviceScope() { SetEngineDevice(saved); }
};

// Gives each test its own temporary folder and writes small packs in either form. In the block
// form all the entries come first and then all the data; in the stream form each entry is followed
// directly by its own data.
struct PackFixture : ::testing::Test {
    TovikTest::TempDir dir;

    // Numbers the source files on disk, so that repeated pack names, or names too long for a disk
    // file, do not collide there.
    int m_sources = 0;

    // The path without an extension, as the creator and the loader expect it; ".zul" is added only
    // where a test touches the file itself.
    std::string Base(const std::string& name) { return dir.File(name); }

    // A block-form pack of the given files written straight from their bytes.
    void WriteBlockPack(const std::string& base,
                        const std::vector<std::pair<std::string, std::string>>& files)
    {
        CPackageCreator creator;
        for (const auto& file : files) {
            const std::string path = dir.File("src_" + std::to_string(m_sources++));
            TovikTest::WriteFile(path, file.second);
            // The path on disk and the name inside the pack are separate, and the size recorded
            // here must agree with the file when Save reads it.
            creator.GetFiles().push_back(std::make_shared<CPackageFileInfo>(
                path, file.first, static_cast<uint32_t>(file.second.size())));
        }
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without a usable pack.
        ASSERT_TRUE(creator.Save(base));
    }

    void WriteStreamPack(const std::string& base,
                         const std::vector<std::pair<std::string, std::string>>& files)
    {
        CPackageCreator creator(GetFileName(base), dir.Path().string() + "/");
        // The folder in front is there on purpose: tests read the entries back by bare name, so
        // AddFile has to drop it.
        for (const auto& file : files)
            ASSERT_TRUE(creator.AddFile(Memory(file.second, "some/folder/" + file.first)));
        ASSERT_TRUE(creator.Finish());
    }

    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned.
    static std::string GetFileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    // Reads one entry whole through a pack stream. An unknown name gives "<missing>", which equals
    // none of the expected contents, and a short read is reported but still returns the buffer,
    // with zeros where nothing was read.
    std::string ReadEntry(const FileIndex& index, const std::string& name)
    {
        auto it = index.find(name);
        if (it == index.end())
            return "<missing>";
        CStreamReaderPackage stream(it->second);
        std::string out(it->second.size, '\0');
        EXPECT_EQ(stream.Read(out.data(), it->second.size), it->second.size);
        return out;
    }
};

} // namespace

TEST(PackCheckValue, ResetClampsAndIndexWraps)
{
    CheckValue a;
    CheckValue b;
    a.Reset(25);
    // Starts beyond 19 are clamped, not wrapped: 25 becomes 19, where a remainder by 20 would have
    // given 5.
    b.Reset(19);
    EXPECT_EQ(a.GetStartIndex(), 19u);
    const std::string data = Bytes(57, 3);
    a.Update(data.data(), data.size());
    b.Update(data.data(), data.size());
    EXPECT_EQ(a.GetValue(), b.GetValue());

    CheckValue c;
    // Each byte moves the index on by one, and after 20 it is back at 0, while the value itself
    // has changed.
    c.Update(data.data(), 20);
    EXPECT_EQ(c.GetIndex(), 0u);
    EXPECT_NE(c.GetValue(), CheckValue().GetValue());

    CheckValue d;
    d.AddU32(0x04030201u);
    CheckValue e;
    // AddU32 must feed the number lowest byte first, so 0x04030201 equals the bytes 1, 2, 3, 4.
    const unsigned char le[4] = {1, 2, 3, 4};
    e.Update(le, 4);
    EXPECT_EQ(d.GetValue(), e.GetValue());
}

// The check value of packs written before: one pass over the whole buffer, short buffers stepped byte by
// byte and long ones folded in parts, and the same bytes fed in uneven pieces all come to these values.
TEST(PackCheckValue, LongAndShortBuffersKeepTheValuesOfPacksWrittenBefore)
{
    // A starting index, a data length and the value that must come out. A changed value would make
    // the trailers of existing packs fail, so these numbers are not to be adjusted to suit new
    // code.
    struct Case {
        uint32_t start;
        size_t length;
        uint32_t value;
    };
    // The lengths sit on both sides of 1024 and the starts include 7 and the last index, 19, so
    // short and long buffers are tried from unaligned positions as well.
    const Case cases[] = {
        {0, 1, 0x895D68D5u},      {0, 20, 0xB393675Au},    {0, 1023, 0x3E76322Fu},    {0, 1025, 0x41151DA0u},
        {0, 100003, 0x34549954u}, {7, 19, 0xC117C2B9u},    {7, 1024, 0x445ADA1Bu},    {7, 4099, 0xF4DBD746u},
        {19, 1, 0x1EA63BFEu},     {19, 1025, 0x0FC71365u}, {19, 100003, 0x8F8B4692u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + ", " + std::to_string(c.length) + " bytes");
        // The seed follows from the length, for example 1025 % 13 = 11, so the data is part of
        // what fixes the expected values.
        const std::string data = Bytes(c.length, unsigned(c.length % 13));
        CheckValue whole;
        whole.Reset(c.start);
        whole.Update(data.data(), data.size());
        EXPECT_EQ(whole.GetValue(), c.value);
        // The index carries on from the start: 19 plus 1025 bytes gives 1044, and 1044 % 20 is 4.
        EXPECT_EQ(whole.GetIndex(), (c.start + c.length) % 20);

        CheckValue pieces;
        pieces.Reset(c.start);
        // Pieces grow as 1, 10, 73, 514, 3601 and so on, and the last is cut to what remains. For
        // 1023 bytes that is 1, 10, 73, 514 and 425. The position must be advanced before the
        // piece size changes, which the comma operator guarantees.
        for (size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 7 + 3)
            pieces.Update(data.data() + at, std::min(piece, data.size() - at));
        EXPECT_EQ(pieces.GetValue(), c.value);
    }
}

TEST_F(PackFixture, BlockFormLayout)
{
    WriteBlockPack(Base("block"), {{"a.bin", Bytes(10, 1)}, {"b.bin", Bytes(5, 2)}});
    const std::string file = TovikTest::ReadFile(Base("block") + ".zul");
    // 268 bytes of header, two entries of 264, 10 + 5 bytes of data and an 8-byte trailer make
    // 819.
    EXPECT_EQ(file.size(), 819u);

    FileIndex index;
    auto loader = std::make_shared<CPackageLoader>(Base("block"));
    ASSERT_TRUE(loader->ReadIndex(index, true));
    ASSERT_EQ(index.size(), 2u);
    // Data starts right after the index, at 268 + 2 * 264 = 796, and the second file follows the
    // first without padding, at 806.
    EXPECT_EQ(index["a.bin"].offset, 796u);
    EXPECT_EQ(index["b.bin"].offset, 806u);
    // Names are found regardless of case. A miss would insert a fresh entry through operator[] and
    // not return the stored size.
    EXPECT_EQ(index["B.BIN"].size, 5u);
    EXPECT_EQ(ReadEntry(index, "a.bin"), Bytes(10, 1));
    EXPECT_EQ(ReadEntry(index, "b.bin"), Bytes(5, 2));
}

TEST_F(PackFixture, ZeroByteFileCannotBePacked)
{
    const std::string empty = dir.File("empty.bin");
    TovikTest::WriteFile(empty, "");
    const std::string full = dir.File("full.bin");
    TovikTest::WriteFile(full, Bytes(10, 1));
    CPackageCreator creator;
    creator.GetFiles().push_back(std::make_shared<CPackageFileInfo>(full, "full.bin", 10));
    creator.GetFiles().push_back(std::make_shared<CPackageFileInfo>(empty, "empty.bin", 0));
    // One empty file fails the whole save, although the file before it is fine.
    EXPECT_FALSE(creator.Save(Base("zero")));

    CPackageCreator stream(std::string("zero2"), dir.Path().string() + "/");
    // The stream form refuses at once, in AddFile, and does not wait for Finish.
    EXPECT_FALSE(stream.AddFile(Memory("", "empty.bin")));
}

TEST_F(PackFixture, SourceThatChangedSizeFailsTheWrite)
{
    const std::string path = dir.File("grown.bin");
    TovikTest::WriteFile(path, Bytes(12, 1));
    CPackageCreator creator;
    // The recorded size is 10 while the file holds 12 bytes. Writing either amount would break the
    // agreement between index and data, so Save has to report failure.
    creator.GetFiles().push_back(std::make_shared<CPackageFileInfo>(path, "grown.bin", 10));
    EXPECT_FALSE(creator.Save(Base("grown")));
    CPackageCreator missing;
    // The source file was never created, so it cannot be opened when the pack is written.
    missing.GetFiles().push_back(std::make_shared<CPackageFileInfo>(dir.File("nope"), "nope.bin", 10));
    EXPECT_FALSE(missing.Save(Base("missing")));
}

TEST_F(PackFixture, StreamFormLayout)
{
    WriteStreamPack(Base("stream"), {{"one.bin", Bytes(100, 5)}});
    const std::string file = TovikTest::ReadFile(Base("stream") + ".zul");
    // 268 for the header, 264 for the entry, 100 of data and 8 for the trailer.
    ASSERT_EQ(file.size(), 640u);
    FileIndex index;
    auto loader = std::make_shared<CPackageLoader>(Base("stream"));
    ASSERT_TRUE(loader->ReadIndex(index, true));
    ASSERT_EQ(index.size(), 1u);
    // The data directly follows its own entry: 268 + 264 = 532.
    EXPECT_EQ(index["one.bin"].offset, 532u);
    EXPECT_EQ(index["one.bin"].size, 100u);
    EXPECT_EQ(ReadEntry(index, "one.bin"), Bytes(100, 5));
}

TEST_F(PackFixture, StoredBytesAreScrambledOnDesktop)
{
    const std::string plain = "plain text that must not appear in the pack";
    WriteStreamPack(Base("scrambled"), {{"text.txt", plain}});
    const std::string file = TovikTest::ReadFile(Base("scrambled") + ".zul");
    // Contents, file names and the magic at the start must all be unreadable in the raw file, so
    // the three searches cover data, index and header.
    EXPECT_EQ(file.find(plain), std::string::npos);
    EXPECT_EQ(file.find("text.txt"), std::string::npos);
    EXPECT_EQ(file.find("zul"), std::string::npos);
}

TEST_F(PackFixture, MobilePacksArePlainAndDesktopPacksDoNotReadThere)
{
    WriteStreamPack(Base("desktop"), {{"d.txt", "desktop"}});
    {
        // The current device decides how a pack is written and read, so the desktop pack is made
        // before this scope begins and the mobile one inside it.
        PackDeviceScope ipad("ipad");
        WriteStreamPack(Base("mobile"), {{"m.txt", "mobile bytes"}});
        const std::string file = TovikTest::ReadFile(Base("mobile") + ".zul");
        EXPECT_NE(file.find("mobile bytes"), std::string::npos);
        EXPECT_NE(file.find("m.txt"), std::string::npos);
        FileIndex index;
        auto loader = std::make_shared<CPackageLoader>(Base("mobile"));
        ASSERT_TRUE(loader->ReadIndex(index, true));
        EXPECT_EQ(ReadEntry(index, "m.txt"), "mobile bytes");

        bool opened = false;
        EXPECT_FALSE(VerifyPackFile(Base("desktop"), opened));
        // The flag separates a pack that opened but did not verify from one that is not there.
        EXPECT_TRUE(opened);
    }
    // The scope has ended and the former device is back: the desktop pack verifies again and now
    // the plain mobile one is refused.
    bool opened = false;
    EXPECT_TRUE(VerifyPackFile(Base("desktop"), opened));
    EXPECT_FALSE(VerifyPackFile(Base("mobile"), opened));
    EXPECT_FALSE(VerifyPackFile(Base("absent"), opened));
    EXPECT_FALSE(opened);
}

TEST_F(PackFixture, TrailerMismatchFailsOnlyWithVerification)
{
    WriteBlockPack(Base("bad"), {{"a.bin", Bytes(300, 1)}});
    std::string file = TovikTest::ReadFile(Base("bad") + ".zul");
    // The data of a.bin runs from 532 to 832, so byte 700 lies inside it. Flipping one bit there
    // leaves the header and the index valid, and only the check trailer can notice.
    file.at(700) = static_cast<char>(file[700] ^ 0x40);
    TovikTest::WriteFile(Base("bad") + ".zul", file);
    FileIndex index;
    EXPECT_FALSE(std::make_shared<CPackageLoader>(Base("bad"))->ReadIndex(index, true));
    EXPECT_TRUE(index.empty());
    // Without verification the contents are not checked against the trailer, so the same file
    // loads.
    EXPECT_TRUE(std::make_shared<CPackageLoader>(Base("bad"))->ReadIndex(index, false));
    EXPECT_EQ(index.size(), 1u);
}

TEST_F(PackFixture, LongPathsAndDuplicateNames)
{
    const std::string longName = std::string(251, 'n') + ".bin";
    ASSERT_EQ(longName.size(), 255u);
    // "dup.bin" and "DUP.bin" are the same key, so three files leave two index entries, and the
    // later file wins.
    WriteBlockPack(Base("names"), {{"dup.bin", "first"}, {longName, "long"}, {"DUP.bin", "second"}});
    FileIndex index;
    ASSERT_TRUE(std::make_shared<CPackageLoader>(Base("names"))->ReadIndex(index, false));
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(ReadEntry(index, "dup.bin"), "second");
    EXPECT_EQ(ReadEntry(index, longName), "long");

    // A longer name is cut to the 255 bytes the field holds.
    SPackageEntry entry;
    entry.SetPath(std::string(300, 'x'));
    std::string path;
    ASSERT_TRUE(entry.GetPath(path));
    EXPECT_EQ(path.size(), 255u);
    // The path field has 256 bytes, and the last one stays zero so that the longest name is still
    // terminated.
    EXPECT_EQ(entry.bytes[255], 0);
}

TEST_F(PackFixture, DamagedPacksAreRefusedAndRegisterNothing)
{
    WriteBlockPack(Base("good"), {{"a.bin", Bytes(40, 1)}, {"b.bin", Bytes(30, 2)}});
    const std::string good = TovikTest::ReadFile(Base("good") + ".zul");
    WriteStreamPack(Base("goodstream"), {{"s.bin", Bytes(50, 3)}, {"t.bin", Bytes(20, 4)}});
    const std::string goodStream = TovikTest::ReadFile(Base("goodstream") + ".zul");

    // Edits are made on the unscrambled bytes and scrambled back.
    auto patch = [](std::string bytes, size_t at, const std::string& plain) {
        for (size_t i = 0; i < plain.size(); ++i)
            bytes[at + i] = static_cast<char>(plain[i] ^ 0xA7);
        return bytes;
    };
    // Takes the number's bytes as they lie in memory, which on a little-endian machine is lowest
    // byte first.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The positions come from the layout: the entry count is at 8, the first entry at 268, and
    // within an entry the path takes 256 bytes, with the offset at +256 and the size at +260. A
    // size of 31 makes b.bin end at 836 + 31 = 867, one past the trailer's start. In the stream
    // pack 846 + 24 = 870 runs into the trailer, and 846 + 16 = 862 leaves four bytes unaccounted
    // for.
    const Case cases[] = {
        {"empty file", ""},
        {"cut inside the header", good.substr(0, 100)},
        {"huge entry count", patch(good, 8, u32(0x7FFFFFFF))},
        {"count beyond the index", patch(good, 8, u32(5))},
        {"index cut short", good.substr(0, 268 + 264 + 100)},
        {"offset beyond the file", patch(good, 268 + 256, u32(0xFFFFFF00))},
        {"size beyond the file", patch(good, 268 + 260, u32(100000))},
        {"path without terminator", patch(good, 268, std::string(256, 'p'))},
        {"stream entry size beyond the file", patch(goodStream, 268 + 260, u32(5000))},
        {"stream data cut short", goodStream.substr(0, 268 + 264 + 20)},
        // good: a.bin (40 bytes) at 796, b.bin (30) at 836, the trailer at 866.
        {"last entry reaching one byte into the trailer", patch(good, 268 + 264 + 260, u32(31))},
        {"entry data inside the index", patch(good, 268 + 256, u32(268))},
        {"entry data inside the header", patch(good, 268 + 256, u32(0))},
        // goodStream: s.bin (50) with its data at 532, t.bin (20) at 582 with its data at 846, trailer at
        // 866.
        {"stream entry reaching into the trailer", patch(goodStream, 582 + 260, u32(24))},
        {"stream records ending before the trailer", patch(goodStream, 582 + 260, u32(16))},
        {"stream entry whose data is not its own", patch(goodStream, 268 + 256, u32(600))},
        {"stream pack without a trailer", goodStream.substr(0, goodStream.size() - 8)},
    };
    for (const Case& c : cases) {
        TovikTest::WriteFile(Base("damaged") + ".zul", c.bytes);
        FileIndex index;
        // An entry from an earlier mount. It has to survive the failed load, and nothing from the
        // damaged pack may join it.
        index["keep.me"].name = "keep.me";
        auto loader = std::make_shared<CPackageLoader>(Base("damaged"));
        // Verification is off here, so the refusal must come from the checks on the structure and
        // not from the trailer.
        EXPECT_FALSE(loader->ReadIndex(index, false)) << c.what;
        EXPECT_EQ(index.size(), 1u) << c.what;
        EXPECT_FALSE(loader->ReadIndex(index, true)) << c.what;
    }
}

namespace {

// The errors logged while a capture lives, message by message.
class PackErrorCapture {
public:
    PackErrorCapture() : m_previous(SetLogSink(&Sink)) { Messages().clear(); }
    ~PackErrorCapture() { SetLogSink(m_previous); }
    // A copy would restore the earlier sink a second time, possibly while another capture is still
    // in use.
    PackErrorCapture(const PackErrorCapture&) = delete;
    PackErrorCapture& operator=(const PackErrorCapture&) = delete;
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void Sink(const void*, int level, const char*, int, const char*, const char* message)
    {
        // Warnings and lower levels are dropped, so the test's count of one refers to errors
        // alone.
        if (level >= LOG_ERROR)
            Messages().emplace_back(message);
    }
    LogSinkFn m_previous;
};

} // namespace

// Packs another writer damaged in ways that still parse: data shared by two entries, an entry count one
// short, names that are empty or hold folders, a header that is not a pack header. Each is refused as a
// whole, with one error naming the pack, and leaves the index as it was; the packs they were made from, and
// one whose files' data lies in another order than its entries, load.
TEST_F(PackFixture, PacksThatParseButDoNotHoldTogetherAreRefusedByName)
{
    // block: a.bin (40 bytes) at 1060, b.bin (30) at 1100, c.bin (20) at 1130, the trailer at 1150; the
    // entries at 268, 532 and 796.
    WriteBlockPack(Base("block"),
                   {{"a.bin", Bytes(40, 1)}, {"b.bin", Bytes(30, 2)}, {"c.bin", Bytes(20, 3)}});
    const std::string block = TovikTest::ReadFile(Base("block") + ".zul");
    // The header, three entries, 40 + 30 + 20 bytes of data and the trailer: 1060 + 90 + 8. The
    // fixed positions used below depend on this.
    ASSERT_EQ(block.size(), 1158u);
    // stream: s.bin (50) entry at 268, data at 532; t.bin (20) entry at 582, data at 846; trailer at 866.
    WriteStreamPack(Base("stream"), {{"s.bin", Bytes(50, 4)}, {"t.bin", Bytes(20, 5)}});
    const std::string stream = TovikTest::ReadFile(Base("stream") + ".zul");
    ASSERT_EQ(stream.size(), 874u);

    // Edits are made on the unscrambled bytes and scrambled back.
    auto patch = [](std::string bytes, size_t at, const std::string& plain) {
        for (size_t i = 0; i < plain.size(); ++i)
            bytes[at + i] = static_cast<char>(plain[i] ^ 0xA7);
        return bytes;
    };
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // Includes the closing NUL, so the new text ends there and whatever remains of the old path
    // after it is ignored.
    auto path = [](const char* text) { return std::string(text, std::strlen(text) + 1); };
    // Where b.bin's entry begins in the block pack, right after the header and a.bin's entry.
    const size_t entryB = 268 + 264;

    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each row has one contradiction. Offset 1099 is the last byte of a.bin, whose data ends at
    // 1100. With the count cut to 1 and the size raised to 90, a.bin reaches exactly to the
    // trailer, so only the gap from 532 to 1060 gives it away. A size of 19 for c.bin leaves byte
    // 1149 belonging to nobody. In the header the magic's NUL is at 3, the version at 4, and the
    // 18-character title at 12 with its NUL at 30.
    const Case refused[] = {
        {"offset inside the previous file's data", patch(block, entryB + 256, u32(1099))},
        {"two entries on the same data", patch(patch(block, entryB + 256, u32(1060)), entryB + 260, u32(40))},
        {"entry count one short", patch(block, 8, u32(2))},
        {"entry count one short of a one-file index", patch(patch(block, 8, u32(1)), 268 + 260, u32(90))},
        {"last file one byte short", patch(block, 796 + 260, u32(19))},
        {"empty path", patch(block, entryB, path(""))},
        {"path with a folder", patch(block, entryB, path("maps/b.bin"))},
        {"path with a Windows folder", patch(block, entryB, path("maps\\b.bin"))},
        {"path that climbs out", patch(block, entryB, path("../b.bin"))},
        {"path of the parent folder", patch(block, entryB, path(".."))},
        {"path of the folder itself", patch(block, entryB, path("."))},
        {"broken magic", patch(block, 0, path("zu1"))},
        {"magic without its NUL", patch(block, 3, "!")},
        {"another version", patch(block, 4, path("1.1"))},
        {"broken title", patch(block, 12, "Paczka danych ZULX")},
        {"title without its NUL", patch(block, 30, "!")},
        {"stream: broken magic", patch(stream, 0, path("ZUL"))},
        {"stream: broken title", patch(stream, 12, "paczka")},
        {"stream: path with a folder", patch(stream, 582, path("dir/t.bin"))},
        {"stream: empty path", patch(stream, 268, path(""))},
    };
    const std::string damaged = Base("damaged") + ".zul";
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        TovikTest::WriteFile(damaged, c.bytes);
        FileIndex index;
        index["keep.me"].name = "keep.me";
        // Created after the damaged file is written, so the messages it gathers come from the load
        // that follows.
        PackErrorCapture errors;
        EXPECT_FALSE(std::make_shared<CPackageLoader>(Base("damaged"))->ReadIndex(index, false));
        EXPECT_EQ(index.size(), 1u);
        // Exactly one error: neither a silent refusal nor a series of messages for the same pack.
        EXPECT_EQ(errors.Messages().size(), 1u);
        for (const std::string& message : errors.Messages())
            EXPECT_NE(message.find(damaged), std::string::npos) << message;
    }

    // Data in another order than the entries: b.bin's bytes come first, then a.bin's, then c.bin's.
    std::string reordered = patch(patch(block, 268 + 256, u32(1090)), entryB + 256, u32(1060));
    // The scrambled bytes can be moved as they are, because the scramble does not depend on the
    // position. The trailer is not recalculated, so this pack is loaded without verification.
    reordered.replace(1060, 70, block.substr(1100, 30) + block.substr(1060, 40));
    const Case loaded[] = {{"block", block}, {"stream", stream}, {"data in another order", reordered}};
    for (const Case& c : loaded) {
        SCOPED_TRACE(c.what);
        TovikTest::WriteFile(Base("fine") + ".zul", c.bytes);
        FileIndex index;
        PackErrorCapture errors;
        EXPECT_TRUE(std::make_shared<CPackageLoader>(Base("fine"))->ReadIndex(index, false));
        EXPECT_TRUE(errors.Messages().empty());
        // The two block packs have three entries; the stream pack has two and takes the other
        // branch.
        if (index.size() == 3) {
            EXPECT_EQ(ReadEntry(index, "a.bin"), Bytes(40, 1));
            EXPECT_EQ(ReadEntry(index, "b.bin"), Bytes(30, 2));
            EXPECT_EQ(ReadEntry(index, "c.bin"), Bytes(20, 3));
        } else {
            EXPECT_EQ(ReadEntry(index, "t.bin"), Bytes(20, 5));
        }
    }
}

// The records begin at 268, 539 and 1103, and the last one, with a single data byte, ends at 1368.
// The 8 bytes that remain are the trailer and must not be taken for a fourth entry.
TEST_F(PackFixture, StreamForm_StopsAtTheTrailer)
{
    WriteStreamPack(Base("many"), {{"1.bin", Bytes(7, 1)}, {"2.bin", Bytes(300, 2)}, {"3.bin", Bytes(1, 3)}});
    FileIndex index;
    ASSERT_TRUE(std::make_shared<CPackageLoader>(Base("many"))->ReadIndex(index, true));
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(ReadEntry(index, "2.bin"), Bytes(300, 2));
    EXPECT_EQ(ReadEntry(index, "3.bin"), Bytes(1, 3));
}

// A verified mount reads the pack once and serves its entries from the bytes it checked: a pack file that
// changes on disk afterwards (in place, so the open file sees the change) never feeds unchecked bytes to a
// reader. Letting the bytes go leaves the streams made before readable; an unverified mount keeps nothing.
TEST_F(PackFixture, AVerifiedMountServesTheBytesItChecked)
{
    WriteBlockPack(Base("slot"), {{"map.bin", Bytes(5000, 1)}, {"hud.bin", Bytes(300, 2)}});
    FileIndex index;
    auto loader = std::make_shared<CPackageLoader>(Base("slot"));
    ASSERT_TRUE(loader->ReadIndex(index, true));
    ASSERT_NE(loader->GetKeptBytes(), nullptr);
    std::string file = TovikTest::ReadFile(Base("slot") + ".zul");
    // Spoils all the data from 796 up to the trailer and leaves the header and index alone, so a
    // reader that went back to the file would get wrong bytes.
    for (size_t i = 268 + 2 * 264; i + 8 < file.size(); ++i)
        file[i] = static_cast<char>(file[i] ^ 0x5A);
    TovikTest::WriteFile(Base("slot") + ".zul", file);
    EXPECT_EQ(ReadEntry(index, "map.bin"), Bytes(5000, 1));

    // Opened before the release on purpose: the stream has to hold on to the checked bytes by
    // itself once the loader lets them go.
    CStreamReaderPackage before(index["hud.bin"]);
    loader->ReleaseKeptBytes();
    EXPECT_EQ(loader->GetKeptBytes(), nullptr);
    std::string hud(300, '\0');
    EXPECT_EQ(before.Read(hud.data(), 300), 300u);
    // The copy on disk is spoiled, so the right contents can only have come from memory.
    EXPECT_EQ(hud, Bytes(300, 2));

    FileIndex plain;
    auto unverified = std::make_shared<CPackageLoader>(Base("slot"));
    // This load succeeds because the header and index on disk are still intact; with verification
    // the changed data would be refused.
    ASSERT_TRUE(unverified->ReadIndex(plain, false));
    EXPECT_EQ(unverified->GetKeptBytes(), nullptr);
}

// A pack larger than a verified mount keeps is checked through its file as before: a damaged one is
// refused, a sound one keeps no bytes and reads whole from the file.
TEST_F(PackFixture, APackTooLargeToKeepIsCheckedThroughItsFile)
{
    // The data alone is as long as the limit, so the header, entry and trailer push the file 540
    // bytes over it.
    const std::string big = Bytes(kKeptPackBytes, 5);
    WriteBlockPack(Base("large"), {{"large.bin", big}});
    std::string file = TovikTest::ReadFile(Base("large") + ".zul");
    ASSERT_GT(file.size(), kKeptPackBytes);
    FileIndex index;
    auto loader = std::make_shared<CPackageLoader>(Base("large"));
    ASSERT_TRUE(loader->ReadIndex(index, true));
    EXPECT_EQ(loader->GetKeptBytes(), nullptr);
    // Compared as a boolean so that a failure does not print two huge strings.
    EXPECT_TRUE(ReadEntry(index, "large.bin") == big);

    // One flipped bit in the middle of the file. Although no bytes are kept, the trailer check
    // must still run over the whole file.
    file[file.size() / 2] = static_cast<char>(file[file.size() / 2] ^ 1);
    TovikTest::WriteFile(Base("large") + ".zul", file);
    FileIndex damaged;
    EXPECT_FALSE(std::make_shared<CPackageLoader>(Base("large"))->ReadIndex(damaged, true));
    EXPECT_TRUE(damaged.empty());
}

// ---- the pack stream ------------------------------------------------------------------------------------

// Each stream test runs on a pack mounted without verification (its entries read the file) and on one
// mounted with it (its entries read the bytes that were checked).
struct PackStreamFixture : PackFixture, ::testing::WithParamInterface<bool> {
    FileIndex index;
    // The loader is local and goes away when SetUp returns, so the entries left in the index must
    // keep alive whatever their streams need.
    void SetUp() override
    {
        WriteBlockPack(Base("p"), {{"ten.bin", "0123456789"},
                                   {"big.bin", Bytes(600000, 9)},
                                   {"a.bin", Bytes(1000, 1)},
                                   {"b.bin", Bytes(1000, 2)},
                                   {"str.bin", std::string("\0\0\0\0\3\0\0\0abc", 11)}});
        auto loader = std::make_shared<CPackageLoader>(Base("p"));
        ASSERT_TRUE(loader->ReadIndex(index, GetParam()));
        // Confirms that the mount is of the kind the parameter asks for; otherwise both runs could
        // exercise the same path unnoticed.
        ASSERT_EQ(loader->GetKeptBytes() != nullptr, GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Mounts, PackStreamFixture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Shows the mode in the test name in place of the index 0 or 1.
                             return info.param ? "Verified" : "Unverified";
                         });

TEST_P(PackStreamFixture, ReadsStopAtTheEntryEnd)
{
    CStreamReaderPackage stream(index["ten.bin"]);
    char buffer[100];
    EXPECT_EQ(stream.Read(buffer, 100), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // At the end a read returns 0 and does not run on into big.bin, which comes next in the pack.
    EXPECT_EQ(stream.Read(buffer, 100), 0u);
    EXPECT_TRUE(stream.IsEof());
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.GetName(), "ten.bin");

    stream.Seek(4);
    EXPECT_EQ(stream.Tell(), 4u);
    // Seeking back clears the end state, and the next read gets the 6 bytes from position 4.
    EXPECT_FALSE(stream.IsEof());
    EXPECT_EQ(stream.Read(buffer, 100), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");

    stream.Seek(50);
    // The filler shows that a read from beyond the end leaves the caller's buffer untouched.
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(stream.Read(buffer, 100), 0u);
    EXPECT_EQ(buffer[0], 'z');

    // Before the entry's start reads nothing rather than another entry's bytes.
    stream.Seek(2);
    // 2 - 10 lands eight bytes before the entry, where the pack holds the end of its index.
    stream.SeekRelative(-10);
    EXPECT_EQ(stream.Read(buffer, 100), 0u);
}

TEST_P(PackStreamFixture, TypedAndStringReads)
{
    CStreamReaderPackage stream(index["str.bin"]);
    std::string text = "old";
    // The result counts the length prefix as well: 4 for the empty string, then 4 + 3 = 7 for
    // "abc". The empty string must also clear the old text.
    EXPECT_EQ(stream.Read(text), 4u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(stream.Read(text), 7u);
    EXPECT_EQ(text, "abc");
    unsigned int value = 0;
    CStreamReaderPackage ten(index["ten.bin"]);
    EXPECT_EQ(ten.Read(value), 4u);
    // The characters "0123" are 0x30 to 0x33, read lowest byte first.
    EXPECT_EQ(value, 0x33323130u);
}

TEST_P(PackStreamFixture, LargeReadsAreWholeAndExact)
{
    CStreamReaderPackage stream(index["big.bin"]);
    std::string out(700000, '\0');
    // Asks for 100000 bytes more than the entry has; the count returned is the entry's size, and
    // the unused tail is cut off before comparing.
    EXPECT_EQ(stream.Read(out.data(), 700000), 600000u);
    out.resize(600000);
    EXPECT_EQ(out, Bytes(600000, 9));
}

TEST_P(PackStreamFixture, InterleavedStreamsKeepTheirOwnPositions)
{
    CStreamReaderPackage a(index["a.bin"]);
    CStreamReaderPackage b(index["b.bin"]);
    std::string outA;
    std::string outB;
    char buffer[7];
    // Steps of 7 and 3 keep the two positions apart. Stream a ends during the loop, after 142 full
    // reads and one of 6 bytes, and then returns 0; b has 600 of its 1000 bytes and finishes
    // below.
    for (int i = 0; i < 200; ++i) {
        unsigned n = a.Read(buffer, 7);
        outA.append(buffer, n);
        n = b.Read(buffer, 3);
        outB.append(buffer, n);
    }
    while (unsigned n = b.Read(buffer, 7))
        outB.append(buffer, n);
    EXPECT_EQ(outA, Bytes(1000, 1));
    EXPECT_EQ(outB, Bytes(1000, 2));
}

TEST_P(PackStreamFixture, ThreadsReadingOnePack)
{
    std::string results[4];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it. Each thread appends only to
        // its own result, and two threads share each entry with separate streams.
        threads.emplace_back([&, t] {
            CStreamReaderPackage stream(index[t % 2 ? "a.bin" : "b.bin"]);
            char buffer[13];
            while (unsigned n = stream.Read(buffer, 13))
                results[t].append(buffer, n);
        });
    }
    // The results may be read only after all the threads have been joined.
    for (auto& thread : threads)
        thread.join();
    // Odd threads read a.bin, made with seed 1, and even ones b.bin, made with seed 2.
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(results[t], Bytes(1000, t % 2 ? 1 : 2));
}

TEST_P(PackStreamFixture, StreamOutlivesTheIndexAndTheLoader)
{
    auto stream = std::make_unique<CStreamReaderPackage>(index["ten.bin"]);
    // The loader went away with SetUp and now the index entries go too, so the stream alone must
    // keep its source of bytes alive.
    index.clear();
    char buffer[10];
    EXPECT_EQ(stream->Read(buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
}
