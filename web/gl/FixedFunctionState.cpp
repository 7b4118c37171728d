/*
 * Does the desktop's matrix and light arithmetic on the CPU and counts its changes. A matrix call
 * finds a stack by the current mode (for textures, by the active unit too) and replaces or
 * multiplies its top; pushing and popping move that top. Light positions and spot directions pass
 * through the modelview top at the moment they are set, so the view has to be loaded before them.
 * Operations that alter a top, a light or the ambient colour raise one shared serial, by which a
 * caller can tell that its copy is stale; derived matrices are computed on request and not kept.
 */
#include "FixedFunctionState.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace web_gl {

namespace {

// The count is in floats, not bytes, and the two ranges must not overlap, as memcpy requires.
void Copy(float* to, const float* from, int count)
{
    std::memcpy(to, from, sizeof(float) * static_cast<size_t>(count));
}

void Set4(float* to, float a, float b, float c, float d)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

// Mesa's NORMALIZE_3FV: by the reciprocal of the length.
void Normalize3(float* v)
{
    // Holds the squared length first and its reciprocal afterwards. A zero vector skips the
    // division and stays zero instead of turning into NaN.
    float length = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (length != 0.0f) {
        length = 1.0f / std::sqrt(length);
        for (int i = 0; i < 3; ++i)
            v[i] *= length;
    }
}

// Mesa's derivation of a light's half vector, in single precision.
void HalfVector(const float* position, float* half)
{
    // Only x, y and z are used; w is ignored. (3, 0, 4) becomes (0.6, 0, 0.8), then (0.6, 0, 1.8)
    // with the z axis added, then about (0.316, 0, 0.949). A direction of exactly (0, 0, -1) sums
    // to zero and stays zero.
    float v[3] = {position[0], position[1], position[2]};
    Normalize3(v);
    v[2] += 1.0f;
    Normalize3(v);
    Set4(half, v[0], v[1], v[2], 1.0f);
}

// A projection's bounds as Mesa takes them: as floats.
struct Bounds {
    // Narrowing comes before any subtraction, so differences are taken between floats: 16777216
    // and 16777217 become the same bound.
    Bounds(double left, double right, double bottom, double top, double zNear, double zFar)
        : l(static_cast<float>(left)), r(static_cast<float>(right)), b(static_cast<float>(bottom)),
          t(static_cast<float>(top)), n(static_cast<float>(zNear)), f(static_cast<float>(zFar))
    {
    }
    float l, r, b, t, n, f;
};

}  // namespace

Matrix Matrix::Identity()
{
    // The braces zero all sixteen entries; the diagonal is then every fifth one, 4i + i.
    Matrix identity{};
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0f;
    return identity;
}

Matrix Multiply(const Matrix& left, const Matrix& right)
{
    // A separate result lets MultiplyCurrent assign the product to a matrix that is also an
    // operand.
    Matrix product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float* a = left.m;
            const float* b = right.m + 4 * j;
            // Row i of the left matrix times column j of the right. Regrouping the additions could
            // change the last bits.
            product.m[4 * j + i] = a[i] * b[0] + a[4 + i] * b[1] + a[8 + i] * b[2] + a[12 + i] * b[3];
        }
    }
    return product;
}

FixedFunctionState::FixedFunctionState()
    : matrixMode(GL_MODELVIEW), activeTexture(0), lightModelAmbient{0.2f, 0.2f, 0.2f, 1.0f}, serial(0)
{
    // Every stack has storage for 32 matrices, but PushMatrix tests the capacity, so a texture
    // stack stops at 10. Only the bottom entry is filled here; a push fills each deeper one before
    // it becomes the top.
    modelview.capacity = modelviewStackDepth;
    projection.capacity = projectionStackDepth;
    modelview.Top() = Matrix::Identity();
    projection.Top() = Matrix::Identity();
    for (Stack& stack : texture) {
        stack.capacity = textureStackDepth;
        stack.Top() = Matrix::Identity();
    }
    for (int i = 0; i < maxLights; ++i) {
        LightSource& light = lights[i];
        // OpenGL's defaults: light 0 starts white, the others black.
        const float on = i == 0 ? 1.0f : 0.0f;
        Set4(light.ambient, 0, 0, 0, 1);
        Set4(light.diffuse, on, on, on, 1);
        Set4(light.specular, on, on, on, 1);
        // A w of 0 makes the light directional. HalfVector below reads this position, so it must
        // be set first.
        Set4(light.position, 0, 0, 1, 0);
        light.spotDirection[0] = 0;
        light.spotDirection[1] = 0;
        light.spotDirection[2] = -1;
        light.spotExponent = 0;
        light.spotCutoff = 180;
        // The cosine of the 180 degrees above; the two fields must change together.
        light.spotCosCutoff = -1;
        light.constantAttenuation = 1;
        light.linearAttenuation = 0;
        light.quadraticAttenuation = 0;
        HalfVector(light.position, light.halfVector);
    }
}

