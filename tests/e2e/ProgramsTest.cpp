// The six programs seen from outside: what they ask SDL for at start-up, how they quit, what
// they print, and how they fail to start.
#include "ChildProcess.h"
#include "DefaultFrames.h"
#include "ProgramList.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"
#include "SdlStack.h"
#include "TextFiles.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct StartupRow {
    const char* program;
    const char* caption;
    int width, height;
    bool displayDepth;  // false: depth 0, SDL's current one
    std::vector<std::string> attributes;  // "attribute value", in the order they are set
    // The clear colour of a program whose frame shows nothing else yet; the drawn programs'
    // pictures are checked against reference images in their own tests.
    bool showsOnlyClearColour;
    const unsigned char clear[3];
};

// SDL_GLattr values: RED 0, GREEN 1, BLUE 2, DOUBLEBUFFER 5, DEPTH 6, ACCELERATED_VISUAL 15,
// SWAP_CONTROL 16.
const std::vector<std::string> colour555 = {"0 5", "1 5", "2 5", "5 1", "16 0"};

const StartupRow startupRows[] = {
    {"mirrabel", "Mirrabel by Zabrin", 1280, 800, false, {"6 24", "5 1", "16 0", "15 1"}, false, {0, 0, 0}},
    {"parvissa", "Parvissa by Zabrin", 1024, 512, true, {"5 1", "16 0"}, false, {0, 0, 0}},
    {"orsinek", "Orsinek by Zabrin", 1024, 512, true, {"5 1", "16 0"}, false, {0, 0, 0}},
    {"becquin", "Becquin by Zabrin", 1280, 800, true, colour555, false, {0, 0, 0}},
    {"kestalin", "Kestalin by Zabrin", 1280, 800, true, colour555, false, {0, 0, 0}},
    {"nuvaro", "Nuvaro by Zabrin", 640, 480, true, colour555, false, {64, 64, 64}},
};

std::string RowName(const testing::TestParamInfo<StartupRow>& info)
{
    return info.param.program;
}

class Startup : public testing::TestWithParam<StartupRow> {};

TEST_P(Startup, AsksForItsWindowAndShowsItsClearColour)
{
    const StartupRow& row = GetParam();
    ProgramRun run(row.program);
    run.CaptureAt(1).Script("at 2 key escape");
    ASSERT_EQ(run.Start(), 0) << run.err;

    std::vector<std::string> modes = run.ReportValues("video_mode");
    ASSERT_EQ(modes.size(), 1u);
    int width = 0, height = 0, bpp = -1, displayBpp = -1;
    unsigned flags = 0;
    ASSERT_EQ(sscanf(modes[0].c_str(), "%d %d %d 0x%x display_bpp %d", &width, &height, &bpp,
                     &flags, &displayBpp),
              5)
        << modes[0];
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
    EXPECT_EQ(bpp, row.displayDepth ? displayBpp : 0);
    EXPECT_EQ(flags, static_cast<unsigned>(SDL_OPENGL));
    EXPECT_EQ(run.ReportValues("gl_attribute"), row.attributes);
    EXPECT_EQ(run.ReportValues("caption"), std::vector<std::string>{row.caption});
    EXPECT_EQ(run.ReportValues("key_repeat"), std::vector<std::string>{}) << "keys never repeat";
    EXPECT_EQ(run.ReportValues("window"),
              std::vector<std::string>{std::to_string(row.width) + " " + std::to_string(row.height)});
    // The test command names the SDL stack each of its runs is for; the libraries themselves
    // say what they are, wherever they were found.
    std::vector<std::string> stack = run.ReportValues("sdl_stack");
    ASSERT_EQ(stack.size(), 1u);
    if (const char* expected = std::getenv("DEMOS_SDL_STACK")) {
        EXPECT_EQ(SdlStackName(stack[0]), expected) << stack[0];
    }
    // So it names the OpenGL implementation, whose renderer string starts with its name: zink
    // that fell back to llvmpipe fails here.
    std::vector<std::string> renderer = run.ReportValues("renderer");
    ASSERT_EQ(renderer.size(), 1u);
    if (const char* expected = std::getenv("DEMOS_RENDERER")) {
        EXPECT_EQ(renderer[0].substr(0, renderer[0].find(' ')), expected) << renderer[0];
    }

    Image frame = run.Captured(1);
    ASSERT_EQ(frame.width, row.width);
    ASSERT_EQ(frame.height, row.height);
    if (!row.showsOnlyClearColour)
        return;
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            for (int c = 0; c < 3; ++c)
                wrong += std::abs(frame.At(x, y)[c] - row.clear[c]) > 1;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels off the clear colour";
}

