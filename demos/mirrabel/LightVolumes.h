#pragma once

// The shapes the point and spot lights are drawn with, whether the camera is in them, and the
// spot axis they follow. A volume only picks the pixels its light's shader runs on, so it must
// hold everything that shader lights. No OpenGL here: the passes turn these into matrices and
// draw calls.

// The spot light's volume. Up to a hemisphere (angles up to 0.5) a pyramid with its apex at the
// light, as deep as the light's reach, whose side faces touch the lit cone; a wider cone does
// not fit in one, so it gets the point light's cube around the reach instead.
struct SpotVolume {
    bool pyramid = true;
    // An orthonormal frame: the pyramid's local x, y and -z axes (its axis is the spot's).
    float right[3] = {};
    float up[3] = {};
    float axis[3] = {};
    float halfWidth = 0.0f;  // the pyramid's base half-width, or the cube's half-size
    float depth = 0.0f;      // the pyramid's depth along its axis, or the cube's half-size
};

// spotAngle: the cone's half-angle as a fraction of pi, any value (the shader's cutoff is its
// cosine, so only its distance from the nearest even number counts); radius: the reach; axis:
// the unit spot axis, in world space.
SpotVolume MakeSpotVolume(float spotAngle, float radius, const float* axis);

// The matrix multiplied onto the modelview at the light: it turns the pyramid mesh (apex at the
// origin, base square at z = -1) or the cube mesh ([-1, 1] on each axis) into the volume.
void SpotVolumeMatrix(const SpotVolume& volume, float* m);

// The camera's position relative to the light, in world axes, from the modelview placed at the
// light (the view matrix times the translation to it; its rotation has no scale).
void CameraFromLight(const float* modelview, float* fromLight);

// Whether the spot volume must be drawn as seen from inside (by its back faces behind the
// scene): the camera within margin of it, margin being how far the near plane reaches from the
// eye, so that no face in front of a lit surface is cut away.
bool CameraInsideSpotVolume(const SpotVolume& volume, const float* fromLight, float margin);

// The same for the point light's cube of half-size radius: each eye-space coordinate of the
// light, truncated toward zero, against 1.2 radii; any one of the three close enough counts.
bool CameraInsidePointVolume(const float* eyePosition, float radius);

// Whether an edited spot axis can be kept: finite and not zero, so that it can be normalised.
bool UsableSpotAxis(const float* axis);

// The light animation's turn of the spot axis: its x becomes sin(lightAngle), unless that would
// leave no usable axis (an axis along x at a phase of 0).
void AnimateSpotAxis(float* axis, float lightAngle);
