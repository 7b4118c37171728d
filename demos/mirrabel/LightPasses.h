#pragma once

struct Resources;
struct Settings;

// Copies the scene's depth to the light buffer, where the lights add up, and clears its colour.
void BeginLighting(const Resources& resources);

// The ambient term, scaled by the occlusion when it is computed; then the geometry buffer on
// units 0 to 2 for the other lights.
void DrawAmbient(const Settings& settings, const Resources& resources);

// The directional light over the whole screen, added. view: the view matrix.
void DrawDirectional(const Settings& settings, const Resources& resources, const float* view);

// The point light's cube and the spot light's pyramid, each shading only the pixels it covers.
void DrawLightVolumes(const Settings& settings, const Resources& resources);
