#include "Controls.h"

#include "LightVolumes.h"
#include "Resources.h"
#include "Settings.h"

#include <cmath>

namespace {

void SetVector(float* vector, float x, float y, float z)
{
    vector[0] = x;
    vector[1] = y;
    vector[2] = z;
}

// The lit cone follows the angle that sizes its volume.
void SendSpotCutoff(const Settings& settings, Programs& programs)
{
    programs.spotLightProgram.SetUniform1f("spotCosCutoff",
                                           std::cos(settings.spotAngle * static_cast<float>(M_PI)));
}

// While the blur amount is shown, the room is drawn plain and no occlusion is computed.
void ToggleRenderBlur(Settings& settings, Programs& programs)
{
    settings.renderBlur = !settings.renderBlur;
    programs.gbufferProgram.SetUniform1i("renderBlur", settings.renderBlur ? 1 : 0);
    if (settings.renderBlur) {
        settings.savedSsaoEnabled = settings.ssaoEnabled;
        settings.ssaoEnabled = false;
        settings.savedGeometryProgram = settings.geometryProgram;
        settings.geometryProgram = &programs.gbufferProgram;
    } else {
        settings.ssaoEnabled = settings.savedSsaoEnabled;
        settings.geometryProgram = settings.savedGeometryProgram;
    }
}

void SelectMode(int mode, Settings& settings)
{
    settings.editMode = mode;
    switch (mode) {
    case 2: settings.editVector = settings.dirLightDir; break;
    case 3:
        settings.editVector = settings.pointLightPos;
        settings.editRadius = &settings.pointLightRadius;
        break;
    case 4:
        settings.editVector = settings.spotLightPos;
        settings.editRadius = &settings.spotLightRadius;
        break;
    case 5: settings.editVector = settings.spotLightDir; break;
    default: break;
    }
}

void ResetMode(Settings& settings, Programs& programs)
{
    switch (settings.editMode) {
    case 0:
        settings.parallaxScale = 0.015f;
        settings.parallaxBias = -0.0125f;
        break;
    case 1: settings.ssaoIntensity = 1.0f; break;
    case 2: SetVector(settings.dirLightDir, -0.85f, -1.0f, 0.0f); break;
    case 3:
        SetVector(settings.pointLightPos, 0.0f, 0.0f, -10.0f);
        settings.pointLightRadius = 1.5f;
        settings.lightAngle = 0.0f;
        break;
    case 4:
        SetVector(settings.spotLightPos, 0.0f, 5.0f, -9.0f);
        settings.spotLightRadius = 3.0f;
        settings.lightAngle = 0.0f;
        break;
    case 5:
        SetVector(settings.spotLightDir, 0.0f, -1.0f, 0.0f);
        settings.spotAngle = 0.2f;
        settings.lightAngle = 0.0f;
        SendSpotCutoff(settings, programs);
        break;
    case 6:
        settings.focalDistance = 9.0f;
        settings.focalRange = 5.0f;
        break;
    default: break;
    }
}

bool InLightVolumeModes(int mode)
{
    return mode >= 3 && mode <= 5;
}

void Increase(Settings& settings, Programs& programs)
{
    switch (settings.editMode) {
    case 1: settings.ssaoIntensity += 0.1f; break;
    case 3:
    case 4: *settings.editRadius += 0.5f; break;
    case 5:
        settings.spotAngle += 0.1f;
        SendSpotCutoff(settings, programs);
        break;
    default: break;
    }
}

void Decrease(Settings& settings, Programs& programs)
{
    switch (settings.editMode) {
    case 1:
        if (settings.ssaoIntensity > 0.1f)
            settings.ssaoIntensity -= 0.1f;
        break;
    case 3:
    case 4:
        if (*settings.editRadius > 0.5f)
            *settings.editRadius -= 0.5f;
        break;
    case 5:
        settings.spotAngle -= 0.1f;
        SendSpotCutoff(settings, programs);
        break;
    default: break;
    }
}

// First of each pair wins: +1 for the first key, -1 for the second, 0 for neither.
float HeldDirection(const Uint8* keys, SDLKey first, SDLKey second)
{
    if (keys[first])
        return 1.0f;
    return keys[second] ? -1.0f : 0.0f;
}

}  // namespace

