// The texture atlas manager: lookups, three-part pictures and the readers of the binary and XML atlas files.
#include "renderer/atlas_manager.h"

#include "core/config.h"
#include "core/stream.h"
#include "core/xml.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "platform/log.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Tovik {

namespace {

// The largest atlas file read into memory (64 MiB).
constexpr uint32_t kMaxAtlasFileBytes = 64u * 1024u * 1024u;
// One byte of tag, one of version and four of size, as ReadBlockHeader reads them.
constexpr uint32_t kBlockHeaderBytes = 6;

// Add 0.5 and drop the fraction; values outside int32 saturate, a NaN gives 0.
int32_t RoundHalfUp(float value)
{
    // The sum is made in double, where adding 0.5 to a large float loses nothing that matters to
    // the result. A width of 2.5 becomes 3.
    double v = static_cast<double>(value) + 0.5;
    // A NaN is the one value unequal to itself. This and the range tests must come before the
    // cast, because converting such a value to an integer is undefined.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

void LowerAscii(std::string& text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

// A bounds-checked little-endian cursor over the bytes of one atlas file.
class AtlasCursor {
public:
    // Borrows the bytes without copying them, so they must outlive the cursor.
    AtlasCursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Position() const { return m_position; }
    // Cannot wrap below zero, because the methods that move the position first check it against
    // the size.
    size_t Remaining() const { return m_size - m_position; }
    bool Failed() const { return m_failed; }

    bool U8(uint8_t& out) { return Bytes(&out, 1); }
    bool U32(uint32_t& out)
    {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        out = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
        return true;
    }
    bool F32(float& out)
    {
        uint32_t bits = 0;
        if (!U32(bits))
            return false;
        // Copies the bit pattern instead of converting the number, so the file's float arrives
        // unchanged, including a NaN.
        std::memcpy(&out, &bits, 4);
        return true;
    }
    bool String(std::string& out)
    {
        uint32_t length = 0;
        if (!U32(length))
            return false;
        // The length comes from the file, so it is checked before the string allocates or reads.
        // The text is stored without a terminator; its length alone marks the end.
        if (length > Remaining())
            return Fail();
        out.assign(reinterpret_cast<const char*>(m_data + m_position), length);
        m_position += length;
        return true;
    }
    // Moves to an absolute position inside the data.
    bool MoveTo(size_t position)
    {
        // A position equal to the size is allowed, so a block that ends exactly at the end of the
        // data can be skipped.
        if (position > m_size)
            return Fail();
        m_position = position;
        return true;
    }

private:
    bool Bytes(void* out, size_t count)
    {
        // Reads everything asked for or nothing. A failed read leaves the position where it was,
        // which is why the logged offset points at the field that did not fit.
        if (count > Remaining())
            return Fail();
        std::memcpy(out, m_data + m_position, count);
        m_position += count;
        return true;
    }
    bool Fail()
    {
        m_failed = true;
        return false;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_failed = false;
};

// The size is counted from start, the position of the tag, and so includes the header itself.
struct BlockHeader {
    size_t start = 0;
    uint8_t tag = 0;
    uint8_t version = 0;
    uint32_t size = 0;
};

bool ReadBlockHeader(AtlasCursor& cursor, BlockHeader& header)
{
    header.start = cursor.Position();
    if (!cursor.U8(header.tag) || !cursor.U8(header.version) || !cursor.U32(header.size))
        return false;
    // A block is at least its header; a smaller size would never move the reader on.
    return header.size >= kBlockHeaderBytes;
}

// Moves past a block that does not match, by its size.
bool SkipBlock(AtlasCursor& cursor, const BlockHeader& header)
{
    // The cursor already stands past the header, so the jump is measured from the block's start: a
    // block at 100 with size 30 ends at 130, not 136.
    return cursor.MoveTo(header.start + header.size);
}

// A count of blocks can be no larger than the blocks the remaining bytes could hold.
bool CountFits(const AtlasCursor& cursor, uint32_t count)
{
    // Stops a damaged count from driving a long loop. With 60 bytes left, at most 10 blocks can
    // follow.
    return count <= cursor.Remaining() / kBlockHeaderBytes;
}

// Answers false at the end of the document, so a loop that waits for a closing tag has to test
// AtEnd as well. Names are compared with case.
bool TokenIs(const CXMLSaxReader& reader, unsigned kind, const char* name)
{
    const SXmlToken& token = reader.Current();
    return !reader.AtEnd() && token.kind == kind && token.name && std::strcmp(token.name, name) == 0;
}

// Gives an empty text for an attribute that is absent or null, so callers can use the result
// without a null test.
const char* Attribute(const SXmlToken& token, const char* name)
{
    auto it = token.attributes.find(name);
    return it == token.attributes.end() || !it->second ? "" : it->second;
}

float AttributeFloat(const SXmlToken& token, const char* name)
{
    return static_cast<float>(text_detail::ReadDouble(Attribute(token, name), nullptr, nullptr));
}

int32_t AttributeInt(const SXmlToken& token, const char* name)
{
    long long value = text_detail::ReadDecimalInteger(Attribute(token, name), nullptr);
    // Values beyond 32 bits are clamped to the nearest limit instead of being cut down to their
    // low bits.
    if (value > 2147483647LL)
        return 2147483647;
    if (value < -2147483648LL)
        return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

bool AttributeBool(const SXmlToken& token, const char* name)
{
    const char* text = Attribute(token, name);
    // Accepts "1", or "true" in any case. Other text counts as false, and so does a missing
    // attribute.
    return std::strcmp(text, "1") == 0 || CompareNoCase(text, "true") == 0;
}

} // namespace

CZullAtlasManager::CZullAtlasManager() = default;
CZullAtlasManager::~CZullAtlasManager() = default;

void CZullAtlasManager::Init()
{
    if (!m_services.config)
        return;
    bool useAtlas = false;
    // When the setting cannot be read, false is written back and the atlases stay unloaded.
    // Loading takes an explicit true.
    if (!m_services.config->GetBool("UseAtlas", useAtlas)) {
        m_services.config->SetBool("UseAtlas", false);
        return;
    }
    if (useAtlas)
        Reload();
}

void CZullAtlasManager::Clear()
{
    m_entries.clear();
}

// The pointer belongs to the map's entry. It must not be kept across Clear, Reload or an AddEntry
// of the same name, any of which can free the data.
const atlas_data* CZullAtlasManager::Find(const std::string& name) const
{
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second.get();
}

bool CZullAtlasManager::Contains(const std::string& name)
{
    return Find(name) != nullptr;
}

// Returns a reference in both cases, so an unknown name needs a member to refer to. For a known
// name the reference lasts only as long as the entry does.
const std::string& CZullAtlasManager::GetAtlasTextureName(const std::string& name)
{
    const atlas_data* entry = Find(name);
    return entry ? entry->atlasTexture : m_emptyName;
}

const rect& CZullAtlasManager::GetUVRect(const std::string& name)
{
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return m_defaultRect;
    return it->second->uv;
}

// Maps a rectangle in the picture's own 0 to 1 range into the atlas. With uLeft 0.25 and uRight
// 0.75, an x of 0.5 lands on 0.5. For an unknown name the whole 0 to 1 range is returned, not the
// rectangle passed in.
rect CZullAtlasManager::TransformUV(const std::string& name, const rect& r)
{
    const atlas_data* entry = Find(name);
    if (!entry)
        return rect{0.0f, 0.0f, 1.0f, 1.0f};
    float du = entry->uRight - entry->uLeft;
    float dv = entry->vBottom - entry->vTop;
    if (!entry->flipped)
        return rect{entry->uLeft + du * r.x0, entry->vTop + dv * r.y0, entry->uLeft + du * r.x1,
                    entry->vTop + dv * r.y1};
    // A flipped picture lies on its side in the atlas: its y runs along u and its x along v, so
    // the coordinates swap roles.
    return rect{entry->uLeft + du * r.y0, entry->vTop + dv * r.x0, entry->uLeft + du * r.y1,
                entry->vTop + dv * r.x1};
}

std::shared_ptr<uv_transformer> CZullAtlasManager::CreateUVTransformer(const std::string& name)
{
    const atlas_data* entry = Find(name);
    if (!entry)
        return {};
    // The coordinates are copied, so the transformer outlives a reload, though it then still holds
    // the old placement.
    auto transformer = std::make_shared<uv_transformer>();
    transformer->uLeft = entry->uLeft;
    transformer->vTop = entry->vTop;
    transformer->uRight = entry->uRight;
    transformer->vBottom = entry->vBottom;
    transformer->flipped = entry->flipped;
    return transformer;
}

bool CZullAtlasManager::IsFlipped(const std::string& name)
{
    const atlas_data* entry = Find(name);
    return entry && entry->flipped;
}

bool CZullAtlasManager::GetTextureInfo(const std::string& name, std::string& atlasTexture, rect& uv,
                                       bool& flipped, int32_t& width, int32_t& height, int32_t& uniWidth,
                                       int32_t& uniHeight)
{
    auto it = m_entries.find(name);
    // On false none of the outputs has been written, so the caller's values survive.
    if (it == m_entries.end())
        return false;
    // Held here: the name may be the very string the atlas texture name is written to.
    std::shared_ptr<atlas_data> entry = it->second;
    uv = rect{entry->uLeft, entry->vTop, entry->uRight, entry->vBottom};
    flipped = entry->flipped;
    width = entry->width;
    height = entry->height;
    uniWidth = entry->uniWidth;
    uniHeight = entry->uniHeight;
    atlasTexture = entry->atlasTexture;
    return true;
}

// A whole picture takes precedence over parts of the same name. Only the centre part is looked up,
// so a 3 does not promise that the left and right parts exist; GetParts tests all three.
int CZullAtlasManager::GetPartCount(const std::string& name)
{
    if (Contains(name))
        return 1;
    if (Contains(InsertBeforeExtension(name, "_center")))
        return 3;
    return 0;
}

bool CZullAtlasManager::GetParts(const std::string& name, int count, std::string names[3], rect rects[3],
                                 int32_t& width, int32_t& height)
{
    if (count == 1) {
        names[0] = name;
    } else if (count == 3) {
        // The order is left, right, centre, although the centre is drawn between the other two.
        // The rectangles below use the same indexes.
        names[0] = InsertBeforeExtension(name, "_left");
        names[1] = InsertBeforeExtension(name, "_right");
        names[2] = InsertBeforeExtension(name, "_center");
    } else {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const atlas_data* entry = Find(names[i]);
        if (!entry)
            return false;
        // Final for a single picture. For three parts they hold whichever part came last and are
        // replaced below. A missing part returns false with some outputs already written.
        width = entry->width;
        height = entry->height;
        rects[i] = rect{0.0f, 0.0f, static_cast<float>(entry->width), static_cast<float>(entry->height)};
    }
    if (count == 1)
        return true;

    int32_t wl = RoundHalfUp(rects[0].x1 - rects[0].x0);
    int32_t wr = RoundHalfUp(rects[1].x1 - rects[1].x0);
    int32_t wc = RoundHalfUp(rects[2].x1 - rects[2].x0);
    // Each side part shares two pixels with the centre, so a narrower one could not supply the
    // overlap.
    if (wl < 2 || wr < 2)
        return false;
    int32_t h = RoundHalfUp(rects[2].y1 - rects[2].y0);
    auto f = [](int64_t v) { return static_cast<float>(v); };
    // The widths are widened to 64 bits so that adding three of them cannot overflow before the
    // conversion to float.
    int64_t left = wl, centre = wc, right = wr;
    // Lays the parts side by side with two pixels of overlap at each joint. Widths of 10, 20 and
    // 12 give a left part from 0 to 10, a centre from 8 to 28 and a right part from 26 to 38. The
    // total is 38, the sum less 4.
    rects[0] = rect{0.0f, 0.0f, f(left), f(h)};
    rects[2] = rect{f(left - 2), 0.0f, f(left - 2 + centre), f(h)};
    rects[1] = rect{f(left + centre - 4), 0.0f, f(left + centre - 4 + right), f(h)};
    width = static_cast<int32_t>(left + centre + right - 4);
    // The centre sets the height for all three parts, whatever the sides have.
    height = h;
    return true;
}

void CZullAtlasManager::AddEntry(const std::string& name, const std::string& atlasTexture, float atlasWidth,
                                 float atlasHeight, float left, float right, float top, float bottom,
                                 bool flipped, int32_t uniWidth, int32_t uniHeight)
{
    auto entry = std::make_shared<atlas_data>();
    entry->atlasTexture = atlasTexture;
    // Pixel edges become fractions of the atlas: in an atlas 512 wide, 128 and 256 give 0.25 and
    // 0.5.
    entry->uLeft = left / atlasWidth;
    entry->uRight = right / atlasWidth;
    entry->vTop = top / atlasHeight;
    entry->vBottom = bottom / atlasHeight;
    entry->uv = rect{entry->uLeft, entry->vTop, entry->uRight, entry->vBottom};
    entry->flipped = flipped;
    // The absolute difference gives the same size whichever of the two edges is larger.
    int32_t width = RoundHalfUp(std::fabs(left - right));
    int32_t height = RoundHalfUp(std::fabs(top - bottom));
    // Width and height describe the picture upright. An area 30 wide and 50 high that is marked
    // flipped holds a picture 50 wide and 30 high.
    entry->width = flipped ? height : width;
    entry->height = flipped ? width : height;
    entry->uniWidth = uniWidth;
    entry->uniHeight = uniHeight;
    // A name already present gets the new entry, so the file loaded last decides. Reload depends
    // on this for its localized atlases.
    m_entries[name] = entry;
}

void CZullAtlasManager::Reload()
{
    Clear();
    IFileSystem* fileSystem = m_services.fileSystem.get();
    std::string language = fileSystem ? fileSystem->GetLanguage() : std::string();
    // With load information present, the package lists alone decide what is read and the XML files
    // are not tried. Localized packages come second so that their entries replace those of the
    // same name.
    if (m_services.loadInfo) {
        for (const std::string& package : m_services.loadInfo->GetPackages()) {
            std::string file = "atlas_" + package + ".tovikatlas";
            // A package need not have an atlas; one without the file is passed over.
            if (fileSystem && fileSystem->FileExists(file))
                LoadBinary(file);
        }
        for (const std::string& package : m_services.loadInfo->GetLocalizedPackages()) {
            std::string file = "atlas_" + package + "_" + language + ".tovikatlas";
            if (fileSystem && fileSystem->FileExists(file))
                LoadBinary(file);
        }
        return;
    }
    // The general atlas goes first and the language's own second, so localized pictures replace
    // the general ones.
    const std::string bases[2] = {"atlas", language + "atlas"};
    for (const std::string& base : bases) {
        // XML is read only if the binary file is missing, too large or does not start as an atlas
        // file. A binary that turns out damaged further on still counts as loaded and brings no
        // fallback.
        if (!LoadBinary(base + ".tovikatlas"))
            LoadXml(base + ".xml");
    }
}

bool CZullAtlasManager::LoadBinary(const std::string& fileName)
{
    if (!m_services.fileSystem)
        return false;
    std::shared_ptr<IStreamReader> stream = m_services.fileSystem->OpenFile(fileName, true);
    if (!stream)
        return false;
    uint32_t size = stream->GetSize();
    // The size is checked before the buffer is allocated.
    if (size > kMaxAtlasFileBytes) {
        TOVIK_LOG(this, LOG_ERROR, "CZullAtlasManager::LoadBinary",
                  "'%s': %u bytes is too large for an atlas file", fileName.c_str(), size);
        return false;
    }
    std::vector<uint8_t> bytes(size);
    stream->Seek(0);
    // The parser is given the number of bytes actually read, so after a short read it does not
    // take the zero-filled rest of the buffer for data. An empty file fails at the first header.
    uint32_t got = size ? stream->Read(bytes.data(), size) : 0;
    return ParseBinary(bytes.data(), got, fileName);
}

// Walks four nested kinds of block: the file, its packs, their atlas textures and the
// sub-textures, with tags 1 to 4. The result says whether the data was recognised as an atlas
// file, not whether it was read to the end.
bool CZullAtlasManager::ParseBinary(const uint8_t* data, size_t size, const std::string& fileName)
{
    AtlasCursor cursor(data, size);
    BlockHeader file;
    if (!ReadBlockHeader(cursor, file) || file.tag != 1 || file.version != 1)
        return false;

    // Entries read before damage stay; the damage is logged with its offset.
    auto damaged = [&](const char* what) {
        TOVIK_LOG(this, LOG_ERROR, "CZullAtlasManager::ParseBinary", "'%s': %s at offset %zu",
                  fileName.c_str(), what, cursor.Position());
        return true;
    };

    uint32_t packCount = 0;
    if (!cursor.U32(packCount) || !CountFits(cursor, packCount))
        return damaged("bad pack count");
    for (uint32_t p = 0; p < packCount; ++p) {
        BlockHeader pack;
        if (!ReadBlockHeader(cursor, pack))
            return damaged("bad pack block");
        // An unknown tag or version is stepped over by its size, so the blocks after it are still
        // read. A known block is read field by field and its size is not used to move on, so its
        // fields must end exactly where the next block begins.
        if (pack.tag != 2 || pack.version != 1) {
            if (!SkipBlock(cursor, pack))
                return damaged("pack block past the end");
            continue;
        }
        uint32_t textureCount = 0;
        if (!cursor.U32(textureCount) || !CountFits(cursor, textureCount))
            return damaged("bad atlas texture count");
        for (uint32_t t = 0; t < textureCount; ++t) {
            BlockHeader texture;
            if (!ReadBlockHeader(cursor, texture))
                return damaged("bad atlas texture block");
            if (texture.tag != 3 || texture.version != 1) {
                if (!SkipBlock(cursor, texture))
                    return damaged("atlas texture block past the end");
                continue;
            }
            std::string atlasName;
            float atlasWidth = 0.0f;
            float atlasHeight = 0.0f;
            uint32_t subCount = 0;
            // The reads are chained in file order. Changing the order of the operands would change
            // which bytes go to which value.
            if (!cursor.String(atlasName) || !cursor.F32(atlasWidth) || !cursor.F32(atlasHeight) ||
                !cursor.U32(subCount) || !CountFits(cursor, subCount))
                return damaged("bad atlas texture");
            for (uint32_t s = 0; s < subCount; ++s) {
                BlockHeader sub;
                if (!ReadBlockHeader(cursor, sub))
                    return damaged("bad sub-texture block");
                // Both versions begin with the same fields; version 2 adds two integers after
                // them.
                if (sub.tag != 4 || (sub.version != 1 && sub.version != 2)) {
                    if (!SkipBlock(cursor, sub))
                        return damaged("sub-texture block past the end");
                    continue;
                }
                std::string name;
                float left = 0, right = 0, top = 0, bottom = 0;
                uint8_t flipped = 0;
                if (!cursor.String(name) || !cursor.F32(left) || !cursor.F32(right) || !cursor.F32(top) ||
                    !cursor.F32(bottom) || !cursor.U8(flipped))
                    return damaged("sub-texture cut short");
                // Version 1 stores no separate size, so it is taken from the edges: 10 and 74 give
                // 64. Version 2 overwrites both values.
                int32_t uniWidth = RoundHalfUp(std::fabs(left - right));
                int32_t uniHeight = RoundHalfUp(std::fabs(top - bottom));
                if (sub.version == 2) {
                    uint32_t w = 0, h = 0;
                    if (!cursor.U32(w) || !cursor.U32(h))
                        return damaged("sub-texture cut short");
                    uniWidth = static_cast<int32_t>(w);
                    uniHeight = static_cast<int32_t>(h);
                }
                AddEntry(name, atlasName, atlasWidth, atlasHeight, left, right, top, bottom, flipped != 0,
                         uniWidth, uniHeight);
            }
        }
    }
    return true;
}

// Returns false only if the file cannot be opened. Once it is open the answer is true, even when
// the content is unusable.
bool CZullAtlasManager::LoadXml(const std::string& fileName)
{
    if (!m_services.fileSystem)
        return false;
    std::shared_ptr<IStreamReader> stream = m_services.fileSystem->OpenFile(fileName, true);
    if (!stream)
        return false;
    std::shared_ptr<CXMLSaxParser> parser = ParseXml(stream);
    CXMLSaxReader reader;
    if (!parser || !reader.Open(parser))
        return true;
    if (!reader.SkipTo(XML_TOKEN_OPEN, "AtlasData", true))
        return true;

    while (!reader.AtEnd() && !TokenIs(reader, XML_TOKEN_CLOSE, "AtlasData")) {
        if (!TokenIs(reader, XML_TOKEN_OPEN, "AtlasPack")) {
            // Each pass must either move the reader on or leave the loop, otherwise it would never
            // end. An opening tag and other tokens need different calls for that.
            if (reader.Current().kind == XML_TOKEN_OPEN ? !reader.SkipElement() : !reader.Next())
                break;
            continue;
        }
        // Steps off the AtlasPack opening tag, so the inner loop starts with the pack's contents.
        if (!reader.Next())
            break;
        while (!reader.AtEnd() && !TokenIs(reader, XML_TOKEN_CLOSE, "AtlasPack")) {
            if (!TokenIs(reader, XML_TOKEN_OPEN, "AtlasTexture")) {
                if (!reader.Next())
                    break;
                continue;
            }
            std::string atlasName = Attribute(reader.Current(), "filename");
            // Names from XML are stored in lower case, both here and for the pictures below.
            // ParseBinary stores names exactly as the file has them.
            LowerAscii(atlasName);
            if (!reader.Next())
                break;
            while (!reader.AtEnd() && !TokenIs(reader, XML_TOKEN_CLOSE, "AtlasTexture")) {
                if (TokenIs(reader, XML_TOKEN_OPEN, "Texture")) {
                    // This is a reference to the reader's current token, so all attributes are
                    // taken from it before the reader moves on.
                    const SXmlToken& token = reader.Current();
                    std::string name = Attribute(token, "filename");
                    LowerAscii(name);
                    float atlasWidth = AttributeFloat(token, "atlas_width");
                    float atlasHeight = AttributeFloat(token, "atlas_height");
                    float top = AttributeFloat(token, "top");
                    float bottom = AttributeFloat(token, "bottom");
                    float left = AttributeFloat(token, "left");
                    float right = AttributeFloat(token, "right");
                    bool flipped = AttributeBool(token, "flipped");
                    int32_t uniWidth = AttributeInt(token, "uni_width");
                    int32_t uniHeight = AttributeInt(token, "uni_height");
                    reader.Next();
                    // The closing tag must be the very next token; content inside the element ends
                    // the load here. The entry is added only after this test, and entries added
                    // before stay.
                    if (!TokenIs(reader, XML_TOKEN_CLOSE, "Texture")) {
                        TOVIK_LOG(this, LOG_ERROR, "CZullAtlasManager::LoadXml",
                                  "'%s': a Texture element is not closed", fileName.c_str());
                        return true;
                    }
                    AddEntry(name, atlasName, atlasWidth, atlasHeight, left, right, top, bottom, flipped,
                             uniWidth, uniHeight);
                    // Steps off the closing tag, ready for the next Texture or the end of the
                    // AtlasTexture.
                    reader.Next();
                } else if (reader.Current().kind == XML_TOKEN_OPEN) {
                    if (!reader.SkipElement())
                        break;
                } else if (!reader.Next()) {
                    break;
                }
            }
            // The loop above can also end through a break or at the end of the document, so the
            // reader moves on only if it really stands on the closing tag. The pack level below
            // does the same.
            if (TokenIs(reader, XML_TOKEN_CLOSE, "AtlasTexture"))
                reader.Next();
        }
        if (TokenIs(reader, XML_TOKEN_CLOSE, "AtlasPack"))
            reader.Next();
    }
    return true;
}

} // namespace Tovik
