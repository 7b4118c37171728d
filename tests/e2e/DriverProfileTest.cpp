// What the driver records for the frame-time benchmark: the passes of a profiling run, named by
// framebuffer and program, and the start-up timeline.
#include "ProgramRun.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Pass {
    long long microseconds;
    std::string name;
};

// The passes of each frame, in order, from "pass FRAME INDEX MICROSECONDS NAME" lines.
std::map<unsigned, std::vector<Pass>> PassesByFrame(const std::string& path)
{
    std::map<unsigned, std::vector<Pass>> frames;
    for (const std::string& line : ReadLines(path)) {
        std::istringstream words(line);
        std::string word, name;
        unsigned frame = 0, index = 0;
        long long microseconds = -1;
        words >> word >> frame >> index >> microseconds;
        std::getline(words >> std::ws, name);
        EXPECT_EQ(word, "pass") << line;
        EXPECT_EQ(index, frames[frame].size()) << line;
        frames[frame].push_back({microseconds, name});
    }
    return frames;
}

std::vector<std::string> Names(const std::vector<Pass>& passes)
{
    std::vector<std::string> names;
    for (const Pass& pass : passes) {
        EXPECT_GE(pass.microseconds, 0) << pass.name;
        names.push_back(pass.name);
    }
    return names;
}

TEST(DriverProfile, NamesEachPassByItsFramebufferAndProgram)
{
    ProgramRun run("nuvaro");
    const std::string passes = run.Folder() + "/passes.txt";
    // The outline off from frame 3 on: the head alone, straight into the window.
    run.Script("profile " + passes).Script("at 3 key e").Script("at 5 quit");
    ASSERT_EQ(run.Start(), 0) << run.err;

    std::map<unsigned, std::vector<Pass>> frames = PassesByFrame(passes);
    ASSERT_EQ(frames.size(), 6u);
    const std::vector<std::string> withOutline = {
        "FBO 1 640x480 2 x RGBA8 + depth: toon/toon.frag", "window: toon/sobel.frag",
        "window: swap"};
    const std::vector<std::string> withoutOutline = {"window: toon/toon.frag", "window: swap"};
    for (unsigned frame = 1; frame <= 5; ++frame)
        EXPECT_EQ(Names(frames[frame]), frame < 3 ? withOutline : withoutOutline) << frame;
}

TEST(DriverProfile, TimesTheStartUpPhasesInOrder)
{
    ProgramRun run("nuvaro");
    run.Script("at 1 quit");
    ASSERT_EQ(run.Start(), 0) << run.err;

    std::vector<std::string> kinds;
    long long previous = 0;
    for (const std::string& value : run.ReportValues("startup")) {
        std::istringstream words(value);
        long long microseconds = 0;
        std::string kind;
        words >> microseconds;
        std::getline(words >> std::ws, kind);
        EXPECT_GE(microseconds, previous) << value;
        previous = microseconds;
        kinds.push_back(kind);
    }
    // Shaders, then the scene target, then the head's texture and mesh.
    EXPECT_EQ(kinds, (std::vector<std::string>{"window", "shader builds", "framebuffers", "loaders",
                                               "first frame", "first swap done"}));
}

}  // namespace
