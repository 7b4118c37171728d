// orsinek from outside: its frames against references, what exposure, factor and gamma do to
// the picture, broken passes, and the read-out's lines after the keys' edge cases.
#include "BrokenTree.h"
#include "HdrRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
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
    static const StagedRun run("orsinek", ReferenceStagesThen("orsinek", {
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
    }));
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

// --- each parameter's effect, measured --------------------------------------------------------

// 512 x 256 of grey: above, a ramp from 0.02 to 20 left to right (the light a pixel gets, over
// the whole range the tone map shows); below, black with bright bars (16, 4 pixels wide, every
// 64) whose bloom spreads over the black between them.
Probe EffectProbe()
{
    Probe probe = Filled(512, 256, 0.0f, 0.0f, 0.0f);
    for (int y = 0; y < probe.height; ++y) {
        for (int x = 0; x < probe.width; ++x) {
            float value = 0.0f;
            if (y < 128)
                value = static_cast<float>(0.02 * std::pow(1000.0, x / 511.0));
            else if (y >= 160 && x % 64 >= 30 && x % 64 < 34)
                value = 16.0f;
            float* pixel = probe.At(x, y);
            pixel[0] = pixel[1] = pixel[2] = value;
        }
    }
    return probe;
}

// The stages' keys after keypad 0 put the bloom factor at its bottom, about 0, so that the
// picture is the tone map of the probe's light alone.
Script WithoutBloom(unsigned frame, const Script& keys = {})
{
    return Presses(frame, "kp4", 4) + keys;
}

// The largest difference of one channel between two frames, over the pixels picked.
template <typename Picked>
int LargestDifference(const Image& a, const Image& b, Picked picked)
{
    int largest = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!picked(x, y))
                continue;
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(a.At(x, y)[c] - b.At(x, y)[c]));
        }
    }
    return largest;
}

// A stage of a run on the effect probe, and the value its keys leave a parameter at.
struct Setting {
    Stage stage;
    float value;
};

std::vector<Stage> StagesOf(const std::vector<Setting>& settings)
{
    std::vector<Stage> stages;
    for (const Setting& setting : settings)
        stages.push_back(setting.stage);
    return stages;
}

// Exposure multiplies the light: at exposure E the probe looks as the probe E times brighter
// looks at exposure 1. Each stage's keys end at the exposure given; a step or a limit moved by
// a step gives another exposure and a picture off by far more than the probe's 8-bit mantissas
// round to (1 level, measured).
TEST(OrsinekEffects, ExposureMultipliesTheProbesLight)
{
    const std::vector<Setting> settings = {
        {{4, "a whole step up", WithoutBloom(4, Presses(4, "kp9", 1)), nullptr}, 2.0f},
        {{5, "a fine step up", WithoutBloom(5, ShiftedPresses(5, "kp9", 1)), nullptr}, 1.1f},
        {{7, "right shift: a whole step up", WithoutBloom(7, HeldPresses(7, "right shift", "kp9", 1)), nullptr}, 2.0f},
        {{9, "fine steps down to their last", WithoutBloom(9, ShiftedPresses(9, "kp7", 9)), nullptr}, 0.1f},
        {{11, "fine steps no further", WithoutBloom(11, ShiftedPresses(11, "kp7", 10)), nullptr}, 0.1f},
        {{13, "a whole step down to 0", WithoutBloom(13, Presses(13, "kp7", 1)), nullptr}, 0.0f},
        {{14, "right shift: a whole step down to 0", WithoutBloom(14, HeldPresses(14, "right shift", "kp7", 1)), nullptr}, 0.0f},
        {{16, "whole steps no further", WithoutBloom(16, Presses(16, "kp7", 2)), nullptr}, 0.0f},
    };
    const Probe probe = EffectProbe();
    const StagedRun run("orsinek", StagesOf(settings), WithProbe(probe));
    std::map<float, Image> brighter;
    for (const Setting& setting : settings) {
        if (brighter.count(setting.value) == 0) {
            const StagedRun scaled("orsinek", {{4, "exposure 1", WithoutBloom(4), nullptr}},
                                   WithProbe(Scaled(probe, setting.value)));
            brighter[setting.value] = scaled.Frame("exposure 1");
        }
        const Comparison comparison = CompareImages(run.Frame(setting.stage.name), brighter[setting.value]);
        EXPECT_TRUE(comparison.matches) << setting.stage.name << ": exposure " << setting.value << ", "
                                        << comparison.message;
    }
}

// The tone map replaced by one that shows the bloom (unit 1) in 16 bits, from [0, 8): the high
// byte in red, the low one in green.
const char* const showBloom =
    "uniform sampler2D Tex1;\n"
    "void main() {\n"
    "    float code = clamp(texture2D(Tex1, gl_TexCoord[0].st).r / 8.0, 0.0, 1.0) * 255.0;\n"
    "    gl_FragColor = vec4(floor(code) / 255.0, floor(fract(code) * 256.0) / 255.0, 0.0, 1.0);\n"
    "}\n";

