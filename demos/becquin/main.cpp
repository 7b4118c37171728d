// A water surface in a parallax-mapped room, with refraction and reflection rendered every frame.
#include "FpsCounter.h"
#include "Skeleton.h"
#include "VertexBuffer.h"

static int RunBecquin()
{
    const int width = 1280;
    const int height = 800;
    bool quit = false;

    FpsCounter fps(5, 0);
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Becquin by Zabrin", width, height, true, skeleton::colour555Attributes});

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);

    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad, true);
    skeleton::SetPerspective(45.0, width, height, 0.1, 100.0);

    fps.Reset();
    fps.Start();
    SDL_Event event;
    while (!quit) {
        while (SDL_PollEvent(&event))
            skeleton::HandleCommonEvent(event, quit, screen);
        fps.Update();

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
    return 0;
}

int main(int, char**)
{
    return skeleton::Run(RunBecquin);
}
