// The Direct3D layer's draw counts over a drawing benchmark's timed frames: the draws the device was given,
// the OpenGL draws it issued and the presented frames it left on screen as repeats of the one before, so
// that a benchmark shows it drew every frame it timed.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace TovikBench {

struct SDrawTally {
    std::uint64_t deviceDraws = 0, glDraws = 0, presents = 0, unchanged = 0;

    static SDrawTally Now()
    {
        const Tovik::D3D9::TestControls& c = Tovik::D3D9::Controls();
        return {c.drawCalls, c.glDraws, c.presents, c.repeatedFrames};
    }
    // What was counted since the tally before.
    static SDrawTally Since(const SDrawTally& before)
    {
        const SDrawTally now = Now();
        return {now.deviceDraws - before.deviceDraws, now.glDraws - before.glDraws,
                now.presents - before.presents, now.unchanged - before.unchanged};
    }
};

// Puts the timed frames' draws into the run's counters, a frame ("draws_made", "device_draws", "gl_draws",
// "unchanged_frames" in all), and fails the run when a frame was left undrawn or when the device was given
// another number of draws than the frames made (madePerFrame a frame, over frames frames).
inline void ReportDraws(benchmark::State& state, const SDrawTally& before, double madePerFrame,
                        double glPerFrame = -1.0)
{
    const SDrawTally run = SDrawTally::Since(before);
    const double frames = double(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["draws_made"] = madePerFrame;
    state.counters["device_draws"] = double(run.deviceDraws) / frames;
    state.counters["gl_draws"] = double(run.glDraws) / frames;
    state.counters["unchanged_frames"] = double(run.unchanged);
    if (run.unchanged != 0)
        state.SkipWithError("a timed frame was left on screen as a repeat, not drawn");
    else if (double(run.deviceDraws) != madePerFrame * frames)
        state.SkipWithError("the device was given another number of draws than the frames made");
    else if (glPerFrame >= 0 && double(run.glDraws) != glPerFrame * frames)
        state.SkipWithError("a timed frame issued another number of OpenGL draws than a frame drawn alone");
}

// The draws one frame makes, counted by the device: draw() once, between two tallies.
template <class Draw> SDrawTally DrawsOfOneFrame(Draw&& draw)
{
    const SDrawTally before = SDrawTally::Now();
    draw();
    return SDrawTally::Since(before);
}

// The tallies around a run's timed frames: before them, and of one frame drawn alone just before.
struct STimedFrames {
    SDrawTally alone, before;
};

// A few frames of draw() first (so that an unchanged frame is one the backend has seen repeat), one more
// with its draws counted alone, then the run's timed frames.
template <class Draw> STimedFrames TimeFrames(benchmark::State& state, Draw&& draw)
{
    for (int i = 0; i < 4; ++i)
        draw();
    STimedFrames frames;
    frames.alone = DrawsOfOneFrame(draw);
    frames.before = SDrawTally::Now();
    for (auto _ : state)
        draw();
    return frames;
}

// The draws of a frame as ReportDraws put them into a run's counters, for a summary line.
inline std::string DrawsText(const std::map<std::string, double>& counters)
{
    auto value = [&](const char* name) {
        auto it = counters.find(name);
        return it == counters.end() ? -1.0 : it->second;
    };
    char text[200];
    std::snprintf(text, sizeof text,
                  "a frame's draws: %.0f given to the device, %.0f OpenGL draws, %.0f frames left undrawn",
                  value("device_draws"), value("gl_draws"), value("unchanged_frames"));
    return text;
}

} // namespace TovikBench
