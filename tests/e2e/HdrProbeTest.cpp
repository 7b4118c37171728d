// The two light-probe programs run from a folder of their own whose probe is another: brighter,
// of odd size, too small, missing or broken; and with their other files missing.
#include "HdrRuns.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace hdr_runs;

// The picture alone, read-out hidden, at a steady frame; optionally with one shader replaced.
Image PictureOf(const char* program, const Probe& probe, const std::string& shader = "",
                const std::string& source = "")
{
    ProgramRun run(program);
    const std::string root = UseProbe(run, probe);
    if (!shader.empty())
        ReplaceFile(root + "/" + shader, source);
    run.Script(steadyStep).Script(At(0, "key space"));
    return run.RunToFrame(steadyFrame);
}

// --- a probe eight times brighter --------------------------------------------------------------

struct Brightening {
    const char* program;
    double lowest, highest;  // of the mean picture brightness, against the shipped probe's
};

// orsinek's tone map scales by exposure alone; parvissa's divides by the measured average.
const Brightening brightenings[] = {
    {"orsinek", 1.5, 3.0},
    {"parvissa", 0.95, 1.05},
};

class HdrBrighterProbe : public testing::TestWithParam<Brightening> {};

TEST_P(HdrBrighterProbe, ChangesThePictureAsTheToneMapAllows)
{
    const Brightening& expected = GetParam();
    const double shipped = MeanLuminance(PictureOf(expected.program, ShippedProbe()));
    const double brighter = MeanLuminance(PictureOf(expected.program, Scaled(ShippedProbe(), 8.0f)));
    EXPECT_GE(brighter / shipped, expected.lowest) << shipped << " to " << brighter;
    EXPECT_LE(brighter / shipped, expected.highest) << shipped << " to " << brighter;
}

INSTANTIATE_TEST_SUITE_P(Hdr, HdrBrighterProbe, testing::ValuesIn(brightenings),
                         [](const testing::TestParamInfo<Brightening>& info) {
                             return std::string(info.param.program);
                         });

// A tone map that takes a fixed average in place of the measured one shows the brighter probe
// much brighter, outside the range above.
TEST(HdrBrighterProbe, ParvissaToneMapIgnoringTheAverageIsCaught)
{
    const char* const file = "shaders/hdr2/tonemap.frag";
    const char* const fixedAverage =
        "uniform sampler2D Tex0;\nuniform float Exposure;\n"
        "void main() {\n"
        "    vec3 colour = texture2D(Tex0, gl_TexCoord[0].st).rgb * (0.18 * Exposure / 0.15);\n"
        "    gl_FragColor = vec4(sqrt(colour / (1.0 + colour)), 1.0);\n"
        "}\n";
    const double shipped = MeanLuminance(PictureOf("parvissa", ShippedProbe(), file, fixedAverage));
    const double brighter =
        MeanLuminance(PictureOf("parvissa", Scaled(ShippedProbe(), 8.0f), file, fixedAverage));
    EXPECT_GT(brighter / shipped, 1.3) << shipped << " to " << brighter;
}

// --- an odd size -----------------------------------------------------------------------------

class HdrOddProbe : public testing::TestWithParam<const char*> {};

