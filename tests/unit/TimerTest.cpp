// Timer and FpsCounter against a tick counter the tests set, so intervals, reports and rates are
// checked exactly and nothing sleeps.
#include "CapturedOutput.h"
#include "FakeTicks.h"
#include "FpsCounter.h"
#include "Timer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

TEST(Timer, MeasuresRunsAndSumsThemUntilReset)
{
    fake_ticks::Set(1000);
    Timer timer;
    EXPECT_EQ(timer.GetInterval(), 0u);
    EXPECT_EQ(timer.GetTotal(), 0u);

    timer.Start();
    fake_ticks::Advance(40);
    EXPECT_EQ(timer.GetInterval(), 40u) << "a running timer measures up to now";
    fake_ticks::Advance(10);
    EXPECT_EQ(timer.GetInterval(), 50u) << "and asking does not stop it";
    timer.Stop();
    fake_ticks::Advance(500);
    EXPECT_EQ(timer.GetInterval(), 50u) << "a stopped timer keeps its last run";
    EXPECT_EQ(timer.GetTotal(), 50u);

    timer.Start();
    fake_ticks::Advance(7);
    timer.Stop();
    EXPECT_EQ(timer.GetInterval(), 7u);
    EXPECT_EQ(timer.GetTotal(), 57u);

    timer.Reset();
    EXPECT_EQ(timer.GetTotal(), 0u);
    EXPECT_EQ(timer.GetInterval(), 0u);
}

TEST(Timer, SecondStopAddsTheRunAgain)
{
    fake_ticks::Set(100);
    Timer timer;
    timer.Start();
    fake_ticks::Advance(30);
    timer.Stop();
    fake_ticks::Advance(20);
    timer.Stop();
    EXPECT_EQ(timer.GetInterval(), 50u);
    EXPECT_EQ(timer.GetTotal(), 30u + 50u);
}

TEST(Timer, RestartForgetsTheTotal)
{
    fake_ticks::Set(100);
    Timer timer;
    timer.Start();
    fake_ticks::Advance(30);
    timer.Stop();
    timer.Restart();
    fake_ticks::Advance(5);
    timer.Stop();
    EXPECT_EQ(timer.GetTotal(), 5u);
    EXPECT_EQ(timer.GetNow(), 135u);
}

TEST(Timer, IntervalsStayRightAcrossTheCounterWrap)
{
    fake_ticks::Set(0xFFFFFFF0u);
    Timer timer;
    timer.Start();
    fake_ticks::Advance(0x30);  // wraps to 0x20
    timer.Stop();
    EXPECT_EQ(timer.GetInterval(), 0x30u);
    EXPECT_EQ(timer.GetTotal(), 0x30u);
}

TEST(Timer, ResetAndConstructionReadNoTicks)
{
    fake_ticks::Set(5);
    Timer timer;
    timer.Reset();
    FpsCounter counter(5, 100);
    counter.Reset();
    EXPECT_EQ(fake_ticks::Reads(), 0u);
}

// Runs frames of the given length; returns what the counter printed.
std::string RunFrames(FpsCounter& counter, int frames, Uint32 frameMs)
{
    CapturedOutput output;
    for (int i = 0; i < frames; ++i) {
        fake_ticks::Advance(frameMs);
        counter.Update();
    }
    return output.Take();
}

TEST(FpsCounter, FrameIntervalIsTheTimeSinceThePreviousUpdate)
{
    fake_ticks::Set(2000);
    FpsCounter counter(5, 0);
    counter.Reset();
    counter.Start();
    fake_ticks::Advance(16);
    counter.Update();
    EXPECT_EQ(counter.GetFrameInterval(), 16u);
    fake_ticks::Advance(33);
    counter.Update();
    EXPECT_EQ(counter.GetFrameInterval(), 33u);
}

// Measuring starts when the frame loop begins, not at tick 0: start-up time counts neither
// towards the first frame nor towards the first report.
TEST(FpsCounter, StartUpTimeDoesNotCount)
{
    fake_ticks::Set(60000);
    FpsCounter counter(5, 0);
    counter.Reset();
    counter.Start();
    fake_ticks::Advance(10);
    std::string printed;
    {
        CapturedOutput output;
        counter.Update();
        printed = output.Take();
    }
    EXPECT_EQ(counter.GetFrameInterval(), 10u);
    EXPECT_EQ(printed, "");
}

