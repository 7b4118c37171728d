// The profile of a profiling run: each pass's time and name.
#pragma once

#include "DriverReport.h"
#include "ShaderNames.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace demo_driver __attribute__((visibility("hidden"))) {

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

    // "FBO 3 640x400 RGBA8", "FBO 1 640x480 2 x RGBA8 + depth", from the bound framebuffer's
    // attachments; "window" for the window.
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

}  // namespace demo_driver