// 341 x 171 of sky, trees and the sun. orsinek's half-size targets are 170 x 85, while its blur
// offsets divide by 170.5 and 85.5; parvissa's quarter target is 85 x 42, reduced through 27, 9,
// 3 and 1.
TEST_P(HdrOddProbe, OpensItsSizeAndMatchesItsReference)
{
    const std::string program = GetParam();
    ProgramRun run(program);
    UseProbe(run, Cropped(ShippedProbe(), 430, 130, 341, 171));
    run.Script(steadyStep);
    const Image frame = run.RunToFrame(steadyFrame);
    EXPECT_EQ(run.ReportValues("window"), std::vector<std::string>{"341 171"});
    Comparison comparison = CompareWithReference(frame, program + "/odd_size", run.Folder());
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

INSTANTIATE_TEST_SUITE_P(Hdr, HdrOddProbe, testing::Values("orsinek", "parvissa"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// --- start-up failures -----------------------------------------------------------------------

struct Failure {
    const char* name;
    const char* program;
    // Makes the tree's files wrong for this run.
    void (*spoil)(const std::string& root);
    const char* message;
    bool windowOpens;
    // The file spoil removed, which the message says was looked for in the tree.
    const char* missing = nullptr;
};

const std::string probePath = "/data/probes/velmora_probe.hdr";

template <int width, int height>
void SmallProbe(const std::string& root)
{
    WriteProbe(root + probePath, Filled(width, height, 1.0f, 1.0f, 1.0f));
}

void NoProbe(const std::string& root)
{
    std::filesystem::remove(root + probePath);
}

void ProbeOfText(const std::string& root)
{
    ReplaceFile(root + probePath, "not a light probe\n");
}

void ProbeOfOtherFormat(const std::string& root)
{
    ReplaceFile(root + probePath, "#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 8 +X 8\n" + std::string(256, '\x01'));
}

void ProbeCutShort(const std::string& root)
{
    std::string bytes = ReadFile(DEMOS_SOURCE_ROOT + probePath);
    ReplaceFile(root + probePath, bytes.substr(0, bytes.size() / 2));
}

template <const char* file>
void Missing(const std::string& root)
{
    std::filesystem::remove(root + "/" + file);
}

const char highPassShader[] = "shaders/hdr1/hipass.frag";
const char reductionShader[] = "shaders/hdr2/luminance3x3.frag";
const char addShader[] = "shaders/hdr2/addrgb.frag";
const char blurShader[] = "shaders/gaussianV.frag";
const char font[] = "data/fonts/blaklitn.ttf";

const char* const zeroSize = "FrameBuffer::AttachTexture - one of the dimensions is zero";
const char* const noLevel =
    "Parvissa::ReductionSides - probe too small: the luminance chain needs 8 pixels on its shorter side";

const Failure failures[] = {
    {"OrsinekOnePixelWide", "orsinek", SmallProbe<1, 64>, zeroSize, true},
    {"OrsinekOnePixelHigh", "orsinek", SmallProbe<64, 1>, zeroSize, true},
    {"OrsinekNoProbe", "orsinek", NoProbe, "HdrFile::LoadRgbe - cannot open the file", false, "data/probes/velmora_probe.hdr"},
    {"OrsinekProbeOfText", "orsinek", ProbeOfText, "HdrFile::LoadRgbe - truncated header", false},
    {"OrsinekProbeOfOtherFormat", "orsinek", ProbeOfOtherFormat, "HdrFile::LoadRgbe - bad header", false},
    {"OrsinekProbeCutShort", "orsinek", ProbeCutShort, "HdrFile::LoadRgbe - truncated pixel data", false},
    {"OrsinekNoHighPass", "orsinek", Missing<highPassShader>, "Shader::Load - cannot load the file", true, highPassShader},
    {"OrsinekNoBlur", "orsinek", Missing<blurShader>, "Shader::Load - cannot load the file", true, blurShader},
    {"OrsinekNoFont", "orsinek", Missing<font>, "Text::Text - Cannot open the font", true, font},
    // Under 4 pixels the quarter target has no pixel at all; 4 to 7 give it one, with no level
    // below it to reduce to: refused before the window opens.
    {"ParvissaThreePixelsWide", "parvissa", SmallProbe<3, 64>, zeroSize, true},
    {"ParvissaThreePixelsHigh", "parvissa", SmallProbe<64, 3>, zeroSize, true},
    {"ParvissaFourPixelsWide", "parvissa", SmallProbe<4, 64>, noLevel, false},
    {"ParvissaSevenPixelsHigh", "parvissa", SmallProbe<64, 7>, noLevel, false},
    {"ParvissaSevenBySeven", "parvissa", SmallProbe<7, 7>, noLevel, false},
    {"ParvissaNoProbe", "parvissa", NoProbe, "HdrFile::LoadRgbe - cannot open the file", false, "data/probes/velmora_probe.hdr"},
    {"ParvissaProbeOfText", "parvissa", ProbeOfText, "HdrFile::LoadRgbe - truncated header", false},
    {"ParvissaProbeOfOtherFormat", "parvissa", ProbeOfOtherFormat, "HdrFile::LoadRgbe - bad header", false},
    {"ParvissaProbeCutShort", "parvissa", ProbeCutShort, "HdrFile::LoadRgbe - truncated pixel data", false},
    {"ParvissaNoReduction", "parvissa", Missing<reductionShader>, "Shader::Load - cannot load the file", true, reductionShader},
    {"ParvissaNoAdd", "parvissa", Missing<addShader>, "Shader::Load - cannot load the file", true, addShader},
    {"ParvissaNoFont", "parvissa", Missing<font>, "Text::Text - Cannot open the font", true, font},
};

class HdrStartupFailure : public testing::TestWithParam<Failure> {};

TEST_P(HdrStartupFailure, EndsWithItsMessageAndStatusMinusOne)
{
    const Failure& failure = GetParam();
    ProgramRun run(failure.program);
    failure.spoil(run.UseMirroredTree());
    run.Script(At(5, "quit"));
    EXPECT_EQ(run.Start(), 255);
    std::string line = failure.message;
    if (failure.missing != nullptr)
        line += std::string(": ") + failure.missing + " is in none of " + run.Folder() + "/tree/";
    line += "\n";
    ASSERT_GE(run.err.size(), line.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - line.size()), line) << run.err;
    EXPECT_EQ(run.ReportValues("video_mode").size(), failure.windowOpens ? 1u : 0u);
    // No frame: a program that ends before it calls SDL leaves no report at all.
    const std::vector<std::string> frames = run.ReportValues("frames");
    EXPECT_TRUE(frames.empty() || frames == std::vector<std::string>{"0"}) << frames.size();
}

INSTANTIATE_TEST_SUITE_P(Hdr, HdrStartupFailure, testing::ValuesIn(failures),
                         [](const testing::TestParamInfo<Failure>& info) {
                             return std::string(info.param.name);
                         });

// The smallest probes each program still runs with.
struct SmallestProbe {
    const char* program;
    int width, height;
};

// orsinek: half-size targets of 1 x 1. parvissa: a quarter target of 2 x 2 (or 16 x 2) and a
// single 1 x 1 level.
const SmallestProbe smallestProbes[] = {
    {"orsinek", 2, 2},
    {"parvissa", 8, 8},
    {"parvissa", 64, 8},
};

class HdrSmallestProbe : public testing::TestWithParam<SmallestProbe> {};

TEST_P(HdrSmallestProbe, Runs)
{
    const SmallestProbe& smallest = GetParam();
    ProgramRun run(smallest.program);
    UseProbe(run, Filled(smallest.width, smallest.height, 1.0f, 1.0f, 1.0f));
    run.Script(At(3, "quit"));
    EXPECT_EQ(run.Start(), 0) << run.err;
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"4"});
}

INSTANTIATE_TEST_SUITE_P(Hdr, HdrSmallestProbe, testing::ValuesIn(smallestProbes),
                         [](const testing::TestParamInfo<SmallestProbe>& info) {
                             return std::string(info.param.program) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
