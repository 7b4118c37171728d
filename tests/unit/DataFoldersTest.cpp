// Where the loaders find a file the programs name relatively: beside the executable (the source
// tree of a build tree, the share folder of an installed one), then the working folder. Each case
// lays out real folders of its own and looks a name up as a program in them would.
#include "DataFolders.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh, empty folder of the running test.
std::string CaseFolder()
{
    const std::string folder = scratch_files::Path("data_folders/" + scratch_files::TestFolder());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder + "/";
}

void WriteFile(const std::string& path, const std::string& contents)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << contents;
}

// Files of the layout, names relative to the case's folder, each written with its contents; a
// folder renamed after them (moved from, to) when a tree has moved; the executable's folder and
// the working folder; the name looked up; the folders searched and the file found, relative to
// the case's folder (none: the name is found nowhere).
struct LookupCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::pair<std::string, std::string> moved;
    std::string executableFolder;
    std::string workingFolder;
    std::vector<std::string> searched;
    std::string found;
};

const std::string shader = "shaders/toon/toon.vert";
const std::string installedData = "share/shading-demos/";

const LookupCase lookupCases[] = {
    // The build writes the source tree's place, relative to bin/, beside the programs.
    {"BuildTree",
     {{"clone/build/bin/data-folder", "../..\n"}, {"clone/" + shader, "source"}},
     {}, "clone/build/bin", "elsewhere", {"clone/", "elsewhere/"}, "clone/" + shader},
    {"BuildTreeMoved",
     {{"clone/build/bin/data-folder", "../..\n"}, {"clone/" + shader, "source"}},
     {"clone", "moved/clone"}, "moved/clone/build/bin", "elsewhere",
     {"moved/clone/", "elsewhere/"}, "moved/clone/" + shader},
    // Run from the repository root, the source tree is tried once.
    {"BuildTreeFromItsRoot",
     {{"clone/build/bin/data-folder", "../..\n"}, {"clone/" + shader, "source"}},
     {}, "clone/build/bin", "clone", {"clone/"}, "clone/" + shader},
    {"InstalledTree",
     {{"prefix/bin/nuvaro", "program"}, {"prefix/" + installedData + shader, "installed"}},
     {}, "prefix/bin", "elsewhere", {"prefix/" + installedData, "elsewhere/"},
     "prefix/" + installedData + shader},
    {"InstalledTreeMoved",
     {{"prefix/bin/nuvaro", "program"}, {"prefix/" + installedData + shader, "installed"}},
     {"prefix", "other/prefix"}, "other/prefix/bin", "elsewhere",
     {"other/prefix/" + installedData, "elsewhere/"}, "other/prefix/" + installedData + shader},
    // An empty file names no source tree: the folder is taken as installed.
    {"EmptyBuildTreeFile",
     {{"prefix/bin/data-folder", ""}, {"prefix/" + installedData + shader, "installed"}},
     {}, "prefix/bin", "elsewhere", {"prefix/" + installedData, "elsewhere/"},
     "prefix/" + installedData + shader},
    {"BesideTheExecutableBeforeTheWorkingFolder",
     {{"prefix/" + installedData + shader, "installed"}, {"elsewhere/" + shader, "working"}},
     {}, "prefix/bin", "elsewhere", {"prefix/" + installedData, "elsewhere/"},
     "prefix/" + installedData + shader},
    {"WorkingFolderLast",
     {{"prefix/bin/nuvaro", "program"}, {"elsewhere/" + shader, "working"}},
     {}, "prefix/bin", "elsewhere", {"prefix/" + installedData, "elsewhere/"}, "elsewhere/" + shader},
    {"ExecutableUnknown",
     {{"elsewhere/" + shader, "working"}}, {}, "", "elsewhere", {"elsewhere/"}, "elsewhere/" + shader},
    {"NothingFound",
     {{"prefix/bin/nuvaro", "program"}, {"elsewhere/shaders/toon/toon.frag", "working"}},
     {}, "prefix/bin", "elsewhere", {"prefix/" + installedData, "elsewhere/"}, ""},
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

class DataFolderLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(DataFolderLookup, TriesBesideTheExecutableThenTheWorkingFolder)
{
    const LookupCase& c = GetParam();
    const std::string root = CaseFolder();
    for (const auto& [name, contents] : c.files)
        WriteFile(root + name, contents);
    if (!c.moved.first.empty()) {
        fs::create_directories(fs::path(root + c.moved.second).parent_path());
        fs::rename(root + c.moved.first, root + c.moved.second);
    }
    const std::vector<std::string> searched = DataFolders::Searched(
        c.executableFolder.empty() ? "" : root + c.executableFolder, root + c.workingFolder);
    std::vector<std::string> expected;
    for (const std::string& folder : c.searched)
        expected.push_back(root + folder);
    EXPECT_EQ(searched, expected);

    const DataFile file = DataFolders::Find(shader, searched);
    if (c.found.empty()) {
        EXPECT_EQ(file.path, shader);
        EXPECT_NE(file.notFound, "");
    } else {
        EXPECT_EQ(file.path, root + c.found);
        EXPECT_EQ(file.notFound, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DataFolderLookup, testing::ValuesIn(lookupCases),
                         [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// The end of the loader's one-line message: the name as the program asked for it, then every
// folder tried in order.
TEST(DataFolders, NothingFoundNamesEveryFolderTried)
{
    const DataFile file = DataFolders::Find(shader, {"/opt/demos/share/shading-demos/", "/home/me/"});
    EXPECT_EQ(file.path, shader);
    EXPECT_EQ(file.notFound, ": shaders/toon/toon.vert is in none of /opt/demos/share/shading-demos/, "
                             "/home/me/");
}

TEST(DataFolders, AbsoluteNamesAreTakenAsTheyAre)
{
    const std::string root = CaseFolder();
    const std::string present = root + "elsewhere/" + shader;
    WriteFile(present, "working");
    WriteFile(root + "beside/" + shader, "beside");
    for (const std::string& name : {present, root + "missing/" + shader}) {
        const DataFile file = DataFolders::Find(name, {root + "beside/"});
        EXPECT_EQ(file.path, name) << "absolute, found or not";
        EXPECT_EQ(file.notFound, "") << "the opening fails with the name itself";
    }
}

}  // namespace
