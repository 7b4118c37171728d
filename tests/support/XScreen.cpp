/*
 * Asks an X server about its screen, or moves its pointer. Each public function opens its own
 * connection by display name and closes it before returning; without a server the answer is false,
 * no action or a one-line message. HasWindowManager and AddWindows both read window properties
 * through FirstPropertyItem, and WindowTree returns the text that AddWindows appends while it
 * walks down from the root.
 */
#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace {

// The first 32-bit item of the window's property (of that type, or any with AnyPropertyType),
// if it has one.
bool FirstPropertyItem(Display* display, Window window, Atom property, Atom wantedType, long& item)
{
    // XInternAtom gives None for a name the server does not know when told not to create it, and
    // no window can have such a property.
    if (property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    // Success alone is not enough: Xlib also reports it, with no items, when the property is
    // absent or of another type.
    const bool found = XGetWindowProperty(display, window, property, 0, 1, False, wantedType, &type, &format,
                                          &count, &after, &value) == Success &&
                       count == 1 && format == 32;
    // Xlib hands out 32-bit items as an array of long, even where a long has 64 bits, so the cast
    // must not be to a 32-bit type.
    if (found)
        item = reinterpret_cast<long*>(value)[0];
    // A buffer can come back even when its item was refused, for example for a wrong format, so it
    // is freed either way.
    if (value != nullptr)
        XFree(value);
    return found;
}

}  // namespace

// A window manager names its check window on the root window.
bool HasWindowManager(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    long checkWindow = 0;
    const bool managed = FirstPropertyItem(display, DefaultRootWindow(display),
                                           XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW,
                                           checkWindow);
    XCloseDisplay(display);
    return managed;
}

void MovePointerTo(const std::string& displayName, int x, int y)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return;
    // With no source window the move does not depend on where the pointer is, and the root as
    // destination makes x and y screen coordinates.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    // Waits until the server has handled the move, so that it has happened when the function
    // returns.
    XSync(display, False);
    XCloseDisplay(display);
}

namespace {

// Below the top level, only the windows that are named (or have a class), or managed, and their
// children: the manager's frames hold many small windows of its own.
void AddWindows(Display* display, Window window, int depth, bool parentNamed, std::string& tree)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return;
    char* name = nullptr;
    XFetchName(display, window, &name);
    long state = 0;
    // Any type is accepted, and the name is looked up without being created: on a server where
    // nobody has used WM_STATE no window counts as managed.
    const bool managed =
        FirstPropertyItem(display, window, XInternAtom(display, "WM_STATE", True), AnyPropertyType, state);
    const char* mapState = attributes.map_state == IsViewable     ? "viewable"
                           : attributes.map_state == IsUnviewable ? "mapped, unviewable"
                                                                  : "unmapped";
    XClassHint classHint = {nullptr, nullptr};
    const bool classed = XGetClassHint(display, window, &classHint) != 0;
    const bool named = (name != nullptr && name[0] != '\0') || classed;
    char line[320];
    // The empty string padded to 2 * depth makes the indentation: four spaces at depth 2.
    snprintf(line, sizeof line, "%*s0x%lx \"%s\"%s%s%s %dx%d at %d,%d, %s%s%s\n", 2 * depth, "", window,
             name ? name : "", classed ? " (class \"" : "", classed ? classHint.res_name : "", classed ? "\")" : "",
             attributes.width, attributes.height, attributes.x, attributes.y, mapState,
             managed ? (state == NormalState ? ", WM_STATE normal" : ", WM_STATE not normal") : "",
             attributes.override_redirect ? ", override-redirect" : "");
    // The root and its direct children are listed whatever they are; deeper windows need a name, a
    // class, WM_STATE or a parent that has one of these.
    if (depth <= 1 || named || managed || parentNamed)
        tree += line;
    if (name != nullptr)
        XFree(name);
    if (classed) {
        XFree(classHint.res_name);
        XFree(classHint.res_class);
    }
    Window root, parent, *children = nullptr;
    unsigned int childCount = 0;
    // Children are visited even when their parent got no line, so a named window inside a nameless
    // frame still shows. Depth 3 is the last level listed.
    if (depth < 3 && XQueryTree(display, window, &root, &parent, &children, &childCount) != 0) {
        for (unsigned int i = 0; i < childCount; ++i)
            AddWindows(display, children[i], depth + 1, named || managed, tree);
    }
    if (children != nullptr)
        XFree(children);
}

}  // namespace

std::string WindowTree(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return "no X server at " + displayName + "\n";
    std::string tree;
    AddWindows(display, DefaultRootWindow(display), 0, false, tree);
    XCloseDisplay(display);
    return tree;
}
