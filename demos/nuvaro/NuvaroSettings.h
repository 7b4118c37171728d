#pragma once

#include "SettingTable.h"

namespace nuvaro {

// What the keys and the panel change, and the two animations' angles. The values here are the
// defaults: every reset takes them from here.
struct Settings {
    bool rotate = false;
    bool lightRotate = true;
    bool edges = true;
    bool textured = true;
    float angle = 0.0f;
    float lightAngle = 0.0f;
    float thickness = 1.5f;
    float threshold = 0.3f;
};

// Every key of the program, and the panel's controls.
skeleton::SettingTable MakeSettingTable(Settings& settings);

}  // namespace nuvaro
