#pragma once

// What OpenWindow sets up in the browser beside the canvas.
namespace web_platform {

// After SDL_Init: keypad Enter reaches the programs as SDLK_KP_ENTER, not as Return.
void DistinguishKeypadEnter();

// Once the canvas has its size: under the pointer lock, motions start from its middle until the
// program first warps the pointer.
void RestPointerInTheMiddle();

}  // namespace web_platform
