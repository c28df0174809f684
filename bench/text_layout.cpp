// Lays out and draws 10,000 short labels (two DejaVu fonts at mixed sizes) per frame through the graphics
// layer on the null backend and prints glyphs per second; the first frame, which rasterises the fonts with
// FreeType, is measured apart from the cached frames after it.
#include "filesystem/font_desc.h"
#include "gfx/font.h"
#include "gfx/gfx_renderer.h"
#include "gfx/text_drawable.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"

#include "../tests/support/memory_file_system.h"

#include <benchmark/benchmark.h>

#include <cctype>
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

} // namespace

BENCHMARK(BM_FirstFrameWithRasterisation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
