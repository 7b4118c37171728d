// The driver's script: the commands a run is given, read once from its file.
#pragma once

#include <SDL/SDL.h>

#include <map>
#include <string>

// The script is named by DEMO_DRIVER_SCRIPT; one command per line, '#' starts a comment:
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
//                            pass's time is written to FILE (see PassProfile, Profile.h)
// The report also gets the start-up timeline (see StartupTimeline, DriverReport.h).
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

// Everything the driver defines stays inside the library; only the functions it interposes are
// seen by the program.
namespace demo_driver __attribute__((visibility("hidden"))) {

struct Action {
    enum Kind { KeyDown, KeyUp, Hold, Release, Motion, ButtonDown, ButtonUp, Pointer, PointerButtonDown, PointerButtonUp, Step, Quit, Capture, WindowCapture, FailVideoMode, Focus, GoneWindow, Hang, Stall };
    Kind kind = Quit;
    SDLKey key = SDLK_UNKNOWN;
    SDLMod modifiers = KMOD_NONE;
    int x = 0, y = 0;
    Uint8 button = 0;
    std::string file;
};

struct Script {
    Uint32 start = 1000;
    Uint32 step = 10;
    Uint32 stepDivisor = 1;  // the step is step / stepDivisor milliseconds
    unsigned limit = 100000;
    bool realEvents = false;
    std::string reportPath;
    std::string quitFile;
    std::string timingPath;
    std::string progressPath;
    std::string profilePath;
    std::multimap<unsigned, Action> actions;

    // The script's last frame with an action (or that frame, where it has none).
    unsigned LastFrame(unsigned frame) const
    {
        return actions.empty() ? frame : actions.rbegin()->first;
    }
};

// The script that DEMO_DRIVER_SCRIPT names, or the defaults without one. Its report file is
// emptied as it is read. SDL's key names must exist (after SDL_Init).
Script ReadScript();

}  // namespace demo_driver
