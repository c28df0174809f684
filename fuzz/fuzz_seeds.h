// Shared by the fuzz targets that write their own seeds with the engine's writers when run with
// TOVIK_FUZZ_WRITE_SEEDS=<folder>: the writing of one seed file, which must fit the fuzzers' input limit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TovikFuzz {

// The largest input the fuzzers are given (see scripts/fuzz).
constexpr std::size_t kMaxSeedBytes = 4096;

// Writes the bytes as folder/name and names the file; a seed that cannot be written or that is larger than
// a fuzzer's input ends the run with a failure.
inline void WriteSeed(const std::string& folder, const std::string& name,
                      const std::vector<unsigned char>& bytes)
{
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    std::fprintf(stderr, "%s: %zu bytes\n", path.c_str(), bytes.size());
    if (!out || bytes.size() > kMaxSeedBytes)
        std::_Exit(1);
}

} // namespace TovikFuzz
