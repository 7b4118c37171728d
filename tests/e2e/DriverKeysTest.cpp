// The driver's keys. Held keys read as held from their frame until their release, the first
// frame included, where SDL's own event pump clears its key array as the window gains the
// keyboard: seen through orsinek, whose exposure takes a fine step while left shift is held.
// A press of a shift key is that key's, not another key's with shift: seen through mirrabel,
// whose camera moves slowly after one.
#include "CaseName.h"
#include "HdrRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hdr_runs;

struct HeldCase {
    const char* name;
    Script script;  // keypad 9 is pressed once in frame 6
    const char* exposure;
};

const HeldCase heldCases[] = {
    {"HeldFromTheFirstFrame", {At(0, "hold left shift")}, "1.1"},
    {"HeldFromALaterFrame", {At(3, "hold left shift")}, "1.1"},
    {"HeldInThePressFrameOnly", {At(6, "hold left shift"), At(7, "release left shift")}, "1.1"},
    {"ReleasedBeforeThePress", {At(0, "hold left shift"), At(6, "release left shift")}, "2"},
    {"NeverHeld", {}, "2"},
};

class DriverHeldKeys : public testing::TestWithParam<HeldCase> {};

TEST_P(DriverHeldKeys, ReadAsHeldFromTheirFrameUntilTheirRelease)
{
    ProgramRun run("orsinek");
    UseProbe(run, Filled(1024, 512, 0.0f, 0.0f, 0.0f));
    run.Script(steadyStep);
    for (const std::string& line : GetParam().script)
        run.Script(line);
    run.Script(At(6, "key kp9"));
    run.CaptureAt(6);
    run.Script(At(7, "quit"));
    ASSERT_EQ(run.Start(), 0) << run.err;
    const std::string text =
        std::string("Exposure: ") + GetParam().exposure + "\nFactor: 0.4\nGamma: 0.55\nFPS: 10";
    const Comparison comparison = CompareReadOut(run.Captured(6), text, 120);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

INSTANTIATE_TEST_SUITE_P(Driver, DriverHeldKeys, testing::ValuesIn(heldCases), CaseName());

// The picture after the camera moved forwards for 8 frames, after that press.
Image AfterWalking(const std::string& press)
{
    ProgramRun run("mirrabel");
    run.Script("step 100");
    if (!press.empty())
        run.Script(At(1, press));
    run.Script(At(2, "hold w")).Script(At(10, "release w")).CaptureAt(10).Script(At(11, "quit"));
    EXPECT_EQ(run.Start(), 0) << run.err;
    return run.Captured(10);
}

TEST(DriverKeyNames, AShiftKeyPressIsThatKeysAndTakesShiftAfterItsName)
{
    const Image walked = AfterWalking("");
    const Image slowly = AfterWalking("key left shift");
    EXPECT_FALSE(CompareImages(slowly, walked, {0, 0.0}).matches) << "left shift slows the camera";
    for (const char* press : {"key right shift", "key left shift shift"}) {
        const Comparison comparison = CompareImages(AfterWalking(press), slowly, {0, 0.0});
        EXPECT_TRUE(comparison.matches) << press << ": " << comparison.message;
    }
}

}  // namespace
