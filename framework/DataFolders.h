#pragma once

#include <string>
#include <vector>

// Where a file the programs load by a relative name ("shaders/toon/toon.vert") is found.
struct DataFile {
    // What to open: the name in the first folder that holds it, or the name itself.
    std::string path;
    // Empty when the name was found or is absolute; otherwise the end of the loader's failure
    // message, naming every folder tried.
    std::string notFound;
};

// The folders that hold the shaders and the data, decided here for every loader. A relative
// name is looked for beside the executable first: in an installed tree the share folder of the
// project (bin/../share/NAME), in a build tree the source tree, whose place the build writes
// into a file beside the programs. The working folder comes last, so that the repository root
// works for any binary. Absolute names are taken as they are.
class DataFolders {
public:
    // For the running program: its executable's folder read from /proc/self/exe, and the
    // working folder.
    static std::vector<std::string> Searched();
    static DataFile Find(const std::string& name);

    // In the order they are tried, each ending in '/', for a program in executableFolder run
    // from workingFolder (either may be empty when unknown).
    static std::vector<std::string> Searched(const std::string& executableFolder,
                                             const std::string& workingFolder);
    static DataFile Find(const std::string& name, const std::vector<std::string>& folders);
};
