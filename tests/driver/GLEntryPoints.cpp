// The wrapped and the interposed GL entry points: each tells the driver, then calls the real one.
#include "GLEntryPoints.h"

#include "Driver.h"

#include <GL/glext.h>

#include <cstring>

namespace demo_driver __attribute__((visibility("hidden"))) {

// Puts the driver between a program and GL by two routes. Entry points looked up by name pass
// through the real lookup and then WrapEntry, which saves the real pointer and hands back a
// wrapper where the table has one. Functions the program calls directly are defined here under
// GL's own names and find the real ones on first use. Either way the profile or the timeline is
// told and the call is forwarded with its arguments unchanged. A wrapper depends on its saved
// pointer, so the lookup has to come before the first call.
ProcAddressFunction RealProcAddress()
{
    // The static is initialised on the first call only, and both lookup functions below share the
    // pointer.
    static auto real = Real<ProcAddressFunction>("glXGetProcAddressARB");
    return real;
}

namespace {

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

// The macro suits entry points that return nothing and can be reported before the real call. Those
// with a result, or whose report needs what GL returns, are written out below. The EXT and core
// framebuffer binds report alike but keep separate real pointers, since each must forward to its
// own entry point.
DRIVER_WRAPPED_ENTRY(glBindFramebufferEXT, PFNGLBINDFRAMEBUFFEREXTPROC, (GLenum target, GLuint name),
                     (target, name), driver.profile.BindFramebuffer(target, name, driver.clock.frame))
DRIVER_WRAPPED_ENTRY(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC, (GLenum target, GLuint name),
                     (target, name), driver.profile.BindFramebuffer(target, name, driver.clock.frame))
DRIVER_WRAPPED_ENTRY(glUseProgram, PFNGLUSEPROGRAMPROC, (GLuint name), (name),
                     driver.profile.UseProgram(name, driver.clock.frame))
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
// The timeline is marked before the real call, so that call falls after the mark. The names are
// reported afterwards, because GL fills the array only during the call.
void APIENTRY Wrapped_glGenFramebuffersEXT(GLsizei count, GLuint* names)
{
    Timeline().Mark("framebuffers");
    real_glGenFramebuffersEXT(count, names);
    for (GLsizei i = 0; i < count; ++i)
        TheDriver().profile.Generated(names[i]);
}

PFNGLCREATEPROGRAMPROC real_glCreateProgram = nullptr;
// Marks the same stage as opening a shader file does, so a build is noted even when its sources
// come from elsewhere.
GLuint APIENTRY Wrapped_glCreateProgram()
{
    Timeline().Mark("shader builds");
    return real_glCreateProgram();
}

PFNGLCREATESHADERPROC real_glCreateShader = nullptr;
// The real call comes first because the shader's name is its result. The flag passed along is true
// for fragment shaders and false for every other type.
GLuint APIENTRY Wrapped_glCreateShader(GLenum type)
{
    GLuint shader = real_glCreateShader(type);
    TheDriver().profile.shaderNames.Created(shader, type == GL_FRAGMENT_SHADER);
    return shader;
}

}  // namespace

// Chooses what a lookup returns: the wrapper for a name in the table, otherwise the real pointer
// unchanged. A null result stays null, so the program can still tell that an entry point is
// missing instead of receiving a wrapper with nothing to call.
__GLXextFuncPtr WrapEntry(const GLubyte* name, __GLXextFuncPtr real)
{
    if (real == nullptr || name == nullptr)
        return real;
    struct Entry {
        const char* name;
        // Points at the real_ variable, not at its value, so that a lookup can fill it in.
        void** real;
        __GLXextFuncPtr wrapper;
    };
// Builds the string, the variable and the wrapper from one name, so a row cannot pair one entry
// point with another's wrapper.
#define DRIVER_ENTRY(NAME) \
    {#NAME, reinterpret_cast<void**>(&real_##NAME), reinterpret_cast<__GLXextFuncPtr>(Wrapped_##NAME)}
    // A new wrapper needs a row here, or lookups go on returning the real function and its real_
    // pointer stays null.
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
        // The whole name must match, which keeps glBindFramebuffer apart from
        // glBindFramebufferEXT. The real pointer is stored before the wrapper is returned, so it
        // is in place by the wrapper's first call.
        if (std::strcmp(text, entry.name) == 0) {
            *entry.real = reinterpret_cast<void*>(real);
            return entry.wrapper;
        }
    }
    return real;
}

}  // namespace demo_driver

using namespace demo_driver;

extern "C" {

__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name)
{
    return WrapEntry(name, RealProcAddress()(name));
}

// Forwards to the real ARB lookup as well, so either spelling gives a program the same wrappers.
void (*glXGetProcAddress(const GLubyte* name))(void)
{
    return WrapEntry(name, RealProcAddress()(name));
}

// Counts as one draw whatever the number of indices.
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

// Reporting at the end of a glBegin/glEnd pair makes the whole pair one draw, however many
// vertices it holds.
void glEnd(void)
{
    static auto real = Real<void (*)()>("glEnd");
    TheDriver().profile.Draw();
    real();
}

// Reported once per call, whichever buffers the mask names.
void glClear(GLbitfield mask)
{
    static auto real = Real<void (*)(GLbitfield)>("glClear");
    TheDriver().profile.Clear();
    real(mask);
}

}  // extern "C"
