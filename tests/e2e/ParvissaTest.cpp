// parvissa from outside: its frames against references, what exposure and threshold do to the
// picture, broken passes, the read-out's lines after the keys' edge cases, and the measured
// average luminance against the one computed here from the probe's floats.
#include "BrokenTree.h"
#include "HdrRuns.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace hdr_runs;

const int readOutAbove = 100;
// The probe's sky, above the trees' crowns.
const Box theSky = {0, 0, 1024, 200};

// --- frames after key sequences ----------------------------------------------------------------

// One 100 ms frame each, from the first with a steady rate on; keypad 0 first sets both
// parameters back, so each stage shows its own keys' effect.
// The run is taken by the first test that needs it, so that a failed run fails that test.
const StagedRun& Stages()
{
    static const StagedRun run("parvissa", ReferenceStagesThen("parvissa", {
        {10, "keypad 0 restores both",
         Presses(10, "space", 1) + Presses(10, "kp9", 2) + Presses(10, "kp6", 2) + Presses(10, "kp0", 1),
         nullptr},
        {11, "keypad 8 restores exposure", Presses(11, "kp9", 2) + Presses(11, "kp8", 1), nullptr},
        {12, "keypad 5 restores threshold", Presses(12, "kp4", 3) + Presses(12, "kp5", 1), nullptr},
        {13, "keypad 1 to 3 change nothing here",
         Presses(13, "kp1", 2) + Presses(13, "kp2", 1) + Presses(13, "kp3", 3), nullptr},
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

TEST(ParvissaFrames, MatchTheirReferences)
{
    Stages().ExpectReferencesMatched();
}

TEST(ParvissaFrames, ParametersDoWhatTheirNamesSay)
{
    const double mean = MeanLuminance(StageFrame("default"));
    EXPECT_GT(MeanLuminance(StageFrame("exposure up")), mean * 1.15);
    EXPECT_LT(MeanLuminance(StageFrame("exposure down in fine steps")), mean * 0.85);
    // A lower threshold lets more of the sky into the bloom, a higher one less; the ground lies
    // below the threshold either way.
    const double sky = MeanLuminance(StageFrame("default"), theSky);
    EXPECT_GT(MeanLuminance(StageFrame("threshold to its bottom"), theSky), sky * 1.02);
    EXPECT_LT(MeanLuminance(StageFrame("threshold to its top"), theSky), sky * 0.97);
}

TEST(ParvissaFrames, ReadOutOffLeavesThePicture)
{
    const Image shown = StageFrame("default");
    const Image hidden = StageFrame("read-out off");
    EXPECT_TRUE(SameAbove(shown, hidden, shown.height - readOutAbove));
    EXPECT_FALSE(SamePicture(shown, hidden));
}

// --- broken passes ---------------------------------------------------------------------------

const BrokenPass brokenPasses[] = {
    {"BlackBrightPass", "shaders/hdr2/brightpass.frag", "void main() { gl_FragColor = vec4(0.0); }\n"},
    {"BlurThatDoesNotBlur", "shaders/gaussianV.frag", copyShader},
};

class ParvissaBrokenPass : public testing::TestWithParam<BrokenPass> {};

TEST_P(ParvissaBrokenPass, FailsTheDefaultReference)
{
    const BrokenPass& broken = GetParam();
    ExpectBrokenPassCaught("parvissa", broken.shader, broken.source, 100, steadyFrame, "parvissa/default");
}

INSTANTIATE_TEST_SUITE_P(Parvissa, ParvissaBrokenPass, testing::ValuesIn(brokenPasses),
                         [](const testing::TestParamInfo<BrokenPass>& info) {
                             return std::string(info.param.name);
                         });

// --- the read-out's lines --------------------------------------------------------------------

// On a black probe, so that the frame shows the text alone; 100 ms frames.
const std::vector<ReadOutCase>& ReadOutCases()
{
    static const std::vector<ReadOutCase> cases = {
        {0, "at start-up", {}, "Exposure: 1\nThreshold: 0.5\nFPS: 0"},
        {4, "exposure from 1 to 0", Presses(4, "kp7", 2), "Exposure: 0\nThreshold: 0.5\nFPS: 10"},
        {5, "fine steps up", ShiftedPresses(5, "kp9", 3), "Exposure: 0.3\nThreshold: 0.5\nFPS: 10"},
        {7, "no whole step below 1", Presses(7, "kp7", 1), "Exposure: 0.3\nThreshold: 0.5\nFPS: 10"},
        {8, "keypad 8 restores it", Presses(8, "kp8", 1), "Exposure: 1\nThreshold: 0.5\nFPS: 10"},
        {9, "threshold up to about 3", Presses(9, "kp6", 25), "Exposure: 1\nThreshold: 3\nFPS: 10"},
        {10, "and no further", Presses(10, "kp6", 3), "Exposure: 1\nThreshold: 3\nFPS: 10"},
        {11, "keypad 5 restores it", Presses(11, "kp5", 1), "Exposure: 1\nThreshold: 0.5\nFPS: 10"},
        {12, "threshold down five times", Presses(12, "kp4", 5), "Exposure: 1\nThreshold: 1.49012e-08\nFPS: 10"},
        {13, "and not a sixth", Presses(13, "kp4", 1), "Exposure: 1\nThreshold: 1.49012e-08\nFPS: 10"},
        {14, "keypad 1 to 3 do nothing here", Presses(14, "kp1", 1) + Presses(14, "kp2", 1) + Presses(14, "kp3", 1),
         "Exposure: 1\nThreshold: 1.49012e-08\nFPS: 10"},
        {15, "keypad 0 restores both", Presses(15, "kp9", 1) + Presses(15, "kp0", 1),
         "Exposure: 1\nThreshold: 0.5\nFPS: 10"},
        {16, "space hides it", Presses(16, "space", 1), ""},
        {17, "and shows it again", Presses(17, "space", 1), "Exposure: 1\nThreshold: 0.5\nFPS: 10"},
    };
    return cases;
}

TEST(ParvissaReadOut, ShowsItsLinesAfterEachKeySequence)
{
    const ProgramRun run = ExpectReadOuts("parvissa", ReadOutCases(), readOutAbove);
    // The comparison tells one number from another.
    EXPECT_FALSE(CompareReadOut(run.Captured(9), "Exposure: 1\nThreshold: 2.99999\nFPS: 10", readOutAbove).matches);
}

// --- the measured average luminance ------------------------------------------------------------

// The tone map replaced by one that shows the 1 x 1 level's mean log luminance in 16 bits, from
// [-16, 16): the high byte in red, the low one in green; the add pass shows the tone map's
// picture alone.
const char* const showAverage =
    "uniform sampler2D Tex1;\n"
    "void main() {\n"
    "    float code = clamp((texture2D(Tex1, vec2(0.5)).r + 16.0) / 32.0, 0.0, 1.0) * 255.0;\n"
    "    gl_FragColor = vec4(floor(code) / 255.0, floor(fract(code) * 256.0) / 255.0, 0.0, 1.0);\n"
    "}\n";

// The average a pixel of showAverage's picture shows.
double AverageShownAt(const uint8_t* pixel)
{
    const double code = pixel[0] + pixel[1] / 256.0;
    return std::exp(code / 255.0 * 32.0 - 16.0);
}

// shader and source: one of the chain's passes replaced, or empty for the shipped ones.
double MeasuredAverage(const Probe& probe, const std::string& shader = "", const std::string& source = "")
{
    ProgramRun run("parvissa");
    const std::string root = UseProbe(run, probe);
    ReplaceFile(root + "/shaders/hdr2/tonemap.frag", showAverage);
    ReplaceFile(root + "/shaders/hdr2/addrgb.frag", copyShader);
    if (!shader.empty())
        ReplaceFile(root + "/" + shader, source);
    run.Script(At(0, "key space"));
    const Image frame = run.RunToFrame(1);
    if (frame.width == 0)
        return 0.0;
    return AverageShownAt(frame.At(frame.width / 2, frame.height / 2));
}

// The geometric mean of the probe's Rec. 709 luminance, each pixel lifted by the shaders'
// 0.0001 that keeps black finite.
double GeometricMean(const Probe& probe)
{
    double sum = 0.0;
    for (int y = 0; y < probe.height; ++y) {
        for (int x = 0; x < probe.width; ++x)
            sum += std::log(ProbeLuminance(probe, x, y) + 0.0001);
    }
    return std::exp(sum / (static_cast<double>(probe.width) * probe.height));
}

// 324 x 324: a quarter target of 81 x 81 and levels of 27, 9, 3 and 1, whose taps take every
// pixel of the level below once. Grey pixels from 0.01 to 100, each drawn on its own, so that
// a pass that skips or blends pixels before their log is taken misses the mean.
Probe NoiseProbe()
{
    Probe probe = Filled(324, 324, 0.0f, 0.0f, 0.0f);
    std::minstd_rand random(7);
    std::uniform_real_distribution<double> exponent(std::log(0.01), std::log(100.0));
    for (int y = 0; y < probe.height; ++y) {
        for (int x = 0; x < probe.width; ++x) {
            float* pixel = probe.At(x, y);
            pixel[0] = pixel[1] = pixel[2] = static_cast<float>(std::exp(exponent(random)));
        }
    }
    return probe;
}

// Where every pixel is taken once, the chain is the geometric mean but for 16-bit floats: the
// probe texture rounds each colour to 11 significant bits, and each level stores logs of up to
// 4.6 in size to steps of 1/256 (an error of at most 0.2 % in the mean each), which the
// averaging of the later levels mostly cancels. 0.5 % allows for them.
TEST(ParvissaAverage, IsTheGeometricMeanWhereTheChainTakesEveryPixel)
{
    const Probe probe = NoiseProbe();
    const double expected = GeometricMean(probe);
    EXPECT_NEAR(MeasuredAverage(probe) / expected, 1.0, 0.005) << expected;
}

// Each misses the mean of the noise probe by far more than the rounding.
const BrokenPass brokenMeasures[] = {
    // One pixel of each 3 x 3 neighbourhood: one quarter-target pixel in 81.
    {"ReductionOfCentresAlone", "shaders/hdr2/luminance3x3.frag", copyShader},
    // The log of the four filtered taps' mean: the log of a mean exceeds the mean of the logs.
    {"QuarterOfFilteredTaps", "shaders/hdr2/luminance2x2.frag",
     "uniform sampler2D Tex0;\nuniform int Width;\nuniform int Height;\n"
     "void main() {\n"
     "    vec2 texel = vec2(1.0 / float(Width), 1.0 / float(Height));\n"
     "    vec2 at = gl_TexCoord[0].st;\n"
     "    vec3 sum = texture2D(Tex0, at - texel).rgb + texture2D(Tex0, at + texel).rgb\n"
     "             + texture2D(Tex0, at + vec2(texel.x, -texel.y)).rgb\n"
     "             + texture2D(Tex0, at + vec2(-texel.x, texel.y)).rgb;\n"
     "    gl_FragColor = vec4(log(dot(0.25 * sum, vec3(0.2126, 0.7152, 0.0722)) + 0.0001));\n"
     "}\n"},
};

class ParvissaBrokenMeasure : public testing::TestWithParam<BrokenPass> {};

TEST_P(ParvissaBrokenMeasure, MissesTheGeometricMean)
{
    const BrokenPass& broken = GetParam();
    const Probe probe = NoiseProbe();
    const double measured = MeasuredAverage(probe, broken.shader, broken.source);
    EXPECT_GT(std::abs(measured / GeometricMean(probe) - 1.0), 0.05) << measured;
}

INSTANTIATE_TEST_SUITE_P(Parvissa, ParvissaBrokenMeasure, testing::ValuesIn(brokenMeasures),
                         [](const testing::TestParamInfo<BrokenPass>& info) {
                             return std::string(info.param.name);
                         });

// On the shipped probe the first level's taps do not take the 256 x 128 quarter target evenly:
// the 81 x 81 level reads 3 of about every 3.2 columns and some rows twice, and its edge taps
// wrap round to the opposite edge. On this sky over dark ground that shifts the mean by about
// half a percent; 2 % allows for it and the rounding. Eight times the light is measured the
// same way, its darkest pixels lifted less by the 0.0001.
TEST(ParvissaAverage, IsCloseToTheGeometricMeanOfTheShippedProbe)
{
    const Probe brighter = Scaled(ShippedProbe(), 8.0f);
    const double measured = MeasuredAverage(ShippedProbe());
    const double measuredBrighter = MeasuredAverage(brighter);
    const double expected = GeometricMean(ShippedProbe());
    const double expectedBrighter = GeometricMean(brighter);
    EXPECT_NEAR(measured / expected, 1.0, 0.02) << measured << " against " << expected;
    EXPECT_NEAR(measuredBrighter / expectedBrighter, 1.0, 0.02)
        << measuredBrighter << " against " << expectedBrighter;
    // The same pixels skipped in both: the ratio is closer still.
    EXPECT_NEAR((measuredBrighter / measured) / (expectedBrighter / expected), 1.0, 0.005);
}

// --- the bright pass and the bloom, measured ----------------------------------------------------

// The brightness the tone map and the bright pass show the measured average at, times exposure.
const double middleGrey = 0.18;

// 324 x 324 of grey in five bands of rows. Four ramps left to right over the brightness ranges,
// as the bright pass scales them, around the thresholds tried: 0 to 0.2, 0.1 to 0.5, 0.3 to 0.7
// and 2.8 to 3.2; the fifth band a grey that brings the geometric mean to 1, so that a pixel's
// value times middleGrey is about its scaled brightness. Read back through the Radiance file, as
// the program sees it.
const int rampSide = 324;

int RampBand(int y)
{
    return y * 5 / rampSide;
}

Probe RampProbe()
{
    const int side = rampSide;
    const double ranges[4][2] = {{0.0, 0.2}, {0.1, 0.5}, {0.3, 0.7}, {2.8, 3.2}};
    Probe probe = Filled(side, side, 0.0f, 0.0f, 0.0f);
    double rampLogs = 0.0;
    long fillerPixels = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (RampBand(y) == 4) {
                ++fillerPixels;
                continue;
            }
            const double* range = ranges[RampBand(y)];
            const float value = static_cast<float>((range[0] + (range[1] - range[0]) * x / (side - 1)) / middleGrey);
            std::fill_n(probe.At(x, y), 3, value);
            rampLogs += std::log(value + 0.0001);
        }
    }
    const float filler = static_cast<float>(std::exp(-rampLogs / fillerPixels));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side && RampBand(y) == 4; ++x)
            std::fill_n(probe.At(x, y), 3, filler);
    }
    const std::string file = scratch_files::Path("probes/" + scratch_files::TestFolder() + ".hdr");
    WriteProbe(file, probe);
    return ReadProbe(file);
}

