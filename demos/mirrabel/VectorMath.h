#pragma once

#include <cmath>

// Vector helpers on plain float arrays: a vector is 3 floats (x, y, z), a matrix 16 floats in
// OpenGL's column-major order (row i, column j at index 4j + i).

// o = upper-left 3x3 of m times v; the translation column is ignored. o may be v.
void MatMulVec3(const float* m, const float* v, float* o);
// o = a x b. o may be a or b.
void CrossVec3(const float* a, const float* b, float* o);
// In place; no zero test.
void NormalizeVec3(float* v);
// Columns (right, 0), (up, 0), (-forward, 0), (0, 0, 0, 1): turns a model's local -z axis into
// forward.
void BuildBasisMatrix(float* m, const float* right, const float* up, const float* forward);

inline float DotVec3(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline float LengthVec3(const float* v)
{
    return std::sqrt(DotVec3(v, v));
}

inline void NegateVec3(float* v)
{
    v[0] = -v[0];
    v[1] = -v[1];
    v[2] = -v[2];
}
