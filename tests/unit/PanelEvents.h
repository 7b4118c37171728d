#pragma once

// SDL 1.2's events as an event drain hands them to the settings panel, made by hand: the headless
// panel tests pass them on with no window.
#include <SDL/SDL.h>
#include <imgui.h>

#include <vector>

using Events = std::vector<SDL_Event>;

inline SDL_Event Key(SDLKey key, bool down, Uint16 unicode = 0, SDLMod modifiers = KMOD_NONE)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.unicode = unicode;
    event.key.keysym.mod = modifiers;
    return event;
}

inline SDL_Event Button(bool down, ImVec2 place)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Uint16>(place.x);
    event.button.y = static_cast<Uint16>(place.y);
    return event;
}

inline SDL_Event Motion(ImVec2 place)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(place.x);
    event.motion.y = static_cast<Uint16>(place.y);
    return event;
}
