#pragma once

namespace web_platform {

// After SDL_Init: keypad Enter reaches the programs as SDLK_KP_ENTER, not as Return.
void DistinguishKeypadEnter();

}  // namespace web_platform
