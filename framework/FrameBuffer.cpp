/*
 * Builds an offscreen render target from textures and renderbuffers, then binds it for drawing,
 * sampling or copying. Creation needs a current OpenGL context with its extension functions
 * loaded. The size has to be set before the first attach, since the attach calls allocate storage
 * from it and refuse a zero dimension. Each attached texture adds one entry to two parallel lists,
 * which the indexed bind calls read, while colour textures also join the list that a full output
 * bind uses. Renderbuffer ownership goes through a single helper, because one packed object can
 * serve two attachment points.
 */
#include "FrameBuffer.h"

#include <iostream>
#include <stdexcept>

FrameBuffer::FrameBuffer()
    : width(0), height(0), framebuffer(0), depthRenderbuffer(0), stencilRenderbuffer(0),
      maxColorAttachments(0)
{
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &maxColorAttachments);
    // Reserving up to the limit means the push_back calls at the end of AttachTexture do not
    // reallocate these two vectors.
    drawBuffers.reserve(static_cast<size_t>(maxColorAttachments));
    colorBuffers.reserve(static_cast<size_t>(maxColorAttachments));
    glGenFramebuffersEXT(1, &framebuffer);
}

FrameBuffer::FrameBuffer(int w, int h) : FrameBuffer()
{
    SetSize(w, h);
}

FrameBuffer::~FrameBuffer()
{
    for (GLuint texture : textures)
        glDeleteTextures(1, &texture);
    if (depthRenderbuffer != 0)
        glDeleteRenderbuffersEXT(1, &depthRenderbuffer);
    // A packed depth-stencil renderbuffer is recorded in both fields, so the comparison keeps its
    // name from being deleted twice.
    if (stencilRenderbuffer != 0 && stencilRenderbuffer != depthRenderbuffer)
        glDeleteRenderbuffersEXT(1, &stencilRenderbuffer);
    glDeleteFramebuffersEXT(1, &framebuffer);
}

// Works from the old pair after the new one is stored. Say renderbuffer 5 serves both points: a
// call with (0, 5) keeps it because the stencil point still uses it, and a later (0, 0) deletes
// it. Going straight from (5, 5) to (0, 0) deletes it at i = 0, and seenBefore skips it at i = 1.
void FrameBuffer::ReplaceRenderbuffers(GLuint depth, GLuint stencil)
{
    const GLuint previous[2] = {depthRenderbuffer, stencilRenderbuffer};
    depthRenderbuffer = depth;
    stencilRenderbuffer = stencil;
    for (int i = 0; i < 2; ++i) {
        GLuint old = previous[i];
        const bool seenBefore = i == 1 && old == previous[0];
        if (old != 0 && old != depth && old != stencil && !seenBefore)
            glDeleteRenderbuffersEXT(1, &old);
    }
}

// Only records the numbers. Storage that is already attached keeps its old size, while later
// attaches and Blit use the new one.
void FrameBuffer::SetSize(int w, int h)
{
    width = w;
    height = h;
}

