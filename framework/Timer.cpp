/*
 * Keeps one start and one stop tick, from which intervals are computed on demand, and a total that
 * grows only at Stop, so a run in progress is not in it.
 */
#include "Timer.h"

#include <SDL/SDL_timer.h>

void Timer::Reset()
{
    running = false;
    stopTime = 0;
    startTime = 0;
    totalTime = 0;
}

void Timer::Start()
{
    running = true;
    startTime = SDL_GetTicks();
}

void Timer::Stop()
{
    running = false;
    stopTime = SDL_GetTicks();
    totalTime += stopTime - startTime;
}

void Timer::Restart()
{
    Reset();
    Start();
}

Uint32 Timer::GetInterval() const
{
    return running ? SDL_GetTicks() - startTime : stopTime - startTime;
}

Uint32 Timer::GetTotal() const
{
    return totalTime;
}

Uint32 Timer::GetNow() const
{
    return SDL_GetTicks();
}
