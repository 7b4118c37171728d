#include "ProgramRun.h"

#include "ScratchFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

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

ProgramRun& ProgramRun::OnAnXServerOfItsOwn()
{
    ownXServer = true;
    return *this;
}

namespace {

// An Xvfb for one run. It picks a free display number itself and writes it to a pipe once it
// takes connections, so parallel tests never race for a number and nothing waits on a clock.
class OwnXServer {
public:
    OwnXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("OwnXServer: no pipe");
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (pid < 0 || number.empty()) {
            Stop();
            throw std::runtime_error("OwnXServer: Xvfb did not start");
        }
    }
    ~OwnXServer() { Stop(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    std::string Display() const { return ":" + number; }

private:
    void Stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t pid = -1;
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
    // The layer over SDL 2's OpenGL setting as the programs choose it, unless a test sets it.
    std::string command = "cd " + ShellQuote(workingDirectory) + " && env -u SDL12COMPAT_OPENGL_SCALING";
    if (!display) {
        command += " -u DISPLAY";
    } else if (ownXServer) {
        server = std::make_unique<OwnXServer>();
        command += " DISPLAY=" + server->Display();
    }
    if (driver) {
        // A sanitizer build wants its runtime first; the driver needs no checks of its own.
        command += " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0";
        command += " LD_PRELOAD=" + ShellQuote(DEMOS_DRIVER) + " DEMO_DRIVER_SCRIPT=" + ShellQuote(scriptPath);
    }
    for (const std::string& assignment : environment)
        command += " " + ShellQuote(assignment);
    command += " timeout " + std::to_string(timeLimit) + " " + ShellQuote(std::string(DEMOS_BINARY_DIR) + "/bin/" + program) + " >" +
               ShellQuote(folder + "/stdout.txt") + " 2>" + ShellQuote(folder + "/stderr.txt");
    int result = std::system(command.c_str());
    status = WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
    out = ReadFile(folder + "/stdout.txt");
    err = ReadFile(folder + "/stderr.txt");
    report = SplitLines(ReadFile(reportPath));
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
    std::vector<std::string> values;
    for (const std::string& line : report) {
        if (line.compare(0, word.size() + 1, word + " ") == 0)
            values.push_back(line.substr(word.size() + 1));
    }
    return values;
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
