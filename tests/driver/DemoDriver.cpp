// Preloaded into a demonstration program by the end-to-end tests. It replaces SDL's clock,
// event queue, key state and buffer swap so that a run is repeatable frame for frame:
//   - time stands still within a frame and advances by a fixed step at every swap;
//   - events and held keys come from a script, at the frames it names (real events are drained
//     and dropped);
//   - chosen frames are read back from the framebuffer into PNG files;
//   - what the program asked SDL for at start-up is written to a report.
// The program itself is untouched. The script is named by DEMO_DRIVER_SCRIPT; one command per
// line, '#' starts a comment:
//   start MS                 tick count before the first frame (default 1000)
//   step MS                  milliseconds added at each swap (default 10); MS may be a fraction
//                            N/D ("step 1000/60": 16, 17, 17, ... exactly 60 frames a second)
//   report FILE              where to write the start-up facts and the run summary
//   limit FRAMES             a window close request at that frame, so no run can hang (default 100000)
//   at FRAME key NAME [shift]   key press in that frame's event drain; "left shift" is that key,
//                            "left shift shift" that key with shift
//   at FRAME keyup NAME      key release
//   at FRAME hold NAME       the key reads as held from that frame on
//   at FRAME release NAME    ... and no longer from that frame on
//   at FRAME motion X Y      mouse motion to absolute position X, Y
//   at FRAME button N X Y    mouse button N (SDL's: 1 left, 2 middle, 3 right, 4 and 5 the
//                            wheel) pressed at X, Y; "buttonup N X Y" its release
//   at FRAME pointer X Y     the real pointer moved to X, Y of the window through the X server
//                            (XTest), right after the frame's swap, as a person moves the mouse
//   at FRAME pointer_button N   the real mouse button N pressed where the pointer is, as
//                            "pointer"; "pointer_buttonup N" its release. The frame waits
//                            until the program's connection has the event: a window manager
//                            holds a press back until it has looked at it
//   events real              real events reach the program too, after each frame's scripted
//                            ones, as SDL delivers them (without it they are drained and dropped)
//   at FRAME step MS         milliseconds added at each swap from that frame's on (0: the clock
//                            stops, and every later frame shows that frame's moment)
//   at FRAME quit            window close request
//   quit_when FILE           a window close request in the first frame whose event drain finds
//                            FILE: a run is asked to quit without a signal, so no deadline of the
//                            program's own races a long frame
//   at FRAME stall MS        that frame's swap takes MS milliseconds longer, as on a slow machine
//   at FRAME hang            the program hangs in that frame's swap, before the real one, and
//                            answers nothing from then on; the report gets "hang FRAME"
//   at FRAME capture FILE    the frame's picture, read just before its swap; the report gets
//                            "capture FRAME FILE" and "clock FRAME TICKS", the time it showed
//   at FRAME window FILE     the window's place on the screen, read from the X server right
//                            after the frame's swap: what a person sees there (another window
//                            over it included); the report gets "window_capture FRAME FILE"
//   at FRAME fail_video_mode N   the next N calls of SDL_SetVideoMode fail (return null)
//   at FRAME focus           the X input focus taken from the window and given back, as when
//                            other windows come and go (SDL then rereads the real keyboard)
//   at FRAME gone_window     a request about a window that is not there, on the program's own
//                            X connection (SDL's layer over SDL 3 has been seen to make one)
//   timing FILE              the wall-clock time of every frame, in microseconds, one a line
//   progress FILE            how far the run has got, for a person waiting on a long one:
//                            rewritten after every swap as "frame N of LAST", N the frame just
//                            swapped, LAST the script's last frame with an action
//   profile FILE             a profiling run: the GPU is waited for with glFinish wherever the
//                            drawn-to framebuffer or the drawing program changes, and each such
//                            pass's time is written to FILE (see PassProfile below)
// The report also gets the start-up timeline (see StartupTimeline below).
// The start-up facts include "window_depth_bits N", the depth buffer the window passes draw into.
// A program that turns key repeat on (SDL_EnableKeyRepeat with a delay above 0) gets a
// "key_repeat DELAY INTERVAL" report line, and from then on every held key presses again in
// each frame, without waiting for the delay, so that even a short hold shows the repeat.
// SDL_WarpMouse and SDL_ShowCursor calls are reported as "warp X Y" and "cursor TOGGLE", every
// SDL_SetVideoMode call as "video_mode ...", one that gave no window (refused by SDL or by the
// script) with " failed" at the end. SDL_Init reports the SDL library the program runs on
// ("sdl_library PATH"), the libraries it is made of by their versions ("sdl_stack 1.2.60 over
// 2.26.5", see SdlStack.h) and the layer over SDL 2's OpenGL setting as the program hands it to
// SDL ("sdl12compat_opengl_scaling VALUE", or "unset").
// Frames are numbered from 0, the first pass through the frame loop. Key names are SDL's
// (SDL_GetKeyName: "escape", "q", "f1", "space", "left shift", "[7]" for keypad 7), or kp0..kp9.
#include "Png.h"
#include "SdlStack.h"
#include "ShaderNames.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Set by the program's SDL_EnableKeyRepeat calls.
bool keyRepeat = false;

