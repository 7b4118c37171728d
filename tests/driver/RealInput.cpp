// Moving the real pointer and pressing its buttons through XTest; focus and gone-window requests.
#include "RealInput.h"

#include "DriverReport.h"
#include "ProgramWindow.h"

#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace demo_driver __attribute__((visibility("hidden"))) {

namespace {

Bool IsPointerEvent(Display*, XEvent* event, XPointer wanted)
{
    // Only looked at: the event stays in the queue for SDL. SDL 2 takes the pointer's events
    // through the X input extension 2, as generic events of its own types (XI_ButtonPress 4,
    // XI_ButtonRelease 5, XI_Motion 6).
    int& type = *reinterpret_cast<int*>(wanted);
    const int inputExtensionType = type == MotionNotify ? 6 : type == ButtonPress ? 4 : 5;
    if (event->type == type || (event->type == GenericEvent && event->xcookie.evtype == inputExtensionType))
        type = 0;
    return False;
}

// Waits until the program's own connection has a pointer event of that type queued: the X
// server may pass it on after it has answered the driver's own connection, and a window manager
// holds a press back until it has looked at it. No deadline of its own, which a busy machine
// could pass: an event that never comes stops the frames, and the run's time limit ends it with
// its stacks, which name this wait.
void AwaitPointerEvent(int type)
{
    SDL_SysWMinfo info;
    if (!OnX11(info))
        return;
    int wanted = type;
    while (wanted != 0) {
        info.info.x11.lock_func();
        XEvent event;
        XCheckIfEvent(info.info.x11.display, &event, IsPointerEvent, reinterpret_cast<XPointer>(&wanted));
        info.info.x11.unlock_func();
        if (wanted != 0)
            usleep(1000);
    }
}

}  // namespace

std::string MovePointer(const Action& action, unsigned frame)
{
    Display* display = XOpenDisplay(nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        Fail("pointer motion: no X display with XTest");
    std::string line = "pointer " + std::to_string(frame) + " ";
    const bool motion = action.kind == Action::Pointer;
    const bool down = action.kind == Action::PointerButtonDown;
    if (motion) {
        int rootX = 0, rootY = 0;
        ProgramWindowOnTheScreen(display, "pointer motion", action.x, action.y, rootX, rootY);
        XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
        line += std::to_string(action.x) + " " + std::to_string(action.y);
    } else {
        SyncedProgramWindow("pointer button");
        XTestFakeButtonEvent(display, action.button, down ? True : False, CurrentTime);
        line += std::string(down ? "button " : "buttonup ") + std::to_string(action.button);
    }
    XSync(display, False);
    XCloseDisplay(display);
    if (!motion)
        AwaitPointerEvent(down ? ButtonPress : ButtonRelease);
    return line;
}

void RefocusWindow()
{
    OnTheProgramsConnection([](Display* display, Window window) {
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    });
}

void AskAboutAGoneWindow()
{
    OnTheProgramsConnection([](Display* display, Window) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, 0x1fffffff, &attributes);
    });
}

}  // namespace demo_driver
