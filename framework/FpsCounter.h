#pragma once

#include "Timer.h"

// The per-frame clock: the last frame's duration, a frame-rate line every printSeconds
// seconds, and, when updateMs is not 0, a rate refreshed every updateMs milliseconds.
class FpsCounter : public Timer {
public:
    FpsCounter(Uint32 printSeconds, Uint32 updateMs);

    // Reads no ticks, so it may run before SDL is initialised.
    void Reset();
    // Begins measuring from now, so that the time spent starting up counts neither towards
    // the first frame nor towards the first report or rate.
    void Start();
    void Update();

    Uint32 GetFrameInterval() const { return frameInterval; }
    float GetFps() const { return frameRate; }

private:
    Uint32 windowFrames;
    Uint32 reportFrames;
    Uint32 frameInterval;
    Uint32 printSeconds;
    Uint32 windowStart;
    Uint32 updateMs;
    float frameRate;
    // A report that fell due in a call that closed a rate window, made in the next call.
    bool reportWaiting;
};