// SDL's facts about the program's X connection and window; false where SDL runs on no X server.
bool OnX11(SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11;
}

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

// Takes the X input focus from the program's window and gives it back; the events it causes
// reach SDL in the program's next event drain.
void RefocusWindow()
{
    OnTheProgramsConnection([](Display* display, Window window) {
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    });
}

// Asks the X server about a window that does not exist: the BadWindow error goes to the handler
// the program has.
void AskAboutAGoneWindow()
{
    OnTheProgramsConnection([](Display* display, Window) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, 0x1fffffff, &attributes);
    });
}

struct Action {
    enum Kind { KeyDown, KeyUp, Hold, Release, Motion, ButtonDown, ButtonUp, Pointer, PointerButtonDown, PointerButtonUp, Step, Quit, Capture, WindowCapture, FailVideoMode, Focus, GoneWindow, Hang, Stall };
    Kind kind = Quit;
    SDLKey key = SDLK_UNKNOWN;
    SDLMod modifiers = KMOD_NONE;
    int x = 0, y = 0;
    Uint8 button = 0;
    std::string file;
};

long long MonotonicMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Start-up from process start to the first swap, cut into segments: each mark opens a segment
// of its kind that lasts until the next one. The marks come from the calls that begin a phase
// (SDL's start, the opening of a data or shader file, the creation of a shader program or a
// framebuffer, the first event poll). The clock is the system's monotonic one, which the parent
// process shares, so it can add the time from its own start of the process.
struct StartupTimeline {
    std::vector<std::pair<long long, std::string>> marks;
    bool finished = false;

    void Mark(const std::string& kind)
    {
        if (!finished && (marks.empty() || marks.back().second != kind))
            marks.emplace_back(MonotonicMicroseconds(), kind);
    }
};

StartupTimeline& Timeline()
{
    static StartupTimeline timeline;
    return timeline;
}

// A profiling run's passes. A pass is what is drawn between two changes of the drawn-to
// framebuffer, or of the program that draws; its time runs from the end of the previous pass
// (after glFinish) to its own glFinish, so the CPU's work for it (event drain, vertex
// processing, binning) is counted with it. The buffer swap is a pass of its own. Each pass is
// named by its framebuffer (its size and colour formats) and the fragment shader file of its
// program, found by content under shaders/.
struct PassProfile {
    std::string path;
    GLuint framebuffer = 0;
    GLuint program = 0;
    bool open = false;  // the current pass has cleared, drawn or copied something
    GLuint passProgram = 0;
    bool drew = false;
    bool blitted = false;
    long long passStart = 0;
    unsigned index = 0;
    std::vector<std::string> lines;
    std::map<GLuint, std::string> framebufferNames;
    // The program's framebuffers, numbered from 1 in the order it made them: the GL names, but
    // for those that SDL's layer takes for the window's stand-in.
    std::map<GLuint, unsigned> framebufferNumbers;

    void Generated(GLuint name)
    {
        unsigned number = static_cast<unsigned>(framebufferNumbers.size()) + 1;
        framebufferNumbers.emplace(name, number);
    }
    ShaderNames shaderNames{"shaders"};

    bool Enabled() const { return !path.empty(); }

    void BindFramebuffer(GLenum target, GLuint name, unsigned frame)
    {
        if (target != GL_FRAMEBUFFER_EXT && target != GL_DRAW_FRAMEBUFFER_EXT)
            return;
        if (name != framebuffer && open)
            Close(frame);
        framebuffer = name;
    }

    void UseProgram(GLuint name, unsigned frame)
    {
        if (name != program && open && drew && passProgram != name)
            Close(frame);
        program = name;
    }

    void Clear() { open = true; }

    void Draw()
    {
        if (!drew)
            passProgram = program;
        open = drew = true;
    }

    void Blit() { open = blitted = true; }

    void Close(unsigned frame)
    {
        if (!Enabled())
            return;
        glFinish();
        long long now = MonotonicMicroseconds();
        std::string what = drew ? shaderNames.ProgramName(passProgram) : blitted ? "blit" : "clear";
        Add(frame, now, FramebufferName(framebuffer) + ": " + what);
        open = drew = blitted = false;
    }

    void Add(unsigned frame, long long now, const std::string& name)
    {
        if (passStart != 0) {
            lines.push_back("pass " + std::to_string(frame) + " " + std::to_string(index++) + " " +
                            std::to_string(now - passStart) + " " + name);
        }
        passStart = now;
    }

