/*
 * Lays out captioned pictures in a grid under a title and returns the result as one RGBA image.
 * ComposeSheet works in two passes: it first wraps the title and captions with the fonts they will
 * be drawn in, which fixes each row's height and so the sheet's, then allocates the pixels and
 * draws from top to bottom. Each picture passes through FitInto, which scales it to its box,
 * before it is pasted over a grey background. The drawing helpers clip to the sheet and write only
 * the three colour bytes.
 */
#include "ContactSheet.h"

#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed TTF_OpenFont closes
// nothing.
struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using Font = std::unique_ptr<TTF_Font, FontCloser>;

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// SDL_ttf for as long as the sheet is being made.
struct FontLibrary {
    // If TTF_Init fails, the exception leaves the constructor and the destructor does not run.
    FontLibrary()
    {
        if (TTF_WasInit() == 0 && TTF_Init() != 0)
            throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    ~FontLibrary() { TTF_Quit(); }
};

Font OpenFont(const std::string& file, int points)
{
    Font font(TTF_OpenFont(file.c_str(), points));
    if (!font)
        throw std::runtime_error("cannot open the font " + file);
    return font;
}

int TextWidth(TTF_Font* font, const std::string& text)
{
    int width = 0, height = 0;
    TTF_SizeUTF8(font, text.c_str(), &width, &height);
    return width;
}

// Greedy word wrap; a word longer than the width gets a line of its own.
std::vector<std::string> Wrap(TTF_Font* font, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    // Extraction splits at any white space, so runs of spaces and line breaks collapse to one
    // space, and blank text yields no lines at all.
    while (words >> word) {
        std::string longer = line.empty() ? word : line + " " + word;
        // The test for an empty line keeps an overlong first word from pushing an empty line ahead
        // of itself.
        if (!line.empty() && TextWidth(font, longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Draws black text with its top left corner at (left, top). Text that cannot be rendered is left
// out without an error, so the sheet is still made.
void DrawText(Image& sheet, TTF_Font* font, const std::string& text, int left, int top)
{
    if (text.empty())
        return;
    SDL_Color black = {0, 0, 0, 0};
    std::unique_ptr<SDL_Surface, SurfaceFreer> surface(TTF_RenderUTF8_Blended(font, text.c_str(), black));
    if (!surface)
        return;
    SDL_LockSurface(surface.get());
    const SDL_PixelFormat* format = surface->format;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height)
                continue;
            // The pitch counts bytes and may exceed the width times four, so the row is found in
            // bytes before it is indexed as the 32-bit pixels that blended rendering produces.
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
            Uint8 r, g, b, a;
            SDL_GetRGBA(value, format, &r, &g, &b, &a);
            uint8_t* pixel = &sheet.pixels[(static_cast<size_t>(sy) * sheet.width + sx) * 4];
            // Blending towards black needs no colour term, only the remaining share of what is
            // there: alpha 255 gives 0, alpha 0 changes nothing, and alpha 128 turns 255 into 255
            // * 127 / 255 = 127.
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<uint8_t>(pixel[c] * (255 - a) / 255);
        }
    }
    SDL_UnlockSurface(surface.get());
}

void Fill(Image& sheet, int left, int top, int width, int height, uint8_t grey)
{
    // Clipping the loop bounds lets the rectangle overhang the sheet or miss it entirely, in which
    // case nothing is written.
    for (int y = std::max(top, 0); y < std::min(top + height, sheet.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, sheet.width); ++x) {
            uint8_t* pixel = &sheet.pixels[(static_cast<size_t>(y) * sheet.width + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
}

void Paste(Image& sheet, const Image& picture, int left, int top)
{
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height)
                continue;
            const uint8_t* from = picture.At(x, y);
            uint8_t* to = &sheet.pixels[(static_cast<size_t>(sy) * sheet.width + sx) * 4];
            // The picture's alpha is dropped, not blended, so its transparent pixels show their
            // stored colour.
            std::copy(from, from + 3, to);
        }
    }
}

}  // namespace

Image FitInto(const Image& picture, int width, int height)
{
    Image fitted;
    if (picture.width == 0 || picture.height == 0)
        return fitted;
    // The smaller ratio is the one at which both sides still fit.
    const double scale = std::min(static_cast<double>(width) / picture.width,
                                  static_cast<double>(height) / picture.height);
    if (scale >= 1.0) {
        // Whole factors only: a 3 x 3 target shows as nine clear squares.
        const int factor = static_cast<int>(std::floor(scale));
        fitted.width = picture.width * factor;
        fitted.height = picture.height * factor;
        fitted.pixels.resize(static_cast<size_t>(fitted.width) * fitted.height * 4);
        for (int y = 0; y < fitted.height; ++y) {
            for (int x = 0; x < fitted.width; ++x) {
                const uint8_t* from = picture.At(x / factor, y / factor);
                std::copy(from, from + 4, &fitted.pixels[(static_cast<size_t>(y) * fitted.width + x) * 4]);
            }
        }
        return fitted;
    }
    // A very thin picture would round to nothing: 2000 x 1 into a width of 286 has scale 0.143,
    // and its height becomes 1 instead of 0.
    fitted.width = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
    fitted.height = std::max(1, static_cast<int>(std::lround(picture.height * scale)));
    fitted.pixels.resize(static_cast<size_t>(fitted.width) * fitted.height * 4);
    for (int y = 0; y < fitted.height; ++y) {
        // Each output row averages source rows y0 up to but not including y1. One range ends where
        // the next begins, so no source row is skipped or counted twice: 5 rows reduced to 2 give
        // rows 0-1 and 2-4. At least one row is taken, which keeps the divisor below from being
        // zero.
        const int y0 = y * picture.height / fitted.height;
        const int y1 = std::max(y0 + 1, (y + 1) * picture.height / fitted.height);
        for (int x = 0; x < fitted.width; ++x) {
            const int x0 = x * picture.width / fitted.width;
            const int x1 = std::max(x0 + 1, (x + 1) * picture.width / fitted.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* from = picture.At(sx, sy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += from[c];
                }
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            uint8_t* to = &fitted.pixels[(static_cast<size_t>(y) * fitted.width + x) * 4];
            // Adding half the count rounds to nearest instead of down: a sum of 7 over 4 pixels
            // gives (7 + 2) / 4 = 2, not 1.
            for (int c = 0; c < 4; ++c)
                to[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return fitted;
}

Image ComposeSheet(const std::string& title, const std::vector<SheetTile>& tiles,
                   const SheetLayout& layout, const std::string& regularFont, const std::string& boldFont)
{
    // Declared before the fonts so that it is destroyed after them; they must be closed before
    // TTF_Quit runs.
    FontLibrary library;
    Font titleFont = OpenFont(boldFont, layout.titlePoints);
    Font bold = OpenFont(boldFont, layout.captionPoints);
    Font regular = OpenFont(regularFont, layout.captionPoints);
    // There is a margin on each side of every column, shared between neighbours, hence columns +
    // 1; columns must not be zero. The default layout gives (900 - 40) / 3 = 286, and a box height
    // of 286 * 0.625, rounded to 179.
    const int cellWidth = (layout.width - layout.margin * (layout.columns + 1)) / layout.columns;
    const int boxHeight = static_cast<int>(std::lround(cellWidth * layout.pictureAspect));
    const int lineSkip = TTF_FontLineSkip(regular.get());
    const int gap = 4;  // between a picture and its caption

    // Every caption's lines, wrapped, to size the rows before drawing.
    std::vector<std::vector<std::pair<bool, std::string>>> captions;
    for (const SheetTile& tile : tiles) {
        std::vector<std::pair<bool, std::string>> lines;
        for (size_t i = 0; i < tile.caption.size(); ++i) {
            // The flag stored with each line must select the same font again when drawing, or the
            // measured widths would no longer hold. All lines wrapped from the first caption
            // string are bold.
            TTF_Font* font = i == 0 ? bold.get() : regular.get();
            for (const std::string& line : Wrap(font, tile.caption[i], cellWidth))
                lines.emplace_back(i == 0, line);
        }
        captions.push_back(lines);
    }
    const std::vector<std::string> titleLines = Wrap(titleFont.get(), title, layout.width - 2 * layout.margin);
    const int titleHeight = static_cast<int>(titleLines.size()) * TTF_FontLineSkip(titleFont.get());

    std::vector<int> rowHeights;
    for (size_t first = 0; first < tiles.size(); first += static_cast<size_t>(layout.columns)) {
        // The longest caption in a row sets its height, so the next row's boxes line up; the last
        // row may hold fewer tiles.
        size_t lines = 0;
        for (size_t i = first; i < std::min(tiles.size(), first + layout.columns); ++i)
            lines = std::max(lines, captions[i].size());
        rowHeights.push_back(boxHeight + gap + static_cast<int>(lines) * lineSkip + layout.margin);
    }
    Image sheet;
    sheet.width = layout.width;
    // One margin lies above the title and one below it. The margin under each row is already part
    // of that row's height.
    sheet.height = layout.margin * 2 + titleHeight;
    for (int height : rowHeights)
        sheet.height += height;
    // Filling every byte with 255 makes the sheet white and opaque.
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);

    int top = layout.margin;
    for (const std::string& line : titleLines) {
        DrawText(sheet, titleFont.get(), line, layout.margin, top);
        top += TTF_FontLineSkip(titleFont.get());
    }
    top += layout.margin;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const size_t column = i % layout.columns;
        // On entering a new row, top moves down by the height of the row just finished: with 3
        // columns, tile 3 adds rowHeights[0]. Tile 0 is excluded because it has no row before it.
        if (i > 0 && column == 0)
            top += rowHeights[i / layout.columns - 1];
        const int left = layout.margin + static_cast<int>(column) * (cellWidth + layout.margin);
        Fill(sheet, left, top, cellWidth, boxHeight, 224);
        Image picture = FitInto(tiles[i].picture, cellWidth, boxHeight);
        // Half of the unused space goes on each side, which centres the picture in its box and
        // leaves the grey visible around it.
        Paste(sheet, picture, left + (cellWidth - picture.width) / 2, top + (boxHeight - picture.height) / 2);
        int lineTop = top + boxHeight + gap;
        for (const auto& [isBold, line] : captions[i]) {
            DrawText(sheet, isBold ? bold.get() : regular.get(), line, left, lineTop);
            lineTop += lineSkip;
        }
    }
    return sheet;
}
