/*
 * Holds the table of default frames and widens a comparison's tolerance when the window's depth
 * buffer has fewer than 32 bits.
 */
#include "DefaultFrames.h"

#include <algorithm>

const std::vector<DefaultFrame> defaultFrames = {
    {"nuvaro", {}, 40},
    {"kestalin", {"step 10"}, 30},
    {"becquin", {}, 12},
    {"mirrabel", {"step 16"}, 2},
    {"orsinek", {"step 100", "at 4 key kp0"}, 4},
    {"parvissa", {"step 100", "at 4 key kp0"}, 4},
};

double WindowDepthTies(const ProgramRun& run, double fraction)
{
    std::vector<std::string> bits = run.ReportValues("window_depth_bits");
    // A run that reports no depth bits also gets the fraction.
    return !bits.empty() && std::stoi(bits[0]) >= 32 ? 0.0 : fraction;
}

FrameTolerance WindowDepthTolerance(const ProgramRun& run, FrameTolerance exact, double fraction)
{
    return {exact.channelTolerance, std::max(exact.differingFraction, WindowDepthTies(run, fraction))};
}
