// SDL_image's IMG_Load for the textures, decoded in WebAssembly: the browser's SDL decodes
// through a 2D canvas, which premultiplies and rounds. The surfaces are laid out as SDL_image
// lays out a truecolor PNG or JPEG: 24 bits for RGB, 32 for RGBA, red in the first byte. A grey
// or paletted PNG comes as SDL_image gives it, 8 bits a pixel, which the texture refuses.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct ImageFreer {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// A PNG's colour type (byte 25 of the file): 0 grey, 3 paletted.
bool EightBitPng(const std::vector<unsigned char>& file)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return file.size() > 25 && std::memcmp(file.data(), signature, 8) == 0 &&
           (file[25] == 0 || file[25] == 3);
}

}  // namespace

extern "C" SDL_Surface* IMG_Load(const char* name)
{
    std::ifstream stream(name, std::ios::binary);
    if (!stream)
        return nullptr;
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(stream)),
                                          std::istreambuf_iterator<char>());
    int width, height, channels;
    if (!stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height,
                               &channels))
        return nullptr;
    if (EightBitPng(file))
        return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    const int components = channels == 2 || channels == 4 ? 4 : 3;
    std::unique_ptr<stbi_uc, ImageFreer> pixels(stbi_load_from_memory(
        file.data(), static_cast<int>(file.size()), &width, &height, &channels, components));
    if (!pixels)
        return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8 * components, 0x000000FF, 0x0000FF00,
                             0x00FF0000, components == 4 ? 0xFF000000 : 0);
    if (surface == nullptr)
        return nullptr;
    const size_t rowBytes = static_cast<size_t>(width) * components;
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + row * surface->pitch,
                    pixels.get() + row * rowBytes, rowBytes);
    return surface;
}
