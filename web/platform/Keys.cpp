// The keys in the browser as SDL 1.2 has them: keypad Enter apart from Return, and the names
// the panel shows beside its controls.
#include "Platform.h"

#include <SDL/SDL.h>

#include <emscripten.h>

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

// The browser's SDL reads a key by its key code alone, which the keypad's Enter shares with
// Return; its place on the keyboard tells them apart.
EM_JS(void, ReadKeypadEnterByPlace, (int keypadEnter), {
    var byCode = SDL.lookupKeyCodeForEvent;
    SDL.lookupKeyCodeForEvent = function(event) {
        if (event.keyCode === 13 && event.location === KeyboardEvent.DOM_KEY_LOCATION_NUMPAD)
            return keypadEnter;
        return byCode(event);
    };
});

}  // namespace

namespace web_platform {

void DistinguishKeypadEnter()
{
    ReadKeypadEnterByPlace(SDLK_KP_ENTER);
}

}  // namespace web_platform

// SDL 1.2's names: a printable key is its character; the browser's SDL names every key
// "unknown key".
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
