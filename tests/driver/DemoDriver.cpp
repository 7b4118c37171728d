// The SDL entry points the test driver stands in for, and the driver that ties its parts together.
//
// Preloaded into a demonstration program by the end-to-end tests, the driver makes a run
// repeatable frame for frame:
//   - time stands still within a frame and advances by a fixed step at every swap;
//   - events and held keys come from a script, at the frames it names (real events are drained
//     and dropped);
//   - chosen frames are read back from the framebuffer into PNG files;
//   - what the program asked SDL for at start-up is written to a report.
// The program itself is untouched. The script and the report: ScriptReader.h. The parts: the
// clock and the events (EventFeed), captures (Capture), real input (RealInput), the profile
// (Profile), the GL entry points (GLEntryPoints), the file opens (FileInterposition.cpp) and
// what is written (DriverReport).
#include "Driver.h"

#include "Capture.h"
#include "GLEntryPoints.h"
#include "RealInput.h"
#include "SdlStack.h"

#include <SDL/SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

namespace demo_driver __attribute__((visibility("hidden"))) {

Driver::Driver() : script(ReadScript())
{
    clock.now = script.start;
    clock.step = script.step;
    clock.stepDivisor = script.stepDivisor;
    report.path = script.reportPath;
    frameTimes.path = script.timingPath;
    profile.path = script.profilePath;
}

Driver::~Driver()
{
    // A program that ends before its first swap still tells what it asked SDL for.
    if (!report.startReported) {
        for (const std::string& line : report.startLines)
            report.Write(line);
    }
    report.Write("frames " + std::to_string(clock.frame));
    frameTimes.Write();
    profile.Write();
}

void Driver::CaptureFrame(Action::Kind kind)
{
    auto range = script.actions.equal_range(clock.frame);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.kind != kind)
            continue;
        const std::string& file = it->second.file;
        if (kind == Action::Capture) {
            WriteImage(file, ReadFramebuffer());
            report.Write("capture " + std::to_string(clock.frame) + " " + file);
            report.Write("clock " + std::to_string(clock.frame) + " " + std::to_string(clock.now));
        } else {
            WriteImage(file, ReadWindowFromTheScreen());
            report.Write("window_capture " + std::to_string(clock.frame) + " " + file);
        }
    }
}

void Driver::MovePointers()
{
    auto range = script.actions.equal_range(clock.frame);
    for (auto it = range.first; it != range.second; ++it) {
        const Action& action = it->second;
        if (action.kind == Action::Pointer || action.kind == Action::PointerButtonDown ||
            action.kind == Action::PointerButtonUp)
            report.Write(MovePointer(action, clock.frame));
    }
}

void Driver::StallOrHangIfScripted()
{
    auto range = script.actions.equal_range(clock.frame);
    for (auto it = range.first; it != range.second; ++it) {
        // As long as a frame that long: a signal's handler does not cut it short.
        if (it->second.kind == Action::Stall)
            std::this_thread::sleep_for(std::chrono::milliseconds(it->second.x));
        if (it->second.kind != Action::Hang)
            continue;
        report.Write("hang " + std::to_string(clock.frame));
        for (;;)
            pause();
    }
}

void* RealSymbol(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr)
        Fail(std::string("no real ") + name);
    return symbol;
}

Driver& TheDriver()
{
    static Driver driver;
    return driver;
}

}  // namespace demo_driver

using namespace demo_driver;

