/*
 * Sets the OpenGL video mode, picks the shared events out of the queue and prepares what
 * full-screen passes draw with: a quad, blur uniforms and matrices. A failed video mode travels as
 * a Failure exception, which RunReportingExceptions turns into a message and an exit status. The
 * matrix functions work on OpenGL's current matrix stacks, so BeginFullScreenPasses and
 * EndFullScreenPasses must be called in pairs.
 */
#include "Skeleton.h"

#include "ShaderProgram.h"
#include "VertexBuffer.h"

#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

// The parts of the skeleton that the desktop and the browser share; the window, the loop's events
// and the swap are each platform's own (Skeleton.cpp on the desktop, web/platform/ in the browser).
namespace skeleton {

const GLAttributes colour555Attributes = {
    {SDL_GL_RED_SIZE, 5},    {SDL_GL_GREEN_SIZE, 5},   {SDL_GL_BLUE_SIZE, 5},
    {SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_SWAP_CONTROL, 0},
};

bool HandleCommonEvent(const SDL_Event& event, bool& quit, SDL_Surface*& screen,
                       FullScreenToggle toggle)
{
    if (event.type == SDL_QUIT) {
        quit = true;
        return true;
    }
    // The type is tested first because event.key holds meaningful data only for key events. A
    // shared key's release returns false and goes on to the program.
    return event.type == SDL_KEYDOWN && HandleSharedKey(event.key.keysym.sym, quit, screen, toggle);
}

SDL_Surface* SetVideoMode(const WindowSettings& settings)
{
    const int bpp = settings.useDisplayDepth ? DisplayBitsPerPixel() : 0;

    // SDL applies these when it creates the context, so they must be set before SDL_SetVideoMode.
    for (const auto& attribute : settings.attributes)
        SDL_GL_SetAttribute(attribute.first, attribute.second);

    SDL_Surface* screen = SDL_SetVideoMode(settings.width, settings.height, bpp, SDL_OPENGL);
    if (screen == nullptr)
        throw Failure(std::string("Video mode set failed: ") + SDL_GetError());
    return screen;
}

int RunReportingExceptions(int (*entry)())
{
    try {
        return entry();
    } catch (const std::exception& error) {
        // After the progress lines printed before it.
        std::cout << std::flush;
        std::cerr << error.what() << std::endl;
        const auto* failure = dynamic_cast<const Failure*>(&error);
        return failure != nullptr ? failure->Status() : -1;
    }
}

void SetGaussianBlur(ShaderProgram& blur, float texels)
{
    const int taps = 9;
    const GLfloat weights[taps] = {0.0677841f, 0.0954044f, 0.121786f, 0.140999f, 0.148054f,
                                   0.140999f,  0.121786f,  0.0954044f, 0.0677841f};
    GLfloat offsets[taps];
    // taps / 2 is the integer 4, so the middle tap has offset 0; with 512 texels the first is -4 /
    // 512 = -0.0078125.
    for (int i = 0; i < taps; ++i)
        offsets[i] = static_cast<GLfloat>(i - taps / 2) / texels;
    blur.SetUniform1fv("Weights", taps, weights);
    blur.SetUniform1fv("Offsets", taps, offsets);
}

void BuildFullScreenQuad(VertexBuffer& quad, bool withNormals)
{
    static const GLfloat positions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    static const GLfloat normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    static const GLfloat texCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Both triangles share the diagonal from corner 0 to corner 2.
    static const GLuint indices[] = {0, 1, 2, 0, 2, 3};
    quad.SetVertices(4, positions, GL_STATIC_DRAW);
    if (withNormals)
        quad.SetNormals(4, normals, GL_STATIC_DRAW);
    quad.SetTexCoords(4, texCoords, GL_STATIC_DRAW);
    quad.SetIndices(6, indices, GL_STATIC_DRAW);
}

void SetPerspective(double fieldOfView, int width, int height, double zNear, double zFar)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The cast keeps the fraction: 640 by 480 gives 1.333, where integer division would give 1.
    // The height must not be 0.
    gluPerspective(fieldOfView, static_cast<double>(width) / height, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
}

void BeginFullScreenPasses()
{
    // The modelview matrix is overwritten without being saved; only the projection comes back
    // afterwards.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
}

void EndFullScreenPasses()
{
    // glPopMatrix acts on the selected stack, so the projection is selected again first.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace skeleton
