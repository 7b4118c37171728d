#pragma once

struct Resources;
struct Settings;

// The lit image reduced to half size and blurred, then mixed with the sharp one into the
// window by each pixel's blur amount. Nothing to do when the light went straight to the window.
void Compose(const Settings& settings, const Resources& resources);
