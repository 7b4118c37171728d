// mirrabel from outside: its frames against references (the default view, each room program,
// occlusion, each light, the volumes' debug and depth modes, the blur amount, the moved camera,
// the camera inside a light, the animation), broken passes and missing files.
#include "BrokenTree.h"
#include "CaseName.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Capture {
    unsigned frame;
    const char* reference;  // below tests/references/, without ".png"
};

// Runs mirrabel with the script, captures the frames, quits after the last one.
ProgramRun RunMirrabel(const std::vector<std::string>& script, const std::vector<unsigned>& frames)
{
    ProgramRun run("mirrabel");
    for (const std::string& line : script)
        run.Script(line);
    unsigned last = 0;
    for (unsigned frame : frames) {
        run.CaptureAt(frame);
        last = std::max(last, frame);
    }
    run.Script("at " + std::to_string(last + 1) + " key escape");
    EXPECT_EQ(run.Start(), 0) << run.err;
    return run;
}

void ExpectReferences(const std::vector<std::string>& script, const std::vector<Capture>& captures)
{
    std::vector<unsigned> frames;
    for (const Capture& capture : captures)
        frames.push_back(capture.frame);
    ProgramRun run = RunMirrabel(script, frames);
    for (const Capture& capture : captures) {
        Comparison comparison = CompareWithReference(run.Captured(capture.frame), capture.reference, run.Folder());
        EXPECT_TRUE(comparison.matches) << capture.reference << ": " << comparison.message;
    }
}

void ExpectReferences(const std::string& name)
{
    const driver_scripts::ReferenceRun reference = driver_scripts::ReferenceRunNamed("mirrabel", name);
    std::vector<Capture> captures;
    for (const driver_scripts::ReferenceCapture& capture : reference.captures)
        captures.push_back({capture.frame, capture.reference.c_str()});
    ExpectReferences(reference.script, captures);
}

// The runs of DriverScripts.h: the default and one setting changed at a time, each room
// program at a grazing view, the camera turned by the mouse and moved by held keys, the camera
// inside the point light's cube.
TEST(MirrabelReference, DefaultAndOneSettingChangedAtATime)
{
    ExpectReferences("one setting changed at a time");
}

TEST(MirrabelReference, EachRoomProgramAtAGrazingView)
{
    ExpectReferences("each room program at a grazing view");
}

TEST(MirrabelReference, CameraTurnedByTheMouseAndMovedByHeldKeys)
{
    ExpectReferences("camera turned by the mouse and moved by held keys");
}

TEST(MirrabelReference, CameraInsideThePointLightsCube)
{
    ExpectReferences("camera inside the point light's cube");
}

// The window losing and regaining the focus halfway (other windows on the same X server do that
// at any time) changes nothing: SDL rereads the keyboard then, but the held keys stay held.
TEST(MirrabelReference, HeldKeysOutlastAFocusChange)
{
    ExpectReferences({"step 100", "at 2 hold up", "at 2 hold left ctrl", "at 5 focus",
                      "at 10 release left ctrl", "at 20 release up"},
                     {{21, "mirrabel/inside_point_light"}});
}

// One radian after a second of animation.
TEST(MirrabelReference, LightsAnimated)
{
    ExpectReferences("lights animated");
}

// --- keys ----------------------------------------------------------------------------------

// Each mode's keypad keys change the picture, and keypad 0 brings back the default one. 200 ms
// frames: a held key moves its subject 1 unit a frame. Each mode's key comes in the frame of the
// last mode's keypad 0, its edit in the next frame and the edited picture in the one after.
TEST(MirrabelKeys, EachModesEditsChangeThePictureAndKeypadZeroRestoresIt)
{
    struct ModeEdit {
        const char* name;
        const char* modeKey;
        std::vector<std::string> keys;  // held for frame 1 of the mode, or pressed in it
        bool held;
    };
    const ModeEdit edits[] = {
        {"parallax", "4", {"kp8", "kp9"}, true},
        {"occlusion", "5", {"kp7", "kp7", "kp7", "kp7", "kp7"}, false},
        {"directional light", "6", {"kp6", "kp5"}, true},
        {"point light", "7", {"kp9", "kp6"}, true},
        {"point light radius", "7", {"kp7"}, false},
        {"spot light position", "8", {"kp4"}, true},
        {"spot light radius", "8", {"kp1"}, false},
        {"spot light direction", "9", {"kp6"}, true},
        {"spot light angle", "9", {"kp7"}, false},
        {"depth of field", "0", {"kp8", "kp3"}, true},
    };
    std::vector<std::string> script = {"step 200"};
    std::vector<unsigned> frames = {2};
    unsigned frame = 3;
    for (const ModeEdit& edit : edits) {
        script.push_back("at " + std::to_string(frame) + " key " + edit.modeKey);
        for (const std::string& key : edit.keys) {
            if (edit.held) {
                script.push_back("at " + std::to_string(frame + 1) + " hold " + key);
                script.push_back("at " + std::to_string(frame + 2) + " release " + key);
            } else {
                script.push_back("at " + std::to_string(frame + 1) + " key " + key);
            }
        }
        frames.push_back(frame + 2);  // edited
        frame += 3;
        script.push_back("at " + std::to_string(frame) + " key kp0");
        frames.push_back(frame);  // reset
    }
    ProgramRun run = RunMirrabel(script, frames);
    const Image start = run.Captured(2);
    for (size_t i = 0; i < std::size(edits); ++i) {
        // The subtler edits (a little more relief, stronger occlusion) change many pixels a little.
        const Comparison edited = CompareImages(run.Captured(frames[1 + 2 * i]), start, {2, 0.0});
        EXPECT_GT(edited.differingPixels, 500) << edits[i].name << " edited";
        Comparison reset = CompareImages(run.Captured(frames[2 + 2 * i]), start);
        EXPECT_TRUE(reset.matches) << edits[i].name << " reset: " << reset.message;
    }
}

