// Builds a data pack of at least 200 MB from generated files, reads every file through the file system from
// the pack and, in the same run, the same bytes from the loose files; prints both speeds in MB/s and their
// ratio. Then times the index build over 50,000 loose files. Every figure is a median of several runs after
// a warm-up run.
#include "core/config.h"
#include "core/stream.h"
#include "core/stream_file.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"

#include "bench_runs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<CFileSystem> MakeFileSystem(const std::string& root, bool noPacks)
{
    auto config = std::make_shared<CConfig>((root + "_no_config").c_str());
    config->SetString("FileSystem.RootPaths", root);
    config->SetString("FileSystem.NoPacks", noPacks ? "1" : "0");
    SFileSystemServices services;
    services.config = config;
    auto system = std::make_unique<CFileSystem>(services);
    system->Init(false, false);
    return system;
}

// Reads every indexed file once; returns the bytes read.
uint64_t ReadEverything(CFileSystem& system, std::vector<unsigned char>& buffer)
{
    std::vector<std::string> names;
    system.GetFileList(names);
    uint64_t total = 0;
    for (const std::string& name : names) {
        auto stream = system.OpenFile(name);
        if (!stream)
            continue;
        const unsigned int size = stream->GetSize();
        if (buffer.size() < size)
            buffer.resize(size);
        total += stream->Read(buffer.data(), size);
    }
    return total;
}

} // namespace

int main()
{
    const char* tmp = std::getenv("TMPDIR");
    const fs::path work = fs::path(tmp ? tmp : "/tmp") / ("tovik_pack_bench_" + std::to_string(std::rand()));
    fs::create_directories(work / "Build" / "data");

    // Generated files of 64 KiB to 1 MiB, 200 MB in all.
    std::srand(7);
    const uint64_t target = 200ull << 20;
    uint64_t written = 0;
    int files = 0;
    std::vector<char> block(1 << 20);
    for (char& c : block)
        c = static_cast<char>(std::rand());
    while (written < target) {
        const size_t size = (64u << 10) + static_cast<size_t>(std::rand()) % (960u << 10);
        std::ofstream out(work / "Build" / "data" / ("file_" + std::to_string(files++) + ".zullbin"),
                          std::ios::binary);
        out.write(block.data() + (std::rand() % 1024), static_cast<std::streamsize>(size - 1024));
        out.write(block.data(), 1024);
        written += size;
    }

    auto start = Clock::now();
    SPackSelection selection;
    selection.skipNames = {".svn", ".", ".."};
    CPackageCreator creator;
    if (!creator.CreateFromDirectory((work / "Build").string(), selection)) {
        std::fprintf(stderr, "pack build failed\n");
        return 1;
    }
    const double buildSeconds = Seconds(start);
    fs::rename(work / "Build.zul", work / "Game.zul");
    fs::create_directories(work / "Game");
    std::printf("pack: %d files, %.1f MB, built in %.2f s\n", files, written / 1048576.0, buildSeconds);

    std::vector<unsigned char> buffer;
    auto packed = MakeFileSystem((work / "Game").string(), false);
    auto loose = MakeFileSystem((work / "Build").string(), true);
    // One warm-up pass each, so both read from the page cache, then the median of several passes, the two
    // taking turns.
    constexpr int kRuns = 5;
    ReadEverything(*packed, buffer);
    ReadEverything(*loose, buffer);
    uint64_t packBytes = 0, looseBytes = 0;
    std::vector<double> packTimes, looseTimes;
    for (int run = 0; run < kRuns; ++run) {
        start = Clock::now();
        packBytes = ReadEverything(*packed, buffer);
        packTimes.push_back(Seconds(start));
        start = Clock::now();
        looseBytes = ReadEverything(*loose, buffer);
        looseTimes.push_back(Seconds(start));
    }
    const double packSeconds = TovikBench::Median(packTimes);
    const double looseSeconds = TovikBench::Median(looseTimes);
    const double packRate = packBytes / 1048576.0 / packSeconds;
    const double looseRate = looseBytes / 1048576.0 / looseSeconds;
    std::printf("pack read:  %.1f MB in %.3f s, %.1f MB/s\n", packBytes / 1048576.0, packSeconds, packRate);
    std::printf("loose read: %.1f MB in %.3f s, %.1f MB/s\n", looseBytes / 1048576.0, looseSeconds,
                looseRate);
    std::printf("ratio loose/pack speed: %.2fx (target: at most 1.5x; medians of %d passes)\n",
                looseRate / packRate, kRuns);
    packed.reset();
    loose.reset();

    // 50,000 loose files in 100 folders.
    const fs::path many = work / "Many";
    for (int folder = 0; folder < 100; ++folder) {
        const fs::path path = many / ("folder_" + std::to_string(folder));
        fs::create_directories(path);
        for (int i = 0; i < 500; ++i)
            std::ofstream(path / ("f_" + std::to_string(folder) + "_" + std::to_string(i) + ".zullbin"))
                << 'x';
    }
    unsigned indexed = 0;
    const double indexSeconds = TovikBench::WarmMedian(kRuns, [&] {
        const auto from = Clock::now();
        auto index = MakeFileSystem(many.string(), true);
        const double seconds = Seconds(from);
        indexed = index->GetFileCount();
        return seconds;
    });
    std::printf("index of %u loose files built in %.3f s (median of %d after a warm-up)\n", indexed,
                indexSeconds, kRuns);

    fs::remove_all(work);
    return 0;
}
