#pragma once

class ShaderProgram;

// Everything the keys adjust: the geometry and occlusion settings, the lights, the passes
// switched on and off, and the subject of the keypad (the edit mode).
struct Settings {
    // Geometry buffer and ambient occlusion.
    float parallaxScale = 0.015f;
    float parallaxBias = -0.0125f;
    bool ssaoEnabled = true;
    bool ssaoBlur = true;
    float ssaoIntensity = 1.0f;
    float focalDistance = 9.0f;   // world units
    float focalRange = 5.0f;      // world units
    bool renderBlur = false;      // shows the blur amount as the colour
    ShaderProgram* geometryProgram = nullptr;        // the room's
    ShaderProgram* savedGeometryProgram = nullptr;   // while renderBlur is on
    bool savedSsaoEnabled = true;

    // Lights, in world space.
    int editMode = 2;
    float* editVector = dirLightDir;   // what the held keypad keys move
    float* editRadius = nullptr;       // what keypad 7 and 1 change in modes 3 and 4
    float dirLightDir[3] = {-0.85f, -1.0f, 0.0f};  // the direction it shines in
    float pointLightPos[3] = {0.0f, 0.0f, -10.0f};
    float pointLightRadius = 1.5f;
    float spotLightPos[3] = {0.0f, 5.0f, -9.0f};
    float spotLightRadius = 3.0f;
    float spotLightDir[3] = {0.0f, -1.0f, 0.0f};
    float spotAngle = 0.2f;       // cone half-angle, a fraction of pi
    bool animateLights = false;
    float lightAngle = 0.0f;      // radians

    // Passes.
    bool ambientEnabled = true;
    bool directionalEnabled = true;
    bool pointEnabled = true;
    bool spotEnabled = true;
    bool lightBlending = true;    // off: the volumes are drawn unblended, as a visualisation
    bool volumeDepthTest = true;
    bool useLightBuffer = true;   // off: light straight into the window, no depth of field

    Settings() = default;
    // editVector points into the object itself.
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
};
