/*
 * Moves 8-bit RGBA pixels between memory and PNG files through libpng's simplified png_image
 * interface. Both directions open the file first and throw on failure, with libpng's own message
 * when coding fails; the file closes itself on every way out.
 */
#include "Png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {
struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Frees what libpng holds for the image, on every way out.
struct ImageFreer {
    void operator()(png_image* image) const { png_image_free(image); }
};
using HeldImage = std::unique_ptr<png_image, ImageFreer>;

png_image Described(int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return image;
}
}  // namespace

void WritePng(const std::string& path, const Image& image)
{
    File file(fopen(path.c_str(), "wb"));
    if (!file)
        throw std::runtime_error("cannot write " + path);
    png_image png = Described(image.width, image.height);
    // The stride for 8-bit RGBA is four per pixel: 400 for a row of 100.
    if (!png_image_write_to_stdio(&png, file.get(), 0, image.pixels.data(), image.width * 4, nullptr))
        throw std::runtime_error("cannot encode " + path + ": " + png.message);
    // Buffered bytes may fail to reach the file only now, and FileCloser ignores what fclose
    // returns.
    if (fflush(file.get()) != 0)
        throw std::runtime_error("cannot write " + path);
}

Image ReadPng(const std::string& path)
{
    File file(fopen(path.c_str(), "rb"));
    if (!file)
        throw std::runtime_error("cannot read " + path);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    const HeldImage held(&png);
    if (!png_image_begin_read_from_stdio(&png, file.get()))
        throw std::runtime_error("cannot decode " + path + ": " + png.message);
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), image.width * 4, nullptr))
        throw std::runtime_error("cannot decode " + path + ": " + png.message);
    return image;
}
