#include "Controls.h"

#include "LightVolumes.h"
#include "Resources.h"
#include "Settings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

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

// First of each pair wins: +1 for the first key, -1 for the second, 0 for neither.
float HeldDirection(const Uint8* keys, SDLKey first, SDLKey second)
{
    if (keys[first])
        return 1.0f;
    return keys[second] ? -1.0f : 0.0f;
}

}  // namespace

void MoveParallax(Settings& settings, float scale, float bias)
{
    if (scale > 0.0f || (scale < 0.0f && settings.parallaxScale > 0.001f))
        settings.parallaxScale += scale;
    settings.parallaxBias += bias;
}

void MoveSubject(Settings& settings, float x, float y, float z)
{
    float* vector = settings.editVector;
    const float edited[3] = {vector[0] + x, vector[1] + y, vector[2] + z};
    // A spot axis stepped onto zero could never be normalised again.
    if (settings.editMode == 5 && !UsableSpotAxis(edited))
        return;
    for (int i = 0; i < 3; ++i)
        vector[i] = edited[i];
}

void MoveFocus(Settings& settings, float distance, float range)
{
    settings.focalDistance += distance;
    settings.focalRange += range;
}

void PollHeldEdits(const Uint8* keys, float step, Settings& settings)
{
    const float x = HeldDirection(keys, SDLK_KP6, SDLK_KP4);
    const float z = HeldDirection(keys, SDLK_KP8, SDLK_KP5);  // keypad 8 moves away, along -z
    const float y = HeldDirection(keys, SDLK_KP9, SDLK_KP3);
    switch (settings.editMode) {
    case 0: MoveParallax(settings, z * step * 0.001f, y * step * 0.001f); break;
    case 2:
    case 3:
    case 4:
    case 5: MoveSubject(settings, x * step, y * step, -z * step); break;
    case 6: MoveFocus(settings, z * step, y * step); break;
    default: break;
    }
}

