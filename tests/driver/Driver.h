// The driver of one run: its parts as one object, and the real functions it stands in for.
#pragma once

#include "DriverReport.h"
#include "EventFeed.h"
#include "Profile.h"
#include "ScriptReader.h"

#include <string>

namespace demo_driver __attribute__((visibility("hidden"))) {

struct Driver {
    Script script;
    DriverClock clock;
    EventFeed events;
    RunReport report;
    FrameTimes frameTimes;
    PassProfile profile;

    Driver();
    ~Driver();

    // The frame's captures of one kind, written and reported.
    void CaptureFrame(Action::Kind kind);
    // The frame's real pointer motions and buttons, after its swap, in the script's order.
    void MovePointers();
    // The frame's stalls and hang, where the script has them: after a hang nothing returns to
    // the program.
    void StallOrHangIfScripted();
};

// Started at its first use, which must come after SDL's start (the script's key names need it).
Driver& TheDriver();

// The function of that name that the driver stands in for: the next one the dynamic linker
// finds. Without one the driver fails.
void* RealSymbol(const char* name);

template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(RealSymbol(name));
}

}  // namespace demo_driver
