#include "DataFolders.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {


std::string WithSlash(const fs::path& folder)
{
    std::string text = folder.lexically_normal().string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// Empty when the executable's place cannot be read.
fs::path BesideTheExecutable()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const fs::path folder = executable.parent_path();
    // A build tree's file beside its programs holds one line, the source tree's place relative to
    // them; an installed tree has none.
    std::ifstream file(folder / DEMOS_BUILD_TREE_FILE);
    std::string sourceTree;
    if (file && std::getline(file, sourceTree) && !sourceTree.empty())
        return folder / sourceTree;
    return folder / DEMOS_INSTALLED_DATA_FOLDER;
}

}  // namespace

std::vector<std::string> DataFolders::Searched()
{
    std::vector<std::string> folders;
    const fs::path beside = BesideTheExecutable();
    if (!beside.empty())
        folders.push_back(WithSlash(beside));
    std::error_code error;
    const fs::path working = fs::current_path(error);
    if (!error) {
        const std::string workingFolder = WithSlash(working);
        if (folders.empty() || folders.front() != workingFolder)
            folders.push_back(workingFolder);
    }
    return folders;
}

DataFile DataFolders::Find(const std::string& name)
{
    if (name.empty() || fs::path(name).is_absolute())
        return {name, ""};
    std::error_code error;
    const std::vector<std::string> folders = Searched();
    for (const std::string& folder : folders) {
        if (fs::exists(folder + name, error))
            return {folder + name, ""};
    }
    std::string notFound = ": " + name + " is in none of";
    for (size_t i = 0; i < folders.size(); ++i)
        notFound += (i == 0 ? " " : ", ") + folders[i];
    return {name, notFound};
}