void FixedFunctionState::MatrixMode(unsigned mode)
{
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION || mode == GL_TEXTURE)
        matrixMode = mode;
}

void FixedFunctionState::ActiveTexture(unsigned unit)
{
    // A unit below GL_TEXTURE0 wraps in the unsigned subtraction and turns negative as an int, so
    // the range test rejects both sides and the old unit stays.
    const int index = static_cast<int>(unit - GL_TEXTURE0);
    if (index >= 0 && index < textureUnits)
        activeTexture = index;
}

FixedFunctionState::Stack& FixedFunctionState::Current()
{
    // Casting const away is sound because this method is not const itself, so the stack belongs to
    // a modifiable object.
    return const_cast<Stack&>(StackOf(matrixMode));
}

const FixedFunctionState::Stack& FixedFunctionState::StackOf(unsigned mode) const
{
    if (mode == GL_PROJECTION)
        return projection;
    if (mode == GL_TEXTURE)
        return texture[activeTexture];
    return modelview;
}

void FixedFunctionState::MultiplyCurrent(const Matrix& m)
{
    // m goes on the right, so it acts on a vertex before the transforms already in the top.
    Matrix& top = Current().Top();
    top = Multiply(top, m);
    ++serial;
}

void FixedFunctionState::LoadIdentity()
{
    Current().Top() = Matrix::Identity();
    ++serial;
}

void FixedFunctionState::LoadMatrix(const float* m)
{
    Copy(Current().Top().m, m, 16);
    ++serial;
}

void FixedFunctionState::MultMatrix(const float* m)
{
    Matrix right;
    Copy(right.m, m, 16);
    MultiplyCurrent(right);
}

void FixedFunctionState::Translate(float x, float y, float z)
{
    // Only the last column changes.
    float* m = Current().Top().m;
    // Each line reads its own row's old last entry and columns that stay as they are, so the
    // update works in place. After Scale(2, 2, 2), Translate(1, 0, 0) gives m[12] = 2 * 1 + 0 = 2.
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
    ++serial;
}