// The tone map shows the measured average (showAverage, in red and green) and the add pass
// passes it on with the bright pass in blue, unblurred and amplified so that any light it lets
// through shows.
const std::vector<std::pair<std::string, std::string>> brightPassShown = {
    {"shaders/hdr2/tonemap.frag", showAverage},
    {"shaders/gaussianH.frag", copyShader},
    {"shaders/gaussianV.frag", copyShader},
    {"shaders/hdr2/addrgb.frag",
     "uniform sampler2D Tex0;\nuniform sampler2D Tex1;\n"
     "void main() {\n"
     "    vec2 at = gl_TexCoord[0].st;\n"
     "    gl_FragColor = vec4(texture2D(Tex0, at).rg, min(texture2D(Tex1, at).r * 4096.0, 1.0), 1.0);\n"
     "}\n"},
};

struct BrightPassCase {
    Stage stage;
    float exposure, threshold;  // where the stage's keys leave them
};

// A pixel blooms when its brightness scaled by the measured average (value / average times
// middle grey times exposure) is above the threshold, and only then. 0.005 either side of the
// threshold is left out: the average as shown rounds to 0.05%. So are the rows along the
// bands' edges, into which the passes' linear filters mix a trace of the next band, enough to
// show in the amplified bright pass. A threshold 0.05 higher moves where the ramps start to
// bloom by 40 pixels; so does a limit moved by a step, twice over, and an average taken from
// anywhere but unit 1 by far more.
void ExpectBloomAboveTheThreshold(const Probe& probe, const std::vector<BrightPassCase>& cases)
{
    std::vector<Stage> stages;
    for (const BrightPassCase& brightPass : cases)
        stages.push_back(brightPass.stage);
    const StagedRun run("parvissa", stages, WithProbe(probe, brightPassShown));
    for (const BrightPassCase& brightPass : cases) {
        const Image frame = run.Frame(brightPass.stage.name);
        ASSERT_EQ(frame.width, probe.width);
        const double average = AverageShownAt(frame.At(0, 0));
        long wrong = 0, justAbove = 0, justBelow = 0;
        std::string first;
        for (int y = 1; y + 1 < probe.height; ++y) {
            if (RampBand(y - 1) != RampBand(y) || RampBand(y + 1) != RampBand(y))
                continue;
            for (int x = 0; x < probe.width; ++x) {
                const double scaled = probe.At(x, y)[0] / average * middleGrey * brightPass.exposure;
                const double above = scaled - brightPass.threshold;
                justAbove += above > 0.005 && above < 0.05 ? 1 : 0;
                justBelow += above < -0.005 && above > -0.05 ? 1 : 0;
                if (std::abs(above) <= 0.005 || (frame.At(x, y)[2] > 0) == (above > 0))
                    continue;
                if (wrong++ == 0)
                    first = "first at " + std::to_string(x) + ", " + std::to_string(y) + ": scaled " +
                            std::to_string(scaled) + ", shown " + std::to_string(frame.At(x, y)[2]);
            }
        }
        EXPECT_EQ(wrong, 0) << brightPass.stage.name << ": " << first;
        // The ramps reach both sides of the threshold (the bottom's has only one).
        EXPECT_GT(justAbove, 1000) << brightPass.stage.name;
        if (brightPass.threshold > 0.1f) {
            EXPECT_GT(justBelow, 1000) << brightPass.stage.name;
        }
    }
}

