// The texture atlas manager: lookups ignoring case, rectangles and sizes, flipped sub-textures, UV
// transforms, three-part pictures, the binary and XML readers, file order, and damaged files.
#include "renderer_test_support.h"

#include "core/config.h"
#include "filesystem/load_info.h"
#include "renderer/atlas_manager.h"

using namespace Tovik;
using TovikTest::MemoryFileSystem;
using TovikTest::PutF32;
using TovikTest::PutString;
using TovikTest::PutU32;
using TovikTest::PutU8;

namespace {

// Builds atlas files in memory, loads them through the atlas manager and checks what it answers; a
// last test covers rectangle intersection. The helpers nest blocks from the inside out, since each
// header needs the size of its finished body: sub-textures go into an atlas texture, that into a
// pack, and the pack into the file. Most tests then store the bytes under a name the manager looks
// for and call Reload. The damage tests hand bytes straight to ParseBinary on a fresh manager.
struct Sub {
    std::string name;
    // Edges in atlas pixels, in the order in which the block stores them: both horizontal ones
    // first, then both vertical ones.
    float left, right, top, bottom;
    bool flipped = false;
    uint8_t version = 2;
    // Written only from version 2 on; a version-1 block has no such fields.
    uint32_t uniWidth = 0, uniHeight = 0;
};

// A block: tag, version, u32 size of the whole block, then the body.
std::string Block(uint8_t tag, uint8_t version, const std::string& body)
{
    std::string out;
    PutU8(out, tag);
    PutU8(out, version);
    // The 6 counts the header itself: one byte of tag, one of version and four of size. The body
    // "junk" thus gives a size of 10.
    PutU32(out, static_cast<uint32_t>(body.size() + 6));
    return out + body;
}

std::string SubBlock(const Sub& s)
{
    std::string body;
    PutString(body, s.name);
    PutF32(body, s.left);
    PutF32(body, s.right);
    PutF32(body, s.top);
    PutF32(body, s.bottom);
    PutU8(body, s.flipped ? 1 : 0);
    // The test with version 3 also gets these fields, so its block is well formed and only the
    // version number is unfamiliar.
    if (s.version >= 2) {
        PutU32(body, s.uniWidth);
        PutU32(body, s.uniHeight);
    }
    return Block(4, s.version, body);
}

std::string AtlasFile(const std::string& texture, float w, float h, const std::vector<Sub>& subs)
{
    std::string atlas;
    PutString(atlas, texture);
    PutF32(atlas, w);
    PutF32(atlas, h);
    // The count must equal the number of sub-blocks that follow, including those a reader will
    // skip.
    PutU32(atlas, static_cast<uint32_t>(subs.size()));
    for (const Sub& s : subs)
        atlas += SubBlock(s);
    std::string pack;
    PutU32(pack, 1);
    pack += Block(3, 1, atlas);
    std::string file;
    PutU32(file, 1);
    file += Block(2, 1, pack);
    // Tags by level: 1 file, 2 pack, 3 atlas texture, 4 sub-texture. The file and the pack each
    // begin with a count of their children, here 1.
    return Block(1, 1, file);
}

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = std::make_shared<MemoryFileSystem>();
        // Without configuration and load information, Reload looks for the plain atlas names. The
        // file system is shared, so files added later in a test are seen by the next Reload.
        manager.SetServices(SAtlasManagerServices{nullptr, files, nullptr});
    }

    std::shared_ptr<MemoryFileSystem> files;
    CZullAtlasManager manager;
};

