// Each program in the driver-script table under a seeded random stream of events: every key
// with and without shift, F1, held keys, mouse motion where the camera has it, bursts of many
// events in one frame. It must neither crash nor hang, print nothing on standard error (where
// the sanitizers report) and quit on Escape with status 0; after the stream its reset keys must
// bring back the picture of a run without it, which presses only the keys whose effect no key
// undoes (where fixed keys can undo a stream at all). The suite runs a short stream;
// RANDOM_RUN_FRAMES and RANDOM_RUN_SEED make the long runs of tools/random_run.sh.
#include "DriverScripts.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

unsigned Setting(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? static_cast<unsigned>(std::stoul(value)) : fallback;
}

// Runs the script; returns the picture of the reset frame.
Image RunScript(const std::string& program, const std::vector<std::string>& script,
                const driver_scripts::RandomRun& random)
{
    ProgramRun run(program);
    for (const std::string& line : script)
        run.Script(line);
    // tools/random_run.sh shows how far a long run has got.
    if (const char* progress = std::getenv("RANDOM_RUN_PROGRESS"))
        run.Script(std::string("progress ") + progress);
    run.CaptureAt(random.resetFrame);
    // Generous: a sanitizer build on two cores draws a large window in a fraction of a second.
    run.TimeLimit(300 + random.frames);
    EXPECT_EQ(run.Start(), 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{std::to_string(random.frames)});
    EXPECT_EQ(run.ReportValues("key_repeat"), std::vector<std::string>{}) << "keys never repeat";
    return run.Captured(random.resetFrame);
}

class RandomRun : public testing::TestWithParam<std::string> {};

TEST_P(RandomRun, SurvivesTheStreamAndItsResetsBringBackThePicture)
{
    const unsigned frames = Setting("RANDOM_RUN_FRAMES", 40);
    const unsigned seed = Setting("RANDOM_RUN_SEED", 1);
    const driver_scripts::RandomRun random =
        driver_scripts::MakeRandomRun(driver_scripts::KeysOf(GetParam()), seed, frames);
    std::cout << GetParam() << ": seed " << seed << ", " << random.events << " events in " << frames
              << " frames, " << random.frames << " frames drawn" << std::endl;
    RecordProperty("events", static_cast<int>(random.events));

    const Image afterStream = RunScript(GetParam(), random.script, random);
    if (!driver_scripts::KeysOf(GetParam()).resetsRestorePicture)
        return;
    const Image reference = RunScript(GetParam(), random.reference, random);
    const Comparison comparison = CompareImages(afterStream, reference, {0, 0.0});
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

std::vector<std::string> TablePrograms()
{
    std::vector<std::string> programs;
    for (const driver_scripts::ProgramKeys& keys : driver_scripts::AllPrograms())
        programs.push_back(keys.program);
    return programs;
}

INSTANTIATE_TEST_SUITE_P(Programs, RandomRun, testing::ValuesIn(TablePrograms()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
