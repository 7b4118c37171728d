#pragma once

#include "ProbeFiles.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <string>
#include <vector>

// What the end-to-end tests of the two light-probe programs share.
namespace hdr_runs {

using Script = std::vector<std::string>;

std::string At(unsigned frame, const std::string& action);
Script operator+(Script first, const Script& second);

// The key pressed count times, all in the event drain of one frame.
Script Presses(unsigned frame, const std::string& key, int count);
// The same with the left shift key held through that frame.
Script ShiftedPresses(unsigned frame, const std::string& key, int count);

// 100 ms frames: the read-out's rate shows 10 from frame 4 on.
const unsigned steadyFrame = 4;
const char* const steadyStep = "step 100";

// Runs from a mirrored tree whose light probe is this one; returns the tree's root.
std::string UseProbe(ProgramRun& run, const Probe& probe);

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

// The mean of Luminance over the whole picture, or over a part of it.
double MeanLuminance(const Image& image);
double MeanLuminance(const Image& image, const Box& box);

// The frame against a black picture that bears the read-out text alone, its first line's
// top-left corner 10 pixels from the left and `above` pixels above the bottom edge. Every pixel
// counts: one more or one other character changes tens of them.
Comparison CompareReadOut(const Image& frame, const std::string& text, int above);

}  // namespace hdr_runs
