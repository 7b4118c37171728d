#include "ProgramRun.h"

#include "ChildProcess.h"
#include "ScratchFiles.h"
#include "TextFiles.h"
#include "XScreen.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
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

ProgramRun::ProgramRun(const std::string& program) : program(program)
{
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
    return Script("at " + std::to_string(frame) + " capture " + folder + "/frame" +
                  std::to_string(frame) + ".png");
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

// An Xvfb for one run, with a window manager as on a desktop (openbox) unless bare. The server
// picks a free display number itself and writes it to a pipe once it takes connections, so
// parallel tests never race for a number.
class OwnXServer {
public:
    explicit OwnXServer(bool withWindowManager)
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

private:
    void StartWindowManager()
    {
        ChildProcess manager;
        manager.arguments = {"openbox", "--sm-disable"};
        manager.environment = {"DISPLAY=" + Display()};
        manager.output = manager.errors = "/dev/null";
        managerPid = StartChild(manager).pid;
        for (int tries = 0; tries < 500 && managerPid > 0; ++tries) {
            if (HasWindowManager(Display()))
                return;
            usleep(10000);
        }
        Stop();
        throw std::runtime_error("OwnXServer: openbox did not take the screen");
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

    pid_t pid = -1;
    pid_t managerPid = -1;
    std::string number;
};

}  // namespace

ProgramRun& ProgramRun::TimeLimit(unsigned seconds)
{
    timeLimit = seconds;
    return *this;
}

std::string ProgramRun::UseMirroredTree()
{
    fs::path root = fs::path(folder) / "tree";
    fs::remove_all(root);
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
    {
        std::ofstream file(scriptPath);
        file << "report " << reportPath << "\n";
        for (const std::string& line : script)
            file << line << "\n";
    }
    std::unique_ptr<OwnXServer> server;
    ChildProcess child;
    child.arguments = {"timeout", "--kill-after=5", std::to_string(timeLimit),
                       std::string(DEMOS_BINARY_DIR) + "/bin/" + program};
    child.directory = workingDirectory;
    // The layer over SDL 2's OpenGL setting as the programs choose it, unless a test sets it.
    child.removedEnvironment = {"SDL12COMPAT_OPENGL_SCALING"};
    if (!display) {
        child.removedEnvironment.push_back("DISPLAY");
    } else if (ownXServer) {
        server = std::make_unique<OwnXServer>(windowManager);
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
    status = RunChild(child);
    out = ReadFile(child.output);
    err = ReadFile(child.errors);
    report = ReadLines(reportPath);
    return status;
}

Image ProgramRun::RunToFrame(unsigned frame)
{
    CaptureAt(frame).Script("at " + std::to_string(frame + 1) + " quit");
    EXPECT_EQ(Start(), 0) << err;
    return Captured(frame);
}

std::vector<std::string> KeyPressesInFrames(const std::string& key, unsigned first, unsigned count)
{
    std::vector<std::string> lines;
    for (unsigned frame = first; frame < first + count; ++frame)
        lines.push_back("at " + std::to_string(frame) + " key " + key);
    return lines;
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
    return Script("at " + std::to_string(frame) + " window " + folder + "/window" +
                  std::to_string(frame) + ".png");
}

Image ProgramRun::CapturedWindow(unsigned frame) const
{
    return ReadPng(folder + "/window" + std::to_string(frame) + ".png");
}
