#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

// The one file a fuzzer rewrites for every input, for readers that take a file name: in TMPDIR
// where that is set (the suite's short runs set it to a folder they remove), otherwise in memory
// where there is such a folder, so that the disk stays out of every run; removed at exit.
// The readers know a file by its extension: STEM_PID.EXTENSION.
inline const std::string& FuzzScratchFile(const std::string& stem, const std::string& extension)
{
    static const std::string path = [&stem, &extension] {
        const char* tmpdir = std::getenv("TMPDIR");
        const std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir
                                   : access("/dev/shm", W_OK) == 0      ? "/dev/shm"
                                                                        : "/tmp";
        return folder + "/" + stem + "_" + std::to_string(getpid()) + "." + extension;
    }();
    static const bool removedAtExit = std::atexit([] { unlink(path.c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}
