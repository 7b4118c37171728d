// Frame time, frame rate and start-up of each demonstration at its own window size, over a
// fixed run: every program runs from the repository root with the test driver preloaded, which
// feeds it a fixed 16 ms clock (so the animations follow the same path in every run) and records
// the wall-clock time of every frame and the marks of its start-up.
//
// Machines differ and a shared one is noisy, so each program's frame rate is also given in
// units: a unit is the frame rate of one full-screen pass of the shared 9-tap blur
// (shaders/gaussianH.frag through shaders/simple.vert) into a 1280x800 RGBA16F target, nothing
// else drawn, swapped each frame, measured right before each program's run. Every measurement is
// repeated and the median is printed.
//
//   frame_time [--frames N] [--warmup N] [--repeats N] [--against BUILD_DIR] [PROGRAM...]
//       the Markdown tables of frame time, frame rate, units and start-up; with --against, each
//       program of that other build (run from its own source tree) is measured right after this
//       build's, against the same unit, and a before/after table compares the two
//   frame_time --panel [--frames N] [--warmup N] [--repeats N] [PROGRAM...]
//       the same comparison between this build's programs with the settings panel closed
//       (before) and opened by F2 in frame 0 (after): the open panel's cost as a ratio
//   frame_time --profile PROGRAM [--frames N] [--warmup N] [--against BUILD_DIR]
//       the share of the frame that each pass takes, from a profiling run kept apart from the
//       timed ones: the driver waits for the GPU with glFinish wherever the drawn-to
//       framebuffer or the drawing program changes; with --against, that other build's
//       profile first, then this build's
// Without a display, run it under xvfb-run -a -s "-screen 0 1600x1200x24 -noreset".
#include "ChildProcess.h"
#include "ProgramList.h"
#include "FrameBuffer.h"
#include "Machine.h"
#include "ShaderProgram.h"
#include "Skeleton.h"
#include "TextFiles.h"
#include "Texture.h"
#include "VertexBuffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const unitName = "unit";

// The unit's own program: the blur pass alone.
int RunUnitPass()
{
    const int width = 1280;
    const int height = 800;
    bool quit = false;
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Frame time unit", width, height, true, skeleton::colour555Attributes});

    ShaderProgram blur("shaders/simple.vert", "shaders/gaussianH.frag");
    const GLfloat weights[9] = {0.0677841f, 0.0954044f, 0.121786f, 0.140999f, 0.148054f,
                                0.140999f,  0.121786f,  0.0954044f, 0.0677841f};
    GLfloat offsets[9];
    for (int i = 0; i < 9; ++i)
        offsets[i] = static_cast<GLfloat>(i - 4) / width;
    blur.SetUniform1fv("Weights", 9, weights);
    blur.SetUniform1fv("Offsets", 9, offsets);

    // A smooth high-dynamic-range picture to blur.
    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = 4.0f * (0.5f + 0.5f * std::sin(x * 0.05f));
            pixel[1] = 2.0f * (0.5f + 0.5f * std::cos(y * 0.03f));
            pixel[2] = static_cast<float>(x ^ y) / 1024.0f;
            pixel[3] = 1.0f;
        }
    }
    Texture source(GL_RGBA16F_ARB, width, height, pixels.data());
    source.SetFilter(GL_LINEAR);
    FrameBuffer target(width, height);
    target.AttachTexture(GL_RGBA16F_ARB, GL_LINEAR);
    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);

    while (!quit) {
        skeleton::DrainEvents(quit, screen);
        target.BindOutput();
        glActiveTexture(GL_TEXTURE0);
        source.Bind();
        blur.Use();
        quad.DrawElements(0);
        SDL_GL_SwapBuffers();
    }
    return 0;
}

// Where a program's binary lies and the folder it runs from.
struct Build {
    std::string binaryDir;
    std::string sourceRoot;
    bool panelOpen = false;  // the settings panel opened in the first frame
};

// The build this benchmark belongs to.
const Build thisBuild{DEMOS_BINARY_DIR, DEMOS_SOURCE_ROOT};

// The source tree a CMake build folder was configured from.
Build BuildAt(const fs::path& binaryDir)
{
    Build build{fs::absolute(binaryDir).string(), ""};
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (const std::string& line : ReadLines((binaryDir / "CMakeCache.txt").string())) {
        if (line.compare(0, key.size(), key) == 0)
            build.sourceRoot = line.substr(key.size());
    }
    return build;
}

struct Run {
    std::string program;
    int status = -1;
    long long spawnMicroseconds = 0;
    std::vector<std::string> report;
    std::vector<double> milliseconds;  // counted frames only
    std::vector<std::string> passes;
    fs::path output;

