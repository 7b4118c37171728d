/*
 * Supplies values derived from the Settings object passed in and advances its light animation.
 */
#include "Settings.h"

#include "LightVolumes.h"
#include "VectorMath.h"

#include <cmath>

float* EditedVector(Settings& settings)
{
    // Going through the const overload keeps the switch in one place; the const removed here is
    // the one just added.
    return const_cast<float*>(EditedVector(static_cast<const Settings&>(settings)));
}

const float* EditedVector(const Settings& settings)
{
    switch (settings.subject) {
    case Subject::Directional: return settings.dirLightDir;
    case Subject::Point: return settings.pointLightPos;
    case Subject::Spot: return settings.spotLightPos;
    case Subject::SpotAxis: return settings.spotLightDir;
    default: return nullptr;
    }
}

float SpotCosCutoff(const Settings& settings)
{
    // The default 0.2 is 36 degrees and gives about 0.809.
    return std::cos(settings.spotAngle * static_cast<float>(M_PI));
}

void UpdateLights(Settings& settings, Uint32 frameMilliseconds)
{
    if (settings.animateLights)
        settings.lightAngle += static_cast<float>(frameMilliseconds) * 0.001f;
    if (settings.pointEnabled && settings.animateLights) {
        // A circle of three quarters of its reach around the statue.
        const float radius = settings.pointLightRadius;
        // The default reach of 1.5 gives a circle of radius 1.125; the height is left alone.
        settings.pointLightPos[0] = std::sin(settings.lightAngle) * 0.75f * radius;
        settings.pointLightPos[2] = -10.0f + std::cos(settings.lightAngle) * 0.75f * radius;
    }
    if (settings.spotEnabled) {
        if (settings.animateLights)
            AnimateSpotAxis(settings.spotLightDir, settings.lightAngle);
        // Runs with the animation off too, so an axis moved by the keypad is back at unit length.
        NormalizeVec3(settings.spotLightDir);
    }
}
