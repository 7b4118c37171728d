// The water program seen from outside: its frames against reference images, what each key does
// to the picture, animation by frame time, and start-up failures.
#include "BrokenTree.h"
#include "DefaultFrames.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Script = std::vector<std::string>;

Script operator+(Script a, const Script& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 10 ms frames from tick 1000, the driver's defaults.
const unsigned shotFrame = 12;

// Runs the program with the script and returns the picture of one frame.
Image Shoot(const Script& script, unsigned frame = shotFrame, const std::string& treeFile = "",
            const std::string& treeText = "")
{
    ProgramRun run("becquin");
    if (!treeFile.empty()) {
        std::string root = run.UseMirroredTree();
        ReplaceFile(root + "/" + treeFile, treeText);
    }
    for (const std::string& line : script)
        run.Script(line);
    return run.RunToFrame(frame);
}

// What the window's 24-bit depth lets differ (see WindowDepthTolerance).
const double referenceFrameTies = 0.0015;
const double frameStepTies = 0.001;

// The same, for tests that compare pictures alone: from a run of its own, made first.
FrameTolerance WindowDepthTolerance(FrameTolerance exact, double fraction)
{
    ProgramRun run("becquin");
    run.Script("at 0 quit");
    EXPECT_EQ(run.Start(), 0) << run.err;
    return WindowDepthTolerance(run, exact, fraction);
}

// Pixels brighter than the clear colour: how much of the room a clipped pass shows.
long LitPixels(const Image& image)
{
    long lit = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* pixel = image.At(x, y);
            lit += pixel[0] + pixel[1] + pixel[2] > 12;
        }
    }
    return lit;
}

// --- reference frames ------------------------------------------------------------------------

// Each run's frames against their references (DriverScripts.h): the finished scene, each
// intermediate image, then the water again at once; the swing's two ends.
void ExpectReferenceRun(const std::string& name)
{
    const driver_scripts::ReferenceRun reference = driver_scripts::ReferenceRunNamed("becquin", name);
    ProgramRun run("becquin");
    for (const std::string& line : reference.script)
        run.Script(line);
    for (const driver_scripts::ReferenceCapture& capture : reference.captures)
        run.CaptureAt(capture.frame);
    run.Script(At(reference.captures.back().frame + 1, "quit"));
    ASSERT_EQ(run.Start(), 0) << run.err;
    const double ties = WindowDepthTies(run, referenceFrameTies);
    for (const driver_scripts::ReferenceCapture& capture : reference.captures) {
        Comparison comparison = CompareWithReference(run.Captured(capture.frame), capture.reference, run.Folder(), ties);
        EXPECT_TRUE(comparison.matches) << capture.reference << ": " << comparison.message;
    }
}

TEST(Becquin, FramesMatchTheirReferences)
{
    ExpectReferenceRun("each pass");
}

// Near 90 degrees at frame 3, near 0 at frame 9, with the water raised; the mirror stays about
// the water plane at both ends.
TEST(Becquin, SwingEndsMatchTheirReferences)
{
    ExpectReferenceRun("swing ends");
}

const BrokenPass brokenPasses[] = {
    {"BlackWater", "shaders/water/water.frag",
     "void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n"},
    // The refraction alone, undisplaced: the reflection and the waves are missing.
    {"NoReflection", "shaders/water/water.frag",
     "uniform sampler2D Tex0;\nvarying vec4 clipPosition;\n"
     "void main() { gl_FragColor = texture2D(Tex0, clipPosition.xy / clipPosition.w * 0.5 + 0.5); }\n"},
    {"BlackRoom", "shaders/water/parallaxclip.frag",
     "uniform vec4 ClipPlane;\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n"},
};

class BecquinBrokenPass : public testing::TestWithParam<BrokenPass> {};

TEST_P(BecquinBrokenPass, FailsTheDefaultReference)
{
    ExpectBrokenPassCaught("becquin", GetParam().shader, GetParam().source, 10, shotFrame, "becquin/default");
}

INSTANTIATE_TEST_SUITE_P(Becquin, BecquinBrokenPass, testing::ValuesIn(brokenPasses),
                         [](const testing::TestParamInfo<BrokenPass>& info) {
                             return std::string(info.param.name);
                         });

// --- keys ------------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    Script script;
    bool changesPicture;  // against the default run's frame
};

const KeyCase keyCases[] = {
    {"SwingStarts", {At(1, "key r")}, true},
    {"LightStops", {At(1, "key space")}, true},
    {"WaterDown", {At(5, "key kp7")}, true},
    {"WaterUp", {At(5, "key kp8")}, true},
    {"WaterReset", {At(5, "key kp7"), At(6, "key kp7"), At(10, "key kp9")}, false},
    {"WaveLenUp", {At(5, "key kp4")}, true},
    {"WaveLenDown", {At(5, "key kp5")}, true},
    {"WaveLenReset", {At(5, "key kp4"), At(6, "key kp5"), At(7, "key kp5"), At(10, "key kp6")}, false},
    {"WaveHeightUp", {At(5, "key kp1")}, true},
    {"WaveHeightDown", {At(5, "key kp2")}, true},
    {"WaveHeightReset", {At(5, "key kp2"), At(6, "key kp1"), At(7, "key kp1"), At(10, "key kp3")}, false},
    // Keys that are not the program's change nothing; a mode key for the mode in use neither.
    {"OtherKeys", {At(5, "key tab"), At(6, "key a"), At(7, "key 4"), At(8, "key f1")}, false},
};

