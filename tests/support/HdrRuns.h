#pragma once

#include "ProbeFiles.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the end-to-end tests of the two light-probe programs share.
namespace hdr_runs {

using Script = std::vector<std::string>;

Script operator+(Script first, const Script& second);

using driver_scripts::HeldPresses;
using driver_scripts::ShiftedPresses;

// 100 ms frames: the read-out's rate shows 10 from frame 4 on.
const unsigned steadyFrame = 4;
const char* const steadyStep = "step 100";

// Runs from a mirrored tree whose light probe is this one; returns the tree's root.
std::string UseProbe(ProgramRun& run, const Probe& probe);

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

// The mean of Luminance over the whole picture, or over a part of it; a part that is not inside
// the picture (an empty picture of a failed run) throws std::out_of_range.
double MeanLuminance(const Image& image);
double MeanLuminance(const Image& image, const Box& box);

// Whether two pictures of one size are the same to the last bit in their top rows.
bool SameAbove(const Image& a, const Image& b, int rows);

// The frame against a black picture that bears the read-out text alone, its first line's
// top-left corner 10 pixels from the left and `above` pixels above the bottom edge. Every pixel
// counts: one more or one other character changes tens of them.
Comparison CompareReadOut(const Image& frame, const std::string& text, int above);

// --- frames after key sequences --------------------------------------------------------------

struct Stage {
    unsigned frame;
    const char* name;
    Script keys;            // pressed in that frame, after a keypad 0
    const char* reference;  // below tests/references/PROGRAM/, or null: the first stage's frame
};

// The stages that reach the program's references (DriverScripts.h), then the ones given.
std::vector<Stage> ReferenceStagesThen(const std::string& program, const std::vector<Stage>& after);

// Readies a run before its stages' keys are scripted (its tree, its probe, its shaders).
using SetUp = std::function<void(ProgramRun& run)>;

// The probe in place of the shipped one, each of the shaders given (path below the tree's root,
// GLSL text) replaced, and the read-out hidden from the first frame on.
SetUp WithProbe(const Probe& probe, const std::vector<std::pair<std::string, std::string>>& shaders = {});

// One run of the program through all the stages, 100 ms frames: keypad 0 first sets every
// parameter back in each stage's frame, so that each stage shows its own keys' effect.
class StagedRun {
public:
    StagedRun(const std::string& program, std::vector<Stage> stages, const SetUp& setUp = nullptr);

    // Both end the test with the run's status where the run failed (std::runtime_error).
    Image Frame(const std::string& name) const;
    // Each stage's frame against its reference (or the first stage's frame).
    void ExpectReferencesMatched() const;

private:
    void RequireFrames() const;

    std::string program;
    std::vector<Stage> stages;
    std::string folder;
    int status = -1;
    // Read when the run ends: a later run of the same test reuses its folder.
    std::vector<Image> frames;
};

// --- broken passes ---------------------------------------------------------------------------

// A fragment shader that copies unit 0 unchanged: a pass that does nothing.
extern const char* const copyShader;

// --- the read-out's lines --------------------------------------------------------------------

struct ReadOutCase {
    unsigned frame;
    const char* name;
    Script keys;  // pressed in that frame; the parameters carry over from the frame before
    const char* text;
};

// One run on a black 1024 x 512 probe, so that each frame shows the text alone, 100 ms frames;
// each case's frame against its text. Returns the run for further checks.
ProgramRun ExpectReadOuts(const std::string& program, const std::vector<ReadOutCase>& cases, int above);

}  // namespace hdr_runs
