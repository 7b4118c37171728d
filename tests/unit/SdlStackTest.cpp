// How a description of the SDL libraries a process runs on is read back: which stack, and
// whether its SDL 1.2 is the layer.
#include "SdlStack.h"

#include <gtest/gtest.h>

namespace {

struct StackCase {
    const char* stack;
    const char* name;
    bool onTheLayer;
};

const StackCase stackCases[] = {
    {"1.2.15", "classic", false},
    {"1.2.49", "classic", false},
    {"1.2.50 over 2.0.22", "sdl2", true},
    {"1.2.60 over 2.26.5", "sdl2", true},
    {"1.2.68 over 2.32.54 over 3.2.10", "sdl3", true},
    // The layer alone, or with its versions out of order, is no stack it could be.
    {"1.2.60", "", true},
    {"1.2.15 over 2.26.5", "", false},
    {"1.2.68 over 3.2.10", "", true},
    {"1.2.68 over 2.32.54 over 2.32.54", "", true},
    {"2.26.5", "", false},
    {"", "", false},
};

TEST(SdlStack, NamesTheStackAndTellsTheLayerByItsVersion)
{
    for (const StackCase& c : stackCases) {
        EXPECT_EQ(SdlStackName(c.stack), c.name) << c.stack;
        EXPECT_EQ(OnTheSdl12Layer(c.stack), c.onTheLayer) << c.stack;
    }
}

}  // namespace