TEST(ParvissaEffects, PixelsBloomAboveTheThresholdOverTheMeasuredAverage)
{
    ExpectBloomAboveTheThreshold(RampProbe(), {
        {{4, "default", {}, nullptr}, 1.0f, 0.5f},
        {{5, "threshold two steps down", Presses(5, "kp4", 2), nullptr}, 1.0f, 0.3f},
        {{6, "threshold up to its top", Presses(6, "kp6", 25), nullptr}, 1.0f, 3.0f},
        {{7, "no further up", Presses(7, "kp6", 27), nullptr}, 1.0f, 3.0f},
        {{8, "threshold down to its bottom", Presses(8, "kp4", 5), nullptr}, 1.0f, 0.0f},
        {{9, "no further down", Presses(9, "kp4", 6), nullptr}, 1.0f, 0.0f},
        {{10, "exposure doubled", Presses(10, "kp9", 1), nullptr}, 2.0f, 0.5f},
    });
}

TEST(ParvissaEffects, AProbeEightTimesBrighterBloomsAtTheSamePixels)
{
    ExpectBloomAboveTheThreshold(Scaled(RampProbe(), 8.0f), {
        {{4, "default", {}, nullptr}, 1.0f, 0.5f},
        {{5, "threshold up to its top", Presses(5, "kp6", 25), nullptr}, 1.0f, 3.0f},
    });
}