// Keypad 1 stops at a radius of 0.5 and an intensity of 0.1; the spot angle has no lower limit,
// and at 0 the spot lights nothing.
TEST(MirrabelKeys, KeypadOneStopsWhereItShould)
{
    std::vector<std::string> script = {"step 16", "at 2 key 7"};
    for (const std::string& line : KeyPressesInFrames("kp1", 3, 3))  // 1.0, 0.5, 0.5
        script.push_back(line);
    script.push_back("at 6 key kp0");
    script.push_back("at 6 key 5");
    for (const std::string& line : Presses(7, "kp1", 9))  // 0.1 after nine
        script.push_back(line);
    script.push_back("at 8 key kp1");
    script.push_back("at 9 key kp0");
    script.push_back("at 9 key 9");
    for (const std::string& line : Presses(10, "kp1", 2))  // spot angle 0
        script.push_back(line);
    script.push_back("at 11 key enter");  // spot off
    ProgramRun run = RunMirrabel(script, {3, 4, 5, 7, 8, 10, 11});
    EXPECT_FALSE(SamePicture(run.Captured(3), run.Captured(4))) << "1.5 to 1.0 to 0.5";
    EXPECT_TRUE(SamePicture(run.Captured(4), run.Captured(5))) << "no step below 0.5";
    EXPECT_TRUE(SamePicture(run.Captured(7), run.Captured(8))) << "no step below 0.1";
    EXPECT_TRUE(SamePicture(run.Captured(10), run.Captured(11))) << "a spot angle of 0 lights nothing";
}

// The number of pixels that one picture has bluer than another by more than a few levels.
long BluerPixels(const Image& lit, const Image& unlit)
{
    long count = 0;
    for (int y = 0; y < lit.height; ++y) {
        for (int x = 0; x < lit.width; ++x)
            count += lit.At(x, y)[2] > unlit.At(x, y)[2] + 4;
    }
    return count;
}

// Keypad 7 in mode 5 widens the spot's cone, and the light follows the cone, not only its volume.
TEST(MirrabelKeys, TheSpotsLitConeFollowsItsAngle)
{
    const std::vector<std::string> script = {
        "step 16",
        "at 3 key 9", "at 3 key enter",             // spot off
        "at 4 key enter", "at 5 key kp7",           // on at 0.2, then at 0.3
        "at 6 key enter",                           // off again
    };
    ProgramRun run = RunMirrabel(script, {3, 4, 5, 6});
    const long narrow = BluerPixels(run.Captured(4), run.Captured(3));
    const long wide = BluerPixels(run.Captured(5), run.Captured(6));
    EXPECT_GT(narrow, 1000);
    EXPECT_GT(wide, narrow + narrow / 4) << "narrow " << narrow << ", wide " << wide;
}

// An axis along -z: with the position 2 units before the back wall the spot lights a patch of
// it. 200 ms frames: a held key moves 1 unit a frame, so the axis (0, -1, 0) becomes (0, 0, -1)
// in one frame.
TEST(MirrabelKeys, ASpotAxisAlongZStillLights)
{
    const std::vector<std::string> script = {
        "step 200",
        "at 3 key 8", "at 4 hold kp8", "at 13 release kp8",  // z from -9 to -18
        "at 14 key 9", "at 15 hold kp9", "at 15 hold kp8",   // the axis onto -z
        "at 16 release kp9", "at 16 release kp8",
        "at 18 key enter",                                   // spot off
    };
    ProgramRun run = RunMirrabel(script, {17, 18});
    EXPECT_GT(BluerPixels(run.Captured(17), run.Captured(18)), 1000);
}

// 200 ms frames: keypad 9 held for a frame would step the spot axis (0, -1, 0) up by 1, onto
// (0, 0, 0), which no normalising could bring back. The edit is refused: the spot lights as at
// the start, and the axis still turns afterwards.
TEST(MirrabelKeys, AnEditOntoAZeroSpotAxisLeavesTheAxis)
{
    ProgramRun run = RunMirrabel({"step 200", "at 2 key 9", "at 3 hold kp9", "at 4 release kp9", "at 6 hold kp6",
                                  "at 7 release kp6"},
                                 {5, 8});
    const Comparison unchanged = CompareWithReference(run.Captured(5), "mirrabel/default", run.Folder());
    EXPECT_TRUE(unchanged.matches) << unchanged.message;
    EXPECT_FALSE(SamePicture(run.Captured(8), run.Captured(5))) << "the axis no longer turns";
}

// At start-up the keypad edits the directional light: held keypad 6 moves dirLightDir as it
// does after key 6, and no other subject. 100 ms frames: 0.5 units a frame.
TEST(MirrabelKeys, AtStartUpTheKeypadMovesTheDirectionalLight)
{
    ProgramRun run = RunMirrabel({"step 100", "at 2 hold kp6", "at 4 release kp6", "at 5 key 6", "at 5 key kp0",
                                  "at 6 hold kp6", "at 8 release kp6"},
                                 {4, 5, 8});
    EXPECT_FALSE(SamePicture(run.Captured(4), run.Captured(5))) << "held keypad 6 at start-up changed nothing";
    const Comparison same = CompareImages(run.Captured(4), run.Captured(8));
    EXPECT_TRUE(same.matches) << "not the edit that key 6 selects: " << same.message;
}

// While the blur amount is shown (mode 6, keypad .), the room is drawn plain and the occlusion
// is off. Switching it off brings back the room program and the occlusion switch of before,
// even after a program key changed the room meanwhile; keypad Enter in mode 1 meanwhile does
// nothing.
TEST(MirrabelKeys, BlurAmountViewRestoresTheRoomProgramAndTheOcclusionSwitch)
{
    ExpectReferences({"step 16",
                      "at 2 key 0", "at 2 key [.]",                          // shown
                      "at 3 key 2",                                          // normal-mapped room
                      "at 4 key [.]",                                        // no more: as at the start
                      "at 5 key 5", "at 5 key enter", "at 5 key 0", "at 5 key [.]",  // occlusion off, shown
                      "at 6 key 5", "at 6 key enter",                        // occlusion stays off
                      "at 7 key 1", "at 7 key 0", "at 7 key [.]"},           // no more: occlusion off
                     {{4, "mirrabel/default"}, {6, "mirrabel/blur_amount"}, {7, "mirrabel/occlusion_off"}});
}

