// Shared by the fuzz targets that read a player's files through the running engine: a headless engine over
// the demo game as the build packs it (the null renderer, no sound), started once for the process, with
// the per-user data folder in a scratch folder of its own; and whole-file writes into that folder.
#pragma once

#include "core/zull.h"
#include "platform/log.h"
#include "platform/platform_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef TOVIK_FUZZ_DEMO_DIR
#error "TOVIK_FUZZ_DEMO_DIR names the demo game the build packs"
#endif

namespace TovikFuzz {

// The scratch folder of the process, made on first use; the name is never destroyed, so the exit handler
// can still read it.
inline const std::string& ScratchFolder()
{
    static const std::string* folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto* made = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/tovik_fuzz_XXXXXX");
        if (!mkdtemp(made->data()))
            std::abort();
        return made;
    }();
    return *folder;
}

// The engine over the demo, started on the first call; it lives to the end of the process.
inline Tovik::IZull& DemoEngine()
{
    static Tovik::IZull* engine = [] {
        // Every log line is dropped: the readers log each damaged input.
        Tovik::SetLogSink([](const void*, int, const char*, int, const char*, const char*) {});
        setenv("XDG_DATA_HOME", (ScratchFolder() + "/data").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(ScratchFolder() + "/data");
        static const std::string demo = TOVIK_FUZZ_DEMO_DIR;
        static const std::string config = demo + "/tovik";
        static const std::string roots = demo + "/Game";
        static const std::string variables = demo + "/game.json";
        Tovik::SEngineStartParams params;
        params.configPath = config.c_str();
        params.rootPaths = roots.c_str();
        params.variablesPath = variables.c_str();
        params.rendererType = "Null";
        params.noSound = 1;
        params.noMusic = 1;
        Tovik::IZull* made = Tovik::CreateEngine(params);
        if (!made) {
            std::fprintf(stderr, "the demo engine does not start: %s\n", Tovik::GetStartupError().c_str());
            std::abort();
        }
        // At exit (the end of the run, or a target that wrote its seeds) the scratch folder is removed and
        // the process ends there, before the destructors of the statics made while the engine started: the
        // engine stays as it is, since those destructors run in an order it does not expect.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
            std::_Exit(0);
        });
        return made;
    }();
    return *engine;
}

// Writes the bytes as the file at path (an engine path or an absolute one), making its folder.
inline void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path real = Tovik::MapProgramDataPath(path);
    std::filesystem::create_directories(real.parent_path());
    std::FILE* file = std::fopen(real.c_str(), "wb");
    if (!file)
        std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

inline void RemoveFile(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(Tovik::MapProgramDataPath(path), ignored);
}

} // namespace TovikFuzz
