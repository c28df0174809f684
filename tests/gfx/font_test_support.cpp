// The font test fixture: pixel-keeping backend, DejaVu files, definitions and the side-file maker.
#include "font_test_support.h"

#include "core/string_utils.h"
#include "platform/log.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace TovikTest {

using namespace Tovik;

// Calls the cNullRenderer version by name, then copies the pixels under the texture's raw address.
// The copy reads width * height 32-bit words whatever the format says, so callers must pass that
// many. Entries are not removed here, so look a texture up only while it lives.
std::shared_ptr<ITexture> PixelKeepingRenderer::CreateTexture(int width, int height, const void* pixels,
                                                              uint32_t format)
{
    std::shared_ptr<ITexture> texture = cNullRenderer::CreateTexture(width, height, pixels, format);
    if (texture && pixels) {
        const uint32_t* p = static_cast<const uint32_t*>(pixels);
        pixelsOf[texture.get()].assign(p, p + size_t(width) * size_t(height));
    }
    return texture;
}

namespace {
void RecordLog(const void*, int, const char*, int, const char*, const char* message)
{
    LogRecorder::Messages().push_back(message);
}

// Writes the low byte first whatever the host's byte order: v 0x0102 in 2 bytes gives 02 01. bytes
// must not exceed 4, as shifting by 32 is undefined.
void PutLE(Bytes& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutF(Bytes& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutLE(out, bits, 4);
}
} // namespace

// The message list is shared by all recorders, so making a second one empties what the first has
// gathered. Recorders must end in reverse order of making, since each puts back the sink it found.
LogRecorder::LogRecorder() : m_previous(SetLogSink(&RecordLog))
{
    Messages().clear();
}

LogRecorder::~LogRecorder()
{
    SetLogSink(m_previous);
}

std::vector<std::string>& LogRecorder::Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

bool LogRecorder::Contains(const std::string& part) const
{
    for (const std::string& m : Messages())
        if (m.find(part) != std::string::npos)
            return true;
    return false;
}

void FontFixture::SetUp()
{
    GfxFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // lines below would run on a half-made fixture.
    if (HasFatalFailure())
        return;

    SGfxFontServices services;
    // Searches definitions at each call, so a test can add or change them after SetUp.
    services.getFontDefinition = [this](const std::string& name, SFontDesc& out) {
        for (auto& [key, desc] : definitions) {
            if (CompareNoCase(key, name) == 0) {
                out = desc;
                return true;
            }
        }
        return false;
    };
    services.getFontCharacters = [this](const std::string& source, int genSize, std::set<uint32_t>& out) {
        // Joins the characters of every definition with this source and generation size, whatever
        // its display size; out is added to, not cleared.
        for (auto& [key, desc] : definitions)
            if (desc.source == source && desc.gensize == genSize)
                out.insert(desc.characters.begin(), desc.characters.end());
        return true;
    };
    services.isEditorMode = [this] { return editorMode; };
    services.isOptionSet = [this](uint32_t bits) { return (options & bits) != 0; };
    fonts = renderer->GetFontManager();
    fonts->SetServices(services);
}

void FontFixture::TearDown()
{
    fonts.reset();
    GfxFixture::TearDown();
}

void FontFixture::PutFont(const std::string& name, const std::string& dejavuFile)
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/" + dejavuFile, std::ios::binary);
    ASSERT_TRUE(in.good()) << dejavuFile << " is missing (Debian's fonts-dejavu-core)";
    files->Put(name, Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

SFontDesc& FontFixture::Define(const std::string& name, const std::string& source, int size, int genSize,
                               const std::string& text)
{
    SFontDesc desc;
    desc.source = source;
    desc.size = size;
    desc.gensize = genSize;
    desc.dynamic = true;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end)
        desc.characters.insert(DecodeUtf8Char(cursor, end));
    // The reference points into the map and stays valid while other names are added, so a test can
    // still change fields. Defining the same name again overwrites it.
    return definitions[name] = desc;
}

Bytes MakeDescFile(const std::string& textureName, int16_t genSize, int16_t ascender, int16_t descender,
                   int16_t lineHeight, const std::vector<DescEntry>& entries)
{
    Bytes out;
    PutLE(out, uint32_t(entries.size()), 4);
    Bytes name(256, 0);
    std::memcpy(name.data(), textureName.data(), std::min<size_t>(textureName.size(), 256));
    out.insert(out.end(), name.begin(), name.end());
    PutLE(out, uint16_t(genSize), 2);
    PutLE(out, 0, 2);
    PutLE(out, uint16_t(ascender), 2);
    PutLE(out, uint16_t(descender), 2);
    PutLE(out, uint16_t(lineHeight), 2);
    // The header so far takes 4 + 256 + 5 * 2 = 270 bytes; zeros fill it up to 284. Each entry
    // adds 4 + 10 * 2 + 4 * 4 = 40 bytes, so two entries give a file of 364.
    out.resize(284, 0);
    for (const DescEntry& e : entries) {
        PutLE(out, e.codePoint, 4);
        const SGlyph& g = e.glyph;
        for (int16_t v : {g.state, g.width, g.height, g.top, g.left, g.advance, g.x, g.y, g.page, int16_t(0)})
            PutLE(out, uint16_t(v), 2);
        PutF(out, g.u0);
        PutF(out, g.v0);
        PutF(out, g.u1);
        PutF(out, g.v1);
    }
    return out;
}

} // namespace TovikTest