namespace {

enum class AttachmentKind { Color, Depth, Stencil, DepthStencil };

struct TextureFormat {
    GLenum pixelFormat;
    GLenum pixelType;
    AttachmentKind kind;
};

// Looks up the pixel format and type that glTexImage2D must be given along with the internal
// format, and the kind that decides the attachment point. On false, format is left unset and must
// not be read.
bool FindTextureFormat(GLint internalFormat, TextureFormat& format)
{
    switch (internalFormat) {
    case GL_RGBA16F_ARB:
    case GL_RGBA32F_ARB:
        format = {GL_RGBA, GL_FLOAT, AttachmentKind::Color};
        return true;
    case GL_RGB16F_ARB:
    case GL_RGB32F_ARB:
        format = {GL_RGB, GL_FLOAT, AttachmentKind::Color};
        return true;
    case GL_LUMINANCE_ALPHA16F_ARB:
    case GL_LUMINANCE_ALPHA32F_ARB:
        format = {GL_LUMINANCE_ALPHA, GL_FLOAT, AttachmentKind::Color};
        return true;
    case GL_LUMINANCE16F_ARB:
    case GL_LUMINANCE32F_ARB:
        format = {GL_LUMINANCE, GL_FLOAT, AttachmentKind::Color};
        return true;
    case GL_RGBA8:
    case GL_RGBA:
    // OpenGL also accepts the plain component counts 1 to 4 as internal formats, so each count
    // shares the case of its unsized equivalent.
    case 4:
        format = {GL_RGBA, GL_UNSIGNED_BYTE, AttachmentKind::Color};
        return true;
    case GL_RGB8:
    case GL_RGB:
    case 3:
        format = {GL_RGB, GL_UNSIGNED_BYTE, AttachmentKind::Color};
        return true;
    case GL_LUMINANCE8_ALPHA8:
    case GL_LUMINANCE_ALPHA:
    case 2:
        format = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, AttachmentKind::Color};
        return true;
    case GL_LUMINANCE8:
    // The byte type does not reduce a 16-bit texture: it describes only client pixels, and
    // AttachTexture passes none. Precision comes from the internal format.
    case GL_LUMINANCE16:
    case GL_LUMINANCE:
    case 1:
        format = {GL_LUMINANCE, GL_UNSIGNED_BYTE, AttachmentKind::Color};
        return true;
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT:
        format = {GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, AttachmentKind::Depth};
        return true;
    case GL_STENCIL_INDEX1_EXT:
    case GL_STENCIL_INDEX4_EXT:
    case GL_STENCIL_INDEX8_EXT:
    case GL_STENCIL_INDEX16_EXT:
    case GL_STENCIL_INDEX:
        format = {GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, AttachmentKind::Stencil};
        return true;
    case GL_DEPTH24_STENCIL8_EXT:
    case GL_DEPTH_STENCIL_EXT:
        format = {GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT, AttachmentKind::DepthStencil};
        return true;
    default:
        return false;
    }
}

}  // namespace

void FrameBuffer::AttachTexture(GLint internalFormat, GLint filter)
{
    if (width == 0 || height == 0)
        throw std::domain_error("FrameBuffer::AttachTexture - one of the dimensions is zero");
    // Counts textures of every kind, so with a limit of 8 a depth texture leaves room for seven
    // colour ones. Like the other checks, it runs before any OpenGL object is created, so a throw
    // leaves nothing to clean up.
    if (static_cast<int>(textures.size()) >= maxColorAttachments)
        throw std::out_of_range("FrameBuffer::AttachTexture - GL_MAX_COLOR_ATTACHMENTS exceeded");
    TextureFormat format;
    if (!FindTextureFormat(internalFormat, format))
        throw std::invalid_argument("FrameBuffer::AttachTexture - unrecognized internal format");

    // The caller's filter applies to colour textures only; the other kinds are sampled unfiltered.
    if (format.kind != AttachmentKind::Color)
        filter = GL_NEAREST;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer allocates level 0 without filling it, so the contents are undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format.pixelFormat,
                 format.pixelType, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The default minification filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and could not be sampled, so a non-mipmap filter has to be set here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);

    GLenum drawBuffer = GL_NONE;
    switch (format.kind) {
    case AttachmentKind::Color:
        // The number comes from the colour textures so far, not from all textures: after colour,
        // depth, colour, the last one gets attachment 1 although its texture index is 2.
        drawBuffer = GL_COLOR_ATTACHMENT0_EXT + static_cast<GLenum>(colorBuffers.size());
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, drawBuffer, GL_TEXTURE_2D, texture, 0);
        colorBuffers.push_back(drawBuffer);
        break;
    case AttachmentKind::Depth:
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                  texture, 0);
        // The texture has displaced any renderbuffer at the depth point. Passing the current
        // stencil name back keeps a packed renderbuffer alive while the stencil point still needs
        // it.
        ReplaceRenderbuffers(0, stencilRenderbuffer);
        break;
    case AttachmentKind::Stencil:
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                  texture, 0);
        ReplaceRenderbuffers(depthRenderbuffer, 0);
        break;
    case AttachmentKind::DepthStencil:
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                  texture, 0);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                  texture, 0);
        ReplaceRenderbuffers(0, 0);
        break;
    }
    // Both lists grow together, so one index finds a texture and its draw buffer. For depth and
    // stencil kinds the entry is GL_NONE.
    textures.push_back(texture);
    drawBuffers.push_back(drawBuffer);
}