    // Ends the frame's last pass; the swap itself is timed by SwapDone.
    void BeforeSwap(unsigned frame)
    {
        if (open)
            Close(frame);
    }

    void SwapDone(unsigned frame)
    {
        if (!Enabled())
            return;
        Add(frame, MonotonicMicroseconds(), "window: swap");
        index = 0;
    }

    void ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths)
    {
        if (!Enabled())
            return;
        std::string text;
        for (GLsizei i = 0; i < count; ++i)
            text += lengths && lengths[i] >= 0 ? std::string(strings[i], lengths[i]) : strings[i];
        shaderNames.Sourced(shader, text);
    }

    std::string FramebufferName(GLuint name);
    void Write() const
    {
        if (!Enabled())
            return;
        std::ofstream file(path, std::ios::trunc);
        for (const std::string& line : lines)
            file << line << '\n';
    }
};

struct Driver {
    Uint32 now = 1000;
    Uint32 step = 10;
    Uint32 stepDivisor = 1;  // the step is step / stepDivisor milliseconds
    Uint32 stepRemainder = 0;
    unsigned frame = 0;
    unsigned limit = 100000;
    bool realEvents = false;
    std::string reportPath;
    std::string quitFile;
    std::multimap<unsigned, Action> actions;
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
    bool reportedStart = false;
    std::vector<std::string> startLines;
    std::string timingPath;
    std::vector<long long> frameMicroseconds;
    std::string progressPath;
    std::chrono::steady_clock::time_point lastSwap;
    PassProfile profile;

    Driver() { Load(); }
    ~Driver()
    {
        // A program that ends before its first swap still tells what it asked SDL for.
        if (!reportedStart) {
            for (const std::string& line : startLines)
                Report(line);
        }
        Report("frames " + std::to_string(frame));
        if (!timingPath.empty()) {
            std::ofstream timing(timingPath, std::ios::trunc);
            for (long long microseconds : frameMicroseconds)
                timing << microseconds << '\n';
        }
        profile.Write();
    }

    void ReportProgress() const
    {
        if (progressPath.empty())
            return;
        const unsigned last = actions.empty() ? frame : actions.rbegin()->first;
        std::ofstream(progressPath, std::ios::trunc) << "frame " << frame << " of " << last << '\n';
    }

