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
//   step MS                  milliseconds added at each swap (default 10)
//   report FILE              where to write the start-up facts and the run summary
//   limit FRAMES             a window close request at that frame, so no run can hang (default 100000)
//   at FRAME key NAME [shift]   key press in that frame's event drain
//   at FRAME keyup NAME      key release
//   at FRAME hold NAME       the key reads as held from that frame on
//   at FRAME release NAME    ... and no longer from that frame on
//   at FRAME motion X Y      mouse motion to absolute position X, Y
//   at FRAME quit            window close request
//   at FRAME capture FILE    the frame's picture, read just before its swap
//   timing FILE              the wall-clock time of every frame, in microseconds, one a line
// Frames are numbered from 0, the first pass through the frame loop. Key names are SDL's
// (SDL_GetKeyName: "escape", "q", "f1", "space", "left shift", "[7]" for keypad 7), or kp0..kp9.
#include "Png.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <SDL/SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Action {
    enum Kind { KeyDown, KeyUp, Hold, Release, Motion, Quit, Capture } kind = Quit;
    SDLKey key = SDLK_UNKNOWN;
    SDLMod modifiers = KMOD_NONE;
    int x = 0, y = 0;
    std::string file;
};

struct Driver {
    Uint32 now = 1000;
    Uint32 step = 10;
    unsigned frame = 0;
    unsigned limit = 100000;
    std::string reportPath;
    std::multimap<unsigned, Action> actions;
    std::deque<SDL_Event> pending;
    unsigned pendingFrame = ~0u;
    Uint8 keyState[SDLK_LAST] = {};
    bool reportedStart = false;
    std::vector<std::string> startLines;
    std::string timingPath;
    std::vector<long long> frameMicroseconds;
    std::chrono::steady_clock::time_point lastSwap;

    Driver() { Load(); }
    ~Driver()
    {
        Report("frames " + std::to_string(frame));
        if (!timingPath.empty()) {
            std::ofstream timing(timingPath, std::ios::trunc);
            for (long long microseconds : frameMicroseconds)
                timing << microseconds << '\n';
        }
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
            } else if (command == "timing") {
                words >> timingPath;
            } else if (command == "limit") {
                words >> limit;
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
        if (kind == "capture") {
            action.kind = Action::Capture;
            action.file = rest;
            return action;
        }
        if (kind == "motion") {
            action.kind = Action::Motion;
            if (!(std::istringstream(rest) >> action.x >> action.y))
                Fail("bad line: " + line);
            return action;
        }
        std::string name = rest;
        if (kind == "key" && name.size() > 6 && name.compare(name.size() - 6, 6, " shift") == 0) {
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

    // The events and key changes of the current frame, queued the first time it is asked for.
    void PrepareFrame()
    {
        if (pendingFrame == frame)
            return;
        pendingFrame = frame;
        if (frame == limit) {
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
                pending.push_back(event);
                break;
            case Action::Quit:
                event.type = SDL_QUIT;
                pending.push_back(event);
                break;
            case Action::Capture:
                break;
            }
        }
    }

    void CaptureFrame()
    {
        auto range = actions.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second.kind == Action::Capture)
                Capture(it->second.file);
        }
    }

    void Capture(const std::string& file);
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

void Driver::Capture(const std::string& file)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr)
        Fail("capture without a window");
    auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glBindFramebufferEXT")));
    auto bindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glBindBuffer")));

    GLint readFramebuffer = 0, readBuffer = 0, packBuffer = 0, alignment = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &readFramebuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
    bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadBuffer(GL_BACK);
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
    try {
        WritePng(file, image);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    Report("capture " + std::to_string(frame) + " " + file);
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
    SDL_Event dropped;
    while (realPoll(&dropped)) {
    }
    driver.PrepareFrame();
    if (driver.pending.empty())
        return 0;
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
    return driver.keyState;
}

void SDL_GL_SwapBuffers(void)
{
    Driver& driver = TheDriver();
    static auto realSwap = Real<void (*)()>("SDL_GL_SwapBuffers");
    driver.ReportStart();
    driver.CaptureFrame();
    realSwap();
    driver.TimeFrame();
    driver.frame++;
    driver.now += driver.step;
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
    TheDriver().Note(line.str());
    return realSetMode(width, height, bpp, flags);
}

}  // extern "C"
