// orsinek from outside: its frames against references, what exposure, factor and gamma do to
// the picture, broken passes, and the read-out's lines after the keys' edge cases.
#include "BrokenTree.h"
#include "HdrRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hdr_runs;

const int readOutAbove = 120;

// The probe's sun, where the bloom is strongest.
const Box aroundTheSun = {520, 120, 700, 260};

// --- frames after key sequences ----------------------------------------------------------------

// One 100 ms frame each, from the first with a steady rate on; keypad 0 first sets every
// parameter back, so each stage shows its own keys' effect. Space is a toggle and is undone by
// the stage after the one that pressed it.
// The run is taken by the first test that needs it, so that a failed run fails that test.
const StagedRun& Stages()
{
    static const StagedRun run("orsinek", {
        {4, "default", {}, "default"},
        {5, "exposure up", Presses(5, "kp9", 1), "exposure_up"},
        {6, "exposure down in fine steps", ShiftedPresses(6, "kp7", 3), "exposure_fine_down"},
        {7, "factor to its top", Presses(7, "kp6", 7), "factor_full"},
        {8, "gamma up", Presses(8, "kp3", 3), "gamma_up"},
        {9, "read-out off", Presses(9, "space", 1), "text_off"},
        {10, "keypad 0 restores all three",
         Presses(10, "space", 1) + Presses(10, "kp9", 2) + Presses(10, "kp4", 2) +
             Presses(10, "kp1", 2) + Presses(10, "kp0", 1),
         nullptr},
        {11, "keypad 8 restores exposure", Presses(11, "kp9", 2) + Presses(11, "kp8", 1), nullptr},
        {12, "keypad 5 restores factor", Presses(12, "kp6", 3) + Presses(12, "kp5", 1), nullptr},
        {13, "keypad 2 restores gamma", Presses(13, "kp1", 3) + Presses(13, "kp2", 1), nullptr},
        {14, "other keys change nothing",
         Presses(14, "a", 1) + Presses(14, "1", 1) + Presses(14, "tab", 1) + Presses(14, "right shift", 1),
         nullptr},
    });
    return run;
}

Image StageFrame(const char* name)
{
    return Stages().Frame(name);
}

TEST(OrsinekFrames, MatchTheirReferences)
{
    Stages().ExpectReferencesMatched();
}

TEST(OrsinekFrames, ParametersDoWhatTheirNamesSay)
{
    const Image normal = StageFrame("default");
    const double mean = MeanLuminance(normal);
    EXPECT_GT(MeanLuminance(StageFrame("exposure up")), mean * 1.2);
    EXPECT_LT(MeanLuminance(StageFrame("exposure down in fine steps")), mean * 0.9);
    // A larger exponent darkens every value below 1.
    EXPECT_LT(MeanLuminance(StageFrame("gamma up")), mean * 0.8);
    // The bloom lights the sun's surroundings much more than the picture as a whole.
    const Image bloom = StageFrame("factor to its top");
    const double sunGain = MeanLuminance(bloom, aroundTheSun) / MeanLuminance(normal, aroundTheSun);
    const double wholeGain = MeanLuminance(bloom) / mean;
    EXPECT_GT(sunGain, 1.04);
    EXPECT_GT(sunGain - 1.0, 2.0 * (wholeGain - 1.0));
}

TEST(OrsinekFrames, ReadOutOffLeavesThePicture)
{
    const Image shown = StageFrame("default");
    const Image hidden = StageFrame("read-out off");
    EXPECT_TRUE(SameAbove(shown, hidden, shown.height - readOutAbove));
    EXPECT_FALSE(SamePicture(shown, hidden));
}

// --- broken passes ---------------------------------------------------------------------------

const BrokenPass brokenPasses[] = {
    {"BlackHighPass", "shaders/hdr1/hipass.frag", "void main() { gl_FragColor = vec4(0.0); }\n"},
    {"BlurThatDoesNotBlur", "shaders/gaussianH.frag", copyShader},
    {"ToneMapWithoutBloom", "shaders/hdr1/tonemap.frag",
     "uniform sampler2D Tex0;\nuniform float Exposure;\nuniform float Gamma;\n"
     "void main() {\n"
     "    vec3 c = 1.0 - exp(-Exposure * texture2D(Tex0, gl_TexCoord[0].st).rgb);\n"
     "    gl_FragColor = vec4(pow(c, vec3(Gamma)), 1.0);\n"
     "}\n"},
};

class OrsinekBrokenPass : public testing::TestWithParam<BrokenPass> {};

