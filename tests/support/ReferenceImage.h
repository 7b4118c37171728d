#pragma once

#include "Png.h"

#include <string>

// Compares a captured frame with its reference image in tests/references/, within the tolerance
// written beside it for the OpenGL implementation the tests run on.
//
// The tolerance has two parts: how far a pixel may be off (no channel by more than `levels`),
// and how many pixels may be off at all (by any amount). Each reference's line in
// tests/references/PROGRAM/tolerances.txt gives both per renderer, from the spread that
// tools/reference_spread.sh measured there. On llvmpipe a frame is the same to the last bit from
// run to run and from machine to machine, with any thread count or vector width and either
// compiler, so most counts are 0 or a few pixels and a whole pass off by one level fails; only
// the SDL 1.2 layer's window rounds mirrabel's blurred background (and becquin's depth ties)
// otherwise. zink and softpipe filter, round and take derivatives otherwise (docs/renderers.md).
//
// On a mismatch the actual, expected and difference images are written next to each other in
// the test's output folder. With UPDATE_REFERENCES=1 in the test's environment the actual image
// becomes the reference instead (tools/update_references.sh); look at each one before committing.
// With REFERENCE_FRAMES_DIR=FOLDER every frame compared is also kept, as
// FOLDER/REFERENCE/TEST.png (tools/reference_spread.sh).
struct RendererTolerance {
    int levels = 0;
    long pixels = 0;
};

// The renderer the tests run on, as the test command names it in DEMOS_RENDERER (llvmpipe,
// zink, softpipe); llvmpipe where it is not set.
std::string RendererName();

// The tolerance written for a reference ("nuvaro/default") and a renderer; throws where
// tolerances.txt has no line for them.
RendererTolerance ToleranceFor(const std::string& name, const std::string& renderer = RendererName());

// A comparison of two frames with each other, within the same run: a pixel differs when one of
// its channels is off by more than channelTolerance; they match when no more than
// differingFraction of the pixels differ.
struct FrameTolerance {
    int channelTolerance = 1;
    double differingFraction = 0.0;
};

// For one moment of an animation reached by other frame steps: the animated values add up their
// float rounding otherwise. Measured: becquin at 10 x 50 ms against 50 x 10 ms, 35 pixels in a
// million off by more than 8 (single pixels, scattered); kestalin at 20 x 25 ms against
// 50 x 10 ms, none. A program that animates by frames instead moves everything.
const FrameTolerance otherFrameSteps = {8, 0.0002};

struct Comparison {
    bool matches = false;
    long differingPixels = 0;  // beyond the tolerance's levels
    long pixelsOff = 0;        // by any amount
    int largestDifference = 0;
    std::string message;  // what differed and where the images were written
};

// name: the reference's path below tests/references/, without ".png" ("nuvaro/start").
// scattered: a fraction of the pixels that may be off by any amount besides (the window's depth
// ties, WindowDepthTies).
Comparison CompareWithReference(const Image& actual, const std::string& name,
                                const std::string& outputFolder, double scattered = 0.0);

// The reference's measure between two frames, with the tolerance given.
Comparison CompareWithTolerance(const Image& actual, const Image& expected, RendererTolerance tolerance,
                                double scattered = 0.0);

// The measure between two frames of one run.
Comparison CompareImages(const Image& actual, const Image& expected, FrameTolerance tolerance = {});

// Whether two frames match within the default tolerance.
inline bool SamePicture(const Image& a, const Image& b)
{
    return CompareImages(a, b).matches;
}

// The perceived brightness of a pixel, 0 to 255 (Rec. 601 weights).
inline double Luminance(const Image& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}
