#pragma once

#include "SettingTable.h"

namespace kestalin {

// What the keys and the panel change, and the three animations' angles. The values here are the
// defaults: every reset takes them from here.
struct FocusState {
    bool rotate = false;
    bool spin = true;
    bool lightRotate = true;
    float angle = 0.0f;       // scene swing, radians
    float spinAngle = 0.0f;   // heads' spin, degrees
    float lightAngle = 0.0f;  // light swing, radians
    float focalDistance = 14.0f;
    float focalRange = 3.0f;
};

// One focal distance per head, nearest first: the number keys' presets.
extern const float headDistances[5];

// The head in focus: the nearest one not wholly blurred, nearer to the focal distance than the
// in-focus range (head 2 at start); -1 for none.
int HeadInFocus(const FocusState& state);

// Every key of the program, and the panel's controls.
skeleton::SettingTable MakeSettingTable(FocusState& state);

}  // namespace kestalin
