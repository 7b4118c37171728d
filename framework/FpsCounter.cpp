#include "FpsCounter.h"

#include <iostream>

FpsCounter::FpsCounter(Uint32 printSeconds, Uint32 updateMs)
    : Timer(), windowFrames(0), reportFrames(0), frameInterval(0), printSeconds(0),
      windowStart(0), updateMs(0), frameRate(0.0f)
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

    if (printSeconds != 0 && windowFrames != 0 && GetTotal() > printSeconds * 1000) {
        double rate = static_cast<double>(reportFrames) / printSeconds;
        std::cout << reportFrames << " frames in " << printSeconds << " seconds = "
                  << static_cast<float>(rate) << " FPS" << std::endl;
        reportFrames = 0;
        Timer::Reset();
    }

    Timer::Start();
}
