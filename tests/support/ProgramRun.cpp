#include "ProgramRun.h"

#include "ScratchFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

static std::string Quote(const std::string& text)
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
    std::string command = "cd " + Quote(workingDirectory) + " && env";
    if (!display)
        command += " -u DISPLAY";
    if (driver) {
        // A sanitizer build wants its runtime first; the driver needs no checks of its own.
        command += " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0";
        command += " LD_PRELOAD=" + Quote(DEMOS_DRIVER) + " DEMO_DRIVER_SCRIPT=" + Quote(scriptPath);
    }
    for (const std::string& assignment : environment)
        command += " " + Quote(assignment);
    command += " timeout " + std::to_string(timeLimit) + " " + Quote(std::string(DEMOS_BINARY_DIR) + "/bin/" + program) + " >" +
               Quote(folder + "/stdout.txt") + " 2>" + Quote(folder + "/stderr.txt");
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