void FixedFunctionState::Rotate(float degrees, float x, float y, float z)
{
    // Mesa's _math_matrix_rotate: the rotation about a coordinate axis is built exactly, any
    // other from the normalised axis.
    const float s = std::sin(static_cast<float>(degrees * M_PI / 180.0));
    const float c = std::cos(static_cast<float>(degrees * M_PI / 180.0));
    Matrix r = Matrix::Identity();
    float* m = r.m;
    // Mesa's rotations about a coordinate axis: the plane of axes a and b turns, its sense
    // flipped for a negative axis.
    auto AboutAxis = [m, s, c](int a, int b, bool negative) {
        // About z (a = 0, b = 1) the cosine goes to m[0] and m[5], -sine to m[4] and sine to m[1],
        // so +90 degrees takes x to y. About y the pair is (2, 0), not (0, 2), which keeps the
        // turn right-handed.
        const float sine = negative ? -s : s;
        m[5 * a] = c;
        m[5 * b] = c;
        m[4 * b + a] = -sine;
        m[4 * a + b] = sine;
    };
    bool optimized = true;
    if (x == 0.0f && y == 0.0f && z != 0.0f)
        AboutAxis(0, 1, z < 0.0f);
    else if (x == 0.0f && y != 0.0f && z == 0.0f)
        AboutAxis(2, 0, y < 0.0f);
    else if (x != 0.0f && y == 0.0f && z == 0.0f)
        AboutAxis(1, 2, x < 0.0f);
    else
        optimized = false;
    if (!optimized) {
        // An oblique axis comes here, and so does the zero axis, which the length test catches
        // before the divisions. That return leaves both the top and the serial alone.
        const float length = std::sqrt(x * x + y * y + z * z);
        if (length <= 1.0e-4f)
            return;  // no rotation, as in Mesa
        x /= length;
        y /= length;
        z /= length;
        const float xx = x * x, yy = y * y, zz = z * z;
        const float xy = x * y, yz = y * z, zx = z * x;
        const float xs = x * s, ys = y * s, zs = z * s;
        const float oneMinusC = 1.0f - c;
        // Each entry is (1 - c) times two axis components, plus c on the diagonal or a signed sine
        // term off it. This holds only for a unit axis. The last row and column stay the
        // identity's.
        m[0] = (oneMinusC * xx) + c;
        m[4] = (oneMinusC * xy) - zs;
        m[8] = (oneMinusC * zx) + ys;
        m[1] = (oneMinusC * xy) + zs;
        m[5] = (oneMinusC * yy) + c;
        m[9] = (oneMinusC * yz) - xs;
        m[2] = (oneMinusC * zx) - ys;
        m[6] = (oneMinusC * yz) + xs;
        m[10] = (oneMinusC * zz) + c;
    }
    MultiplyCurrent(r);
}

void FixedFunctionState::Scale(float x, float y, float z)
{
    float* m = Current().Top().m;
    // The product with a diagonal matrix: columns 0 to 2 are scaled over all four rows, and the
    // translation column stays.
    for (int i = 0; i < 4; ++i) {
        m[i] *= x;
        m[4 + i] *= y;
        m[8 + i] *= z;
    }
    ++serial;
}

void FixedFunctionState::Ortho(double left, double right, double bottom, double top, double zNear,
                               double zFar)
{
    const Bounds bounds(left, right, bottom, top, zNear, zFar);
    const float l = bounds.l, r = bounds.r, b = bounds.b, t = bounds.t, n = bounds.n, f = bounds.f;
    Matrix m = Matrix::Identity();
    // Opposite bounds must differ, since their differences divide. With left 0 and right 800, m[0]
    // = 0.0025 and m[12] = -1, so x = 0 lands on -1 and x = 800 on 1.
    m.m[0] = 2.0f / (r - l);
    m.m[12] = -(r + l) / (r - l);
    m.m[5] = 2.0f / (t - b);
    m.m[13] = -(t + b) / (t - b);
    m.m[10] = -2.0f / (f - n);
    m.m[14] = -(f + n) / (f - n);
    MultiplyCurrent(m);
}

void FixedFunctionState::Frustum(double left, double right, double bottom, double top, double zNear,
                                 double zFar)
{
    const Bounds bounds(left, right, bottom, top, zNear, zFar);
    const float l = bounds.l, r = bounds.r, b = bounds.b, t = bounds.t, n = bounds.n, f = bounds.f;
    // Starts from zero, not identity: m[15] must be 0 so that w is -z, by m[11] alone.
    Matrix m{};
    m.m[0] = (2.0f * n) / (r - l);
    m.m[5] = (2.0f * n) / (t - b);
    m.m[8] = (r + l) / (r - l);
    m.m[9] = (t + b) / (t - b);
    // With near 1 and far 3, m[10] = -2 and m[14] = -3: z = -1 gives -1 / 1 = -1, and z = -3 gives
    // 3 / 3 = 1.
    m.m[10] = -(f + n) / (f - n);
    m.m[11] = -1.0f;
    m.m[14] = -(2.0f * f * n) / (f - n);
    MultiplyCurrent(m);
}

void FixedFunctionState::Perspective(double fieldOfView, double aspect, double zNear, double zFar)
{
    const double radians = fieldOfView / 2 * M_PI / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0)
        return;  // as GLU: nothing
    // For 90 degrees and aspect 2 the cotangent is 1, so m[0] = 0.5 and m[5] = 1.
    const double cotangent = std::cos(radians) / sine;
    double m[16] = {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    // glMultMatrixd: the doubles become floats first.
    Matrix right;
    for (int i = 0; i < 16; ++i)
        right.m[i] = static_cast<float>(m[i]);
    MultiplyCurrent(right);
}