INSTANTIATE_TEST_SUITE_P(Programs, Startup, testing::ValuesIn(startupRows), RowName);

// A program added to the list has its row here, in the list's order.
TEST(StartupRows, NameEveryProgramInTheListsOrder)
{
    std::vector<std::string> rows;
    for (const StartupRow& row : startupRows)
        rows.push_back(row.program);
    EXPECT_EQ(rows, std::vector<std::string>(programNames.begin(), programNames.end()));
}

struct QuitCase {
    const char* name;
    const char* action;
};

const QuitCase quitCases[] = {
    {"Escape", "key escape"},
    {"LowerQ", "key q"},
    {"UpperQ", "key q shift"},
    {"WindowClose", "quit"},
};

class Quitting : public testing::TestWithParam<std::tuple<const char*, QuitCase>> {};

// The frame in which the quit arrives is still rendered and swapped; a key queued behind the
// quit request is still handled in that drain (F1 here, a no-op without a window manager).
TEST_P(Quitting, EndsWithStatusZeroAfterTheFrame)
{
    const char* program = std::get<0>(GetParam());
    const QuitCase& quit = std::get<1>(GetParam());
    ProgramRun run(program);
    run.Script(std::string("at 3 ") + quit.action).Script("at 3 key f1").Script("at 3 key space");
    run.CaptureAt(3);
    ASSERT_EQ(run.Start(), 0) << run.err;
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"4"});
    EXPECT_EQ(run.Captured(3).width > 0, true);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Quitting, testing::Combine(testing::ValuesIn(programNames), testing::ValuesIn(quitCases)),
    [](const testing::TestParamInfo<std::tuple<const char*, QuitCase>>& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

class Program : public testing::TestWithParam<const char*> {};

// A report falls due once more than 5000 ms of frames have been summed, the first frame measured
// from the start of the loop (0 ms long): with 1000 ms frames at frame 6, counting 7 frames, and
// then at frame 12, counting 6. The 60 seconds of simulated start-up must not count towards it.
// The HDR programs also refresh a rate every 100 ms, and a report that falls due in a frame where
// that window closes comes in the next frame: here every frame closes one, so their reports come
// at frame 7 (8 frames) and at frame 14 (7 frames).
TEST_P(Program, ReportsItsFrameRateEveryFiveSeconds)
{
    const std::string program = GetParam();
    const bool refreshesARate = program == "parvissa" || program == "orsinek";
    ProgramRun run(program);
    run.Script("start 60000").Script("step 1000").Script("at 16 key escape");
    ASSERT_EQ(run.Start(), 0) << run.err;
    const std::vector<std::string> expected =
        refreshesARate ? std::vector<std::string>{"8 frames in 5 seconds = 1.6 FPS", "7 frames in 5 seconds = 1.4 FPS"}
                       : std::vector<std::string>{"7 frames in 5 seconds = 1.4 FPS", "6 frames in 5 seconds = 1.2 FPS"};
    std::vector<std::string> reports;
    for (const std::string& line : run.OutLines()) {
        if (line.find(" frames in ") != std::string::npos)
            reports.push_back(line);
    }
    EXPECT_EQ(reports, expected);
}

TEST_P(Program, RunsTheSameFrameForFrameTwice)
{
    std::string outputs[2];
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        ProgramRun run(GetParam());
        run.Script("step 7").CaptureAt(5).Script("at 6 quit");
        ASSERT_EQ(run.Start(), 0) << run.err;
        outputs[i] = run.out;
        Image frame = run.Captured(5);
        pictures[i].assign(frame.pixels.begin(), frame.pixels.end());
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// Which step fails, and SDL's reason, are the library's own: the classic library starts
// without a display and then has no OpenGL for the mode, the layer over SDL 2 does not start.
// What the user gets is the same: one line on standard error, status -1, no window.
TEST_P(Program, WithoutADisplayFailsToStartWithStatusMinusOne)
{
    ProgramRun run(GetParam());
    run.WithoutDisplay();
    EXPECT_EQ(run.Start(), 255);
    std::vector<std::string> lines = SplitLines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    std::string reason;
    for (const char* start : {"Video initialization failed: ", "Video mode set failed: "}) {
        if (lines[0].rfind(start, 0) == 0)
            reason = lines[0].substr(std::string(start).size());
    }
    EXPECT_NE(reason, "") << lines[0];
    for (const std::string& mode : run.ReportValues("video_mode"))
        EXPECT_TRUE(mode.size() > 7 && mode.substr(mode.size() - 7) == " failed") << mode;
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"0"});
}

