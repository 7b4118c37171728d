#pragma once

#include "DriverScripts.h"
#include "Png.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// A run's time limit, counted from its last swapped frame (the driver's progress file changes at
// every swap), so that frames of any length hang nothing; start-up, up to the first swap, may
// take the limit or a minute, whichever is longer.
class HangWatch {
public:
    HangWatch(std::chrono::milliseconds limit, std::string progressPath, std::string folder,
              pid_t windowManager, std::string ownDisplay)
        : limit(limit), progressPath(std::move(progressPath)), folder(std::move(folder)),
          windowManager(windowManager), ownDisplay(std::move(ownDisplay))
    {
    }
    // The time left before the limit, after a look at the run's progress.
    std::chrono::milliseconds Left();
    // How long before the limit the stacks are taken: 5 s, or a fifth of a short limit.
    std::chrono::milliseconds StacksMargin() const;
    // The program's threads' stacks, and on an X server of the run's own the window manager's
    // and the screen's windows; each also into its file in the run's folder.
    std::string Stacks(pid_t program) const;
    // The run's X server has been ended: nothing of it to look at any more.
    void ServerGone();

private:
    std::chrono::milliseconds limit;
    std::string progressPath;  // empty: the limit counts from the start alone
    std::string folder;
    pid_t windowManager;
    std::string ownDisplay;
    std::string lastProgress;
    std::chrono::steady_clock::time_point lastChange = std::chrono::steady_clock::now();
};

// One run of a demonstration program from the repository root, driven frame by frame by the
// preloaded test driver (tests/driver/DemoDriver.cpp).
class ProgramRun {
public:
    // The run's files go to a fresh folder named after the current test.
    explicit ProgramRun(const std::string& program);

    // Script lines for the driver ("at 3 key escape", "step 16", ...).
    ProgramRun& Script(const std::string& line);
    // Adds a capture of that frame; Captured(frame) reads it back after Start.
    ProgramRun& CaptureAt(unsigned frame);
    // An environment assignment for the program ("MESA_GL_VERSION_OVERRIDE=1.5").
    ProgramRun& Environment(const std::string& assignment);
    // Runs without the driver, for checks that need the program as it is.
    ProgramRun& WithoutDriver();
    // Runs with no X display at all.
    ProgramRun& WithoutDisplay();
    // Runs on an X server of its own (Xvfb, screen 1600x1200x24), where no other test's window
    // can cover the program's and no other test moves the pointer: for captures of the screen
    // ("at FRAME window FILE") and real input ("at FRAME pointer X Y"). A window manager
    // (openbox) runs there as on a desktop, unless withWindowManager is false.
    ProgramRun& OnAnXServerOfItsOwn(bool withWindowManager = true);
    // In a Wayland session of its own with no X server (weston's headless back end).
    ProgramRun& OnAWaylandCompositorOfItsOwn();
    // ... and the compositor's screen taken once the program has drawn the frames the script
    // captures and a few more, after which the program is asked to quit through the driver
    // (quit_when), never by a signal, which would race the program's own quit deadline; read it
    // with CompositorScreenshot.
    ProgramRun& ScreenshotTheCompositor();
    Image CompositorScreenshot() const { return ReadPng(folder + "/compositor.png"); }
    // On an X server of its own, which ends once the program has swapped its first frame;
    // secondsAfterTheXServerEnded says how long the program went on.
    ProgramRun& EndTheXServerAfterTheFirstSwap();
    // How long the run may go without swapping a frame (start-up: this or a minute, whichever is
    // longer) before it counts as hung (default 300 s, on softpipe 1200), so that frames of any
    // length hang nothing, nor a slow start on a loaded machine: it is asked to end then
    // (SIGTERM, which the programs answer by quitting), and killed 5 s later if it has not, and
    // Start returns 124 or 137, as timeout(1) would. Shortly before (5 s, or a fifth of a short
    // limit), the stacks of a program still running are taken (eu-stack, where it is installed)
    // into threadStacks and stacks.txt: a hang shows where it waits.
    ProgramRun& TimeLimit(unsigned seconds);
    // Runs from a mirror of the repository's shaders/ and data/ (every file a symbolic link) in
    // the run's folder, and returns the mirror's root: remove or replace files in it to make a
    // file missing or broken for this run only. The mirror is laid out as a build tree, with a
    // link of the program in its bin/ (see MirrorProgram), so that it is the first place the
    // program looks.
    std::string UseMirroredTree();
    // Runs the program installed under the prefix (PREFIX/bin/PROGRAM), from the run's own
    // folder, where no data is.
    ProgramRun& Installed(const std::string& prefix);

    // Runs the program to its end; returns its exit status as the shell sees it.
    int Start();
    // Captures the frame, closes the window in the next one, runs the program (expecting a
    // normal quit) and returns the frame's picture.
    Image RunToFrame(unsigned frame);

    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    std::vector<std::string> report;  // the driver's report, one entry per line
    double secondsAfterTheXServerEnded = 0.0;
    std::string threadStacks;  // of a program that ran into its time limit; see TimeLimit

    std::vector<std::string> OutLines() const;
    // Report lines that begin with the given word, without it.
    std::vector<std::string> ReportValues(const std::string& word) const;
    Image Captured(unsigned frame) const;
    // The window's place on the screen after that frame, from CaptureWindowAt.
    Image CapturedWindow(unsigned frame) const;
    // Adds a capture of the window as the X server shows it after that frame's swap.
    ProgramRun& CaptureWindowAt(unsigned frame);
    std::string Folder() const { return folder; }

private:
    // Waits until done() holds (true), or until the program has ended (false), ending it where it
    // runs into its time limit; status is set once it has ended.
    bool WaitUntil(pid_t pid, HangWatch& watch, const std::function<bool()>& done);

    std::string program;
    std::string executable;
    std::string folder;
    std::vector<std::string> script;
    std::vector<std::string> environment;
    bool driver = true;
    bool display = true;
    bool ownXServer = false;
    bool windowManager = true;
    bool endXServerAfterFirstSwap = false;
    bool waylandCompositor = false;
    bool compositorScreenshot = false;
    unsigned timeLimit = 300;
    std::string workingDirectory = DEMOS_SOURCE_ROOT;
};

// Script lines (DriverScripts.h).
using driver_scripts::At;
using driver_scripts::KeyPressesInFrames;
using driver_scripts::Presses;

// The text as one word for the shell, in single quotes.
std::string ShellQuote(const std::string& text);

// Links the build's program into ROOT/bin/, where it finds its data in ROOT as a program of the
// build tree finds the source tree; returns the link's path.
std::string MirrorProgram(const std::string& program, const std::string& root);

// Replaces a file of a mirrored tree (a symbolic link) with the given text.
void ReplaceFile(const std::string& path, const std::string& text);
