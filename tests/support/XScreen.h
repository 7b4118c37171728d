#pragma once

#include <string>

// Whether a window manager has taken the screen of that X display (":3").
bool HasWindowManager(const std::string& displayName);

// Puts the pointer at that place of the screen.
void MovePointerTo(const std::string& displayName, int x, int y);
