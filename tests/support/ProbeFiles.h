#pragma once

#include <string>
#include <vector>

// Light probes the tests make for themselves: read from a Radiance file, changed, written back.
struct Probe {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;  // red, green, blue per pixel, top row first

    float* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
    const float* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The shipped probe, read once.
const Probe& ShippedProbe();

Probe ReadProbe(const std::string& path);
// Run-length encoded. An existing file or symbolic link at path is removed first, so that a
// mirrored tree's link to the shipped probe is replaced, not written through.
void WriteProbe(const std::string& path, const Probe& probe);

Probe Filled(int width, int height, float red, float green, float blue);
Probe Scaled(const Probe& probe, float factor);
Probe Cropped(const Probe& probe, int left, int top, int width, int height);

// Rec. 709 luminance of a pixel.
double ProbeLuminance(const Probe& probe, int x, int y);
