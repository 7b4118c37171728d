// Finding the program's X window and where it lies on the screen.
#include "ProgramWindow.h"

#include "DriverReport.h"

#include <unistd.h>

#include <string>

namespace demo_driver __attribute__((visibility("hidden"))) {

namespace {

int xErrors = 0;

// Stands in for Xlib's default handler, which would end the process on an error such as BadWindow.
int CountXError(Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

}  // namespace

bool OnX11(SDL_SysWMinfo& info)
{
    // SDL reads the version before it fills in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    return SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11;
}

Window SyncedProgramWindow(const char* what)
{
    SDL_SysWMinfo info;
    if (!OnX11(info))
        Fail(std::string(what) + " without an X11 window");
    info.info.x11.lock_func();
    XSync(info.info.x11.display, False);
    // SDL may hold a second connection for graphics; requests sent there need a sync of their own.
    if (info.info.x11.gfxdisplay != nullptr)
        XSync(info.info.x11.gfxdisplay, False);
    Window window = info.info.x11.window;
    info.info.x11.unlock_func();
    return window;
}

Window ProgramWindowOnTheScreen(Display* display, const char* what, int x, int y, int& rootX, int& rootY,
                                XWindowAttributes* attributes)
{
    for (;;) {
        const Window window = SyncedProgramWindow(what);
        xErrors = 0;
        XErrorHandler previous = XSetErrorHandler(CountXError);
        if (attributes != nullptr)
            XGetWindowAttributes(display, window, attributes);
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
        // X errors arrive later than the calls that cause them. This waits for them while
        // CountXError is still installed; restoring the handler first would let a late one reach
        // the previous handler.
        XSync(display, False);
        XSetErrorHandler(previous);
        if (xErrors == 0)
            return window;
        // The window was gone, so the coordinates are not valid; after 10 ms SDL is asked for its
        // window afresh.
        usleep(10000);
    }
}

}  // namespace demo_driver
