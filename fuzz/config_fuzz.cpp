// Fuzz target for the configuration file: any input, written as a ".zull" file, is read into the store or
// leaves it empty, and keys of every kind can be read from it.
#include "core/config.h"

#include "fuzz_files.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 20))
        return 0;
    static const std::string base = "/tmp/tovik-config-fuzz-" + std::to_string(getpid());
    FILE* file = std::fopen((base + ".zull").c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    CConfig config(base.c_str());
    std::string text;
    bool flag = false;
    double number = 0.0;
    for (const char* key : {"RendererType", "FONT_FILE", "CurvePacks", "a", ""}) {
        config.GetString(key, text);
        config.GetBool(key, flag);
        config.GetDouble(key, number);
    }
    return 0;
}