    // The time from the end of one swap to the end of the next: one whole frame.
    void TimeFrame()
    {
        auto now = std::chrono::steady_clock::now();
        if (!timingPath.empty() && frame > 0) {
            frameMicroseconds.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(now - lastSwap).count());
        }
        lastSwap = now;
    }

    // Whole milliseconds, the fraction carried, so that the clock keeps the exact rate.
    void AdvanceClock()
    {
        stepRemainder += step;
        now += stepRemainder / stepDivisor;
        stepRemainder %= stepDivisor;
    }

    void Fail(const std::string& message)
    {
        fprintf(stderr, "demo driver: %s\n", message.c_str());
        _Exit(99);
    }

    static SDLKey KeyByName(const std::string& name)
    {
        if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && name[2] >= '0' && name[2] <= '9')
            return static_cast<SDLKey>(SDLK_KP0 + (name[2] - '0'));
        for (int key = SDLK_FIRST; key < SDLK_LAST; ++key) {
            if (name == SDL_GetKeyName(static_cast<SDLKey>(key)))
                return static_cast<SDLKey>(key);
        }
        return SDLK_UNKNOWN;
    }

    void Load()
    {
        const char* scriptPath = getenv("DEMO_DRIVER_SCRIPT");
        if (scriptPath == nullptr)
            return;
        std::ifstream script(scriptPath);
        if (!script)
            Fail(std::string("cannot read script ") + scriptPath);
        std::string line;
        while (std::getline(script, line)) {
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string command;
            if (!(words >> command))
                continue;
            if (command == "start") {
                words >> now;
            } else if (command == "step") {
                words >> step;
                if (words.peek() == '/') {
                    words.ignore();
                    if (!(words >> stepDivisor) || stepDivisor == 0)
                        Fail("bad line: " + line);
                }
            } else if (command == "timing") {
                words >> timingPath;
            } else if (command == "progress") {
                words >> progressPath;
            } else if (command == "profile") {
                words >> profile.path;
            } else if (command == "limit") {
                words >> limit;
            } else if (command == "quit_when") {
                if (!(words >> quitFile))
                    Fail("bad line: " + line);
            } else if (command == "events") {
                std::string which;
                if (!(words >> which) || which != "real")
                    Fail("bad line: " + line);
                realEvents = true;
            } else if (command == "report") {
                words >> reportPath;
                std::ofstream(reportPath, std::ios::trunc);
            } else if (command == "at") {
                unsigned at;
                std::string kind;
                if (!(words >> at >> kind))
                    Fail("bad line: " + line);
                std::string rest;
                std::getline(words >> std::ws, rest);
                actions.emplace(at, ParseAction(kind, rest, line));
            } else {
                Fail("unknown command: " + line);
            }
        }
    }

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
        if (kind == "capture" || kind == "window") {
            action.kind = kind == "capture" ? Action::Capture : Action::WindowCapture;
            action.file = rest;
            return action;
        }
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
        if (kind == "key" && KeyByName(name) == SDLK_UNKNOWN && name.size() > 6 &&
            name.compare(name.size() - 6, 6, " shift") == 0) {
            action.modifiers = KMOD_LSHIFT;
            name.erase(name.size() - 6);
        }
        action.key = KeyByName(name);
        if (action.key == SDLK_UNKNOWN)
            Fail("unknown key: " + line);
        if (kind == "key") action.kind = Action::KeyDown;
        else if (kind == "keyup") action.kind = Action::KeyUp;
        else if (kind == "hold") action.kind = Action::Hold;
        else if (kind == "release") action.kind = Action::Release;
        else Fail("unknown action: " + line);
        return action;
    }

    // Lines from before the first frame wait until the report is written at the first swap.
    void Note(const std::string& line)
    {
        if (reportedStart)
            Report(line);
        else
            startLines.push_back(line);
    }

    void Report(const std::string& line)
    {
        if (reportPath.empty())
            return;
        std::ofstream(reportPath, std::ios::app) << line << '\n';
    }

    // Undoes whatever SDL wrote into the handed-out key state since the last look.
    void RefreshHandedOutKeys() { std::memcpy(handedOutKeyState, keyState, sizeof keyState); }

    // The events and key changes of the current frame, queued the first time it is asked for.
    void PrepareFrame()
    {
        if (pendingFrame == frame)
            return;
        pendingFrame = frame;
        if (frame == limit || (!quitFile.empty() && access(quitFile.c_str(), F_OK) == 0)) {
            SDL_Event event{};
            event.type = SDL_QUIT;
            pending.push_back(event);
        }
        auto range = actions.equal_range(frame);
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
                step = static_cast<Uint32>(action.x);
                stepDivisor = 1;
                stepRemainder = 0;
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

    // The frame's captures of one kind.
    void CaptureFrame(Action::Kind kind)
    {
        auto range = actions.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second.kind != kind)
                continue;
            if (kind == Action::Capture)
                Capture(it->second.file);
            else
                CaptureWindow(it->second.file);
        }
    }

    // The frame's real pointer motions and buttons, after its swap, in the script's order.
    void MovePointers()
    {
        auto range = actions.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it) {
            const Action& action = it->second;
            if (action.kind == Action::Pointer || action.kind == Action::PointerButtonDown ||
                action.kind == Action::PointerButtonUp)
                MovePointer(action);
        }
    }

    // The frame's stalls and hang, where the script has them: after a hang nothing returns to
    // the program.
    void StallOrHangIfScripted()
    {
        auto range = actions.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it) {
            // As long as a frame that long: a signal's handler does not cut it short.
            if (it->second.kind == Action::Stall)
                std::this_thread::sleep_for(std::chrono::milliseconds(it->second.x));
            if (it->second.kind != Action::Hang)
                continue;
            Report("hang " + std::to_string(frame));
            for (;;)
                pause();
        }
    }

    void Capture(const std::string& file);
    void CaptureWindow(const std::string& file);
    void MovePointer(const Action& action);
    void WriteImage(const std::string& file, const Image& image);
    void ReportStart();
};

Driver& TheDriver()
{
    static Driver driver;
    return driver;
}

template <typename Function>
Function Real(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr)
        TheDriver().Fail(std::string("no real ") + name);
    return reinterpret_cast<Function>(symbol);
}

// The framebuffer binding the program uses, from SDL as the program takes it (another look-up
// through GLX would hand the program GLX's, past the SDL layer's).
PFNGLBINDFRAMEBUFFEREXTPROC ProgramsFramebufferBinding()
{
    return reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(SDL_GL_GetProcAddress("glBindFramebufferEXT"));
}

void Driver::Capture(const std::string& file)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr)
        Fail("capture without a window");
    auto bindFramebuffer = ProgramsFramebufferBinding();
    auto bindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glBindBuffer")));

    GLint readFramebuffer = 0, readBuffer = 0, packBuffer = 0, alignment = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &readFramebuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
    bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // The window, or the framebuffer object that SDL's layer draws it into.
    GLint windowFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &windowFramebuffer);
    glReadBuffer(windowFramebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0_EXT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    Image image;
    image.width = screen->w;
    image.height = screen->h;
    std::vector<uint8_t> rows(static_cast<size_t>(image.width) * image.height * 4);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    image.pixels.resize(rows.size());
    size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        memcpy(&image.pixels[static_cast<size_t>(image.height - 1 - y) * rowBytes],
               &rows[static_cast<size_t>(y) * rowBytes], rowBytes);
    }
    // The window's alpha channel is not what a person sees.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;

    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    bindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(readFramebuffer));
    WriteImage(file, image);
    Report("capture " + std::to_string(frame) + " " + file);
    Report("clock " + std::to_string(frame) + " " + std::to_string(now));
}

