/*
 * Builds the table of keys and panel controls that edit one Settings, and applies the held keypad
 * keys to the same values each frame. The subjects share the keypad: each group of rows is added
 * under a condition on the current subject, so keypad 0, for one, resets something else in each.
 * Panel drags and held keys meet in MoveParallax, MoveVector and MoveFocus, so a limit kept there
 * holds for both. The callbacks refer to the Settings passed in, which must outlive the table.
 */
#include "Controls.h"

#include "LightVolumes.h"
#include "Settings.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Table = skeleton::SettingTable;

// The defaults every reset goes back to.
const Settings defaults{};

// Both pointers must lead to at least three floats.
void CopyVector(float* vector, const float* from)
{
    std::copy(from, from + 3, vector);
}

// The parallax scale takes no step down once at or below 0.001.
void MoveParallax(Settings& settings, float scale, float bias)
{
    // The test looks at the value before the step, so the last step down may land below the limit:
    // 0.0015 less 0.001 gives 0.0005, and from there only steps up count.
    if (scale > 0.0f || (scale < 0.0f && settings.parallaxScale > 0.001f))
        settings.parallaxScale += scale;
    settings.parallaxBias += bias;
}

// spotAxis: the vector is the spot axis, which a move onto zero could never normalise again, so
// such a move is refused.
void MoveVector(float* vector, bool spotAxis, float x, float y, float z)
{
    // The move is tried on a copy, so a refused one leaves all three components as they were.
    const float edited[3] = {vector[0] + x, vector[1] + y, vector[2] + z};
    if (spotAxis && !UsableSpotAxis(edited))
        return;
    CopyVector(vector, edited);
}

// Sets no limit on either value. A caller that edits just one of them passes 0 for the other.
void MoveFocus(Settings& settings, float distance, float range)
{
    settings.focalDistance += distance;
    settings.focalRange += range;
}

// While the blur amount is shown, the room is drawn plain and no occlusion is computed.
void ToggleRenderBlur(Settings& settings)
{
    settings.renderBlur = !settings.renderBlur;
    if (settings.renderBlur) {
        // Both values must be saved before they are overwritten, or leaving the view would bring
        // back the overrides instead of what was set before.
        settings.savedSsaoEnabled = settings.ssaoEnabled;
        settings.ssaoEnabled = false;
        settings.savedRoom = settings.room;
        settings.room = Room::Plain;
    } else {
        settings.ssaoEnabled = settings.savedSsaoEnabled;
        settings.room = settings.savedRoom;
    }
}

// First of each pair wins: +1 for the first key, -1 for the second, 0 for neither.
float HeldDirection(const Uint8* keys, SDLKey first, SDLKey second)
{
    if (keys[first])
        return 1.0f;
    return keys[second] ? -1.0f : 0.0f;
}

// These are only the texts given to the rows. The keys themselves are read in PollHeldEdits, so a
// change of key has to be made in both places.
const std::string across = "keypad 4 / 6 held", upAndDown = "keypad 3 / 9 held",
                  awayAndBack = "keypad 8 / 5 held";

// The settings added next exist only while subject is the keypad's.
void OnlyFor(Table& table, const Settings& settings, Subject subject)
{
    // settings is captured by reference so that the condition follows the current subject, and
    // subject by value because it is a parameter. The condition holds for the rows added until the
    // next OnlyWhile, so each group has to start with its own.
    table.OnlyWhile([&settings, subject] { return settings.subject == subject; });
}

using Number = float Settings::*;
using Vector = float (Settings::*)[3];

// keypad 0's reset of a subject: the numbers and vectors it names back to their defaults.
void AddReset(Table& table, Settings& s, const std::string& name, const std::vector<Number>& numbers,
              const std::vector<Vector>& vectors = {})
{
    Table::Button reset(name);
    for (Number number : numbers)
        reset.Resets(s.*number, defaults.*number);
    // Resets pairs one float with its default, so a vector is put back component by component.
    for (Vector vector : vectors) {
        for (int i = 0; i < 3; ++i)
            reset.Resets((s.*vector)[i], (defaults.*vector)[i]);
    }
    // Each subject's group claims keypad 0 through this call, which is why it must come after the
    // group's OnlyFor.
    table.Add(reset.Key(SDLK_KP0));
}

