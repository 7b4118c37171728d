#pragma once

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <utility>
#include <vector>

class VertexBuffer;

// The start-up, event handling, full-screen quad and shut-down that the six programs share.
namespace skeleton {

using GLAttributes = std::vector<std::pair<SDL_GLattr, int>>;

// Red, green and blue of 5 bits with double buffering and no wait for the retrace.
extern const GLAttributes colour555Attributes;

struct WindowSettings {
    const char* caption;
    int width;
    int height;
    // false: ask SDL for depth 0 (its current one) instead of reading the display's depth.
    bool useDisplayDepth;
    GLAttributes attributes;
};

// Whether the SDL 1.2 of that version is the classic library: the SDL 1.2 layer over SDL 2
// (sdl12-compat) numbers its versions from 1.2.50 on, above any release of the classic one.
bool ClassicLibrary(const SDL_version& version);

// Names SDL's video driver where the user has not: Wayland when there is a Wayland display
// and no X one, X11 otherwise. Call before SDL_Init.
void ChooseVideoDriver();

// Starts SDL video, opens the OpenGL window and checks for OpenGL 2.0. A failure prints
// its message and ends the process with status -1. From then on SIGINT and SIGTERM ask the
// program to quit (see QuitSignalled), and a lost X display ends it with one line.
SDL_Surface* OpenWindow(const WindowSettings& settings);

// Whether SIGINT or SIGTERM asked the program to quit. If it has not ended 2 s later, the
// process ends then.
bool QuitSignalled();

enum class FullScreenToggle {
    WindowManager,  // SDL_WM_ToggleFullScreen; ignored where unsupported
    VideoMode,      // set the video mode again with SDL_FULLSCREEN toggled
};

// Handles the events every program shares: the window's close request, Escape and q quit,
// F1 toggles full screen. Returns true when the event was one of them.
bool HandleCommonEvent(const SDL_Event& event, bool& quit, SDL_Surface*& screen,
                       FullScreenToggle toggle = FullScreenToggle::WindowManager);

// Drains the event queue to its end, also after a quit request: an event that
// takesFirst(const SDL_Event&) returns true for goes no further, the shared events go to
// HandleCommonEvent, every other event to onEvent(const SDL_Event&).
template <typename TakesFirst, typename OnEvent>
void DrainEventsOfferedFirst(bool& quit, SDL_Surface*& screen, TakesFirst takesFirst,
                             OnEvent onEvent, FullScreenToggle toggle)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!takesFirst(event) && !HandleCommonEvent(event, quit, screen, toggle))
            onEvent(event);
    }
    if (QuitSignalled())
        quit = true;
}

// As DrainEventsOfferedFirst, with every event offered to the shared ones first.
template <typename OnEvent>
void DrainAllEvents(bool& quit, SDL_Surface*& screen, OnEvent onEvent,
                    FullScreenToggle toggle = FullScreenToggle::WindowManager)
{
    DrainEventsOfferedFirst(
        quit, screen, [](const SDL_Event&) { return false; }, onEvent, toggle);
}

// As DrainAllEvents, with only the other key presses passed on, to onKey(SDLKey): the
// program's own keys.
template <typename OnKey>
void DrainEvents(bool& quit, SDL_Surface*& screen, OnKey onKey,
                 FullScreenToggle toggle = FullScreenToggle::WindowManager)
{
    DrainAllEvents(
        quit, screen,
        [&onKey](const SDL_Event& event) {
            if (event.type == SDL_KEYDOWN)
                onKey(event.key.keysym.sym);
        },
        toggle);
}

// For a program without keys of its own.
inline void DrainEvents(bool& quit, SDL_Surface*& screen,
                        FullScreenToggle toggle = FullScreenToggle::WindowManager)
{
    DrainEvents(quit, screen, [](SDLKey) {}, toggle);
}

// SDL_GL_SwapBuffers, with the window made opaque first where a compositor would blend it by its
// alpha (Wayland).
void SwapBuffers();

// Positions (-1,-1,0)..(1,1,0), texture coordinates (0,0)..(1,1), two counter-clockwise
// triangles; with normals, each vertex also gets (0,0,-1).
void BuildFullScreenQuad(VertexBuffer& quad, bool withNormals = false);

void SetPerspective(double fieldOfView, int width, int height, double zNear, double zFar);

// Full-screen passes draw with identity matrices; the projection is pushed for them and
// popped after the last one of the frame.
void BeginFullScreenPasses();
void EndFullScreenPasses();

// Runs an entry function whose objects all live in its own scope, then shuts SDL down.
// An exception that escapes it prints its message on standard error and gives status -1.
int Run(int (*entry)());

}  // namespace skeleton
