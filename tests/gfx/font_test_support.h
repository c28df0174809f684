// Font test fixture: the graphics renderer over a backend that keeps the pixels of the textures it makes,
// DejaVu fonts in the fake file system, font definitions by name and a log recorder.
#pragma once

#include "filesystem/font_desc.h"
#include "gfx/font.h"
#include "gfx_test_support.h"
#include "platform/log.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace TovikTest {

// Keeps the pixels of every texture made from pixels, by texture.
class PixelKeepingRenderer : public RecordingRenderer {
public:
    using Tovik::cNullRenderer::CreateTexture;
    std::shared_ptr<Tovik::ITexture> CreateTexture(int width, int height, const void* pixels,
                                                   uint32_t format) override;
    std::map<const Tovik::ITexture*, std::vector<uint32_t>> pixelsOf;
};

// The messages logged since the recorder was made.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    bool Contains(const std::string& part) const;
    static std::vector<std::string>& Messages();

private:
    Tovik::LogSinkFn m_previous;
};

class FontFixture : public GfxFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    PixelKeepingRenderer& Pixels() { return static_cast<PixelKeepingRenderer&>(Backend()); }
    std::shared_ptr<RecordingRenderer> MakeBackend() override
    {
        return std::make_shared<PixelKeepingRenderer>();
    }
    // Puts a DejaVu font file into the file system under the name.
    void PutFont(const std::string& name, const std::string& dejavuFile = "DejaVuSans.ttf");
    // A definition of source at size and generation size, dynamic, with the characters of text (UTF-8).
    Tovik::SFontDesc& Define(const std::string& name, const std::string& source, int size, int genSize,
                             const std::string& text);

    std::map<std::string, Tovik::SFontDesc> definitions;
    bool editorMode = false;
    uint32_t options = 0;
    std::shared_ptr<Tovik::CGfxFontManager> fonts;
};

// A side file: header fields and entries.
struct DescEntry {
    uint32_t codePoint;
    Tovik::SGlyph glyph;
};
Bytes MakeDescFile(const std::string& textureName, int16_t genSize, int16_t ascender, int16_t descender,
                   int16_t lineHeight, const std::vector<DescEntry>& entries);

} // namespace TovikTest