// x, y and z of a light's vector, moved as the held keypad keys move it.
void AddVectorRows(Table& table, const std::string& name, float* vector, bool spotAxis, float perPixel)
{
    const char* axes[] = {"x", "y", "z"};
    // In the order of axes. The z row names a direction because PollHeldEdits turns keypad 8 into
    // a step down in z.
    const std::string axisKeys[] = {across, upAndDown, awayAndBack + ", 8 towards -z"};
    for (int axis = 0; axis < 3; ++axis) {
        // vector is copied as a pointer into the live Settings, so the row reads the current
        // value; axis is copied because the loop goes on changing it.
        table.Add(Table::Held(name + " " + axes[axis], [vector, axis] { return vector[axis]; },
                              [vector, spotAxis, axis](float amount) {
                                  // The amount goes to this row's axis and 0 to the other two.
                                  // Going through MoveVector, not writing the one component, lets
                                  // the spot axis be checked as a whole.
                                  MoveVector(vector, spotAxis, axis == 0 ? amount : 0.0f,
                                             axis == 1 ? amount : 0.0f, axis == 2 ? amount : 0.0f);
                              })
                      .PerPixel(perPixel)
                      .HeldKeys(axisKeys[axis]));
    }
}

// Call this only under a subject's condition: keypad . and * also belong to switches of the
// occlusion group, and keypad . to one of the focus group.
void AddVolumeSwitches(Table& table, Settings& s)
{
    table.Add(Table::Switch("Blended volumes", s.lightBlending).Key(SDLK_KP_PERIOD));
    table.Add(Table::Switch("Volumes' depth test", s.volumeDepthTest).Key(SDLK_KP_MULTIPLY));
}

// One option of a choice. The brace lists given to ChoiceOf fill it by position, so the order of
// the fields matters.
template <class Value>
struct Named {
    const char* name;
    SDLKey key;
    Value value;
};

// A choice among values of an enum, each with its name and key; none is shown chosen while the
// value is none of them. then: what choosing one does besides.
template <class Value>
Table::Choice ChoiceOf(const std::string& name, Value& value, const std::vector<Named<Value>>& options,
                       std::function<void(Value)> then = {})
{
    // Kept in the order in which the options are added below, so that an index into it is also the
    // index of the option.
    std::vector<Value> order;
    for (const Named<Value>& option : options)
        order.push_back(option.value);
    // order is copied into the callback because the local vector is gone once this function
    // returns; value is held by reference to follow changes made elsewhere.
    Table::Choice choice(name, [&value, order] {
        const auto found = std::find(order.begin(), order.end(), value);
        // For the rooms, Room::Parallax gives 2. For the subjects, Subject::Parallax is not among
        // the options and gives -1.
        return found == order.end() ? -1 : static_cast<int>(found - order.begin());
    });
    for (const Named<Value>& option : options) {
        const Value chosen = option.value;
        // then may be left out, and calling an empty std::function throws, hence the test. It runs
        // before value is written, so it still finds the old choice there.
        choice.Add(option.name, option.key, [&value, chosen, then] {
            if (then)
                then(chosen);
            value = chosen;
        });
    }
    return choice;
}

void AddRoomChoice(Table& table, Settings& s)
{
    // Plain and normal map leave the subject alone, so the parallax rows stay if they were shown.
    // Since the subject choice has no parallax option, keys 3 and 4 are this table's way back to
    // that subject.
    table.Add(ChoiceOf<Room>("Room program", s.room,
                             {{"plain", SDLK_1, Room::Plain},
                              {"normal map", SDLK_2, Room::NormalMap},
                              {"parallax", SDLK_3, Room::Parallax},
                              {"searched", SDLK_4, Room::Searched}},
                             [&s](Room room) {
                                 // The parallax programs make the parallax the keypad's subject.
                                 if (room == Room::Parallax || room == Room::Searched)
                                     s.subject = Subject::Parallax;
                             }));
}

// None of them while the parallax is the subject.
void AddSubjectChoice(Table& table, Settings& s)
{
    table.Add(ChoiceOf<Subject>("Keypad subject", s.subject,
                                {{"occlusion", SDLK_5, Subject::Occlusion},
                                 {"directional", SDLK_6, Subject::Directional},
                                 {"point", SDLK_7, Subject::Point},
                                 {"spot", SDLK_8, Subject::Spot},
                                 {"spot axis", SDLK_9, Subject::SpotAxis},
                                 {"focus", SDLK_0, Subject::Focus}}));
}

