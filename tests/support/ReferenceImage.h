#pragma once

#include "Png.h"

#include <string>

// Compares a captured frame with its reference image in tests/references/.
//
// A pixel differs when one of its channels is off by more than channelTolerance; the frame
// matches when no more than differingFraction of its pixels differ. On llvmpipe of one Mesa
// build a frame is the same to the last bit from run to run and from machine to machine: every
// reference came out identical with 1, 2 or 15 renderer threads or none, 128-bit vectors, the
// sanitizer build, clang, and the sdl12-compat library drawing to the window itself
// (tools/reference_spread.sh measures it). So the default allows one level, for a rounding
// that lands the other way, and no pixel beyond it: a pass's parameter off by a few percent
// fails. Another Mesa build rounds otherwise; remake the references there.
//
// On a mismatch the actual, expected and difference images are written next to each other in
// the test's output folder. With UPDATE_REFERENCES=1 in the test's environment the actual image
// becomes the reference instead (tools/update_references.sh); look at each one before committing.
// With REFERENCE_FRAMES_DIR=FOLDER every frame compared is also kept, as
// FOLDER/REFERENCE/TEST.png (tools/reference_spread.sh).
struct ReferenceTolerance {
    int channelTolerance = 1;
    double differingFraction = 0.0;
};

// For one moment of an animation reached by other frame steps: the animated values add up their
// float rounding otherwise. Measured: becquin at 10 x 50 ms against 50 x 10 ms, 35 pixels in a
// million off by more than 8 (single pixels, scattered); kestalin at 20 x 25 ms against
// 50 x 10 ms, none. A program that animates by frames instead moves everything.
const ReferenceTolerance otherFrameSteps = {8, 0.0002};

struct Comparison {
    bool matches = false;
    long differingPixels = 0;
    int largestDifference = 0;
    std::string message;  // what differed and where the images were written
};

// name: the reference's path below tests/references/, without ".png" ("nuvaro/start").
Comparison CompareWithReference(const Image& actual, const std::string& name,
                                const std::string& outputFolder, ReferenceTolerance tolerance = {});

// The same measure between two frames, for tests that compare frames with each other.
Comparison CompareImages(const Image& actual, const Image& expected, ReferenceTolerance tolerance = {});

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
