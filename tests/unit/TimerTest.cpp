#include "FakeTicks.h"
#include "Timer.h"

#include <gtest/gtest.h>

TEST(Timer, StartsStoppedAtZero)
{
    fake_ticks::Set(500);
    Timer timer;
    EXPECT_EQ(timer.GetInterval(), 0u);
    EXPECT_EQ(timer.GetTotal(), 0u);
}