TEST_F(AtlasTest, RectangleSizesAndCase)
{
    files->files["atlas.tovikatlas"] =
        AtlasFile("atlas0.png", 512, 256,
                  {{"buttons/ok.png", 10, 30, 0, 50, false, 2, 7, 9}, {"Side.png", 10, 30, 0, 50, true, 1}});
    manager.Reload();
    ASSERT_TRUE(manager.Contains("Buttons/OK.png"));
    EXPECT_EQ(manager.GetAtlasTextureName("BUTTONS/ok.PNG"), "atlas0.png");
    const rect& uv = manager.GetUVRect("buttons/ok.png");
    // Pixels divided by the atlas size: 10 / 512, 30 / 512 and 50 / 256, with no inset at the
    // edges.
    EXPECT_FLOAT_EQ(uv.x0, 0.01953125f);
    EXPECT_FLOAT_EQ(uv.y0, 0.0f);
    EXPECT_FLOAT_EQ(uv.x1, 0.05859375f);
    EXPECT_FLOAT_EQ(uv.y1, 0.1953125f);

    std::string name = "buttons/ok.png";
    rect r;
    // Starts as true so that the false below proves the call wrote it.
    bool flipped = true;
    int32_t w = 0, h = 0, uw = 0, uh = 0;
    // The name and the receiver of the atlas texture's name may be one string.
    ASSERT_TRUE(manager.GetTextureInfo(name, name, r, flipped, w, h, uw, uh));
    EXPECT_EQ(name, "atlas0.png");
    EXPECT_FALSE(flipped);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(uw, 7);
    EXPECT_EQ(uh, 9);

    // The flipped one swaps the pixel sizes; a version-1 block takes its uni size from the pixels before
    // the swap.
    std::string side = "side.png";
    ASSERT_TRUE(manager.GetTextureInfo(side, side, r, flipped, w, h, uw, uh));
    EXPECT_TRUE(flipped);
    // The stored area is 20 by 50 pixels; a flipped entry reports 50 by 20.
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(uw, 20);
    EXPECT_EQ(uh, 50);
    EXPECT_TRUE(manager.IsFlipped("SIDE.png"));

    // Unknown names.
    std::string unknown = "nope.png";
    // A failed lookup must leave the shared name string unchanged. The other queries answer an
    // unknown name with an empty name, the whole 0 to 1 rectangle, a null transformer and false.
    EXPECT_FALSE(manager.GetTextureInfo(unknown, unknown, r, flipped, w, h, uw, uh));
    EXPECT_EQ(unknown, "nope.png");
    EXPECT_EQ(manager.GetAtlasTextureName("nope.png"), "");
    EXPECT_EQ(manager.GetUVRect("nope.png"), (rect{0, 0, 1, 1}));
    EXPECT_FALSE(manager.CreateUVTransformer("nope.png"));
    EXPECT_FALSE(manager.IsFlipped("nope.png"));
}

TEST_F(AtlasTest, TransformUV)
{
    files->files["atlas.tovikatlas"] =
        AtlasFile("a.png", 100, 100, {{"n.png", 10, 50, 20, 80, false}, {"f.png", 10, 50, 20, 80, true}});
    manager.Reload();
    rect entry = manager.GetUVRect("n.png");
    EXPECT_EQ(manager.TransformUV("n.png", rect{0, 0, 1, 1}), entry);
    rect flipped = manager.GetUVRect("f.png");
    float dv = flipped.y1 - flipped.y0;
    // For a flipped entry the axes change places: the horizontal start 0.5 moves the vertical one.
    // With edges 20 and 80 of 100, y0 becomes 0.2 + 0.5 * 0.6 = 0.5, while x keeps the full range
    // of the entry.
    rect t = manager.TransformUV("f.png", rect{0.5f, 0, 1, 1});
    EXPECT_FLOAT_EQ(t.x0, flipped.x0);
    EXPECT_FLOAT_EQ(t.y0, flipped.y0 + 0.5f * dv);
    EXPECT_FLOAT_EQ(t.x1, flipped.x1);
    EXPECT_FLOAT_EQ(t.y1, flipped.y1);
    // For an unknown name the given rectangle is ignored and the full one is returned.
    EXPECT_EQ(manager.TransformUV("unknown", rect{0.2f, 0.2f, 0.3f, 0.3f}), (rect{0, 0, 1, 1}));
    std::shared_ptr<uv_transformer> u = manager.CreateUVTransformer("F.PNG");
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->flipped);
    EXPECT_FLOAT_EQ(u->uLeft, 0.1f);
}