void HandleKey(SDLKey key, Settings& settings, Programs& programs)
{
    const int mode = settings.editMode;
    switch (key) {
    case SDLK_1: settings.geometryProgram = &programs.gbufferProgram; break;
    case SDLK_2: settings.geometryProgram = &programs.gbufferNormalProgram; break;
    case SDLK_3:
        settings.editMode = 0;
        settings.geometryProgram = &programs.gbufferParallaxProgram;
        break;
    case SDLK_4:
        settings.editMode = 0;
        settings.geometryProgram = &programs.gbufferIParallaxProgram;
        break;
    case SDLK_5: SelectMode(1, settings); break;
    case SDLK_6: SelectMode(2, settings); break;
    case SDLK_7: SelectMode(3, settings); break;
    case SDLK_8: SelectMode(4, settings); break;
    case SDLK_9: SelectMode(5, settings); break;
    case SDLK_0: SelectMode(6, settings); break;
    case SDLK_l: settings.animateLights = !settings.animateLights; break;
    case SDLK_KP0: ResetMode(settings, programs); break;
    case SDLK_KP_PERIOD:
        if (mode == 1)
            settings.ssaoBlur = !settings.ssaoBlur;
        else if (InLightVolumeModes(mode))
            settings.lightBlending = !settings.lightBlending;
        else if (mode == 6)
            ToggleRenderBlur(settings, programs);
        break;
    case SDLK_KP_MULTIPLY:
        if (mode == 1)
            settings.ambientEnabled = !settings.ambientEnabled;
        else if (InLightVolumeModes(mode))
            settings.volumeDepthTest = !settings.volumeDepthTest;
        break;
    case SDLK_KP_ENTER:
        if (mode == 1 && !settings.renderBlur)
            settings.ssaoEnabled = !settings.ssaoEnabled;
        else if (mode == 2)
            settings.directionalEnabled = !settings.directionalEnabled;
        else if (mode == 3)
            settings.pointEnabled = !settings.pointEnabled;
        else if (mode == 4 || mode == 5)
            settings.spotEnabled = !settings.spotEnabled;
        else if (mode == 6)
            settings.useLightBuffer = !settings.useLightBuffer;
        break;
    case SDLK_KP7: Increase(settings, programs); break;
    case SDLK_KP1: Decrease(settings, programs); break;
    default: break;
    }
}

void PollHeldEdits(const Uint8* keys, float step, Settings& settings)
{
    const float x = HeldDirection(keys, SDLK_KP6, SDLK_KP4);
    const float z = HeldDirection(keys, SDLK_KP8, SDLK_KP5);  // keypad 8 moves away, along -z
    const float y = HeldDirection(keys, SDLK_KP9, SDLK_KP3);
    switch (settings.editMode) {
    case 0:
        if (z > 0.0f || (z < 0.0f && settings.parallaxScale > 0.001f))
            settings.parallaxScale += z * step * 0.001f;
        settings.parallaxBias += y * step * 0.001f;
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        float* vector = settings.editVector;
        const float edited[3] = {vector[0] + x * step, vector[1] + y * step, vector[2] - z * step};
        // A spot axis stepped onto zero could never be normalised again.
        if (settings.editMode == 5 && !UsableSpotAxis(edited))
            break;
        for (int i = 0; i < 3; ++i)
            vector[i] = edited[i];
        break;
    }
    case 6:
        settings.focalDistance += z * step;
        settings.focalRange += y * step;
        break;
    default: break;
    }
}

void AnimateLights(Settings& settings, Uint32 frameMilliseconds)
{
    if (settings.animateLights)
        settings.lightAngle += static_cast<float>(frameMilliseconds) * 0.001f;
}
