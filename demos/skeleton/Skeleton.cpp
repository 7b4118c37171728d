#include "Skeleton.h"

#include "VertexBuffer.h"

#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <malloc.h>

namespace skeleton {

const GLAttributes colour555Attributes = {
    {SDL_GL_RED_SIZE, 5},    {SDL_GL_GREEN_SIZE, 5},   {SDL_GL_BLUE_SIZE, 5},
    {SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_SWAP_CONTROL, 0},
};

void DrawOpenGLStraightToTheWindow()
{
    // The SDL 1.2 layer over SDL 2 (sdl12-compat) otherwise gives an OpenGL program a
    // framebuffer object of its own, copied to the window at each swap, and expects framebuffer
    // 0 to be bound through the entry points it hands out. Ours come from GLEW, so every pass
    // meant for the window would draw past it and the window would stay black. The classic
    // library ignores the setting; a user's own value is left as it is.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
}

SDL_Surface* OpenWindow(const WindowSettings& settings)
{
    DrawOpenGLStraightToTheWindow();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "Video initialization failed: %s\n", SDL_GetError());
        exit(-1);
    }
    atexit(SDL_Quit);

    int bpp = 0;
    if (settings.useDisplayDepth)
        bpp = SDL_GetVideoInfo()->vfmt->BitsPerPixel;

    for (const auto& attribute : settings.attributes)
        SDL_GL_SetAttribute(attribute.first, attribute.second);

    SDL_Surface* screen = SDL_SetVideoMode(settings.width, settings.height, bpp, SDL_OPENGL);
    if (screen == nullptr) {
        fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
        exit(-1);
    }
    SDL_WM_SetCaption(settings.caption, nullptr);

    GLenum result = glewInit();
    if (result != GLEW_OK) {
        std::cout << "GLEW error: " << glewGetErrorString(result) << std::flush;
        exit(-1);
    }
    if (!GLEW_VERSION_2_0) {
        std::cout << "OpenGL2 is not supported" << std::flush;
        exit(-1);
    }
    return screen;
}

static void ToggleVideoMode(SDL_Surface*& screen)
{
    // The mode the program asked for: an OpenGL window of its size, at the display's depth, full
    // screen or not. The surface's other flags are the library's own (the layer over SDL 2 adds
    // SDL_PREALLOC), and a size of 0 would make the layer's full screen the desktop's size.
    Uint32 flags = SDL_OPENGL | (screen->flags & SDL_FULLSCREEN);
    int width = screen->w;
    int height = screen->h;
    SDL_Surface* toggled = SDL_SetVideoMode(width, height, 0, flags ^ SDL_FULLSCREEN);
    if (toggled == nullptr)
        toggled = SDL_SetVideoMode(width, height, 0, flags);
    if (toggled == nullptr)
        exit(1);
    screen = toggled;
}

bool HandleCommonEvent(const SDL_Event& event, bool& quit, SDL_Surface*& screen,
                       FullScreenToggle toggle)
{
    if (event.type == SDL_QUIT) {
        quit = true;
        return true;
    }
    if (event.type != SDL_KEYDOWN)
        return false;
    switch (event.key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_q:
        quit = true;
        return true;
    case SDLK_F1:
        if (toggle == FullScreenToggle::VideoMode)
            ToggleVideoMode(screen);
        else
            SDL_WM_ToggleFullScreen(screen);
        return true;
    default:
        return false;
    }
}

void BuildFullScreenQuad(VertexBuffer& quad, bool withNormals)
{
    static const GLfloat positions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    static const GLfloat normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    static const GLfloat texCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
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
    gluPerspective(fieldOfView, static_cast<double>(width) / height, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
}

void BeginFullScreenPasses()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
}

void EndFullScreenPasses()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

int Run(int (*entry)())
{
    // The renderer frees and allocates blocks of several megabytes every frame. With glibc's
    // default thresholds each comes from a fresh mapping or a regrown heap, and every page of it
    // faults in again; kept in the heap, the same pages serve the next frame.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    int status;
    try {
        status = entry();
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << error.what() << std::endl;
        return -1;
    }
    SDL_Quit();
    return status;
}

}  // namespace skeleton
