// Memory streams: byte layout, round trips, truncated and damaged data, seeking and placeholder patching.
#include "core/stream_memory.h"
#include "stream_test_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Tovik;
using StreamTest::ErrorCounter;

namespace {

using Bytes = std::vector<unsigned char>;

// Each value type on its own: the bytes it writes and the count both directions report.
TEST(StreamMemory, ByteLayoutOfEachType)
{
    // Lambdas without captures convert to this plain function pointer. They write through the
    // interface, so the layout is checked for its overloads.
    struct Case {
        const char* what;
        void (*write)(IStreamWriter&);
        Bytes bytes;
    };
    // Numbers are stored low byte first: 0x1234 becomes 34 12, and 1.0f, whose bits are
    // 0x3F800000, becomes 00 00 80 3F. A string carries a 4-byte count and no terminator, so "ab"
    // takes 6 bytes, while WriteText stores the characters alone. The casts pick the overload,
    // since a plain literal such as 0xA5 is an int.
    const Case cases[] = {
        {"u8", [](IStreamWriter& w) { EXPECT_EQ(w.Write(static_cast<unsigned char>(0xA5)), 1u); }, {0xA5}},
        {"bool false", [](IStreamWriter& w) { EXPECT_EQ(w.Write(false), 1u); }, {0x00}},
        {"bool true", [](IStreamWriter& w) { EXPECT_EQ(w.Write(true), 1u); }, {0x01}},
        {"u16",
         [](IStreamWriter& w) { EXPECT_EQ(w.Write(static_cast<unsigned short>(0x1234)), 2u); },
         {0x34, 0x12}},
        {"u32", [](IStreamWriter& w) { EXPECT_EQ(w.Write(0x01020304u), 4u); }, {0x04, 0x03, 0x02, 0x01}},
        {"int -1", [](IStreamWriter& w) { EXPECT_EQ(w.Write(-1), 4u); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"int min",
         [](IStreamWriter& w) { EXPECT_EQ(w.Write(std::numeric_limits<int>::min()), 4u); },
         {0x00, 0x00, 0x00, 0x80}},
        {"float 1", [](IStreamWriter& w) { EXPECT_EQ(w.Write(1.0f), 4u); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double 1",
         [](IStreamWriter& w) { EXPECT_EQ(w.Write(1.0), 8u); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
        {"string",
         [](IStreamWriter& w) { EXPECT_EQ(w.Write(std::string("ab")), 6u); },
         {0x02, 0x00, 0x00, 0x00, 'a', 'b'}},
        {"empty string",
         [](IStreamWriter& w) { EXPECT_EQ(w.Write(std::string()), 4u); },
         {0x00, 0x00, 0x00, 0x00}},
        {"text", [](IStreamWriter& w) { EXPECT_EQ(w.WriteText("ab\n"), 3u); }, {'a', 'b', '\n'}},
        {"text string", [](IStreamWriter& w) { EXPECT_EQ(w.WriteText(std::string("xy")), 2u); }, {'x', 'y'}},
        {"null text",
         [](IStreamWriter& w) { EXPECT_EQ(w.WriteText(static_cast<const char*>(nullptr)), 0u); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new writer for each case, so Tell gives the size of that case alone.
        CMemoryStreamWriter w;
        c.write(w);
        EXPECT_EQ(w.GetData(), c.bytes);
        EXPECT_EQ(w.Tell(), c.bytes.size());
    }
}

// A C string literal would otherwise convert to bool and write one byte.
template <typename W>
concept WritesCString = requires(W& w)
{
    w.Write("text");
};
// Both types are checked because Write overloads declared in a derived class hide those of its
// base, so the result for one does not settle the other. Text has to go through std::string or
// WriteText.
static_assert(!WritesCString<CMemoryStreamWriter>);
static_assert(!WritesCString<IStreamWriter>);

TEST(StreamMemory, SequenceLayoutAndRoundTrip)
{
    const StreamTest::Values in = StreamTest::Sample();
    CMemoryStreamWriter w;
    const unsigned int written = StreamTest::WriteAll(w, in);
    // The comparison with fixed bytes matters: a round trip alone would also pass if the writer
    // and the reader shared the same mistake.
    ASSERT_EQ(w.GetData(), StreamTest::SampleBytes());
    EXPECT_EQ(written, w.GetData().size());

    CMemoryStreamReader r(w.GetData(), "sample");
    StreamTest::Values out;
    EXPECT_EQ(StreamTest::ReadAll(r, out), written);
    StreamTest::ExpectSame(in, out);
    EXPECT_TRUE(r.IsEof());
    EXPECT_EQ(r.GetName(), "sample");
}

TEST(StreamMemory, ExtremeValuesRoundTrip)
{
    CMemoryStreamWriter w;
    w.Write(std::numeric_limits<unsigned int>::max());
    w.Write(std::numeric_limits<int>::min());
    w.Write(std::numeric_limits<unsigned short>::max());
    w.Write(std::numeric_limits<double>::infinity());
    // Negative zero equals zero in a comparison, so the check below asks for the sign bit instead.
    w.Write(-0.0f);
    // The smallest positive double would turn into 0 if the value passed through a float on its
    // way.
    w.Write(std::numeric_limits<double>::denorm_min());
    // The stream holds no type marks, so the values must be read back in the order they were
    // written. A null name is reported as an empty one.
    CMemoryStreamReader r(w.GetData().data(), static_cast<unsigned int>(w.GetData().size()), nullptr);
    unsigned int u = 0;
    int i = 0;
    unsigned short s = 0;
    double d = 0, tiny = 0;
    // Starts at 1, so a read that stored nothing would fail the sign check.
    float f = 1;
    r.Read(u);
    r.Read(i);
    r.Read(s);
    r.Read(d);
    r.Read(f);
    r.Read(tiny);
    EXPECT_EQ(u, std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(i, std::numeric_limits<int>::min());
    EXPECT_EQ(s, std::numeric_limits<unsigned short>::max());
    EXPECT_EQ(d, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::signbit(f));
    EXPECT_EQ(tiny, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(r.GetName(), "");
}

TEST(StreamMemory, EmptyReader)
{
    const Bytes empty;
    CMemoryStreamReader r(empty, nullptr);
    EXPECT_TRUE(r.IsEof());
    EXPECT_EQ(r.GetSize(), 0u);
    // With no bytes to read, a number and a raw buffer keep their old contents, but a string is
    // cleared. Callers can tell from the returned 0 that nothing came.
    unsigned int u = 7;
    std::string s = "keep";
    unsigned char buf[4] = {1, 2, 3, 4};
    EXPECT_EQ(r.Read(u), 0u);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(r.Read(s), 0u);
    EXPECT_EQ(s, "");
    EXPECT_EQ(r.Read(buf, 4), 0u);
    EXPECT_EQ(buf[0], 1);
}

TEST(StreamMemory, ShortTypedReadFillsLowBytesAndKeepsTheRest)
{
    ErrorCounter log;
    const Bytes bytes = {0x11, 0x22, 0x33};
    CMemoryStreamReader r(bytes, "short");
    unsigned int u = 0xAABBCCDDu;
    EXPECT_EQ(r.Read(u), 3u);
    // In memory the old value is DD CC BB AA. The three bytes read replace the first three, giving
    // 11 22 33 AA, which is 0xAA332211.
    EXPECT_EQ(u, 0xAA332211u);
    EXPECT_EQ(r.Tell(), 3u);
    EXPECT_TRUE(r.IsEof());
    EXPECT_EQ(log.Errors(), 1);
}

TEST(StreamMemory, BoolReadsAnyNonZeroByteAsTrue)
{
    const Bytes bytes = {0x00, 0x02};
    CMemoryStreamReader r(bytes, nullptr);
    // Each variable starts with the opposite of what is expected, so both reads must store a
    // value. The byte 2 has to come out as true, not just the byte 1.
    bool a = true, b = false;
    EXPECT_EQ(r.Read(a), 1u);
    EXPECT_EQ(r.Read(b), 1u);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

// Strings whose count claims more than the stream holds, and counts that are themselves cut.
TEST(StreamMemory, DamagedStringCounts)
{
    struct Case {
        const char* what;
        Bytes bytes;
        unsigned int result;
        std::string text;
        int errors;
    };
    // The result counts the bytes consumed: a full count gives 4 plus the characters found, and a
    // count cut after 2 bytes gives 2. An empty string is valid, so the first case logs nothing
    // and leaves the "x" unread.
    const Case cases[] = {
        {"count 0", {0, 0, 0, 0, 'x'}, 4, "", 0},
        {"count only", {5, 0, 0, 0}, 4, "", 1},
        {"3 of 5 bytes", {5, 0, 0, 0, 'a', 'b', 'c'}, 7, "abc", 1},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}, 7, "abc", 1},
        {"count cut short", {5, 0}, 2, "", 1},
        {"exact", {2, 0, 0, 0, 'o', 'k'}, 6, "ok", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorCounter log;
        CMemoryStreamReader r(c.bytes, "damaged");
        std::string s = "previous";
        EXPECT_EQ(r.Read(s), c.result);
        EXPECT_EQ(s, c.text);
        EXPECT_EQ(log.Errors(), c.errors);
        // The reader began at 0, so its position must equal the reported count even after an
        // error.
        EXPECT_EQ(r.Tell(), c.result);
    }
}

// Every prefix of a valid sequence: reads never run past the data, consume exactly the prefix, and a value
// cut in the middle is logged.
TEST(StreamMemory, TruncatedAtEveryCutPoint)
{
    const Bytes full = StreamTest::SampleBytes();
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        ErrorCounter log;
        // The reader works on this vector without copying it, so the vector has to outlive the
        // reader.
        const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        CMemoryStreamReader r(part, "cut");
        StreamTest::Values out;
        // A value cut in the middle adds just the bytes it got, so the counts of all reads add up
        // to the cut.
        EXPECT_EQ(StreamTest::ReadAll(r, out), cut);
        EXPECT_TRUE(r.IsEof());
        EXPECT_LE(out.text.size(), 6u);
    }
}

TEST(StreamMemory, SeekAndTell)
{
    const Bytes bytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CMemoryStreamReader r(bytes, nullptr);
    r.Seek(4);
    EXPECT_EQ(r.Tell(), 4u);
    unsigned char b = 0;
    r.Read(b);
    EXPECT_EQ(b, 4);
    r.SeekRelative(-3);
    EXPECT_EQ(r.Tell(), 2u);
    r.SeekRelative(3);
    EXPECT_EQ(r.Tell(), 5u);
    EXPECT_FALSE(r.IsEof());

    // A position beyond the end is held at the end, here 10.
    r.Seek(100);
    EXPECT_EQ(r.Tell(), 10u);
    EXPECT_TRUE(r.IsEof());

    r.Seek(2);
    // 2 - 6 would lie before the start. This reader then goes to its end, so the next read gives
    // nothing; the file reader stays where it was.
    r.SeekRelative(-6);
    EXPECT_EQ(r.Tell(), 10u);
    EXPECT_EQ(r.Read(b), 0u);

    r.Seek(8);
    r.SeekRelative(50);
    EXPECT_EQ(r.Tell(), 10u);
}

TEST(StreamMemory, ReaderOverCallersVectorSeesLaterBytes)
{
    Bytes bytes = {1};
    CMemoryStreamReader r(bytes, nullptr);
    unsigned char b = 0;
    EXPECT_EQ(r.Read(b), 1u);
    EXPECT_TRUE(r.IsEof());
    // The reader follows the vector itself, not a pointer and size taken at construction. That is
    // why it survives a push_back that moves the storage, and why its end moves along with the
    // vector.
    bytes.push_back(2);
    EXPECT_FALSE(r.IsEof());
    EXPECT_EQ(r.Read(b), 1u);
    EXPECT_EQ(b, 2);
}

TEST(StreamMemory, ReaderCopiesFromSourceStream)
{
    const Bytes bytes = {0, 1, 2, 3, 4, 5};
    CMemoryStreamReader source(bytes, "source");
    source.Seek(2);
    // Copying starts at the source's position, not at its beginning: from 2, three bytes give 2,
    // 3, 4 and leave the source at 5.
    CMemoryStreamReader whole(source, 3);
    EXPECT_EQ(whole.GetSize(), 3u);
    EXPECT_EQ(source.Tell(), 5u);
    EXPECT_EQ(whole.GetName(), "");
    unsigned char b = 0;
    whole.Read(b);
    EXPECT_EQ(b, 2);

    // A count beyond the source's end is cut to what came.
    source.Seek(4);
    // Only the bytes 4 and 5 are left, so the size is 2 and not the requested count.
    CMemoryStreamReader rest(source, 0xFFFFFFF0u);
    EXPECT_EQ(rest.GetSize(), 2u);
}

// A reader over shared bytes reads its range in place and keeps the bytes alive after the caller lets go;
// every read, typed or raw, stops at the end of the range, not of the bytes around it.
TEST(StreamMemory, ReaderInPlaceReadsItsRangeAndHoldsTheBytes)
{
    auto shared = std::make_shared<Bytes>(Bytes{9, 1, 0, 0, 0, 7, 9});
    // The range is 1, 0, 0, 0, 7. The 9 on either side marks bytes that no read may return.
    const unsigned char* range = shared->data() + 1;
    CMemoryStreamReader r(shared, range, 5, "range");
    // A weak pointer does not own the bytes, so once shared is reset they can stay alive only
    // through the reader.
    std::weak_ptr<Bytes> watch = shared;
    shared.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(r.GetName(), "range");
    EXPECT_EQ(r.GetSize(), 5u);
    unsigned int value = 0;
    EXPECT_EQ(r.Read(value), 4u);
    EXPECT_EQ(value, 1u);
    unsigned char b[4] = {};
    // Two bytes are asked for with one left in the range, so the 7 comes and the 9 behind it does
    // not.
    EXPECT_EQ(r.Read(b, 2), 1u);
    EXPECT_EQ(b[0], 7);
    EXPECT_TRUE(r.IsEof());
    r.Seek(3);
    // From position 3 the range still holds 0 and 7, so b[1] is 7.
    EXPECT_EQ(r.Read(b, 4), 2u);
    EXPECT_EQ(b[1], 7);

    // Without bytes the size is 0, whatever length is passed.
    CMemoryStreamReader none(nullptr, nullptr, 40, nullptr);
    EXPECT_EQ(none.GetSize(), 0u);
    EXPECT_EQ(none.Read(b, 4), 0u);
}

TEST(StreamMemory, WriterOverCallersVectorAppends)
{
    Bytes target(10, 0xAA);
    CMemoryStreamWriter w(target);
    // The position includes what the vector already held: 10 at the start, then 2 bytes for the
    // number and 2 for "xy" make 14.
    EXPECT_EQ(w.Tell(), 10u);
    EXPECT_EQ(w.Write(static_cast<unsigned short>(0x0201)), 2u);
    EXPECT_EQ(w.Append("xy", 2), 2u);
    ASSERT_EQ(target.size(), 14u);
    EXPECT_EQ(target[9], 0xAA);
    EXPECT_EQ(target[10], 0x01);
    EXPECT_EQ(target[11], 0x02);
    EXPECT_EQ(target[13], 'y');
    EXPECT_EQ(w.Tell(), 14u);

    Bytes empty;
    CMemoryStreamWriter fresh(empty);
    // Constructing the writer reserves room in the caller's vector, so early small writes need no
    // new allocation.
    EXPECT_GE(empty.capacity(), 4096u);
}

// The block writers of the binary formats write a size placeholder, the block, then patch the size.
TEST(StreamMemory, PlaceholderPatching)
{
    ErrorCounter log;
    CMemoryStreamWriter w;
    w.Write(0xFFu);
    const unsigned int at = w.Tell();
    w.Write(0u);
    w.Write(std::string("block"));
    // The placeholder is at 4 and the writer at 17, so 17 - 4 - 4 = 9, the string count and its 5
    // characters.
    const unsigned int size = w.Tell() - at - 4;
    EXPECT_EQ(w.WriteAt(&size, 4, at), 4u);
    EXPECT_EQ(w.Tell(), 17u);

    CMemoryStreamReader r(w.GetData(), nullptr);
    unsigned int first = 0, patched = 0;
    std::string s;
    r.Read(first);
    r.Read(patched);
    r.Read(s);
    EXPECT_EQ(patched, 9u);
    EXPECT_EQ(s, "block");
    EXPECT_EQ(log.Errors(), 0);

    // A patch that would run past the bytes written is refused and changes nothing.
    const Bytes before = w.GetData();
    // 15 + 4 = 19 lies past the 17 bytes written.
    EXPECT_EQ(w.WriteAt(&size, 4, 15), 0u);
    // In 32 bits this offset plus 4 wraps round to 2, which would look like a valid end, so the
    // bounds check has to hold without relying on that sum.
    EXPECT_EQ(w.WriteAt(&size, 4, 0xFFFFFFFEu), 0u);
    EXPECT_EQ(w.GetData(), before);
    EXPECT_EQ(log.Errors(), 2);
}

// A reader that only provides the raw operations, as a stream over any other byte source would: the
// interface's own string read must not trust the count, and must not allocate more than the sane limit.
class HugeZeroStream : public IStreamReader {
public:
    // The count is what the stream will claim as the length of its string.
    explicit HugeZeroStream(unsigned int count) : m_count(count) {}
    using IStreamReader::Read;
    unsigned int Read(void* data, unsigned int size) override
    {
        ++m_reads;
        // The first 4-byte request gets the count. Later requests get nothing, and the largest of
        // them is noted, which shows how much the caller tried to take at once.
        if (m_position == 0 && size == 4) {
            std::memcpy(data, &m_count, 4);
            m_position = 4;
            return 4;
        }
        m_largest = size > m_largest ? size : m_largest;
        return 0;
    }
    void SeekRelative(int) override {}
    void Seek(unsigned int) override {}
    unsigned int Tell() override { return m_position; }
    // Neither the end state nor the size gives the false count away, so only the limit in the
    // string read can stop it.
    bool IsEof() override { return false; }
    unsigned int GetSize() override { return 0xFFFFFFFFu; }
    const std::string& GetName() override { return m_name; }

    unsigned int m_count;
    unsigned int m_position = 0;
    unsigned int m_reads = 0;
    unsigned int m_largest = 0;
    std::string m_name = "huge";
};

TEST(StreamMemory, InterfaceStringReadRefusesCountsBeyondTheLimit)
{
    ErrorCounter log;
    HugeZeroStream huge(0xF0000000u);
    std::string s = "previous";
    EXPECT_EQ(huge.Read(s), 4u);
    EXPECT_EQ(s, "");
    // One read means that the count was refused before any character was asked for.
    EXPECT_EQ(huge.m_reads, 1u);
    EXPECT_EQ(log.Errors(), 1);

    // Within the limit the count is read; a source that delivers nothing leaves the string empty.
    HugeZeroStream small(16);
    // Just the 4 count bytes came, so they are all that is reported, and the 16 requested
    // characters leave no padding in the string.
    EXPECT_EQ(small.Read(s), 4u);
    EXPECT_EQ(s, "");
    EXPECT_EQ(small.m_largest, 16u);
}

} // namespace
