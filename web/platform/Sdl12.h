#pragma once

// What the desktop's SDL 1.2 headers have and the browser SDL's (SDL 1.3's, with its 1.2
// compatibility part) lack. Included ahead of every source of the browser's build.
#include <SDL/SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

// The browser SDL's keyboard state, indexed by its key symbols as SDL 1.2's is.
Uint8* SDL_GetKeyState(int* numkeys);

#ifdef __cplusplus
}
#endif

// A browser presents at its display's rate whatever a program asks: the request lands on an
// attribute number the browser's SDL keeps and ignores.
#define SDL_GL_SWAP_CONTROL SDL_GL_RETAINED_BACKING
