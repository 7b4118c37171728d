/*
 * Loads Radiance pictures into plain float arrays, writes such arrays back, and derives new probes
 * from existing ones. Scaling and cropping return fresh copies, so the one shared probe stays as
 * it was read.
 */
#include "ProbeFiles.h"

#include "HdrFile.h"
#include "Rgbe.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

const Probe& ShippedProbe()
{
    // Loaded on the first call; if reading throws, the next call tries again.
    static const Probe probe = ReadProbe(DEMOS_SOURCE_ROOT "/data/probes/velmora_probe.hdr");
    return probe;
}

Probe ReadProbe(const std::string& path)
{
    HdrFile file;
    file.Load(path);
    Probe probe;
    probe.width = file.GetWidth();
    probe.height = file.GetHeight();
    probe.pixels.assign(file.GetData(),
                        file.GetData() + static_cast<size_t>(probe.width) * probe.height * 3);
    return probe;
}

void WriteProbe(const std::string& path, const Probe& probe)
{
    std::filesystem::remove(path);
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    const rgbe::HeaderInfo info = {rgbe::ValidProgramType, "RADIANCE", 1.0f, 1.0f};
    // The header must precede the pixels, and a failed header skips them.
    const bool written = rgbe::WriteHeader(file, probe.width, probe.height, &info) == 0 &&
                         rgbe::WritePixelsRle(file, probe.pixels.data(), probe.width, probe.height) == 0;
    // fclose stands first so that the file is closed even after a failed write; it also reports
    // data that could not be flushed.
    if (fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path);
}

Probe Filled(int width, int height, float red, float green, float blue)
{
    Probe probe;
    probe.width = width;
    probe.height = height;
    probe.pixels.reserve(static_cast<size_t>(width) * height * 3);
    for (int i = 0; i < width * height; ++i)
        probe.pixels.insert(probe.pixels.end(), {red, green, blue});
    return probe;
}

Probe Scaled(const Probe& probe, float factor)
{
    Probe scaled = probe;
    for (float& value : scaled.pixels)
        value *= factor;
    return scaled;
}

Probe Cropped(const Probe& probe, int left, int top, int width, int height)
{
    Probe cropped = Filled(width, height, 0.0f, 0.0f, 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The rectangle must lie inside the source, since At checks no bounds: in a probe 4
            // wide, column 4 of row 0 is already column 0 of row 1.
            const float* from = probe.At(left + x, top + y);
            std::copy(from, from + 3, cropped.At(x, y));
        }
    }
    return cropped;
}

double ProbeLuminance(const Probe& probe, int x, int y)
{
    // The weights add up to 1, so a grey of 0.5 gives 0.5.
    const float* pixel = probe.At(x, y);
    return 0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2];
}