TEST_F(AtlasTest, ThreePartPictures)
{
    // "bar" has all three parts, "thin" has a left part only one pixel wide, "half" lacks the
    // center, and "single" is an ordinary picture.
    files->files["atlas.tovikatlas"] = AtlasFile("a.png", 512, 512,
                                                 {{"bar_left.png", 0, 10, 0, 20},
                                                  {"bar_right.png", 20, 30, 0, 20},
                                                  {"bar_center.png", 40, 80, 0, 20},
                                                  {"thin_left.png", 0, 1, 0, 20},
                                                  {"thin_right.png", 0, 10, 0, 20},
                                                  {"thin_center.png", 0, 10, 0, 20},
                                                  {"half_left.png", 0, 10, 0, 20},
                                                  {"half_right.png", 0, 10, 0, 20},
                                                  {"single.png", 0, 16, 0, 8}});
    manager.Reload();
    // All three parts give 3 and a plain entry gives 1; an incomplete set counts as 0, not as the
    // parts it has.
    EXPECT_EQ(manager.GetPartCount("bar.png"), 3);
    EXPECT_EQ(manager.GetPartCount("half.png"), 0);
    EXPECT_EQ(manager.GetPartCount("single.png"), 1);

    std::string names[3];
    rect rects[3];
    int32_t w = 0, h = 0;
    ASSERT_TRUE(manager.GetParts("bar.png", 3, names, rects, w, h));
    // The parts come in the order left, right, center, not in screen order, and the rectangles use
    // the same indices.
    EXPECT_EQ(names[0], "bar_left.png");
    EXPECT_EQ(names[1], "bar_right.png");
    EXPECT_EQ(names[2], "bar_center.png");
    // The center overlaps each side by two pixels: 10 + 40 + 10 - 4 = 56. It spans 8 to 48, and
    // the right part starts at 46.
    EXPECT_EQ(w, 56);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(rects[0], (rect{0, 0, 10, 20}));
    EXPECT_EQ(rects[2], (rect{8, 0, 48, 20}));
    EXPECT_EQ(rects[1], (rect{46, 0, 56, 20}));

    // The left part's single pixel is less than the two-pixel overlap, so the layout is refused.
    EXPECT_FALSE(manager.GetParts("thin.png", 3, names, rects, w, h));
    EXPECT_FALSE(manager.GetParts("half.png", 3, names, rects, w, h));
    // The requested count must match the picture's own; asking for 2 of 3 parts fails.
    EXPECT_FALSE(manager.GetParts("bar.png", 2, names, rects, w, h));
    ASSERT_TRUE(manager.GetParts("single.png", 1, names, rects, w, h));
    EXPECT_EQ(rects[0], (rect{0, 0, 16, 8}));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    // A name without an extension gets the suffix at its end.
    EXPECT_EQ(manager.GetPartCount("bar"), 0);
}

TEST_F(AtlasTest, UnknownBlocksAreSkippedBySize)
{
    std::string atlas;
    PutString(atlas, "a.png");
    PutF32(atlas, 100);
    PutF32(atlas, 100);
    // The count includes the sub-texture to be skipped. Passing over it must still use up one of
    // the two, or the reader would look for a further block.
    PutU32(atlas, 2);
    Sub odd{"skipped.png", 0, 10, 0, 10};
    odd.version = 3;
    atlas += SubBlock(odd);
    atlas += SubBlock(Sub{"kept.png", 0, 10, 0, 10});
    std::string pack;
    PutU32(pack, 1);
    pack += Block(3, 1, atlas);
    std::string file;
    PutU32(file, 2);
    // A block with an unknown tag ahead of the pack; its stored size alone tells the reader where
    // the pack begins.
    file += Block(9, 1, "junk");
    file += Block(2, 1, pack);
    files->files["atlas.tovikatlas"] = Block(1, 1, file);
    manager.Reload();
    EXPECT_FALSE(manager.Contains("skipped.png"));
    EXPECT_TRUE(manager.Contains("kept.png"));
}

TEST_F(AtlasTest, LaterFileWinsAndBinaryIsPreferred)
{
    files->language = "de";
    files->files["atlas.tovikatlas"] = AtlasFile("a.png", 100, 100, {{"x.png", 0, 10, 0, 10}});
    // The language is put before the name. This file is read after the plain one, so its x.png
    // replaces the earlier entry.
    files->files["deatlas.tovikatlas"] = AtlasFile("loc.png", 100, 100, {{"x.png", 0, 20, 0, 20}});
    files->files["atlas.xml"] = "<AtlasData><AtlasPack><AtlasTexture filename=\"xml.png\">"
                                "<Texture filename=\"y.png\" atlas_width=\"10\" atlas_height=\"10\"/>"
                                "</AtlasTexture></AtlasPack></AtlasData>";
    manager.Reload();
    EXPECT_EQ(manager.GetAtlasTextureName("x.png"), "loc.png");
    // The XML file is not consulted once binary data was read, so its entry must not appear.
    EXPECT_FALSE(manager.Contains("y.png"));
}

