#pragma once

#include "Png.h"

#include <string>

// Compares a captured frame with its reference image in tests/references/.
//
// A pixel differs when one of its channels is off by more than channelTolerance; the frame
// matches when no more than differingFraction of its pixels differ. The defaults absorb the
// rounding of rasterisation and filtering, not a missing pass or a black frame.
//
// On a mismatch the actual, expected and difference images are written next to each other in
// the test's output folder. With UPDATE_REFERENCES=1 in the test's environment the actual image
// becomes the reference instead (tools/update_references.sh); look at each one before committing.
struct ReferenceTolerance {
    int channelTolerance = 8;
    double differingFraction = 0.002;
};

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
