// Writing the driver's report, its frame times and progress, and ending on its own failures.
#include "DriverReport.h"

#include "Capture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace demo_driver __attribute__((visibility("hidden"))) {

// Lines noted before the first swap wait in memory, go to the report file together when
// ReportStart runs, and from then on are appended as they come. ReportStart and ReportTimeline are
// called at every swap, but a flag lets each do its work once. An empty path turns the report, the
// frame times or the progress file off.
void Fail(std::string_view message)
{
    // The precision bounds the print, since a string_view need not end in a null character.
    fprintf(stderr, "demo driver: %.*s\n", static_cast<int>(message.size()), message.data());
    // _Exit runs no destructors, so the driver's closing report lines and frame times are not
    // written after a failure.
    _Exit(99);
}

long long MonotonicMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

StartupTimeline& Timeline()
{
    static StartupTimeline timeline;
    return timeline;
}

void RunReport::Write(const std::string& line) const
{
    if (path.empty())
        return;
    // Opened and closed for each line, so what is already reported survives an abrupt end.
    std::ofstream(path, std::ios::app) << line << '\n';
}

void RunReport::Note(const std::string& line)
{
    if (startReported)
        Write(line);
    else
        startLines.push_back(line);
}

void RunReport::ReportStart()
{
    if (startReported)
        return;
    startReported = true;
    for (const std::string& line : startLines)
        Write(line);
    char* caption = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&caption, &icon);
    Write(std::string("caption ") + (caption ? caption : ""));
    if (SDL_Surface* screen = SDL_GetVideoSurface())
        Write("window " + std::to_string(screen->w) + " " + std::to_string(screen->h));
    Write(std::string("renderer ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    Write(std::string("gl_version ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // The window's depth buffer, or that of the framebuffer object SDL's layer draws it into.
    auto bindFramebuffer = ProgramsFramebufferBinding();
    GLint drawFramebuffer = 0, depthBits = 0;
    // Kept so that the program's own draw binding can be put back after the query.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &drawFramebuffer);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, 0);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(drawFramebuffer));
    Write("window_depth_bits " + std::to_string(depthBits));
}

void RunReport::ReportTimeline() const
{
    StartupTimeline& timeline = Timeline();
    if (timeline.finished)
        return;
    // Must come before finished is set, because Mark ignores calls after that.
    timeline.Mark("first swap done");
    timeline.finished = true;
    for (const auto& [microseconds, kind] : timeline.marks)
        Write("startup " + std::to_string(microseconds) + " " + kind);
}

void FrameTimes::SwapDone(unsigned frame)
{
    auto now = std::chrono::steady_clock::now();
    // Frame 0 has no earlier swap to measure from and only sets lastSwap: ten swaps give nine
    // times.
    if (!path.empty() && frame > 0) {
        microseconds.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(now - lastSwap).count());
    }
    lastSwap = now;
}

void FrameTimes::Write() const
{
    if (path.empty())
        return;
    std::ofstream timing(path, std::ios::trunc);
    for (long long frameMicroseconds : microseconds)
        timing << frameMicroseconds << '\n';
}

void WriteProgress(const std::string& path, unsigned frame, unsigned last)
{
    if (path.empty())
        return;
    // Truncated each time, so the file holds just the latest frame.
    std::ofstream(path, std::ios::trunc) << "frame " << frame << " of " << last << '\n';
}

}  // namespace demo_driver
