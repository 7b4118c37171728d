// What the textures and the glyphs of the framework are made of, printed as a line per image or
// glyph: its size, its layout and a hash of its bytes. Built natively it reads them through
// SDL_image and SDL_ttf, as the desktop does; built for the browser, through web/platform/
// (libjpeg-turbo, stb_image, FreeType and the software surfaces). platform_test.py compares the
// two. A glyph is taken as the text overlay makes its texture: rendered, then blended onto a
// zero-filled 32-bit surface.
//   platform_check FONT POINTS IMAGE...
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_ttf.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace {

uint64_t Hash(const SDL_Surface* surface)
{
    uint64_t hash = 14695981039346656037ull;
    const int rowBytes = surface->w * surface->format->BytesPerPixel;
    for (int row = 0; row < surface->h; ++row) {
        const unsigned char* pixels = static_cast<const unsigned char*>(surface->pixels) +
                                      row * surface->pitch;
        for (int i = 0; i < rowBytes; ++i)
            hash = (hash ^ pixels[i]) * 1099511628211ull;
    }
    return hash;
}

void Print(const char* what, const SDL_Surface* surface)
{
    std::printf("%s %dx%d %d bits red mask %08x hash %016llx\n", what, surface->w, surface->h,
                surface->format->BitsPerPixel, static_cast<unsigned>(surface->format->Rmask),
                static_cast<unsigned long long>(Hash(surface)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: platform_check FONT POINTS IMAGE...\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        SDL_Surface* image = IMG_Load(argv[i]);
        if (image == nullptr) {
            std::printf("%s not read\n", argv[i]);
            continue;
        }
        Print(argv[i], image);
        SDL_FreeSurface(image);
    }
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(argv[1], std::atoi(argv[2]));
    if (font == nullptr) {
        std::printf("%s not opened\n", argv[1]);
        return 1;
    }
    std::printf("line skip %d\n", TTF_FontLineSkip(font));
    const SDL_Color white = {255, 255, 255, 0};
    for (int code = 32; code < 127; ++code) {
        const char text[2] = {static_cast<char>(code), '\0'};
        SDL_Surface* glyph = TTF_RenderText_Blended(font, text, white);
        if (glyph == nullptr) {
            std::printf("glyph %d not rendered\n", code);
            continue;
        }
        SDL_Surface* texture = SDL_CreateRGBSurface(0, glyph->w, glyph->h, 32, 0x00FF0000,
                                                    0x0000FF00, 0x000000FF, 0xFF000000);
        SDL_UpperBlit(glyph, nullptr, texture, nullptr);
        char what[32];
        std::snprintf(what, sizeof what, "glyph %d", code);
        Print(what, texture);
        SDL_FreeSurface(texture);
        SDL_FreeSurface(glyph);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    return 0;
}
