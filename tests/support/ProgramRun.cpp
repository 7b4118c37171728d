#include "ProgramRun.h"

#include "ChildProcess.h"
#include "ReferenceImage.h"
#include "ScratchFiles.h"
#include "TextFiles.h"
#include "XScreen.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

ProgramRun::ProgramRun(const std::string& program)
    : program(program), executable(std::string(DEMOS_BINARY_DIR) + "/bin/" + program)
{
    // softpipe draws kestalin's 80 reference frames in 4 minutes on a quiet core and in over 5
    // beside other work: the limit finds hangs, so it scales with the renderer.
    if (RendererName() == "softpipe")
        timeLimit *= 4;
    folder = scratch_files::OutputRoot() + "/e2e/" + scratch_files::TestFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
}

ProgramRun& ProgramRun::Script(const std::string& line)
{
    script.push_back(line);
    return *this;
}

ProgramRun& ProgramRun::CaptureAt(unsigned frame)
{
    return Script(At(frame, "capture " + folder + "/frame" + std::to_string(frame) + ".png"));
}

ProgramRun& ProgramRun::Environment(const std::string& assignment)
{
    environment.push_back(assignment);
    return *this;
}

ProgramRun& ProgramRun::WithoutDriver()
{
    driver = false;
    return *this;
}

ProgramRun& ProgramRun::WithoutDisplay()
{
    display = false;
    return *this;
}

ProgramRun& ProgramRun::OnAnXServerOfItsOwn(bool withWindowManager)
{
    ownXServer = true;
    windowManager = withWindowManager;
    return *this;
}

