// SDL's software surfaces in WebAssembly memory, for the glyphs and the decoded images. The
// browser's SDL keeps its surfaces in 2D canvases, whose blits blend and round as the browser
// likes; these blit by SDL 1.2's own rule, so a glyph's texture is the desktop's. Only the calls
// the framework makes are here; the screen surface stays the browser SDL's own.
#include <SDL/SDL.h>

#include <cstdlib>
#include <new>

namespace {

void DescribeChannel(Uint32 mask, Uint8& shift, Uint8& loss)
{
    shift = 0;
    loss = 8;
    if (mask == 0)
        return;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        --loss;
    }
}

Uint32 ReadPixel(const Uint8* place, int bytesPerPixel)
{
    Uint32 pixel = 0;
    for (int i = 0; i < bytesPerPixel; ++i)
        pixel |= static_cast<Uint32>(place[i]) << (8 * i);
    return pixel;
}

void WritePixel(Uint8* place, int bytesPerPixel, Uint32 pixel)
{
    for (int i = 0; i < bytesPerPixel; ++i)
        place[i] = static_cast<Uint8>(pixel >> (8 * i));
}

Uint32 Channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss)
{
    const Uint32 value = (pixel & mask) >> shift;
    return loss == 0 ? value : value << loss;
}

Uint32 Packed(Uint32 value, Uint32 mask, Uint8 shift, Uint8 loss)
{
    return ((value >> loss) << shift) & mask;
}

}  // namespace

extern "C" {

SDL_Surface* SDL_CreateRGBSurface(Uint32, int width, int height, int depth, Uint32 Rmask,
                                  Uint32 Gmask, Uint32 Bmask, Uint32 Amask)
{
    if (width < 0 || height < 0 || (depth != 8 && depth != 24 && depth != 32))
        return nullptr;
    SDL_PixelFormat* format = new (std::nothrow) SDL_PixelFormat{};
    SDL_Surface* surface = new (std::nothrow) SDL_Surface{};
    if (format == nullptr || surface == nullptr) {
        delete format;
        delete surface;
        return nullptr;
    }
    format->BitsPerPixel = static_cast<Uint8>(depth);
    format->BytesPerPixel = static_cast<Uint8>(depth / 8);
    format->Rmask = Rmask;
    format->Gmask = Gmask;
    format->Bmask = Bmask;
    format->Amask = Amask;
    DescribeChannel(Rmask, format->Rshift, format->Rloss);
    DescribeChannel(Gmask, format->Gshift, format->Gloss);
    DescribeChannel(Bmask, format->Bshift, format->Bloss);
    DescribeChannel(Amask, format->Ashift, format->Aloss);
    format->refcount = 1;
    surface->format = format;
    surface->w = width;
    surface->h = height;
    // Rows padded to 4 bytes, as SDL 1.2 lays them out.
    surface->pitch = (width * format->BytesPerPixel + 3) & ~3;
    surface->pixels = calloc(static_cast<size_t>(surface->pitch) * height + 1, 1);
    surface->clip_rect = {0, 0, width, height};
    surface->refcount = 1;
    // SDL 1.2 blends a surface with an alpha channel by it.
    surface->flags = Amask != 0 ? SDL_SRCALPHA : 0;
    if (surface->pixels == nullptr) {
        delete format;
        delete surface;
        return nullptr;
    }
    return surface;
}

void SDL_FreeSurface(SDL_Surface* surface)
{
    if (surface == nullptr)
        return;
    free(surface->pixels);
    delete surface->format;
    delete surface;
}

// The whole source at the destination rectangle's corner, clipped to the destination; a source
// with per-pixel alpha is blended by SDL 1.2's rule (d + ((s - d) * alpha >> 8), the destination's
// alpha kept, alpha 255 copied and 0 skipped), one without is copied.
int SDL_UpperBlit(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination,
                  SDL_Rect* destinationRect)
{
    if (source == nullptr || destination == nullptr)
        return -1;
    const SDL_PixelFormat& from = *source->format;
    const SDL_PixelFormat& to = *destination->format;
    const SDL_Rect whole = {0, 0, source->w, source->h};
    const SDL_Rect part = sourceRect != nullptr ? *sourceRect : whole;
    const int left = destinationRect != nullptr ? destinationRect->x : 0;
    const int top = destinationRect != nullptr ? destinationRect->y : 0;
    const bool blend = (source->flags & SDL_SRCALPHA) != 0 && from.Amask != 0;
    for (int row = 0; row < part.h; ++row) {
        const int y = top + row;
        if (y < destination->clip_rect.y || y >= destination->clip_rect.y + destination->clip_rect.h)
            continue;
        for (int column = 0; column < part.w; ++column) {
            const int x = left + column;
            if (x < destination->clip_rect.x ||
                x >= destination->clip_rect.x + destination->clip_rect.w)
                continue;
            const Uint8* sourcePlace = static_cast<const Uint8*>(source->pixels) +
                                       (part.y + row) * source->pitch +
                                       (part.x + column) * from.BytesPerPixel;
            Uint8* destinationPlace = static_cast<Uint8*>(destination->pixels) +
                                      y * destination->pitch + x * to.BytesPerPixel;
            const Uint32 s = ReadPixel(sourcePlace, from.BytesPerPixel);
            const Uint32 d = ReadPixel(destinationPlace, to.BytesPerPixel);
            const Uint32 alpha = blend ? Channel(s, from.Amask, from.Ashift, from.Aloss) : 255;
            if (alpha == 0)
                continue;
            const Uint32 sourceChannels[3] = {Channel(s, from.Rmask, from.Rshift, from.Rloss),
                                              Channel(s, from.Gmask, from.Gshift, from.Gloss),
                                              Channel(s, from.Bmask, from.Bshift, from.Bloss)};
            const Uint32 destinationChannels[3] = {Channel(d, to.Rmask, to.Rshift, to.Rloss),
                                                   Channel(d, to.Gmask, to.Gshift, to.Gloss),
                                                   Channel(d, to.Bmask, to.Bshift, to.Bloss)};
            Uint32 result[3];
            for (int i = 0; i < 3; ++i) {
                const int sourceValue = static_cast<int>(sourceChannels[i]);
                const int destinationValue = static_cast<int>(destinationChannels[i]);
                result[i] = alpha == 255 ? sourceChannels[i]
                                         : static_cast<Uint32>(
                                               destinationValue +
                                               (((sourceValue - destinationValue) *
                                                 static_cast<int>(alpha)) >> 8));
            }
            const Uint32 blended = Packed(result[0], to.Rmask, to.Rshift, to.Rloss) |
                                   Packed(result[1], to.Gmask, to.Gshift, to.Gloss) |
                                   Packed(result[2], to.Bmask, to.Bshift, to.Bloss) |
                                   (d & to.Amask);
            WritePixel(destinationPlace, to.BytesPerPixel, blended);
        }
    }
    return 0;
}

}  // extern "C"