void Driver::WriteImage(const std::string& file, const Image& image)
{
    try {
        WritePng(file, image);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

// The 8-bit value of the channel that mask selects in an X pixel.
uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    unsigned long top = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

// The program's X window, once everything the program sent (its swap included) has reached
// the server.
Window SyncedProgramWindow(const char* what)
{
    SDL_SysWMinfo info;
    if (!OnX11(info))
        TheDriver().Fail(std::string(what) + " without an X11 window");
    info.info.x11.lock_func();
    XSync(info.info.x11.display, False);
    if (info.info.x11.gfxdisplay != nullptr)
        XSync(info.info.x11.gfxdisplay, False);
    Window window = info.info.x11.window;
    info.info.x11.unlock_func();
    return window;
}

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

int xErrors = 0;

int CountXError(Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

// The program's window, through the driver's connection, and where its place x, y lies on the
// screen (and its attributes, if asked). The window SDL names may be gone for a moment (the
// layer over SDL 3 has been seen to name one the X server no longer knew): SDL is asked again
// until it names one that is there (a window that never comes stops the frames, and the run's
// time limit ends the run, as for a pointer event above).
Window ProgramWindowOnTheScreen(Display* display, const char* what, int x, int y, int& rootX, int& rootY,
                                XWindowAttributes* attributes = nullptr)
{
    for (;;) {
        const Window window = SyncedProgramWindow(what);
        xErrors = 0;
        XErrorHandler previous = XSetErrorHandler(CountXError);
        if (attributes != nullptr)
            XGetWindowAttributes(display, window, attributes);
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
        XSync(display, False);
        XSetErrorHandler(previous);
        if (xErrors == 0)
            return window;
        usleep(10000);
    }
}

// Through a connection of the driver's own, as another client (xdotool) would.
void Driver::MovePointer(const Action& action)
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
    Report(line);
}

// Read through a connection of the driver's own, from the screen (the root window) where the
// window lies, as a screenshot tool reads it.
void Driver::CaptureWindow(const std::string& file)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        Fail("window capture: cannot open the display");
    XWindowAttributes attributes;
    int x = 0, y = 0;
    ProgramWindowOnTheScreen(display, "window capture", 0, 0, x, y, &attributes);
    int screenWidth = DisplayWidth(display, DefaultScreen(display));
    int screenHeight = DisplayHeight(display, DefaultScreen(display));
    if (x < 0 || y < 0 || x + attributes.width > screenWidth || y + attributes.height > screenHeight)
        Fail("window capture: the window is not all on the screen");
    XImage* shot = XGetImage(display, attributes.root, x, y, attributes.width, attributes.height,
                             AllPlanes, ZPixmap);
    if (shot == nullptr)
        Fail("window capture: the X server gave no image");
    Image image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
            unsigned long pixel = XGetPixel(shot, column, row);
            uint8_t* out = &image.pixels[(static_cast<size_t>(row) * image.width + column) * 4];
            out[0] = Channel(pixel, shot->red_mask);
            out[1] = Channel(pixel, shot->green_mask);
            out[2] = Channel(pixel, shot->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(shot);
    XCloseDisplay(display);
    WriteImage(file, image);
    Report("window_capture " + std::to_string(frame) + " " + file);
}

void Driver::ReportStart()
{
    if (reportedStart)
        return;
    reportedStart = true;
    for (const std::string& line : startLines)
        Report(line);
    char* caption = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&caption, &icon);
    Report(std::string("caption ") + (caption ? caption : ""));
    if (SDL_Surface* screen = SDL_GetVideoSurface())
        Report("window " + std::to_string(screen->w) + " " + std::to_string(screen->h));
    Report(std::string("renderer ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    Report(std::string("gl_version ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // The window's depth buffer, or that of the framebuffer object SDL's layer draws it into.
    auto bindFramebuffer = ProgramsFramebufferBinding();
    GLint drawFramebuffer = 0, depthBits = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &drawFramebuffer);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, 0);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(drawFramebuffer));
    Report("window_depth_bits " + std::to_string(depthBits));
}

// The start-up segments, each as "startup BEGIN KIND" with BEGIN in monotonic microseconds,
// and the end of the first swap as "startup END first swap done".
void ReportTimeline()
{
    StartupTimeline& timeline = Timeline();
    if (timeline.finished)
        return;
    timeline.Mark("first swap done");
    timeline.finished = true;
    for (const auto& [microseconds, kind] : timeline.marks)
        TheDriver().Report("startup " + std::to_string(microseconds) + " " + kind);
}

using ProcAddressFunction = __GLXextFuncPtr (*)(const GLubyte*);