TEST_F(AtlasTest, XmlForm)
{
    files->files["atlas.xml"] =
        "<?xml version=\"1.0\"?><AtlasData><Other><Texture filename=\"no.png\"/></Other><AtlasPack>"
        "<AtlasTexture filename=\"Atlas/Big.PNG\">"
        "<Texture filename=\"Menu/Play.PNG\" atlas_width=\"512\" atlas_height=\"256\" left=\"10\" "
        "right=\"30\" "
        "top=\"0\" bottom=\"50\" flipped=\"TRUE\" uni_width=\"21\" uni_height=\"51\"/>"
        "<Ignored a=\"1\"><Texture filename=\"inner.png\"/></Ignored>"
        "<Texture filename=\"second.png\" atlas_width=\"512\" atlas_height=\"256\" left=\"1.5e1\"></Texture>"
        "</AtlasTexture></AtlasPack></AtlasData>";
    manager.Reload();
    // Texture elements count only directly inside an AtlasTexture; those under Other and Ignored
    // are passed over, which leaves two.
    EXPECT_EQ(manager.GetEntryCount(), 2u);
    std::string name = "menu/play.png";
    rect r;
    bool flipped = false;
    int32_t w = 0, h = 0, uw = 0, uh = 0;
    ASSERT_TRUE(manager.GetTextureInfo(name, name, r, flipped, w, h, uw, uh));
    // Names from XML are stored in lower case, the atlas texture's name included.
    EXPECT_EQ(name, "atlas/big.png");
    EXPECT_TRUE(flipped);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(uw, 21);
    EXPECT_EQ(uh, 51);
    // The number is read with its exponent: 1.5e1 is 15. This entry also shows that a separate end
    // tag is accepted when nothing stands between, and that attributes may be left out.
    EXPECT_FLOAT_EQ(manager.GetUVRect("second.png").x0, 15.0f / 512.0f);
    EXPECT_FALSE(manager.Contains("no.png"));
    EXPECT_FALSE(manager.Contains("inner.png"));
}

TEST_F(AtlasTest, XmlTextureWithoutEndStopsTheFile)
{
    files->files["atlas.xml"] = "<AtlasData><AtlasPack><AtlasTexture filename=\"a.png\">"
                                "<Texture filename=\"first.png\"/>"
                                "<Texture filename=\"open.png\"><Texture filename=\"after.png\"/></Texture>"
                                "</AtlasTexture></AtlasPack></AtlasData>";
    manager.Reload();
    // Entries read before the stop stay. The element that holds a child is not added, nor is
    // anything after it.
    EXPECT_TRUE(manager.Contains("first.png"));
    EXPECT_FALSE(manager.Contains("open.png"));
    EXPECT_FALSE(manager.Contains("after.png"));
}

TEST_F(AtlasTest, DamagedBinaryFilesFailCleanly)
{
    std::string good =
        AtlasFile("a.png", 100, 100,
                  {{"one.png", 0, 10, 0, 10}, {"two.png", 0, 10, 0, 10}, {"three.png", 0, 10, 0, 10}});
    // Every cut point: nothing crashes, and only whole sub-textures are ever kept.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        CZullAtlasManager m;
        m.ParseBinary(reinterpret_cast<const uint8_t*>(good.data()), cut, "cut");
        // Every cut removes at least the last byte, so the third sub-texture is never whole and at
        // most two can be kept.
        EXPECT_LE(m.GetEntryCount(), 2u) << cut;
    }
    // Huge counts, string lengths and block sizes.
    std::vector<std::string> damaged;
    {
        std::string d = good;
        // The file block's header takes bytes 0 to 5, so the pack count lies in bytes 6 to 9.
        d[6] = d[7] = d[8] = d[9] = '\xff'; // pack count
        damaged.push_back(d);
    }
    {
        std::string body;
        PutString(body, "");
        // Removes the four-byte length of the empty string so that a huge length can take its
        // place, with no characters behind it.
        body.resize(body.size() - 4);
        PutU32(body, 0x7FFFFFFF); // atlas texture name length
        std::string pack;
        PutU32(pack, 1);
        pack += Block(3, 1, body);
        std::string file;
        PutU32(file, 1);
        file += Block(2, 1, pack);
        damaged.push_back(Block(1, 1, file));
    }
    {
        std::string file;
        PutU32(file, 1);
        PutU8(file, 2);
        PutU8(file, 9); // a pack of another version with a block size past the end
        // Added to a 32-bit offset of 16 or more, this size would wrap around to a small position
        // instead of passing the end.
        PutU32(file, 0xFFFFFFF0u);
        damaged.push_back(Block(1, 1, file));
    }
    {
        std::string file;
        PutU32(file, 1);
        PutU8(file, 2);
        PutU8(file, 9);
        // A reader that moved on by this size would stay where it is.
        PutU32(file, 0); // a block size below its own header
        damaged.push_back(Block(1, 1, file));
    }
    for (const std::string& d : damaged) {
        CZullAtlasManager m;
        // The result is true because the first block is a valid file header; it does not promise
        // that any entry was read.
        EXPECT_TRUE(m.ParseBinary(reinterpret_cast<const uint8_t*>(d.data()), d.size(), "damaged"));
        EXPECT_EQ(m.GetEntryCount(), 0u);
    }
}