// While the lights move, the point light circles (0, y, -10) at three quarters of its radius,
// wherever its x and z were moved before (here to 2.5 and -11.5): one radian after a second of
// motion is the picture of the lights animated from the start.
TEST(MirrabelKeys, PointLightCirclesItsStartEvenAfterAnEdit)
{
    ExpectReferences({"step 100", "at 2 key 7", "at 2 hold kp6", "at 2 hold kp8", "at 7 release kp6",
                      "at 5 release kp8", "at 8 key l"},
                     {{17, "mirrabel/lights_animated"}});
}

// --- the spot light's volume ------------------------------------------------------------------

// The light volumes' vertex shader replaced with one that spreads every volume over the whole
// screen (the pyramid's sides and its base, and the cube's near and far faces, each cover it
// once, in opposite windings): with the volumes' depth test off, the spot shader then runs on
// every pixel, and the frame shows everything it lights.
const char* const fullScreenVolumes =
    "#version 110\nvarying vec4 clipPosition;\n"
    "void main() { gl_Position = vec4(gl_Vertex.xy * 2.0, 0.0, 1.0); clipPosition = gl_Position; }\n";

struct SpotCase {
    const char* name;
    std::vector<std::string> script;  // camera, spot position, axis and angle all set by `ready`
    unsigned ready;
    long litAtLeast = 4000;           // pixels the spot must make bluer, for the case to count
};

struct SpotFrames {
    Image lit;    // the spot light without the point light
    Image unlit;  // and without the spot light too
};

SpotFrames RunSpotCase(const SpotCase& spotCase, bool fullScreen)
{
    ProgramRun run("mirrabel");
    if (fullScreen)
        ReplaceFile(run.UseMirroredTree() + "/shaders/deferred/pointlight.vert", fullScreenVolumes);
    for (const std::string& line : spotCase.script)
        run.Script(line);
    const std::string ready = "at " + std::to_string(spotCase.ready);
    run.Script(ready + " key 7").Script(ready + " key enter");  // point light off
    if (fullScreen)
        run.Script(ready + " key [*]");  // no depth test for the volumes
    run.CaptureAt(spotCase.ready + 1);
    const std::string next = "at " + std::to_string(spotCase.ready + 2);
    run.Script(next + " key 8").Script(next + " key enter");  // spot light off
    run.CaptureAt(spotCase.ready + 2);
    run.Script("at " + std::to_string(spotCase.ready + 3) + " key escape");
    EXPECT_EQ(run.Start(), 0) << run.err;
    return {run.Captured(spotCase.ready + 1), run.Captured(spotCase.ready + 2)};
}

// The camera's moves are the frame's duration times its speed, 0.005 units a millisecond (0.001
// with shift): the long ones are made in 900 ms frames, 4.5 units each, the others in shorter
// ones. A move in a frame takes the duration of the frame before it, so a frame with no key held
// follows each change of step.

// At 100 ms frames (0.5 units a frame, 0.1 with shift) right 1.5 and down 1.7, then forward 9,
// to (1.5, 2.3, -9), which is (1.5, -2.7, 0) from the spot light: inside its pyramid, 3.09 units
// from the light, beyond its reach of 3. Then turned 45 degrees left and 10 up, towards the
// lion's crown that the spot lights.
const std::vector<std::string> intoThePyramid = {
    "step 100", "at 2 hold d", "at 5 release d",
    "at 2 hold left ctrl", "at 5 key left shift", "at 5 hold left shift",
    "at 7 release left ctrl", "at 7 release left shift", "at 7 keyup left shift",
    "at 6 step 900", "at 8 hold up", "at 10 release up",
    "at 11 motion 415 350",
};

// Down 0.5 in a 100 ms frame, then forward 9: 1.5 units under the light, on its axis.
const std::vector<std::string> underTheLight = {
    "step 100", "at 2 hold left ctrl", "at 3 release left ctrl",
    "at 2 step 900", "at 4 hold up", "at 6 release up",
};

std::vector<std::string> With(std::vector<std::string> script, const std::vector<std::string>& more)
{
    script.insert(script.end(), more.begin(), more.end());
    return script;
}

// 200 ms frames: 1 unit a frame, 0.2 with shift.
const SpotCase spotCases[] = {
    {"CameraInThePyramidBeyondTheReach", intoThePyramid, 12},
    // Turned 6 degrees left and 30.8 down, where the unit vector to the camera and the axis have a
    // dot product above 1.
    {"CameraExactlyOnTheAxis", With(underTheLight, {"at 7 motion 610 554"}), 8},
    // The spot at (-3, 2, -10) shining along +x at the lion's ear, the camera 3 units left.
    {"AxisAlongX",
     {"step 200", "at 2 key 8", "at 3 hold kp4", "at 3 hold kp3", "at 6 release kp4", "at 6 release kp3",
      "at 6 hold kp8", "at 7 release kp8", "at 8 key 9", "at 9 hold kp6", "at 9 hold kp9",
      "at 10 release kp6", "at 10 release kp9", "at 3 hold a", "at 6 release a"},
     12},
    // The spot at (0, 2, -6) before the lion's face, its axis (0, 0, -1) and then (0.2, 0, -1).
    {"AxisElevenDegreesFromZ",
     {"step 200", "at 2 key 8", "at 3 hold kp3", "at 3 hold kp5", "at 6 release kp3", "at 6 release kp5",
      "at 7 key 9", "at 8 hold kp8", "at 8 hold kp9", "at 9 release kp8", "at 9 release kp9",
      "at 10 key left shift", "at 10 hold left shift", "at 10 hold kp6", "at 11 release kp6",
      "at 11 release left shift", "at 11 keyup left shift"},
     13},
    // Keypad 7 in mode 5: 0.2 + 0.5.
    {"ConeWiderThanAHemisphere", With({"step 16", "at 2 key 9"}, Presses(3, "kp7", 5)), 4},
    // 1.2: as wide as 0.8, since only the cosine counts.
    {"AngleAboveOne", With({"step 16", "at 2 key 9"}, Presses(3, "kp7", 10)), 4},
    // Looking down 30 degrees, inside the wide cone's volume.
    {"CameraInsideAWideCone",
     With(With(underTheLight, {"at 7 motion 640 550", "at 7 key 9"}), Presses(8, "kp7", 5)), 9},
    // 50 ms frames (0.25 units a frame): right 1.5 and down 1.25, then forward 9, to 2.25 under
    // the light and 1.5 beside its axis, where the pyramid's side face is 1.46 from it: 0.03
    // outside the face, within the near plane's reach of it. Turned 90 degrees left and 12 down,
    // to look through that face at the crown.
    {"CameraJustOutsideASideFace",
     {"step 50", "at 2 hold d", "at 8 release d", "at 2 hold left ctrl", "at 7 release left ctrl",
      "at 7 step 900", "at 9 hold up", "at 11 release up", "at 12 motion 190 460"},
     13},
    // Keypad 1 twice in mode 5: an angle of 0, where the pyramid is a line and the cone lights
    // nothing either.
    {"ZeroAngle", With({"step 16", "at 2 key 9"}, Presses(3, "kp1", 2)), 4, 0},
    // The default view with the light straight into the window (no depth of field).
    {"LightStraightIntoTheWindow", {"step 16", "at 2 key 0", "at 2 key enter"}, 3},
    // Keypad 1 four times in mode 5: -0.2, with the camera as in the first case.
    {"NegativeAngleSeenFromInside", With(With(intoThePyramid, {"at 12 key 9"}), Presses(13, "kp1", 4)), 14},
};