extern "C" {

Uint32 SDL_GetTicks(void)
{
    return TheDriver().clock.now;
}

int SDL_PollEvent(SDL_Event* event)
{
    Driver& driver = TheDriver();
    static auto realPoll = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    Timeline().Mark("first frame");
    if (!driver.script.realEvents) {
        SDL_Event dropped;
        while (realPoll(&dropped)) {
        }
    }
    driver.events.PrepareFrame(driver.script, driver.clock);
    driver.events.RefreshHandedOutKeys();
    if (driver.events.pending.empty())
        return driver.script.realEvents ? realPoll(event) : 0;
    if (event != nullptr) {
        *event = driver.events.pending.front();
        driver.events.pending.pop_front();
    }
    return 1;
}

Uint8* SDL_GetKeyState(int* numberOfKeys)
{
    Driver& driver = TheDriver();
    driver.events.PrepareFrame(driver.script, driver.clock);
    if (numberOfKeys != nullptr)
        *numberOfKeys = SDLK_LAST;
    driver.events.RefreshHandedOutKeys();
    return driver.events.handedOutKeyState;
}

void SDL_GL_SwapBuffers(void)
{
    Driver& driver = TheDriver();
    static auto realSwap = Real<void (*)()>("SDL_GL_SwapBuffers");
    driver.report.ReportStart();
    driver.StallOrHangIfScripted();
    driver.CaptureFrame(Action::Capture);
    driver.profile.BeforeSwap(driver.clock.frame);
    realSwap();
    driver.profile.SwapDone(driver.clock.frame);
    driver.report.ReportTimeline();
    driver.frameTimes.SwapDone(driver.clock.frame);
    driver.CaptureFrame(Action::WindowCapture);
    driver.MovePointers();
    const unsigned frame = driver.clock.frame;
    WriteProgress(driver.script.progressPath, frame, driver.script.LastFrame(frame));
    driver.clock.frame++;
    driver.clock.Advance();
}

int SDL_EnableKeyRepeat(int delay, int interval)
{
    static auto realEnable = Real<int (*)(int, int)>("SDL_EnableKeyRepeat");
    // SDL_Init turns repeat off itself before its key names exist, which reading the script
    // needs: the driver starts only for a call that turns repeat on.
    keyRepeat = delay > 0;
    if (keyRepeat)
        TheDriver().report.Note("key_repeat " + std::to_string(delay) + " " + std::to_string(interval));
    return realEnable(delay, interval);
}

int SDL_GL_SetAttribute(SDL_GLattr attribute, int value)
{
    static auto realSet = Real<int (*)(SDL_GLattr, int)>("SDL_GL_SetAttribute");
    TheDriver().report.Note("gl_attribute " + std::to_string(attribute) + " " + std::to_string(value));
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
    if (driver.events.videoModesToFail > 0) {
        --driver.events.videoModesToFail;
        driver.report.Note(line.str() + " failed");
        SDL_SetError("refused by the test driver");
        return nullptr;
    }
    SDL_Surface* screen = realSetMode(width, height, bpp, flags);
    driver.report.Note(line.str() + (screen == nullptr ? " failed" : ""));
    return screen;
}

// The programs take the framebuffer bindings from SDL, whose layer over SDL 2 hands out its own.
void* SDL_GL_GetProcAddress(const char* name)
{
    static auto real = Real<void* (*)(const char*)>("SDL_GL_GetProcAddress");
    return reinterpret_cast<void*>(WrapEntry(reinterpret_cast<const GLubyte*>(name),
                                             reinterpret_cast<__GLXextFuncPtr>(real(name))));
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
    driver.report.Note(std::string("sdl_library ") + (library.dli_fname ? library.dli_fname : "?"));
    driver.report.Note("sdl_stack " + SdlStack());
    driver.report.Note(std::string("sdl12compat_opengl_scaling ") + (scaling ? scaling : "unset"));
    return result;
}

void SDL_WarpMouse(Uint16 x, Uint16 y)
{
    static auto realWarp = Real<void (*)(Uint16, Uint16)>("SDL_WarpMouse");
    Driver& driver = TheDriver();
    driver.report.Note("warp " + std::to_string(x) + " " + std::to_string(y));
    driver.events.pointerX = x;
    driver.events.pointerY = y;
    realWarp(x, y);
}

int SDL_ShowCursor(int toggle)
{
    static auto realShow = Real<int (*)(int)>("SDL_ShowCursor");
    TheDriver().report.Note("cursor " + std::to_string(toggle));
    return realShow(toggle);
}

}  // extern "C"
