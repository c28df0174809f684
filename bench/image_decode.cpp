// Decodes one set of generated PNG files (photographic-like noise and gradients, and flat art with large
// uniform areas; over 50 MB of pixels) with our PNG decoder and with stb_image, and prints both speeds
// in MB of decoded RGBA pixels a second and their ratio. A second set is 2,000 small real pictures, the
// PNG icons of Debian's Adwaita icon theme (adwaita-icon-theme), where the cost of each file dominates;
// it is skipped with a note when the theme is not installed. Both sides do the same work a picture: each
// decodes into a buffer of its own, made for the picture and freed after it.
#include "renderer/png_decoder.h"

#include "bench_summary.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include "../tests/support/stb_image_write_impl.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct PngFile {
    std::string kind;
    int width, height, components;
    Bytes bytes;
};

void Collect(void* context, void* data, int size)
{
    Bytes* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// Smooth gradients with a little noise, as in a photograph or a painted background.
Bytes Photographic(int w, int h, int components)
{
    Bytes pixels(size_t(w) * h * components);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c) {
                const double wave = std::sin((x + 3 * c) * 0.013) * std::cos((y - 5 * c) * 0.021);
                int value = int(128 + 90 * wave + (x * (c + 1) + y) % 37) + std::rand() % 9 - 4;
                if (c == 3)
                    value = 255 - (x * y) % 64;
                pixels[(size_t(y) * w + x) * components + c] = (unsigned char)(value < 0     ? 0
                                                                               : value > 255 ? 255
                                                                                             : value);
            }
    return pixels;
}

// Large uniform areas with hard edges and a few outlines, as in UI art and flat sprites.
Bytes FlatArt(int w, int h, int components)
{
    Bytes pixels(size_t(w) * h * components);
    const unsigned char palette[6][4] = {{250, 240, 200, 255}, {40, 90, 160, 255}, {200, 60, 40, 255},
                                         {0, 0, 0, 0},         {30, 30, 30, 255},  {120, 200, 90, 200}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int region = ((x / 160) + (y / 120) * 3) % 4;
            if ((x - 512) * (x - 512) + (y - 400) * (y - 400) < 200 * 200)
                region = 5;
            if (x % 160 < 3 || y % 120 < 3)
                region = 4;
            for (int c = 0; c < components; ++c)
                pixels[(size_t(y) * w + x) * components + c] = palette[region][c];
        }
    return pixels;
}

const std::vector<PngFile>& Files()
{
    static const std::vector<PngFile> files = [] {
        std::srand(2024);
        std::vector<PngFile> out;
        auto add = [&](const char* kind, int w, int h, int components, const Bytes& pixels) {
            PngFile file{kind, w, h, components, {}};
            stbi_write_png_to_func(Collect, &file.bytes, w, h, components, pixels.data(), w * components);
            out.push_back(std::move(file));
        };
        for (int i = 0; i < 4; ++i)
            add("photo", 1280, 1024, i % 2 ? 3 : 4, Photographic(1280, 1024, i % 2 ? 3 : 4));
        for (int i = 0; i < 4; ++i)
            add("flat", 1280, 1024, 4, FlatArt(1280, 1024, 4));
        add("photo", 2048, 1536, 4, Photographic(2048, 1536, 4));
        add("flat", 2048, 1536, 4, FlatArt(2048, 1536, 4));
        return out;
    }();
    return files;
}

// The PNG files of the icon theme, in path order, as many as stb_image and our decoder both read (up to
// 2,000); empty when the theme is missing.
const std::vector<PngFile>& Icons()
{
    static const std::vector<PngFile> icons = [] {
        std::vector<PngFile> out;
        const std::filesystem::path theme = "/usr/share/icons/Adwaita";
        std::error_code error;
        if (!std::filesystem::is_directory(theme, error))
            return out;
        std::vector<std::filesystem::path> paths;
        for (auto it = std::filesystem::recursive_directory_iterator(theme, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file(error) && it->path().extension() == ".png")
                paths.push_back(it->path());
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths) {
            if (out.size() == 2000)
                break;
            std::ifstream in(path, std::ios::binary);
            Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int w = 0, h = 0, n = 0;
            if (bytes.empty() || !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n))
                continue;
            Tovik::SPngInfo info;
            std::vector<uint8_t> pixels;
            Tovik::DecodePng(info, bytes.data(), bytes.size(), pixels);
            if (info.error)
                continue;
            out.push_back({"icon", w, h, n, std::move(bytes)});
        }
        return out;
    }();
    return icons;
}

