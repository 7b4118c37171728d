#pragma once

struct Resources;
struct Settings;

// Colour, eye-space normal with the blur amount, and eye-space position of the room and the
// statue into the geometry buffer; depth writes end with it.
void DrawGeometry(const Settings& settings, const Resources& resources);

// Ambient occlusion from the geometry buffer at half size, blurred if asked.
void DrawOcclusion(const Settings& settings, const Resources& resources);
