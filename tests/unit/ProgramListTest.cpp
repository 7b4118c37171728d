// The one list of the programs (tools/programs.sh): the build reads it into ProgramList.h, the
// scripts source it, and demos/ holds a folder for each of its words.
#include "ChildProcess.h"
#include "DriverScripts.h"
#include "ProgramList.h"
#include "ScratchFiles.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Listed()
{
    return {programNames.begin(), programNames.end()};
}

// What a shell command prints, run from the source tree, and its status.
struct ShellRun {
    int status;
    std::string output;
    std::string errors;
};

ShellRun Shell(const std::string& command)
{
    const std::string folder = scratch_files::Path("program_list/" + scratch_files::TestFolder());
    fs::create_directories(folder);
    ChildProcess child;
    child.arguments = {"bash", "-c", command};
    child.directory = DEMOS_SOURCE_ROOT;
    child.output = folder + "/out.txt";
    child.errors = folder + "/err.txt";
    const int status = RunChild(child);
    return {status, ReadFile(child.output), ReadFile(child.errors)};
}

TEST(ProgramList, NamesEveryFolderOfDemosButTheSkeletonOnce)
{
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(std::string(DEMOS_SOURCE_ROOT) + "/demos")) {
        if (entry.is_directory() && entry.path().filename() != "skeleton")
            folders.push_back(entry.path().filename().string());
    }
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> listed = Listed();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, folders);
}

TEST(ProgramList, IsTheListTheScriptsSource)
{
    const ShellRun run = Shell("source tools/programs.sh && printf '%s\\n' \"${programs[@]}\"");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(SplitLines(run.output), Listed());
}

// The driver's table of each program's keys, which stays beside the driver, has a row for each
// (in an order of its own: the cheapest first, as the memory check and the random runs take them).
TEST(ProgramList, NamesTheProgramsOfTheDriversTableOfKeys)
{
    std::vector<std::string> rows;
    for (const driver_scripts::ProgramKeys& keys : driver_scripts::AllPrograms())
        rows.push_back(keys.program);
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> listed = Listed();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(rows, listed);
}

// The scripts that take a program's name refuse another, naming the ones they take, before any
// set-up or build.
struct RefusalCase {
    const char* name;
    const char* command;
    std::string errors;
};

std::string Choices(const std::string& separator)
{
    std::string text;
    for (const char* program : programNames)
        text += (text.empty() ? "" : separator) + program;
    return text;
}

TEST(ProgramList, ScriptsRefuseANameNotInIt)
{
    const RefusalCase cases[] = {
        {"run", "tools/run.sh nosuch", "usage: tools/run.sh [" + Choices("|") + "]\n"},
        {"study", "tools/study.sh nosuch",
         "study: unknown program 'nosuch' (one of " + Choices(" ") + ", or all)\n"},
    };
    for (const RefusalCase& test : cases) {
        const ShellRun run = Shell(test.command);
        EXPECT_EQ(run.status, 2) << test.name;
        EXPECT_EQ(run.errors, test.errors) << test.name;
    }
}

}  // namespace
