// kestalin from outside: its frames against references, the focus keys, the toggles, time-based
// animation and start-up failures.
#include "BrokenTree.h"
#include "CaseName.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int frameWidth = 1280;
const int frameHeight = 800;

struct Box {
    int left, top, right, bottom;
};

// Where head i (0 nearest) shows in a frame with the scene unswung: a box around its centre
// that stays inside the head whichever way it has spun.
Box HeadBox(int i)
{
    const double pi = 3.14159265358979;
    const double tilt = 15.0 * pi / 180.0;
    const double x = -3.0 + 2.0 * i;
    const double z = -4.0 * i;
    const double eyeX = x;
    const double eyeY = -2.0 - z * std::sin(tilt);
    const double eyeDepth = 10.0 - z * std::cos(tilt);
    const double focal = 1.0 / std::tan(22.5 * pi / 180.0);
    const double aspect = static_cast<double>(frameWidth) / frameHeight;
    const double column = (focal / aspect * eyeX / eyeDepth + 1.0) / 2.0 * frameWidth;
    const double row = (1.0 - focal * eyeY / eyeDepth) / 2.0 * frameHeight;
    const double pixelsPerUnit = focal / eyeDepth * frameHeight / 2.0;
    const double halfWidth = 0.3 * pixelsPerUnit;
    const double halfHeight = 0.5 * pixelsPerUnit;
    return {static_cast<int>(column - halfWidth), static_cast<int>(row - halfHeight),
            static_cast<int>(column + halfWidth), static_cast<int>(row + halfHeight)};
}

// Mean size of the brightness Laplacian: high where fine detail is in focus, low where it is
// blurred, and blind to the smooth slopes of the shading.
double Sharpness(const Image& image, const Box& box)
{
    double sum = 0.0;
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            sum += std::abs(4.0 * Luminance(image, x, y) - Luminance(image, x - 1, y) - Luminance(image, x + 1, y) -
                            Luminance(image, x, y - 1) - Luminance(image, x, y + 1));
            ++count;
        }
    }
    return sum / count;
}

double HeadSharpness(const Image& image, int head)
{
    return Sharpness(image, HeadBox(head));
}

bool RegionEqual(const Image& a, const Image& b, const Box& box)
{
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            for (int c = 0; c < 3; ++c) {
                if (a.At(x, y)[c] != b.At(x, y)[c])
                    return false;
            }
        }
    }
    return true;
}

struct Step {
    unsigned frame;  // the key's first press
    std::string key;
    unsigned presses;
};

// Runs kestalin with 10 ms frames, the given key presses and captures, and quits after the last
// capture.
ProgramRun RunKestalin(const std::vector<Step>& steps, const std::vector<unsigned>& captures,
                       const std::vector<std::string>& extraScript = {})
{
    ProgramRun run("kestalin");
    run.Script("step 10");
    for (const Step& step : steps) {
        for (const std::string& line : KeyPressesInFrames(step.key, step.frame, step.presses))
            run.Script(line);
    }
    for (const std::string& line : extraScript)
        run.Script(line);
    unsigned last = 0;
    for (unsigned frame : captures) {
        run.CaptureAt(frame);
        last = std::max(last, frame);
    }
    run.Script("at " + std::to_string(last + 1) + " key escape");
    EXPECT_EQ(run.Start(), 0) << run.err;
    return run;
}

// Spin and light motion off from the first frame (the swing is off by default), so frames
// differ only by what the keys change.
const std::vector<Step> stillScene = {{0, "space", 1}, {0, "l", 1}};

std::vector<Step> StillSceneAnd(std::vector<Step> steps)
{
    steps.insert(steps.begin(), stillScene.begin(), stillScene.end());
    return steps;
}

TEST(KestalinFocus, NumberKeysMoveTheSharpPlaneFromHeadToHead)
{
    // Key n in frame 2n, captured in that frame.
    std::vector<Step> steps;
    std::vector<unsigned> captures;
    for (unsigned n = 1; n <= 5; ++n) {
        steps.push_back({2 * n, std::to_string(n), 1});
        captures.push_back(2 * n);
    }
    ProgramRun run = RunKestalin(StillSceneAnd(steps), captures);

    std::ostringstream table;
    double sharpness[5][5];  // [key - 1][head]
    for (int key = 0; key < 5; ++key) {
        Image frame = run.Captured(2 * (key + 1));
        for (int head = 0; head < 5; ++head) {
            sharpness[key][head] = HeadSharpness(frame, head);
            table << sharpness[key][head] << (head < 4 ? " " : "\n");
        }
    }
    for (int head = 0; head < 5; ++head) {
        for (int key = 0; key < 5; ++key) {
            if (key == head)
                continue;
            // Clearly sharper with its own key than with any other.
            EXPECT_GT(sharpness[head][head], 1.5 * sharpness[key][head])
                << "head " << head << " with key " << key + 1 << "\n" << table.str();
        }
    }
}

