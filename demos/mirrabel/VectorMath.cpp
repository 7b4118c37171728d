/*
 * Implements the vector helpers on arrays owned by the caller, building each product in a local
 * array first so that the output may overwrite an input.
 */
#include "VectorMath.h"

void MatMulVec3(const float* m, const float* v, float* o)
{
    float result[3];
    for (int i = 0; i < 3; ++i)
        result[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2];
    o[0] = result[0];
    o[1] = result[1];
    o[2] = result[2];
}

void CrossVec3(const float* a, const float* b, float* o)
{
    float result[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                       a[0] * b[1] - a[1] * b[0]};
    o[0] = result[0];
    o[1] = result[1];
    o[2] = result[2];
}

// A zero vector would become NaN, so callers must rule it out first.
void NormalizeVec3(float* v)
{
    float length = LengthVec3(v);
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void BuildBasisMatrix(float* m, const float* right, const float* up, const float* forward)
{
    const float columns[4][4] = {
        {right[0], right[1], right[2], 0.0f},
        {up[0], up[1], up[2], 0.0f},
        {-forward[0], -forward[1], -forward[2], 0.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
    };
    // Column-major: up's x lands in m[4], and -forward's z in m[10].
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            m[4 * column + row] = columns[column][row];
    }
}