// Started from a terminal with no display at all: one line, and the terminal as it was. (The
// classic library would otherwise pick its text-mode driver, switch the terminal to its other
// screen, print its failure there and switch back, so that nothing could be read.) The frame-time
// benchmark's GL neighbour opens a window the same way.
std::vector<const char*> WithoutADisplayOnATerminal()
{
    std::vector<const char*> programs(programNames.begin(), programNames.end());
    programs.push_back("bench/UniformSettersBench");
    return programs;
}

class OnATerminal : public testing::TestWithParam<const char*> {};

TEST_P(OnATerminal, WithoutADisplayOneLineAndTheTerminalAsItWas)
{
    const std::string program = GetParam();
    const std::string path = std::string(DEMOS_BINARY_DIR) + "/" +
                             (program.find('/') == std::string::npos ? "bin/" + program : program);
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not built here (the sanitizer build has no benchmarks)";
    const std::string folder = DEMOS_TEST_OUTPUT "/e2e/OnATerminal";
    std::filesystem::create_directories(folder);
    ChildProcess child;
    // script(1) runs it on a pseudo-terminal and passes on every byte written there.
    child.arguments = {"script", "--quiet", "--return", "--command", ShellQuote(path), "/dev/null"};
    child.directory = DEMOS_SOURCE_ROOT;
    child.removedEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LD_PRELOAD"};
    child.environment = {"TERM=xterm-256color"};
    child.output = folder + "/" + std::filesystem::path(program).filename().string() + ".typescript";
    child.errors = child.output;
    const int status = RunChild(child);
    EXPECT_NE(status, 0);
    const std::string written = ReadFile(child.output);
    EXPECT_EQ(written.find('\x1b'), std::string::npos) << "escape sequences: " << written;
    // What the HDR programs print of their probe comes first; the failure is the last line.
    std::vector<std::string> lines = SplitLines(written);
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    EXPECT_TRUE(last.rfind("Video initialization failed: ", 0) == 0 ||
                last.rfind("cannot open an OpenGL window: ", 0) == 0)
        << last;
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), static_cast<long>(lines.size()));
}

INSTANTIATE_TEST_SUITE_P(Programs, OnATerminal, testing::ValuesIn(WithoutADisplayOnATerminal()),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::filesystem::path(info.param).filename().string();
                         });

// An X error about a window that is gone ends no program: Xlib's own handler, which SDL passes
// the errors it does not expect on to, would end it with status 1 (the layer over SDL 3 has
// been seen asking about such a window after mirrabel's full-screen switch).
TEST(XError, AboutAGoneWindowTheProgramGoesOn)
{
    ProgramRun run("nuvaro");
    run.Script("at 2 gone_window").Script("at 4 quit");
    EXPECT_EQ(run.Start(), 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"5"});
}

// When its X server goes away (the session ends, xvfb-run is stopped with Ctrl-C), the program
// ends with one line instead of waiting on the lost connection: the layer over SDL 2 spun in its
// event wait, called from the SDL_Quit that exit runs, and answered no signal.
TEST_P(Program, EndsWithOneLineWhenItsXServerGoesAway)
{
    ProgramRun run(GetParam());
    run.EndTheXServerAfterTheFirstSwap().TimeLimit(30);
    EXPECT_EQ(run.Start(), 1) << run.err;
    EXPECT_EQ(run.err, "Lost the connection to the X display: ending\n");
    std::cout << GetParam() << " ended " << run.secondsAfterTheXServerEnded << " s after its X server\n";
}

// Whether that row of the picture is on the screen as it is, within that many levels, with the
// picture's top left corner at left, top; only its part on the screen where it runs off.
bool RowShown(const Image& screen, const Image& picture, int left, int top, int row, int levels)
{
    const int shown = std::min(picture.width, screen.width - left);
    for (int x = 0; x < shown; ++x) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(screen.At(left + x, top + row)[c] - picture.At(x, row)[c]) > levels)
                return false;
        }
    }
    return true;
}

