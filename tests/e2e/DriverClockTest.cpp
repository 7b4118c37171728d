// The driver's clock: whole milliseconds a frame, or a fraction carried from frame to frame;
// and its progress file, which counts the same frames.
#include "CaseName.h"
#include "ProgramRun.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ClockCase {
    const char* name;
    const char* step;
    std::vector<std::string> clocks;  // "FRAME TICKS" at frames 0 to 4 and 60
};

const ClockCase clockCases[] = {
    {"WholeMilliseconds", "step 16", {"0 1000", "1 1016", "2 1032", "3 1048", "4 1064", "60 1960"}},
    // 16, 17, 17, ...: three frames in 50 ms, a second in exactly 60 frames.
    {"SixtyFramesASecond", "step 1000/60", {"0 1000", "1 1016", "2 1033", "3 1050", "4 1066", "60 2000"}},
};

class DriverClock : public testing::TestWithParam<ClockCase> {};

TEST_P(DriverClock, AdvancesByTheStepAtEverySwap)
{
    ProgramRun run("nuvaro");
    run.Script(GetParam().step);
    for (unsigned frame : {0u, 1u, 2u, 3u, 4u, 60u})
        run.CaptureAt(frame);
    run.Script("at 61 quit");
    ASSERT_EQ(run.Start(), 0) << run.err;
    EXPECT_EQ(run.ReportValues("clock"), GetParam().clocks);
}

INSTANTIATE_TEST_SUITE_P(Driver, DriverClock, testing::ValuesIn(clockCases), CaseName());

// After every swap, the frame just swapped and the script's last: the quit comes in frame 95,
// which the program still finishes and swaps.
TEST(DriverProgress, TellsTheFrameReachedAndTheScriptsLast)
{
    ProgramRun run("nuvaro");
    const std::string progress = run.Folder() + "/progress.txt";
    run.Script("progress " + progress);
    run.Script("at 40 key e");
    run.Script("at 95 quit");
    ASSERT_EQ(run.Start(), 0) << run.err;
    EXPECT_EQ(ReadFile(progress), "frame 95 of 95\n");
}

}  // namespace
