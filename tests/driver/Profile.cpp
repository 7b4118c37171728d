// Naming the framebuffers of a profile by their attachments.
#include "Profile.h"

#include "GLEntryPoints.h"

#include <algorithm>

namespace demo_driver __attribute__((visibility("hidden"))) {

namespace {

// Formats outside the list share one name, so FramebufferName counts two of them as the same.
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

}  // namespace

// The attachment queries go to whatever is bound to GL_FRAMEBUFFER_EXT, not to the name given, so
// that framebuffer must still be bound when its pass is closed.
std::string PassProfile::FramebufferName(GLuint name)
{
    if (name == 0)
        return "window";
    // The first description of a name is kept, so GL is asked about its attachments once and not
    // at every pass.
    auto cached = framebufferNames.find(name);
    if (cached != framebufferNames.end())
        return cached->second;
    static auto attachmentParameter = RealEntry<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC>(
        "glGetFramebufferAttachmentParameterivEXT");
    GLint maxColor = 1;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &maxColor);
    // The loop below binds each attached texture to read its size and format; the program's own
    // binding is kept here and put back after it, or the program's next draw would sample the
    // wrong texture.
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    std::vector<std::string> formats;
    GLint width = 0, height = 0;
    for (GLint i = 0; i < maxColor; ++i) {
        GLint type = GL_NONE, texture = 0, format = 0;
        attachmentParameter(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i,
                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &type);
        // Empty attachment points and renderbuffers are skipped: the object name read next is used
        // as a texture's.
        if (type != GL_TEXTURE)
            continue;
        attachmentParameter(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i,
                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &texture);
        // Level parameters can be read only from the bound texture. Width and height keep the
        // values of the last texture read.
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

    // The number from Generated, counted from 1, is preferred to the GL name, which stands in for
    // a framebuffer that was never recorded there.
    auto numbered = framebufferNumbers.find(name);
    std::string description =
        "FBO " + std::to_string(numbered != framebufferNumbers.end() ? numbered->second : name);
    // Without a colour texture no size was read, so the description is just "FBO 3", or "FBO 3 +
    // depth".
    if (!formats.empty()) {
        description += " " + std::to_string(width) + "x" + std::to_string(height) + " ";
        bool same = std::all_of(formats.begin(), formats.end(),
                                [&](const std::string& f) { return f == formats[0]; });
        // Two equal formats give "2 x RGBA8"; mixed ones are listed in attachment order, as
        // "RGBA8+RGB16F".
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

}  // namespace demo_driver