// The bloom's light at each pixel of the window, as the tone map reads it.
std::vector<double> BloomLight(const Probe& probe)
{
    const StagedRun run("orsinek", {{4, "bloom", {}, nullptr}},
                        WithProbe(probe, {{"shaders/hdr1/tonemap.frag", showBloom}}));
    const Image frame = run.Frame("bloom");
    std::vector<double> light;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x)
            light.push_back((frame.At(x, y)[0] + frame.At(x, y)[1] / 256.0) / 255.0 * 8.0);
    }
    return light;
}

// The bloom adds factor times its light to the scene's: where the probe is black, a pixel
// looks as it would without bloom if the probe itself had that light there. Each stage's keys
// end at the factor given. A bloom term 10% weaker, or a limit moved by a step, is off by 7
// levels or more on some of these pixels; the probe's 8-bit mantissas round the light to 1
// level (measured).
TEST(OrsinekEffects, BloomAddsFactorTimesItsLight)
{
    const std::vector<Setting> settings = {
        {{4, "default", {}, nullptr}, 0.4f},
        {{5, "factor up to its top", Presses(5, "kp6", 7), nullptr}, 1.0f},
        {{6, "factor down to its bottom", Presses(6, "kp4", 5), nullptr}, 0.0f},
    };
    const Probe probe = EffectProbe();
    const std::vector<double> bloom = BloomLight(probe);
    const StagedRun run("orsinek", StagesOf(settings), WithProbe(probe));
    // Black in the probe, lit by the bloom.
    const auto halo = [&](int x, int y) {
        return probe.At(x, y)[0] == 0.0f && bloom[static_cast<size_t>(y) * probe.width + x] > 0.05;
    };
    long haloPixels = 0;
    for (int y = 0; y < probe.height; ++y) {
        for (int x = 0; x < probe.width; ++x)
            haloPixels += halo(x, y) ? 1 : 0;
    }
    ASSERT_GT(haloPixels, 10000);
    for (const Setting& setting : settings) {
        Probe lit = probe;
        for (int y = 0; y < probe.height; ++y) {
            for (int x = 0; x < probe.width; ++x) {
                if (halo(x, y))
                    std::fill_n(lit.At(x, y), 3, static_cast<float>(setting.value * bloom[static_cast<size_t>(y) * probe.width + x]));
            }
        }
        const StagedRun withoutBloom("orsinek", {{4, "lit", WithoutBloom(4), nullptr}}, WithProbe(lit));
        const int largest = LargestDifference(run.Frame(setting.stage.name), withoutBloom.Frame("lit"), halo);
        EXPECT_LE(largest, 1) << setting.stage.name << ": factor " << setting.value;
    }
}

// The shown value is the tone-mapped light raised to gamma: a frame at gamma g is the frame at
// 1.55 with each value raised to g / 1.55. The exponents below 1 shrink the 8-bit rounding of
// the frame at 1.55 but on its darkest pixels (2 levels at most, measured). Each stage's keys
// end at the gamma given; a limit or a step moved by a step is off by 4 to 20 levels.
TEST(OrsinekEffects, GammaIsTheExponentOfTheShownValue)
{
    const std::vector<Setting> settings = {
        {{4, "ten steps up", Presses(4, "kp3", 10), nullptr}, 1.55f},
        {{5, "default", {}, nullptr}, 0.55f},
        {{6, "four steps down", Presses(6, "kp1", 4), nullptr}, 0.15f},
        {{7, "down to its bottom", Presses(7, "kp1", 5), nullptr}, 0.05f},
        {{8, "and no further", Presses(8, "kp1", 6), nullptr}, 0.05f},
    };
    const StagedRun run("orsinek", StagesOf(settings), WithProbe(EffectProbe()));
    const Image base = run.Frame("ten steps up");
    // Neither black nor white at 1.55, where a level is too coarse to raise.
    const auto shaded = [&](int x, int y) {
        const uint8_t* pixel = base.At(x, y);
        return *std::min_element(pixel, pixel + 3) >= 8 && *std::max_element(pixel, pixel + 3) <= 250;
    };
    for (const Setting& setting : settings) {
        Image expected = base;
        for (size_t i = 0; i < expected.pixels.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                const double value = std::pow(base.pixels[i + c] / 255.0, setting.value / 1.55);
                expected.pixels[i + c] = static_cast<uint8_t>(std::lround(value * 255.0));
            }
        }
        const int largest = LargestDifference(run.Frame(setting.stage.name), expected, shaded);
        EXPECT_LE(largest, 2) << setting.stage.name << ": gamma " << setting.value;
    }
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
