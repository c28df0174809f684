// The lip-sync widget: phoneme codes, the document and character files in both forms (round trips through
// the conversions, damaged and truncated binary files refused and logged), playback of the mouth images
// with and without a voice, and the image's visibility.
#include "panel_test_support.h"

#include "audio/sound_instance.h"
#include "core/stream.h"
#include "platform/log.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/lipsync.h"

#include <cstring>
#include <functional>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Collects the bytes written and hands them to the file system when the writer goes away.
class CapturingWriter : public IStreamWriter {
public:
    explicit CapturingWriter(std::function<void(const std::string&)> done) : m_done(std::move(done)) {}
    // The file comes into being only here, so a converter must have let go of its writer before
    // its output can be found. The members are still alive while this body runs, so the callback
    // gets the complete bytes.
    ~CapturingWriter() override { m_done(m_bytes); }
    unsigned int Write(const void* data, unsigned int size) override
    {
        m_bytes.append(static_cast<const char*>(data), size);
        return size;
    }
    using IStreamWriter::Write;
    unsigned int Tell() override { return unsigned(m_bytes.size()); }
    // Bytes already written cannot be patched through this writer. A format that puts a count
    // ahead of its records has to know the count before it writes them.
    unsigned int WriteAt(const void*, unsigned int, unsigned int) override { return 0; }

private:
    std::function<void(const std::string&)> m_done;
    std::string m_bytes;
};

// Memory files that can also be written; every file is stored under "game/<name>".
class WritableFiles : public MemoryFileSystem {
public:
    WritableFiles() : MemoryFileSystem(LowerCaseNames, "") {}
    // The callback keeps a plain pointer to this file system, which must therefore outlive its
    // writers; name and folder are copied. A null return stands for a file that cannot be opened.
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                uint32_t) override
    {
        if (refuseWrites)
            return nullptr;
        return std::make_shared<CapturingWriter>([this, name, folder](const std::string& bytes) {
            // The folder goes only into the log of writes, while the bytes are stored under the
            // bare name. A file converted into "out" is thus found at once by a loader asking for
            // "line.lipbtex".
            Put(name, bytes);
            writes.push_back(folder + "/" + name);
        });
    }
    const SFileEntry& GetFileEntry(const std::string& name) override
    {
        // Each call overwrites the one entry that is handed out by reference, so a result holds
        // only until the next call. Any name gets an entry, whether or not such a file exists.
        m_entry.name = "game/" + name;
        return m_entry;
    }

    bool refuseWrites = false;
    std::vector<std::string> writes;

private:
    SFileEntry m_entry;
};

std::vector<std::string>& LoggedErrors()
{
    // The log sink is a plain function without an object, so it needs a place that it can reach by
    // itself. The list outlives each test, which is why SetUp empties it.
    static std::vector<std::string> errors;
    return errors;
}

void CaptureErrors(const void*, int level, const char*, int, const char* function, const char* message)
{
    // Messages below error level are dropped, so a non-empty list means that an error was really
    // logged.
    if (level >= LOG_ERROR)
        LoggedErrors().push_back(std::string(function) + ": " + message);
}