// Both rows scale their drag by 0.001, the factor PollHeldEdits uses for the held keys. Change
// them together, or a drag and a key will no longer move the values at matching rates.
void AddParallax(Table& table, Settings& s, float perPixel)
{
    OnlyFor(table, s, Subject::Parallax);
    table.Add(Table::Held("Parallax scale", [&s] { return s.parallaxScale; },
                          [&s](float amount) { MoveParallax(s, amount, 0.0f); })
                  .PerPixel(perPixel * 0.001f)
                  .HeldKeys(awayAndBack));
    table.Add(Table::Held("Parallax bias", [&s] { return s.parallaxBias; },
                          [&s](float amount) { MoveParallax(s, 0.0f, amount); })
                  .PerPixel(perPixel * 0.001f)
                  .HeldKeys(upAndDown));
    AddReset(table, s, "Reset parallax", {&Settings::parallaxScale, &Settings::parallaxBias});
}

void AddOcclusion(Table& table, Settings& s)
{
    OnlyFor(table, s, Subject::Occlusion);
    table.Add(Table::Number("Occlusion strength", s.ssaoIntensity)
                  .Default(defaults.ssaoIntensity)
                  .Step(0.1f)
                  .Above(0.0f)
                  .PanelRange(0.0f, 5.0f)
                  .Keys(SDLK_KP1, SDLK_KP7));
    // It has its own flip because ToggleRenderBlur puts the saved value back when the view ends: a
    // change made in between would undo the override and then be lost.
    table.Add(Table::Switch("Occlusion", s.ssaoEnabled)
                  .Flip([&s] {
                      // The blur amount's view keeps the occlusion off.
                      if (!s.renderBlur)
                          s.ssaoEnabled = !s.ssaoEnabled;
                  })
                  .Key(SDLK_KP_ENTER));
    table.Add(Table::Switch("Occlusion blur", s.ssaoBlur).Key(SDLK_KP_PERIOD));
    table.Add(Table::Switch("Ambient light", s.ambientEnabled).Key(SDLK_KP_MULTIPLY));
    // Only the strength goes back to its default; the three switches keep their state.
    AddReset(table, s, "Reset strength", {&Settings::ssaoIntensity});
}

void AddDirectional(Table& table, Settings& s, float perPixel)
{
    OnlyFor(table, s, Subject::Directional);
    AddVectorRows(table, "Direction", s.dirLightDir, false, perPixel);
    table.Add(Table::Switch("Directional light", s.directionalEnabled).Key(SDLK_KP_ENTER));
    // The empty list stands for the numbers, as this group has just a vector to reset.
    AddReset(table, s, "Reset direction", {}, {&Settings::dirLightDir});
}

// A light with a place and a reach: the point light and the spot light.
struct PlacedLight {
    Subject subject;
    const char* name;   // its switch's
    const char* reset;  // its reset's
    // This and the next two are pointers to members, not to values, so that one description picks
    // both the live value out of s and its default out of defaults.
    Vector place;
    Number radius;
    bool Settings::*enabled;
};

void AddPlacedLight(Table& table, Settings& s, const PlacedLight& light, float perPixel)
{
    OnlyFor(table, s, light.subject);
    // Without the axis check, since a light may well stand at the origin.
    AddVectorRows(table, "Place", s.*light.place, false, perPixel);
    // Half a unit a step, never down to 0 (so no less than half a unit).
    table.Add(Table::Number("Radius", s.*light.radius)
                  .Default(defaults.*light.radius)
                  .Step(0.5f)
                  .Above(0.0f)
                  .PanelRange(0.0f, 20.0f)
                  .Keys(SDLK_KP1, SDLK_KP7));
    table.Add(Table::Switch(light.name, s.*light.enabled).Key(SDLK_KP_ENTER));
    AddVolumeSwitches(table, s);
    // lightAngle is a single value shared by the resets of the point light, the spot light and the
    // spot axis, so any of the three sets it back for all.
    AddReset(table, s, light.reset, {light.radius, &Settings::lightAngle}, {light.place});
}

// The cone's number is a fraction of pi: one step of 0.1 is 18 degrees, and the panel's upper end
// of 0.5 is 90 degrees.
void AddSpotAxis(Table& table, Settings& s, float perPixel)
{
    OnlyFor(table, s, Subject::SpotAxis);
    // true has MoveVector refuse an unusable axis. PollHeldEdits passes the same for this subject,
    // so drags and held keys are refused alike.
    AddVectorRows(table, "Axis", s.spotLightDir, true, perPixel);
    // The keys set no limit; the panel's drag keeps the cone from a line to a half space.
    table.Add(Table::Number("Cone half-angle / pi", s.spotAngle)
                  .Default(defaults.spotAngle)
                  .Step(0.1f)
                  .PanelRange(0.0f, 0.5f)
                  .Keys(SDLK_KP1, SDLK_KP7));
    // The same flag as the switch in the spot light's group, repeated so that the light can be
    // switched while its axis is edited.
    table.Add(Table::Switch("Spot light", s.spotEnabled).Key(SDLK_KP_ENTER));
    AddVolumeSwitches(table, s);
    AddReset(table, s, "Reset spot axis", {&Settings::spotAngle, &Settings::lightAngle},
             {&Settings::spotLightDir});
}

