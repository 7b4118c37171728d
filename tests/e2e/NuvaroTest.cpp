// nuvaro seen from outside: its frames against committed references, its keys, its animation
// clock and its start-up failures.
#include "BrokenTree.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::string>;

Keys Repeat(const std::string& key, int times)
{
    return Keys(times, key);
}

Keys Join(Keys first, const Keys& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Runs nuvaro with the script lines and returns the picture of the frame, after which the run ends.
Image RunToFrame(ProgramRun& run, const Keys& script, unsigned frame)
{
    for (const std::string& line : script)
        run.Script(line);
    return run.RunToFrame(frame);
}

Image RunToFrame(const Keys& script, unsigned frame)
{
    ProgramRun run("nuvaro");
    return RunToFrame(run, script, frame);
}

// A run in which nothing moves: the light is stopped in frame 0, in front of the eye, and the
// head keeps facing forward. Moment i presses its keys in frame i + 1, whose picture it returns.
std::vector<Image> StillPictures(const std::vector<Keys>& moments)
{
    ProgramRun run("nuvaro");
    run.Script("at 0 key l");
    for (size_t i = 0; i < moments.size(); ++i) {
        for (const std::string& key : moments[i])
            run.Script("at " + std::to_string(i + 1) + " key " + key);
        run.CaptureAt(static_cast<unsigned>(i + 1));
    }
    run.Script("at " + std::to_string(moments.size() + 1) + " quit");
    EXPECT_EQ(run.Start(), 0) << run.err;
    std::vector<Image> pictures;
    for (size_t i = 0; i < moments.size(); ++i)
        pictures.push_back(run.Captured(static_cast<unsigned>(i + 1)));
    return pictures;
}

// Pixels where the outlined picture is clearly darker than the same picture without outline.
long InkPixels(const Image& outlined, const Image& plain)
{
    long count = 0;
    for (size_t i = 0; i < outlined.pixels.size(); i += 4) {
        int darker = 0;
        for (int c = 0; c < 3; ++c)
            darker += plain.pixels[i + c] - outlined.pixels[i + c];
        count += darker > 3 * 24;
    }
    return count;
}

// Mean luminance of the head's pixels (those off the grey background) in one half of the window.
double MeanHeadLuminance(const Image& image, bool rightHalf)
{
    double sum = 0;
    long count = 0;
    const int from = rightHalf ? image.width / 2 : 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = from; x < from + image.width / 2; ++x) {
            const uint8_t* p = image.At(x, y);
            if (std::abs(p[0] - 64) + std::abs(p[1] - 64) + std::abs(p[2] - 64) <= 6)
                continue;
            sum += Luminance(image, x, y);
            ++count;
        }
    }
    EXPECT_GT(count, 1000) << "too little of the head in that half";
    return count ? sum / count : 0;
}

// The references, one per picture-changing mode (DriverScripts.h).
std::vector<driver_scripts::ReferenceRun> ReferenceRuns()
{
    std::vector<driver_scripts::ReferenceRun> runs;
    for (const driver_scripts::ReferenceRun& run : driver_scripts::ReferenceRuns()) {
        if (run.program == "nuvaro")
            runs.push_back(run);
    }
    return runs;
}

class NuvaroReference : public testing::TestWithParam<driver_scripts::ReferenceRun> {};

