// The pointer of a program that looks around with the mouse (it hides the cursor and warps the
// pointer back to the middle after each motion): a page cannot move the pointer, so such a
// program has the pointer locked to the picture, taken by a click into it and given back by
// Escape (the browser's own) or by showing the cursor. Under the lock each motion reaches the
// program as a move away from where it last warped the pointer; without the lock its motions
// are held back, as they would turn the view by the pointer's distance from the middle.
#include "Platform.h"

#include <SDL/SDL.h>

#include <emscripten.h>

namespace {

bool cursorShown = true;

// The page's listeners (web/pages/program.js) take the lock on a click and hold motions back.
EM_JS(void, WantPointerLock, (bool wanted), {
    Module["pointerLockWanted"] = !!wanted;
    if (!wanted && document.pointerLockElement === Module["canvas"])
        document.exitPointerLock();
});

// Where SDL's motions start from under the lock: where the program last put the pointer, at
// first the middle of the picture, where the program's rest is before its first warp.
EM_JS(void, PlacePointer, (int x, int y), {
    var canvas = Module["canvas"];
    var place = function(x, y) {
        SDL.mouseX = x;
        SDL.mouseY = y;
        Browser.mouseX = x;
        Browser.mouseY = y;
    };
    if (!Module["pointerRest"]) {
        document.addEventListener("pointerlockchange", function() {
            if (document.pointerLockElement === canvas)
                place(Module["pointerRest"][0], Module["pointerRest"][1]);
        });
    }
    if (x < 0)
        Module["pointerRest"] = Module["pointerRest"] || [canvas.width >> 1, canvas.height >> 1];
    else
        Module["pointerRest"] = [x, y];
    place(Module["pointerRest"][0], Module["pointerRest"][1]);
});

}  // namespace

extern "C" {

int SDL_ShowCursor(int toggle)
{
    const int before = cursorShown ? SDL_ENABLE : SDL_DISABLE;
    if (toggle == SDL_ENABLE || toggle == SDL_DISABLE) {
        cursorShown = toggle == SDL_ENABLE;
        WantPointerLock(!cursorShown);
    }
    return before;
}

void SDL_WarpMouse(Uint16 x, Uint16 y)
{
    WantPointerLock(true);
    PlacePointer(x, y);
}

}  // extern "C"

namespace web_platform {

void RestPointerInTheMiddle()
{
    PlacePointer(-1, -1);
}

}  // namespace web_platform
