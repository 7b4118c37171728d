// What the driver writes about a run: report, start-up timeline, frame times, progress, failures.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demo_driver __attribute__((visibility("hidden"))) {

// A driver that cannot do what its script asks ends the program: "demo driver: MESSAGE" on
// standard error, status 99.
[[noreturn]] void Fail(std::string_view message);

long long MonotonicMicroseconds();

// Start-up from process start to the first swap, cut into segments: each mark opens a segment
// of its kind that lasts until the next one. The marks come from the calls that begin a phase
// (SDL's start, the opening of a data or shader file, the creation of a shader program or a
// framebuffer, the first event poll). The clock is the system's monotonic one, which the parent
// process shares, so it can add the time from its own start of the process.
struct StartupTimeline {
    std::vector<std::pair<long long, std::string>> marks;
    bool finished = false;

    void Mark(const std::string& kind)
    {
        if (!finished && (marks.empty() || marks.back().second != kind))
            marks.emplace_back(MonotonicMicroseconds(), kind);
    }
};

// One for the process, apart from the driver: marks come before the driver starts.
StartupTimeline& Timeline();

// The report file the script names (none: nothing is written).
struct RunReport {
    std::string path;
    bool startReported = false;
    std::vector<std::string> startLines;

    void Write(const std::string& line) const;
    // Lines from before the first frame wait until the report is written at the first swap.
    void Note(const std::string& line);
    // The start-up facts, once, at the first swap: the lines noted so far, then what the window
    // and its OpenGL are.
    void ReportStart();
    // The start-up segments, each as "startup BEGIN KIND" with BEGIN in monotonic microseconds,
    // and the end of the first swap as "startup END first swap done".
    void ReportTimeline() const;
};

// The wall-clock time of every frame, for the timing file the script names.
struct FrameTimes {
    std::string path;
    std::vector<long long> microseconds;
    std::chrono::steady_clock::time_point lastSwap;

    // The time from the end of one swap to the end of the next: one whole frame.
    void SwapDone(unsigned frame);
    void Write() const;
};

// "frame N of LAST" into the progress file the script names, after every swap, for a person
// waiting on a long run.
void WriteProgress(const std::string& path, unsigned frame, unsigned last);

}  // namespace demo_driver