bool FixedFunctionState::PushMatrix()
{
    Stack& stack = Current();
    if (stack.depth >= stack.capacity)
        return false;
    // The new top equals the old one, so nothing a shader reads has changed and the serial stays.
    stack.entries[stack.depth] = stack.entries[stack.depth - 1];
    ++stack.depth;
    return true;
}

bool FixedFunctionState::PopMatrix()
{
    Stack& stack = Current();
    // The bottom matrix is never popped, so Top() always has an entry to return.
    if (stack.depth <= 1)
        return false;
    --stack.depth;
    ++serial;
    return true;
}

int FixedFunctionState::StackDepth(unsigned mode) const
{
    return StackOf(mode).depth;
}

Matrix FixedFunctionState::ModelviewProjection() const
{
    return Multiply(projection.Top(), modelview.Top());
}

void FixedFunctionState::NormalMatrix(float* n) const
{
    const float* m = modelview.Top().m;
    // The cofactors of the upper-left 3 x 3 over its determinant: the inverse's transpose.
    const double a[3][3] = {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
    double cofactor[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Cyclic indices give each cofactor its sign without a separate factor.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            cofactor[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
        }
    }
    const double determinant = a[0][0] * cofactor[0][0] + a[0][1] * cofactor[0][1] + a[0][2] * cofactor[0][2];
    // A singular matrix yields all zeros. Under Scale(2, 2, 2) each diagonal cofactor is 4 and the
    // determinant 8, so the normal's scale is 0.5.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            n[3 * j + i] = static_cast<float>(determinant != 0 ? cofactor[i][j] / determinant : 0.0);
    }
}

bool FixedFunctionState::Light(unsigned name, unsigned parameter, const float* values)
{
    const int index = static_cast<int>(name - GL_LIGHT0);
    if (index < 0 || index >= maxLights)
        return false;
    LightSource& light = lights[index];
    // Later modelview changes do not move a light; it has to be set again.
    const float* m = modelview.Top().m;
    switch (parameter) {
    case GL_AMBIENT:
        Copy(light.ambient, values, 4);
        break;
    case GL_DIFFUSE:
        Copy(light.diffuse, values, 4);
        break;
    case GL_SPECULAR:
        Copy(light.specular, values, 4);
        break;
    case GL_POSITION:
        for (int i = 0; i < 4; ++i)
            light.position[i] = m[i] * values[0] + m[4 + i] * values[1] + m[8 + i] * values[2] + m[12 + i] * values[3];
        HalfVector(light.position, light.halfVector);
        break;
    case GL_SPOT_DIRECTION:
        // By the modelview's upper-left 3 x 3, not its inverse transpose.
        for (int i = 0; i < 3; ++i)
            light.spotDirection[i] = m[i] * values[0] + m[4 + i] * values[1] + m[8 + i] * values[2];
        break;
    case GL_SPOT_EXPONENT:
        light.spotExponent = values[0];
        break;
    case GL_SPOT_CUTOFF:
        light.spotCutoff = values[0];
        // 180 means no cone and gets exactly -1; 60 gives 0.5.
        light.spotCosCutoff = values[0] == 180.0f ? -1.0f : static_cast<float>(std::cos(values[0] * M_PI / 180.0));
        break;
    case GL_CONSTANT_ATTENUATION:
        light.constantAttenuation = values[0];
        break;
    case GL_LINEAR_ATTENUATION:
        light.linearAttenuation = values[0];
        break;
    case GL_QUADRATIC_ATTENUATION:
        light.quadraticAttenuation = values[0];
        break;
    default:
        return false;
    }
    // Reached only after a value was stored, as the default case returns earlier.
    ++serial;
    return true;
}

bool FixedFunctionState::LightModel(unsigned parameter, const float* values)
{
    if (parameter != GL_LIGHT_MODEL_AMBIENT)
        return false;
    Copy(lightModelAmbient, values, 4);
    ++serial;
    return true;
}

}  // namespace web_gl
