// The clock the program reads and the events and held keys it is fed, frame by frame.
#pragma once

#include "ScriptReader.h"

#include <SDL/SDL.h>

#include <deque>

namespace demo_driver __attribute__((visibility("hidden"))) {

// SDL's tick count as the program sees it: it stands still within a frame and advances by the
// script's step at every swap.
struct DriverClock {
    Uint32 now = 1000;
    Uint32 step = 10;
    Uint32 stepDivisor = 1;  // the step is step / stepDivisor milliseconds
    Uint32 stepRemainder = 0;
    unsigned frame = 0;

    // Whole milliseconds, the fraction carried, so that the clock keeps the exact rate.
    void Advance();
};

// Set by the program's SDL_EnableKeyRepeat calls, which come before the driver starts.
extern bool keyRepeat;

struct EventFeed {
    std::deque<SDL_Event> pending;
    unsigned pendingFrame = ~0u;
    int videoModesToFail = 0;
    // Where the queued motions and the program's warps left the pointer: a queued motion
    // reports its movement from there, as SDL's do.
    int pointerX = 0;
    int pointerY = 0;
    // The held keys, and the array SDL_GetKeyState hands out. SDL itself rewrites the one it is
    // handed whenever its window gains the focus or the pointer (it clears it and reads the real
    // keyboard), which on a shared X server other programs' windows bring about at any time: so
    // the handed-out copy is refreshed from the script's before every use.
    Uint8 keyState[SDLK_LAST] = {};
    Uint8 handedOutKeyState[SDLK_LAST] = {};

    // Undoes whatever SDL wrote into the handed-out key state since the last look.
    void RefreshHandedOutKeys();

    // The events and key changes of the clock's frame, queued the first time it is asked for;
    // the frame's step and video-mode refusals take effect then too.
    void PrepareFrame(const Script& script, DriverClock& clock);
};

}  // namespace demo_driver
