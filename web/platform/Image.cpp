// SDL_image's IMG_Load for the textures, decoded in WebAssembly: the browser's SDL decodes
// through a 2D canvas, which premultiplies and rounds. The surfaces are laid out as SDL_image
// 1.2 lays them out. A PNG (stb_image, lossless as libpng) comes as 24 bits for RGB and 32 for
// RGBA, red in the first byte; a grey or paletted PNG as 8 bits a pixel, which the texture
// refuses. A JPEG is decoded by libjpeg-turbo as SDL_image has it decode: RGB out, 24 bits, red
// first, the library's default (accurate integer) transform and smooth upsampling; a CMYK one as
// 32 raw bits.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <stb_image.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

struct ImageFreer {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceFreer>;

const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const unsigned char jpegSignature[2] = {0xFF, 0xD8};

bool StartsWith(const std::vector<unsigned char>& file, const unsigned char* signature,
                size_t length)
{
    return file.size() >= length && std::memcmp(file.data(), signature, length) == 0;
}

SDL_Surface* DecodePng(const std::vector<unsigned char>& file)
{
    int width, height, channels;
    if (!stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height,
                               &channels))
        return nullptr;
    // The colour type, byte 25 of the file: 0 grey, 3 paletted.
    if (file.size() > 25 && (file[25] == 0 || file[25] == 3))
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

struct JpegError {};

// libjpeg's failures end its call by this exception, in place of its exit.
void ThrowJpegError(j_common_ptr)
{
    throw JpegError();
}

void SayNothing(j_common_ptr)
{
}

SDL_Surface* DecodeJpeg(const std::vector<unsigned char>& file)
{
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = ThrowJpegError;
    errors.output_message = SayNothing;
    jpeg_create_decompress(&decoder);
    SurfacePointer surface;
    try {
        jpeg_mem_src(&decoder, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&decoder, TRUE);
        const bool cmyk = decoder.num_components == 4;
        decoder.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        decoder.quantize_colors = FALSE;
        jpeg_calc_output_dimensions(&decoder);
        const int width = static_cast<int>(decoder.output_width);
        const int height = static_cast<int>(decoder.output_height);
        if (cmyk)
            surface.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000,
                                               0x0000FF00, 0x000000FF, 0xFF000000));
        else
            surface.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x0000FF,
                                               0x00FF00, 0xFF0000, 0));
        if (!surface) {
            jpeg_destroy_decompress(&decoder);
            return nullptr;
        }
        jpeg_start_decompress(&decoder);
        while (decoder.output_scanline < decoder.output_height) {
            JSAMPROW row = static_cast<Uint8*>(surface->pixels) +
                           decoder.output_scanline * surface->pitch;
            jpeg_read_scanlines(&decoder, &row, 1);
        }
        jpeg_finish_decompress(&decoder);
    } catch (const JpegError&) {
        jpeg_destroy_decompress(&decoder);
        return nullptr;
    }
    jpeg_destroy_decompress(&decoder);
    return surface.release();
}

}  // namespace

extern "C" SDL_Surface* IMG_Load(const char* name)
{
    std::ifstream stream(name, std::ios::binary);
    if (!stream)
        return nullptr;
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(stream)),
                                          std::istreambuf_iterator<char>());
    if (StartsWith(file, pngSignature, sizeof pngSignature))
        return DecodePng(file);
    if (StartsWith(file, jpegSignature, sizeof jpegSignature))
        return DecodeJpeg(file);
    return nullptr;
}