void AddFocus(Table& table, Settings& s, float perPixel)
{
    OnlyFor(table, s, Subject::Focus);
    table.Add(Table::Held("Focal distance", [&s] { return s.focalDistance; },
                          [&s](float amount) { MoveFocus(s, amount, 0.0f); })
                  .PerPixel(perPixel)
                  .HeldKeys(awayAndBack));
    table.Add(Table::Held("In-focus range", [&s] { return s.focalRange; },
                          [&s](float amount) { MoveFocus(s, 0.0f, amount); })
                  .PerPixel(perPixel)
                  .HeldKeys(upAndDown));
    // ToggleRenderBlur flips the flag itself. A plain flip would skip saving and restoring the
    // occlusion and the room.
    table.Add(Table::Switch("Blur amount as colour", s.renderBlur)
                  .Flip([&s] { ToggleRenderBlur(s); })
                  .Key(SDLK_KP_PERIOD));
    table.Add(Table::Switch("Light buffer and depth of field", s.useLightBuffer).Key(SDLK_KP_ENTER));
    AddReset(table, s, "Reset focus", {&Settings::focalDistance, &Settings::focalRange});
}

// These rows only describe keys; most of them act in FreeLookCamera. A key changed there needs its
// note changed here.
void AddCameraNotes(Table& table)
{
    table.AddKeyNote("mouse", "look around");
    table.AddKeyNote("Tab", "mouse look on / off");
    table.AddKeyNote("W A S D / arrows", "move");
    table.AddKeyNote("Space / left Ctrl", "up / down");
    table.AddKeyNote("Shift held", "slow movement and edits");
    table.AddKeyNote("Backspace", "camera back to the start");
}

}  // namespace

skeleton::SettingTable MakeSettingTable(Settings& settings, float perPixel)
{
    Table table;
    // The room, the subject and the light motion are added before the first OnlyFor, so they are
    // there whatever the subject.
    AddRoomChoice(table, settings);
    AddSubjectChoice(table, settings);
    table.Add(Table::Switch("Light motion", settings.animateLights).Key(SDLK_l));
    AddParallax(table, settings, perPixel);
    AddOcclusion(table, settings);
    AddDirectional(table, settings, perPixel);
    AddPlacedLight(table, settings,
                   {Subject::Point, "Point light", "Reset point light", &Settings::pointLightPos,
                    &Settings::pointLightRadius, &Settings::pointEnabled},
                   perPixel);
    AddPlacedLight(table, settings,
                   {Subject::Spot, "Spot light", "Reset spot light", &Settings::spotLightPos,
                    &Settings::spotLightRadius, &Settings::spotEnabled},
                   perPixel);
    AddSpotAxis(table, settings, perPixel);
    AddFocus(table, settings, perPixel);
    // Lifts the focus group's condition; without this the camera's notes would show only while the
    // focus is the subject.
    table.OnlyWhile({});
    AddCameraNotes(table);
    return table;
}

// Turns three pairs of keys into directions of -1, 0 or 1 and scales them by step. What they move
// depends on the subject; parallax and focus make no use of x.
void PollHeldEdits(const Uint8* keys, float step, Settings& settings)
{
    const float x = HeldDirection(keys, SDLK_KP6, SDLK_KP4);
    const float z = HeldDirection(keys, SDLK_KP8, SDLK_KP5);  // keypad 8 moves away, along -z
    const float y = HeldDirection(keys, SDLK_KP9, SDLK_KP3);
    switch (settings.subject) {
    // With keypad 8 held and a step of 0.1, the scale grows by 0.0001.
    case Subject::Parallax: MoveParallax(settings, z * step * 0.001f, y * step * 0.001f); break;
    case Subject::Focus: MoveFocus(settings, z * step, y * step); break;
    // The remaining subjects edit a vector if EditedVector gives one; on null the keys do nothing.
    // z is negated here: with a step of 0.1, keypad 8 adds 0.1 to the focal distance above but
    // takes 0.1 from a vector's z.
    default:
        if (float* vector = EditedVector(settings))
            MoveVector(vector, settings.subject == Subject::SpotAxis, x * step, y * step, -z * step);
        break;
    }
}
