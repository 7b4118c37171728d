// SDL_ttf's calls that the text overlay makes, on stb_truetype from the same font file: the
// browser's SDL would draw the glyphs with a font of the browser's. The sizes follow SDL_ttf
// 2.0's: the font at 72 dots per inch, its line skip and height from the font's horizontal
// header scaled as FreeType scales them, each one-character surface as wide as the glyph's box
// and advance together and as high as the font, the glyph set at its bearing below the ascent.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

struct _TTF_Font {
    std::vector<unsigned char> file;
    stbtt_fontinfo info;
    float scale;
    int ascent;
    int height;
    int lineSkip;
};

namespace {

// FreeType's 16.16 fixed-point scale of font units to 26.6 pixels, and its rounding products.
int64_t FixedDivide(int64_t a, int64_t b)
{
    return ((a << 16) + b / 2) / b;
}

int64_t FixedMultiply(int64_t a, int64_t b)
{
    const int64_t product = a * b;
    return product >= 0 ? (product + 0x8000) >> 16 : -((-product + 0x8000) >> 16);
}

int Ceiling(int64_t subpixels)
{
    return static_cast<int>(((subpixels + 63) & -64) / 64);
}

}  // namespace

extern "C" {

int TTF_Init(void)
{
    return 0;
}

void TTF_Quit(void)
{
}

TTF_Font* TTF_OpenFont(const char* file, int pointSize)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return nullptr;
    TTF_Font* font = new TTF_Font;
    font->file.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (font->file.empty() ||
        !stbtt_InitFont(&font->info, font->file.data(),
                        stbtt_GetFontOffsetForIndex(font->file.data(), 0))) {
        delete font;
        return nullptr;
    }
    // The head table's unitsPerEm, big-endian at its offset 18.
    const unsigned char* head = font->info.data + font->info.head;
    const int unitsPerEm = (head[18] << 8) | head[19];
    font->scale = static_cast<float>(pointSize) / unitsPerEm;
    int ascender, descender, lineGap;
    stbtt_GetFontVMetrics(&font->info, &ascender, &descender, &lineGap);
    const int64_t scale = FixedDivide(static_cast<int64_t>(pointSize) * 64, unitsPerEm);
    font->ascent = Ceiling(FixedMultiply(ascender, scale));
    const int descent = Ceiling(FixedMultiply(descender, scale));
    font->height = font->ascent - descent + 1;
    font->lineSkip = Ceiling(FixedMultiply(ascender - descender + lineGap, scale));
    return font;
}

void TTF_CloseFont(TTF_Font* font)
{
    delete font;
}

int TTF_FontLineSkip(const TTF_Font* font)
{
    return font->lineSkip;
}

// One Latin-1 character (the overlay renders them one at a time), white, with its coverage in
// alpha, in a 32-bit ARGB surface as SDL_ttf makes it.
SDL_Surface* TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color colour)
{
    const int codepoint = static_cast<unsigned char>(text[0]);
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&font->info, codepoint, &advance, &bearing);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&font->info, codepoint, font->scale, font->scale, &x0, &y0, &x1,
                                &y1);
    const int glyphAdvance = static_cast<int>(std::lround(advance * font->scale));
    const int minX = std::min(0, x0);
    const int maxX = std::max(glyphAdvance, x1);
    const int width = maxX - minX;
    const int height = std::max(font->ascent + std::max(0, y1), font->height);
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0xFF000000);
    if (surface == nullptr)
        return nullptr;
    const Uint32 pixel = (static_cast<Uint32>(colour.r) << 16) |
                         (static_cast<Uint32>(colour.g) << 8) | colour.b;
    Uint32* pixels = static_cast<Uint32*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    for (int i = 0; i < pitch * height; ++i)
        pixels[i] = pixel;
    const int glyphWidth = x1 - x0;
    const int glyphHeight = y1 - y0;
    if (glyphWidth > 0 && glyphHeight > 0) {
        std::vector<unsigned char> coverage(static_cast<size_t>(glyphWidth) * glyphHeight);
        stbtt_MakeCodepointBitmap(&font->info, coverage.data(), glyphWidth, glyphHeight, glyphWidth,
                                  font->scale, font->scale, codepoint);
        const int left = x0 - minX;
        const int top = font->ascent + y0;
        for (int row = 0; row < glyphHeight; ++row) {
            if (top + row < 0 || top + row >= height)
                continue;
            for (int column = 0; column < glyphWidth && left + column < width; ++column) {
                pixels[(top + row) * pitch + left + column] |=
                    static_cast<Uint32>(coverage[row * glyphWidth + column]) << 24;
            }
        }
    }
    return surface;
}

}  // extern "C"
