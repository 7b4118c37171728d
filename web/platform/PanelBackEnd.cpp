// The settings panel's renderer in the browser: Dear ImGui's OpenGL 3 back end in its GLES 3 mode,
// which WebGL 2 is.
#include "PanelBackEnd.h"

#include <GLES3/gl3.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

namespace skeleton::panel_back_end {

void Start()
{
    ImGui_ImplOpenGL3_Init("#version 300 es");
}

void Stop()
{
    ImGui_ImplOpenGL3_Shutdown();
}

void NewFrame()
{
    ImGui_ImplOpenGL3_NewFrame();
}

void Draw(ImDrawData* drawData)
{
    // The back end restores all it changes but the framebuffer it draws into: the window's.
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    ImGui_ImplOpenGL3_RenderDrawData(drawData);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}

}  // namespace skeleton::panel_back_end