// Where the picture lies in a screenshot: the first place where the picture's middle row is
// found whole as it is; a part of it could match a blurred picture elsewhere.
bool FindPicture(const Image& screen, const Image& picture, int& left, int& top)
{
    for (top = 0; top <= screen.height - picture.height; ++top) {
        for (left = 0; left <= screen.width - picture.width; ++left) {
            if (RowShown(screen, picture, left, top, picture.height / 2, 1))
                return true;
        }
    }
    return false;
}

Image Cropped(const Image& image, int left, int top, int width, int height)
{
    Image cropped;
    cropped.width = width;
    cropped.height = height;
    for (int y = top; y < top + height; ++y)
        cropped.pixels.insert(cropped.pixels.end(), image.At(left, y), image.At(left, y) + 4 * width);
    return cropped;
}

// Where a picture that may run off the screen's right and bottom edges lies: the first place
// where all of its part on the screen, at least a third of it each way, matches within the
// tolerance. The row looked for first is the middle one, or where the middle is off the screen
// the lowest one on it (weston puts a window anywhere); the whole part is compared since near
// rows of a picture scaled up can match one another.
bool FindPictureRunningOff(const Image& screen, const Image& picture, FrameTolerance tolerance,
                           int& left, int& top)
{
    for (top = 0; top <= screen.height - picture.height / 3; ++top) {
        const int row = std::min(picture.height / 2, screen.height - 1 - top);
        const int shownHeight = std::min(picture.height, screen.height - top);
        for (left = 0; left <= screen.width - picture.width / 3; ++left) {
            if (!RowShown(screen, picture, left, top, row, tolerance.channelTolerance))
                continue;
            const int shownWidth = std::min(picture.width, screen.width - left);
            if (CompareImages(Cropped(screen, left, top, shownWidth, shownHeight),
                              Cropped(picture, 0, 0, shownWidth, shownHeight), tolerance).matches)
                return true;
        }
    }
    return false;
}

// The frame shown on the screen as it is, wherever it lies there.
void ExpectTheFrameOnTheScreen(const Image& screen, const Image& frame, const std::string& folder)
{
    int left = 0, top = 0;
    ASSERT_TRUE(FindPicture(screen, frame, left, top)) << "see " << folder;
    Comparison shown = CompareImages(Cropped(screen, left, top, frame.width, frame.height), frame);
    EXPECT_TRUE(shown.matches) << shown.message << " at " << left << "," << top << "; see " << folder;
}

// Debian 12's SDL 2 (2.26.5) crashes in SDL_Init on weston's headless back end, whatever the
// program; Debian 13's (2.32.4) and the SDL 2 interface over SDL 3 (2.32.54) start there.
bool SdlWaylandBackEndCrashes()
{
    const std::string stack = SdlStack();  // "1.2.60 over 2.26.5", as the programs load it
    const size_t over = stack.find(" over 2.");
    if (over == std::string::npos || stack.find(" over ", over + 1) != std::string::npos)
        return false;
    return std::stoi(stack.substr(over + 8)) < 32;
}

#define SKIP_WHERE_SDL_CANNOT_START_ON_WAYLAND()                                                      \
    if (SdlWaylandBackEndCrashes())                                                                  \
    GTEST_SKIP() << "this SDL 2 (" << SdlStack() << ") crashes starting its Wayland back end on weston"

// Whether the program refused Wayland in the classic library's one line. That is a pass only
// where the stack is the classic library's: the layer has a Wayland driver.
bool RefusedWaylandAsTheClassicLibraryDoes(const ProgramRun& run)
{
    if (run.err.find("this SDL 1.2 library has no Wayland driver") == std::string::npos)
        return false;
    EXPECT_FALSE(OnTheSdl12Layer(SdlStack())) << "refused on the layer (" << SdlStack() << "): " << run.err;
    return true;
}

class OnWayland : public testing::TestWithParam<DefaultFrame> {};

