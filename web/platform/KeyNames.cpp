// SDL 1.2's names of the keys, which the panel shows beside its controls: the browser's SDL
// names every key "unknown key". A printable key is its character, as in SDL 1.2.
#include <SDL/SDL.h>

namespace {

struct KeyName {
    SDLKey key;
    const char* name;
};

const KeyName names[] = {
    {SDLK_TAB, "tab"},           {SDLK_BACKSPACE, "backspace"}, {SDLK_RETURN, "return"},
    {SDLK_ESCAPE, "escape"},     {SDLK_DELETE, "delete"},       {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},         {SDLK_LEFT, "left"},           {SDLK_RIGHT, "right"},
    {SDLK_INSERT, "insert"},     {SDLK_HOME, "home"},           {SDLK_END, "end"},
    {SDLK_PAGEUP, "page up"},    {SDLK_PAGEDOWN, "page down"},  {SDLK_LSHIFT, "left shift"},
    {SDLK_RSHIFT, "right shift"}, {SDLK_LCTRL, "left ctrl"},    {SDLK_RCTRL, "right ctrl"},
    {SDLK_LALT, "left alt"},     {SDLK_RALT, "right alt"},
};

char printable[2];

}  // namespace

extern "C" const char* SDL_GetKeyName(SDL_Keycode key)
{
    for (const KeyName& name : names) {
        if (name.key == key)
            return name.name;
    }
    if (key >= 32 && key < 127) {
        printable[0] = static_cast<char>(key);
        return printable;
    }
    return "unknown key";
}
