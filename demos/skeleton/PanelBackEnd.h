#pragma once

struct ImDrawData;

// Dear ImGui's OpenGL renderer for the settings panel: its OpenGL 2 back end on the desktop
// (PanelBackEnd.cpp), its OpenGL 3 one in GLES 3 mode in the browser (web/platform/).
namespace skeleton::panel_back_end {

// After ImGui's context is made, with the window's OpenGL context current.
void Start();
void Stop();
// Before ImGui::NewFrame.
void NewFrame();
// Into the window; every piece of OpenGL state the passes rely on is as it was afterwards.
void Draw(ImDrawData* drawData);

}  // namespace skeleton::panel_back_end