// In a Wayland session with no X server (weston's headless back end), through the SDL 1.2 layer
// on SDL's own Wayland back end: each program starts (GLEW, built for GLX, finds no GLX display
// there, once the context is current), draws its default frame, and the compositor shows it. The
// classic library has no Wayland: one line, status -1.
TEST_P(OnWayland, StartsDrawsItsDefaultFrameAndTheCompositorShowsIt)
{
    SKIP_WHERE_SDL_CANNOT_START_ON_WAYLAND();
    const DefaultFrame& row = GetParam();
    ProgramRun run(row.program);
    for (const std::string& line : row.script)
        run.Script(line);
    // The clock stops at the frame, so that the compositor shows that picture from then on.
    run.CaptureAt(row.frame).Script("at " + std::to_string(row.frame) + " step 0");
    run.ScreenshotTheCompositor().TimeLimit(120);
    const int status = run.Start();
    if (RefusedWaylandAsTheClassicLibraryDoes(run)) {
        EXPECT_EQ(status, 255);
        EXPECT_EQ(SplitLines(run.err).size(), 1u) << run.err;
        return;
    }
    ASSERT_EQ(status, 0) << run.err << run.out;
    Comparison frame = CompareWithReference(run.Captured(row.frame), DefaultReference(row), run.Folder(),
                                            WindowDepthTies(run, 0.0015));
    EXPECT_TRUE(frame.matches) << frame.message;
    ExpectTheFrameOnTheScreen(run.CompositorScreenshot(), run.Captured(row.frame), run.Folder());
}

// GLEW's no-GLX-display code is taken for no failure only because a context is current; the
// OpenGL check after it still refuses a context without OpenGL 2.0.
TEST(OnWaylandWithoutOpenGL2, FailsToStartWithStatusMinusOne)
{
    SKIP_WHERE_SDL_CANNOT_START_ON_WAYLAND();
    ProgramRun run("nuvaro");
    run.OnAWaylandCompositorOfItsOwn().Environment("MESA_GL_VERSION_OVERRIDE=1.5");
    EXPECT_EQ(run.Start(), 255);
    if (RefusedWaylandAsTheClassicLibraryDoes(run))
        return;
    // libdecor, under the layer over SDL 3, says on lines of its own that it found no plugins.
    std::string ownErrors;
    for (const std::string& line : SplitLines(run.err)) {
        if (line.rfind("Couldn't open plugin directory", 0) != 0 &&
            line.rfind("No plugins found, falling back on no decorations", 0) != 0)
            ownErrors += line + "\n";
    }
    EXPECT_EQ(ownErrors, "OpenGL2 is not supported\n") << run.err << run.out;
    EXPECT_TRUE(!run.err.empty() && run.err.back() == '\n') << run.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, OnWayland, testing::ValuesIn(defaultFrames),
                         [](const testing::TestParamInfo<DefaultFrame>& info) {
                             return std::string(info.param.program);
                         });

// The fraction of a picture brighter than 15 of 255: from 56% (becquin) to nearly all
// (parvissa) of the programs' frames, none of a black window.
double BrightFraction(const Image& image)
{
    long bright = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            bright += Luminance(image, x, y) > 15;
    }
    return static_cast<double>(bright) / (static_cast<double>(image.width) * image.height);
}

// A run on an X server of its own, with the frames read by the harness before their swaps and
// the window's place on the screen read from the X server after them.
ProgramRun RunWithScreenCaptures(const char* program, const std::vector<std::string>& environment,
                                 const std::vector<std::string>& script, const std::vector<unsigned>& frames)
{
    ProgramRun run(program);
    for (const std::string& assignment : environment)
        run.Environment(assignment);
    for (const std::string& line : script)
        run.Script(line);
    for (unsigned frame : frames)
        run.CaptureAt(frame).CaptureWindowAt(frame);
    run.OnAnXServerOfItsOwn().Script("at " + std::to_string(frames.back() + 1) + " quit");
    EXPECT_EQ(run.Start(), 0) << run.err;
    return run;
}

