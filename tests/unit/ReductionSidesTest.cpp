// parvissa's luminance reduction: the sizes of its levels below the quarter-size target.
#include "ReductionSides.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct Chain {
    int quarterWidth, quarterHeight;
    std::vector<int> sides;
};

// The first level is the largest power of 3 below the quarter's shorter side, so a side that
// is a power of 3 starts one level lower; the longer side plays no part.
const Chain chains[] = {
    {250, 250, {243, 81, 27, 9, 3, 1}},  // a 1000 x 1000 probe
    {256, 192, {81, 27, 9, 3, 1}},       // 1024 x 768
    {128, 128, {81, 27, 9, 3, 1}},       // 512 x 512
    {256, 128, {81, 27, 9, 3, 1}},       // the shipped 1024 x 512
    {243, 243, {81, 27, 9, 3, 1}},
    {244, 300, {243, 81, 27, 9, 3, 1}},
    {85, 42, {27, 9, 3, 1}},             // 341 x 171
    {81, 81, {27, 9, 3, 1}},
    {9, 9, {3, 1}},
    {4, 4, {3, 1}},
    {3, 3, {1}},
    {300, 3, {1}},
    {2, 2, {1}},
    {2, 16, {1}},
};

TEST(ReductionSides, FirstLevelIsTheLargestPowerOfThreeBelowTheShorterSide)
{
    for (const Chain& chain : chains) {
        EXPECT_EQ(ReductionSides(chain.quarterWidth, chain.quarterHeight), chain.sides)
            << chain.quarterWidth << " x " << chain.quarterHeight;
    }
}

// A probe 4 to 7 pixels across: a quarter target of one pixel and no level to reduce it to.
TEST(ReductionSides, ASideOfOneIsRefused)
{
    EXPECT_THROW(ReductionSides(1, 64), std::invalid_argument);
    EXPECT_THROW(ReductionSides(64, 1), std::invalid_argument);
    EXPECT_THROW(ReductionSides(1, 1), std::invalid_argument);
}

}  // namespace
