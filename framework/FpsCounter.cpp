#include "FpsCounter.h"

#include <iostream>

FpsCounter::FpsCounter(Uint32 printSeconds, Uint32 updateMs)
    : Timer(), windowFrames(0), reportFrames(0), frameInterval(0), printSeconds(0),
      windowStart(0), updateMs(0), frameRate(0.0f), reportWaiting(false)
{
    Reset();
    this->printSeconds = printSeconds;
    this->updateMs = updateMs;
}

void FpsCounter::Reset()
{
    Timer::Reset();
    windowFrames = 0;
    reportFrames = 0;
    frameRate = 0.0f;
    windowStart = 0;
    reportWaiting = false;
}

void FpsCounter::Start()
{
    Timer::Start();
    windowStart = startTime;
}

void FpsCounter::Update()
{
    Timer::Stop();
    frameInterval = Timer::GetInterval();
    windowFrames++;
    reportFrames++;

    Uint32 now = updateMs != 0 ? GetNow() : 0;
    if (updateMs != 0 && now - windowStart > updateMs) {
        frameRate = static_cast<float>(windowFrames / ((now - windowStart) / 1000.0));
        windowFrames = 0;
        windowStart = now;
    }

    // A report due in a call that closes a rate window waits for the next call, and no longer:
    // with frames longer than the window every call closes one.
    const bool due = printSeconds != 0 && GetTotal() > printSeconds * 1000;
    if (due && (windowFrames != 0 || reportWaiting)) {
        reportWaiting = false;
        double rate = static_cast<double>(reportFrames) / printSeconds;
        std::cout << reportFrames << " frames in " << printSeconds << " seconds = "
                  << static_cast<float>(rate) << " FPS" << std::endl;
        reportFrames = 0;
        Timer::Reset();
    } else {
        reportWaiting = due;
    }

    Timer::Start();
}