// The picture sampled as OpenGL's linear filter samples it, at another size.
Image Resized(const Image& image, int width, int height)
{
    Image resized;
    resized.width = width;
    resized.height = height;
    resized.pixels.resize(static_cast<size_t>(width) * height * 4);
    auto sample = [](double at, int size, int& low, int& high, double& weight) {
        at = std::clamp(at, 0.0, size - 1.0);
        low = static_cast<int>(at);
        high = std::min(low + 1, size - 1);
        weight = at - low;
    };
    for (int y = 0; y < height; ++y) {
        int y0, y1;
        double wy;
        sample((y + 0.5) * image.height / height - 0.5, image.height, y0, y1, wy);
        for (int x = 0; x < width; ++x) {
            int x0, x1;
            double wx;
            sample((x + 0.5) * image.width / width - 0.5, image.width, x0, x1, wx);
            uint8_t* out = &resized.pixels[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                double top = image.At(x0, y0)[c] * (1 - wx) + image.At(x1, y0)[c] * wx;
                double bottom = image.At(x0, y1)[c] * (1 - wx) + image.At(x1, y1)[c] * wx;
                out[c] = static_cast<uint8_t>(std::lround(top * (1 - wy) + bottom * wy));
            }
        }
    }
    return resized;
}

// The window in full screen as the SDL 1.2 layer shows it: the screen's size, the picture
// scaled to it with its shape kept in the middle, black bars on two sides.
Image FittedToTheScreen(const Image& frame, int screenWidth, int screenHeight)
{
    const double scale = std::min(static_cast<double>(screenWidth) / frame.width,
                                  static_cast<double>(screenHeight) / frame.height);
    const int width = static_cast<int>(std::lround(frame.width * scale));
    const int height = static_cast<int>(std::lround(frame.height * scale));
    const Image scaled = Resized(frame, width, height);
    Image window;
    window.width = screenWidth;
    window.height = screenHeight;
    for (int pixel = 0; pixel < screenWidth * screenHeight; ++pixel)
        window.pixels.insert(window.pixels.end(), {0, 0, 0, 255});
    const int left = (screenWidth - width) / 2, top = (screenHeight - height) / 2;
    for (int y = 0; y < height; ++y) {
        const size_t at = (static_cast<size_t>(top + y) * screenWidth + left) * 4;
        std::copy(scaled.At(0, y), scaled.At(0, y) + 4 * width, window.pixels.begin() + static_cast<long>(at));
    }
    return window;
}

// The layer's linear scaling and a bilinear resize agree within 2 levels on every pixel of the
// six programs' full-screen pictures (measured against ImageMagick's triangle filter); this
// test's own resize rounds its own way, so 4 levels.
const FrameTolerance fittedTolerance = {4, 0.0};

// Full screen as the libraries show it: the classic one puts the picture at its own size in the
// middle of the screen (the window then is the picture's size); the SDL 1.2 layer over SDL 2
// scales it to the screen with its shape kept, black bars on two sides. Either is the picture
// itself: not moved to a corner, not stretched, nothing else in the window.
void ExpectTheWholePictureWithItsShapeKept(const Image& window, const Image& frame, unsigned step)
{
    if (window.width == frame.width && window.height == frame.height) {
        Comparison onScreen = CompareImages(window, frame);
        EXPECT_TRUE(onScreen.matches) << "frame " << step << ": " << onScreen.message;
        return;
    }
    Comparison fitted = CompareImages(window, FittedToTheScreen(frame, window.width, window.height), fittedTolerance);
    EXPECT_TRUE(fitted.matches) << "frame " << step << ", scaled to the screen: " << fitted.message;
}

// What a person sees: the screen shows the program's picture in its window, the frame it drew,
// also in full screen and back in the window. With the clock standing still every frame is
// the same picture. A window manager runs, as on every desktop.
TEST_P(Program, ShowsItsPictureOnTheScreen)
{
    ProgramRun run = RunWithScreenCaptures(GetParam(), {}, {"step 0", "at 4 key f1", "at 6 key f1"}, {3, 5, 7});
    const Image first = run.Captured(3);
    for (unsigned frame : {3u, 5u, 7u}) {
        Image window = run.CapturedWindow(frame);
        EXPECT_GT(BrightFraction(window), 0.25 * first.width * first.height / (window.width * window.height))
            << "frame " << frame << ": a black window";
        if (frame == 5)
            ExpectTheWholePictureWithItsShapeKept(window, run.Captured(frame), frame);
        else
            EXPECT_TRUE(SamePicture(window, run.Captured(frame))) << "frame " << frame << " in the window";
        Comparison same = CompareImages(run.Captured(frame), first);
        EXPECT_TRUE(same.matches) << "frame " << frame << " against frame 3: " << same.message;
    }
    if (HasFailure())
        ADD_FAILURE() << "frames (frameN.png) and screen captures (windowN.png) in " << run.Folder();
}

