// Real input through the X server (XTest), and the X events a desktop brings about.
#pragma once

#include "ScriptReader.h"

#include <string>

namespace demo_driver __attribute__((visibility("hidden"))) {

// Moves the real pointer to the action's place in the window, or presses or releases its
// button, through a connection of the driver's own, as another client (xdotool) would; a
// button returns once the program's own connection has the event. Returns the report's line,
// "pointer FRAME X Y" or "pointer FRAME button N" / "buttonup N".
std::string MovePointer(const Action& action, unsigned frame);

// Takes the X input focus from the program's window and gives it back; the events it causes
// reach SDL in the program's next event drain.
void RefocusWindow();

// Asks the X server about a window that does not exist: the BadWindow error goes to the handler
// the program has.
void AskAboutAGoneWindow();

}  // namespace demo_driver