void PrintTo(const SpotCase& spotCase, std::ostream* out)
{
    *out << spotCase.name;
}

class MirrabelSpotVolume : public testing::TestWithParam<SpotCase> {};

// The frame with the volume drawn as the program draws it and the frame with the spot shader run
// on every pixel are the same: the volume held everything the light reaches.
TEST_P(MirrabelSpotVolume, HoldsEverythingTheSpotLights)
{
    const SpotFrames everywhere = RunSpotCase(GetParam(), true);
    const SpotFrames volume = RunSpotCase(GetParam(), false);
    EXPECT_GE(BluerPixels(everywhere.lit, everywhere.unlit), GetParam().litAtLeast) << "the case must light something";
    // Measured: a few pixels (up to 14) a level apart, where the two ways of finding a pixel's
    // place in the geometry buffer round differently; none more.
    const FrameTolerance rounding = {1, 0.0};
    const Comparison comparison = CompareImages(volume.lit, everywhere.lit, rounding);
    EXPECT_TRUE(comparison.matches) << comparison.message;
    EXPECT_TRUE(CompareImages(volume.unlit, everywhere.unlit, rounding).matches) << "the same frame without the spot";
}

INSTANTIATE_TEST_SUITE_P(Mirrabel, MirrabelSpotVolume, testing::ValuesIn(spotCases), CaseName());

// The run's SDL_WarpMouse and SDL_ShowCursor calls, in order.
std::vector<std::string> PointerCalls(const ProgramRun& run)
{
    std::vector<std::string> calls;
    for (const std::string& line : run.report) {
        if (line.rfind("warp ", 0) == 0 || line.rfind("cursor ", 0) == 0)
            calls.push_back(line);
    }
    return calls;
}

TEST(MirrabelKeys, TabHidesAndShowsThePointerAndMotionRecentresIt)
{
    ProgramRun run("mirrabel");
    run.Script("at 2 motion 700 420").Script("at 3 key tab").Script("at 4 motion 10 10").Script("at 5 key tab");
    run.Script("at 6 key escape");
    ASSERT_EQ(run.Start(), 0) << run.err;
    // Mouse look is on from the start, with the pointer left alone until the first motion.
    EXPECT_EQ(PointerCalls(run), (std::vector<std::string>{"warp 640 400", "cursor 1", "cursor 0", "warp 640 400"}));
}

// The settings panel has the mouse while it is open: the pointer shows; closed, the pointer is
// as it was (as Tab left it while the panel was open), centred again for mouse look.
TEST(MirrabelKeys, TheOpenPanelShowsThePointerAndClosingBringsItBack)
{
    struct Case {
        std::vector<std::string> script;
        std::vector<std::string> pointer;
    };
    const Case cases[] = {
        {{"at 2 key tab", "at 3 key tab", "at 4 key f2", "at 6 key f2"},
         {"cursor 1", "cursor 0", "warp 640 400", "cursor -1", "cursor 1", "cursor 0", "warp 640 400"}},
        {{"at 2 key f2", "at 3 key tab", "at 6 key f2"}, {"cursor -1", "cursor 1", "cursor 1"}},
    };
    for (const Case& c : cases) {
        ProgramRun run("mirrabel");
        for (const std::string& line : c.script)
            run.Script(line);
        run.Script("at 8 key escape");
        ASSERT_EQ(run.Start(), 0) << run.err;
        EXPECT_EQ(PointerCalls(run), c.pointer);
    }
}

// The pointer moved by a person, through the X server, under a window manager: on every SDL
// 1.2 library the camera turns as for the same motion queued by the driver, and the program
// goes on drawing. (On the layer over SDL 2 each warp queues a motion of its own: warping for
// each motion inside the drain fed it forever.)
TEST(MirrabelPointer, RealMotionInTheWindowTurnsTheCameraAndTheProgramGoesOn)
{
    const std::vector<std::string> motions = {"700 420", "600 370"};
    ProgramRun real("mirrabel");
    real.OnAnXServerOfItsOwn().TimeLimit(60).Script("step 16").Script("events real");
    real.Script("at 1 pointer 640 400");  // into the window, onto its centre: no turn
    real.Script("at 3 pointer " + motions[0]).Script("at 5 pointer " + motions[1]);
    real.CaptureAt(8).Script("at 9 quit");
    ASSERT_EQ(real.Start(), 0) << real.err << real.threadStacks;
    EXPECT_EQ(real.ReportValues("frames"), std::vector<std::string>{"10"}) << real.err;
    const Image turned = real.Captured(8);

    // A motion reaches the drain after the frame whose swap it follows.
    ProgramRun queued("mirrabel");
    queued.Script("step 16").Script("at 4 motion " + motions[0]).Script("at 6 motion " + motions[1]);
    const Image expected = queued.RunToFrame(8);
    ProgramRun still("mirrabel");
    const Image unturned = still.Script("step 16").RunToFrame(8);
    EXPECT_TRUE(SamePicture(turned, expected)) << "see " << queued.Folder();
    EXPECT_FALSE(SamePicture(turned, unturned));
}

