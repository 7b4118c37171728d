#include "HdrRuns.h"

#include "ReadOutPicture.h"

namespace hdr_runs {

std::string At(unsigned frame, const std::string& action)
{
    return "at " + std::to_string(frame) + " " + action;
}

Script operator+(Script first, const Script& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Script Presses(unsigned frame, const std::string& key, int count)
{
    return Script(static_cast<size_t>(count), At(frame, "key " + key));
}

Script ShiftedPresses(unsigned frame, const std::string& key, int count)
{
    return Script{At(frame, "hold left shift")} + Presses(frame, key, count) +
           Script{At(frame + 1, "release left shift")};
}

std::string UseProbe(ProgramRun& run, const Probe& probe)
{
    const std::string root = run.UseMirroredTree();
    WriteProbe(root + "/data/probes/velmora_probe.hdr", probe);
    return root;
}

double MeanLuminance(const Image& image)
{
    return MeanLuminance(image, {0, 0, image.width, image.height});
}

double MeanLuminance(const Image& image, const Box& box)
{
    double sum = 0.0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x)
            sum += Luminance(image, x, y);
    }
    return sum / (static_cast<double>(box.right - box.left) * (box.bottom - box.top));
}

Comparison CompareReadOut(const Image& frame, const std::string& text, int above)
{
    static const ReadOutPicture font(DEMOS_SOURCE_ROOT "/data/fonts/blaklitn.ttf", 24);
    const Image expected = font.Draw(text, frame.width, frame.height, 10, frame.height - above);
    return CompareImages(frame, expected, {4, 0.0});
}

}  // namespace hdr_runs
