#pragma once

#include <vector>

// The sides of the square levels of parvissa's luminance reduction below a quarter target of
// quarterWidth x quarterHeight: each a third of the one before, the last 1, the first the
// largest power of 3 below the quarter's shorter side (243 gives 81, 27, 9, 3, 1; 2 or 3 give
// one level of 1). A shorter side of 1 leaves no level to read and throws std::invalid_argument;
// a side of 0 gives no level (the quarter target itself then fails to be built).
std::vector<int> ReductionSides(int quarterWidth, int quarterHeight);