ProcAddressFunction RealProcAddress()
{
    static auto real = Real<ProcAddressFunction>("glXGetProcAddressARB");
    return real;
}

template <typename Function>
Function RealEntry(const char* name)
{
    return reinterpret_cast<Function>(RealProcAddress()(reinterpret_cast<const GLubyte*>(name)));
}

const char* FormatName(GLint format)
{
    switch (format) {
    case GL_RGBA8: return "RGBA8";
    case GL_RGB8: return "RGB8";
    case GL_RGBA: return "RGBA";
    case GL_RGB: return "RGB";
    case GL_RGBA16F_ARB: return "RGBA16F";
    case GL_RGB16F_ARB: return "RGB16F";
    case GL_RGBA32F_ARB: return "RGBA32F";
    case GL_RGB32F_ARB: return "RGB32F";
    case GL_LUMINANCE16F_ARB: return "LUMINANCE16F";
    case GL_LUMINANCE32F_ARB: return "LUMINANCE32F";
    default: return "other format";
    }
}

// "FBO 3 640x400 RGBA8", "FBO 1 640x480 2 x RGBA8 + depth", from the bound framebuffer's
// attachments; "window" for the window.
std::string PassProfile::FramebufferName(GLuint name)
{
    if (name == 0)
        return "window";
    auto cached = framebufferNames.find(name);
    if (cached != framebufferNames.end())
        return cached->second;
    static auto attachmentParameter = RealEntry<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC>(
        "glGetFramebufferAttachmentParameterivEXT");
    GLint maxColor = 1;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &maxColor);
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    std::vector<std::string> formats;
    GLint width = 0, height = 0;
    for (GLint i = 0; i < maxColor; ++i) {
        GLint type = GL_NONE, texture = 0, format = 0;
        attachmentParameter(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i,
                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &type);
        if (type != GL_TEXTURE)
            continue;
        attachmentParameter(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i,
                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &texture);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        formats.push_back(FormatName(format));
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    GLint depthType = GL_NONE;
    attachmentParameter(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &depthType);

    auto numbered = framebufferNumbers.find(name);
    std::string description =
        "FBO " + std::to_string(numbered != framebufferNumbers.end() ? numbered->second : name);
    if (!formats.empty()) {
        description += " " + std::to_string(width) + "x" + std::to_string(height) + " ";
        bool same = std::all_of(formats.begin(), formats.end(),
                                [&](const std::string& f) { return f == formats[0]; });
        if (same && formats.size() > 1) {
            description += std::to_string(formats.size()) + " x " + formats[0];
        } else {
            for (size_t i = 0; i < formats.size(); ++i)
                description += (i ? "+" : "") + formats[i];
        }
    }
    if (depthType != GL_NONE)
        description += " + depth";
    framebufferNames[name] = description;
    return description;
}

// The GL entry points that GLEW resolves and the profile or the start-up timeline watches. Each
// wrapper tells the profile, then calls the real entry point.
#define DRIVER_WRAPPED_ENTRY(NAME, TYPE, PARAMETERS, ARGUMENTS, BEFORE)           \
    TYPE real_##NAME = nullptr;                                                  \
    void APIENTRY Wrapped_##NAME PARAMETERS                                      \
    {                                                                            \
        Driver& driver = TheDriver();                                            \
        (void)driver;                                                            \
        BEFORE;                                                                  \
        real_##NAME ARGUMENTS;                                                   \
    }

DRIVER_WRAPPED_ENTRY(glBindFramebufferEXT, PFNGLBINDFRAMEBUFFEREXTPROC, (GLenum target, GLuint name),
                     (target, name), driver.profile.BindFramebuffer(target, name, driver.frame))
DRIVER_WRAPPED_ENTRY(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC, (GLenum target, GLuint name),
                     (target, name), driver.profile.BindFramebuffer(target, name, driver.frame))
DRIVER_WRAPPED_ENTRY(glUseProgram, PFNGLUSEPROGRAMPROC, (GLuint name), (name),
                     driver.profile.UseProgram(name, driver.frame))
DRIVER_WRAPPED_ENTRY(glDrawRangeElements, PFNGLDRAWRANGEELEMENTSPROC,
                     (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                      const void* indices),
                     (mode, start, end, count, type, indices), driver.profile.Draw())
DRIVER_WRAPPED_ENTRY(glBlitFramebufferEXT, PFNGLBLITFRAMEBUFFEREXTPROC,
                     (GLint x0, GLint y0, GLint x1, GLint y1, GLint u0, GLint v0, GLint u1,
                      GLint v1, GLbitfield mask, GLenum filter),
                     (x0, y0, x1, y1, u0, v0, u1, v1, mask, filter), driver.profile.Blit())
DRIVER_WRAPPED_ENTRY(glShaderSource, PFNGLSHADERSOURCEPROC,
                     (GLuint shader, GLsizei count, const GLchar* const* strings,
                      const GLint* lengths),
                     (shader, count, strings, lengths),
                     driver.profile.ShaderSource(shader, count, strings, lengths))