    std::string ReportValue(const std::string& word) const { return FirstValueAfterWord(report, word, "?"); }

    bool Good() const { return status == 0 && !milliseconds.empty(); }
};

// Runs one program (or the unit) from the repository root under the driver.
Run Measure(const std::string& program, int frames, int warmup, bool profile,
            const fs::path& folder, const Build& build = thisBuild, const std::string& tag = "")
{
    Run run;
    run.program = program;
    const std::string stem = (folder / program).string() + tag + (profile ? ".profile" : "");
    const fs::path script = stem + ".script", report = stem + ".report",
                   timing = stem + ".timing", passes = stem + ".passes";
    run.output = stem + ".out";
    {
        std::ofstream file(script, std::ios::trunc);
        file << "step 16\nlimit " << frames << "\nreport " << report.string() << "\n";
        file << (profile ? "profile " + passes.string() : "timing " + timing.string()) << "\n";
        if (build.panelOpen)
            file << "at 0 key f2\n";
    }
    fs::remove(timing);
    fs::remove(passes);

    ChildProcess child;
    if (program == unitName)
        child.arguments = {fs::canonical("/proc/self/exe").string(), "--unit-pass"};
    else
        child.arguments = {build.binaryDir + "/bin/" + program};
    child.directory = build.sourceRoot;
    child.environment = {"LD_PRELOAD=" DEMOS_DRIVER, "DEMO_DRIVER_SCRIPT=" + script.string()};
    child.output = child.errors = run.output.string();
    const StartedChild started = StartChild(child);
    // The driver's start-up marks are on the same clock.
    run.spawnMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(started.startTime.time_since_epoch()).count();
    run.status = WaitForChild(started);
    run.report = ReadLines(report);
    run.passes = ReadLines(passes);
    std::ifstream file(timing);
    long long microseconds;
    for (int index = 0; file >> microseconds; ++index) {
        if (index >= warmup)
            run.milliseconds.push_back(microseconds / 1000.0);
    }
    return run;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double Mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

double Percentile95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(0.95 * (values.size() - 1))];
}

// Milliseconds per start-up segment kind, the "total" from the process's start to the end of
// its first swap, and "process start" for the time before the first mark (loading the program
// and its libraries, their initialisers, the objects built before SDL starts).
std::map<std::string, double> StartupSegments(const Run& run)
{
    std::map<std::string, double> segments;
    long long previous = run.spawnMicroseconds;
    std::string kind = "process start";
    for (const std::string& line : run.report) {
        std::istringstream words(line);
        std::string word;
        long long microseconds;
        if (!(words >> word >> microseconds) || word != "startup")
            continue;
        segments[kind] += (microseconds - previous) / 1000.0;
        previous = microseconds;
        std::getline(words >> std::ws, kind);
    }
    segments["total"] = (previous - run.spawnMicroseconds) / 1000.0;
    return segments;
}

const char* const startupColumns[] = {"process start", "window", "shader builds",
                                      "framebuffers",  "loaders", "first frame"};

bool Failed(const Run& run)
{
    if (run.Good())
        return false;
    std::fprintf(stderr, "%s failed (status %d), see %s\n", run.program.c_str(), run.status,
                 run.output.c_str());
    return true;
}

// This build's runs against another build's, measured beside them with the same units.
void PrintComparison(const std::vector<std::string>& programs,
                     std::map<std::string, std::vector<Run>>& runs,
                     std::map<std::string, std::vector<double>>& units,
                     std::map<std::string, std::vector<Run>>& otherRuns,
                     std::map<std::string, std::vector<double>>& otherUnits,
                     const Build& other)
{
    if (other.binaryDir == thisBuild.binaryDir)
        std::printf("\nBefore: the settings panel closed; after: open. Measured in turn in each "
                    "repeat:\n\n");
    else
        std::printf("\nBefore (%s) and after (this build), measured in turn in each repeat:\n\n",
                    other.binaryDir.c_str());
    std::printf("| program | fps before | fps after | units before | units after | after / before "
                "| start-up ms before | start-up ms after |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    auto startup = [](const std::vector<Run>& list) {
        std::vector<double> totals;
        for (const Run& run : list)
            totals.push_back(StartupSegments(run)["total"]);
        return Median(totals);
    };
    for (const std::string& program : programs) {
        if (runs[program].empty() || otherRuns[program].empty())
            continue;
        // The ratio per repeat, so that both sides share each repeat's unit.
        std::vector<double> ratios;
        for (size_t i = 0; i < units[program].size() && i < otherUnits[program].size(); ++i)
            ratios.push_back(units[program][i] / otherUnits[program][i]);
        const double before = Median(otherUnits[program]), after = Median(units[program]);
        std::vector<double> beforeFps, afterFps;
        for (const Run& run : otherRuns[program])
            beforeFps.push_back(1000.0 / Mean(run.milliseconds));
        for (const Run& run : runs[program])
            afterFps.push_back(1000.0 / Mean(run.milliseconds));
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", program.c_str(),
                    Fixed(Median(beforeFps), 1).c_str(), Fixed(Median(afterFps), 1).c_str(),
                    Fixed(before, 3).c_str(), Fixed(after, 3).c_str(),
                    Fixed(Median(ratios), 2).c_str(), Fixed(startup(otherRuns[program]), 0).c_str(),
                    Fixed(startup(runs[program]), 0).c_str());
    }
}