// The same in full screen, where the layer scales the picture to the screen and its warp
// misses the centre: the switch turns nothing, the pointer moved into the picture turns the
// view, and with the pointer left alone the view holds still (it spun while the camera turned
// from the centre in every frame). The clock stops at frame 10, so frames differ by the view.
TEST(MirrabelPointer, InFullScreenTheViewTurnsOnlyWhileThePointerMoves)
{
    const std::vector<std::string> script = {"step 16", "at 2 key f1", "at 10 step 0"};
    ProgramRun real("mirrabel");
    real.OnAnXServerOfItsOwn().TimeLimit(120).Script("events real");
    for (const std::string& line : script)
        real.Script(line);
    real.Script("at 20 pointer 800 600").Script("at 24 pointer 840 620");
    real.CaptureAt(15).CaptureAt(30).CaptureAt(45);
    const Image held = real.RunToFrame(60);
    const Image switched = real.Captured(15), turned = real.Captured(30), later = real.Captured(45);
    EXPECT_TRUE(SamePicture(turned, later)) << "the view went on turning; see " << real.Folder();
    EXPECT_TRUE(SamePicture(later, held));

    ProgramRun still("mirrabel");
    for (const std::string& line : script)
        still.Script(line);
    still.CaptureAt(15);
    const Image unturned = still.RunToFrame(30);
    EXPECT_TRUE(SamePicture(switched, still.Captured(15))) << "the switch turned the view";
    EXPECT_FALSE(SamePicture(turned, unturned)) << "the motion did not turn the view";
}

// F1 sets the video mode again, at the program's size, with full screen toggled; where that
// fails, the previous mode; where both fail, the program ends with status 1 and says why. The
// picture is the same in full screen and back in the window.
TEST(MirrabelKeys, FullScreenKeyFallsBackToThePreviousModeAndEndsWhenNeitherCanBeSet)
{
    ProgramRun toggled = RunMirrabel({"at 2 key f1", "at 3 key f1", "at 4 fail_video_mode 1", "at 4 key f1"}, {2, 5});
    EXPECT_EQ(toggled.ReportValues("video_mode"),
              (std::vector<std::string>{"1280 800 0 0x2 display_bpp 32", "1280 800 0 0x80000002 display_bpp 32",
                                        "1280 800 0 0x2 display_bpp 32", "1280 800 0 0x80000002 display_bpp 32 failed",
                                        "1280 800 0 0x2 display_bpp 32"}));
    for (unsigned frame : {2u, 5u}) {
        Comparison picture = CompareWithReference(toggled.Captured(frame), "mirrabel/default", toggled.Folder());
        EXPECT_TRUE(picture.matches) << "frame " << frame << ": " << picture.message;
    }

    ProgramRun failed("mirrabel");
    failed.Script("at 2 fail_video_mode 2").Script("at 2 key f1").Script("at 3 key escape");
    EXPECT_EQ(failed.Start(), 1);
    EXPECT_EQ(failed.err, "Video mode set failed: refused by the test driver\n");
    EXPECT_EQ(failed.ReportValues("frames"), std::vector<std::string>{"2"});
}

// --- effects, measured ----------------------------------------------------------------------

const int frameWidth = 1280;
const int frameHeight = 800;

struct Pixel {
    double x, y;  // from the top-left corner
    double depth;  // in front of the camera; <= 0 behind it
};

// Where a world point shows for a camera at `eye` turned by yaw and then pitch (degrees), as the
// program's view matrix and 45-degree projection put it.
Pixel Project(const double world[3], const double eye[3], double yawDegrees, double pitchDegrees)
{
    const double pi = 3.14159265358979;
    const double yaw = yawDegrees * pi / 180.0, pitch = pitchDegrees * pi / 180.0;
    const double p[3] = {world[0] - eye[0], world[1] - eye[1], world[2] - eye[2]};
    // Ry(yaw), then Rx(pitch).
    const double x1 = std::cos(yaw) * p[0] + std::sin(yaw) * p[2];
    const double z1 = -std::sin(yaw) * p[0] + std::cos(yaw) * p[2];
    const double y2 = std::cos(pitch) * p[1] - std::sin(pitch) * z1;
    const double z2 = std::sin(pitch) * p[1] + std::cos(pitch) * z1;
    const double focal = 1.0 / std::tan(22.5 * pi / 180.0);
    const double aspect = static_cast<double>(frameWidth) / frameHeight;
    const double depth = -z2;
    return {(focal / aspect * x1 / depth + 1.0) / 2.0 * frameWidth,
            (1.0 - focal * y2 / depth) / 2.0 * frameHeight, depth};
}

const double startEye[3] = {0.0, 4.0, 0.0};

// Mean luminance of the square of side 2 * half around a pixel.
double MeanLuminance(const Image& image, const Pixel& centre, int half)
{
    double sum = 0.0;
    int count = 0;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y) {
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
            sum += Luminance(image, x, y);
            ++count;
        }
    }
    return sum / count;
}

// Frame 2 and on: only the ambient term, straight into the window, and the keypad on the
// occlusion (mode 1). With and without occlusion, the ratio of two frames is the occlusion term.
const std::vector<std::string> ambientAlone = {
    "step 16",
    "at 2 key 6", "at 2 key enter", "at 2 key 7", "at 2 key enter", "at 2 key 8", "at 2 key enter",
    "at 2 key 0", "at 2 key enter", "at 2 key 5",
};

// Once at the start and once looking down 35 degrees at the statue's base.
TEST(MirrabelEffects, OcclusionDarkensTheStatuesBaseAndTheCornersButNotAnOpenWall)
{
    const std::vector<std::string> script =
        With(ambientAlone, {"at 3 key enter", "at 4 key enter", "at 4 motion 640 575", "at 5 key enter"});
    ProgramRun run = RunMirrabel(script, {2, 3, 4, 5});
    auto term = [&](unsigned withFrame, const double world[3], double pitch) {
        const Pixel pixel = Project(world, startEye, 0.0, pitch);
        return MeanLuminance(run.Captured(withFrame), pixel, 4) / MeanLuminance(run.Captured(withFrame + 1), pixel, 4);
    };
    const double openWall[3] = {5.0, 7.0, -20.0};
    const double corner[3] = {-9.95, 7.0, -19.95};
    const double base[3] = {0.0, -3.95, -9.8};  // the floor just before the plinth
    const double wall = term(2, openWall, 0.0);
    EXPECT_GT(wall, 0.9);
    EXPECT_LT(term(2, corner, 0.0), wall - 0.15);
    EXPECT_LT(term(4, base, 35.0), wall - 0.15);
}

