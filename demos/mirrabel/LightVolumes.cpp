#include "LightVolumes.h"

#include "VectorMath.h"

#include <cmath>

namespace {

void Copy(const float* from, float* to)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

void Scaled(const float* v, float factor, float* o)
{
    o[0] = v[0] * factor;
    o[1] = v[1] * factor;
    o[2] = v[2] * factor;
}

// right = d x t and up = right x d with t = (d1, -d0, d2), both normalised. Along z, where t
// equals d, t = (0, 1, 0) instead.
void ConeFrame(const float* d, float* right, float* up)
{
    float reference[3] = {d[1], -d[0], d[2]};
    CrossVec3(d, reference, right);
    if (LengthVec3(right) < 1e-6f) {
        reference[0] = 0.0f;
        reference[1] = 1.0f;
        reference[2] = 0.0f;
        CrossVec3(d, reference, right);
    }
    NormalizeVec3(right);
    CrossVec3(right, d, up);
    NormalizeVec3(up);
}

}  // namespace

SpotVolume MakeSpotVolume(float spotAngle, float radius, const float* axis)
{
    // The shader's cutoff is cos(spotAngle * pi): fold the angle into [0, 1] the way the cosine
    // does.
    float angle = std::fmod(std::fabs(spotAngle), 2.0f);
    if (angle > 1.0f)
        angle = 2.0f - angle;

    SpotVolume volume;
    if (angle > 0.5f) {
        const float worldAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
        volume.pyramid = false;
        Copy(worldAxes[0], volume.right);
        Copy(worldAxes[1], volume.up);
        Copy(worldAxes[2], volume.axis);
        volume.halfWidth = radius;
        volume.depth = radius;
        return volume;
    }
    Copy(axis, volume.axis);
    ConeFrame(axis, volume.right, volume.up);
    // The shader's cone ends where the tangent of the angle to the axis reaches twice the
    // tangent of half the cone's half-angle; the light reaches radius along the axis.
    volume.depth = radius;
    volume.halfWidth = radius * 2.0f * std::tan(angle * 0.5f * static_cast<float>(M_PI));
    return volume;
}

void SpotVolumeMatrix(const SpotVolume& volume, float* m)
{
    float right[3], up[3], axis[3];
    Scaled(volume.right, volume.halfWidth, right);
    Scaled(volume.up, volume.halfWidth, up);
    Scaled(volume.axis, volume.depth, axis);
    BuildBasisMatrix(m, right, up, axis);
}

void CameraFromLight(const float* modelview, float* fromLight)
{
    // The eye sits at the origin: relative to the light it is at -p in eye space, which the
    // transposed rotation takes back to world axes.
    const float* p = modelview + 12;
    for (int i = 0; i < 3; ++i)
        fromLight[i] = -DotVec3(modelview + 4 * i, p);
}

bool CameraInsideSpotVolume(const SpotVolume& volume, const float* fromLight, float margin)
{
    const float along = DotVec3(fromLight, volume.axis);
    const float across[2] = {DotVec3(fromLight, volume.right), DotVec3(fromLight, volume.up)};
    if (!volume.pyramid) {
        const float reach = volume.halfWidth + margin;
        return std::fabs(along) <= reach && std::fabs(across[0]) <= reach && std::fabs(across[1]) <= reach;
    }
    if (along < -margin || along > volume.depth + margin)
        return false;
    // Each side plane moved out by margin along its normal.
    const float slope = volume.depth > 0.0f ? volume.halfWidth / volume.depth : 0.0f;
    const float sideMargin = margin * std::sqrt(1.0f + slope * slope);
    for (float distance : across) {
        if (std::fabs(distance) > slope * along + sideMargin)
            return false;
    }
    return true;
}

bool CameraInsidePointVolume(const float* eyePosition, float radius)
{
    bool inside = false;
    for (int i = 0; i < 3; ++i)
        inside = inside || std::fabs(std::trunc(eyePosition[i])) < 1.2f * radius;
    return inside;
}

bool UsableSpotAxis(const float* axis)
{
    const float length = LengthVec3(axis);
    return std::isfinite(length) && length > 0.0f;
}

void AnimateSpotAxis(float* axis, float lightAngle)
{
    const float turned[3] = {std::sin(lightAngle), axis[1], axis[2]};
    if (UsableSpotAxis(turned))
        axis[0] = turned[0];
}
