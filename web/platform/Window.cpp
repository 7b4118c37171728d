// The browser's side of the skeleton: the WebGL 2 canvas in place of the window, a loop that
// yields to the browser at each swap, and full screen through the browser's full-screen API.
#include "Skeleton.h"

#include "Platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

namespace skeleton {

namespace {

const char* const canvas = "#canvas";

// Until the browser's next display frame, so that a frame of the loop is one frame on the screen.
EM_ASYNC_JS(void, WaitForDisplayFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

bool FullScreen()
{
    EmscriptenFullscreenChangeEvent state;
    return emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS &&
           state.isFullscreen;
}

void ToggleFullScreen()
{
    if (FullScreen()) {
        emscripten_exit_fullscreen();
        return;
    }
    // The picture keeps its size in pixels and its shape, scaled to the screen.
    EmscriptenFullscreenStrategy strategy{};
    strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_ASPECT;
    strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
    strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
    emscripten_request_fullscreen_strategy(canvas, EM_FALSE, &strategy);
}

// A browser grants full screen only inside the handler of an input event, and the loop reads
// its events later: F1 asks from the key's own handler, the loop leaves it alone.
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* key, void*)
{
    if (std::strcmp(key->key, "F1") == 0 && !key->repeat)
        ToggleFullScreen();
    return EM_FALSE;
}

}  // namespace

void ChooseVideoDriver()
{
}

bool QuitSignalled()
{
    return false;
}

SDL_Surface* OpenWindow(const WindowSettings& settings)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        throw Failure(std::string("Video initialization failed: ") + SDL_GetError());
    web_platform::DistinguishKeypadEnter();

    // The canvas takes the program's own size.
    SDL_Surface* screen = SetVideoMode(settings);
    web_platform::RestPointerInTheMiddle();
    SDL_WM_SetCaption(settings.caption, nullptr);

    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context == 0)
        throw Failure("WebGL 2 is not supported");
    // The HDR targets are 16-bit float framebuffers.
    if (!emscripten_webgl_enable_extension(context, "EXT_color_buffer_float"))
        throw Failure("EXT_color_buffer_float is not supported");
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKeyDown);
    return screen;
}

void SwapBuffers()
{
    SDL_GL_SwapBuffers();
    WaitForDisplayFrame();
}

int DisplayBitsPerPixel()
{
    // The browser's SDL leaves SDL_GetVideoInfo's pixel format unset (an uninitialised pointer),
    // and a canvas has no depth to choose.
    return 0;
}

const SharedKeyList& SharedKeys()
{
    // As many lines as the desktop's: a panel opened at a bottom corner then stands where the
    // desktop's does, and the same gestures reach its controls.
    static const SharedKeyList keys = {{"F2", "this panel"},
                                       {"F1 / Escape", "full screen / leave it, pointer back"},
                                       {"Q", "quit"}};
    return keys;
}

bool HandleSharedKey(SDLKey key, bool& quit, SDL_Surface*&, FullScreenToggle)
{
    switch (key) {
    case SDLK_ESCAPE:
        // A page cannot close itself, and the browser's own Escape leaves full screen and the
        // pointer: here it does only that, and Q quits.
        if (FullScreen())
            emscripten_exit_fullscreen();
        emscripten_exit_pointerlock();
        return true;
    case SDLK_q:
        quit = true;
        return true;
    case SDLK_F1:
        return true;  // asked from the key's handler
    default:
        return false;
    }
}

int Run(int (*entry)())
{
    const int status = RunReportingExceptions(entry);
    // A main resumed after its loop's waits returns to nobody: the end is said here, and the page
    // shows it. (The browser's SDL has nothing to shut down; its SDL_Quit only says so.)
    emscripten_force_exit(status);
    return status;
}

}  // namespace skeleton
