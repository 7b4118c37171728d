// The program's X connection and window, as SDL names them.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>

namespace demo_driver __attribute__((visibility("hidden"))) {

// SDL's facts about the program's X connection and window; false where SDL runs on no X server.
bool OnX11(SDL_SysWMinfo& info);

// Runs work(display, window) on the program's own X connection, with SDL's lock held, and
// waits until the X server has taken the requests.
template <typename Work>
void OnTheProgramsConnection(Work work)
{
    SDL_SysWMinfo info;
    if (!OnX11(info))
        return;
    info.info.x11.lock_func();
    work(info.info.x11.display, info.info.x11.window);
    XSync(info.info.x11.display, False);
    info.info.x11.unlock_func();
}

// The program's X window, once everything the program sent (its swap included) has reached
// the server. Without one, the driver fails, naming what needed it.
Window SyncedProgramWindow(const char* what);

// The program's window, through the driver's connection, and where its place x, y lies on the
// screen (and its attributes, if asked). The window SDL names may be gone for a moment (the
// layer over SDL 3 has been seen to name one the X server no longer knew): SDL is asked again
// until it names one that is there (a window that never comes stops the frames, and the run's
// time limit ends the run).
Window ProgramWindowOnTheScreen(Display* display, const char* what, int x, int y, int& rootX, int& rootY,
                                XWindowAttributes* attributes = nullptr);

}  // namespace demo_driver