// Little-endian byte strings.
std::string U32(uint32_t v)
{
    // Shifting makes the bytes independent of the machine's own byte order: 250 becomes FA 00 00
    // 00. The braces build the string from single characters, so zero bytes are kept.
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string U16(uint16_t v)
{
    return std::string{char(v), char(v >> 8)};
}
std::string Str(const std::string& s)
{
    // The length comes first and no terminator follows: "a.png" takes 4 + 5 = 9 bytes.
    return U32(uint32_t(s.size())) + s;
}

// The second phoneme starts where the first ends, and the element of another name must be skipped.
// The expected timeline is AA at 0, EE at 100 and the rest at 250, the end of the last phoneme.
const char kDocument[] = "<lipsync>"
                         "<phn msStart=\"0\" msSEnd=\"100\">AA</phn>"
                         "<note>ignored</note>"
                         "<phn msStart=\"100\" msSEnd=\"250\">EE</phn>"
                         "</lipsync>";
// Only lines with exactly four fields count, so OO with three and UU with five give no image. That
// leaves AA, EE and x, and makes OO the phoneme without an image in the playback tests.
const char kCharacter[] = "#bitmaps\n"
                          "AA 1 mouth_aa.png 0\n"
                          "# a comment\n"
                          "\n"
                          "EE 1 mouth_ee.png 0\n"
                          "OO 1 mouth_oo.png\n"
                          "UU 1 mouth_uu.png 0 9\n"
                          "x 1 mouth_x.png 0\n";

// The codes are the first two letters as bytes: "A" is 0x41, so "AA" is 0x4141. The rest phoneme
// has the lowest code of the four, which decides its place in the binary files.
const uint16_t AA = 0x4141, EE = 0x4545, OO = 0x4F4F, X = CLipsync::kRestPhoneme;

class LipsyncTest : public PanelTest {
protected:
    LipsyncTest()
    {
        // Both pointers share one object: the base fixture works with it as a plain memory file
        // system, the tests reach its write log through the other. Doing this in the constructor
        // puts it in place before SetUp runs.
        writable = std::make_shared<WritableFiles>();
        files = writable;
    }
    void SetUp() override
    {
        // The base is set up first and the list cleared after it, so that each test starts with no
        // errors. The old sink is kept for TearDown.
        PanelTest::SetUp();
        LoggedErrors().clear();
        previousSink = SetLogSink(&CaptureErrors);
        files->Put("bob.txt", kCharacter);
        files->Put("line.liptext", kDocument);
    }
    void TearDown() override
    {
        // The sink goes back before the base is torn down, so messages logged from there on no
        // longer land in the list.
        SetLogSink(previousSink);
        PanelTest::TearDown();
    }

    std::shared_ptr<CLipsync> MakeLipsync(const std::string& characterFile = "bob.txt")
    {
        auto lipsync = Make<CLipsync>("CLipsync", "mouth");
        // An empty name leaves the property untouched, which gives a widget without mouth images.
        if (lipsync && !characterFile.empty())
            lipsync->FindProperty("Character File", "")->SetString(characterFile);
        return lipsync;
    }
    static std::string Shown(const CLipsync& lipsync)
    {
        // The marker keeps two cases apart: a widget that has no image drawable, and one whose
        // image has an empty texture name.
        return lipsync.GetImage() ? lipsync.GetImage()->GetTextureName() : "<no image>";
    }

    std::shared_ptr<WritableFiles> writable;
    LogSinkFn previousSink = nullptr;
};

TEST(LipsyncPhonemeCode, FirstTwoBytesLowByteFirst)
{
    // The first byte is the low one: "AE" gives 0x41 + 0x45 * 256 = 0x4541. Missing bytes count as
    // 0 and anything after the second is ignored. The last case has both bytes above 0x7F, where
    // treating them as signed would spoil the sum.
    const struct {
        const char* name;
        uint16_t code;
    } cases[] = {{"x", 0x0078}, {"AA", 0x4141}, {"AAH", 0x4141}, {"AAxyz", 0x4141},
                 {"A", 0x0041}, {"", 0x0000},   {"AE", 0x4541},  {"\xC3\xA9", 0xA9C3}};
    for (const auto& c : cases)
        EXPECT_EQ(MakePhonemeCode(c.name), c.code) << c.name;
}

TEST_F(LipsyncTest, ReflectedFieldsAndDefaults)
{
    auto cls = FindClassByName("CLipsync");
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> names;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i)
        names.push_back(cls->GetField(i)->GetName());
    // Inherited fields come first in the list. Comparing from the first own field to the end
    // leaves them out, yet still notices an extra field behind the expected ones.
    const auto first = std::find(names.begin(), names.end(), "Alpha Blend Mode");
    ASSERT_NE(first, names.end());
    EXPECT_EQ(std::vector<std::string>(first, names.end()),
              (std::vector<std::string>{"Alpha Blend Mode", "Auto Hide If Inactive", "Character File"}));

    auto lipsync = MakeLipsync("");
    ASSERT_NE(lipsync, nullptr);
    // Starting from 0 makes sure that the 1 really comes from the property. The image has to agree
    // with it, and later changes must reach it without an Update.
    int blend = 0;
    lipsync->FindProperty("Alpha Blend Mode", "")->GetInt(blend);
    EXPECT_EQ(blend, 1);
    ASSERT_NE(lipsync->GetImage(), nullptr);
    EXPECT_EQ(lipsync->GetImage()->GetBlendMode(), 1);
    lipsync->FindProperty("Alpha Blend Mode", "")->SetInt(3);
    EXPECT_EQ(lipsync->GetImage()->GetBlendMode(), 3);
}

