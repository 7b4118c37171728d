/*
 * Reads pixels and errors back from the current OpenGL context and resets the state that tests
 * touch. A context must be current and GLEW initialised before any of it is called. ResetState
 * drains the errors last, so a test that follows starts with none pending.
 */
#include "GLContext.h"

namespace gl_context {

GLenum TakeError()
{
    GLenum first = glGetError();
    while (glGetError() != GL_NO_ERROR) {
    }
    return first;
}

std::vector<uint8_t> ReadPixels(int x, int y, int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Keeps the rows packed as the vector expects: with an alignment of 8, one-pixel rows of 4
    // bytes would be spaced 8 apart and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<uint8_t> ReadPixel(int x, int y)
{
    return ReadPixels(x, y, 1, 1);
}

std::vector<float> ReadPixelsFloat(int x, int y, int width, int height)
{
    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
}

void ResetState()
{
    glUseProgram(0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // The draw and read buffers belong to the bound framebuffer, so GL_BACK can be chosen only
    // once framebuffer 0 is bound.
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Counts down so that unit 0 is the one left active.
    for (int unit = 7; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    for (int i = 0; i < 8; ++i) glDisableVertexAttribArray(i);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TakeError();
}

}  // namespace gl_context