TEST_P(Program, WithoutOpenGL2FailsToStartWithStatusMinusOne)
{
    ProgramRun run(GetParam());
    run.Environment("MESA_GL_VERSION_OVERRIDE=1.5");
    EXPECT_EQ(run.Start(), 255);
    EXPECT_EQ(run.err, "OpenGL2 is not supported\n") << run.out;
    // Nothing but the light probe (which sizes the HDR programs' windows) is loaded before.
    EXPECT_EQ(run.out.find("Loading "), std::string::npos) << run.out;
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"0"});
}

class FullScreenOnWayland : public testing::TestWithParam<const char*> {};

// A run in a Wayland session of its own with F1 pressed at frame 2 and, where back is true,
// again at frame 20 (the compositor answers a switch in its own time), and the compositor's
// screen taken after frame 40, whose frame is captured. False where the library has no Wayland
// (OnWayland checks its one line).
bool RunWithFullScreenOnWayland(ProgramRun& run, bool back)
{
    run.Script("step 0").Script("at 2 key f1");
    if (back)
        run.Script("at 20 key f1");
    run.CaptureAt(40).ScreenshotTheCompositor().TimeLimit(120);
    const int status = run.Start();
    if (RefusedWaylandAsTheClassicLibraryDoes(run))
        return false;
    EXPECT_EQ(status, 0) << run.err << run.out;
    return status == 0;
}

// Full screen on Wayland: the window takes the screen's size and shows the picture scaled to it
// with its shape kept, black bars on two sides, as on X. weston's desktop shell leaves a window
// switched to full screen where the window was (it places one that starts so at the origin),
// so the part of it on the screen is compared, wherever it lies.
TEST_P(FullScreenOnWayland, ShowsThePictureAtTheScreensSize)
{
    SKIP_WHERE_SDL_CANNOT_START_ON_WAYLAND();
    ProgramRun run(GetParam());
    if (!RunWithFullScreenOnWayland(run, false))
        return;
    const Image screen = run.CompositorScreenshot();
    const Image window = FittedToTheScreen(run.Captured(40), screen.width, screen.height);
    int left = 0, top = 0;
    EXPECT_TRUE(FindPictureRunningOff(screen, window, fittedTolerance, left, top))
        << "no picture at the screen's size; see " << run.Folder();
}

// ... and back in its window, the picture at its own size again.
TEST_P(FullScreenOnWayland, ComesBackToTheWindow)
{
    SKIP_WHERE_SDL_CANNOT_START_ON_WAYLAND();
    ProgramRun run(GetParam());
    if (!RunWithFullScreenOnWayland(run, true))
        return;
    ExpectTheFrameOnTheScreen(run.CompositorScreenshot(), run.Captured(40), run.Folder());
}