TEST_F(LipsyncTest, TextDocumentBuildsTimelineEndingInRest)
{
    CLipsync::Timeline timeline;
    ASSERT_TRUE(CLipsync::LoadLipsyncDocument("line", timeline));
    EXPECT_EQ(timeline, (CLipsync::Timeline{{0, AA}, {100, EE}, {250, X}}));

    // A later phoneme at the same start replaces the earlier one; no phoneme at all gives only the rest.
    files->Put("same.liptext", "<lipsync><phn msStart='5' msSEnd='9'>AA</phn><phn msStart='5' msSEnd='20'>"
                               "OOH</phn></lipsync>");
    // The same variable is used for each load, so the result must replace the old entries and not
    // add to them. "OOH" counts as OO, and the end at 9 of the replaced phoneme leaves no trace.
    ASSERT_TRUE(CLipsync::LoadLipsyncDocument("same", timeline));
    EXPECT_EQ(timeline, (CLipsync::Timeline{{5, OO}, {20, X}}));
    files->Put("empty.liptext", "<lipsync/>");
    ASSERT_TRUE(CLipsync::LoadLipsyncDocument("empty", timeline));
    EXPECT_EQ(timeline, (CLipsync::Timeline{{0, X}}));

    // Another root or no XML at all fails; so does a missing document.
    files->Put("other.liptext", "<phonemes><phn msStart='0' msSEnd='1'>AA</phn></phonemes>");
    EXPECT_FALSE(CLipsync::LoadLipsyncDocument("other", timeline));
    files->Put("junk.liptext", "not xml at all");
    EXPECT_FALSE(CLipsync::LoadLipsyncDocument("junk", timeline));
    EXPECT_FALSE(CLipsync::LoadLipsyncDocument("missing", timeline));
    // The last successful load left the rest at 0 in here, so an empty timeline shows that a
    // failed load clears its output.
    EXPECT_TRUE(timeline.empty());
}

TEST_F(LipsyncTest, CharacterTextFile)
{
    CLipsync::MouthImages images;
    ASSERT_TRUE(CLipsync::LoadCharacterFile("bob.txt", images));
    // The lines of three and five fields are ignored.
    EXPECT_EQ(images,
              (CLipsync::MouthImages{{AA, "mouth_aa.png"}, {EE, "mouth_ee.png"}, {X, "mouth_x.png"}}));

    // The header has to be the first line; further down it does not help, even though valid lines
    // surround it. The three images loaded before must be gone as well.
    files->Put("noheader.txt", "AA 1 mouth_aa.png 0\n#bitmaps\nEE 1 mouth_ee.png 0\n");
    EXPECT_FALSE(CLipsync::LoadCharacterFile("noheader.txt", images));
    EXPECT_TRUE(images.empty());
    files->Put("empty.txt", "");
    EXPECT_FALSE(CLipsync::LoadCharacterFile("empty.txt", images));
    EXPECT_FALSE(CLipsync::LoadCharacterFile("missing.txt", images));

    // The old entry has to disappear, so the list is replaced and not extended. The order is not
    // that of the codes, which would put mouth_x.png first.
    std::vector<std::string> list = {"stale"};
    ASSERT_TRUE(CLipsync::ListCharacterImages("bob.txt", list));
    EXPECT_EQ(list, (std::vector<std::string>{"mouth_aa.png", "mouth_ee.png", "mouth_x.png"}));
    EXPECT_FALSE(CLipsync::ListCharacterImages("missing.txt", list));
}

TEST_F(LipsyncTest, BinaryNames)
{
    // The folder is kept and only the last extension is replaced; a name without one gets the new
    // extension appended.
    EXPECT_EQ(CLipsync::GetCharacterBinaryName("chars/bob.txt"), "chars/bob.lipbcha");
    EXPECT_EQ(CLipsync::GetCharacterBinaryName("bob"), "bob.lipbcha");
    EXPECT_EQ(CLipsync::GetCharacterBinaryName("bob.char.txt"), "bob.char.lipbcha");
}

