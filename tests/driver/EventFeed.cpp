// Advancing the clock, and queuing each frame's scripted events and held keys.
#include "EventFeed.h"

#include "RealInput.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

namespace demo_driver __attribute__((visibility("hidden"))) {

// Turns a frame-indexed script into what a program polls: a clock that moves by fixed steps, a
// queue of SDL events and an array of held keys. The clock's frame number selects the script's
// actions, and preparing a frame queues events, changes held keys or alters the clock's step.
// Preparation happens once per frame, so repeated polls within a frame add nothing. Key events and
// held keys are separate state, linked only by key repeat, which turns held keys into further
// key-down events.
bool keyRepeat = false;

// With step 50 and stepDivisor 3, successive calls add 16, 17 and 17 ms, which is exactly 50 ms
// over three frames.
void DriverClock::Advance()
{
    stepRemainder += step;
    now += stepRemainder / stepDivisor;
    stepRemainder %= stepDivisor;
}

// Copies one way only, so what SDL writes into the handed-out array never reaches keyState. A Hold
// or Release shows there only after the next refresh.
void EventFeed::RefreshHandedOutKeys()
{
    std::memcpy(handedOutKeyState, keyState, sizeof keyState);
}

void EventFeed::PrepareFrame(const Script& script, DriverClock& clock)
{
    const unsigned frame = clock.frame;
    // pendingFrame starts at ~0u, so frame 0 is not mistaken for one already prepared.
    if (pendingFrame == frame)
        return;
    pendingFrame = frame;
    // The quit event goes in ahead of the frame's own actions, which are still queued behind it.
    if (frame == script.limit || (!script.quitFile.empty() && access(script.quitFile.c_str(), F_OK) == 0)) {
        SDL_Event event{};
        event.type = SDL_QUIT;
        pending.push_back(event);
    }
    auto range = script.actions.equal_range(frame);
    for (auto it = range.first; it != range.second; ++it) {
        const Action& action = it->second;
        SDL_Event event{};
        switch (action.kind) {
        case Action::KeyDown:
        case Action::KeyUp:
            event.type = action.kind == Action::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = action.kind == Action::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = action.key;
            event.key.keysym.mod = action.modifiers;
            // As SDL gives it once a program turns translation on: what a field types.
            if (action.kind == Action::KeyDown && action.key >= SDLK_SPACE && action.key < SDLK_DELETE)
                event.key.keysym.unicode = static_cast<Uint16>(
                    action.modifiers & KMOD_SHIFT ? std::toupper(action.key) : action.key);
            pending.push_back(event);
            break;
        // Held keys last across frames until a Release, and queue no event by themselves.
        case Action::Hold:
            keyState[action.key] = 1;
            break;
        case Action::Release:
            keyState[action.key] = 0;
            break;
        case Action::Motion:
            event.type = SDL_MOUSEMOTION;
            event.motion.x = static_cast<Uint16>(action.x);
            event.motion.y = static_cast<Uint16>(action.y);
            // Movement is measured before the pointer is updated: from x 100, a motion to 130
            // reports 30, and one back to 90 then reports -40.
            event.motion.xrel = static_cast<Sint16>(action.x - pointerX);
            event.motion.yrel = static_cast<Sint16>(action.y - pointerY);
            pointerX = action.x;
            pointerY = action.y;
            pending.push_back(event);
            break;
        case Action::ButtonDown:
        case Action::ButtonUp:
            event.type = action.kind == Action::ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.state = action.kind == Action::ButtonDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.button = action.button;
            event.button.x = static_cast<Uint16>(action.x);
            event.button.y = static_cast<Uint16>(action.y);
            pending.push_back(event);
            break;
        case Action::Quit:
            event.type = SDL_QUIT;
            pending.push_back(event);
            break;
        case Action::FailVideoMode:
            videoModesToFail = action.x;
            break;
        case Action::Step:
            clock.step = static_cast<Uint32>(action.x);
            clock.stepDivisor = 1;
            // A remainder left from the old divisor would otherwise leak into the new
            // whole-millisecond rate.
            clock.stepRemainder = 0;
            break;
        case Action::Focus:
            RefocusWindow();
            break;
        case Action::GoneWindow:
            AskAboutAGoneWindow();
            break;
        case Action::Capture:
        case Action::WindowCapture:
        case Action::Hang:
        case Action::Stall:
        case Action::Pointer:
        case Action::PointerButtonDown:
        case Action::PointerButtonUp:
            break;
        }
    }
    // Runs after the actions, so a key held in this frame repeats at once and one released in it
    // does not.
    for (int key = SDLK_FIRST; keyRepeat && key < SDLK_LAST; ++key) {
        if (keyState[key]) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = static_cast<SDLKey>(key);
            pending.push_back(event);
        }
    }
}

}  // namespace demo_driver
