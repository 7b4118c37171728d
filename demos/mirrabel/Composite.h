#pragma once

struct Resources;
struct Settings;

// The lit image reduced to half size and blurred, then mixed with the sharp one into the
// window by each pixel's blur amount; without the depth of field, the lit image copied as it is.
void Compose(const Settings& settings, const Resources& resources);
