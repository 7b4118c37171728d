#pragma once

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class ShaderProgram;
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

// What ends a program that cannot go on: Run prints the message as one line on standard error
// and returns the status.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message, int status = -1)
        : std::runtime_error(message), status(status)
    {
    }
    int Status() const { return status; }

private:
    int status;
};

// Starts SDL video, opens the OpenGL window and checks for OpenGL 2.0. A failure throws
// Failure with its message. From then on SIGINT and SIGTERM ask the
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

// The keys of HandleCommonEvent, each platform's own: on the desktop Escape and q quit and F1
// toggles full screen; in the browser q quits and Escape leaves full screen. Returns true for
// them.
bool HandleSharedKey(SDLKey key, bool& quit, SDL_Surface*& screen, FullScreenToggle toggle);

// The keys HandleCommonEvent and the panel handle, as the panel lists them: (keys, what they do).
using SharedKeyList = std::vector<std::pair<const char*, const char*>>;
const SharedKeyList& SharedKeys();

// The display's bits per pixel, for a window that asks for the display's depth; 0 where the
// platform has no such depth (SDL_SetVideoMode then takes the current one).
int DisplayBitsPerPixel();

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

// The separable blur of the shared shaders (gaussianH.frag, gaussianV.frag): nine weights, a
// Gaussian of standard deviation 3.2 at -4 to +4 summing to 1, and offsets of (i - 4) / texels
// for i = 0 to 8 in texture units of a target that many texels across.
void SetGaussianBlur(ShaderProgram& blur, float texels);

void SetPerspective(double fieldOfView, int width, int height, double zNear, double zFar);

// Full-screen passes draw with identity matrices; the projection is pushed for them and
// popped after the last one of the frame.
void BeginFullScreenPasses();
void EndFullScreenPasses();

// Shared by OpenWindow on every platform: the display's depth where asked, the GL attributes and
// the OpenGL video mode; a failure throws Failure.
SDL_Surface* SetVideoMode(const WindowSettings& settings);

// The entry function's status; for an exception that escapes it, its message as one line on
// standard error and the Failure's status, or -1 for any other exception.
int RunReportingExceptions(int (*entry)());

// Runs an entry function whose objects all live in its own scope, then shuts SDL down.
// An exception that escapes it ends it as RunReportingExceptions says.
int Run(int (*entry)());

}  // namespace skeleton
