// Vec3 arithmetic, with the roundings the tangent computation depends on.
#include "Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

namespace {

void ExpectVec3(const Vec3& v, float x, float y, float z)
{
    EXPECT_EQ(v.GetX(), x);
    EXPECT_EQ(v.GetY(), y);
    EXPECT_EQ(v.GetZ(), z);
}

TEST(Vec3, ConstructsSetsAndCopies)
{
    ExpectVec3(Vec3(), 0, 0, 0);
    Vec3 v(1, 2, 3);
    ExpectVec3(v, 1, 2, 3);
    Vec3 copy(v);
    v.Set(4, 5, 6);
    ExpectVec3(copy, 1, 2, 3);
    copy = v;
    ExpectVec3(copy, 4, 5, 6);
    copy.Zero();
    ExpectVec3(copy, 0, 0, 0);
}

TEST(Vec3, Arithmetic)
{
    const Vec3 a(1, 2, 3), b(4, 5, 6);
    ExpectVec3(a + b, 5, 7, 9);
    ExpectVec3(a - b, -3, -3, -3);
    ExpectVec3(-a, -1, -2, -3);
    ExpectVec3(a * 2.5f, 2.5f, 5, 7.5f);
    ExpectVec3(a.Cross(b), -3, 6, -3);
    ExpectVec3(b.Cross(a), 3, -6, 3);
    EXPECT_EQ(a.Dot(b), 32.0f);
    Vec3 c = a;
    c += b;
    ExpectVec3(c, 5, 7, 9);
    c -= a;
    ExpectVec3(c, 4, 5, 6);
}

TEST(Vec3, EqualityIsPerComponentAndFalseForNaN)
{
    EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3));
    EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 4));
    EXPECT_TRUE(Vec3(0.0f, 0, 0) == Vec3(-0.0f, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Vec3(nan, 0, 0) == Vec3(nan, 0, 0));
}

TEST(Vec3, DotSumsInFloatInOrder)
{
    // 1e8 + 1 rounds back to 1e8 in float, so the 1 is lost before -1e8 is added; in double,
    // or summed in another order, the result would be 1.
    EXPECT_EQ(Vec3(1e8f, 1, -1e8f).Dot(Vec3(1, 1, 1)), 0.0f);
    EXPECT_EQ(Vec3(1e8f, -1e8f, 1).Dot(Vec3(1, 1, 1)), 1.0f);
}

TEST(Vec3, LengthIsComputedInDouble)
{
    // The squares overflow a float; in double the length is exact.
    EXPECT_EQ(Vec3(3e20f, 4e20f, 0).Length(), 5e20f);
    EXPECT_EQ(Vec3(1, 2, 2).Length(), 3.0f);
}

TEST(Vec3, NormalizeReturnsItself)
{
    Vec3 v(3, 0, 4);
    Vec3& result = v.Normalize();
    EXPECT_EQ(&result, &v);
    ExpectVec3(v, 0.6f, 0, 0.8f);
    // No zero test: IEEE arithmetic decides.
    Vec3 zero;
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.GetX()));
}

TEST(Vec3, PrintsTwoSpacesBetweenAndNoLineEnd)
{
    std::ostringstream text;
    std::streambuf* previous = std::cout.rdbuf(text.rdbuf());
    Vec3(1, 2.5f, -3).Print();
    Vec3(1.0f / 3.0f, 1e-7f, 123456789.0f).Print();
    std::cout.rdbuf(previous);
    EXPECT_EQ(text.str(), "1  2.5  -30.333333  1e-07  1.23457e+08");
}

}  // namespace
