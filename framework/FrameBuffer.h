#pragma once

#include <GL/glew.h>

#include <vector>

// One framebuffer object with the textures and renderbuffers attached to it, all of the
// framebuffer's size. Operations that bind leave their object bound; only Blit restores.
class FrameBuffer {
public:
    FrameBuffer();
    FrameBuffer(int w, int h);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Before anything is attached.
    void SetSize(int w, int h);
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

    // Colour textures take the colour attachments in attach order; depth, stencil and
    // depth-stencil textures take their own attachment point and no colour number.
    void AttachTexture(GLint internalFormat, GLint filter);
    void AttachRender(GLenum internalFormat);

    // Texture i on unit GL_TEXTURE0 + i; the last unit stays active.
    void BindInput();
    // On the active unit.
    void BindInput(int index);
    void BindTex(int index) { BindInput(index); }

    // Draws into every colour texture. Does not set the viewport.
    void BindOutput();
    // Draws into texture index only.
    void BindOutput(int index);

    // Copies this framebuffer's rectangle (0, 0)-(width, height) unscaled into the destination
    // (null: the window). Depth and stencil copies filter with GL_NEAREST.
    void Blit(FrameBuffer* destination, GLbitfield mask, GLenum filter);

    // Prints the status and throws when the framebuffer is incomplete.
    void Check();

    static void Unbind();

private:
    // Records what the depth and stencil points now hold and deletes a renderbuffer that is
    // attached to neither any more.
    void ReplaceRenderbuffers(GLuint depth, GLuint stencil);

    int width;
    int height;
    GLuint framebuffer;
    // The renderbuffers at the depth and the stencil point, 0 where the point holds none; a
    // depth-stencil renderbuffer at both points is in both.
    GLuint depthRenderbuffer;
    GLuint stencilRenderbuffer;
    std::vector<GLuint> textures;
    // Entry i: what BindOutput(i) draws into, GL_NONE for a texture that is no colour target.
    std::vector<GLenum> drawBuffers;
    // The colour attachment points in use, in order: what BindOutput() draws into.
    std::vector<GLenum> colorBuffers;
    int maxColorAttachments;
};
