// Tests of the frame timer with a counter the test moves by hand (1000 counts per second).
#include "input/frame_timer.h"

#include <gtest/gtest.h>

namespace {

using Tovik::CFrameTimer;

// The counter is a plain function, so its value lives in a global that SetUp puts back to 5000
// before each fixture test.
std::int64_t g_now = 0;
std::int64_t Counter()
{
    return g_now;
}

struct Sampled {
    // Starting at -1 makes an output that Sample left unwritten stand out, since the tests expect
    // values of zero or more.
    double running = -1, absolute = -1, delta = -1;
};

Sampled Sample(CFrameTimer& timer)
{
    Sampled s;
    timer.Sample(s.running, s.absolute, s.delta);
    return s;
}

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override { g_now = 5000; }
    CFrameTimer Make() { return CFrameTimer(&Counter, 1000); }
};

TEST_F(FrameTimerTest, StartsPausedUntilReset)
{
    CFrameTimer timer = Make();
    EXPECT_TRUE(timer.IsPaused());
    // These 700 counts pass while the timer is paused, so they reach neither delta nor running
    // time.
    g_now += 700;
    Sampled s = Sample(timer);
    EXPECT_EQ(s.delta, 0.0);
    EXPECT_EQ(s.running, 0.0);
    timer.Reset();
    EXPECT_FALSE(timer.IsPaused());
    g_now += 250;
    s = Sample(timer);
    EXPECT_DOUBLE_EQ(s.delta, 0.25);
    EXPECT_DOUBLE_EQ(s.running, 0.25);
    // Absolute time follows the raw counter and ignores pause and reset: 5000 + 700 + 250 = 5950
    // counts, or 5.95 s.
    EXPECT_DOUBLE_EQ(s.absolute, 5.95);
}

TEST_F(FrameTimerTest, PausedTimeIsLeftOutOfRunningTimeAndDelta)
{
    CFrameTimer timer = Make();
    timer.Reset();
    g_now += 1000;
    timer.Pause();
    g_now += 2000;
    Sampled s1 = Sample(timer);
    Sampled s2 = Sample(timer);
    EXPECT_DOUBLE_EQ(s1.running, 1.0);
    EXPECT_EQ(s1.running, s2.running);
    EXPECT_EQ(s2.delta, 0.0);
    timer.Pause(); // already paused: nothing changes
    g_now += 500;
    timer.Resume();
    // The 2000 and 500 counts of the pause are left out, so running time resumes at 1.0 and the
    // first delta is 0 instead of 2.5.
    Sampled s = Sample(timer);
    EXPECT_DOUBLE_EQ(s.running, 1.0);
    EXPECT_EQ(s.delta, 0.0);
    g_now += 1000;
    s = Sample(timer);
    EXPECT_DOUBLE_EQ(s.delta, 1.0);
    EXPECT_DOUBLE_EQ(s.running, 2.0);
    timer.Resume(); // already running
    g_now += 100;
    EXPECT_DOUBLE_EQ(Sample(timer).running, 2.1);
}

TEST_F(FrameTimerTest, ResetDropsTheSuspendedPeriodAndBackwardClocksGiveZero)
{
    CFrameTimer timer = Make();
    timer.Reset();
    g_now += 100;
    Sample(timer);
    g_now += 60000; // a long sleep of the machine
    // Reset restarts running time as well: the 0.1 s from before the sleep is gone too, and the
    // next sample reads 0.02.
    timer.Reset();
    g_now += 20;
    Sampled s = Sample(timer);
    EXPECT_DOUBLE_EQ(s.delta, 0.02);
    EXPECT_DOUBLE_EQ(s.running, 0.02);
    // The counter now stands 10 counts before the last sample; delta is held at 0 instead of
    // turning to -0.01.
    g_now -= 10;
    EXPECT_EQ(Sample(timer).delta, 0.0);
}

TEST(FrameTimerRealCounter, RunsOnTheEngineCounter)
{
    CFrameTimer timer;
    timer.Reset();
    double running = -1, absolute = -1, delta = -1;
    timer.Sample(running, absolute, delta);
    EXPECT_GE(delta, 0.0);
    EXPECT_GE(running, 0.0);
    EXPECT_GT(absolute, 0.0);
}

} // namespace
