// The harness's own promise about a run: one past its time limit ends, and shows where it was.
#include "ProgramRun.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A hung program under the driver: SDL turns the time limit's SIGTERM into a quit request,
// which the driver keeps from the program, so only the kill that follows ends it.
TEST(ProgramRun, EndsARunPastItsTimeLimit)
{
    // Asked to end (SIGTERM), the program quits at the end of its frame.
    ProgramRun run("nuvaro");
    run.Script("step 16").TimeLimit(1);
    EXPECT_EQ(run.Start(), 124) << run.err;
    EXPECT_EQ(run.err, "");
    // Its threads' stacks, taken before the end, name where the program was.
    EXPECT_NE(run.threadStacks.find("skeleton::Run("), std::string::npos) << run.threadStacks;
}

// On an X server of its own, the window manager's stacks come with the program's.
TEST(ProgramRun, APastItsTimeLimitOnItsOwnXServerShowsTheWindowManagerToo)
{
    ProgramRun run("nuvaro");
    run.OnAnXServerOfItsOwn().Script("step 16").TimeLimit(4);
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
