// Builds a data pack of at least 200 MB from generated files, reads every file through the file system from
// the pack and, in the same run, the same bytes from the loose files with plain open and read calls (the
// peer) and through the file system's loose folders; prints the speeds in MB/s and the ratio of the plain
// reads to the pack's. Then times the index build over 50,000 loose files beside a plain walk of the same
// folders that lists their names. Every figure is a median of several runs after a warm-up run.
#include "core/config.h"
#include "core/stream.h"
#include "core/stream_file.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"

#include "bench_runs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Reads every file with open, fstat and read, as a program without our file system would; returns the bytes.
uint64_t ReadPlainly(const std::vector<std::string>& paths, std::vector<unsigned char>& buffer)
{
    uint64_t total = 0;
    for (const std::string& path : paths) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (fstat(fd, &info) == 0) {
            const size_t size = size_t(info.st_size);
            if (buffer.size() < size)
                buffer.resize(size);
            size_t got = 0;
            while (got < size) {
                const ssize_t n = read(fd, buffer.data() + got, size - got);
                if (n <= 0)
                    break;
                got += size_t(n);
            }
            total += got;
        }
        close(fd);
    }
    return total;
}

// The files below the folder, as a plain directory walk lists them.
std::vector<std::string> ListFiles(const fs::path& folder)
{
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            paths.push_back(entry.path().string());
    return paths;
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
    const std::vector<std::string> paths = ListFiles(work / "Build");
    // One warm-up pass each, so all read from the page cache, then the median of several passes, the three
    // taking turns.
    constexpr int kRuns = 5;
    ReadEverything(*packed, buffer);
    ReadEverything(*loose, buffer);
    ReadPlainly(paths, buffer);
    uint64_t packBytes = 0, looseBytes = 0, plainBytes = 0;
    std::vector<double> packTimes, looseTimes, plainTimes;
    for (int run = 0; run < kRuns; ++run) {
        start = Clock::now();
        packBytes = ReadEverything(*packed, buffer);
        packTimes.push_back(Seconds(start));
        start = Clock::now();
        plainBytes = ReadPlainly(paths, buffer);
        plainTimes.push_back(Seconds(start));
        start = Clock::now();
        looseBytes = ReadEverything(*loose, buffer);
        looseTimes.push_back(Seconds(start));
    }
    const double packSeconds = TovikBench::Median(packTimes);
    const double looseSeconds = TovikBench::Median(looseTimes);
    const double plainSeconds = TovikBench::Median(plainTimes);
    const double packRate = packBytes / 1048576.0 / packSeconds;
    const double looseRate = looseBytes / 1048576.0 / looseSeconds;
    const double plainRate = plainBytes / 1048576.0 / plainSeconds;
    std::printf("pack read:                    %.1f MB in %.3f s, %.1f MB/s\n", packBytes / 1048576.0,
                packSeconds, packRate);
    std::printf("plain open/read, loose files: %.1f MB in %.3f s, %.1f MB/s\n", plainBytes / 1048576.0,
                plainSeconds, plainRate);
    std::printf("our file system, loose files: %.1f MB in %.3f s, %.1f MB/s\n", looseBytes / 1048576.0,
                looseSeconds, looseRate);
    std::printf("ratio plain/pack speed: %.2fx (target: at most 1.5x; medians of %d passes)\n",
                plainRate / packRate, kRuns);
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
    size_t listed = 0;
    std::vector<double> indexTimes, walkTimes;
    for (int run = 0; run <= kRuns; ++run) {
        auto from = Clock::now();
        auto index = MakeFileSystem(many.string(), true);
        const double indexSeconds = Seconds(from);
        indexed = index->GetFileCount();
        index.reset();
        from = Clock::now();
        listed = ListFiles(many).size();
        const double walkSeconds = Seconds(from);
        if (run == 0)
            continue; // the warm-up
        indexTimes.push_back(indexSeconds);
        walkTimes.push_back(walkSeconds);
    }
    const double indexSeconds = TovikBench::Median(indexTimes), walkSeconds = TovikBench::Median(walkTimes);
    std::printf(
        "index of %u loose files built in %.3f s; a plain walk listing %zu names: %.3f s; ratio %.2fx "
        "(medians of %d after a warm-up)\n",
        indexed, indexSeconds, listed, walkSeconds, indexSeconds / walkSeconds, kRuns);

    fs::remove_all(work);
    return 0;
}
