#pragma once

#include <SDL/SDL.h>

// Dear ImGui has no platform back end for SDL 1.2: this passes SDL 1.2's events, its clock and
// the window's size to the current ImGui context, on the input interface of the ImGui version
// it is built with (events queued from 1.87 on, state written into ImGuiIO before that).
namespace skeleton::panel_input {

// Call once after the context is made.
void Start();

// Passes the event on. Returns true for the pointer's events (motion, buttons, wheel), which
// belong to the panel while it is open; keys are passed on and return false, so that the
// program's own keys keep working beside the panel.
bool HandleEvent(const SDL_Event& event);

// Before ImGui::NewFrame: the time since the last frame and the window's size.
void BeginFrame();
// After ImGui::NewFrame: a click pressed and released within one event drain has been seen.
void EndFrame();

}  // namespace skeleton::panel_input
