// The two light-probe programs run from a folder of their own whose probe is another: brighter,
// of odd size, too small, missing or broken; and with their other files missing.
#include "HdrRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace hdr_runs;

// The picture alone, read-out hidden, at a steady frame.
Image PictureOf(const char* program, const Probe& probe)
{
    ProgramRun run(program);
    UseProbe(run, probe);
    run.Script(steadyStep).Script(At(0, "key space"));
    return run.RunToFrame(steadyFrame);
}

// --- a probe eight times brighter --------------------------------------------------------------

struct Brightening {
    const char* program;
    double lowest, highest;  // of the mean picture brightness, against the shipped probe's
};

const Brightening brightenings[] = {
    {"orsinek", 1.5, 3.0},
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

// --- an odd size -----------------------------------------------------------------------------

class HdrOddProbe : public testing::TestWithParam<const char*> {};

// 341 x 171 of sky, trees and the sun: the half-size targets are 170 x 85, while the blur
// offsets divide by 170.5 and 85.5.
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

INSTANTIATE_TEST_SUITE_P(Hdr, HdrOddProbe, testing::Values("orsinek"),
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
const char blurShader[] = "shaders/gaussianV.frag";
const char font[] = "data/fonts/blaklitn.ttf";

const char* const zeroSize = "FrameBuffer::AttachTexture - one of the dimensions is zero";

const Failure failures[] = {
    {"OrsinekOnePixelWide", "orsinek", SmallProbe<1, 64>, zeroSize, true},
    {"OrsinekOnePixelHigh", "orsinek", SmallProbe<64, 1>, zeroSize, true},
    {"OrsinekNoProbe", "orsinek", NoProbe, "HdrFile::LoadRgbe - cannot open the file", false},
    {"OrsinekProbeOfText", "orsinek", ProbeOfText, "HdrFile::LoadRgbe - truncated header", false},
    {"OrsinekProbeOfOtherFormat", "orsinek", ProbeOfOtherFormat, "HdrFile::LoadRgbe - bad header", false},
    {"OrsinekProbeCutShort", "orsinek", ProbeCutShort, "HdrFile::LoadRgbe - truncated pixel data", false},
    {"OrsinekNoHighPass", "orsinek", Missing<highPassShader>, "Shader::Load - cannot load the file", true},
    {"OrsinekNoBlur", "orsinek", Missing<blurShader>, "Shader::Load - cannot load the file", true},
    {"OrsinekNoFont", "orsinek", Missing<font>, "Text::Text - Cannot open the font", true},
};

class HdrStartupFailure : public testing::TestWithParam<Failure> {};

TEST_P(HdrStartupFailure, EndsWithItsMessageAndStatusMinusOne)
{
    const Failure& failure = GetParam();
    ProgramRun run(failure.program);
    failure.spoil(run.UseMirroredTree());
    run.Script(At(5, "quit"));
    EXPECT_EQ(run.Start(), 255);
    const std::string line = std::string(failure.message) + "\n";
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

const SmallestProbe smallestProbes[] = {
    {"orsinek", 2, 2},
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
