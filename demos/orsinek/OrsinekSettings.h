#pragma once

#include "HdrDemo.h"
#include "SettingTable.h"

namespace orsinek {

// What the keys and the panel change. The values here are the defaults: every reset takes them
// from here.
struct Settings {
    bool showText = true;
    float exposure = hdr_demo::defaultExposure;
    float factor = 0.4f;
    float gamma = 0.55f;
};

// Every key of the program, and the panel's controls.
skeleton::SettingTable MakeSettingTable(Settings& settings);

}  // namespace orsinek