INSTANTIATE_TEST_SUITE_P(Programs, FullScreenOnWayland, testing::ValuesIn(programNames),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Programs, Program, testing::ValuesIn(programNames),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Every way a program can fail to go on ends the same way: one line on standard error, the
// message there only, and a status that is not 0 (-1 for a start-up failure; 1 where mirrabel can
// set no video mode after its full-screen key).
struct EndingFailure {
    const char* name;
    const char* program;
    std::vector<std::string> messageStarts;  // the one line begins with one of them
    int status;
    bool printsBefore;  // progress lines (files loaded) on standard output before it
    void (*prepare)(ProgramRun& run);
};

const EndingFailure endingFailures[] = {
    // The library decides which of the two steps fails.
    {"NoDisplay", "nuvaro", {"Video initialization failed: ", "Video mode set failed: "}, 255, false,
     [](ProgramRun& run) { run.WithoutDisplay(); }},
    // The classic library refuses Wayland itself; the layer's Wayland driver finds no compositor
    // (named by its path, so that no runtime folder is needed, which the Wayland library would
    // miss on a line of its own).
    {"NoWaylandCompositor", "nuvaro", {"Video initialization failed: "}, 255, false,
     [](ProgramRun& run) { run.WithoutDisplay().Environment("WAYLAND_DISPLAY=/nonexistent/demos-compositor"); }},
    {"NoOpenGL2", "nuvaro", {"OpenGL2 is not supported"}, 255, false,
     [](ProgramRun& run) { run.Environment("MESA_GL_VERSION_OVERRIDE=1.5"); }},
    {"MissingShader", "nuvaro", {"Shader::Load - cannot load the file"}, 255, true,
     [](ProgramRun& run) { std::filesystem::remove(run.UseMirroredTree() + "/shaders/toon/toon.vert"); }},
    {"BrokenShader", "nuvaro", {"ShaderProgram::ShaderProgram - cannot compile shaders/toon/toon.frag"}, 255, true,
     [](ProgramRun& run) {
         ReplaceFile(run.UseMirroredTree() + "/shaders/toon/toon.frag", "void main() { gl_FragColor = ; }\n");
     }},
    {"NoVideoModeAfterFullScreenKey", "mirrabel", {"Video mode set failed: refused by the test driver"}, 1, true,
     [](ProgramRun& run) { run.Script("at 2 fail_video_mode 2").Script("at 2 key f1"); }},
};

class EndsOnAFailure : public testing::TestWithParam<EndingFailure> {};

TEST_P(EndsOnAFailure, WithOneLineOnStandardErrorOnly)
{
    const EndingFailure& failure = GetParam();
    ProgramRun run(failure.program);
    failure.prepare(run);
    run.Script("at 4 quit");
    EXPECT_EQ(run.Start(), failure.status) << run.err;
    const std::vector<std::string> lines = SplitLines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_TRUE(std::any_of(failure.messageStarts.begin(), failure.messageStarts.end(),
                            [&](const std::string& start) { return lines[0].rfind(start, 0) == 0; }))
        << lines[0];
    if (failure.printsBefore)
        EXPECT_TRUE(!run.out.empty() && run.out.back() == '\n') << "a line left open on standard output: " << run.out;
    else
        EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.out.find(lines[0]), std::string::npos) << "the message on standard output too: " << run.out;
}

INSTANTIATE_TEST_SUITE_P(Programs, EndsOnAFailure, testing::ValuesIn(endingFailures),
                         [](const testing::TestParamInfo<EndingFailure>& info) {
                             return std::string(info.param.name);
                         });

struct ScalingCase {
    const char* name;
    const char* userSetting;  // nullptr: not set
};

const ScalingCase scalingCases[] = {
    {"NotSet", nullptr},
    {"Off", "0"},
    {"On", "1"},
};

class UserScalingSetting : public testing::TestWithParam<ScalingCase> {};

// The layer over SDL 2 scales its own framebuffer object to the window unless the user turns
// that off; either way the window passes reach the window. The classic library ignores it.
TEST_P(UserScalingSetting, ReachesSDLAsTheUserSetItAndThePictureTheWindow)
{
    const ScalingCase& scaling = GetParam();
    std::vector<std::string> environment;
    if (scaling.userSetting != nullptr)
        environment.push_back(std::string("SDL12COMPAT_OPENGL_SCALING=") + scaling.userSetting);
    ProgramRun run = RunWithScreenCaptures("nuvaro", environment, {}, {3});
    EXPECT_EQ(run.ReportValues("sdl12compat_opengl_scaling"),
              std::vector<std::string>{scaling.userSetting ? scaling.userSetting : "unset"});
    EXPECT_TRUE(SamePicture(run.CapturedWindow(3), run.Captured(3))) << "see " << run.Folder();
}

INSTANTIATE_TEST_SUITE_P(Programs, UserScalingSetting, testing::ValuesIn(scalingCases),
                         [](const testing::TestParamInfo<ScalingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// A key queued behind the window's close request is still handled in that last drain, and
// the frame is still drawn: here nuvaro's outline key, whose effect shows in the last frame.
TEST(LastDrain, HandlesKeysQueuedAfterTheQuitRequest)
{
    auto lastFrame = [](const std::vector<std::string>& lines) {
        ProgramRun run("nuvaro");
        for (const std::string& line : lines)
            run.Script(line);
        run.CaptureAt(3);
        EXPECT_EQ(run.Start(), 0) << run.err;
        return run.Captured(3);
    };
    Image closedWithKey = lastFrame({"at 3 quit", "at 3 key e"});
    Image keyThenLater = lastFrame({"at 3 key e", "at 4 quit"});
    Image closedAlone = lastFrame({"at 3 quit"});
    EXPECT_TRUE(SamePicture(closedWithKey, keyThenLater));
    EXPECT_FALSE(SamePicture(closedWithKey, closedAlone));
}

}  // namespace
