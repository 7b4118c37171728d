// mirrabel's vector helpers on plain arrays and column-major matrices.
#include "VectorMath.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Vector = std::array<float, 3>;
using Matrix = std::array<float, 16>;

// The expected numbers work out by hand: 1*4 + 2*5 + 3*6 = 32, and the length of (2, 3, 6) is the
// root of 4 + 9 + 36, exactly 7.
TEST(VectorMath, DotCrossLengthNegate)
{
    const Vector a = {1, 2, 3}, b = {4, 5, 6};
    EXPECT_EQ(DotVec3(a.data(), b.data()), 32.0f);
    Vector cross;
    CrossVec3(a.data(), b.data(), cross.data());
    EXPECT_EQ(cross, (Vector{-3, 6, -3}));
    const Vector v = {2, 3, 6};
    EXPECT_EQ(LengthVec3(v.data()), 7.0f);
    Vector negated = a;
    NegateVec3(negated.data());
    EXPECT_EQ(negated, (Vector{-1, -2, -3}));
}

TEST(VectorMath, CrossMayWriteOverAnArgument)
{
    Vector a = {1, 2, 3};
    const Vector b = {4, 5, 6};
    // The output is also the first operand, so all three components must be computed before one is
    // stored. Were x written first, y would come out as 3*4 - (-3)*6 = 30 instead of 6.
    CrossVec3(a.data(), b.data(), a.data());
    EXPECT_EQ(a, (Vector{-3, 6, -3}));
}

TEST(VectorMath, NormalizeInPlace)
{
    Vector v = {3, 0, 4};
    NormalizeVec3(v.data());
    EXPECT_EQ(v, (Vector{0.6f, 0, 0.8f}));
}

TEST(VectorMath, MatMulUsesColumnsAndIgnoresTranslation)
{
    // Column-major: element (row i, column j) at 4j + i. Columns (1,2,3), (4,5,6), (7,8,9),
    // and a translation (10, 20, 30) that a direction must not pick up.
    const Matrix m = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 20, 30, 1};
    Vector v = {1, 10, 100};
    Vector o;
    MatMulVec3(m.data(), v.data(), o.data());
    // The first component is 1*1 + 4*10 + 7*100 = 741; reading the matrix by rows would give 1 +
    // 20 + 300 = 321.
    EXPECT_EQ(o, (Vector{741, 852, 963}));
    MatMulVec3(m.data(), v.data(), v.data());
    EXPECT_EQ(v, o);

    const Matrix translation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -6, 7, 1};
    const Vector direction = {0.5f, -2, 3};
    MatMulVec3(translation.data(), direction.data(), o.data());
    EXPECT_EQ(o, direction);
}

TEST(VectorMath, BasisMatrixTurnsMinusZIntoForward)
{
    const Vector right = {1, 0, 0}, up = {0, 1, 0}, ahead = {0, 0, -1};
    Matrix m;
    // The filler exposes an element that BuildBasisMatrix leaves unwritten, including the zeros
    // and the 1 of the fourth row and column.
    m.fill(99);
    BuildBasisMatrix(m.data(), right.data(), up.data(), ahead.data());
    EXPECT_EQ(m, (Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

    // Looking along +x: right -z, up +y.
    const Vector right2 = {0, 0, -1}, forward2 = {1, 0, 0};
    BuildBasisMatrix(m.data(), right2.data(), up.data(), forward2.data());
    // The third column holds forward negated, (-1, 0, 0), so multiplying it by the -1 of (0, 0,
    // -1) gives +x back.
    EXPECT_EQ(m, (Matrix{0, 0, -1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}));
    const Vector minusZ = {0, 0, -1};
    Vector turned;
    MatMulVec3(m.data(), minusZ.data(), turned.data());
    EXPECT_EQ(turned, forward2);
}

}  // namespace