TEST(FpsCounter, ReportsOnceTheSummedTimeExceedsThePeriod)
{
    fake_ticks::Set(1000);
    FpsCounter counter(5, 0);
    counter.Reset();
    counter.Start();
    // 500 frames of 10 ms make exactly 5000 ms: not yet due (strictly greater).
    EXPECT_EQ(RunFrames(counter, 500, 10), "");
    EXPECT_EQ(RunFrames(counter, 1, 10), "501 frames in 5 seconds = 100.2 FPS\n");
    // The next report counts from the previous one.
    EXPECT_EQ(RunFrames(counter, 500, 10), "");
    EXPECT_EQ(RunFrames(counter, 1, 10), "501 frames in 5 seconds = 100.2 FPS\n");
}

TEST(FpsCounter, ReportDividesByTheNominalPeriod)
{
    fake_ticks::Set(0);
    FpsCounter counter(5, 0);
    counter.Reset();
    counter.Start();
    // 300 frames that sum to 5.2 s still report "5 seconds" and 300 / 5.
    EXPECT_EQ(RunFrames(counter, 299, 16), "");
    EXPECT_EQ(RunFrames(counter, 1, 416), "300 frames in 5 seconds = 60 FPS\n");
}

// Only the time between two Updates counts: here every tick read moves the clock by 50 ms, so
// each Update takes 100 ms or more itself, yet each frame measures the 50 ms after it.
TEST(FpsCounter, TimeInsideUpdateIsNotCounted)
{
    fake_ticks::Set(0);
    FpsCounter counter(1, 0);
    counter.Reset();
    fake_ticks::SetStepPerRead(50);
    counter.Start();
    std::string printed = RunFrames(counter, 20, 0);
    EXPECT_EQ(counter.GetFrameInterval(), 50u);
    EXPECT_EQ(printed, "") << "20 frames sum to exactly 1000 ms";
    EXPECT_EQ(RunFrames(counter, 1, 0), "21 frames in 1 seconds = 21 FPS\n");
}

TEST(FpsCounter, PeriodZeroNeverPrints)
{
    fake_ticks::Set(0);
    FpsCounter counter(0, 0);
    counter.Reset();
    counter.Start();
    EXPECT_EQ(RunFrames(counter, 2000, 10), "");
}

TEST(FpsCounter, RateIsZeroUntilTheFirstWindowCloses)
{
    fake_ticks::Set(500);
    FpsCounter counter(5, 100);
    EXPECT_EQ(counter.GetFps(), 0.0f);
    counter.Reset();
    counter.Start();
    RunFrames(counter, 10, 10);  // exactly 100 ms: the window is not yet over (strictly greater)
    EXPECT_EQ(counter.GetFps(), 0.0f);
    RunFrames(counter, 1, 10);  // 11 frames in 110 ms
    EXPECT_FLOAT_EQ(counter.GetFps(), 100.0f);
    RunFrames(counter, 4, 30);  // 4 frames in 120 ms
    EXPECT_FLOAT_EQ(counter.GetFps(), 4 / 0.12f);
    counter.Reset();
    EXPECT_EQ(counter.GetFps(), 0.0f);
}

TEST(FpsCounter, WithoutARateWindowTheRateStaysZero)
{
    fake_ticks::Set(0);
    FpsCounter counter(5, 0);
    counter.Reset();
    counter.Start();
    RunFrames(counter, 1000, 10);
    EXPECT_EQ(counter.GetFps(), 0.0f);
}

// A report that falls due in the call in which a rate window closes waits for the next Update.
TEST(FpsCounter, ReportDueWhenARateWindowClosesComesOneFrameLater)
{
    fake_ticks::Set(0);
    FpsCounter counter(1, 100);
    counter.Reset();
    counter.Start();
    // Frames of 101 ms: every Update closes a window, clearing its frame count.
    EXPECT_EQ(RunFrames(counter, 10, 101), "");
    EXPECT_EQ(RunFrames(counter, 1, 50), "11 frames in 1 seconds = 11 FPS\n");
}

// ... and no longer where that call closes a window too: with frames longer than a window, as on
// a slow machine, every call does.
TEST(FpsCounter, WithFramesLongerThanARateWindowEachReportComesOneFrameLate)
{
    fake_ticks::Set(0);
    FpsCounter counter(1, 100);
    counter.Reset();
    counter.Start();
    for (int report = 0; report < 2; ++report) {
        EXPECT_EQ(RunFrames(counter, 10, 101), "") << "report " << report;
        EXPECT_EQ(RunFrames(counter, 1, 101), "11 frames in 1 seconds = 11 FPS\n") << "report " << report;
    }
}

}  // namespace
