/*
 * Builds a one-line machine description from /proc/cpuinfo and the standard library's thread
 * count.
 */
#include "Machine.h"

#include "TextFiles.h"

#include <thread>

std::string MachineDescription()
{
    const std::string key = "model name";
    std::string model = "?";
    for (const std::string& line : ReadLines("/proc/cpuinfo")) {
        if (line.compare(0, key.size(), key) == 0) {
            const size_t colon = line.find(':');
            model = Trim(colon == std::string::npos ? line : line.substr(colon + 1));
            // The file repeats this line for each processor, so the first is enough.
            break;
        }
    }
    return model + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores";
}
