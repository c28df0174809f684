// Fuzz target for the pack index reader: the input is written as a pack file, mounted with and without the
// trailer check, and every registered entry is read back through the pack stream, which must stay inside
// the entry.
#include "filesystem/file_entry.h"
#include "filesystem/package.h"
#include "filesystem/package_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const std::string base = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp ? tmp : "/tmp") + "/tovik_pack_fuzz_" + std::to_string(std::rand());
    }();
    static const bool cleanup = [] {
        std::atexit([] { std::remove((base + ".zul").c_str()); });
        return true;
    }();
    (void)cleanup;
    std::FILE* file = std::fopen((base + ".zul").c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    for (bool verify : {false, true}) {
        FileIndex index;
        auto loader = std::make_shared<CPackageLoader>(base);
        if (!loader->ReadIndex(index, verify))
            continue;
        std::vector<unsigned char> buffer(4096);
        for (const auto& entry : index) {
            if (entry.second.offset + std::uint64_t(entry.second.size) > size)
                std::abort();
            CStreamReaderPackage stream(entry.second);
            unsigned int total = 0;
            while (unsigned int n = stream.Read(buffer.data(), static_cast<unsigned int>(buffer.size())))
                total += n;
            if (total > entry.second.size)
                std::abort();
        }
    }
    return 0;
}
