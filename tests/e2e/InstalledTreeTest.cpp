// The programs as `cmake --install` lays them out under a prefix: started from a folder of their
// own, they find their data beside themselves, also once the tree has moved to another prefix.
#include "ChildProcess.h"
#include "DefaultFrames.h"
#include "Png.h"
#include "ProgramList.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"
#include "ScratchFiles.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Installs the build into a fresh prefix of the running test; returns the prefix.
std::string Install(const std::string& name)
{
    const std::string prefix = scratch_files::Path(scratch_files::TestFolder() + "/" + name);
    // Installing adds to a folder without emptying it, so a leftover file from an earlier run
    // would upset the exact listings checked below.
    fs::remove_all(prefix);
    ChildProcess install;
    install.arguments = {CMAKE_COMMAND, "--install", DEMOS_BINARY_DIR, "--prefix", prefix};
    // The log lies beside the prefix, not in it, so it is neither part of the installed tree nor
    // moved with it.
    install.output = install.errors = prefix + ".log";
    // A fatal assertion cannot be used in a function that returns a value, so after a failed
    // install the caller still gets the prefix and goes on.
    EXPECT_EQ(RunChild(install), 0) << prefix << ".log";
    return prefix;
}

// Collapses any ".." by text alone, so the folder need not exist. The result must match the
// program's own message letter for letter in the test with nothing to find.
std::string DataFolder(const std::string& prefix)
{
    return (fs::path(prefix) / "bin" / DEMOS_INSTALLED_DATA_FOLDER).lexically_normal().string();
}

// Lists files and subfolders of one level. The iterator gives no fixed order, so the names are
// sorted for comparison with fixed lists; a missing folder throws, which fails the test.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// In the order a folder's names are listed.
std::vector<std::string> SortedPrograms()
{
    std::vector<std::string> names(programNames.begin(), programNames.end());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> programs = SortedPrograms();

Comparison DefaultFrameOf(const DefaultFrame& row, const std::string& prefix)
{
    ProgramRun run(row.program);
    run.Installed(prefix);
    for (const std::string& line : row.script)
        run.Script(line);
    const Image picture = run.RunToFrame(row.frame);
    return CompareWithReference(picture, DefaultReference(row), run.Folder(), WindowDepthTies(run, 0.0015));
}

class InstalledProgram : public testing::TestWithParam<DefaultFrame> {};

TEST_P(InstalledProgram, DrawsItsDefaultFrameFromAnotherFolderAndAfterTheTreeMoved)
{
    const std::string prefix = Install("first");
    Comparison installed = DefaultFrameOf(GetParam(), prefix);
    EXPECT_TRUE(installed.matches) << installed.message;

    // Both paths lie in the test's folder, so a plain rename can move the tree. The target is
    // cleared first, because renaming onto a folder with content fails. Afterwards the first
    // prefix is gone, and a path that still pointed there would lead nowhere.
    const std::string moved = scratch_files::Path(scratch_files::TestFolder() + "/moved");
    fs::remove_all(moved);
    fs::rename(prefix, moved);
    Comparison afterMove = DefaultFrameOf(GetParam(), moved);
    EXPECT_TRUE(afterMove.matches) << afterMove.message;
}

INSTANTIATE_TEST_SUITE_P(InstalledTree, InstalledProgram, testing::ValuesIn(defaultFrames),
                         [](const testing::TestParamInfo<DefaultFrame>& info) {
                             // The program's name becomes the test's name, so it must be unique
                             // among the rows and hold only letters, digits and underscores.
                             return std::string(info.param.program);
                         });

TEST(InstalledTree, WithNothingToFindNamesTheFoldersTried)
{
    const std::string prefix = scratch_files::Path(scratch_files::TestFolder() + "/empty");
    fs::remove_all(prefix);
    fs::create_directories(prefix + "/bin");
    // Only the binary is copied, with no data folder. The bin folder has to exist by now, since
    // copying a file creates no parents.
    fs::copy_file(std::string(DEMOS_BINARY_DIR) + "/bin/nuvaro", prefix + "/bin/nuvaro");
    ProgramRun run("nuvaro");
    run.Installed(prefix).Script("at 0 key escape");
    EXPECT_EQ(run.Start(), 255);
    EXPECT_EQ(run.out, "Loading shaders/toon/toon.vert\n");
    // The whole text is compared, so the order counts: the installed data folder first, then the
    // folder the run started in.
    EXPECT_EQ(run.err, "Shader::Load - cannot load the file: shaders/toon/toon.vert is in none of " +
                           DataFolder(prefix) + "/, " + run.Folder() + "/\n");
}

TEST(InstalledTree, HoldsTheProgramsTheirDataMenuEntriesIconsAndDocuments)
{
    const std::string prefix = Install("tree");
    std::vector<std::string> binaries = programs;
    // Put in front because the listing is sorted; a program whose name sorts before this one would
    // need the list sorted again.
    binaries.insert(binaries.begin(), "assetinfo");
    EXPECT_EQ(Names(prefix + "/bin"), binaries) << "no test, benchmark or data-making binary";
    EXPECT_EQ(Names(DataFolder(prefix)), (std::vector<std::string>{"data", "shaders"}));
    EXPECT_TRUE(fs::exists(DataFolder(prefix) + "/data/probes/velmora_probe.hdr"));
    EXPECT_EQ(Names(prefix + "/share/doc/" DEMOS_PACKAGE_NAME),
              (std::vector<std::string>{"LICENSE", "README.md", "copyright", "data"}));
    // The README a user of the installed tree reads: every program's keys, nothing of the checkout
    // (its commands, pictures and documents), and links only to what is installed beside it.
    const std::string readmeFolder = prefix + "/share/doc/" DEMOS_PACKAGE_NAME;
    const std::string readme = ReadFile(readmeFolder + "/README.md");
    for (const std::string& program : programs)
        EXPECT_NE(readme.find("### " + program + ":"), std::string::npos) << program;
    for (const char* checkout : {"tools/", "![", "](docs/", "build/"})
        EXPECT_EQ(readme.find(checkout), std::string::npos) << checkout;
    for (size_t link = readme.find("]("); link != std::string::npos; link = readme.find("](", link + 2)) {
        // In "[keys](data/x)" the pair is found at 5 and the bracket closes at 13, so 13 - 5 - 2 =
        // 6 characters from 7 on give "data/x".
        const std::string target = readme.substr(link + 2, readme.find(')', link) - link - 2);
        // A target starting with # is a heading within the README. Anything else is looked up as a
        // file, so a web address would fail here.
        if (target[0] != '#') {
            EXPECT_TRUE(fs::exists(readmeFolder + "/" + target)) << target;
        }
    }

    std::vector<std::string> entries;
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::string entry = prefix + "/share/applications/" + program + ".desktop";
        entries.push_back(program + ".desktop");
        ChildProcess validate;
        validate.arguments = {"desktop-file-validate", entry};
        // Written to the root of the prefix, outside the folders whose listings are compared.
        validate.output = validate.errors = prefix + "/" + program + ".desktop-file-validate";
        EXPECT_EQ(RunChild(validate), 0) << validate.output;
        const Image icon = ReadPng(prefix + "/share/icons/hicolor/256x256/apps/" + program + ".png");
        EXPECT_EQ(icon.width, 256);
        EXPECT_EQ(icon.height, 256);
    }
    // Filled in the sorted order of the programs, the list matches the listing directly, and a
    // stray entry fails as a missing one does.
    EXPECT_EQ(Names(prefix + "/share/applications"), entries);
}

}  // namespace
