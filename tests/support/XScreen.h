#pragma once

#include <string>

// Whether a window manager has taken the screen of that X display (":3").
bool HasWindowManager(const std::string& displayName);

// Puts the pointer at that place of the screen.
void MovePointerTo(const std::string& displayName, int x, int y);

// The screen's windows, three levels down from the root, one a line: id, name, place and size,
// whether mapped, whether a window manager has taken it (WM_STATE), override-redirect. Shows
// where a window that never appeared stands.
std::string WindowTree(const std::string& displayName);