TEST(KestalinFocus, KeypadStepsHalfUnitsAndResetsToTheDefaults)
{
    const std::vector<Step> steps = {
        {2, "2", 1},
        {4, "1", 1}, {5, "kp9", 7},      // 9 + 7 x 0.5 = 12.5, the focus of key 2
        {14, "4", 1},
        {16, "5", 1}, {17, "kp7", 8},    // 25 - 8 x 0.5 = 21, the focus of key 4
        {26, "kp8", 1},                  // back to 14
        {28, "kp6", 10},                 // range 8
        {39, "kp5", 1},                  // range 3
        {41, "kp4", 6},                  // range 0
        {48, "5", 1}, {49, "kp6", 1},
        {50, "kp0", 1},                  // 14 and 3
    };
    // Holding keypad 9 down through its presses adds nothing: keys do not repeat. (Were
    // repeat on, the driver would press the held key again in every frame.)
    ProgramRun run = RunKestalin(StillSceneAnd(steps), {1, 2, 12, 14, 25, 26, 38, 39, 47, 50},
                                 {"at 5 hold kp9", "at 12 release kp9"});
    EXPECT_EQ(run.ReportValues("key_repeat"), std::vector<std::string>{});
    const Image start = run.Captured(1);

    EXPECT_TRUE(SamePicture(run.Captured(12), run.Captured(2))) << "keypad 9 from key 1 to key 2's focus";
    EXPECT_TRUE(SamePicture(run.Captured(25), run.Captured(14))) << "keypad 7 from key 5 to key 4's focus";
    EXPECT_FALSE(SamePicture(run.Captured(25), start));
    EXPECT_TRUE(SamePicture(run.Captured(26), start)) << "keypad 8 restores the focal distance";

    // A wider range brings the neighbours of the focused head (head 1) into focus.
    const Image wide = run.Captured(38);
    EXPECT_GT(HeadSharpness(wide, 0), 1.3 * HeadSharpness(start, 0));
    EXPECT_GT(HeadSharpness(wide, 2), 1.3 * HeadSharpness(start, 2));
    EXPECT_TRUE(SamePicture(run.Captured(39), start)) << "keypad 5 restores the focal range";

    // A range stepped down to 0 leaves nothing in focus, not even the focused head.
    EXPECT_LT(HeadSharpness(run.Captured(47), 1), 0.7 * HeadSharpness(start, 1));

    EXPECT_TRUE(SamePicture(run.Captured(50), start)) << "keypad 0 restores distance and range";
}

// Spinning from the start, 10 ms a frame: frame n shows spin angle n degrees.
TEST(KestalinFocus, KeypadZeroRestartsTheSpinAndLeavesTheToggles)
{
    const std::vector<Step> steps = {{0, "l", 1}, {5, "3", 1}, {6, "kp4", 2}, {20, "kp0", 1}};
    ProgramRun run = RunKestalin(steps, {1, 19, 20, 30});
    EXPECT_FALSE(SamePicture(run.Captured(19), run.Captured(1)));
    // Reset in frame 20, then advanced by that frame's 10 ms: the picture of frame 1.
    EXPECT_TRUE(SamePicture(run.Captured(20), run.Captured(1)));
    // Still spinning.
    EXPECT_FALSE(SamePicture(run.Captured(30), run.Captured(20)));
}