DRIVER_WRAPPED_ENTRY(glAttachShader, PFNGLATTACHSHADERPROC, (GLuint program, GLuint shader),
                     (program, shader), driver.profile.shaderNames.Attached(program, shader))
#undef DRIVER_WRAPPED_ENTRY

PFNGLGENFRAMEBUFFERSEXTPROC real_glGenFramebuffersEXT = nullptr;
void APIENTRY Wrapped_glGenFramebuffersEXT(GLsizei count, GLuint* names)
{
    Timeline().Mark("framebuffers");
    real_glGenFramebuffersEXT(count, names);
    for (GLsizei i = 0; i < count; ++i)
        TheDriver().profile.Generated(names[i]);
}

PFNGLCREATEPROGRAMPROC real_glCreateProgram = nullptr;
GLuint APIENTRY Wrapped_glCreateProgram()
{
    Timeline().Mark("shader builds");
    return real_glCreateProgram();
}

PFNGLCREATESHADERPROC real_glCreateShader = nullptr;
GLuint APIENTRY Wrapped_glCreateShader(GLenum type)
{
    GLuint shader = real_glCreateShader(type);
    TheDriver().profile.shaderNames.Created(shader, type == GL_FRAGMENT_SHADER);
    return shader;
}

__GLXextFuncPtr WrapEntry(const GLubyte* name, __GLXextFuncPtr real)
{
    if (real == nullptr || name == nullptr)
        return real;
    struct Entry {
        const char* name;
        void** real;
        __GLXextFuncPtr wrapper;
    };
#define DRIVER_ENTRY(NAME) \
    {#NAME, reinterpret_cast<void**>(&real_##NAME), reinterpret_cast<__GLXextFuncPtr>(Wrapped_##NAME)}
    static const Entry entries[] = {
        DRIVER_ENTRY(glBindFramebufferEXT), DRIVER_ENTRY(glBindFramebuffer),
        DRIVER_ENTRY(glUseProgram),         DRIVER_ENTRY(glDrawRangeElements),
        DRIVER_ENTRY(glBlitFramebufferEXT), DRIVER_ENTRY(glShaderSource),
        DRIVER_ENTRY(glAttachShader),       DRIVER_ENTRY(glGenFramebuffersEXT),
        DRIVER_ENTRY(glCreateProgram),      DRIVER_ENTRY(glCreateShader),
    };
#undef DRIVER_ENTRY
    const char* text = reinterpret_cast<const char*>(name);
    for (const Entry& entry : entries) {
        if (std::strcmp(text, entry.name) == 0) {
            *entry.real = reinterpret_cast<void*>(real);
            return entry.wrapper;
        }
    }
    return real;
}

// Whether the path is in a folder of that name ("data/"), as a relative path or in a tree.
bool InFolder(const char* path, const char* folder)
{
    const size_t length = std::strlen(folder);
    if (std::strncmp(path, folder, length) == 0)
        return true;
    for (const char* slash = std::strchr(path, '/'); slash; slash = std::strchr(slash + 1, '/')) {
        if (std::strncmp(slash + 1, folder, length) == 0)
            return true;
    }
    return false;
}

// Files the programs load from their data folders: data files start a loader's segment of the
// start-up timeline, shader files a shader build's.
void MarkOpened(const char* path)
{
    if (path == nullptr)
        return;
    if (InFolder(path, "data/"))
        Timeline().Mark("loaders");
    else if (InFolder(path, "shaders/"))
        Timeline().Mark("shader builds");
}

}  // namespace

