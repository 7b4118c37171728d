#include "Skeleton.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <string>

namespace skeleton {

namespace {

bool Named(const char* variable)
{
    const char* value = getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether the process was started with the variable set. The SDL 1.2 layer over SDL 2 sets
// SDL_VIDEODRIVER to x11 itself, at its first call, for a program linked with X11.
bool StartedWith(const char* variable)
{
    std::ifstream environment("/proc/self/environ", std::ios::binary);
    if (!environment)
        return Named(variable);
    const std::string prefix = std::string(variable) + "=";
    std::string assignment;
    while (std::getline(environment, assignment, '\0')) {
        if (assignment.size() > prefix.size() && assignment.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

volatile sig_atomic_t quitSignal = 0;

// Whether the window is a Wayland surface: the compositor blends it by its alpha channel, which
// X11 ignores.
bool onWayland = false;

void OnQuitSignal(int)
{
    // A request that has not ended the program in 2 s ends it then, whatever it is waiting on.
    // (A second one may be the same request: timeout(1) signals the child and its group.)
    if (!quitSignal)
        alarm(2);
    quitSignal = 1;
}

void OnQuitDeadline(int)
{
    static const char message[] = "Quit request not answered in 2 s: ending\n";
    if (write(STDERR_FILENO, message, sizeof message - 1) < 0) {
    }
    _exit(1);
}

int OnLostDisplay(Display*)
{
    // Past this point SDL can only wait on a connection that is gone, at exit too.
    static const char message[] = "Lost the connection to the X display: ending\n";
    if (write(STDERR_FILENO, message, sizeof message - 1) < 0) {
    }
    _exit(1);
}

XErrorHandler xlibErrorHandler = nullptr;

// A request about a window that is gone is no reason to end the program, as Xlib's own handler
// would: the layer over SDL 3 has been seen asking where such a window lies, after mirrabel's
// full-screen switch. SDL passes on to this handler the errors it does not expect itself.
int OnXError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return xlibErrorHandler(display, error);
}

// Replaces SDL's own handlers, which only queue a quit event that nothing may read any more.
void EndOnQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    action.sa_handler = OnQuitDeadline;
    sigaction(SIGALRM, &action, nullptr);
    // A write to a display connection that is gone then fails instead of ending the program
    // without a word, and Xlib's handler for the lost connection says why.
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
}

// The window passes bind framebuffer 0. The SDL 1.2 layer over SDL 2 draws an OpenGL program
// into a framebuffer object of its own, scaled to the window at each swap (in full screen with
// the picture's shape kept), and stands it in for 0 through the entry points it hands out; GLEW
// takes its entry points from GLX, past the layer. The classic library hands out GLX's own.
void BindTheWindowThroughSDL()
{
    if (void* bind = SDL_GL_GetProcAddress("glBindFramebufferEXT"))
        __glewBindFramebufferEXT = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(bind);
    if (void* bind = SDL_GL_GetProcAddress("glBindFramebuffer"))
        __glewBindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(bind);
}

}  // namespace

bool ClassicLibrary(const SDL_version& version)
{
    return version.major == 1 && version.minor == 2 && version.patch < 50;
}

void ChooseVideoDriver()
{
    if (StartedWith("SDL_VIDEODRIVER"))
        return;
    // Wayland where there is no X server; otherwise X11, also where there is no display at all,
    // so that the classic library fails to start instead of drawing into the terminal (its
    // text-mode driver).
    bool wayland = !Named("DISPLAY") && Named("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", wayland ? "wayland" : "x11", 1);
}

bool QuitSignalled()
{
    return quitSignal != 0;
}

SDL_Surface* OpenWindow(const WindowSettings& settings)
{
    ChooseVideoDriver();
    onWayland = std::string(getenv("SDL_VIDEODRIVER")) == "wayland";
    if (ClassicLibrary(*SDL_Linked_Version()) && onWayland)
        throw Failure("Video initialization failed: this SDL 1.2 library has no Wayland driver; run the "
                      "program under X11 or Xwayland");
    xlibErrorHandler = XSetErrorHandler(OnXError);
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        throw Failure(std::string("Video initialization failed: ") + SDL_GetError());
    atexit(SDL_Quit);
    EndOnQuitSignals();

    SDL_Surface* screen = SetVideoMode(settings);
    XSetIOErrorHandler(OnLostDisplay);
    SDL_WM_SetCaption(settings.caption, nullptr);

    GLenum result = glewInit();
    // GLEW built for GLX finds no GLX display under an EGL context (SDL on Wayland), after it
    // has loaded the OpenGL entry points: with a current context that is no failure.
    if (result == GLEW_ERROR_NO_GLX_DISPLAY && glGetString(GL_VERSION) != nullptr)
        result = GLEW_OK;
    if (result != GLEW_OK)
        throw Failure(std::string("GLEW error: ") +
                      reinterpret_cast<const char*>(glewGetErrorString(result)));
    if (!GLEW_VERSION_2_0)
        throw Failure("OpenGL2 is not supported");
    BindTheWindowThroughSDL();
    return screen;
}

void SwapBuffers()
{
    if (onWayland) {
        // The passes leave what they like in the window's alpha (a blur amount, a luminance);
        // shown by a compositor that would be see-through.
        GLboolean mask[4];
        GLfloat clear[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
    }
    SDL_GL_SwapBuffers();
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
    // Neither mode: the program cannot go on drawing, and ends with status 1.
    if (toggled == nullptr)
        throw Failure(std::string("Video mode set failed: ") + SDL_GetError(), 1);
    screen = toggled;
}

int DisplayBitsPerPixel()
{
    return SDL_GetVideoInfo()->vfmt->BitsPerPixel;
}

const SharedKeyList& SharedKeys()
{
    static const SharedKeyList keys = {
        {"F2", "this panel"}, {"F1", "full screen"}, {"Escape / Q", "quit"}};
    return keys;
}

bool HandleSharedKey(SDLKey key, bool& quit, SDL_Surface*& screen, FullScreenToggle toggle)
{
    switch (key) {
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

int Run(int (*entry)())
{
    // The renderer frees and allocates blocks of several megabytes every frame. With glibc's
    // default thresholds each comes from a fresh mapping or a regrown heap, and every page of it
    // faults in again; kept in the heap, the same pages serve the next frame.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    const int status = RunReportingExceptions(entry);
    SDL_Quit();
    return status;
}

}  // namespace skeleton
