#include "FakeTicks.h"

namespace {
Uint32 now = 0;
Uint32 stepPerRead = 0;
Uint32 reads = 0;
}  // namespace

namespace fake_ticks {
void Set(Uint32 ticks) { now = ticks; reads = 0; stepPerRead = 0; }
void Advance(Uint32 milliseconds) { now += milliseconds; }
void SetStepPerRead(Uint32 milliseconds) { stepPerRead = milliseconds; }
Uint32 Reads() { return reads; }
}  // namespace fake_ticks

// Defined in the test executable, so it takes the place of SDL's own for the framework.
extern "C" Uint32 SDL_GetTicks(void)
{
    ++reads;
    Uint32 value = now;
    now += stepPerRead;
    return value;
}
