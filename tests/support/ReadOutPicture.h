#pragma once

#include "Png.h"

#include <string>
#include <vector>

// The HDR programs' on-screen read-out as it should look, drawn on the CPU from the same font:
// each character rendered alone by SDL_ttf, blended white onto black, added onto the picture
// with its top-left corner at the pen, which then moves right by the rendering's width; a
// newline takes the pen back to the left edge one line skip lower.
class ReadOutPicture {
public:
    ReadOutPicture(const std::string& fontFile, int points);

    // A picture of the given size, black but for the text, its first line's top-left corner at
    // (left, top).
    Image Draw(const std::string& text, int width, int height, int left, int top) const;

private:
    struct Glyph {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> coverage;  // top row first
    };

    std::vector<Glyph> glyphs;  // characters 32 to 126
    int lineSkip = 0;
};