int PrintTables(const std::vector<std::string>& programs, int frames, int warmup, int repeats,
                const fs::path& folder, const Build& build, const Build* other)
{
    std::map<std::string, std::vector<Run>> runs, otherRuns;
    std::map<std::string, std::vector<double>> units, otherUnits;
    std::vector<double> unitRates;
    bool failed = false;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (const std::string& program : programs) {
            std::fprintf(stderr, "run %d of %d: %s\n", repeat + 1, repeats, program.c_str());
            Run unit = Measure(unitName, frames, warmup, false, folder);
            // Every other repeat the other build goes first, so that a drifting load favours
            // neither.
            Run otherRun, run;
            if (other && repeat % 2 == 1)
                otherRun = Measure(program, frames, warmup, false, folder, *other, ".other");
            run = Measure(program, frames, warmup, false, folder, build);
            if (other && repeat % 2 == 0)
                otherRun = Measure(program, frames, warmup, false, folder, *other, ".other");
            if (Failed(unit) || Failed(run) || (other && Failed(otherRun))) {
                failed = true;
                continue;
            }
            double unitRate = 1000.0 / Mean(unit.milliseconds);
            unitRates.push_back(unitRate);
            units[program].push_back(1000.0 / Mean(run.milliseconds) / unitRate);
            runs[program].push_back(run);
            if (other) {
                otherUnits[program].push_back(1000.0 / Mean(otherRun.milliseconds) / unitRate);
                otherRuns[program].push_back(otherRun);
            }
        }
    }

    std::string renderer = "?", version = "?";
    for (const auto& [program, list] : runs) {
        renderer = list.front().ReportValue("renderer");
        version = list.front().ReportValue("gl_version");
    }
    std::printf("Machine: %s; OpenGL %s on %s.\n", MachineDescription().c_str(), version.c_str(),
                renderer.c_str());
    std::printf("%d frames per run, the first %d not counted, 16 ms simulated frame step; median "
                "of %d runs. 1 unit = %.1f fps (the blur pass alone, median of its runs).\n\n",
                frames, warmup, repeats, Median(unitRates));

    std::printf("| program | window | renderer | mean ms | p95 ms | fps | units | start-up ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const std::string& program : programs) {
        if (runs[program].empty())
            continue;
        std::vector<double> means, p95s, startups;
        for (const Run& run : runs[program]) {
            means.push_back(Mean(run.milliseconds));
            p95s.push_back(Percentile95(run.milliseconds));
            startups.push_back(StartupSegments(run)["total"]);
        }
        std::string window = runs[program].front().ReportValue("window");
        std::replace(window.begin(), window.end(), ' ', 'x');
        double mean = Median(means);
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", program.c_str(), window.c_str(),
                    runs[program].front().ReportValue("renderer").c_str(), Fixed(mean, 2).c_str(),
                    Fixed(Median(p95s), 2).c_str(), Fixed(1000.0 / mean, 1).c_str(),
                    Fixed(Median(units[program]), 3).c_str(), Fixed(Median(startups), 0).c_str());
    }

    std::printf("\nStart-up, from the process's start to the end of its first swap, ms:\n\n");
    std::printf("| program | total");
    for (const char* column : startupColumns)
        std::printf(" | %s", column);
    std::printf(" |\n|---|---");
    for (size_t i = 0; i < std::size(startupColumns); ++i)
        std::printf("|---");
    std::printf("|\n");
    for (const std::string& program : programs) {
        if (runs[program].empty())
            continue;
        std::map<std::string, std::vector<double>> segments;
        for (const Run& run : runs[program]) {
            for (const auto& [kind, milliseconds] : StartupSegments(run))
                segments[kind].push_back(milliseconds);
        }
        std::printf("| %s | %s", program.c_str(), Fixed(Median(segments["total"]), 0).c_str());
        for (const char* column : startupColumns) {
            std::vector<double>& values = segments[column];
            values.resize(runs[program].size(), 0.0);  // a kind a run did not have took 0 ms
            std::printf(" | %s", Fixed(Median(values), 0).c_str());
        }
        std::printf(" |\n");
    }
    if (other)
        PrintComparison(programs, runs, units, otherRuns, otherUnits, *other);
    return failed ? 1 : 0;
}

