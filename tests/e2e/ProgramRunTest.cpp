// The harness's own promise about a run: one past its time limit ends, and shows where it was.
#include "ProgramRun.h"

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

}  // namespace