TEST_F(LipsyncTest, DocumentConvertsToBinaryAndReadsBack)
{
    ASSERT_TRUE(CLipsync::ConvertLipsyncDocument("line.liptext", "out"));
    EXPECT_EQ(writable->writes, (std::vector<std::string>{"out/line.lipbtex"}));
    ASSERT_TRUE(files->files.count("line.lipbtex"));
    // The layout is a four-byte mark, the record count, then a start time and a code of four bytes
    // each per record: 4 + 4 + 3 * 8 = 32 bytes.
    EXPECT_EQ(files->files["line.lipbtex"],
              "LS01" + U32(3) + U32(0) + U32(AA) + U32(100) + U32(EE) + U32(250) + U32(X));

    // The binary form now wins over the text form.
    files->Put("line.liptext", "<lipsync><phn msStart='0' msSEnd='7'>OO</phn></lipsync>");
    CLipsync::Timeline timeline;
    ASSERT_TRUE(CLipsync::LoadLipsyncDocument("line", timeline));
    EXPECT_EQ(timeline, (CLipsync::Timeline{{0, AA}, {100, EE}, {250, X}}));

    // A code with its high bit set is stored sign-extended and read back by its low 16 bits.
    files->Put("high.liptext", "<lipsync><phn msStart='0' msSEnd='9'>\xC3\xA9</phn></lipsync>");
    ASSERT_TRUE(CLipsync::ConvertLipsyncDocument("high.liptext", "out"));
    // The mark takes bytes 0 to 3, the count 4 to 7 and the first start time 8 to 11, so the first
    // code is at 12. Without the text form, the load below can only come from this binary.
    EXPECT_EQ(files->files["high.lipbtex"].substr(12, 4), U32(0xFFFFA9C3));
    files->files.erase("high.liptext");
    ASSERT_TRUE(CLipsync::LoadLipsyncDocument("high", timeline));
    EXPECT_EQ(timeline, (CLipsync::Timeline{{0, 0xA9C3}, {9, X}}));

    // Nothing loaded, or no file to write: false.
    EXPECT_FALSE(CLipsync::ConvertLipsyncDocument("missing.liptext", "out"));
    writable->refuseWrites = true;
    EXPECT_FALSE(CLipsync::ConvertLipsyncDocument("line.liptext", "out"));
}

TEST_F(LipsyncTest, CharacterConvertsToBinaryAndReadsBack)
{
    // Two phonemes share open.png, so three names serve four entries. In ascending order of codes
    // closed.png gets index 0, open.png 1 and wide.png 2, and OO points back to 1.
    files->Put("eve.txt", "#bitmaps\nAA 1 open.png 0\nEE 1 wide.png 0\nOO 1 open.png 0\nx 1 closed.png 0\n");
    ASSERT_TRUE(CLipsync::ConvertCharacterFile("eve.txt", "out"));
    EXPECT_EQ(writable->writes, (std::vector<std::string>{"out/eve.lipbcha"}));
    // Names once each, in the order the ascending codes first use them; one entry per code.
    // ("x", 0x0078, is the lowest code.)
    EXPECT_EQ(files->files["eve.lipbcha"], "LC01" + U32(3) + U32(4) + Str("closed.png") + Str("open.png") +
                                               Str("wide.png") + U16(X) + U16(0) + U16(AA) + U16(1) +
                                               U16(EE) + U16(2) + U16(OO) + U16(1));
    files->files.erase("eve.txt");
    CLipsync::MouthImages images;
    ASSERT_TRUE(CLipsync::LoadCharacterFile("eve.txt", images));
    EXPECT_EQ(images, (CLipsync::MouthImages{
                          {AA, "open.png"}, {EE, "wide.png"}, {OO, "open.png"}, {X, "closed.png"}}));

    // A character file that maps nothing writes nothing.
    files->Put("none.txt", "#bitmaps\n");
    EXPECT_FALSE(CLipsync::ConvertCharacterFile("none.txt", "out"));
    // The refusal has to come before a writer is opened, as even an unused writer would leave an
    // empty file behind when it goes away.
    EXPECT_FALSE(files->files.count("none.lipbcha"));
}

