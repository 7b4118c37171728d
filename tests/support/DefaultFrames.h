#pragma once

#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <string>
#include <vector>

// Each program's default frame, as its own reference tests reach it: the script's clock and keys,
// the frame, and the reference ("nuvaro/default").
struct DefaultFrame {
    const char* program;
    std::vector<std::string> script;
    unsigned frame;
};

extern const std::vector<DefaultFrame> defaultFrames;

inline std::string DefaultReference(const DefaultFrame& row)
{
    return std::string(row.program) + "/default";
}

// The depth buffer of the window, which becquin draws its room into: 32 bits in llvmpipe's own
// window, 24 in the framebuffer object that the SDL 1.2 layer over SDL 2 draws it into (the
// driver reports which). With 24 the depth test settles the room's near ties (the parallax-mapped
// joints, the water's line) otherwise at scattered pixels: at most 0.11% of a reference frame off
// by more than a level (measured on every one), 0.062% of a comparison across frame steps off by
// more than 8. Where the window has fewer bits the tolerance allows that fraction of pixels.
FrameTolerance WindowDepthTolerance(const ProgramRun& run, FrameTolerance exact, double fraction);
// The same fraction for a reference comparison (CompareWithReference's scattered), 0 with 32 bits.
double WindowDepthTies(const ProgramRun& run, double fraction);