TEST(KestalinToggles, EachAnimationMovesWhatItShouldAndStopsWhenToggledOff)
{
    // The top-left corner shows only room, far from every head and their blur.
    const Box roomOnly = {0, 0, 200, 150};
    const std::vector<Step> steps = {
        {4, "r", 1}, {7, "r", 1},          // swing on for frames 4 to 6
        {10, "space", 1}, {13, "space", 1},  // spin on for frames 10 to 12
        {16, "l", 1}, {19, "l", 1},        // light on for frames 16 to 18
    };
    ProgramRun run = RunKestalin(StillSceneAnd(steps), {2, 3, 5, 6, 8, 9, 11, 12, 17, 18, 20, 21});

    EXPECT_TRUE(SamePicture(run.Captured(3), run.Captured(2))) << "all animations off";
    EXPECT_TRUE(SamePicture(run.Captured(9), run.Captured(8))) << "swing toggled off again";
    EXPECT_TRUE(SamePicture(run.Captured(21), run.Captured(20))) << "light toggled off again";

    // The swing turns the whole room.
    EXPECT_FALSE(RegionEqual(run.Captured(6), run.Captured(5), roomOnly));
    // The spin turns the heads only.
    for (int head = 0; head < 5; ++head)
        EXPECT_FALSE(RegionEqual(run.Captured(12), run.Captured(11), HeadBox(head))) << head;
    EXPECT_TRUE(RegionEqual(run.Captured(12), run.Captured(11), roomOnly));
    // The light lights the room differently as it moves.
    EXPECT_FALSE(RegionEqual(run.Captured(18), run.Captured(17), roomOnly));
}

TEST(KestalinAnimation, AdvancesByFrameTimeNotByFrames)
{
    Image pictures[2];
    const unsigned steps[2] = {25, 10};
    const unsigned frames[2] = {20, 50};
    for (int i = 0; i < 2; ++i) {
        ProgramRun run("kestalin");
        run.Script("step " + std::to_string(steps[i])).Script("at 0 key r");
        run.CaptureAt(frames[i]).Script("at " + std::to_string(frames[i] + 1) + " key escape");
        ASSERT_EQ(run.Start(), 0) << run.err;
        pictures[i] = run.Captured(frames[i]);
    }
    Comparison comparison = CompareImages(pictures[0], pictures[1], otherFrameSteps);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

// The default view, focus on the nearest and the farthest head, a wide range, all blurred,
// and the swing (DriverScripts.h).
TEST(KestalinReference, FramesMatchTheReferences)
{
    const driver_scripts::ReferenceRun reference = driver_scripts::ReferenceRunNamed("kestalin", "focus, range and swing");
    std::vector<unsigned> captures;
    for (const driver_scripts::ReferenceCapture& capture : reference.captures)
        captures.push_back(capture.frame);
    ProgramRun run = RunKestalin({}, captures, reference.script);
    for (const driver_scripts::ReferenceCapture& capture : reference.captures) {
        Comparison comparison = CompareWithReference(run.Captured(capture.frame), capture.reference, run.Folder());
        EXPECT_TRUE(comparison.matches) << comparison.message;
    }
}

const char* const blackShader = "#version 110\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n";

const BrokenPass brokenPasses[] = {
    {"Scene", "shaders/dof/first.frag", blackShader},
    // Colour as before, but no blur amount: the whole frame comes out sharp.
    {"SceneWithoutBlurAmount", "shaders/dof/first.frag",
     "#version 110\nuniform sampler2D Tex0;\n"
     "void main() { gl_FragColor = vec4(texture2D(Tex0, gl_TexCoord[0].st).rgb, 0.0); }\n"},
    {"HorizontalBlur", "shaders/dof/third.frag", blackShader},
    {"Composite", "shaders/dof/fifth.frag", blackShader},
};

class KestalinBrokenPass : public testing::TestWithParam<BrokenPass> {};

TEST_P(KestalinBrokenPass, FailsTheReferenceComparison)
{
    ExpectBrokenPassCaught("kestalin", GetParam().shader, GetParam().source, 10, 30, "kestalin/default");
}

INSTANTIATE_TEST_SUITE_P(Kestalin, KestalinBrokenPass, testing::ValuesIn(brokenPasses), CaseName());

const StartUpFailure missingFiles[] = {
    {"Shader", "shaders/dof/fourth.frag", nullptr, "Shader::Load - cannot load the file"},
    {"Texture", "data/textures/bricks2_parallax.png", nullptr, "Texture::Load - loading error"},
    {"Mesh", "data/models/uv_room.ply", nullptr, "MeshLoader::LoadPly - Not a PLY file"},
};

class KestalinMissingFile : public testing::TestWithParam<StartUpFailure> {};

TEST_P(KestalinMissingFile, EndsStartUpWithTheOwnersMessage)
{
    ExpectStartUpFailure("kestalin", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kestalin, KestalinMissingFile, testing::ValuesIn(missingFiles), CaseName());

}  // namespace
