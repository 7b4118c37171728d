// SDL_ttf's calls that the text overlay makes, on FreeType from the same font file, as SDL_ttf
// 2.0 makes them: the browser's SDL would draw the glyphs with a font of the browser's. FreeType
// (Debian's source of the desktop's version) hints and rasterises the glyphs as the desktop's
// does; what SDL_ttf adds is here: the font at 72 dots per inch, its ascent, height and line
// skip, and each one-character surface as wide as the glyph's box and advance together and as
// high as the font, white, the glyph's coverage in alpha, set at its bearing below the ascent.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

struct _TTF_Font {
    FT_Face face;
    int ascent;
    int height;
    int lineSkip;
};

namespace {

FT_Library library = nullptr;

// 26.6 fixed point to whole pixels, as SDL_ttf rounds.
int Floor(FT_Pos subpixels)
{
    return static_cast<int>((subpixels & -64) / 64);
}

int Ceiling(FT_Pos subpixels)
{
    return static_cast<int>(((subpixels + 63) & -64) / 64);
}

bool UnicodeCharacterMap(const FT_CharMap map)
{
    return (map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
           (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0;
}

}  // namespace

extern "C" {

int TTF_Init(void)
{
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return -1;
    }
    return 0;
}

void TTF_Quit(void)
{
    if (library != nullptr)
        FT_Done_FreeType(library);
    library = nullptr;
}

TTF_Font* TTF_OpenFont(const char* file, int pointSize)
{
    FT_Face face;
    if (library == nullptr || FT_New_Face(library, file, 0, &face) != 0)
        return nullptr;
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (UnicodeCharacterMap(face->charmaps[i])) {
            FT_Set_Charmap(face, face->charmaps[i]);
            break;
        }
    }
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, pointSize * 64, 0, 0) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    const FT_Fixed scale = face->size->metrics.y_scale;
    TTF_Font* font = new TTF_Font;
    font->face = face;
    font->ascent = Ceiling(FT_MulFix(face->ascender, scale));
    const int descent = Ceiling(FT_MulFix(face->descender, scale));
    font->height = font->ascent - descent + 1;
    font->lineSkip = Ceiling(FT_MulFix(face->height, scale));
    return font;
}

void TTF_CloseFont(TTF_Font* font)
{
    if (font == nullptr)
        return;
    FT_Done_Face(font->face);
    delete font;
}

int TTF_FontLineSkip(const TTF_Font* font)
{
    return font->lineSkip;
}

// One Latin-1 character (the overlay renders them one at a time) in a 32-bit ARGB surface.
SDL_Surface* TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color colour)
{
    FT_Face face = font->face;
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(text[0]));
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return nullptr;
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    const int glyphMinX = Floor(metrics.horiBearingX);
    const int glyphMaxX = glyphMinX + Ceiling(metrics.width);
    const int glyphMaxY = Floor(metrics.horiBearingY);
    const int glyphMinY = glyphMaxY - Ceiling(metrics.height);
    const int advance = Ceiling(metrics.horiAdvance);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    const FT_Bitmap& coverage = face->glyph->bitmap;

    const int minX = std::min(0, glyphMinX);
    const int maxX = std::max(0, std::max(advance, glyphMaxX));
    const int width = maxX - minX;
    const int height = std::max(font->ascent - std::min(0, glyphMinY), font->height);
    if (width == 0)
        return nullptr;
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

    // A glyph reaching left of the pen starts at the surface's left edge.
    const int left = (glyphMinX < 0 ? -glyphMinX : 0) + glyphMinX;
    const int top = font->ascent - glyphMaxY;
    const int columns = std::min(static_cast<int>(coverage.width), glyphMaxX - glyphMinX);
    for (int row = 0; row < static_cast<int>(coverage.rows); ++row) {
        if (top + row < 0 || top + row >= height)
            continue;
        const unsigned char* source = coverage.buffer + coverage.pitch * row;
        for (int column = 0; column < columns && left + column < pitch; ++column) {
            pixels[(top + row) * pitch + left + column] |=
                static_cast<Uint32>(source[column]) << 24;
        }
    }
    return surface;
}

}  // extern "C"
