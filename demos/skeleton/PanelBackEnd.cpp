/*
 * Lends the window's OpenGL state to ImGui's OpenGL 2 renderer for one draw and then puts it back.
 * Draw builds a guard object whose constructor records the state and resets it for fixed-pipeline
 * drawing; the renderer then runs, and the guard's destructor restores everything as Draw returns.
 * Start must come before the first NewFrame or Draw, and Stop ends the renderer's use.
 */
#include "PanelBackEnd.h"

#include <GL/glew.h>
#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>

namespace skeleton::panel_back_end {

namespace {

// What a pass relies on and the panel's drawing changes: restored whatever the back end does.
class SavedGLState {
public:
    SavedGLState()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActiveTexture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        // The attribute stacks hold neither the program nor the framebuffer binding, so those were
        // queried above, before anything is changed.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);

        // The back end draws with the fixed pipeline, client-side arrays and unit 0 into the
        // window; its own pushes cover the projection and the modelview.
        glUseProgram(0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        GLint attributes = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
        for (GLint i = 0; i < attributes; ++i)
            glDisableVertexAttribArray(i);
        // Units 1 to 3 stop texturing, or a texture left enabled there would tint the panel.
        // glPopAttrib brings the enables back.
        for (GLint unit = 1; unit < 4; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glDisable(GL_TEXTURE_2D);
        }
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        // The texture matrix still holds whatever the last pass loaded, and it would distort the
        // panel's font lookups.
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
    }

    ~SavedGLState()
    {
        // Matrix stacks are kept per texture unit and are not part of the attribute stack, so unit
        // 0 must be selected again before its matrix is popped.
        glActiveTexture(GL_TEXTURE0);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glPopClientAttrib();
        glPopAttrib();
        glMatrixMode(matrixMode);
        glUseProgram(program);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
        glActiveTexture(activeTexture);
        glClientActiveTexture(clientActiveTexture);
    }

    SavedGLState(const SavedGLState&) = delete;
    SavedGLState& operator=(const SavedGLState&) = delete;

private:
    GLint program = 0, framebuffer = 0, activeTexture = 0, clientActiveTexture = 0;
    GLint arrayBuffer = 0, elementBuffer = 0, matrixMode = 0;
};

}  // namespace

void Start()
{
    ImGui_ImplOpenGL2_Init();
}

void Stop()
{
    ImGui_ImplOpenGL2_Shutdown();
}

void NewFrame()
{
    ImGui_ImplOpenGL2_NewFrame();
}

void Draw(ImDrawData* drawData)
{
    // Must be a named local: a temporary would restore the state before the panel is drawn.
    SavedGLState saved;
    ImGui_ImplOpenGL2_RenderDrawData(drawData);
}

}  // namespace skeleton::panel_back_end
