// Lays out and draws 10,000 short labels (two DejaVu fonts at mixed sizes) per frame through the graphics
// layer on the null backend and prints glyphs per second; the first frame, which rasterises the fonts with
// FreeType, is measured apart from the cached frames after it. Beside each, FreeType alone does the same
// text: the first frame opens the faces, renders the same characters at the same sizes and lays the labels
// out; a cached frame lays them out from the advances it kept and writes each glyph's quad. Prints the
// ratios of the glyph rates (FreeType alone over ours).
#include "filesystem/font_desc.h"
#include "gfx/font.h"
#include "gfx/gfx_renderer.h"
#include "gfx/text_drawable.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"

#include "../tests/support/memory_file_system.h"
#include "bench_summary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <benchmark/benchmark.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

constexpr int kLabels = 10000;

// The two font files, read from Debian's fonts-dejavu-core, served by name with no language set.
class FontFiles : public TovikTest::MemoryFileSystem {
public:
    FontFiles() : MemoryFileSystem(ExactNames, "") {}

    bool Load(const std::string& name, const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        files[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
};

struct TextWorld {
    std::shared_ptr<FontFiles> files = std::make_shared<FontFiles>();
    std::shared_ptr<CGfxRenderer> renderer;
    std::map<std::string, SFontDesc> definitions;
    std::shared_ptr<CGfxFontManager> fonts;
    std::vector<std::shared_ptr<CGfxText2D>> labels;
    std::vector<std::string> texts[2];

    bool Open()
    {
        const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
        if (!files->Load("sans.ttf", dejavu + "DejaVuSans.ttf") ||
            !files->Load("serif.ttf", dejavu + "DejaVuSerif.ttf"))
            return false;
        CGfxRenderer::SetBackendFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        if (!StartRenderer())
            return false;
        std::set<uint32_t> ascii;
        for (uint32_t c = 32; c < 127; ++c)
            ascii.insert(c);
        const struct {
            const char* name;
            const char* source;
            int size;
        } kFonts[] = {{"Sans12", "sans.ttf", 12},
                      {"Sans16", "sans.ttf", 16},
                      {"Sans24", "sans.ttf", 24},
                      {"Serif14", "serif.ttf", 14},
                      {"Serif20", "serif.ttf", 20}};
        for (const auto& f : kFonts) {
            SFontDesc desc;
            desc.source = f.source;
            desc.size = f.size;
            desc.gensize = f.size;
            desc.dynamic = true;
            desc.characters = ascii;
            definitions[f.name] = desc;
        }
        for (int i = 0; i < kLabels; ++i) {
            texts[0].push_back("Label " + std::to_string(i));
            texts[1].push_back("Item #" + std::to_string(kLabels - i));
        }
        return true;
    }

    // A renderer of its own over the font files; its font manager starts empty.
    bool StartRenderer()
    {
        if (renderer)
            renderer->Shutdown();
        renderer = std::make_shared<CGfxRenderer>();
        renderer->SetFileSystem(files);
        return renderer->Init(renderer, nullptr, -1);
    }

    // A fresh renderer and so a fresh font manager: the next frame rasterises every font again.
    void ResetFonts()
    {
        labels.clear();
        fonts.reset();
        StartRenderer();
        SGfxFontServices services;
        services.getFontDefinition = [this](const std::string& name, SFontDesc& out) {
            auto found = definitions.find(name);
            if (found == definitions.end())
                return false;
            out = found->second;
            return true;
        };
        services.getFontCharacters = [this](const std::string& source, int genSize, std::set<uint32_t>& out) {
            for (const auto& [name, desc] : definitions)
                if (desc.source == source && desc.gensize == genSize)
                    out.insert(desc.characters.begin(), desc.characters.end());
            return true;
        };
        fonts = renderer->GetFontManager();
        if (fonts)
            fonts->SetServices(services);
        static const char* kNames[] = {"Sans12", "Sans16", "Sans24", "Serif14", "Serif20"};
        for (int i = 0; i < kLabels; ++i) {
            auto label = std::make_shared<CGfxText2D>();
            label->SetFont(kNames[i % 5]);
            labels.push_back(label);
        }
    }

    // One frame: every label takes its text, is laid out, builds its geometry and draws. Returns glyphs.
    int64_t Frame(int set)
    {
        const std::shared_ptr<IRenderer>& backend = renderer->GetBackend();
        int64_t glyphs = 0;
        for (int i = 0; i < kLabels; ++i) {
            CGfxText2D& label = *labels[size_t(i)];
            if (!label.IsLoaded())
                label.Load();
            label.SetText(texts[set][size_t(i)]);
            benchmark::DoNotOptimize(label.GetTextWidth());
            label.Prepare(backend);
            label.Draw(backend);
            glyphs += int64_t(texts[set][size_t(i)].size());
        }
        return glyphs;
    }

    void Close()
    {
        labels.clear();
        fonts.reset();
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
        CGfxRenderer::SetBackendFactory({});
    }
};

void BM_FirstFrameWithRasterisation(benchmark::State& state)
{
    TextWorld world;
    if (!world.Open()) {
        state.SkipWithError("DejaVu fonts (fonts-dejavu-core) are missing");
        return;
    }
    int64_t glyphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.ResetFonts();
        state.ResumeTiming();
        glyphs += world.Frame(0);
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
    world.Close();
}

void BM_CachedFrames(benchmark::State& state)
{
    TextWorld world;
    if (!world.Open()) {
        state.SkipWithError("DejaVu fonts (fonts-dejavu-core) are missing");
        return;
    }
    world.ResetFonts();
    world.Frame(0);
    int64_t glyphs = 0;
    int set = 1;
    for (auto _ : state) {
        glyphs += world.Frame(set);
        set ^= 1;
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
    world.Close();
}

// FreeType alone over the same font files, sizes, characters and texts.
struct FreeTypeWorld {
    struct SFont {
        FT_Face face = nullptr;
        std::array<float, 128> advance{};
    };
    FT_Library library = nullptr;
    std::vector<std::vector<char>> sources;
    std::vector<SFont> fonts; // the five label fonts, in the labels' order
    std::vector<std::string> texts[2];
    std::vector<float> quads;

    bool Open()
    {
        const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSerif.ttf"}) {
            std::ifstream in(dejavu + file, std::ios::binary);
            if (!in)
                return false;
            sources.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (int i = 0; i < kLabels; ++i) {
            texts[0].push_back("Label " + std::to_string(i));
            texts[1].push_back("Item #" + std::to_string(kLabels - i));
        }
        return FT_Init_FreeType(&library) == 0;
    }

    // Opens the five faces at their sizes and renders every printable ASCII character of each, keeping the
    // advances; false when FreeType refuses.
    bool Rasterise()
    {
        CloseFaces();
        const struct {
            int source;
            int size;
        } kFonts[] = {{0, 12}, {0, 16}, {0, 24}, {1, 14}, {1, 20}};
        for (const auto& f : kFonts) {
            SFont font;
            const std::vector<char>& bytes = sources[size_t(f.source)];
            if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                   FT_Long(bytes.size()), 0, &font.face) != 0 ||
                FT_Set_Char_Size(font.face, 0, FT_F26Dot6(f.size) * 64, 96, 96) != 0)
                return false;
            for (uint32_t c = 32; c < 127; ++c) {
                if (FT_Load_Char(font.face, c, FT_LOAD_RENDER) != 0)
                    return false;
                benchmark::DoNotOptimize(font.face->glyph->bitmap.buffer);
                font.advance[c] = float(font.face->glyph->advance.x) / 64.0f;
            }
            fonts.push_back(font);
        }
        return true;
    }

    // One frame: every label laid out along its advances, a quad (four corners) written a glyph.
    int64_t Frame(int set)
    {
        int64_t glyphs = 0;
        for (int i = 0; i < kLabels; ++i) {
            const SFont& font = fonts[size_t(i % 5)];
            const std::string& text = texts[set][size_t(i)];
            quads.clear();
            float x = 0.0f;
            for (unsigned char c : text) {
                const float w = font.advance[c & 127];
                quads.insert(quads.end(), {x, 0.0f, x + w, 0.0f, x, 1.0f, x + w, 1.0f});
                x += w;
            }
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(quads.data());
            glyphs += int64_t(text.size());
        }
        return glyphs;
    }

    void CloseFaces()
    {
        for (SFont& font : fonts)
            FT_Done_Face(font.face);
        fonts.clear();
    }

    void Close()
    {
        CloseFaces();
        if (library)
            FT_Done_FreeType(library);
        library = nullptr;
    }
};

void BM_FreeTypeFirstFrame(benchmark::State& state)
{
    FreeTypeWorld world;
    if (!world.Open()) {
        state.SkipWithError("DejaVu fonts (fonts-dejavu-core) are missing");
        return;
    }
    int64_t glyphs = 0;
    for (auto _ : state) {
        if (!world.Rasterise()) {
            state.SkipWithError("FreeType refused a font");
            break;
        }
        glyphs += world.Frame(0);
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
    world.Close();
}

void BM_FreeTypeCachedFrames(benchmark::State& state)
{
    FreeTypeWorld world;
    if (!world.Open() || !world.Rasterise()) {
        state.SkipWithError("DejaVu fonts (fonts-dejavu-core) are missing");
        return;
    }
    int64_t glyphs = 0;
    int set = 1;
    for (auto _ : state) {
        glyphs += world.Frame(set);
        set ^= 1;
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
    world.Close();
}

} // namespace

BENCHMARK(BM_FirstFrameWithRasterisation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeCachedFrames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    TovikBench::CounterSummary reporter("glyphs/s");
    TovikBench::RunRepeated(argc, argv, reporter);
    const struct {
        const char* what;
        const char* ours;
        const char* peer;
    } pairs[] = {
        {"the first frame, rasterising the fonts", "BM_FirstFrameWithRasterisation", "BM_FreeTypeFirstFrame"},
        {"a cached frame", "BM_CachedFrames", "BM_FreeTypeCachedFrames"}};
    for (const auto& pair : pairs) {
        const double ours = reporter.values[pair.ours], peer = reporter.values[pair.peer];
        if (ours > 0 && peer > 0)
            std::printf("%s: %.0f glyphs/s beside FreeType alone %.0f glyphs/s; ratio %.2f\n", pair.what,
                        ours, peer, peer / ours);
    }
    return 0;
}
