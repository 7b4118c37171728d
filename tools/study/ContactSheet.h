#pragma once

#include "Png.h"

#include <string>
#include <vector>

struct SheetTile {
    Image picture;                     // at full size; the sheet scales it into its cell
    std::vector<std::string> caption;  // the first line in bold; each line wraps to the cell
};

struct SheetLayout {
    int width = 900;           // about a README's width, so the text reads at its own size
    int columns = 3;
    float pictureAspect = 0.625f;  // height / width of each cell's picture box
    int margin = 10;
    int titlePoints = 15;
    int captionPoints = 12;
};

// The tiles in rows, in order, under a title. Small pictures are enlarged by whole factors
// (their pixels kept sharp), large ones reduced by averaging. Throws std::runtime_error when a
// font cannot be opened.
Image ComposeSheet(const std::string& title, const std::vector<SheetTile>& tiles,
                   const SheetLayout& layout, const std::string& regularFont, const std::string& boldFont);

// The picture scaled to fit width x height, keeping its shape (as the sheet scales it).
Image FitInto(const Image& picture, int width, int height);