// The back wall's occlusion term along the column at world x, over the pixel rows top to bottom.
double BackWallTerm(const Image& with, const Image& without, double x, int top, int bottom)
{
    const double world[3] = {x, 4.0, -20.0};
    const int column = static_cast<int>(Project(world, startEye, 0.0, 0.0).x);
    double occluded = 0.0, open = 0.0;
    for (int y = top; y < bottom; ++y) {
        occluded += Luminance(with, column, y);
        open += Luminance(without, column, y);
    }
    return occluded / open;
}

// How far from a corner of the back wall (at x = corner, inward the direction along it) the
// occlusion darkens the wall, in world units: where the term first comes within 0.012 of the
// open wall's, the median from 2 to 3 units out. (The median passes over the mortar joints,
// which darken a little wherever they are.)
double OcclusionReach(const Image& with, const Image& without, double corner, double inward, int top, int bottom)
{
    std::vector<double> open;
    for (int i = 0; i <= 50; ++i)
        open.push_back(BackWallTerm(with, without, corner + inward * (2.0 + i * 0.02), top, bottom));
    std::nth_element(open.begin(), open.begin() + 25, open.end());
    for (int i = 0; i < 200; ++i) {
        if (BackWallTerm(with, without, corner + inward * i * 0.01, top, bottom) >= open[25] - 0.012)
            return i * 0.01;
    }
    return 2.0;
}

// The occlusion unblurred, so that what is measured is the sampling's reach: the darkening ends
// about 0.83 of the sampling radius (1 unit) from the back wall's two corners. Measured in five
// bands of rows at either corner: 0.79 to 0.87 units, mean 0.83 (with the radius halved, 0.41 to
// 0.43).
TEST(MirrabelEffects, OcclusionReachesTheSamplingRadiusFromACorner)
{
    ProgramRun run = RunMirrabel(With(ambientAlone, {"at 2 key [.]", "at 3 key enter"}), {2, 3});
    const Image with = run.Captured(2), without = run.Captured(3);
    double sum = 0.0;
    int count = 0;
    for (int top = 150; top < 650; top += 100) {
        for (double side : {-1.0, 1.0}) {
            const double reach = OcclusionReach(with, without, 10.0 * side, -side, top, top + 100);
            EXPECT_GT(reach, 0.7) << "rows " << top << ", corner at x = " << 10 * side;
            EXPECT_LT(reach, 0.95) << "rows " << top << ", corner at x = " << 10 * side;
            sum += reach;
            ++count;
        }
    }
    EXPECT_NEAR(sum / count, 0.83, 0.05);
}

// How much the occlusion darkens the ambient light near the back wall's corners: the luminance
// it takes away within 0.6 units of them.
double DarkeningAtTheCorners(const Image& with, const Image& without)
{
    double darkening = 0.0;
    for (double side : {-1.0, 1.0}) {
        const double cornerWorld[3] = {10.0 * side, 4.0, -20.0}, innerWorld[3] = {9.4 * side, 4.0, -20.0};
        const int corner = static_cast<int>(Project(cornerWorld, startEye, 0.0, 0.0).x);
        const int inner = static_cast<int>(Project(innerWorld, startEye, 0.0, 0.0).x);
        for (int x = std::min(corner, inner); x < std::max(corner, inner); ++x) {
            for (int y = 150; y < 650; ++y)
                darkening += Luminance(without, x, y) - Luminance(with, x, y);
        }
    }
    return darkening;
}

// Keypad 1 in mode 1 stops at a strength of 0.1, nine presses down from 1.0: the darkening is
// then a tenth of the start's (it scales with the strength; measured 0.097, and 0.199 at 0.2).
TEST(MirrabelKeys, OcclusionStrengthStopsAtATenth)
{
    ProgramRun run = RunMirrabel(With(With(ambientAlone, Presses(3, "kp1", 12)), {"at 4 key enter"}),
                                 {2, 3, 4});
    const double full = DarkeningAtTheCorners(run.Captured(2), run.Captured(4));
    const double least = DarkeningAtTheCorners(run.Captured(3), run.Captured(4));
    EXPECT_GT(full, 50000.0);
    EXPECT_NEAR(least / full, 0.1, 0.015);
}

// The camera forward 9 and right 5, to (5, 4, -9), then turned to look straight down at the floor
// 8 units below. At 100 ms frames (0.5 units a frame, 0.1 with shift) right 0.5 in frame 3; the
// rest in 900 ms frames (4.5 units a frame) from the fast frame on, then the turn. A move takes
// the duration of the frame before it, so the step changes two frames before the fast one.
std::vector<std::string> CameraOverTheFloor(unsigned fast)
{
    return {"step 100", "at 3 hold d", "at 4 release d", At(fast - 2, "step 900"),
            At(fast, "hold d"), At(fast + 1, "release d"), At(fast, "hold up"), At(fast + 2, "release up"),
            At(fast + 2, "motion 640 625"), At(fast + 3, "motion 640 625")};
}

const double overTheFloorEye[3] = {5.0, 4.0, -9.0};

// The point light moved from (0, 0, -10) to (5, -3.7, -9), 0.3 above the floor under the
// camera. From frame 17 only the point light, straight into the window, with the keypad on it.
const std::vector<std::string> pointLightOverTheFloor = With(CameraOverTheFloor(13), {
    "at 2 key 7", "at 3 hold kp6", "at 4 release kp6", "at 13 hold kp6", "at 14 release kp6",
    "at 3 hold kp5", "at 5 release kp5", "at 3 hold kp3", "at 10 release kp3",
    "at 10 key left shift", "at 10 hold left shift", "at 10 hold kp3", "at 12 release kp3",
    "at 12 release left shift", "at 12 keyup left shift",
    "at 17 key 0", "at 17 key enter", "at 17 key 6", "at 17 key enter", "at 17 key 5", "at 17 key [*]",
    "at 17 key 8", "at 17 key enter", "at 17 key 7",
});

