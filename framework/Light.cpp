/*
 * Keeps a local copy of one light's parameters and forwards each change to OpenGL as it is made.
 * The overloads taking separate numbers pack them into an array and call the pointer overloads,
 * which store and send. The stored copy is what allows the whole set to be sent again when the
 * object moves to another light number.
 */
#include "Light.h"

#include <algorithm>
#include <stdexcept>

Light::Light(int index)
    : ambient(), diffuse(), specular(), position(), spotDirection(), spotExponent(0),
      spotCutoff(0), constantAttenuation(0), linearAttenuation(0), quadraticAttenuation(0),
      light(GL_LIGHT0), maxLights(8)
{
    // Must come before the setters, which all send to this light. An index outside 0 to 7 throws
    // here, before anything is sent.
    light = LightFor(index);
    SetAmbient(0, 0, 0, 1);
    SetDiffuse(1, 1, 1, 1);
    SetSpecular(1, 1, 1, 1);
    SetPosition(0, 0, 1, 0);
    SetSpotDirection(0, 0, -1);
    SetSpotExponent(0);
    SetSpotCutoff(180);
    SetConstantAttenuation(1);
    SetLinearAttenuation(0);
    SetQuadraticAttenuation(0);
}

GLenum Light::LightFor(int index) const
{
    // Every implementation has at least 8 lights, so the test needs no context.
    if (index < 0 || index >= maxLights)
        throw std::out_of_range("Light::Light - GL_MAX_LIGHTS exceeded");
    return GL_LIGHT0 + static_cast<GLenum>(index);
}

void Light::SetIndex(int index)
{
    // The index is checked before the assignment, so a throw leaves the object on its old light.
    // Whether a light is enabled is not stored, so the new one needs its own Enable.
    light = LightFor(index);
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_SPECULAR, specular);
    glLightfv(light, GL_POSITION, position);
    glLightfv(light, GL_SPOT_DIRECTION, spotDirection);
    glLightf(light, GL_SPOT_EXPONENT, spotExponent);
    glLightf(light, GL_SPOT_CUTOFF, spotCutoff);
    glLightf(light, GL_CONSTANT_ATTENUATION, constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, quadraticAttenuation);
}

void Light::SetAmbient(float r, float g, float b, float a)
{
    const float values[4] = {r, g, b, a};
    SetAmbient(values);
}

void Light::SetAmbient(const float* values)
{
    // Reads exactly four floats from the caller's array.
    std::copy(values, values + 4, ambient);
    glLightfv(light, GL_AMBIENT, ambient);
}

void Light::SetDiffuse(float r, float g, float b, float a)
{
    const float values[4] = {r, g, b, a};
    SetDiffuse(values);
}

void Light::SetDiffuse(const float* values)
{
    std::copy(values, values + 4, diffuse);
    glLightfv(light, GL_DIFFUSE, diffuse);
}

void Light::SetSpecular(float r, float g, float b, float a)
{
    const float values[4] = {r, g, b, a};
    SetSpecular(values);
}

void Light::SetSpecular(const float* values)
{
    std::copy(values, values + 4, specular);
    glLightfv(light, GL_SPECULAR, specular);
}

void Light::SetPosition(float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    SetPosition(values);
}

void Light::SetPosition(const float* values)
{
    std::copy(values, values + 4, position);
    // The field keeps the untransformed value. After the view changes, the position must be set
    // again under the new modelview matrix to stay fixed in the scene.
    glLightfv(light, GL_POSITION, position);
}

void Light::SetSpotDirection(float x, float y, float z)
{
    const float values[3] = {x, y, z};
    SetSpotDirection(values);
}

void Light::SetSpotDirection(const float* values)
{
    // Three floats here, unlike the four of the other arrays.
    std::copy(values, values + 3, spotDirection);
    glLightfv(light, GL_SPOT_DIRECTION, spotDirection);
}

void Light::SetSpotExponent(float v)
{
    spotExponent = v;
    glLightf(light, GL_SPOT_EXPONENT, v);
}

void Light::SetSpotCutoff(float v)
{
    spotCutoff = v;
    glLightf(light, GL_SPOT_CUTOFF, v);
}

// The three attenuation terms form the divisor constant + linear * d + quadratic * d * d at
// distance d. With 1, 0.5 and 0, a distance of 2 halves the light.
void Light::SetConstantAttenuation(float v)
{
    constantAttenuation = v;
    glLightf(light, GL_CONSTANT_ATTENUATION, v);
}

void Light::SetLinearAttenuation(float v)
{
    linearAttenuation = v;
    glLightf(light, GL_LINEAR_ATTENUATION, v);
}

void Light::SetQuadraticAttenuation(float v)
{
    quadraticAttenuation = v;
    glLightf(light, GL_QUADRATIC_ATTENUATION, v);
}

// Switches on this light alone; it has no visible effect unless GL_LIGHTING is enabled too.
void Light::Enable()
{
    glEnable(light);
}

void Light::Disable()
{
    glDisable(light);
}
