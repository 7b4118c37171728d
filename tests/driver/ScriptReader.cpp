// Reading the driver's script: its commands and the actions at each frame.
#include "ScriptReader.h"

#include "DriverReport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace demo_driver __attribute__((visibility("hidden"))) {

namespace {

// The "kp7" form is tried first, as SDL's own name for that key is "[7]"; every other name is
// searched for among SDL's key names. SDLK_UNKNOWN means no key has the name.
SDLKey KeyByName(const std::string& name)
{
    if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && name[2] >= '0' && name[2] <= '9')
        return static_cast<SDLKey>(SDLK_KP0 + (name[2] - '0'));
    for (int key = SDLK_FIRST; key < SDLK_LAST; ++key) {
        if (name == SDL_GetKeyName(static_cast<SDLKey>(key)))
            return static_cast<SDLKey>(key);
    }
    return SDLK_UNKNOWN;
}

// Each kind that takes no key returns from its own branch. What is left is read as a key action,
// so an unknown kind is reported as an unknown key unless its argument happens to name one. The
// whole line is passed only for the failure messages.
Action ParseAction(const std::string& kind, const std::string& rest, const std::string& line)
{
    Action action;
    action.kind = Action::Quit;
    if (kind == "quit")
        return action;
    if (kind == "hang") {
        action.kind = Action::Hang;
        return action;
    }
    if (kind == "focus" || kind == "gone_window") {
        action.kind = kind == "focus" ? Action::Focus : Action::GoneWindow;
        return action;
    }
    // The rest of the line is taken whole, so a file name may contain spaces.
    if (kind == "capture" || kind == "window") {
        action.kind = kind == "capture" ? Action::Capture : Action::WindowCapture;
        action.file = rest;
        return action;
    }
    // The single number goes into x, whatever it counts: milliseconds for step and stall, calls
    // for fail_video_mode.
    if (kind == "fail_video_mode" || kind == "step" || kind == "stall") {
        action.kind = kind == "step" ? Action::Step : kind == "stall" ? Action::Stall : Action::FailVideoMode;
        if (!(std::istringstream(rest) >> action.x))
            Fail("bad line: " + line);
        return action;
    }
    if (kind == "motion" || kind == "pointer") {
        action.kind = kind == "motion" ? Action::Motion : Action::Pointer;
        if (!(std::istringstream(rest) >> action.x >> action.y))
            Fail("bad line: " + line);
        return action;
    }
    if (kind == "pointer_button" || kind == "pointer_buttonup") {
        action.kind = kind == "pointer_button" ? Action::PointerButtonDown : Action::PointerButtonUp;
        // Read as an int because Uint8 is a character type: reading "1" straight into it would
        // store the character's code, 49.
        int button = 0;
        if (!(std::istringstream(rest) >> button) || button < 1 || button > 5)
            Fail("bad line: " + line);
        action.button = static_cast<Uint8>(button);
        return action;
    }
    if (kind == "button" || kind == "buttonup") {
        action.kind = kind == "button" ? Action::ButtonDown : Action::ButtonUp;
        int button = 0;
        if (!(std::istringstream(rest) >> button >> action.x >> action.y) || button < 1 ||
            button > 5)
            Fail("bad line: " + line);
        action.button = static_cast<Uint8>(button);
        return action;
    }
    // "left shift" is a key of its own, and "left shift shift" that key with shift.
    std::string name = rest;
    // The whole name is tried first, so "left shift" stays a key. "a shift" names none, so its
    // last 6 characters are cut off and "a" is pressed with KMOD_LSHIFT. Only "key" takes the
    // suffix; for keyup, hold and release the name must match as it stands.
    if (kind == "key" && KeyByName(name) == SDLK_UNKNOWN && name.size() > 6 &&
        name.compare(name.size() - 6, 6, " shift") == 0) {
        action.modifiers = KMOD_LSHIFT;
        name.erase(name.size() - 6);
    }
    action.key = KeyByName(name);
    if (action.key == SDLK_UNKNOWN)
        Fail("unknown key: " + line);
    // The kind is checked only after the key was found, so a misspelt kind with a valid key ends
    // in "unknown action".
    if (kind == "key") action.kind = Action::KeyDown;
    else if (kind == "keyup") action.kind = Action::KeyUp;
    else if (kind == "hold") action.kind = Action::Hold;
    else if (kind == "release") action.kind = Action::Release;
    else Fail("unknown action: " + line);
    return action;
}

}  // namespace

Script ReadScript()
{
    Script script;
    const char* scriptPath = getenv("DEMO_DRIVER_SCRIPT");
    if (scriptPath == nullptr)
        return script;
    std::ifstream file(scriptPath);
    if (!file)
        Fail(std::string("cannot read script ") + scriptPath);
    std::string line;
    while (std::getline(file, line)) {
        // Without a '#', find gives npos and the whole line is kept. A file name cannot contain
        // '#', since the cut comes before any command is looked at.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string command;
        if (!(words >> command))
            continue;
        if (command == "start") {
            words >> script.start;
        } else if (command == "step") {
            words >> script.step;
            // The divisor must follow the number directly: "1000/60" gives step 1000 and
            // stepDivisor 60, kept apart so that no fraction is rounded away here. Zero is refused
            // because the step is divided by it.
            if (words.peek() == '/') {
                words.ignore();
                if (!(words >> script.stepDivisor) || script.stepDivisor == 0)
                    Fail("bad line: " + line);
            }
        } else if (command == "timing") {
            words >> script.timingPath;
        } else if (command == "progress") {
            words >> script.progressPath;
        } else if (command == "profile") {
            words >> script.profilePath;
        } else if (command == "limit") {
            words >> script.limit;
        } else if (command == "quit_when") {
            if (!(words >> script.quitFile))
                Fail("bad line: " + line);
        } else if (command == "events") {
            std::string which;
            if (!(words >> which) || which != "real")
                Fail("bad line: " + line);
            script.realEvents = true;
        } else if (command == "report") {
            words >> script.reportPath;
            // Opening the file with trunc and dropping the stream at once empties it, so no lines
            // of an earlier run remain.
            std::ofstream(script.reportPath, std::ios::trunc);
        } else if (command == "at") {
            unsigned at;
            std::string kind;
            if (!(words >> at >> kind))
                Fail("bad line: " + line);
            std::string rest;
            // Skipping the spaces matters: with a leading space, " q" would match no key name. For
            // an action without arguments, such as quit, rest stays empty.
            std::getline(words >> std::ws, rest);
            // A multimap keeps entries of equal key in the order they were added, so several
            // actions at one frame stay in script order.
            script.actions.emplace(at, ParseAction(kind, rest, line));
        } else {
            Fail("unknown command: " + line);
        }
    }
    return script;
}

}  // namespace demo_driver
