#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// A window manager names its check window on the root window.
bool HasWindowManager(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    bool managed = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &after, &value) == Success &&
                   count == 1;
    if (value != nullptr)
        XFree(value);
    XCloseDisplay(display);
    return managed;
}


void MovePointerTo(const std::string& displayName, int x, int y)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
    XCloseDisplay(display);
}
