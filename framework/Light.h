#pragma once

#include <GL/glew.h>

// One fixed-function light, GL_LIGHT0 + index. Every setter keeps a copy and sends the value
// at once; OpenGL transforms position and spot direction by the current modelview matrix.
class Light {
public:
    // Sends OpenGL's own defaults for light 0; before a context exists they reach nothing.
    explicit Light(int index);

    int GetIndex() const { return static_cast<int>(light - GL_LIGHT0); }
    // Sends every stored value to the new light; the old one keeps its state.
    void SetIndex(int index);

    const float* GetAmbient() const { return ambient; }
    const float* GetDiffuse() const { return diffuse; }
    const float* GetSpecular() const { return specular; }
    const float* GetPosition() const { return position; }
    const float* GetSpotDirection() const { return spotDirection; }
    float GetSpotExponent() const { return spotExponent; }
    float GetSpotCutoff() const { return spotCutoff; }
    float GetConstantAttenuation() const { return constantAttenuation; }
    float GetLinearAttenuation() const { return linearAttenuation; }
    float GetQuadraticAttenuation() const { return quadraticAttenuation; }

    void SetAmbient(float r, float g, float b, float a);
    void SetAmbient(const float* values);
    void SetDiffuse(float r, float g, float b, float a);
    void SetDiffuse(const float* values);
    void SetSpecular(float r, float g, float b, float a);
    void SetSpecular(const float* values);
    // w = 0: a directional light.
    void SetPosition(float x, float y, float z, float w);
    void SetPosition(const float* values);
    void SetSpotDirection(float x, float y, float z);
    void SetSpotDirection(const float* values);
    void SetSpotExponent(float v);
    // Degrees; 180 is no cone.
    void SetSpotCutoff(float v);
    void SetConstantAttenuation(float v);
    void SetLinearAttenuation(float v);
    void SetQuadraticAttenuation(float v);

    void Enable();
    void Disable();

private:
    GLenum LightFor(int index) const;

    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];
    float spotDirection[3];
    float spotExponent;
    float spotCutoff;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
    GLenum light;
    int maxLights;
};