// The mean radius, in world units, out to which a light adds more than 2 levels to the channel,
// on the floor around (x, z), seen from overTheFloorEye; along 16 directions, each from the
// light's centre outward to the last lit pixel.
double LitRadiusOnTheFloor(const Image& lit, const Image& unlit, int channel, double x, double z)
{
    const double pi = 3.14159265358979;
    double sum = 0.0;
    for (int i = 0; i < 16; ++i) {
        const double direction = i * pi / 8 + 0.1;
        double edge = 0.0;
        for (double radius = 0.0; radius < 4.0; radius += 0.002) {
            const double world[3] = {x + radius * std::cos(direction), -4.0, z + radius * std::sin(direction)};
            const Pixel pixel = Project(world, overTheFloorEye, 0.0, 90.0);
            const int px = static_cast<int>(pixel.x), py = static_cast<int>(pixel.y);
            if (px < 1 || py < 1 || px >= frameWidth - 1 || py >= frameHeight - 1)
                break;
            int most = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    most = std::max(most, lit.At(px + dx, py + dy)[channel] - unlit.At(px + dx, py + dy)[channel]);
            }
            if (most > 2)
                edge = radius;
        }
        sum += edge;
    }
    return sum / 16;
}

// Keypad 1 in mode 3 stops at a radius of 0.5 (1.5, 1.0, 0.5, 0.5, 0.5): the point light 0.3
// above the floor then lights a disc of radius sqrt(0.5^2 - 0.3^2) = 0.4 (measured 0.397; 0.934
// at a radius of 1.0, 1.429 at 1.5, where the expected are 0.95 and 1.47).
TEST(MirrabelKeys, PointLightRadiusStopsAtHalfAUnit)
{
    ProgramRun run = RunMirrabel(With(With(pointLightOverTheFloor, KeyPressesInFrames("kp1", 18, 5)),
                                      {"at 25 key enter"}),
                                 {18, 24, 25});
    const Image unlit = run.Captured(25);
    EXPECT_NEAR(LitRadiusOnTheFloor(run.Captured(18), unlit, 0, 5.0, -9.0), 0.95, 0.04) << "one press: 1.0";
    EXPECT_NEAR(LitRadiusOnTheFloor(run.Captured(24), unlit, 0, 5.0, -9.0), 0.4, 0.03) << "five presses: 0.5";
}

// Keypad 1 and 7 in mode 5 have no limit: four presses of keypad 1 give -0.2, twenty of
// keypad 7 then 1.8, and both light as 0.2 does, since the cone's cutoff is the cosine of the
// angle.
TEST(MirrabelKeys, SpotAngleHasNoLimit)
{
    ProgramRun run = RunMirrabel(With(With({"step 16", "at 2 key 9"}, Presses(3, "kp1", 4)),
                                      Presses(4, "kp7", 20)),
                                 {3, 4});
    const Comparison negative = CompareWithReference(run.Captured(3), "mirrabel/default", run.Folder());
    EXPECT_TRUE(negative.matches) << "-0.2: " << negative.message;
    const Comparison beyondOne = CompareWithReference(run.Captured(4), "mirrabel/default", run.Folder());
    EXPECT_TRUE(beyondOne.matches) << "1.8: " << beyondOne.message;
}

// The spot 3 units above the floor at (5, -1, -9), reach 5, right under the camera; from frame
// 11 only the spot light, straight into the window, the keypad on its angle.
const std::vector<std::string> spotOverTheFloor = With(CameraOverTheFloor(7), {
    "at 2 key 8", "at 3 hold kp3", "at 6 release kp3", "at 7 hold kp3", "at 8 release kp3",
    "at 3 hold kp6", "at 4 release kp6", "at 7 hold kp6", "at 8 release kp6",
    "at 9 key kp7", "at 9 key kp7", "at 9 key kp7", "at 9 key kp7",
    "at 11 key 0", "at 11 key enter", "at 11 key 6", "at 11 key enter", "at 11 key 5", "at 11 key [*]",
    "at 11 key 7", "at 11 key enter", "at 11 key 9",
});

// Where along a direction on the floor, in world units from the spot's foot at (5, -4, -9), the
// light of a cone falls to half of that of a wide cone (0.5, lit in full far beyond): the pixels
// of the two frames differ by the cone's factor alone.
double HalfLightRadius(const Image& cone, const Image& wide, double direction)
{
    for (double radius = 0.5; radius < 4.0; radius += 0.002) {
        const double world[3] = {5.0 + radius * std::cos(direction), -4.0, -9.0 + radius * std::sin(direction)};
        const Pixel pixel = Project(world, overTheFloorEye, 0.0, 90.0);
        const int px = static_cast<int>(pixel.x), py = static_cast<int>(pixel.y);
        if (px < 1 || py < 1 || px >= frameWidth - 1 || py >= frameHeight - 1)
            break;
        int inCone = 0, inWide = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                inCone += cone.At(px + dx, py + dy)[2];
                inWide += wide.At(px + dx, py + dy)[2];
            }
        }
        if (inWide > 0 && 2 * inCone < inWide)
            return radius;
    }
    return 0.0;
}

// The spot's light is full out to 0.7 of its edge's tangent and gone at the edge, where the
// pyramid's sides are: the tangent twice that of half the angle. So on the floor 3 units below,
// it falls to half at 0.85 * 3 * 2 tan(angle * pi / 2): 1.657 units at 0.2 (the start's cutoff)
// and 2.599 at 0.3 (the one keypad 7 sends). Measured along 16 directions: within 0.006 of
// that fraction at both.
TEST(MirrabelEffects, SpotLightFallsToHalfWhereItsAngleSays)
{
    ProgramRun run = RunMirrabel(With(spotOverTheFloor, {"at 13 key kp7", "at 14 key kp7", "at 15 key kp7"}),
                                 {12, 13, 15});
    const Image wide = run.Captured(15);
    const double pi = 3.14159265358979;
    for (const auto& [frame, angle] : {std::pair<unsigned, double>{12, 0.2}, {13, 0.3}}) {
        const Image cone = run.Captured(frame);
        const double edge = 3.0 * 2.0 * std::tan(angle * pi / 2);
        double sum = 0.0;
        for (int i = 0; i < 16; ++i) {
            const double direction = i * pi / 8 + 0.1;
            const double fraction = HalfLightRadius(cone, wide, direction) / edge;
            EXPECT_NEAR(fraction, 0.85, 0.015) << "angle " << angle << ", towards " << i * 22.5 << " degrees";
            sum += fraction;
        }
        EXPECT_NEAR(sum / 16, 0.85, 0.008) << "angle " << angle;
    }
}

