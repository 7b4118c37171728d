// The programs' SDL libraries named by what they are: the versions the loaded libraries give,
// not the folder they were found in.
#include "ProgramRun.h"
#include "SdlStack.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Libraries {
    std::string path;
    std::string stack;
};

Libraries RunNuvaro(const std::vector<std::string>& environment)
{
    ProgramRun run("nuvaro");
    for (const std::string& assignment : environment)
        run.Environment(assignment);
    run.Script("at 1 key escape");
    EXPECT_EQ(run.Start(), 0) << run.err;
    std::vector<std::string> paths = run.ReportValues("sdl_library");
    std::vector<std::string> stacks = run.ReportValues("sdl_stack");
    EXPECT_EQ(paths.size(), 1u);
    EXPECT_EQ(stacks.size(), 1u);
    if (paths.size() != 1 || stacks.size() != 1)
        return {};
    return {paths[0], stacks[0]};
}

// This test process loads the same SDL 1.2 as the programs it starts, so the two must agree.
TEST(SdlStack, AProgramNamesTheLibrariesItRunsOn)
{
    Libraries libraries = RunNuvaro({});
    EXPECT_EQ(libraries.stack, SdlStack());
    EXPECT_NE(SdlStackName(libraries.stack), "") << libraries.stack;
}

// A distribution that ships the layer as its only SDL 1.2 puts it in the default folder, under
// the classic library's name: the same library in a folder whose name says nothing is still
// named as before.
TEST(SdlStack, TheLibraryIsNamedAlikeWhereverItIsFound)
{
    Libraries found = RunNuvaro({});
    ASSERT_FALSE(found.path.empty());
    fs::path folder = scratch_files::Path(scratch_files::TestFolder() + "/lib");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_symlink(fs::canonical(found.path), folder / "libSDL-1.2.so.0");
    const char* searched = std::getenv("LD_LIBRARY_PATH");
    Libraries moved = RunNuvaro(
        {"LD_LIBRARY_PATH=" + folder.string() + (searched ? std::string(":") + searched : "")});
    EXPECT_EQ(fs::path(moved.path).parent_path(), folder) << moved.path;
    EXPECT_EQ(moved.stack, found.stack);
}

}  // namespace