// Taken by the first test that needs it, so that a failed run fails that test.
const Image& DefaultFrame()
{
    static const Image frame = Shoot({});
    return frame;
}

class BecquinKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(BecquinKeys, ChangePictureAsTheySay)
{
    const KeyCase& key = GetParam();
    Comparison comparison = CompareImages(Shoot(key.script), DefaultFrame());
    EXPECT_EQ(comparison.matches, !key.changesPicture) << comparison.message;
}

INSTANTIATE_TEST_SUITE_P(Becquin, BecquinKeys, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

// Mode 1 shows the room below the water: lowering the water hides more of it.
TEST(Becquin, WaterLevelKeysMoveTheRefractionClip)
{
    const Script refraction = {At(0, "key 1")};
    const long middle = LitPixels(Shoot(refraction));
    const long lower = LitPixels(Shoot(refraction + Presses(2, "kp7", 3)));
    const long higher = LitPixels(Shoot(refraction + Presses(2, "kp8", 3)));
    EXPECT_LT(lower, middle * 0.95);
    EXPECT_GT(higher, middle * 1.05);
}

class BecquinLimits : public testing::TestWithParam<const char*> {};

// From 1.0, nine steps down reach about 0.1; further presses change nothing, while the ninth
// step itself still did.
TEST_P(BecquinLimits, StepDownStopsAboveZero)
{
    const std::string key = GetParam();
    Image eight = Shoot(Presses(2, key, 8));
    Image nine = Shoot(Presses(2, key, 9));
    Image fifteen = Shoot(Presses(2, key, 15));
    EXPECT_TRUE(CompareImages(fifteen, nine).matches);
    EXPECT_FALSE(CompareImages(eight, nine).matches);
}

INSTANTIATE_TEST_SUITE_P(Becquin, BecquinLimits, testing::Values("kp5", "kp2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// KP0 puts the light and the tilt back to phase 0 and every step to its default without
// stopping either animation: k + 1 frames after it the picture is that of a run whose light and
// swing started k + 1 frames before, at the same tick.
TEST(Becquin, ResetKeyRestartsPhasesAndKeepsAnimating)
{
    const unsigned resetFrame = 10;
    const unsigned after = 4;
    Image reset = Shoot({At(1, "key r"), At(3, "key kp7"), At(4, "key kp4"), At(5, "key kp1"),
                         At(6, "key kp8"), At(6, "key kp8"), At(7, "key 1"), At(8, "key 4"),
                         At(resetFrame, "key kp0")},
                        resetFrame + after);
    Image fresh = Shoot({"start " + std::to_string(1000 + (resetFrame - 1) * 10), At(0, "key r")},
                        after + 1);
    Comparison comparison = CompareImages(reset, fresh);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

// --- animation by frame time -----------------------------------------------------------------

TEST(Becquin, AnimatesByFrameTime)
{
    const FrameTolerance tolerance = WindowDepthTolerance(otherFrameSteps, frameStepTies);
    Image coarse = Shoot({"step 50", At(0, "key r")}, 10);
    Image fine = Shoot({"step 10", At(0, "key r")}, 50);
    Comparison comparison = CompareImages(coarse, fine, tolerance);
    EXPECT_TRUE(comparison.matches) << comparison.message;
    // And it does move: half a second later the picture is another.
    EXPECT_FALSE(CompareImages(Shoot({"step 50", At(0, "key r")}, 20), fine, tolerance).matches);
}

// With the light and the view still, only the water's waves change from frame to frame.
TEST(Becquin, WaterMovesWithTime)
{
    const Script still = {At(0, "key space")};
    EXPECT_FALSE(CompareImages(Shoot(still, 12), Shoot(still, 30)).matches);
    const Script stillRoom = still + Script{At(0, "key 3")};
    EXPECT_TRUE(CompareImages(Shoot(stillRoom, 12), Shoot(stillRoom, 30)).matches);
}

// --- start-up failures -----------------------------------------------------------------------

const StartUpFailure missingFiles[] = {
    {"RoomShader", "shaders/water/parallaxclip.frag", nullptr, "Shader::Load - cannot load the file"},
    {"WaterShader", "shaders/water/water.vert", nullptr, "Shader::Load - cannot load the file"},
    {"BumpTexture", "data/textures/waterbump.jpg", nullptr, "Texture::Load - loading error"},
    {"RoomMesh", "data/models/uv_room.ply", nullptr, "MeshLoader::LoadPly - Not a PLY file"},
};

class BecquinMissingFile : public testing::TestWithParam<StartUpFailure> {};

TEST_P(BecquinMissingFile, EndsWithItsMessageAndStatusMinusOne)
{
    ExpectStartUpFailure("becquin", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Becquin, BecquinMissingFile, testing::ValuesIn(missingFiles),
                         [](const testing::TestParamInfo<StartUpFailure>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
