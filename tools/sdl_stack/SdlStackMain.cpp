// sdl_stack: names the SDL libraries a program started with this environment runs on, as
// "NAME VERSIONS": "classic 1.2.15", "sdl2 1.2.60 over 2.26.5",
// "sdl3 1.2.68 over 2.32.54 over 3.2.10" ("other ..." for anything else). tools/sdl_library.sh
// tries folders with it.
#include "SdlStack.h"

#include <SDL/SDL.h>

#include <cstdio>

int main()
{
    // Starting SDL with no subsystem loads whatever each layer loads only on demand.
    SDL_Init(0);
    const std::string stack = SdlStack();
    SDL_Quit();
    const std::string name = SdlStackName(stack);
    std::printf("%s %s\n", name.empty() ? "other" : name.c_str(), stack.c_str());
    return 0;
}
