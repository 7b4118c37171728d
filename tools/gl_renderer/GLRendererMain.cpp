// gl_renderer: the OpenGL implementation that a program started with this environment draws on,
// as "RENDERER | VERSION" from its GL_RENDERER and GL_VERSION: "llvmpipe (LLVM 15.0.6, 256 bits)
// | 4.5 (Compatibility Profile) Mesa 22.3.6". Needs a display; the test command names each run's
// renderer with it and checks that it is the one asked for.
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(16, 16, 0, SDL_OPENGL) == nullptr) {
        std::fprintf(stderr, "gl_renderer: no OpenGL window: %s\n", SDL_GetError());
        return 1;
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    std::printf("%s | %s\n", renderer ? reinterpret_cast<const char*>(renderer) : "(none)",
                version ? reinterpret_cast<const char*>(version) : "(none)");
    SDL_Quit();
    return 0;
}
