// The file opens the driver watches: data and shader files mark the start-up timeline.
#include "Driver.h"

#include <cstdio>
#include <cstring>

namespace demo_driver __attribute__((visibility("hidden"))) {

namespace {

// Whether the path is in a folder of that name ("data/"), as a relative path or in a tree.
bool InFolder(const char* path, const char* folder)
{
    const size_t length = std::strlen(folder);
    if (std::strncmp(path, folder, length) == 0)
        return true;
    for (const char* slash = std::strchr(path, '/'); slash; slash = std::strchr(slash + 1, '/')) {
        if (std::strncmp(slash + 1, folder, length) == 0)
            return true;
    }
    return false;
}

// Files the programs load from their data folders: data files start a loader's segment of the
// start-up timeline, shader files a shader build's.
void MarkOpened(const char* path)
{
    if (path == nullptr)
        return;
    if (InFolder(path, "data/"))
        Timeline().Mark("loaders");
    else if (InFolder(path, "shaders/"))
        Timeline().Mark("shader builds");
}

}  // namespace

}  // namespace demo_driver

using namespace demo_driver;

extern "C" {

FILE* fopen(const char* path, const char* mode)
{
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
    MarkOpened(path);
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen64");
    MarkOpened(path);
    return real(path, mode);
}

}  // extern "C"
