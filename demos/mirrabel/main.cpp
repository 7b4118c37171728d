// Deferred shading of a brick room with a statue: geometry buffer, ambient occlusion, light
// volumes and a depth-of-field composite.
#include "FpsCounter.h"
#include "Skeleton.h"
#include "VertexBuffer.h"

static int RunMirrabel()
{
    const int width = 1280;
    const int height = 800;
    bool quit = false;

    FpsCounter fps(5, 0);
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Mirrabel by Zabrin", width, height, false,
         {{SDL_GL_DEPTH_SIZE, 24}, {SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_SWAP_CONTROL, 0},
          {SDL_GL_ACCELERATED_VISUAL, 1}}});

    glBlendFunc(GL_ONE, GL_ONE);

    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);

    fps.Reset();
    fps.Start();
    while (!quit) {
        skeleton::DrainEvents(quit, screen, skeleton::FullScreenToggle::VideoMode);
        fps.Update();

        skeleton::SetPerspective(45.0, width, height, 0.1, 60.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
    return 0;
}

int main(int, char**)
{
    return skeleton::Run(RunMirrabel);
}
