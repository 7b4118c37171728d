// A high-dynamic-range light probe with high-pass bloom and tone mapping by exposure, bloom factor and gamma.
#include "FpsCounter.h"
#include "HdrFile.h"
#include "Skeleton.h"
#include "VertexBuffer.h"

static int RunOrsinek()
{
    bool quit = false;

    FpsCounter fps(5, 100);
    // The window takes the light probe's size.
    HdrFile probe;
    probe.Load("data/probes/velmora_probe.hdr");
    const int width = probe.GetWidth();
    const int height = probe.GetHeight();
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Orsinek by Zabrin", width, height, true, {{SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_SWAP_CONTROL, 0}}});

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE);

    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);

    fps.Reset();
    fps.Start();
    while (!quit) {
        skeleton::DrainEvents(quit, screen);
        fps.Update();

        // Every pass is full-screen.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
    return 0;
}

int main(int, char**)
{
    return skeleton::Run(RunOrsinek);
}