const std::vector<PngFile>& SetOf(const std::string& kind)
{
    return kind == "icon" ? Icons() : Files();
}

int64_t DecodedBytes(const std::string& kind)
{
    int64_t total = 0;
    for (const PngFile& f : SetOf(kind))
        if (kind.empty() || f.kind == kind)
            total += int64_t(f.width) * f.height * 4;
    return total;
}

int64_t CountOf(const std::string& kind)
{
    int64_t count = 0;
    for (const PngFile& f : SetOf(kind))
        count += kind.empty() || f.kind == kind ? 1 : 0;
    return count;
}

void Ours(benchmark::State& state, const std::string& kind)
{
    for (auto _ : state) {
        for (const PngFile& f : SetOf(kind)) {
            if (!kind.empty() && f.kind != kind)
                continue;
            // A buffer of its own for each picture, as stb_image allocates one for each.
            std::vector<uint8_t> out;
            Tovik::SPngInfo info;
            Tovik::DecodePng(info, f.bytes.data(), f.bytes.size(), out);
            if (info.error)
                state.SkipWithError("decode failed");
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * DecodedBytes(kind));
    state.counters["files_per_second"] =
        benchmark::Counter(double(state.iterations()) * double(CountOf(kind)), benchmark::Counter::kIsRate);
}

void Stb(benchmark::State& state, const std::string& kind)
{
    for (auto _ : state) {
        for (const PngFile& f : SetOf(kind)) {
            if (!kind.empty() && f.kind != kind)
                continue;
            int w, h, n;
            unsigned char* pixels = stbi_load_from_memory(f.bytes.data(), int(f.bytes.size()), &w, &h, &n, 4);
            if (!pixels)
                state.SkipWithError("stb_image failed");
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        }
    }
    state.SetBytesProcessed(state.iterations() * DecodedBytes(kind));
    state.counters["files_per_second"] =
        benchmark::Counter(double(state.iterations()) * double(CountOf(kind)), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(Ours, all, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, all, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, photo, std::string("photo"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, photo, std::string("photo"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, flat, std::string("flat"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, flat, std::string("flat"))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    TovikBench::RepeatByDefault(argc, argv);
    benchmark::Initialize(&argc, argv);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    size_t compressed = 0;
    for (const PngFile& f : Files())
        compressed += f.bytes.size();
    std::printf("%zu PNG files: %.1f MB of RGBA pixels, %.1f MB compressed\n", Files().size(),
                DecodedBytes("") / 1e6, compressed / 1e6);
    if (Icons().empty()) {
        std::printf(
            "no PNG icons under /usr/share/icons/Adwaita (package adwaita-icon-theme): the small-picture "
            "set is skipped\n");
    } else {
        size_t iconBytes = 0;
        for (const PngFile& f : Icons())
            iconBytes += f.bytes.size();
        std::printf("%zu PNG icons: %.1f MB of RGBA pixels, %.1f MB compressed\n", Icons().size(),
                    DecodedBytes("icon") / 1e6, iconBytes / 1e6);
        benchmark::RegisterBenchmark("Ours/icon", Ours, std::string("icon"))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Stb/icon", Stb, std::string("icon"))->Unit(benchmark::kMillisecond);
    }
    TovikBench::CounterSummary reporter("bytes_per_second", 1e6);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* kind : {"all", "photo", "flat", "icon"}) {
        const double ours = reporter.values[std::string("Ours/") + kind];
        const double stb = reporter.values[std::string("Stb/") + kind];
        if (ours > 0 && stb > 0)
            std::printf("image_decode %s: ours %.0f MB/s, stb_image %.0f MB/s, ratio ours/stb %.2f\n", kind,
                        ours, stb, ours / stb);
    }
    return 0;
}
