#pragma once

#include <SDL/SDL.h>

// The room's shader program: plain colour, normal mapping, parallax mapping, or parallax found
// by a search along the view ray.
enum class Room { Plain, NormalMap, Parallax, Searched };

// What the keypad edits. Keys 5 to 0 choose the occlusion to the focus; the parallax is chosen
// with the room programs that use it (keys 3 and 4).
enum class Subject { Parallax, Occlusion, Directional, Point, Spot, SpotAxis, Focus };

// Everything the keys adjust: the geometry and occlusion settings, the lights, the passes
// switched on and off, and the subject of the keypad. A plain value: its member initialisers
// are the program's defaults, and a reset takes them from a default-made one.
struct Settings {
    // Geometry buffer and ambient occlusion.
    Room room = Room::Searched;
    float parallaxScale = 0.015f;
    float parallaxBias = -0.0125f;
    bool ssaoEnabled = true;
    bool ssaoBlur = true;
    float ssaoIntensity = 1.0f;
    float focalDistance = 9.0f;   // world units
    float focalRange = 5.0f;      // world units
    bool renderBlur = false;      // shows the blur amount as the colour
    // What the blur amount's view puts aside, to give back when it ends.
    Room savedRoom = Room::Searched;
    bool savedSsaoEnabled = true;

    // Lights, in world space.
    Subject subject = Subject::Directional;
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
};

// The vector the held keypad keys move for the subject: the directional light's direction, a
// light's place or the spot axis; none (nullptr) for the other subjects.
float* EditedVector(Settings& settings);
const float* EditedVector(const Settings& settings);

// The spot light shader's cutoff: the cosine of the cone's half-angle.
float SpotCosCutoff(const Settings& settings);

// The frame's update, before anything is drawn: turns the light animation's phase by the frame
// time (one radian per second) and moves what it moves, the point light around the statue and
// the spot axis; the spot axis is kept normalised. Only the lights switched on move, as they
// always have.
void UpdateLights(Settings& settings, Uint32 frameMilliseconds);