namespace {

// An Xvfb for one run, with a window manager as on a desktop (openbox, its output in the run's
// folder as openbox.log) unless bare. The server picks a free display number itself and writes
// it to a pipe once it takes connections, so parallel tests never race for a number.
class OwnXServer {
public:
    OwnXServer(bool withWindowManager, const std::string& runFolder) : folder(runFolder)
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("OwnXServer: no pipe");
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // the server gets the writing end alone
        ChildProcess server;
        server.arguments = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1200x24",
                            "-nolisten", "tcp", "-noreset"};
        server.output = server.errors = "/dev/null";
        pid = StartChild(server).pid;
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (pid < 0 || number.empty()) {
            Stop();
            throw std::runtime_error("OwnXServer: Xvfb did not start");
        }
        if (withWindowManager)
            StartWindowManager();
        // In the screen's corner, out of the way of a window placed anywhere but there: a
        // program starts as under a pointer that rests elsewhere.
        MovePointerTo(Display(), 1599, 1199);
    }
    ~OwnXServer() { Stop(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    std::string Display() const { return ":" + number; }
    // The window manager's process, -1 where there is none.
    pid_t WindowManager() const { return managerPid; }

private:
    // Waits until openbox has finished starting, as a desktop session does: it takes the screen
    // early, but an X event that reaches it before the end of its start-up can stay unread
    // until another event comes, and a window mapped then waits to be shown for ever (SDL 3
    // waits for the map). It runs its --startup command once started.
    void StartWindowManager()
    {
        const std::string started = folder + "/openbox-started";
        fs::remove(started);
        ChildProcess manager;
        manager.arguments = {"openbox", "--sm-disable", "--startup", "touch " + ShellQuote(started)};
        manager.environment = {"DISPLAY=" + Display()};
        manager.output = manager.errors = folder + "/openbox.log";
        managerPid = StartChild(manager).pid;
        for (int tries = 0; tries < 1000 && managerPid > 0; ++tries) {
            if (fs::exists(started) && HasWindowManager(Display()))
                return;
            usleep(10000);
        }
        Stop();
        throw std::runtime_error("OwnXServer: openbox did not start (see openbox.log)");
    }

    void Stop()
    {
        for (pid_t* process : {&managerPid, &pid}) {
            if (*process <= 0)
                continue;
            kill(*process, SIGTERM);
            WaitForChild(*process);
            *process = -1;
        }
    }

    std::string folder;
    pid_t pid = -1;
    pid_t managerPid = -1;
    std::string number;
};

// weston's major version: its headless back end took its renderer as --use-pixman up to 10,
// as --renderer=pixman since.
int WestonVersion()
{
    const std::string file = scratch_files::OutputRoot() + "/weston-version.txt";
    ChildProcess version;
    version.arguments = {"weston", "--version"};
    version.output = version.errors = file;
    if (RunChild(version) != 0)
        return 0;
    const std::string text = ReadFile(file);
    const size_t digit = text.find_first_of("0123456789");
    return digit == std::string::npos ? 0 : std::stoi(text.substr(digit));
}

// A Wayland compositor for one run, with no X server: weston's headless back end, its screen
// 1600x1200, no animations, its screenshots allowed (--debug), its socket in a runtime folder of
// its own (in /tmp: a socket's path has at most 107 bytes), its log and screenshot in the run's
// folder.
class OwnWaylandCompositor {
public:
    explicit OwnWaylandCompositor(const std::string& runFolder) : folder(runFolder)
    {
        char pattern[] = "/tmp/demos-wayland-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("OwnWaylandCompositor: no runtime folder");
        runtime = pattern;
        // No animations: the desktop fades in from black as weston starts, and a screenshot taken
        // while it does shows a program's window darker by a level or two.
        const std::string config = folder + "/weston.ini";
        std::ofstream(config) << "[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n"
                                 "focus-animation=none\n";
        ChildProcess compositor;
        compositor.arguments = {"weston", "--backend=headless-backend.so", "--socket=" + socket,
                                "--width=1600", "--height=1200", "--idle-time=0", "--debug",
                                "--config=" + config,
                                WestonVersion() > 10 ? "--renderer=pixman" : "--use-pixman"};
        compositor.removedEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
        compositor.environment = {"XDG_RUNTIME_DIR=" + runtime};
        compositor.output = compositor.errors = folder + "/weston.log";
        pid = StartChild(compositor).pid;
        for (int tries = 0; tries < 1000 && pid > 0; ++tries) {
            if (fs::exists(runtime + "/" + socket))
                return;
            usleep(10000);
        }
        Stop();
        throw std::runtime_error("OwnWaylandCompositor: weston did not start (see weston.log)");
    }
    ~OwnWaylandCompositor() { Stop(); }
    OwnWaylandCompositor(const OwnWaylandCompositor&) = delete;
    OwnWaylandCompositor& operator=(const OwnWaylandCompositor&) = delete;

    std::vector<std::string> ClientEnvironment() const
    {
        return {"XDG_RUNTIME_DIR=" + runtime, "WAYLAND_DISPLAY=" + socket};
    }

    // What the compositor shows, written as a PNG file to that path.
    void Screenshot(const std::string& path) const
    {
        const std::string shots = folder + "/screenshot";
        fs::remove_all(shots);
        fs::create_directories(shots);
        ChildProcess shooter;
        shooter.arguments = {"weston-screenshooter"};
        shooter.directory = shots;
        shooter.removedEnvironment = {"DISPLAY"};
        shooter.environment = ClientEnvironment();
        shooter.output = shooter.errors = folder + "/screenshooter.log";
        RunChild(shooter);
        for (const auto& entry : fs::directory_iterator(shots))
            fs::rename(entry.path(), path);
    }

private:
    void Stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            WaitForChild(pid);
            pid = -1;
        }
        fs::remove_all(runtime);
    }

    std::string folder;
    std::string runtime;
    std::string socket = "demos-wayland";
    pid_t pid = -1;
};

}  // namespace

ProgramRun& ProgramRun::OnAWaylandCompositorOfItsOwn()
{
    waylandCompositor = true;
    return *this;
}

ProgramRun& ProgramRun::ScreenshotTheCompositor()
{
    OnAWaylandCompositorOfItsOwn();
    compositorScreenshot = true;
    return *this;
}

ProgramRun& ProgramRun::EndTheXServerAfterTheFirstSwap()
{
    OnAnXServerOfItsOwn();
    endXServerAfterFirstSwap = true;
    return *this;
}

ProgramRun& ProgramRun::TimeLimit(unsigned seconds)
{
    timeLimit = seconds;
    return *this;
}

ProgramRun& ProgramRun::Installed(const std::string& prefix)
{
    executable = prefix + "/bin/" + program;
    workingDirectory = folder;
    return *this;
}

std::string MirrorProgram(const std::string& program, const std::string& root)
{
    const fs::path bin = fs::path(root) / "bin";
    fs::create_directories(bin);
    // A hard link, since the program finds its data by its own path with links resolved.
    const fs::path source = fs::path(DEMOS_BINARY_DIR) / "bin" / program;
    const fs::path linked = bin / program;
    std::error_code error;
    fs::create_hard_link(source, linked, error);
    if (error)
        fs::copy_file(source, linked, fs::copy_options::overwrite_existing);
    std::ofstream(bin / DEMOS_BUILD_TREE_FILE) << "..\n";
    return linked.string();
}

