/*
 * Owns one GL texture name and fills it from an image file, an SDL surface or a raw pixel array.
 * The loading constructors create the name, bind it and call the matching Load; the file version
 * decodes into a surface and passes that on. Load does not bind, so a caller using it directly
 * must call Bind first or it overwrites whatever texture is bound. Each path sets the filter and
 * then uploads level 0.
 */
#include "Texture.h"

#include "DataFolders.h"

#include <SDL/SDL_image.h>

#include <iostream>
#include <stdexcept>

Texture::Texture() : id(0)
{
    glGenTextures(1, &id);
}

// Once the delegated default constructor has finished, the object counts as constructed, so the
// destructor still deletes the name if Load throws.
Texture::Texture(const std::string& filename) : Texture()
{
    Bind();
    Load(filename);
}

Texture::Texture(SDL_Surface* surface) : Texture()
{
    Bind();
    Load(surface);
}

Texture::Texture(GLint internalFormat, int width, int height, const float* data) : Texture()
{
    Bind();
    Load(internalFormat, width, height, data);
}

Texture::Texture(GLint internalFormat, int width, int height, const unsigned char* data)
    : Texture()
{
    Bind();
    Load(internalFormat, width, height, data);
}

Texture::~Texture()
{
    glDeleteTextures(1, &id);
}

void Texture::SetBoundFilter(GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The default minification filter expects mipmaps; with level 0 alone the texture would be
    // incomplete, so a filter without mipmaps has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

void Texture::SetFilter(GLint filter)
{
    Bind();
    SetBoundFilter(filter);
}

void Texture::Load(const std::string& filename)
{
    std::cout << "Loading " << filename << std::endl;
    const DataFile found = DataFolders::Find(filename);
    SDL_Surface* surface = IMG_Load(found.path.c_str());
    if (surface == nullptr)
        throw std::invalid_argument("Texture::Load - loading error" + found.notFound);
    // The surface from IMG_Load is owned here and is freed whether the upload succeeds or rejects
    // the format.
    try {
        Load(surface);
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
    SDL_FreeSurface(surface);
}

void Texture::Load(SDL_Surface* surface)
{
    SetBoundFilter(GL_LINEAR);

    const SDL_PixelFormat* format = surface->format;
    // Red in the first byte of each pixel means RGB order in memory; otherwise BGR.
    const bool redFirst = format->Rmask == 0x000000FF;
    GLint internalFormat;
    GLenum pixelFormat;
    // The depth decides the channel count and the mask the order: the 32-bit surfaces made by Text
    // have red mask 0x00FF0000 and go up as GL_BGRA. Palette images, at 8 bits, are refused.
    if (format->BitsPerPixel == 32) {
        internalFormat = GL_RGBA8;
        pixelFormat = redFirst ? GL_RGBA : GL_BGRA;
    } else if (format->BitsPerPixel == 24) {
        internalFormat = GL_RGB8;
        pixelFormat = redFirst ? GL_RGB : GL_BGR;
    } else {
        throw std::invalid_argument("Texture::Load - Not a truecolor image");
    }

    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, surface->w, surface->h, 0, pixelFormat,
                 GL_UNSIGNED_BYTE, surface->pixels);
}

void Texture::Load(GLint internalFormat, int width, int height, const float* data)
{
    SetBoundFilter(GL_NEAREST);

    GLenum pixelFormat;
    // Picks the layout of data from the storage format, which fixes how many floats a pixel takes:
    // 3 for GL_RGB16F_ARB, 1 for a depth format. The plain numbers 1 to 4 are OpenGL's old
    // component counts.
    switch (internalFormat) {
    case GL_RGB16F_ARB:
    case GL_RGB32F_ARB:
        pixelFormat = GL_RGB;
        break;
    case GL_RGBA16F_ARB:
    case GL_RGBA32F_ARB:
        pixelFormat = GL_RGBA;
        break;
    case GL_RGBA8:
    case GL_RGBA:
    case 4:
        pixelFormat = GL_RGBA;
        break;
    case GL_RGB8:
    case GL_RGB:
    case 3:
        pixelFormat = GL_RGB;
        break;
    case GL_LUMINANCE8_ALPHA8:
    case GL_LUMINANCE_ALPHA:
    case 2:
        pixelFormat = GL_LUMINANCE_ALPHA;
        break;
    case GL_LUMINANCE8:
    case GL_LUMINANCE:
    case 1:
        pixelFormat = GL_LUMINANCE;
        break;
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32:
        pixelFormat = GL_DEPTH_COMPONENT;
        break;
    default:
        throw std::invalid_argument("Texture::Load - Unknown internal format");
    }

    // With no pixel unpack buffer bound, a null data allocates the storage and leaves its contents
    // undefined, as suits a render target.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_FLOAT, data);
}

void Texture::Load(GLint internalFormat, int width, int height, const unsigned char* data)
{
    SetBoundFilter(GL_LINEAR);

    GLenum pixelFormat;
    if (internalFormat == GL_RGB8)
        pixelFormat = GL_RGB;
    else if (internalFormat == GL_RGBA8)
        pixelFormat = GL_RGBA;
    else
        throw std::invalid_argument("Texture::Load - Unknown internal format");

    // Rows are read at the current unpack alignment, 4 bytes by default, so a GL_RGB8 row of 3
    // pixels must occupy 12 bytes, not 9.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat,
                 GL_UNSIGNED_BYTE, data);
}
