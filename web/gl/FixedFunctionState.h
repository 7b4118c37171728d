#pragma once

// The fixed-function state of OpenGL 2.0 that the programs and their shaders use, kept on the
// CPU for WebGL 2: the matrix stacks, the lights and the light model. Plain arithmetic with no
// GL call, so that it builds natively too, where its tests compare it with the desktop's.
// Every operation computes as Mesa does (single precision, in the same order), so that the
// matrices the shaders receive are those the desktop's shaders receive.
namespace web_gl {

// Column-major, the element of row i and column j at 4j + i, as OpenGL stores it.
struct Matrix {
    float m[16];
    static Matrix Identity();
};

// this * other, each sum formed in single precision from the left.
Matrix Multiply(const Matrix& left, const Matrix& right);

struct LightSource {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    // In eye space: transformed by the modelview current when they were set.
    float position[4];
    float spotDirection[3];
    float spotExponent;
    float spotCutoff;
    float spotCosCutoff;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
    // normalize(normalize(position.xyz) + (0, 0, 1)), as Mesa derives it.
    float halfVector[4];
};

class FixedFunctionState {
public:
    static constexpr int maxLights = 8;
    static constexpr int textureUnits = 8;
    // Mesa's depths.
    static constexpr int modelviewStackDepth = 32;
    static constexpr int projectionStackDepth = 32;
    static constexpr int textureStackDepth = 10;

    FixedFunctionState();

    // GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE (that of the active texture unit).
    void MatrixMode(unsigned mode);
    unsigned GetMatrixMode() const { return matrixMode; }
    // GL_TEXTURE0 + i: the unit whose matrix GL_TEXTURE mode changes.
    void ActiveTexture(unsigned unit);

    void LoadIdentity();
    void LoadMatrix(const float* m);
    void MultMatrix(const float* m);
    void Translate(float x, float y, float z);
    void Rotate(float degrees, float x, float y, float z);
    void Scale(float x, float y, float z);
    void Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
    void Frustum(double left, double right, double bottom, double top, double zNear, double zFar);
    // GLU's, multiplied on as GLU does, through a double matrix.
    void Perspective(double fieldOfView, double aspect, double zNear, double zFar);
    // false on overflow or underflow, which leaves the stack as it was (GL_STACK_OVERFLOW,
    // GL_STACK_UNDERFLOW).
    bool PushMatrix();
    bool PopMatrix();
    int StackDepth(unsigned mode) const;

    const Matrix& Modelview() const { return modelview.Top(); }
    const Matrix& Projection() const { return projection.Top(); }
    const Matrix& TextureMatrix(int unit) const { return texture[unit].Top(); }
    // Derived when asked, from the current tops.
    Matrix ModelviewProjection() const;
    // The inverse transpose of the modelview's upper-left 3 x 3, column-major.
    void NormalMatrix(float* m3) const;

    // glLightfv/glLightf: false for a name or parameter that is none of a light's.
    bool Light(unsigned light, unsigned parameter, const float* values);
    const LightSource& GetLight(int index) const { return lights[index]; }
    // GL_LIGHT_MODEL_AMBIENT only: the other parameters do not reach a shader.
    bool LightModel(unsigned parameter, const float* values);
    const float* LightModelAmbient() const { return lightModelAmbient; }

    // Bumped by every change of what the shaders read, so that a program is given the state
    // again only when it changed.
    unsigned long Serial() const { return serial; }

private:
    struct Stack {
        Matrix entries[modelviewStackDepth];
        int depth = 1;  // entries in use; the top is entries[depth - 1]
        int capacity = 0;
        const Matrix& Top() const { return entries[depth - 1]; }
        Matrix& Top() { return entries[depth - 1]; }
    };

    Stack& Current();
    const Stack& StackOf(unsigned mode) const;
    void MultiplyCurrent(const Matrix& m);

    unsigned matrixMode;
    int activeTexture;
    Stack modelview;
    Stack projection;
    Stack texture[textureUnits];
    LightSource lights[maxLights];
    float lightModelAmbient[4];
    unsigned long serial;
};

}  // namespace web_gl