extern "C" {

Uint32 SDL_GetTicks(void)
{
    return TheDriver().now;
}

int SDL_PollEvent(SDL_Event* event)
{
    Driver& driver = TheDriver();
    static auto realPoll = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    Timeline().Mark("first frame");
    if (!driver.realEvents) {
        SDL_Event dropped;
        while (realPoll(&dropped)) {
        }
    }
    driver.PrepareFrame();
    driver.RefreshHandedOutKeys();
    if (driver.pending.empty())
        return driver.realEvents ? realPoll(event) : 0;
    if (event != nullptr) {
        *event = driver.pending.front();
        driver.pending.pop_front();
    }
    return 1;
}

Uint8* SDL_GetKeyState(int* numberOfKeys)
{
    Driver& driver = TheDriver();
    driver.PrepareFrame();
    if (numberOfKeys != nullptr)
        *numberOfKeys = SDLK_LAST;
    driver.RefreshHandedOutKeys();
    return driver.handedOutKeyState;
}

void SDL_GL_SwapBuffers(void)
{
    Driver& driver = TheDriver();
    static auto realSwap = Real<void (*)()>("SDL_GL_SwapBuffers");
    driver.ReportStart();
    driver.StallOrHangIfScripted();
    driver.CaptureFrame(Action::Capture);
    driver.profile.BeforeSwap(driver.frame);
    realSwap();
    driver.profile.SwapDone(driver.frame);
    ReportTimeline();
    driver.TimeFrame();
    driver.CaptureFrame(Action::WindowCapture);
    driver.MovePointers();
    driver.ReportProgress();
    driver.frame++;
    driver.AdvanceClock();
}

int SDL_EnableKeyRepeat(int delay, int interval)
{
    static auto realEnable = Real<int (*)(int, int)>("SDL_EnableKeyRepeat");
    // SDL_Init turns repeat off itself before its key names exist, which reading the script
    // needs: the driver starts only for a call that turns repeat on.
    keyRepeat = delay > 0;
    if (keyRepeat)
        TheDriver().Note("key_repeat " + std::to_string(delay) + " " + std::to_string(interval));
    return realEnable(delay, interval);
}

int SDL_GL_SetAttribute(SDL_GLattr attribute, int value)
{
    static auto realSet = Real<int (*)(SDL_GLattr, int)>("SDL_GL_SetAttribute");
    TheDriver().Note("gl_attribute " + std::to_string(attribute) + " " + std::to_string(value));
    return realSet(attribute, value);
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    static auto realSetMode = Real<SDL_Surface* (*)(int, int, int, Uint32)>("SDL_SetVideoMode");
    std::ostringstream line;
    line << "video_mode " << width << " " << height << " " << bpp << " 0x" << std::hex << flags;
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo())
        line << std::dec << " display_bpp " << int(info->vfmt->BitsPerPixel);
    Driver& driver = TheDriver();
    if (driver.videoModesToFail > 0) {
        --driver.videoModesToFail;
        driver.Note(line.str() + " failed");
        SDL_SetError("refused by the test driver");
        return nullptr;
    }
    SDL_Surface* screen = realSetMode(width, height, bpp, flags);
    driver.Note(line.str() + (screen == nullptr ? " failed" : ""));
    return screen;
}

__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name)
{
    return WrapEntry(name, RealProcAddress()(name));
}

void (*glXGetProcAddress(const GLubyte* name))(void)
{
    return WrapEntry(name, RealProcAddress()(name));
}

// The programs take the framebuffer bindings from SDL, whose layer over SDL 2 hands out its own.
void* SDL_GL_GetProcAddress(const char* name)
{
    static auto real = Real<void* (*)(const char*)>("SDL_GL_GetProcAddress");
    return reinterpret_cast<void*>(WrapEntry(reinterpret_cast<const GLubyte*>(name),
                                             reinterpret_cast<__GLXextFuncPtr>(real(name))));
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    static auto real = Real<void (*)(GLenum, GLsizei, GLenum, const GLvoid*)>("glDrawElements");
    TheDriver().profile.Draw();
    real(mode, count, type, indices);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static auto real = Real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    TheDriver().profile.Draw();
    real(mode, first, count);
}

void glEnd(void)
{
    static auto real = Real<void (*)()>("glEnd");
    TheDriver().profile.Draw();
    real();
}

void glClear(GLbitfield mask)
{
    static auto real = Real<void (*)(GLbitfield)>("glClear");
    TheDriver().profile.Clear();
    real(mask);
}

int SDL_Init(Uint32 flags)
{
    static auto real = Real<int (*)(Uint32)>("SDL_Init");
    Timeline().Mark("window");
    const char* scaling = getenv("SDL12COMPAT_OPENGL_SCALING");
    Dl_info library{};
    dladdr(reinterpret_cast<void*>(real), &library);
    int result = real(flags);
    // Started here (after SDL's own start, which reading the script's key names needs) so that
    // a program whose SDL fails to start still gets its report.
    Driver& driver = TheDriver();
    driver.Note(std::string("sdl_library ") + (library.dli_fname ? library.dli_fname : "?"));
    driver.Note("sdl_stack " + SdlStack());
    driver.Note(std::string("sdl12compat_opengl_scaling ") + (scaling ? scaling : "unset"));
    return result;
}

FILE* fopen(const char* path, const char* mode)
{
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
    MarkOpened(path);
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen64");
    MarkOpened(path);
    return real(path, mode);
}

void SDL_WarpMouse(Uint16 x, Uint16 y)
{
    static auto realWarp = Real<void (*)(Uint16, Uint16)>("SDL_WarpMouse");
    Driver& driver = TheDriver();
    driver.Note("warp " + std::to_string(x) + " " + std::to_string(y));
    driver.pointerX = x;
    driver.pointerY = y;
    realWarp(x, y);
}

int SDL_ShowCursor(int toggle)
{
    static auto realShow = Real<int (*)(int)>("SDL_ShowCursor");
    TheDriver().Note("cursor " + std::to_string(toggle));
    return realShow(toggle);
}

}  // extern "C"
