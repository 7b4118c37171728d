// The harness's own promise about a run: one past its time limit ends, and shows where it was.
#include "ProgramRun.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <fstream>



namespace {

// A program hung in its second frame's swap: the limit counts from its last swapped frame, so
// the run ends that long after the hang however long its start-up took. Asked to end
// (SIGTERM), it answers nothing, and its own quit deadline ends it.
TEST(ProgramRun, EndsARunPastItsTimeLimit)
{
    ProgramRun run("nuvaro");
    run.Script("step 16").Script(At(1, "hang")).TimeLimit(1);
    EXPECT_EQ(run.Start(), 124) << run.err;
    EXPECT_EQ(run.ReportValues("hang"), std::vector<std::string>{"1"});
    EXPECT_EQ(run.err, "Quit request not answered in 2 s: ending\n");
    // Its threads' stacks, taken before the end, name where the program was: in the hang.
    const size_t entry = run.threadStacks.find("skeleton::Run(");
    EXPECT_NE(entry, std::string::npos) << run.threadStacks;
    EXPECT_LT(run.threadStacks.find(" pause - "), entry) << run.threadStacks;
}

// A program that cannot be run at all (here none is installed under the prefix) has the shell's
// status for it, 127, with no process to wait for.
TEST(ProgramRun, GivesAProgramThatCannotBeRunTheShellsStatus)
{
    ProgramRun run("nuvaro");
    run.Installed(DEMOS_TEST_OUTPUT "/no-such-prefix");
    EXPECT_EQ(run.Start(), 127);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// A run longer than its limit, every frame swapped well within it: nothing hangs, and the run
// goes to its end.
TEST(ProgramRun, CountsItsTimeLimitFromTheLastSwappedFrame)
{
    ProgramRun run("nuvaro");
    run.Script("step 16").Script(At(6, "quit")).TimeLimit(5);
    for (unsigned frame = 1; frame <= 4; ++frame)
        run.Script(At(frame, "stall 2000"));
    EXPECT_EQ(run.Start(), 0) << run.err << run.threadStacks;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.threadStacks, "");
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"7"});
}

// The harness's way to ask a run to quit, with no signal: the driver's quit_when file, looked for
// in each frame's event drain. There from the start, it ends the run in its first frame.
TEST(ProgramRun, AQuitFileEndsTheRunInTheNextFrame)
{
    ProgramRun run("nuvaro");
    const std::string quit = run.Folder() + "/quit-now";
    std::ofstream{quit};
    run.Script("quit_when " + quit).Script("limit 50");
    EXPECT_EQ(run.Start(), 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"1"});
}

// On an X server of its own, the window manager's stacks come with the program's.
TEST(ProgramRun, APastItsTimeLimitOnItsOwnXServerShowsTheWindowManagerToo)
{
    ProgramRun run("nuvaro");
    run.OnAnXServerOfItsOwn().Script("step 16").Script(At(1, "hang")).TimeLimit(4);
    EXPECT_EQ(run.Start(), 124) << run.err;
    const size_t manager = run.threadStacks.find("the window manager:\n");
    ASSERT_NE(manager, std::string::npos) << run.threadStacks;
    EXPECT_LT(run.threadStacks.find("skeleton::Run("), manager) << run.threadStacks;
    EXPECT_NE(run.threadStacks.find("/openbox", manager), std::string::npos) << run.threadStacks;
    // Then the screen's windows, the program's among them as the manager shows it.
    const std::string windowsHeading = "the X server's windows:\n";
    const size_t windows = run.threadStacks.find(windowsHeading);
    ASSERT_NE(windows, std::string::npos) << run.threadStacks;
    EXPECT_LT(manager, windows);
    const size_t program = run.threadStacks.find("\"Nuvaro by Zabrin\" (class \"nuvaro\") 640x480", windows);
    ASSERT_NE(program, std::string::npos) << run.threadStacks;
    const std::string line = run.threadStacks.substr(program, run.threadStacks.find('\n', program) - program);
    EXPECT_NE(line.find("viewable, WM_STATE normal"), std::string::npos) << line;
    EXPECT_EQ(ReadFile(run.Folder() + "/windows.txt"), run.threadStacks.substr(windows + windowsHeading.size()));
}

}  // namespace
