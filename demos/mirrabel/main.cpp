// Deferred shading of a brick room with a statue: geometry buffer, ambient occlusion, light
// volumes and a depth-of-field composite.
#include "Composite.h"
#include "Controls.h"
#include "FpsCounter.h"
#include "FreeLookCamera.h"
#include "GeometryPass.h"
#include "LightPasses.h"
#include "Resources.h"
#include "Settings.h"
#include "SettingsPanel.h"
#include "Skeleton.h"

static int RunMirrabel()
{
    const int width = 1280;
    const int height = 800;
    bool quit = false;
    Settings settings;
    FreeLookCamera camera(width, height);

    FpsCounter fps(5, 0);
    // Opening the window creates the OpenGL context, so it comes before the first gl call and
    // before the programs, textures, targets and meshes are built.
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Mirrabel by Zabrin", width, height, false,
         {{SDL_GL_DEPTH_SIZE, 24}, {SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_SWAP_CONTROL, 0},
          {SDL_GL_ACCELERATED_VISUAL, 1}}});

    // Where blending is enabled, sources add to what is already there, so overlapping lights sum.
    glBlendFunc(GL_ONE, GL_ONE);

    Programs programs(width, height, FreeLookCamera::zFar);
    Textures textures;
    Targets targets(width, height);
    Meshes meshes;
    const Resources resources{programs, textures, targets, meshes, width, height};
    // A pixel of the panel's drags moves a subject as far as its held key does in a 10 ms frame.
    const skeleton::SettingTable table = MakeSettingTable(settings, camera.Step(10));
    skeleton::SettingsPanel panel("Mirrabel", table);

    float view[16];
    fps.Reset();
    fps.Start();
    while (!quit) {
        skeleton::DrainAllEvents(
            quit, screen, panel,
            [&](const SDL_Event& event) {
                camera.FollowFullScreen((screen->flags & SDL_FULLSCREEN) != 0);
                // The camera gets each event first; only key presses it does not take reach the
                // table.
                if (!camera.HandleEvent(event) && event.type == SDL_KEYDOWN)
                    table.PressKey(event.key.keysym.sym);
            },
            skeleton::FullScreenToggle::VideoMode);
        // Follows the event drain, so a panel opened or closed in this frame counts at once.
        camera.PauseMouseLook(panel.IsOpen());
        camera.RecentrePointer();
        // While the panel takes typed text, held keys neither move the camera nor edit a subject.
        if (!panel.Typing()) {
            const Uint8* keys = SDL_GetKeyState(nullptr);
            camera.PollMovement(keys, fps.GetFrameInterval());
            PollHeldEdits(keys, camera.Step(fps.GetFrameInterval()), settings);
        }
        // The movement above used the interval as it stood before this update; the lights use the
        // new one.
        fps.Update();
        UpdateLights(settings, fps.GetFrameInterval());

        // Built after all camera input of the frame; the directional pass is also handed the
        // matrix itself.
        camera.UpdateView(view);
        camera.LoadView(view);
        DrawGeometry(settings, resources);
        DrawOcclusion(settings, resources);
        BeginLighting(resources);
        DrawAmbient(settings, resources);
        DrawDirectional(settings, resources, view);
        DrawLightVolumes(settings, resources);
        Compose(settings, resources);
        // Comes after the composite, so the panel lies over the finished picture.
        panel.Draw();
        skeleton::SwapBuffers();
    }
    return 0;
}

int main(int, char**)
{
    return skeleton::Run(RunMirrabel);
}
