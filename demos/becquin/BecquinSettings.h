#pragma once

#include "SettingTable.h"

namespace becquin {

// What the keys and the panel change, and the two animations' phases. The values here are the
// defaults: every reset takes them from here.
struct WaterState {
    int mode = 4;  // 1 refraction, 2 reflection, 3 room alone, 4 the finished water scene
    bool swinging = false;
    float swingPhase = 0.0f;  // radians
    bool lightMoving = true;
    float lightPhase = 0.0f;  // radians
    float waterOffset = 0.0f;  // the water lies at y = -waterOffset in the room's model space
    float waveLen = 1.0f;
    float waveHeight = 1.0f;
};

// Every key of the program, and the panel's controls.
skeleton::SettingTable MakeSettingTable(WaterState& state);

}  // namespace becquin
