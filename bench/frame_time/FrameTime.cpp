// Frame time of each demonstration over a fixed run at its own window size: every program runs
// from the repository root with the test driver preloaded, which feeds it a fixed 16 ms clock
// (so the animations follow the same path in every run) and records the wall-clock time of
// every frame. Prints the mean and the 95th percentile, after a warm-up.
//
//   frame_time [--frames N] [--warmup N] [PROGRAM...]     (under xvfb-run without a display)
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Result {
    std::string program;
    std::string window;
    std::string renderer;
    std::vector<double> milliseconds;
    int status = 0;
};

std::string ReportValue(const fs::path& report, const std::string& word)
{
    std::ifstream file(report);
    std::string line;
    while (std::getline(file, line)) {
        if (line.compare(0, word.size() + 1, word + " ") == 0)
            return line.substr(word.size() + 1);
    }
    return "?";
}

Result Measure(const std::string& program, int frames, int warmup, const fs::path& folder)
{
    Result result;
    result.program = program;
    fs::path script = folder / (program + ".script");
    fs::path report = folder / (program + ".report");
    fs::path timing = folder / (program + ".timing");
    std::ofstream(script) << "step 16\nlimit " << frames << "\nreport " << report.string()
                          << "\ntiming " << timing.string() << "\n";
    std::string command = "cd '" DEMOS_SOURCE_ROOT "' && LD_PRELOAD='" DEMOS_DRIVER
                          "' DEMO_DRIVER_SCRIPT='" + script.string() + "' '" DEMOS_BINARY_DIR
                          "/bin/" + program + "' >'" + (folder / (program + ".out")).string() +
                          "' 2>&1";
    int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.window = ReportValue(report, "window");
    result.renderer = ReportValue(report, "renderer");
    std::ifstream file(timing);
    long long microseconds;
    int index = 0;
    while (file >> microseconds) {
        if (index++ >= warmup)
            result.milliseconds.push_back(microseconds / 1000.0);
    }
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 300;
    int warmup = 20;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (argument == "--warmup" && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else
            programs.push_back(argument);
    }
    if (programs.empty())
        programs = {"mirrabel", "parvissa", "orsinek", "becquin", "kestalin", "nuvaro"};

    fs::path folder = fs::temp_directory_path() / "frame_time";
    fs::create_directories(folder);
    std::printf("%d frames per program (first %d not counted), 16 ms simulated frame step\n",
                frames, warmup);
    bool failed = false;
    for (const std::string& program : programs) {
        Result result = Measure(program, frames, warmup, folder);
        if (result.status != 0 || result.milliseconds.empty()) {
            std::printf("%-9s failed (status %d), see %s\n", program.c_str(), result.status,
                        (folder / (program + ".out")).c_str());
            failed = true;
            continue;
        }
        std::vector<double> sorted = result.milliseconds;
        std::sort(sorted.begin(), sorted.end());
        double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
        double p95 = sorted[static_cast<size_t>(0.95 * (sorted.size() - 1))];
        std::printf("%-9s window %-9s mean %7.2f ms  p95 %7.2f ms  (%5.1f FPS)  on %s\n",
                    program.c_str(), result.window.c_str(), mean, p95, 1000.0 / mean,
                    result.renderer.c_str());
    }
    return failed ? 1 : 0;
}