TEST_P(OrsinekBrokenPass, FailsTheDefaultReference)
{
    const BrokenPass& broken = GetParam();
    ExpectBrokenPassCaught("orsinek", broken.shader, broken.source, 100, steadyFrame, "orsinek/default");
}

INSTANTIATE_TEST_SUITE_P(Orsinek, OrsinekBrokenPass, testing::ValuesIn(brokenPasses),
                         [](const testing::TestParamInfo<BrokenPass>& info) {
                             return std::string(info.param.name);
                         });

// --- the read-out's lines --------------------------------------------------------------------

// On a black probe, so that the frame shows the text alone. 100 ms frames: the rate reads 0
// until the first 100 ms have passed, 15 for the first 200, then 10.
const std::vector<ReadOutCase>& ReadOutCases()
{
    static const std::vector<ReadOutCase> cases = {
        {0, "at start-up", {}, "Exposure: 1\nFactor: 0.4\nGamma: 0.55\nFPS: 0"},
        {2, "first rate", {}, "Exposure: 1\nFactor: 0.4\nGamma: 0.55\nFPS: 15"},
        {4, "exposure from 1 to 0", Presses(4, "kp7", 1), "Exposure: 0\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {5, "and no lower", Presses(5, "kp7", 1), "Exposure: 0\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {6, "nor with shift", ShiftedPresses(6, "kp7", 1), "Exposure: 0\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {8, "keypad 8 restores it", Presses(8, "kp8", 1), "Exposure: 1\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {9, "fine steps from 1 to 0.5", ShiftedPresses(9, "kp7", 5),
         "Exposure: 0.5\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {10, "no whole step below 1", Presses(10, "kp7", 1), "Exposure: 0.5\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {11, "a fine step still", ShiftedPresses(11, "kp7", 1), "Exposure: 0.4\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {13, "fine steps stop short of 0", ShiftedPresses(13, "kp7", 9),
         "Exposure: 0.0999999\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {14, "a whole step up", Presses(14, "kp8", 1) + Presses(14, "kp9", 1),
         "Exposure: 2\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {15, "and a fine one", ShiftedPresses(15, "kp9", 1), "Exposure: 2.1\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {16, "factor up six times", Presses(16, "kp8", 1) + Presses(16, "kp6", 6),
         "Exposure: 1\nFactor: 1\nGamma: 0.55\nFPS: 10"},
        {17, "and not a seventh", Presses(17, "kp6", 1), "Exposure: 1\nFactor: 1\nGamma: 0.55\nFPS: 10"},
        {18, "factor down four times", Presses(18, "kp5", 1) + Presses(18, "kp4", 4),
         "Exposure: 1\nFactor: 1.49012e-08\nGamma: 0.55\nFPS: 10"},
        {19, "and not a fifth", Presses(19, "kp4", 1), "Exposure: 1\nFactor: 1.49012e-08\nGamma: 0.55\nFPS: 10"},
        {20, "gamma down five times", Presses(20, "kp1", 5), "Exposure: 1\nFactor: 1.49012e-08\nGamma: 0.05\nFPS: 10"},
        {21, "and not a sixth", Presses(21, "kp1", 1), "Exposure: 1\nFactor: 1.49012e-08\nGamma: 0.05\nFPS: 10"},
        {22, "gamma up without limit", Presses(22, "kp2", 1) + Presses(22, "kp3", 20),
         "Exposure: 1\nFactor: 1.49012e-08\nGamma: 2.55\nFPS: 10"},
        {23, "keypad 0 restores all three", Presses(23, "kp9", 1) + Presses(23, "kp0", 1),
         "Exposure: 1\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
        {24, "space hides it", Presses(24, "space", 1), ""},
        {25, "and shows it again", Presses(25, "space", 1), "Exposure: 1\nFactor: 0.4\nGamma: 0.55\nFPS: 10"},
    };
    return cases;
}

TEST(OrsinekReadOut, ShowsItsLinesAfterEachKeySequence)
{
    const ProgramRun run = ExpectReadOuts("orsinek", ReadOutCases(), readOutAbove);
    // The comparison tells one digit from another.
    EXPECT_FALSE(CompareReadOut(run.Captured(17), "Exposure: 1\nFactor: 1.1\nGamma: 0.55\nFPS: 10",
                                readOutAbove).matches);
    EXPECT_FALSE(CompareReadOut(run.Captured(17), "Exposure: 1\nFactor: 1.0000001\nGamma: 0.55\nFPS: 10",
                                readOutAbove).matches);
}

}  // namespace
