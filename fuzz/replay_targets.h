// The table of the replay program's fuzz targets (fuzz/replay_main.cpp): each target's name and its entry
// point, which the build renames from LLVMFuzzerTestOneInput so that every target fits in one program. The
// build writes the table (replay_targets.cpp in the build folder).
#pragma once

#include <cstddef>
#include <cstdint>

struct SReplayTarget {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const SReplayTarget kReplayTargets[];
extern const std::size_t kReplayTargetCount;
