#pragma once

#include <SDL/SDL_types.h>

// The unit tests replace SDL's millisecond counter with this one, so that timing code can be
// checked against exact tick values without sleeping.
namespace fake_ticks {
void Set(Uint32 ticks);
void Advance(Uint32 milliseconds);
// Each SDL_GetTicks call also advances the counter by this much (0 by default), for code
// that reads the counter several times and must see time move between reads.
void SetStepPerRead(Uint32 milliseconds);
Uint32 Reads();
}  // namespace fake_ticks
