/*
 * Resolves a relative file name against a short list of folders. The overloads without folder
 * arguments ask the running process for its places and pass them to the ones that do the work;
 * nothing is cached, so a changed working folder counts at the next lookup.
 */
#include "DataFolders.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string WithSlash(const fs::path& folder)
{
    // Normalizing is textual: "/p/bin/../share/x" becomes "/p/share/x/", with symbolic links not
    // followed.
    std::string text = folder.lexically_normal().string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

fs::path BesideTheExecutable(const fs::path& executableFolder)
{
    // A build tree's file beside its programs holds one line, the source tree's place relative to
    // them; an installed tree has none.
    std::ifstream file(executableFolder / DEMOS_BUILD_TREE_FILE);
    std::string sourceTree;
    if (file && std::getline(file, sourceTree) && !sourceTree.empty())
        return executableFolder / sourceTree;
    return executableFolder / DEMOS_INSTALLED_DATA_FOLDER;
}

}  // namespace

std::vector<std::string> DataFolders::Searched()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // Must be settled before the next call, which overwrites error with its own result.
    const std::string executableFolder = error ? "" : executable.parent_path().string();
    const fs::path working = fs::current_path(error);
    return Searched(executableFolder, error ? "" : working.string());
}

DataFile DataFolders::Find(const std::string& name)
{
    return Find(name, Searched());
}

std::vector<std::string> DataFolders::Searched(const std::string& executableFolder,
                                               const std::string& workingFolder)
{
    std::vector<std::string> folders;
    if (!executableFolder.empty())
        folders.push_back(WithSlash(BesideTheExecutable(executableFolder)));
    if (!workingFolder.empty()) {
        const std::string working = WithSlash(workingFolder);
        // Run from the folder already listed, the program would otherwise try it twice and name it
        // twice in the failure message.
        if (folders.empty() || folders.front() != working)
            folders.push_back(working);
    }
    return folders;
}

DataFile DataFolders::Find(const std::string& name, const std::vector<std::string>& folders)
{
    if (name.empty() || fs::path(name).is_absolute())
        return {name, ""};
    std::error_code error;
    for (const std::string& folder : folders) {
        // With the error code, a folder that can't be examined counts as a miss instead of
        // throwing.
        if (fs::exists(folder + name, error))
            return {folder + name, ""};
    }
    std::string notFound = ": " + name + " is in none of";
    for (size_t i = 0; i < folders.size(); ++i)
        notFound += (i == 0 ? " " : ", ") + folders[i];
    return {name, notFound};
}