std::string ProgramRun::UseMirroredTree()
{
    fs::path root = fs::path(folder) / "tree";
    fs::remove_all(root);
    executable = MirrorProgram(program, root.string());
    for (const char* top : {"shaders", "data"}) {
        fs::path source = fs::path(DEMOS_SOURCE_ROOT) / top;
        if (!fs::exists(source))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            fs::path target = root / top / fs::relative(entry.path(), source);
            if (entry.is_directory())
                fs::create_directories(target);
            else {
                fs::create_directories(target.parent_path());
                fs::create_symlink(entry.path(), target);
            }
        }
    }
    workingDirectory = root.string();
    return workingDirectory;
}

void ReplaceFile(const std::string& path, const std::string& text)
{
    fs::remove(path);
    std::ofstream file(path, std::ios::binary);
    file << text;
}

int ProgramRun::Start()
{
    std::string scriptPath = folder + "/script.txt";
    std::string reportPath = folder + "/report.txt";
    // How far the run has got, for its time limit; a test's own progress line comes later and
    // wins.
    std::string progressPath = folder + "/progress.txt";
    for (const std::string& line : script) {
        if (line.compare(0, 9, "progress ") == 0)
            progressPath = line.substr(9);
    }
    const std::string quitFile = folder + "/quit";
    fs::remove(quitFile);
    {
        std::ofstream file(scriptPath);
        file << "report " << reportPath << "\n";
        file << "progress " << folder << "/progress.txt\n";
        if (compositorScreenshot)
            file << "quit_when " << quitFile << "\n";
        for (const std::string& line : script)
            file << line << "\n";
    }
    std::unique_ptr<OwnXServer> server;
    std::unique_ptr<OwnWaylandCompositor> compositor;
    ChildProcess child;
    child.arguments = {executable};
    child.directory = workingDirectory;
    // The layer over SDL 2's OpenGL setting and SDL's video driver as the programs choose them,
    // unless a test sets them. (The layer names a driver in the environment of a process linked
    // with X11, as the tests are, and children inherit it.)
    child.removedEnvironment = {"SDL12COMPAT_OPENGL_SCALING", "SDL_VIDEODRIVER"};
    if (!display) {
        child.removedEnvironment.push_back("DISPLAY");
    } else if (waylandCompositor) {
        compositor = std::make_unique<OwnWaylandCompositor>(folder);
        child.removedEnvironment.push_back("DISPLAY");
        for (const std::string& assignment : compositor->ClientEnvironment())
            child.environment.push_back(assignment);
    } else if (ownXServer) {
        server = std::make_unique<OwnXServer>(windowManager, folder);
        child.environment.push_back("DISPLAY=" + server->Display());
    }
    if (driver) {
        // A sanitizer build wants its runtime first; the driver needs no checks of its own.
        child.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        child.environment.push_back("LD_PRELOAD=" DEMOS_DRIVER);
        child.environment.push_back("DEMO_DRIVER_SCRIPT=" + scriptPath);
    }
    child.environment.insert(child.environment.end(), environment.begin(), environment.end());
    child.output = folder + "/stdout.txt";
    child.errors = folder + "/stderr.txt";
    HangWatch watch{std::chrono::seconds(timeLimit), driver ? progressPath : "", folder,
                    server ? server->WindowManager() : -1, server ? server->Display() : ""};
    const StartedChild started = StartChild(child);
    const pid_t pid = started.pid;
    if (pid < 0) {
        // Nothing to wait for.
        status = WaitForChild(started);
    } else if (compositorScreenshot && compositor != nullptr) {
        // After the frames the script captures, and a few more, the screen is taken and the
        // program asked to quit through the driver.
        const size_t captures = static_cast<size_t>(
            std::count_if(script.begin(), script.end(),
                          [](const std::string& line) { return line.find(" capture ") != std::string::npos; }));
        if (WaitUntil(pid, watch,
                      [&] { return ValuesAfterWord(ReadLines(reportPath), "capture").size() >= captures; })) {
            usleep(300000);
            compositor->Screenshot(folder + "/compositor.png");
            std::ofstream{quitFile};
            WaitUntil(pid, watch, nullptr);
        }
    } else if (endXServerAfterFirstSwap && server != nullptr) {
        // The driver writes the start-up facts at the end of the first swap.
        if (WaitUntil(pid, watch, [&] { return !ValuesAfterWord(ReadLines(reportPath), "caption").empty(); })) {
            server.reset();
            watch.ServerGone();
            const auto ended = std::chrono::steady_clock::now();
            WaitUntil(pid, watch, nullptr);
            secondsAfterTheXServerEnded =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count();
        }
    } else {
        WaitUntil(pid, watch, nullptr);
    }
    out = ReadFile(child.output);
    err = ReadFile(child.errors);
    report = ReadLines(reportPath);
    return status;
}

