#pragma once

#include <SDL/SDL_types.h>

// Elapsed time in whole milliseconds on SDL's tick counter. Differences are unsigned 32-bit,
// so they stay right across the counter's wrap-around.
class Timer {
public:
    Timer() : running(false), startTime(0), stopTime(0), totalTime(0) {}

    // Reads no ticks, so it may run before SDL is initialised.
    void Reset();
    void Start();
    // Adds the run since the last Start to the total; a second Stop adds it again.
    void Stop();
    void Restart();

    Uint32 GetInterval() const;
    Uint32 GetTotal() const;
    Uint32 GetNow() const;

protected:
    bool running;
    Uint32 startTime;
    Uint32 stopTime;
    Uint32 totalTime;
};