int PrintProfile(const std::string& program, int frames, int warmup, const fs::path& folder,
                 const Build& build, const std::string& tag)
{
    Run run = Measure(program, frames, warmup, true, folder, build, tag);
    if (run.status != 0 || run.passes.empty()) {
        std::fprintf(stderr, "%s failed (status %d), see %s\n", program.c_str(), run.status,
                     run.output.c_str());
        return 1;
    }
    // Passes keyed by their place in the frame and their name, in the order they come.
    std::vector<std::pair<unsigned, std::string>> order;
    std::map<std::pair<unsigned, std::string>, double> totals;
    std::map<unsigned, bool> countedFrames;
    for (const std::string& line : run.passes) {
        std::istringstream words(line);
        std::string word, name;
        unsigned frame, index;
        long long microseconds;
        if (!(words >> word >> frame >> index >> microseconds) || static_cast<int>(frame) < warmup)
            continue;
        std::getline(words >> std::ws, name);
        auto key = std::make_pair(index, name);
        if (totals.find(key) == totals.end())
            order.push_back(key);
        totals[key] += microseconds / 1000.0;
        countedFrames[frame] = true;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const double frameCount = static_cast<double>(countedFrames.size());
    double sum = 0.0;
    for (const auto& [key, total] : totals)
        sum += total / frameCount;

    std::string window = run.ReportValue("window");
    std::replace(window.begin(), window.end(), ' ', 'x');
    std::printf("%s (build %s), window %s, on %s: profiling run of %d frames, the first %d not "
                "counted; the GPU is waited for after every pass.\n\n",
                program.c_str(), build.binaryDir.c_str(), window.c_str(),
                run.ReportValue("renderer").c_str(), frames, warmup);
    std::printf("| # | pass (framebuffer: program) | ms per frame | share |\n|---|---|---|---|\n");
    int number = 1;
    for (const auto& key : order) {
        double milliseconds = totals[key] / frameCount;
        std::printf("| %d | %s | %s | %s %% |\n", number++, key.second.c_str(),
                    Fixed(milliseconds, 2).c_str(), Fixed(100.0 * milliseconds / sum, 1).c_str());
    }
    std::printf("| | whole frame | %s | 100 %% |\n", Fixed(sum, 2).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--unit-pass") == 0)
        return skeleton::Run(RunUnitPass);

    int frames = 300;
    int warmup = 20;
    int repeats = 3;
    std::string profile;
    std::string against;
    bool panel = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (argument == "--warmup" && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else if (argument == "--repeats" && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--profile" && i + 1 < argc)
            profile = argv[++i];
        else if (argument == "--against" && i + 1 < argc)
            against = argv[++i];
        else if (argument == "--panel")
            panel = true;
        else
            programs.push_back(argument);
    }
    if (frames <= warmup) {
        std::fprintf(stderr, "frame_time: --frames must be greater than --warmup\n");
        return 2;
    }
    if (programs.empty())
        programs.assign(programNames.begin(), programNames.end());

    fs::path folder = fs::temp_directory_path() / "frame_time";
    fs::create_directories(folder);
    Build other;
    if (!against.empty()) {
        other = BuildAt(against);
        if (other.sourceRoot.empty()) {
            std::fprintf(stderr, "frame_time: %s is not a configured build folder\n",
                         against.c_str());
            return 2;
        }
    }
    if (!profile.empty()) {
        if (!against.empty()) {
            if (PrintProfile(profile, frames, warmup, folder, other, ".other") != 0)
                return 1;
            std::printf("\n");
        }
        return PrintProfile(profile, frames, warmup, folder, thisBuild, "");
    }
    if (panel) {
        Build open = thisBuild;
        open.panelOpen = true;
        return PrintTables(programs, frames, warmup, repeats, folder, open, &thisBuild);
    }
    return PrintTables(programs, frames, warmup, repeats, folder, thisBuild,
                       against.empty() ? nullptr : &other);
}