// Gives the framebuffer depth or stencil storage that can be drawn to but not sampled as a
// texture. It adds nothing to the texture lists, so BindInput and BindOutput indices do not shift.
void FrameBuffer::AttachRender(GLenum internalFormat)
{
    if (width == 0 || height == 0)
        throw std::domain_error("FrameBuffer::AttachRender - one of the dimensions is zero");

    GLenum attachment;
    bool depth = false, stencil = false;
    switch (internalFormat) {
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT:
        attachment = GL_DEPTH_ATTACHMENT_EXT;
        depth = true;
        break;
    case GL_STENCIL_INDEX1_EXT:
    case GL_STENCIL_INDEX4_EXT:
    case GL_STENCIL_INDEX8_EXT:
    case GL_STENCIL_INDEX16_EXT:
    case GL_STENCIL_INDEX:
        attachment = GL_STENCIL_ATTACHMENT_EXT;
        stencil = true;
        break;
    case GL_DEPTH24_STENCIL8_EXT:
    case GL_DEPTH_STENCIL_EXT:
        // This one attachment name fills the depth and the stencil point together, hence both
        // flags.
        attachment = GL_DEPTH_STENCIL_ATTACHMENT;
        depth = stencil = true;
        break;
    default:
        throw std::invalid_argument("FrameBuffer::AttachRender - unrecognized internal format");
    }

    GLuint renderbuffer = 0;
    glGenRenderbuffersEXT(1, &renderbuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, renderbuffer);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, internalFormat, width, height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT,
                                 renderbuffer);
    // Runs after the new renderbuffer is attached, so a replaced one is no longer in use here when
    // it is deleted. A point whose flag is false keeps its recorded name.
    ReplaceRenderbuffers(depth ? renderbuffer : depthRenderbuffer,
                         stencil ? renderbuffer : stencilRenderbuffer);
}

void FrameBuffer::BindInput()
{
    for (size_t i = 0; i < textures.size(); ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, textures[i]);
    }
}

void FrameBuffer::BindInput(int index)
{
    if (index < 0 || index + 1 > static_cast<int>(textures.size()))
        throw std::out_of_range("FrameBuffer::BindInput - texture vector size exceeded");
    glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(index)]);
}

// The draw buffer selection belongs to the bound framebuffer object, so the bind must come first.
// With depth or stencil textures alone, colour output is switched off, as no colour attachment
// exists to receive it.
void FrameBuffer::BindOutput()
{
    if (textures.empty())
        throw std::domain_error("FrameBuffer::BindOutput - no textures to bind");
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    if (colorBuffers.empty())
        glDrawBuffer(GL_NONE);
    else if (colorBuffers.size() == 1)
        glDrawBuffer(colorBuffers[0]);
    else
        glDrawBuffers(static_cast<GLsizei>(colorBuffers.size()), colorBuffers.data());
}

void FrameBuffer::BindOutput(int index)
{
    if (index < 0 || index + 1 > static_cast<int>(textures.size()))
        throw std::out_of_range("FrameBuffer::BindOutput - texture vector size exceeded");
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    // For a depth or stencil texture this entry is GL_NONE, so only the depth and stencil points
    // receive output.
    glDrawBuffer(drawBuffers[static_cast<size_t>(index)]);
}

void FrameBuffer::Blit(FrameBuffer* destination, GLbitfield mask, GLenum filter)
{
    // Read and draw bindings can differ, so each is saved and restored separately.
    GLint previousRead = 0;
    GLint previousDraw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &previousDraw);

    // Depth and stencil values cannot be interpolated.
    if (mask & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT))
        filter = GL_NEAREST;

    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, framebuffer);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT,
                         destination != nullptr ? destination->framebuffer : 0);
    // Both rectangles take this object's size; the destination's own size is not consulted.
    glBlitFramebufferEXT(0, 0, width, height, 0, 0, width, height, mask, filter);

    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(previousRead));
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(previousDraw));
}

void FrameBuffer::Check()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        std::cout << "FBO Status error: " << status << std::endl;
        throw std::invalid_argument("FrameBuffer::Check - status error");
    }
}

void FrameBuffer::Unbind()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // Where SDL draws the window into a framebuffer object of its own, binding 0 binds that,
    // and its colour buffer is an attachment.
    GLint window = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &window);
    // GL_BACK names a buffer of the default framebuffer only, and a colour attachment exists only
    // on a framebuffer object, so the choice follows the name actually bound.
    glDrawBuffer(window == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0_EXT);
}