// Straight into the window (no blur): the point light changes nothing outside the cube's outline
// on screen, and next to the outline it has faded to nothing.
TEST(MirrabelEffects, PointLightFadesToNothingAtItsVolumesEdge)
{
    ProgramRun run = RunMirrabel({"step 16", "at 2 key 0", "at 2 key enter", "at 3 key 7", "at 3 key enter"}, {2, 3});
    const Image lit = run.Captured(2), unlit = run.Captured(3);
    double left = frameWidth, right = 0, top = frameHeight, bottom = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const double world[3] = {corner & 1 ? 1.5 : -1.5, corner & 2 ? 1.5 : -1.5, -10.0 + (corner & 4 ? 1.5 : -1.5)};
        const Pixel pixel = Project(world, startEye, 0.0, 0.0);
        left = std::min(left, pixel.x);
        right = std::max(right, pixel.x);
        top = std::min(top, pixel.y);
        bottom = std::max(bottom, pixel.y);
    }
    int largestOutside = 0, largestAtEdge = 0, largestInside = 0;
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(lit.At(x, y)[c] - unlit.At(x, y)[c]));
            const double px = x + 0.5, py = y + 0.5;
            const bool outside = px < left - 1 || px > right + 1 || py < top - 1 || py > bottom + 1;
            const bool atEdge = !outside && (px < left + 4 || px > right - 4 || py < top + 4 || py > bottom - 4);
            int& largest = outside ? largestOutside : atEdge ? largestAtEdge : largestInside;
            largest = std::max(largest, difference);
        }
    }
    EXPECT_EQ(largestOutside, 0);
    EXPECT_LE(largestAtEdge, 2);
    EXPECT_GT(largestInside, 60) << "the light lights the pillar";
}

// The spot moved to (4, -1, -9), 3 units above the floor, with a reach of 5 and the camera
// turned towards it: the floor is lit inside the cone and not outside it. 400 ms frames: a held
// key moves 2 units a frame.
TEST(MirrabelEffects, SpotLightLightsInsideItsConeAndNotOutside)
{
    const std::vector<std::string> script = {
        "step 400", "at 2 key 8",
        "at 3 hold kp3", "at 6 release kp3",  // y from 5 to -1
        "at 6 hold kp6", "at 8 release kp6",  // x from 0 to 4
        "at 8 key kp7", "at 9 key kp7", "at 10 key kp7", "at 11 key kp7",  // reach 5
        "at 12 motion 750 595",               // yaw 22, pitch 39
        "at 14 key enter",                    // spot off
    };
    ProgramRun run = RunMirrabel(script, {13, 14});
    const Image lit = run.Captured(13), unlit = run.Captured(14);
    const double pi = 3.14159265358979;
    // The cone's half-angle is 36 degrees: on the floor 3 units down, a radius of 2.18.
    auto bluer = [&](double radius, double angle) {
        const double world[3] = {4.0 + radius * std::cos(angle), -4.0, -9.0 + radius * std::sin(angle)};
        const Pixel pixel = Project(world, startEye, 22.0, 39.0);
        int most = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = static_cast<int>(pixel.x) + dx, y = static_cast<int>(pixel.y) + dy;
                most = std::max(most, lit.At(x, y)[2] - unlit.At(x, y)[2]);
            }
        }
        return most;
    };
    for (int i = 0; i < 8; ++i) {
        const double angle = i * pi / 4;
        EXPECT_GT(bluer(0.0, angle), 30) << "at the cone's axis";
        EXPECT_GT(bluer(0.9, angle), 15) << "inside the cone, towards " << i * 45 << " degrees";
        EXPECT_LE(bluer(2.5, angle), 1) << "outside the cone, towards " << i * 45 << " degrees";
    }
}

const char* const blackShader = "#version 110\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n";

const BrokenPass brokenPasses[] = {
    {"BlackOcclusion", "shaders/deferred/ssao.frag", blackShader},
    {"BlackPointLight", "shaders/deferred/pointlight.frag", blackShader},
    {"BlackSpotLight", "shaders/deferred/spotlight.frag", blackShader},
    // The sharp image alone: depth of field ignored.
    {"CompositeWithoutBlurAmount", "shaders/deferred/texmix.frag",
     "#version 110\nuniform sampler2D Tex0;\n"
     "void main() { gl_FragColor = texture2D(Tex0, gl_TexCoord[0].st); }\n"},
    // No parallax: the default room program reduced to normal mapping.
    {"RoomWithoutParallax", "shaders/deferred/gbuffer_iparallax.frag", nullptr},
};

class MirrabelBrokenPass : public testing::TestWithParam<BrokenPass> {};

TEST_P(MirrabelBrokenPass, FailsTheReferenceComparison)
{
    const BrokenPass& broken = GetParam();
    const std::string source =
        broken.source != nullptr ? broken.source : ReadFile(DEMOS_SOURCE_ROOT "/shaders/deferred/gbuffer_normal.frag");
    ExpectBrokenPassCaught("mirrabel", broken.shader, source, 16, 2, "mirrabel/default");
}

INSTANTIATE_TEST_SUITE_P(Mirrabel, MirrabelBrokenPass, testing::ValuesIn(brokenPasses), CaseName());

const StartUpFailure missingFiles[] = {
    {"Shader", "shaders/deferred/spotlight.frag", nullptr, "Shader::Load - cannot load the file"},
    {"Texture", "data/textures/random_normals.png", nullptr, "Texture::Load - loading error"},
    {"Mesh", "data/models/hi_sandrel.ply", nullptr, "MeshLoader::LoadPly - Not a PLY file"},
};

class MirrabelMissingFile : public testing::TestWithParam<StartUpFailure> {};

TEST_P(MirrabelMissingFile, EndsStartUpWithTheOwnersMessage)
{
    ExpectStartUpFailure("mirrabel", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Mirrabel, MirrabelMissingFile, testing::ValuesIn(missingFiles), CaseName());

}  // namespace