// Damaged binary documents are refused with a logged error; the text form is read instead.
TEST_F(LipsyncTest, DamagedBinaryDocumentFallsBackToText)
{
    // Two records whose contents differ from the text form, so a damaged binary that was accepted
    // would show in the timeline. The whole is 4 + 4 + 2 * 8 = 24 bytes.
    const std::string good = "LS01" + U32(2) + U32(0) + U32(OO) + U32(40) + U32(X);
    const struct {
        const char* what;
        std::string bytes;
        uint32_t shortBy;
    } cases[] = {
        {"wrong magic", "LS02" + good.substr(4), 0},
        {"empty file", "", 0},
        {"magic only", "LS01", 0},
        {"huge count", "LS01" + U32(0xFFFFFFFF) + good.substr(8), 0},
        {"count one too many", "LS01" + U32(3) + good.substr(8), 0},
        {"truncated record", good.substr(0, good.size() - 3), 0},
        {"stream shorter than announced", good.substr(0, good.size() - 6), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors and the shortened length are reset in every pass, or one case could pass on what
        // the case before it left behind.
        LoggedErrors().clear();
        files->Put("line.lipbtex", c.bytes);
        files->shortBy.clear();
        if (c.shortBy)
            files->shortBy["line.lipbtex"] = c.shortBy;
        CLipsync::Timeline timeline;
        ASSERT_TRUE(CLipsync::LoadLipsyncDocument("line", timeline));
        EXPECT_EQ(timeline, (CLipsync::Timeline{{0, AA}, {100, EE}, {250, X}}));
        // Falling back must not be silent: the right timeline alone does not show that the damage
        // was noticed.
        EXPECT_FALSE(LoggedErrors().empty());
    }
    // Without a text form the damaged binary gives nothing.
    files->shortBy.clear();
    files->files.erase("line.liptext");
    files->Put("line.lipbtex", "LS01" + U32(5));
    CLipsync::Timeline timeline;
    EXPECT_FALSE(CLipsync::LoadLipsyncDocument("line", timeline));
}

TEST_F(LipsyncTest, DamagedBinaryCharacterFallsBackToText)
{
    const std::string names = Str("a.png") + Str("b.png");
    const std::string entries = U16(OO) + U16(0) + U16(X) + U16(1);
    // Header 12 bytes, two names of 9 bytes each and two entries of 4 bytes each, 38 in all. An
    // entry is a code followed by the index of its name.
    const std::string good = "LC01" + U32(2) + U32(2) + names + entries;
    const struct {
        const char* what;
        std::string bytes;
        uint32_t shortBy;
    } cases[] = {
        {"wrong magic", "LX01" + good.substr(4), 0},
        {"header cut", "LC01" + U32(2), 0},
        {"huge name count", "LC01" + U32(0x40000000) + U32(2) + names + entries, 0},
        {"huge entry count", "LC01" + U32(2) + U32(0xFFFFFFFF) + names + entries, 0},
        {"counts beyond the file", "LC01" + U32(2) + U32(3) + names + entries, 0},
        {"huge name length", "LC01" + U32(2) + U32(2) + U32(0xFFFFFFF0) + "a.png" + Str("b.png") + entries,
         0},
        {"name length past the end", "LC01" + U32(1) + U32(0) + U32(9) + "a.png", 0},
        {"name index out of range", "LC01" + U32(2) + U32(2) + names + U16(OO) + U16(2) + U16(X) + U16(1), 0},
        {"negative name index", "LC01" + U32(2) + U32(2) + names + U16(OO) + U16(0xFFFF) + U16(X) + U16(1),
         0},
        {"truncated entry", good.substr(0, good.size() - 1), 0},
        {"stream shorter than announced", good.substr(0, good.size() - 4), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedErrors().clear();
        files->Put("bob.lipbcha", c.bytes);
        files->shortBy.clear();
        if (c.shortBy)
            files->shortBy["bob.lipbcha"] = c.shortBy;
        CLipsync::MouthImages images;
        ASSERT_TRUE(CLipsync::LoadCharacterFile("bob.txt", images));
        // The text file gives three images and the binary would give two, so the size tells which
        // was read. It is checked first because the lookup with [] would add a missing entry.
        EXPECT_EQ(images.size(), 3u);
        EXPECT_EQ(images[AA], "mouth_aa.png");
        EXPECT_FALSE(LoggedErrors().empty());
    }
    files->shortBy.clear();
    // The undamaged file is read in place of the text, which shows that the cases above failed
    // because of their damage and not because the binary was ignored.
    files->Put("bob.lipbcha", good);
    CLipsync::MouthImages images;
    ASSERT_TRUE(CLipsync::LoadCharacterFile("bob.txt", images));
    EXPECT_EQ(images, (CLipsync::MouthImages{{OO, "a.png"}, {X, "b.png"}}));
}

TEST_F(LipsyncTest, PlaybackShowsTheNextPhonemeUntilTheEnd)
{
    auto lipsync = MakeLipsync();
    ASSERT_NE(lipsync, nullptr);
    lipsync->PostLoad();
    EXPECT_EQ(Shown(*lipsync), "mouth_x.png");

    lipsync->Play("line", nullptr);
    EXPECT_TRUE(lipsync->IsPlaying());
    // The image belongs to the first phoneme that starts at or after the current time. At 0 that
    // is AA itself; from 1 on it is EE, whose start is 100.
    lipsync->Update(0.0f);
    EXPECT_EQ(Shown(*lipsync), "mouth_aa.png");
    // One millisecond per frame: EE from 1 to 100 ms, the rest from 101 to 249 ms, the end at 250 ms.
    for (int ms = 1; ms <= 250; ++ms) {
        lipsync->Update(0.001f);
        // The time must match to the millisecond in every frame, so neither a lost fraction nor
        // one counted twice may build up over 250 steps.
        ASSERT_EQ(lipsync->GetPlaybackTime(), ms);
        const char* expected = ms <= 100 ? "mouth_ee.png" : "mouth_x.png";
        ASSERT_EQ(Shown(*lipsync), expected) << ms;
        ASSERT_EQ(lipsync->IsPlaying(), ms < 250) << ms;
    }
    // Idle: nothing moves any more.
    lipsync->Update(1.0f);
    EXPECT_EQ(lipsync->GetPlaybackTime(), 250);

    // A new Play restarts from 0.
    lipsync->Play("line", nullptr);
    EXPECT_EQ(lipsync->GetPlaybackTime(), 0);
    // 50 ms lie between AA at 0 and EE at 100, so the next phoneme, EE, is shown.
    lipsync->Update(0.05f);
    EXPECT_EQ(Shown(*lipsync), "mouth_ee.png");
}

TEST_F(LipsyncTest, MissingImagesFallBackToRestThenToNone)
{
    auto lipsync = MakeLipsync();
    ASSERT_NE(lipsync, nullptr);
    // OO has no usable line in bob.txt, so the image of the rest phoneme stands in and the call
    // still succeeds.
    EXPECT_TRUE(lipsync->SetPhoneme(OO));
    EXPECT_EQ(Shown(*lipsync), "mouth_x.png");
    files->Put("mute.txt", "#bitmaps\nAA 1 mouth_aa.png 0\n");
    lipsync->FindProperty("Character File", "")->SetString("mute.txt");
    EXPECT_TRUE(lipsync->SetPhoneme(AA));
    EXPECT_EQ(Shown(*lipsync), "mouth_aa.png");
    EXPECT_TRUE(lipsync->SetPhoneme(OO));
    // This file has no rest image either. The image drawable stays, but with no texture name.
    EXPECT_EQ(Shown(*lipsync), "");

    // Without a drawable nothing is shown.
    CLipsync loose;
    EXPECT_FALSE(loose.SetPhoneme(AA));
}

TEST_F(LipsyncTest, EmptyTimelineKeepsPlayingWithItsImage)
{
    auto lipsync = MakeLipsync();
    ASSERT_NE(lipsync, nullptr);
    lipsync->SetPhoneme(AA);
    // The document does not exist, so the timeline is empty. With no last entry there is no end to
    // reach: the time stays at 0, and the image set before is not replaced by the rest.
    lipsync->Play("missing", nullptr);
    lipsync->Update(5.0f);
    EXPECT_TRUE(lipsync->IsPlaying());
    EXPECT_EQ(lipsync->GetPlaybackTime(), 0);
    EXPECT_EQ(Shown(*lipsync), "mouth_aa.png");
}

TEST_F(LipsyncTest, PlaybackEndsWhenTheVoiceIsGone)
{
    auto lipsync = MakeLipsync();
    ASSERT_NE(lipsync, nullptr);
    // The widget holds the voice weakly; a sound with nothing playing leaves the time to the frames.
    auto voice = std::make_shared<CSoundInstance>();
    lipsync->Play("line", voice);
    lipsync->Update(0.05f);
    EXPECT_TRUE(lipsync->IsPlaying());
    EXPECT_EQ(Shown(*lipsync), "mouth_ee.png");
    // This drops the last owner. The next update ends playback long before 250 ms and shows the
    // rest. Play with a null voice runs to the end in the tests above, so a voice that is gone
    // differs from one never given.
    voice.reset();
    lipsync->Update(0.01f);
    EXPECT_FALSE(lipsync->IsPlaying());
    EXPECT_EQ(Shown(*lipsync), "mouth_x.png");
}

TEST_F(LipsyncTest, AutoHideShowsTheImageOnlyWhilePlaying)
{
    auto lipsync = MakeLipsync();
    ASSERT_NE(lipsync, nullptr);
    auto image = lipsync->GetImage();
    ASSERT_NE(image, nullptr);
    // Auto hide is off by default, so an idle widget shows its image.
    lipsync->UpdateImageVisibility();
    EXPECT_TRUE(image->IsVisible());
    lipsync->FindProperty("Auto Hide If Inactive", "")->SetBool(true);
    lipsync->UpdateGfxVisibility();
    EXPECT_FALSE(image->IsVisible());
    lipsync->Play("line", nullptr);
    // Play itself makes the image visible, with no Update in between. The 300 ms below run past
    // the end at 250, and the image is hidden in that same update.
    EXPECT_TRUE(image->IsVisible());
    lipsync->Update(0.3f);
    EXPECT_FALSE(lipsync->IsPlaying());
    EXPECT_FALSE(image->IsVisible());
    // A hidden widget hides the image even while playing.
    lipsync->Play("line", nullptr);
    lipsync->SetVisible(false);
    lipsync->UpdateGfxVisibility();
    EXPECT_FALSE(image->IsVisible());
}

TEST_F(LipsyncTest, ImageFollowsTheWidgetSize)
{
    auto lipsync = MakeLipsync();
    ASSERT_NE(lipsync, nullptr);
    lipsync->FindProperty("Width", "")->SetFloat(64.0f);
    lipsync->FindProperty("Height", "")->SetFloat(48.0f);
    // The new size reaches the image directly from the property change; no Update is run here.
    EXPECT_EQ(lipsync->GetImage()->GetWidth(), 64.0f);
    EXPECT_EQ(lipsync->GetImage()->GetHeight(), 48.0f);
}

TEST_F(LipsyncTest, LoadedFromAMapWithItsMouthImages)
{
    auto lipsync = MakeLipsync();
    ASSERT_NE(lipsync, nullptr);
    lipsync->FindProperty("Auto Hide If Inactive", "")->SetBool(true);
    lipsync->FindProperty("Alpha Blend Mode", "")->SetInt(2);
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CLipsync>(copy->FindObjectByPath("mouth"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_CharacterFile, "bob.txt");
    EXPECT_TRUE(loaded->m_AutoHide);
    // The mouth images have been read again from the character file, and the loaded widget stands
    // at the rest image. The blend mode has to reach its newly made image too.
    EXPECT_EQ(loaded->GetMouthImages().size(), 3u);
    ASSERT_NE(loaded->GetImage(), nullptr);
    EXPECT_EQ(Shown(*loaded), "mouth_x.png");
    EXPECT_EQ(loaded->GetImage()->GetBlendMode(), 2);
}

TEST_F(LipsyncTest, PrepareBinaryFilesConvertsBesideTheSources)
{
    auto lipsync = MakeLipsync();
    ASSERT_NE(lipsync, nullptr);
    lipsync->PrepareBinaryFiles("line");
    // The target folder "game" comes from the entry that the file system gives for each source,
    // which puts the binaries beside them. The document is written before the character file.
    EXPECT_EQ(writable->writes, (std::vector<std::string>{"game/line.lipbtex", "game/bob.lipbcha"}));
    // An existing character binary is kept; the document is converted again.
    writable->writes.clear();
    lipsync->PrepareBinaryFiles("line");
    EXPECT_EQ(writable->writes, (std::vector<std::string>{"game/line.lipbtex"}));
    writable->writes.clear();
    // Neither call may write: the first has no document name, the second no character file. In the
    // second even the document, which has a name, is left alone.
    lipsync->PrepareBinaryFiles("");
    lipsync->FindProperty("Character File", "")->SetString("");
    lipsync->PrepareBinaryFiles("line");
    EXPECT_TRUE(writable->writes.empty());
}

} // namespace
