#pragma once

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <string>

// One single-level GL_TEXTURE_2D texture. Every constructor but the default one leaves the
// new texture bound on the active unit; the Load operations fill whatever is bound there.
class Texture {
public:
    Texture();
    explicit Texture(const std::string& filename);
    explicit Texture(SDL_Surface* surface);
    Texture(GLint internalFormat, int width, int height, const float* data);
    Texture(GLint internalFormat, int width, int height, const unsigned char* data);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Bind() { glBindTexture(GL_TEXTURE_2D, id); }
    // Magnification and minification alike; leaves the texture bound.
    void SetFilter(GLint filter);

    // Prints "Loading <file>" first. PNG, JPEG or anything SDL_image reads, 24 or 32 bits. The
    // file is found through DataFolders.
    void Load(const std::string& filename);
    // Linear filtering; the surface stays the caller's and is not changed.
    void Load(SDL_Surface* surface);
    // Nearest filtering.
    void Load(GLint internalFormat, int width, int height, const float* data);
    // Linear filtering; GL_RGB8 or GL_RGBA8 only.
    void Load(GLint internalFormat, int width, int height, const unsigned char* data);

    GLuint GetId() const { return id; }

private:
    static void SetBoundFilter(GLint filter);

    GLuint id;
};