skeleton::SettingTable MakeSettingTable(Settings& settings, Programs& programs, float perPixel)
{
    using Table = skeleton::SettingTable;
    using Option = Table::Choice::Option;
    Table table;
    Settings& s = settings;

    struct RoomProgram {
        const char* name;
        SDLKey key;
        ShaderProgram* program;
        bool parallax;  // makes the parallax the keypad's subject
    };
    const RoomProgram roomPrograms[] = {
        {"plain", SDLK_1, &programs.gbufferProgram, false},
        {"normal map", SDLK_2, &programs.gbufferNormalProgram, false},
        {"parallax", SDLK_3, &programs.gbufferParallaxProgram, true},
        {"searched", SDLK_4, &programs.gbufferIParallaxProgram, true},
    };
    std::vector<Option> rooms;
    std::vector<ShaderProgram*> roomProgramOrder;
    for (const RoomProgram& room : roomPrograms) {
        rooms.push_back({room.name, room.key, [&s, room] {
                             if (room.parallax)
                                 s.editMode = 0;
                             s.geometryProgram = room.program;
                         }});
        roomProgramOrder.push_back(room.program);
    }
    Table::Choice roomChoice("Room program", [&s, roomProgramOrder] {
        for (size_t i = 0; i < roomProgramOrder.size(); ++i) {
            if (s.geometryProgram == roomProgramOrder[i])
                return static_cast<int>(i);
        }
        return -1;
    });
    roomChoice.options = rooms;
    table.Add(roomChoice);

    const char* subjects[] = {"occlusion", "directional", "point", "spot", "spot axis", "focus"};
    const SDLKey subjectKeys[] = {SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_0};
    std::vector<Option> subjectOptions;
    for (int mode = 1; mode <= 6; ++mode) {
        subjectOptions.push_back(
            {subjects[mode - 1], subjectKeys[mode - 1], [&s, mode] { SelectMode(mode, s); }});
    }
    // None of them while the parallax is the subject (room program 3 or 4).
    Table::Choice subjectChoice("Keypad subject", [&s] { return s.editMode - 1; });
    subjectChoice.options = subjectOptions;
    table.Add(subjectChoice);
    table.Add(Table::Switch("Light motion", s.animateLights).Key(SDLK_l));

    auto subjectIs = [&s](std::initializer_list<int> modes) {
        return [&s, modes = std::vector<int>(modes)] {
            return std::find(modes.begin(), modes.end(), s.editMode) != modes.end();
        };
    };
    auto resetButton = [&](const std::string& name) {
        table.Add(Table::Button(name, [&s, &programs] { ResetMode(s, programs); }).Key(SDLK_KP0));
    };
    const std::string across = "keypad 4 / 6 held", upAndDown = "keypad 3 / 9 held",
                      awayAndBack = "keypad 8 / 5 held";

    // The parallax: the subject after room program 3 or 4.
    table.OnlyWhile(subjectIs({0}));
    table.Add(Table::Held("Parallax scale", [&s] { return s.parallaxScale; },
                          [&s](float amount) { MoveParallax(s, amount, 0.0f); })
                  .PerPixel(perPixel * 0.001f)
                  .HeldKeys(awayAndBack));
    table.Add(Table::Held("Parallax bias", [&s] { return s.parallaxBias; },
                          [&s](float amount) { MoveParallax(s, 0.0f, amount); })
                  .PerPixel(perPixel * 0.001f)
                  .HeldKeys(upAndDown));
    resetButton("Reset parallax");

    table.OnlyWhile(subjectIs({1}));
    table.Add(Table::Number("Occlusion strength", s.ssaoIntensity)
                  .Step(0.1f)
                  .Above(0.0f)
                  .PanelRange(0.0f, 5.0f)
                  .Keys(SDLK_KP1, SDLK_KP7));
    table.Add(Table::Switch("Occlusion", s.ssaoEnabled)
                  .Flip([&s] {
                      // The blur amount's view keeps the occlusion off.
                      if (!s.renderBlur)
                          s.ssaoEnabled = !s.ssaoEnabled;
                  })
                  .Key(SDLK_KP_ENTER));
    table.Add(Table::Switch("Occlusion blur", s.ssaoBlur).Key(SDLK_KP_PERIOD));
    table.Add(Table::Switch("Ambient light", s.ambientEnabled).Key(SDLK_KP_MULTIPLY));
    resetButton("Reset strength");

    // The lights: their direction or place in world space.
    const char* axes[] = {"x", "y", "z"};
    const std::string axisKeys[] = {across, upAndDown, awayAndBack + ", 8 towards -z"};
    auto vectorRows = [&](const std::string& name) {
        for (int axis = 0; axis < 3; ++axis) {
            table.Add(Table::Held(name + " " + axes[axis], [&s, axis] { return s.editVector[axis]; },
                                  [&s, axis](float amount) {
                                      MoveSubject(s, axis == 0 ? amount : 0.0f,
                                                  axis == 1 ? amount : 0.0f,
                                                  axis == 2 ? amount : 0.0f);
                                  })
                          .PerPixel(perPixel)
                          .HeldKeys(axisKeys[axis]));
        }
    };
    table.OnlyWhile(subjectIs({2}));
    vectorRows("Direction");
    table.Add(Table::Switch("Directional light", s.directionalEnabled).Key(SDLK_KP_ENTER));
    resetButton("Reset direction");

    // Never below 0.5: a step down is taken only from above one step.
    auto radiusRow = [&](float& radius) {
        table.Add(Table::Number("Radius", radius)
                      .Step(0.5f)
                      .Above(0.0f)
                      .PanelRange(0.0f, 20.0f)
                      .Keys(SDLK_KP1, SDLK_KP7));
    };
    auto volumeRows = [&] {
        table.Add(Table::Switch("Blended volumes", s.lightBlending).Key(SDLK_KP_PERIOD));
        table.Add(Table::Switch("Volumes' depth test", s.volumeDepthTest).Key(SDLK_KP_MULTIPLY));
    };
    table.OnlyWhile(subjectIs({3}));
    vectorRows("Place");
    radiusRow(s.pointLightRadius);
    table.Add(Table::Switch("Point light", s.pointEnabled).Key(SDLK_KP_ENTER));
    volumeRows();
    resetButton("Reset point light");

    table.OnlyWhile(subjectIs({4}));
    vectorRows("Place");
    radiusRow(s.spotLightRadius);
    table.Add(Table::Switch("Spot light", s.spotEnabled).Key(SDLK_KP_ENTER));
    volumeRows();
    resetButton("Reset spot light");

    table.OnlyWhile(subjectIs({5}));
    vectorRows("Axis");
    // The keys set no limit; the panel's drag keeps the cone from a line to a half space.
    table.Add(Table::Number("Cone half-angle / pi", s.spotAngle)
                  .Step(0.1f)
                  .PanelRange(0.0f, 0.5f)
                  .Keys(SDLK_KP1, SDLK_KP7)
                  .WhenChanged([&s, &programs] { SendSpotCutoff(s, programs); }));
    table.Add(Table::Switch("Spot light", s.spotEnabled).Key(SDLK_KP_ENTER));
    volumeRows();
    resetButton("Reset spot axis");

    table.OnlyWhile(subjectIs({6}));
    table.Add(Table::Held("Focal distance", [&s] { return s.focalDistance; },
                          [&s](float amount) { MoveFocus(s, amount, 0.0f); })
                  .PerPixel(perPixel)
                  .HeldKeys(awayAndBack));
    table.Add(Table::Held("In-focus range", [&s] { return s.focalRange; },
                          [&s](float amount) { MoveFocus(s, 0.0f, amount); })
                  .PerPixel(perPixel)
                  .HeldKeys(upAndDown));
    table.Add(Table::Switch("Blur amount as colour", s.renderBlur)
                  .Flip([&s, &programs] { ToggleRenderBlur(s, programs); })
                  .Key(SDLK_KP_PERIOD));
    table.Add(Table::Switch("Light buffer and depth of field", s.useLightBuffer)
                  .Key(SDLK_KP_ENTER));
    resetButton("Reset focus");
    table.OnlyWhile({});

    table.AddKeyNote("mouse", "look around");
    table.AddKeyNote("Tab", "mouse look on / off");
    table.AddKeyNote("W A S D / arrows", "move");
    table.AddKeyNote("Space / left Ctrl", "up / down");
    table.AddKeyNote("Shift held", "slow movement and edits");
    table.AddKeyNote("Backspace", "camera back to the start");
    return table;
}

void AnimateLights(Settings& settings, Uint32 frameMilliseconds)
{
    if (settings.animateLights)
        settings.lightAngle += static_cast<float>(frameMilliseconds) * 0.001f;
}
