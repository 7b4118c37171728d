#pragma once

#include "HdrDemo.h"
#include "SettingTable.h"

namespace parvissa {

// What the keys and the panel change. The values here are the defaults: every reset takes them
// from here.
struct Settings {
    bool showText = true;
    float exposure = hdr_demo::defaultExposure;
    float threshold = 0.5f;
};

// Every key of the program, and the panel's controls.
skeleton::SettingTable MakeSettingTable(Settings& settings);

}  // namespace parvissa
