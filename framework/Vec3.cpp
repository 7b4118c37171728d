/*
 * Measures, normalizes and prints a vector; Normalize divides by Length's rounded result.
 */
#include "Vec3.h"

#include <cmath>
#include <iostream>

float Vec3::Length() const
{
    // A square such as 1e30 * 1e30 overflows float but fits double.
    double sum = double(x) * x + double(y) * y + double(z) * z;
    return float(std::sqrt(sum));
}

Vec3& Vec3::Normalize()
{
    const float length = Length();
    x /= length;
    y /= length;
    z /= length;
    return *this;
}

void Vec3::Print() const
{
    std::cout << x << "  " << y << "  " << z;
}
