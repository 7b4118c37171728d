// mirrabel from outside: its frames against references (the default view, each room program,
// occlusion, each light, the volumes' debug and depth modes, the blur amount, the moved camera,
// the camera inside a light, the animation), broken passes and missing files.
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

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

// Each captured frame differs from the default by one setting: the keys before it switch the
// previous one back and the next one on. Keypad keys act on the edit mode the digit keys pick.
const std::vector<std::string> oneChangeAFrame = {
    "step 16",
    "at 3 key 5", "at 3 key enter",                           // occlusion off
    "at 4 key enter", "at 4 key [.]",                         // on, unblurred
    "at 5 key [.]", "at 5 key [*]",                           // blurred again; ambient off
    "at 6 key [*]", "at 6 key 6", "at 6 key enter",           // ambient on; directional off
    "at 7 key enter", "at 7 key 7", "at 7 key enter",         // directional on; point off
    "at 8 key enter", "at 8 key [.]",                         // point on; volumes unblended
    "at 9 key [*]",                                           // and without their depth test
    "at 10 key [.]", "at 10 key [*]",                         // blended, tested again;
    "at 10 key 8", "at 10 key enter",                         // spot off
    "at 11 key enter", "at 11 key 0", "at 11 key [.]",        // spot on; the blur amount shown
    "at 12 key [.]", "at 12 key enter",                       // shown no more; no light buffer
};

const std::vector<Capture> oneChangeCaptures = {
    {2, "mirrabel/default"},
    {3, "mirrabel/occlusion_off"},
    {4, "mirrabel/occlusion_unblurred"},
    {5, "mirrabel/no_ambient"},
    {6, "mirrabel/no_directional"},
    {7, "mirrabel/no_point_light"},
    {8, "mirrabel/volumes_unblended"},
    {9, "mirrabel/volumes_unblended_without_depth_test"},
    {10, "mirrabel/no_spot_light"},
    {11, "mirrabel/blur_amount"},
    {12, "mirrabel/no_light_buffer"},
};

TEST(MirrabelReference, DefaultAndOneSettingChangedAtATime)
{
    ExpectReferences(oneChangeAFrame, oneChangeCaptures);
}

// 400 ms frames: held 'a' moves the camera 2 units a frame, to 2 units from the left wall,
// which the camera then sees at grazing angles.
TEST(MirrabelReference, EachRoomProgramAtAGrazingView)
{
    ExpectReferences({"step 400", "at 2 hold a", "at 6 release a", "at 8 key 1", "at 9 key 2", "at 10 key 3"},
                     {{7, "mirrabel/grazing_iparallax"},
                      {8, "mirrabel/grazing_plain"},
                      {9, "mirrabel/grazing_normal"},
                      {10, "mirrabel/grazing_parallax"}});
}

// 100 ms frames: 0.5 units a frame. The first frames wait for the start-up's long first frame.
TEST(MirrabelReference, CameraTurnedByTheMouseAndMovedByHeldKeys)
{
    ExpectReferences({"step 100", "at 2 motion 540 450", "at 3 hold w", "at 3 hold d", "at 5 release w",
                      "at 5 release d"},
                     {{6, "mirrabel/camera_moved"}});
}

// Down 4 units and forward 9: the camera at (0, 0, -9), 1 unit before the point light.
TEST(MirrabelReference, CameraInsideThePointLightsCube)
{
    ExpectReferences({"step 100", "at 2 hold up", "at 2 hold left ctrl", "at 10 release left ctrl",
                      "at 20 release up"},
                     {{21, "mirrabel/inside_point_light"}});
}

// One radian after a second of animation.
TEST(MirrabelReference, LightsAnimated)
{
    ExpectReferences({"step 100", "at 2 key l"}, {{11, "mirrabel/lights_animated"}});
}

struct BrokenPass {
    const char* name;
    const char* shader;
    const char* source;
};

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
    ProgramRun run("mirrabel");
    const std::string root = run.UseMirroredTree();
    const BrokenPass& broken = GetParam();
    const std::string source =
        broken.source != nullptr ? broken.source : ReadFile(DEMOS_SOURCE_ROOT "/shaders/deferred/gbuffer_normal.frag");
    ReplaceFile(root + "/" + broken.shader, source);
    run.Script("step 16").CaptureAt(2).Script("at 3 key escape");
    ASSERT_EQ(run.Start(), 0) << run.err;
    // Read directly, so that remaking the references never takes a broken frame for one.
    const Image reference = ReadPng(DEMOS_SOURCE_ROOT "/tests/references/mirrabel/default.png");
    EXPECT_FALSE(CompareImages(run.Captured(2), reference).matches);
}

INSTANTIATE_TEST_SUITE_P(Mirrabel, MirrabelBrokenPass, testing::ValuesIn(brokenPasses),
                         [](const testing::TestParamInfo<BrokenPass>& info) { return info.param.name; });

struct MissingFile {
    const char* name;
    const char* file;
    const char* message;
};

const MissingFile missingFiles[] = {
    {"Shader", "shaders/deferred/spotlight.frag", "Shader::Load - cannot load the file"},
    {"Texture", "data/textures/random_normals.png", "Texture::Load - loading error"},
    {"Mesh", "data/models/hi_sandrel.ply", "MeshLoader::LoadPly - "},
};

class MirrabelMissingFile : public testing::TestWithParam<MissingFile> {};

TEST_P(MirrabelMissingFile, EndsStartUpWithTheOwnersMessage)
{
    ProgramRun run("mirrabel");
    std::filesystem::remove(run.UseMirroredTree() + "/" + GetParam().file);
    run.Script("at 0 key escape");
    EXPECT_EQ(run.Start(), 255);
    EXPECT_EQ(run.err.rfind(GetParam().message, 0), 0u) << run.err;
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"0"});
}

INSTANTIATE_TEST_SUITE_P(Mirrabel, MirrabelMissingFile, testing::ValuesIn(missingFiles),
                         [](const testing::TestParamInfo<MissingFile>& info) { return info.param.name; });

}  // namespace