// The add pass's picture is the tone-mapped picture plus the bloom, each read back alone from
// the pass's inputs. At exposure 2 the bloom reaches 113 levels around the sun, and a bloom 10%
// weaker is off by 8 where the sum is not yet white; the two 8-bit pictures' rounding adds up
// to 1 level (measured).
TEST(ParvissaEffects, TheBloomIsAddedWhole)
{
    const char* const unitOne =
        "uniform sampler2D Tex1;\n"
        "void main() { gl_FragColor = vec4(texture2D(Tex1, gl_TexCoord[0].st).rgb, 1.0); }\n";
    const Script brighter = Presses(4, "kp9", 1);
    const auto frame = [&](const std::vector<std::pair<std::string, std::string>>& shaders) {
        return StagedRun("parvissa", {{4, "exposure 2", brighter, nullptr}}, WithProbe(ShippedProbe(), shaders))
            .Frame("exposure 2");
    };
    const Image toneMapped = frame({{"shaders/hdr2/addrgb.frag", copyShader}});
    const Image bloom = frame({{"shaders/hdr2/addrgb.frag", unitOne}});
    const Image added = frame({});
    long bloomed = 0;
    int largest = 0;
    for (size_t i = 0; i < added.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            const int sum = toneMapped.pixels[i + c] + bloom.pixels[i + c];
            bloomed += bloom.pixels[i + c] >= 60 ? 1 : 0;
            if (sum <= 250)
                largest = std::max(largest, std::abs(added.pixels[i + c] - sum));
        }
    }
    EXPECT_GT(bloomed, 1000);
    EXPECT_LE(largest, 1);
}

}  // namespace