TEST_F(AtlasTest, MismatchedFirstBlockFallsBackToXml)
{
    // The first block has another tag than a file, so the binary is rejected as a whole and the
    // XML form gets its turn.
    files->files["atlas.tovikatlas"] = Block(7, 1, "");
    files->files["atlas.xml"] = "<AtlasData><AtlasPack><AtlasTexture filename=\"a.png\">"
                                "<Texture filename=\"fromxml.png\"/></AtlasTexture></AtlasPack></AtlasData>";
    manager.Reload();
    EXPECT_TRUE(manager.Contains("fromxml.png"));
    files->files["atlas.xml"] = "<AtlasData><AtlasPack";
    manager.Reload();
    // Both forms now fail, and the entry from the previous Reload is gone too: loading does not
    // keep old entries as a fallback.
    EXPECT_EQ(manager.GetEntryCount(), 0u);
}

// Load information with package lists only.
class PackageLoadInfo : public CLoadInfo {
public:
    std::vector<std::string> packages;
    std::vector<std::string> localized;
    const std::vector<std::string>& GetPackages() const override { return packages; }
    const std::vector<std::string>& GetLocalizedPackages() const override { return localized; }
};

TEST_F(AtlasTest, PackagesOfTheLoadInformation)
{
    auto info = std::make_shared<PackageLoadInfo>();
    // No file exists for "missing"; it must not keep the other packages from loading.
    info->packages = {"main", "missing"};
    info->localized = {"texts"};
    manager.SetServices(SAtlasManagerServices{nullptr, files, info});
    files->files["atlas_main.tovikatlas"] = AtlasFile("m.png", 10, 10, {{"m.png", 0, 1, 0, 1}});
    // A localized package has the language appended to its name, while an ordinary one uses the
    // package name alone.
    files->files["atlas_texts_en.tovikatlas"] = AtlasFile("t.png", 10, 10, {{"t.png", 0, 1, 0, 1}});
    files->files["atlas.tovikatlas"] = AtlasFile("plain.png", 10, 10, {{"plain.png", 0, 1, 0, 1}});
    manager.Reload();
    EXPECT_TRUE(manager.Contains("m.png"));
    EXPECT_TRUE(manager.Contains("t.png"));
    // With packages listed, the plain atlas name is not read.
    EXPECT_FALSE(manager.Contains("plain.png"));
}

TEST_F(AtlasTest, InitReadsUseAtlas)
{
    auto config = std::make_shared<CConfig>("/nonexistent/tovik-atlas-test");
    files->files["atlas.tovikatlas"] = AtlasFile("a.png", 10, 10, {{"x.png", 0, 1, 0, 1}});
    manager.SetServices(SAtlasManagerServices{config, files, nullptr});
    manager.Init();
    // The setting does not exist yet, so Init loads nothing and writes the value false into the
    // configuration.
    EXPECT_EQ(manager.GetEntryCount(), 0u);
    bool value = true;
    ASSERT_TRUE(config->GetBool("UseAtlas", value));
    EXPECT_FALSE(value);

    // With the setting on, the same Init call reads the files that were there all along.
    config->SetBool("UseAtlas", true);
    manager.Init();
    EXPECT_TRUE(manager.Contains("x.png"));
    manager.Clear();
    EXPECT_FALSE(manager.Contains("x.png"));
}

} // namespace

TEST(RectTest, IntersectKeepsTheOverlapClearsADisjointPairAndSkipsAnEmptyOperand)
{
    // A value no case can produce, so an output that was not written is recognisable.
    const rect untouched{7.0f, 7.0f, 7.0f, 7.0f};
    struct Case {
        const char* what;
        rect a, b, expected;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 2, 20, 8}, {5, 2, 10, 8}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
        {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}},
        {"disjoint in y only", {0, 0, 10, 10}, {0, 11, 10, 20}, {0, 0, 0, 0}},
        {"zero width", {3, 0, 3, 10}, {0, 0, 10, 10}, untouched},
        {"zero height", {0, 0, 10, 10}, {0, 4, 10, 4}, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for every case, since an empty operand leaves the output as it was; callers must
        // likewise set it before the call.
        rect result = untouched;
        rect::Intersect(c.a, c.b, result);
        EXPECT_EQ(result, c.expected);
    }
}
