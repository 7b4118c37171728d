/*
 * Renders each printable ASCII character once, keeps its coverage in memory, and composes pictures
 * from those stored glyphs. The font is needed only during construction; drawing then works on
 * plain arrays without SDL.
 */
#include "ReadOutPicture.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

ReadOutPicture::ReadOutPicture(const std::string& fontFile, int points)
{
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error("ReadOutPicture: no SDL_ttf");
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), points);
    if (font == nullptr)
        throw std::runtime_error("ReadOutPicture: cannot open " + fontFile);
    lineSkip = TTF_FontLineSkip(font);
    const SDL_Color white = {255, 255, 255, 0};
    // Code 32 lands at index 0, so 'A' (65) is glyph 33; Draw relies on this order without gaps.
    for (int code = 32; code < 127; ++code) {
        const char text[2] = {static_cast<char>(code), '\0'};
        SDL_Surface* rendered = TTF_RenderText_Blended(font, text, white);
        if (rendered == nullptr)
            throw std::runtime_error("ReadOutPicture: cannot render a character");
        // Blended onto black as a glyph texture is made: the colour is the coverage.
        SDL_Surface* onBlack = SDL_CreateRGBSurface(0, rendered->w, rendered->h, 32, 0x00FF0000,
                                                    0x0000FF00, 0x000000FF, 0xFF000000);
        // The blit weighs white by the glyph's alpha over the zeroed surface, so an alpha of 128
        // leaves about 128 in each colour.
        SDL_UpperBlit(rendered, nullptr, onBlack, nullptr);
        Glyph glyph;
        glyph.width = onBlack->w;
        glyph.height = onBlack->h;
        for (int y = 0; y < glyph.height; ++y) {
            // Rows are pitch bytes apart, which can be more than width * 4, so the offset is added
            // to a byte pointer before the cast.
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(onBlack->pixels) +
                                                                y * onBlack->pitch);
            for (int x = 0; x < glyph.width; ++x)
                glyph.coverage.push_back(static_cast<unsigned char>((row[x] >> 16) & 0xFF));
        }
        glyphs.push_back(glyph);
        SDL_FreeSurface(onBlack);
        SDL_FreeSurface(rendered);
    }
    TTF_CloseFont(font);
}

Image ReadOutPicture::Draw(const std::string& text, int width, int height, int left, int top) const
{
    Image picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    // Every fourth byte is alpha, made opaque here; the text changes only the colours.
    for (size_t i = 3; i < picture.pixels.size(); i += 4)
        picture.pixels[i] = 255;
    int penX = left;
    int penY = top;
    for (char character : text) {
        if (character == '\n') {
            penX = left;
            penY += lineSkip;
            continue;
        }
        // Through unsigned char, a byte above 127 cannot turn negative where char is signed.
        const int code = static_cast<unsigned char>(character);
        // Keeps the glyph index in range; a skipped character does not move the pen.
        if (code < 32 || code > 126)
            continue;
        const Glyph& glyph = glyphs[code - 32];
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const int px = penX + x;
                const int py = penY + y;
                // Clips pixel by pixel, so text may run over any edge.
                if (px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                uint8_t* pixel = &picture.pixels[(static_cast<size_t>(py) * width + px) * 4];
                // Overlapping glyphs add up to full white at most: 200 + 100 gives 255, where a
                // byte would wrap to 44.
                const int value = std::min(255, pixel[0] + glyph.coverage[y * glyph.width + x]);
                pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(value);
            }
        }
        penX += glyph.width;
    }
    return picture;
}
