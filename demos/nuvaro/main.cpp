// Toon shading of a head with an optional Sobel outline pass.
#include "FpsCounter.h"
#include "Skeleton.h"
#include "VertexBuffer.h"

static int RunNuvaro()
{
    const int width = 640;
    const int height = 480;
    bool quit = false;

    FpsCounter fps(5, 0);
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Nuvaro by Zabrin", width, height, true, skeleton::colour555Attributes});

    glClearColor(0.25f, 0.25f, 0.25f, 0.0f);
    glEnable(GL_DEPTH_TEST);

    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);
    skeleton::SetPerspective(45.0, width, height, 0.1, 10.0);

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
    return skeleton::Run(RunNuvaro);
}
