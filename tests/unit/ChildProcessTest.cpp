// Child processes as the program runs, the frame-time benchmark and the frame study start them:
// exit statuses, the environment, where the output goes, and how many run at once.
#include "ChildProcess.h"
#include "ScratchFiles.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Empties the folder on each call, so that files left by an earlier run can't satisfy a check;
// call it once, at the start of a test.
std::string Folder()
{
    const std::string folder = scratch_files::Path("child_process/" + scratch_files::TestFolder());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Only describes the child; a test may still change any field before it hands it to RunChild.
ChildProcess Shell(const std::string& command, const std::string& folder)
{
    ChildProcess child;
    child.arguments = {"sh", "-c", command};
    child.output = folder + "/out.txt";
    child.errors = folder + "/err.txt";
    return child;
}

struct StatusCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
};

TEST(ChildProcess, GivesExitStatusesAsTheShellDoes)
{
    const std::string folder = Folder();
    // A child ended by a signal gives 128 plus its number, so SIGTERM gives 143; $$ is the shell's
    // own process id, so the shell kills itself. A program that can't be found gives 127.
    const StatusCase cases[] = {
        {"success", {"true"}, 0},
        {"an exit status", {"sh", "-c", "exit 3"}, 3},
        {"a signal", {"sh", "-c", "kill -TERM $$"}, 128 + 15},
        {"a program not found", {"no-such-program-here"}, 127},
    };
    for (const StatusCase& test : cases) {
        ChildProcess child = Shell("", folder);
        child.arguments = test.arguments;
        EXPECT_EQ(RunChild(child), test.status) << test.name;
    }
    EXPECT_EQ(WaitForChild(-1), -1);
}

TEST(ChildProcess, RemovesThenSetsTheEnvironmentInOrder)
{
    const std::string folder = Folder();
    // Set in this process first, so that the child would inherit both unless told otherwise.
    setenv("CHILD_TEST_REMOVED", "here", 1);
    setenv("CHILD_TEST_REPLACED", "here", 1);
    // The form ${NAME-gone} gives "gone" only for an unset variable, not for an empty one, which
    // tells removal from emptying.
    ChildProcess child = Shell("echo \"${CHILD_TEST_REMOVED-gone} $CHILD_TEST_REPLACED $CHILD_TEST_NEW\"", folder);
    child.removedEnvironment = {"CHILD_TEST_REMOVED"};
    // The later of two assignments to one name must win, and only the first = separates name from
    // value, so the last one's value is "a=b".
    child.environment = {"CHILD_TEST_REPLACED=first", "CHILD_TEST_REPLACED=second", "CHILD_TEST_NEW=a=b"};
    EXPECT_EQ(RunChild(child), 0);
    EXPECT_EQ(ReadFile(child.output), "gone second a=b\n");
    // This process's own environment is left as it was.
    EXPECT_STREQ(std::getenv("CHILD_TEST_REMOVED"), "here");
    EXPECT_STREQ(std::getenv("CHILD_TEST_REPLACED"), "here");
    unsetenv("CHILD_TEST_REMOVED");
    unsetenv("CHILD_TEST_REPLACED");
}

TEST(ChildProcess, WritesOutputAndErrorsApartOrIntoOneFileInTheOrderWritten)
{
    const std::string folder = Folder();
    ChildProcess apart = Shell("echo one; echo two >&2; echo three", folder);
    ASSERT_EQ(RunChild(apart), 0);
    EXPECT_EQ(ReadFile(apart.output), "one\nthree\n");
    EXPECT_EQ(ReadFile(apart.errors), "two\n");

    ChildProcess together = apart;
    // With one path for both streams the lines must interleave as written; two separately opened
    // files, each with its own position, would write over each other.
    together.output = together.errors = folder + "/both.txt";
    ASSERT_EQ(RunChild(together), 0);
    EXPECT_EQ(ReadFile(together.output), "one\ntwo\nthree\n");
    // Made afresh on every run.
    ASSERT_EQ(RunChild(together), 0);
    EXPECT_EQ(ReadFile(together.output), "one\ntwo\nthree\n");
}

TEST(ChildProcess, RunsInItsDirectoryWithItsFilesNamedFromThisOne)
{
    const std::string folder = Folder();
    std::filesystem::create_directories(folder + "/elsewhere");
    // Relative to this process's directory, while the child runs in another: the path must not be
    // resolved from the child's directory, or out.txt would be looked for from elsewhere/.
    const std::string relative = std::filesystem::relative(folder + "/out.txt").string();
    ChildProcess child = Shell("pwd", folder);
    child.directory = folder + "/elsewhere";
    child.output = relative;
    ASSERT_EQ(RunChild(child), 0);
    EXPECT_EQ(ReadFile(folder + "/out.txt"),
              std::filesystem::canonical(folder + "/elsewhere").string() + "\n");

    // A directory that can't be entered gives the same 127 as a program that can't be found.
    child.directory = folder + "/missing";
    EXPECT_EQ(RunChild(child), 127);
    // Nor with its output out of reach.
    child.directory.clear();
    child.output = folder + "/missing/out.txt";
    EXPECT_EQ(RunChild(child), 127);
}

TEST(ChildProcess, RunsAtMostThatManyAtOnceAndGivesTheStatusesInOrder)
{
    const std::string folder = Folder();
    // Each child counts the children running beside it while it runs.
    const unsigned jobs = 2;
    std::vector<ChildProcess> children;
    for (int i = 0; i < 6; ++i) {
        // Each shell marks itself with a file named after its process id and counts the markers
        // twice, before and after the sleep, to catch neighbours that start later. Its exit
        // status, 10 plus its index, shows its place in the results.
        ChildProcess child = Shell("touch running.$$; ls running.* | wc -l >count." + std::to_string(i) +
                                       "; sleep 0.3; ls running.* | wc -l >>count." + std::to_string(i) +
                                       "; rm running.$$; exit " + std::to_string(i + 10),
                                   folder);
        // One shared directory, or the children wouldn't see each other's markers.
        child.directory = folder;
        children.push_back(child);
    }
    EXPECT_EQ(RunChildren(children, jobs), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    unsigned most = 0;
    for (int i = 0; i < 6; ++i) {
        for (const std::string& line : ReadLines(folder + "/count." + std::to_string(i)))
            most = std::max(most, static_cast<unsigned>(std::stoul(line)));
    }
    EXPECT_LE(most, jobs);
    // Each child counts its own marker, hence at least 1. No more is asked, so a run in which no
    // two children happened to overlap passes too.
    EXPECT_GE(most, 1u);

    // One that cannot be run takes its place in the order, and the others still run.
    ChildProcess missing = children[0];
    missing.arguments = {"no-such-program-here"};
    // The 11 is children[1]'s own status, 1 + 10, between the two that fail to start.
    EXPECT_EQ(RunChildren({missing, children[1], missing}, jobs), (std::vector<int>{127, 11, 127}));
}

}  // namespace
