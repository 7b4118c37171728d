#pragma once

#include "Png.h"

#include <string>
#include <vector>

// Float images as the replayer dumps them: rows from the top, channels interleaved.
struct FloatImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<float> values;

    float At(int x, int y, int channel) const
    {
        return values[(static_cast<size_t>(y) * width + x) * channels + channel];
    }
};

// A picture of what an image holds, and how its values became grey levels, in a few words.
struct DisplayedImage {
    Image picture;
    std::string mapping;
    bool constant = false;  // every pixel holds the same value
};

// The first three channels (the one of a single-channel image), so that what a float target
// holds shows whatever its range:
//   - values all 0 or more: scaled linearly, 0 black, the 99th percentile of the non-black
//     pixels' brightest channel white (higher values saturate), so that a few very bright
//     pixels, a sun, do not leave the rest black;
//   - negative values too (positions, logarithms): each channel from its own range, its
//     lowest value black and its highest white;
//   - a constant image: its value as it is, clamped to [0, 1], the value stated.
// Values that are not finite show magenta.
DisplayedImage ShowColour(const FloatImage& image);

// One channel as grey, by the same rules: the alpha channel, where the programs keep data.
DisplayedImage ShowChannel(const FloatImage& image, int channel);

// Depth from its own range over the drawn pixels: the nearest white, the farthest dark grey,
// and the cleared value (1) black.
DisplayedImage ShowDepth(const FloatImage& image);

// The alpha channel of an 8-bit picture as grey.
Image AlphaAsGrey(const Image& image);
// An 8-bit picture's channels as floats from 0 to 1.
FloatImage ToFloat(const Image& image);

// What a colour image's alpha channel holds: data worth a picture of its own (a blur amount, a
// luminance), or only what a few words under the colour picture say ("alpha 0 or 1 only" where
// a pass drew over a cleared target, "alpha the same as red", "alpha 0.996 to 1" for rounding,
// "alpha 1 but in 1.6 % of the pixels (0.787 to 1)" where a blur reads past a clamped edge).
// The note is empty for the usual constant 1.
struct AlphaSummary {
    bool worthAPicture = false;
    std::string note;
};
AlphaSummary SummariseAlpha(const FloatImage& image);
