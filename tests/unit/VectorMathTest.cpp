// mirrabel's vector helpers on plain arrays and column-major matrices.
#include "VectorMath.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Vector = std::array<float, 3>;
using Matrix = std::array<float, 16>;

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
    m.fill(99);
    BuildBasisMatrix(m.data(), right.data(), up.data(), ahead.data());
    EXPECT_EQ(m, (Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

    // Looking along +x: right -z, up +y.
    const Vector right2 = {0, 0, -1}, forward2 = {1, 0, 0};
    BuildBasisMatrix(m.data(), right2.data(), up.data(), forward2.data());
    EXPECT_EQ(m, (Matrix{0, 0, -1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}));
    const Vector minusZ = {0, 0, -1};
    Vector turned;
    MatMulVec3(m.data(), minusZ.data(), turned.data());
    EXPECT_EQ(turned, forward2);
}

struct ConeCase {
    const char* name;
    Vector axis;
    Vector right, up;  // the basis's first two columns
};

// right = d x t, up = right x d with t = (d1, -d0, d2); along z, t = (0, 1, 0).
const ConeCase coneCases[] = {
    {"straight down", {0, -1, 0}, {0, 0, -1}, {-1, 0, 0}},
    {"along +x", {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {"along -z", {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    {"along +z", {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
};

TEST(VectorMath, ConeBasisTurnsTheVolumeOntoTheAxis)
{
    for (const ConeCase& c : coneCases) {
        Matrix m;
        BuildConeBasis(m.data(), c.axis.data());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(m[i], c.right[i]) << c.name << " right " << i;
            EXPECT_FLOAT_EQ(m[4 + i], c.up[i]) << c.name << " up " << i;
            EXPECT_FLOAT_EQ(m[8 + i], -c.axis[i]) << c.name << " back " << i;
        }
        // The volume's local -z axis lands on the spot axis.
        const Vector minusZ = {0, 0, -1};
        Vector turned;
        MatMulVec3(m.data(), minusZ.data(), turned.data());
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(turned[i], c.axis[i]) << c.name;
    }
}

// An axis along z would make t equal to d and collapse the volume to a line.
TEST(VectorMath, ConeBasisAlongZKeepsTheVolumesSize)
{
    for (float z : {1.0f, -1.0f}) {
        const Vector axis = {0, 0, z};
        Matrix m;
        BuildConeBasis(m.data(), axis.data());
        EXPECT_FLOAT_EQ(LengthVec3(&m[0]), 1.0f);
        EXPECT_FLOAT_EQ(LengthVec3(&m[4]), 1.0f);
        EXPECT_FLOAT_EQ(DotVec3(&m[0], &m[4]), 0.0f);
    }
}

}  // namespace