TEST_P(NuvaroReference, FrameMatchesTheReference)
{
    const driver_scripts::ReferenceRun& reference = GetParam();
    ASSERT_EQ(reference.captures.size(), 1u);
    ProgramRun run("nuvaro");
    Image frame = RunToFrame(run, reference.script, reference.captures[0].frame);
    Comparison comparison = CompareWithReference(frame, reference.captures[0].reference, run.Folder());
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

INSTANTIATE_TEST_SUITE_P(Nuvaro, NuvaroReference, testing::ValuesIn(ReferenceRuns()),
                         [](const testing::TestParamInfo<driver_scripts::ReferenceRun>& info) {
                             const std::string& reference = info.param.captures.at(0).reference;
                             return reference.substr(reference.find('/') + 1);
                         });

// The comparison is not blind: a pass that outputs black no longer matches.
const BrokenPass brokenPasses[] = {
    {"Outline", "shaders/toon/sobel.frag", "void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n"},
    {"Toon", "shaders/toon/toon.frag",
     "void main() { gl_FragData[0] = vec4(0.0, 0.0, 0.0, 1.0); gl_FragData[1] = vec4(0.0); }\n"},
};

class NuvaroBrokenPass : public testing::TestWithParam<BrokenPass> {};

TEST_P(NuvaroBrokenPass, FailsTheReferenceComparison)
{
    const Comparison comparison =
        ExpectBrokenPassCaught("nuvaro", GetParam().shader, GetParam().source, 10, 40, "nuvaro/default");
    EXPECT_GT(comparison.differingPixels, 10000);
}

INSTANTIATE_TEST_SUITE_P(Nuvaro, NuvaroBrokenPass, testing::ValuesIn(brokenPasses),
                         [](const testing::TestParamInfo<BrokenPass>& info) {
                             return std::string(info.param.name);
                         });

// Each toggle changes the picture and a second press brings it back; the outline toggle does
// so without and the texturing toggle with and without the outline.
TEST(NuvaroKeys, TogglesChangeThePictureAndASecondPressRestoresIt)
{
    std::vector<Image> pictures = StillPictures({{}, {"e"}, {"e"}, {"t"}, {"e"}, {"t"}, {"e"}, {}});
    const Image& start = pictures[0];
    EXPECT_FALSE(SamePicture(pictures[1], start)) << "e: the outline stays";
    EXPECT_TRUE(SamePicture(pictures[2], start)) << "e twice";
    EXPECT_FALSE(SamePicture(pictures[3], start)) << "t with the outline";
    EXPECT_FALSE(SamePicture(pictures[4], pictures[1])) << "t without the outline";
    EXPECT_FALSE(SamePicture(pictures[4], pictures[3]));
    EXPECT_TRUE(SamePicture(pictures[5], pictures[1])) << "t twice without the outline";
    EXPECT_TRUE(SamePicture(pictures[6], start)) << "back to the start";
    EXPECT_TRUE(SamePicture(pictures[7], start)) << "nothing moves with the light stopped and rotate off";
}

// Thickness widens the outline, threshold thins it (4 raises, 6 lowers); the middle keys of
// each row restore the default.
TEST(NuvaroKeys, ThicknessAndThresholdStepAndReset)
{
    std::vector<Image> pictures = StillPictures({
        {},                    // 0: defaults
        {"e"},                 // 1: no outline
        {"e"},                 // 2: defaults again
        Repeat("kp9", 5),      // 3: thickness 2.0
        {"kp8"},               // 4: thickness 1.5
        Repeat("kp7", 5),      // 5: thickness 1.0
        {"kp8"},               // 6
        Repeat("kp4", 4),      // 7: threshold 0.5
        {"kp5"},               // 8: threshold 0.3
        Repeat("kp6", 4),      // 9: threshold 0.1
        {"kp5"},               // 10
    });
    const Image& plain = pictures[1];
    const long defaultInk = InkPixels(pictures[0], plain);
    EXPECT_GT(defaultInk, 2000);
    EXPECT_EQ(InkPixels(plain, plain), 0);

    EXPECT_GT(InkPixels(pictures[3], plain), defaultInk * 21 / 20) << "kp9 thickens";
    EXPECT_LT(InkPixels(pictures[5], plain), defaultInk * 19 / 20) << "kp7 thins";
    EXPECT_LT(InkPixels(pictures[7], plain), defaultInk * 19 / 20) << "kp4 raises the threshold";
    EXPECT_GT(InkPixels(pictures[9], plain), defaultInk * 21 / 20) << "kp6 lowers the threshold";
    for (int reset : {2, 4, 6, 8, 10})
        EXPECT_TRUE(SamePicture(pictures[reset], pictures[0])) << "moment " << reset;
}

// Neither value is bounded: thickness 0 samples one point (no outline at all) and below 0 the
// outline is back; a threshold below 0 inks even the flat background.
TEST(NuvaroKeys, ValuesStepToZeroAndBelowUnchanged)
{
    std::vector<Image> pictures = StillPictures({
        {"e"},                       // 0: no outline
        {"e"},                       // 1: defaults
        Repeat("kp7", 15),           // 2: thickness 0
        Repeat("kp7", 10),           // 3: thickness -1.0
        Join({"kp8"}, Repeat("kp6", 6)),  // 4: threshold 0
        Repeat("kp6", 2),            // 5: threshold -0.1
    });
    const Image& plain = pictures[0];
    EXPECT_TRUE(SamePicture(pictures[2], plain)) << "thickness 0 leaves no outline";
    EXPECT_GT(InkPixels(pictures[3], plain), 1000) << "a negative thickness still outlines";
    EXPECT_EQ(std::lround(Luminance(pictures[4], 0, 0)), 64) << "threshold 0 leaves the background";
    EXPECT_LT(Luminance(pictures[5], 0, 0), 60) << "a negative threshold inks the background";
}

// With the outline off the steps still count, and show when it returns.
TEST(NuvaroKeys, StepsWithTheOutlineOffTakeEffectWhenItReturns)
{
    std::vector<Image> pictures = StillPictures({
        Repeat("kp9", 5),                     // 0: thickness 2.0 with outline
        Join({"kp8", "e"}, Repeat("kp9", 5)),  // 1: the same steps, outline off
        {"e"},                                // 2: outline back
    });
    EXPECT_FALSE(SamePicture(pictures[1], pictures[0]));
    EXPECT_TRUE(SamePicture(pictures[2], pictures[0]));
}

// kp0 turns the outline back on, restores both values and both angles, and leaves texturing
// and the two animation switches as they are.
TEST(NuvaroKeys, KeypadZeroRestoresOutlineValuesAndAngles)
{
    // The expected picture: untextured, light stopped in frame 0 (in front of the eye).
    Image expected = RunToFrame({"at 0 key l", "at 0 key t"}, 5);

    Keys script = Join({"at 1 key t", "at 1 key r", "at 2 key e"},
                       Join(KeyPressesInFrames("kp9", 3, 5), KeyPressesInFrames("kp6", 3, 5)));
    // Stop both animations in the frame of the reset, so nothing moves after it.
    for (const char* key : {"r", "l", "kp0"})
        script.push_back(std::string("at 60 key ") + key);
    Image reset = RunToFrame(script, 61);

    Comparison comparison = CompareImages(reset, expected);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

// First the head turns alone and then the light moves alone, each across a reset.
TEST(NuvaroKeys, KeypadZeroLeavesTheAnimationsRunning)
{
    ProgramRun run("nuvaro");
    run.Script("at 0 key l").Script("at 0 key r").Script("at 30 key kp0").CaptureAt(30).CaptureAt(40);
    run.Script("at 41 key r").Script("at 41 key l").Script("at 50 key kp0").CaptureAt(50);
    Image lightMoved = RunToFrame(run, {}, 60);
    EXPECT_FALSE(SamePicture(run.Captured(30), run.Captured(40))) << "rotate was switched off";
    EXPECT_FALSE(SamePicture(run.Captured(50), lightMoved)) << "lightRotate was switched off";
}

// Both angles grow by their rate times the frame time: the same simulated second gives the
// same picture at 40 and at 100 frames per second.
TEST(NuvaroAnimation, AdvancesByFrameTime)
{
    Image slow = RunToFrame({"step 25", "at 0 key r"}, 40);
    Image fast = RunToFrame({"step 10", "at 0 key r"}, 100);
    Image start = RunToFrame({"step 10", "at 0 key r"}, 0);
    Comparison comparison = CompareImages(slow, fast);
    EXPECT_TRUE(comparison.matches) << comparison.message;
    EXPECT_FALSE(SamePicture(fast, start)) << "nothing moved in a second";
}

// The light swings from the right of the head (x = 2 sin 0.8) to its left (x = 2 sin 4.0), and
// after pi / 0.002 ms it is back in front of the eye, while the head turned a half period of
// its own at 0.001 per millisecond.
TEST(NuvaroAnimation, LightSwingsLeftAndRightAtItsRate)
{
    Image right = RunToFrame({"at 0 key t"}, 40);
    EXPECT_GT(MeanHeadLuminance(right, true), MeanHeadLuminance(right, false) + 10);
    Image left = RunToFrame({"at 0 key t"}, 200);
    EXPECT_GT(MeanHeadLuminance(left, false), MeanHeadLuminance(left, true) + 10);

    // Frame 0 lasts 0 ms and frame k ends 10 k ms in: the light stops at 1570 ms (3.140 rad)
    // and the head at 3140 ms (3.140 rad), both within 0.002 rad of pi. The head's remaining
    // 0.05 degrees move its outline by a fraction of a pixel, hence the wider allowance; a rate
    // off by a tenth would leave it turned by 9 degrees.
    Image back = RunToFrame({"at 0 key t", "at 0 key r", "at 158 key l", "at 315 key r"}, 320);
    Image front = RunToFrame({"at 0 key t", "at 0 key l"}, 5);
    Comparison comparison = CompareImages(back, front, {8, 0.01});
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

// A missing or broken shader, texture or mesh ends the start-up with the owning class's message
// and status -1, before any frame.
const StartUpFailure startupFailures[] = {
    {"MissingToonVertexShader", "shaders/toon/toon.vert", nullptr, "Shader::Load - cannot load the file"},
    {"MissingOutlineShader", "shaders/toon/sobel.frag", nullptr, "Shader::Load - cannot load the file"},
    {"BrokenToonShader", "shaders/toon/toon.frag", "void main() { gl_FragColor = ; }\n",
     "ShaderProgram::ShaderProgram - cannot compile shaders/toon/toon.frag"},
    {"MissingTexture", "data/textures/head_toon.png", nullptr, "Texture::Load - loading error"},
    {"MissingMesh", "data/models/uv_head.ply", nullptr, "MeshLoader::LoadPly - Not a PLY file"},
    {"QuadMesh", "data/models/uv_head.ply",
     "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
     "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
     "0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n",
     "MeshLoader::LoadPly - Not a triangular face"},
};

class NuvaroStartupFailure : public testing::TestWithParam<StartUpFailure> {};

TEST_P(NuvaroStartupFailure, PrintsTheMessageAndEndsWithStatusMinusOne)
{
    ExpectStartUpFailure("nuvaro", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Nuvaro, NuvaroStartupFailure, testing::ValuesIn(startupFailures),
                         [](const testing::TestParamInfo<StartUpFailure>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
