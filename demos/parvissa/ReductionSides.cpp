/*
 * Finds the first power of 3 not below the shorter side, then lists the smaller powers down to 1.
 */
#include "ReductionSides.h"

#include <algorithm>
#include <stdexcept>

std::vector<int> ReductionSides(int quarterWidth, int quarterHeight)
{
    const int shorter = std::min(quarterWidth, quarterHeight);
    if (shorter == 1)
        throw std::invalid_argument(
            "Parvissa::ReductionSides - probe too small: the luminance chain needs 8 pixels on "
            "its shorter side");
    int side = 1;
    while (side < shorter)
        side *= 3;
    std::vector<int> sides;
    // For 200, side is 243 here, so the list starts at 81; 1 / 3 = 0 ends it.
    for (side /= 3; side > 0; side /= 3)
        sides.push_back(side);
    return sides;
}
