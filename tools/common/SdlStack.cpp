/*
 * Asks the loaded SDL libraries for their versions and sorts the resulting text into known stacks.
 * SdlStack starts with the SDL the program is linked to and appends " over " and a version for
 * each library found beneath. SdlStackName reads that text back by counting the separators, so
 * both must keep the same one.
 */
#include "SdlStack.h"

#include <SDL/SDL.h>
#include <dlfcn.h>

#include <cstdio>

namespace {

std::string Version(int major, int minor, int patch)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// Only a library that is already in the process: looking must not load one.
void* Loaded(const char* soname)
{
    // A found library gains a reference here, which the caller gives back with dlclose.
    return dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
}

std::string Sdl2Version(void* library)
{
    // Declared here because the included header is SDL 1.2's; SDL 2 fills in three bytes in this
    // order.
    struct Sdl2Version { Uint8 major, minor, patch; };
    auto getVersion = reinterpret_cast<void (*)(Sdl2Version*)>(dlsym(library, "SDL_GetVersion"));
    if (getVersion == nullptr)
        return "2.?";
    Sdl2Version version{};
    getVersion(&version);
    return Version(version.major, version.minor, version.patch);
}

// SDL 3 gives its version as one number, major * 1000000 + minor * 1000 + micro.
std::string Sdl3Version(void* library)
{
    auto getVersion = reinterpret_cast<int (*)()>(dlsym(library, "SDL_GetVersion"));
    if (getVersion == nullptr)
        return "3.?";
    const int version = getVersion();
    // 3002010 gives 3, then 3002 % 1000 = 2, then 10: "3.2.10".
    return Version(version / 1000000, version / 1000 % 1000, version % 1000);
}

}  // namespace

std::string SdlStack()
{
    const SDL_version* linked = SDL_Linked_Version();
    std::string stack = Version(linked->major, linked->minor, linked->patch);
    struct Beneath {
        const char* soname;
        std::string (*version)(void*);
    };
    for (const Beneath& beneath : {Beneath{"libSDL2-2.0.so.0", Sdl2Version},
                                   Beneath{"libSDL3.so.0", Sdl3Version}}) {
        void* library = Loaded(beneath.soname);
        // SDL 3 is looked for only beneath an SDL 2.
        if (library == nullptr)
            break;
        stack += " over " + beneath.version(library);
        dlclose(library);
    }
    return stack;
}

bool OnTheSdl12Layer(const std::string& stack)
{
    int major = 0, minor = 0, patch = 0;
    // Reads just the topmost version: "1.2.60 over 2.26.5" gives 1, 2 and 60, and the rest is
    // ignored.
    if (std::sscanf(stack.c_str(), "%d.%d.%d", &major, &minor, &patch) != 3)
        return false;
    return major == 1 && minor == 2 && patch >= 50;
}

std::string SdlStackName(const std::string& stack)
{
    const std::string over = " over ";
    size_t layers = 0;
    for (size_t at = stack.find(over); at != std::string::npos; at = stack.find(over, at + 1))
        ++layers;
    const bool layer = OnTheSdl12Layer(stack);
    if (layers == 0 && !layer && stack.compare(0, 4, "1.2.") == 0)
        return "classic";
    // One separator means SDL 2 is the bottom; with two, the last must lead to a 3.
    if (layers == 1 && layer && stack.find(over + "2.") != std::string::npos)
        return "sdl2";
    if (layers == 2 && layer && stack.find(over + "3.") != std::string::npos)
        return "sdl3";
    return "";
}