namespace {

// The threads' stacks of a running process, by eu-stack.
std::string ThreadStacks(pid_t pid, const std::string& file)
{
    ChildProcess stacks;
    stacks.arguments = {"eu-stack", "--module", "-p", std::to_string(pid)};
    stacks.output = stacks.errors = file;
    RunChild(stacks);
    return ReadFile(file);
}

// Whether the process runs: it exists and has not ended (a child not yet waited for stays as a
// zombie, state Z).
bool Running(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = stat.rfind(") ");
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

}  // namespace

std::chrono::milliseconds HangWatch::Left()
{
    const auto now = std::chrono::steady_clock::now();
    if (!progressPath.empty()) {
        std::string progress = ReadFile(progressPath);
        if (progress != lastProgress) {
            lastProgress = std::move(progress);
            lastChange = now;
        }
    }
    // Start-up, up to the first swap, may take a minute whatever the limit: a loaded machine
    // starts a program slowly, and a start-up that hangs is still caught.
    const std::chrono::milliseconds allowed =
        lastProgress.empty() ? std::max(limit, std::chrono::milliseconds(60000)) : limit;
    return allowed - std::chrono::duration_cast<std::chrono::milliseconds>(now - lastChange);
}

std::chrono::milliseconds HangWatch::StacksMargin() const
{
    return std::min(limit / 5, std::chrono::milliseconds(5000));
}

// A program waiting for its window to be mapped waits on the manager.
std::string HangWatch::Stacks(pid_t program) const
{
    std::string stacks = ThreadStacks(program, folder + "/stacks.txt");
    if (windowManager > 0 && Running(windowManager))
        stacks += "the window manager:\n" + ThreadStacks(windowManager, folder + "/manager-stacks.txt");
    else if (windowManager > 0)
        stacks += "the window manager had ended (see openbox.log)\n";
    if (!ownDisplay.empty()) {
        const std::string windows = WindowTree(ownDisplay);
        std::ofstream(folder + "/windows.txt") << windows;
        stacks += "the X server's windows:\n" + windows;
    }
    return stacks;
}

void HangWatch::ServerGone()
{
    windowManager = -1;
    ownDisplay.clear();
}

bool ProgramRun::WaitUntil(pid_t pid, HangWatch& watch, const std::function<bool()>& done)
{
    bool stacksTaken = false;
    for (;;) {
        if (ChildEnded(pid, status))
            return false;
        if (done && done())
            return true;
        const std::chrono::milliseconds left = watch.Left();
        if (left <= watch.StacksMargin() && !stacksTaken) {
            threadStacks = watch.Stacks(pid);
            stacksTaken = true;
        } else if (left > watch.StacksMargin() && stacksTaken) {
            // It went on after all: those were the stacks of a long frame.
            stacksTaken = false;
            threadStacks.clear();
            for (const char* file : {"stacks.txt", "manager-stacks.txt", "windows.txt"})
                fs::remove(folder + "/" + file);
        }
        if (left.count() > 0) {
            usleep(5000);
            continue;
        }
        // Ended as timeout(1) ends a command: asked first, killed 5 s later.
        kill(pid, SIGTERM);
        for (int tries = 0; tries < 500; ++tries) {
            if (ChildEnded(pid, status)) {
                status = 124;
                return false;
            }
            usleep(10000);
        }
        kill(pid, SIGKILL);
        WaitForChild(pid);
        status = 137;
        return false;
    }
}

Image ProgramRun::RunToFrame(unsigned frame)
{
    CaptureAt(frame).Script(At(frame + 1, "quit"));
    EXPECT_EQ(Start(), 0) << err << threadStacks;
    return Captured(frame);
}

std::vector<std::string> ProgramRun::OutLines() const
{
    return SplitLines(out);
}

std::vector<std::string> ProgramRun::ReportValues(const std::string& word) const
{
    return ValuesAfterWord(report, word);
}

Image ProgramRun::Captured(unsigned frame) const
{
    return ReadPng(folder + "/frame" + std::to_string(frame) + ".png");
}

ProgramRun& ProgramRun::CaptureWindowAt(unsigned frame)
{
    return Script(At(frame, "window " + folder + "/window" + std::to_string(frame) + ".png"));
}

Image ProgramRun::CapturedWindow(unsigned frame) const
{
    return ReadPng(folder + "/window" + std::to_string(frame) + ".png");
}
