// mirrabel's table of settings with no window and no GL: the defaults under each subject, each
// key's effect and limit, the rows each subject shows, the held keypad edits and the panel's
// drags (the spot axis refusing zero among them), each subject's reset, the blur amount's view
// and the frame's update of the moving lights.
#include "Controls.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <variant>
#include <string>
#include <vector>

namespace {

using Table = skeleton::SettingTable;
using Row = Table::Row;
using Fields = std::map<std::string, float>;

// Every field of the settings by name, vectors by component, flags and choices as numbers: two
// settings compare field by field, and a failure names the field.
Fields FieldsOf(const Settings& s)
{
    Fields fields = {
        {"room", static_cast<float>(s.room)},
        {"parallaxScale", s.parallaxScale},
        {"parallaxBias", s.parallaxBias},
        {"ssaoEnabled", s.ssaoEnabled},
        {"ssaoBlur", s.ssaoBlur},
        {"ssaoIntensity", s.ssaoIntensity},
        {"focalDistance", s.focalDistance},
        {"focalRange", s.focalRange},
        {"renderBlur", s.renderBlur},
        {"savedRoom", static_cast<float>(s.savedRoom)},
        {"savedSsaoEnabled", s.savedSsaoEnabled},
        {"subject", static_cast<float>(s.subject)},
        {"pointLightRadius", s.pointLightRadius},
        {"spotLightRadius", s.spotLightRadius},
        {"spotAngle", s.spotAngle},
        {"animateLights", s.animateLights},
        {"lightAngle", s.lightAngle},
        {"ambientEnabled", s.ambientEnabled},
        {"directionalEnabled", s.directionalEnabled},
        {"pointEnabled", s.pointEnabled},
        {"spotEnabled", s.spotEnabled},
        {"lightBlending", s.lightBlending},
        {"volumeDepthTest", s.volumeDepthTest},
        {"useLightBuffer", s.useLightBuffer},
    };
    const std::pair<const char*, const float*> vectors[] = {{"dirLightDir", s.dirLightDir},
                                                            {"pointLightPos", s.pointLightPos},
                                                            {"spotLightPos", s.spotLightPos},
                                                            {"spotLightDir", s.spotLightDir}};
    for (const auto& [name, vector] : vectors) {
        for (int i = 0; i < 3; ++i)
            fields[std::string(name) + "[" + std::to_string(i) + "]"] = vector[i];
    }
    return fields;
}

// Settings with every number and vector away from its default (the flags and choices keep
// theirs, which the keys under test set).
Settings Scrambled()
{
    Settings s;
    s.parallaxScale = 0.02f;
    s.parallaxBias = -0.02f;
    s.ssaoIntensity = 1.7f;
    s.focalDistance = 4.0f;
    s.focalRange = 2.5f;
    const float dir[3] = {0.5f, -0.25f, 0.75f}, point[3] = {1.0f, 2.0f, -7.0f},
                spot[3] = {-2.0f, 3.0f, -6.0f}, axis[3] = {0.6f, -0.8f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        s.dirLightDir[i] = dir[i];
        s.pointLightPos[i] = point[i];
        s.spotLightPos[i] = spot[i];
        s.spotLightDir[i] = axis[i];
    }
    s.pointLightRadius = 4.5f;
    s.spotLightRadius = 0.5f;
    s.spotAngle = 0.7f;
    s.lightAngle = 2.0f;
    return s;
}

void ExpectFields(const Fields& actual, const Fields& expected, const std::string& what)
{
    for (const auto& [name, value] : expected)
        EXPECT_FLOAT_EQ(actual.at(name), value) << what << ": " << name;
}

// One press of each subject's key; the parallax comes with room program 4.
const std::map<Subject, SDLKey> subjectKeys = {
    {Subject::Parallax, SDLK_4},  {Subject::Occlusion, SDLK_5}, {Subject::Directional, SDLK_6},
    {Subject::Point, SDLK_7},     {Subject::Spot, SDLK_8},      {Subject::SpotAxis, SDLK_9},
    {Subject::Focus, SDLK_0},
};

const char* SubjectName(Subject subject)
{
    const char* names[] = {"parallax", "occlusion", "directional", "point", "spot", "spot axis", "focus"};
    return names[static_cast<int>(subject)];
}

// A fresh start of the program's settings and table. A pixel of a drag moves a quarter unit,
// and so does a held key's step: sums of quarters are exact. Keys are pressed without shift
// (mirrabel has no fine steps), so no SDL state is read.
class MirrabelControls : public testing::Test {
protected:
    static constexpr float perPixel = 0.25f;

    Settings settings;
    const Table table = MakeSettingTable(settings, perPixel);

    void Press(SDLKey key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(table.PressKey(key, false)) << Table::KeyName(key) << " does nothing";
    }

    void Choose(Subject subject) { Press(subjectKeys.at(subject)); }

    // The setting of that name shown now, of that kind; the test fails (on the exception) when
    // there is none.
    template <class Kind>
    const Kind& Shown(const std::string& name)
    {
        for (const Row& row : table.Rows()) {
            if (row.Available() && row.Name() == name && std::holds_alternative<Kind>(row.setting))
                return std::get<Kind>(row.setting);
        }
        throw std::runtime_error("no such row shown: " + name);
    }

    // As the panel shows it: a flag as 0 or 1, a choice by its index, a button as NaN.
    float Value(const std::string& name)
    {
        for (const Row& row : table.Rows()) {
            if (row.Available() && row.Name() == name) {
                if (const auto* flag = std::get_if<Table::Switch>(&row.setting))
                    return *flag->flag ? 1.0f : 0.0f;
                if (const auto* number = std::get_if<Table::Number>(&row.setting))
                    return number->Shown();
                if (const auto* held = std::get_if<Table::Held>(&row.setting))
                    return held->value();
                if (const auto* choice = std::get_if<Table::Choice>(&row.setting))
                    return static_cast<float>(choice->Chosen());
                return NAN;
            }
        }
        ADD_FAILURE() << "no row \"" << name << "\" shown";
        return NAN;
    }

    // A drag (or a typed value) of amount on a held row, as the panel makes it.
    long Drag(const std::string& name, float amount) { return Shown<Table::Held>(name).ChangeBy(amount); }

    // The panel's slider, drag box or typed value on a number.
    long MoveTo(const std::string& name, float target) { return Shown<Table::Number>(name).MoveTowards(target); }

    std::vector<std::string> ShownNames()
    {
        std::vector<std::string> names;
        for (const Row& row : table.Rows()) {
            if (row.Available())
                names.push_back(row.Name());
        }
        return names;
    }

    // The keypad held for frames frames of step 0.25.
    void Hold(std::vector<SDLKey> keys, int frames = 1)
    {
        Uint8 state[SDLK_LAST] = {};
        for (SDLKey key : keys)
            state[key] = 1;
        for (int i = 0; i < frames; ++i)
            PollHeldEdits(state, perPixel, settings);
    }
};

// --- defaults and rows ----------------------------------------------------------------------

struct ShownCase {
    Subject subject;
    std::vector<std::pair<std::string, float>> values;  // at start
};

// The program's defaults as the rows show them, subject by subject: the order of the rows is the
// panel's.
const ShownCase shownCases[] = {
    {Subject::Directional,
     {{"Room program", 3}, {"Keypad subject", 1}, {"Light motion", 0}, {"Direction x", -0.85f},
      {"Direction y", -1}, {"Direction z", 0}, {"Directional light", 1}, {"Reset direction", NAN}}},
    {Subject::Parallax,
     {{"Room program", 3}, {"Keypad subject", -1}, {"Light motion", 0}, {"Parallax scale", 0.015f},
      {"Parallax bias", -0.0125f}, {"Reset parallax", NAN}}},
    {Subject::Occlusion,
     {{"Room program", 3}, {"Keypad subject", 0}, {"Light motion", 0}, {"Occlusion strength", 1},
      {"Occlusion", 1}, {"Occlusion blur", 1}, {"Ambient light", 1}, {"Reset strength", NAN}}},
    {Subject::Point,
     {{"Room program", 3}, {"Keypad subject", 2}, {"Light motion", 0}, {"Place x", 0}, {"Place y", 0},
      {"Place z", -10}, {"Radius", 1.5f}, {"Point light", 1}, {"Blended volumes", 1},
      {"Volumes' depth test", 1}, {"Reset point light", NAN}}},
    {Subject::Spot,
     {{"Room program", 3}, {"Keypad subject", 3}, {"Light motion", 0}, {"Place x", 0}, {"Place y", 5},
      {"Place z", -9}, {"Radius", 3}, {"Spot light", 1}, {"Blended volumes", 1},
      {"Volumes' depth test", 1}, {"Reset spot light", NAN}}},
    {Subject::SpotAxis,
     {{"Room program", 3}, {"Keypad subject", 4}, {"Light motion", 0}, {"Axis x", 0}, {"Axis y", -1},
      {"Axis z", 0}, {"Cone half-angle / pi", 0.2f}, {"Spot light", 1}, {"Blended volumes", 1},
      {"Volumes' depth test", 1}, {"Reset spot axis", NAN}}},
    {Subject::Focus,
     {{"Room program", 3}, {"Keypad subject", 5}, {"Light motion", 0}, {"Focal distance", 9},
      {"In-focus range", 5}, {"Blur amount as colour", 0}, {"Light buffer and depth of field", 1},
      {"Reset focus", NAN}}},
};

TEST_F(MirrabelControls, EachSubjectShowsItsRowsWithTheDefaults)
{
    for (const ShownCase& c : shownCases) {
        if (c.subject != Subject::Directional)  // the subject at start
            Choose(c.subject);
        std::vector<std::string> names;
        for (const auto& [name, value] : c.values) {
            names.push_back(name);
            if (!std::isnan(value)) {
                EXPECT_FLOAT_EQ(Value(name), value) << SubjectName(c.subject) << ": " << name;
            }
        }
        EXPECT_EQ(ShownNames(), names) << SubjectName(c.subject);
    }
}

TEST_F(MirrabelControls, RoomKeysChooseTheProgramAndTheParallaxPrograms_ItsSubject)
{
    struct RoomCase {
        SDLKey key;
        Room room;
        Subject subject;  // chosen from the directional light
    };
    const RoomCase cases[] = {{SDLK_1, Room::Plain, Subject::Directional},
                              {SDLK_2, Room::NormalMap, Subject::Directional},
                              {SDLK_3, Room::Parallax, Subject::Parallax},
                              {SDLK_4, Room::Searched, Subject::Parallax}};
    for (const RoomCase& c : cases) {
        settings = Settings{};
        Press(c.key);
        EXPECT_EQ(settings.room, c.room) << Table::KeyName(c.key);
        EXPECT_EQ(settings.subject, c.subject) << Table::KeyName(c.key);
        EXPECT_EQ(Value("Room program"), static_cast<float>(c.room)) << Table::KeyName(c.key);
    }
}

// --- the keys of numbers --------------------------------------------------------------------

struct StepCase {
    const char* name;
    Subject subject;
    const char* row;
    const char* field;
    SDLKey key;
    std::vector<float> values;  // after each press; the last ones at the limit
};

const StepCase stepCases[] = {
    {"occlusion strength up", Subject::Occlusion, "Occlusion strength", "ssaoIntensity", SDLK_KP7, {1.1f, 1.2f, 1.3f}},
    // Stops on the first step at or below 0.1: the keys' own lattice of float sums.
    {"occlusion strength down to its least",
     Subject::Occlusion,
     "Occlusion strength",
     "ssaoIntensity",
     SDLK_KP1,
     {0.899999976f, 0.799999952f, 0.699999928f, 0.599999905f, 0.499999911f, 0.399999917f, 0.299999923f,
      0.199999928f, 0.099999927f, 0.099999927f}},
    {"point radius down to its least", Subject::Point, "Radius", "pointLightRadius", SDLK_KP1, {1.0f, 0.5f, 0.5f}},
    {"point radius up", Subject::Point, "Radius", "pointLightRadius", SDLK_KP7, {2.0f, 2.5f, 3.0f}},
    {"spot radius down to its least", Subject::Spot, "Radius", "spotLightRadius", SDLK_KP1, {2.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.5f}},
    {"spot radius up", Subject::Spot, "Radius", "spotLightRadius", SDLK_KP7, {3.5f, 4.0f}},
    // The cone angle has no limit: past zero it widens again, past 1 it folds back.
    {"cone angle down past zero", Subject::SpotAxis, "Cone half-angle / pi", "spotAngle", SDLK_KP1, {0.1f, 0.0f, -0.1f, -0.2f}},
    {"cone angle up past a half turn",
     Subject::SpotAxis,
     "Cone half-angle / pi",
     "spotAngle",
     SDLK_KP7,
     {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f}},
};

TEST_F(MirrabelControls, NumberKeysStepAndStopAtTheirLimits)
{
    for (const StepCase& c : stepCases) {
        settings = Settings{};
        Choose(c.subject);
        Fields expected = FieldsOf(settings);
        for (size_t press = 0; press < c.values.size(); ++press) {
            Press(c.key);
            EXPECT_FLOAT_EQ(Value(c.row), c.values[press]) << c.name << ", press " << press + 1;
        }
        // Nothing but the row's number moved.
        expected.at(c.field) = c.values.back();
        ExpectFields(FieldsOf(settings), expected, c.name);
    }
}

// The panel's slider, drag box and typed values move a number along its keys' steps, to the
// keys' limits, and where the keys set none, within the panel's range: up to 20 units of reach,
// up to 5 times the occlusion, a cone from a line to a half space.
TEST_F(MirrabelControls, PanelMovesANumberAlongItsKeysStepsWithinItsRange)
{
    Choose(Subject::Point);
    EXPECT_EQ(MoveTo("Radius", 2.6f), 2);
    EXPECT_FLOAT_EQ(settings.pointLightRadius, 2.5f);
    EXPECT_EQ(MoveTo("Radius", -5.0f), -4);
    EXPECT_FLOAT_EQ(settings.pointLightRadius, 0.5f);
    EXPECT_EQ(MoveTo("Radius", 1e12f), 39);
    EXPECT_FLOAT_EQ(settings.pointLightRadius, 20.0f);
    EXPECT_FLOAT_EQ(settings.spotLightRadius, 3.0f);
    Choose(Subject::Occlusion);
    EXPECT_EQ(MoveTo("Occlusion strength", 0.0f), -9);
    EXPECT_FLOAT_EQ(settings.ssaoIntensity, 0.099999927f);
    MoveTo("Occlusion strength", INFINITY);
    EXPECT_FLOAT_EQ(settings.ssaoIntensity, 4.9999976f);
    Choose(Subject::SpotAxis);
    EXPECT_EQ(MoveTo("Cone half-angle / pi", -0.3f), -2);
    EXPECT_FLOAT_EQ(settings.spotAngle, 0.0f);
    EXPECT_EQ(MoveTo("Cone half-angle / pi", 1.2f), 5);
    EXPECT_FLOAT_EQ(settings.spotAngle, 0.5f);
    // Its keys still take it past either end.
    Press(SDLK_KP7);
    EXPECT_FLOAT_EQ(settings.spotAngle, 0.6f);
}

// --- switches -------------------------------------------------------------------------------

struct SwitchCase {
    Subject subject;
    SDLKey key;
    const char* field;
};

const SwitchCase switchCases[] = {
    {Subject::Directional, SDLK_l, "animateLights"},     {Subject::Focus, SDLK_l, "animateLights"},
    {Subject::Occlusion, SDLK_KP_ENTER, "ssaoEnabled"},  {Subject::Occlusion, SDLK_KP_PERIOD, "ssaoBlur"},
    {Subject::Occlusion, SDLK_KP_MULTIPLY, "ambientEnabled"},
    {Subject::Directional, SDLK_KP_ENTER, "directionalEnabled"},
    {Subject::Point, SDLK_KP_ENTER, "pointEnabled"},     {Subject::Point, SDLK_KP_PERIOD, "lightBlending"},
    {Subject::Point, SDLK_KP_MULTIPLY, "volumeDepthTest"}, {Subject::Spot, SDLK_KP_ENTER, "spotEnabled"},
    {Subject::Spot, SDLK_KP_PERIOD, "lightBlending"},    {Subject::Spot, SDLK_KP_MULTIPLY, "volumeDepthTest"},
    {Subject::SpotAxis, SDLK_KP_ENTER, "spotEnabled"},   {Subject::SpotAxis, SDLK_KP_PERIOD, "lightBlending"},
    {Subject::SpotAxis, SDLK_KP_MULTIPLY, "volumeDepthTest"},
    {Subject::Focus, SDLK_KP_ENTER, "useLightBuffer"},
};

TEST_F(MirrabelControls, EachSwitchKeyFlipsItsFlagAndNothingElse)
{
    for (const SwitchCase& c : switchCases) {
        settings = Settings{};
        Choose(c.subject);
        const std::string what = std::string(SubjectName(c.subject)) + ", " + Table::KeyName(c.key);
        const Fields before = FieldsOf(settings);
        Press(c.key);
        Fields flipped = before;
        flipped.at(c.field) = 1.0f - flipped.at(c.field);
        EXPECT_EQ(FieldsOf(settings), flipped) << what;
        Press(c.key);
        EXPECT_EQ(FieldsOf(settings), before) << what;
    }
}

TEST_F(MirrabelControls, KeysOfOtherSubjectsDoNothing)
{
    struct Unused {
        Subject subject;
        SDLKey key;
    };
    const Unused cases[] = {{Subject::Parallax, SDLK_KP_ENTER}, {Subject::Parallax, SDLK_KP7},
                            {Subject::Directional, SDLK_KP1},   {Subject::Directional, SDLK_KP_PERIOD},
                            {Subject::Focus, SDLK_KP7},         {Subject::Focus, SDLK_KP_MULTIPLY}};
    for (const Unused& c : cases) {
        settings = Settings{};
        Choose(c.subject);
        const Fields before = FieldsOf(settings);
        EXPECT_FALSE(table.PressKey(c.key, false)) << SubjectName(c.subject) << ", " << Table::KeyName(c.key);
        EXPECT_EQ(FieldsOf(settings), before) << SubjectName(c.subject) << ", " << Table::KeyName(c.key);
    }
}

// The blur amount's view draws the room plain and computes no occlusion; ended, it gives both
// back as they were, whatever the keys did meanwhile.
TEST_F(MirrabelControls, BlurAmountViewTakesTheRoomAndTheOcclusionAndGivesThemBack)
{
    for (bool occlusion : {true, false}) {
        settings = Settings{};
        settings.ssaoEnabled = occlusion;
        Press(SDLK_2);
        Choose(Subject::Focus);
        Press(SDLK_KP_PERIOD);
        EXPECT_TRUE(settings.renderBlur);
        EXPECT_EQ(settings.room, Room::Plain);
        EXPECT_FALSE(settings.ssaoEnabled);
        // The occlusion stays off while the view is on.
        Choose(Subject::Occlusion);
        Press(SDLK_KP_ENTER);
        EXPECT_FALSE(settings.ssaoEnabled);
        Choose(Subject::Focus);
        Press(SDLK_KP_PERIOD);
        EXPECT_FALSE(settings.renderBlur);
        EXPECT_EQ(settings.room, Room::NormalMap);
        EXPECT_EQ(settings.ssaoEnabled, occlusion);
    }
}

// --- held edits and drags -------------------------------------------------------------------

struct HeldCase {
    Subject subject;
    std::vector<SDLKey> keys;
    const char* field;
    float perFrame;  // the field's change in a frame of step 0.25
};

const HeldCase heldCases[] = {
    {Subject::Directional, {SDLK_KP6}, "dirLightDir[0]", 0.25f},
    {Subject::Directional, {SDLK_KP4}, "dirLightDir[0]", -0.25f},
    {Subject::Directional, {SDLK_KP9}, "dirLightDir[1]", 0.25f},
    {Subject::Directional, {SDLK_KP3}, "dirLightDir[1]", -0.25f},
    {Subject::Directional, {SDLK_KP8}, "dirLightDir[2]", -0.25f},  // away, along -z
    {Subject::Directional, {SDLK_KP5}, "dirLightDir[2]", 0.25f},
    {Subject::Directional, {SDLK_KP6, SDLK_KP4}, "dirLightDir[0]", 0.25f},  // the first of a pair wins
    {Subject::Point, {SDLK_KP6}, "pointLightPos[0]", 0.25f},
    {Subject::Point, {SDLK_KP8}, "pointLightPos[2]", -0.25f},
    {Subject::Spot, {SDLK_KP9}, "spotLightPos[1]", 0.25f},
    {Subject::Spot, {SDLK_KP4}, "spotLightPos[0]", -0.25f},
    {Subject::SpotAxis, {SDLK_KP6}, "spotLightDir[0]", 0.25f},
    {Subject::SpotAxis, {SDLK_KP5}, "spotLightDir[2]", 0.25f},
    {Subject::Parallax, {SDLK_KP8}, "parallaxScale", 0.00025f},
    {Subject::Parallax, {SDLK_KP9}, "parallaxBias", 0.00025f},
    {Subject::Parallax, {SDLK_KP3}, "parallaxBias", -0.00025f},
    {Subject::Focus, {SDLK_KP8}, "focalDistance", 0.25f},
    {Subject::Focus, {SDLK_KP5}, "focalDistance", -0.25f},
    {Subject::Focus, {SDLK_KP3}, "focalRange", -0.25f},
    {Subject::Occlusion, {SDLK_KP6, SDLK_KP8, SDLK_KP9}, nullptr, 0.0f},
};

TEST_F(MirrabelControls, HeldKeypadKeysMoveTheSubjectAlone)
{
    for (const HeldCase& c : heldCases) {
        settings = Settings{};
        Choose(c.subject);
        Fields expected = FieldsOf(settings);
        Hold(c.keys, 3);
        if (c.field)
            expected.at(c.field) += 3 * c.perFrame;
        const std::string what = std::string(SubjectName(c.subject)) + ", " + Table::KeyName(c.keys[0]);
        ExpectFields(FieldsOf(settings), expected, what);
    }
}

// A drag of n pixels is n of the held keys' changes, on the row's own component.
TEST_F(MirrabelControls, DragsMoveTheirRowsComponentByWholePixels)
{
    struct DragCase {
        Subject subject;
        const char* row;
        float amount;
        long pixels;
        const char* field;
        float moved;
    };
    const DragCase cases[] = {
        {Subject::Directional, "Direction x", 3.0f, 12, "dirLightDir[0]", 3.0f},
        {Subject::Directional, "Direction z", -1.8f, -7, "dirLightDir[2]", -1.75f},
        {Subject::Point, "Place y", -2.25f, -9, "pointLightPos[1]", -2.25f},
        {Subject::Spot, "Place z", 0.5f, 2, "spotLightPos[2]", 0.5f},
        {Subject::SpotAxis, "Axis x", 0.25f, 1, "spotLightDir[0]", 0.25f},
        {Subject::Parallax, "Parallax scale", 0.00125f, 5, "parallaxScale", 0.00125f},
        {Subject::Parallax, "Parallax bias", -0.0005f, -2, "parallaxBias", -0.0005f},
        {Subject::Focus, "Focal distance", -2.0f, -8, "focalDistance", -2.0f},
        {Subject::Focus, "In-focus range", 1.0f, 4, "focalRange", 1.0f},
    };
    for (const DragCase& c : cases) {
        settings = Settings{};
        Choose(c.subject);
        Fields expected = FieldsOf(settings);
        expected.at(c.field) += c.moved;
        EXPECT_EQ(Drag(c.row, c.amount), c.pixels) << c.row;
        ExpectFields(FieldsOf(settings), expected, c.row);
    }
}

// The parallax scale takes no step down once at or below 0.001 (its float sums of 0.00025 from
// 0.015 stay a little above the exact quarters); it goes up from there.
TEST_F(MirrabelControls, ParallaxScaleStopsAboveItsLeast)
{
    Choose(Subject::Parallax);
    Hold({SDLK_KP5}, 60);
    EXPECT_FLOAT_EQ(settings.parallaxScale, 0.00075001037f);
    EXPECT_EQ(Drag("Parallax scale", -0.01f), -40);
    EXPECT_FLOAT_EQ(settings.parallaxScale, 0.00075001037f);
    Hold({SDLK_KP8}, 1);
    EXPECT_FLOAT_EQ(settings.parallaxScale, 0.0010000104f);
}

// An axis of zero length could never be normalised again: a step onto it is refused, by the held
// keys and the drags alike, and the axis moves on from where it stopped.
TEST_F(MirrabelControls, SpotAxisRefusesToBecomeZero)
{
    Choose(Subject::SpotAxis);
    Hold({SDLK_KP9}, 6);
    EXPECT_FLOAT_EQ(settings.spotLightDir[1], -0.25f);
    EXPECT_EQ(Drag("Axis y", 1.0f), 4);
    EXPECT_FLOAT_EQ(Value("Axis y"), -0.25f);
    Hold({SDLK_KP6}, 1);
    Hold({SDLK_KP9}, 2);
    EXPECT_FLOAT_EQ(settings.spotLightDir[0], 0.25f);
    EXPECT_FLOAT_EQ(settings.spotLightDir[1], 0.25f);

    // Any other vector passes through zero.
    Choose(Subject::Directional);
    settings.dirLightDir[0] = 0.0f;
    Drag("Direction y", 1.0f);
    EXPECT_FLOAT_EQ(settings.dirLightDir[1], 0.0f);
}

// --- resets ---------------------------------------------------------------------------------

struct ResetCase {
    Subject subject;
    const char* row;
    std::vector<std::string> fields;  // those it gives their defaults back
};

const ResetCase resetCases[] = {
    {Subject::Parallax, "Reset parallax", {"parallaxScale", "parallaxBias"}},
    {Subject::Occlusion, "Reset strength", {"ssaoIntensity"}},
    {Subject::Directional, "Reset direction", {"dirLightDir[0]", "dirLightDir[1]", "dirLightDir[2]"}},
    {Subject::Point,
     "Reset point light",
     {"pointLightPos[0]", "pointLightPos[1]", "pointLightPos[2]", "pointLightRadius", "lightAngle"}},
    {Subject::Spot,
     "Reset spot light",
     {"spotLightPos[0]", "spotLightPos[1]", "spotLightPos[2]", "spotLightRadius", "lightAngle"}},
    {Subject::SpotAxis,
     "Reset spot axis",
     {"spotLightDir[0]", "spotLightDir[1]", "spotLightDir[2]", "spotAngle", "lightAngle"}},
    {Subject::Focus, "Reset focus", {"focalDistance", "focalRange"}},
};

TEST_F(MirrabelControls, EachResetGivesItsSubjectsDefaultsBackAndNothingElse)
{
    const Fields defaults = FieldsOf(Settings{});
    for (const ResetCase& c : resetCases) {
        settings = Scrambled();
        Choose(c.subject);
        EXPECT_EQ(ShownNames().back(), c.row) << SubjectName(c.subject);
        Fields expected = FieldsOf(settings);
        for (const std::string& field : c.fields)
            expected.at(field) = defaults.at(field);
        Press(SDLK_KP0);
        EXPECT_EQ(FieldsOf(settings), expected) << SubjectName(c.subject);
    }
}

// --- the frame's update ---------------------------------------------------------------------

TEST(MirrabelUpdate, WithoutMotionOnlyTheSpotAxisIsNormalised)
{
    Settings settings;
    const float axis[3] = {3.0f, 0.0f, -4.0f};
    std::copy(axis, axis + 3, settings.spotLightDir);
    Fields expected = FieldsOf(settings);
    expected.at("spotLightDir[0]") = 0.6f;
    expected.at("spotLightDir[2]") = -0.8f;
    UpdateLights(settings, 40);
    ExpectFields(FieldsOf(settings), expected, "no motion");

    // A spot light switched off keeps its axis as it is.
    std::copy(axis, axis + 3, settings.spotLightDir);
    settings.spotEnabled = false;
    UpdateLights(settings, 40);
    EXPECT_FLOAT_EQ(settings.spotLightDir[0], 3.0f);
}

// The motion turns a radian a second: the point light circles the statue at three quarters of
// its reach, and the spot axis's x follows the sine; a light switched off stays.
TEST(MirrabelUpdate, MotionMovesThePointLightAndTheSpotAxis)
{
    Settings settings;
    settings.animateLights = true;
    settings.pointLightRadius = 2.0f;
    UpdateLights(settings, 500);
    EXPECT_FLOAT_EQ(settings.lightAngle, 0.5f);
    EXPECT_FLOAT_EQ(settings.pointLightPos[0], 1.5f * std::sin(0.5f));
    EXPECT_FLOAT_EQ(settings.pointLightPos[1], 0.0f);
    EXPECT_FLOAT_EQ(settings.pointLightPos[2], -10.0f + 1.5f * std::cos(0.5f));
    const float length = std::hypot(std::sin(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(settings.spotLightDir[0], std::sin(0.5f) / length);
    EXPECT_FLOAT_EQ(settings.spotLightDir[1], -1.0f / length);

    settings.pointEnabled = false;
    const float placed[3] = {settings.pointLightPos[0], settings.pointLightPos[1], settings.pointLightPos[2]};
    UpdateLights(settings, 500);
    EXPECT_FLOAT_EQ(settings.lightAngle, 1.0f);
    EXPECT_EQ(settings.pointLightPos[0], placed[0]);
    EXPECT_EQ(settings.pointLightPos[2], placed[2]);
}

// Settings are a plain value: a copy is a snapshot, and a table made for one changes that one.
TEST(MirrabelSettings, CopiesAreIndependentAndTheTableChangesItsOwn)
{
    Settings settings;
    const Table table = MakeSettingTable(settings, 0.25f);
    const Settings copy = settings;
    EXPECT_TRUE(table.PressKey(SDLK_7, false));
    EXPECT_TRUE(table.PressKey(SDLK_KP7, false));
    EXPECT_EQ(settings.subject, Subject::Point);
    EXPECT_FLOAT_EQ(settings.pointLightRadius, 2.0f);
    EXPECT_EQ(FieldsOf(copy), FieldsOf(Settings{}));
    EXPECT_EQ(EditedVector(settings), settings.pointLightPos);
    EXPECT_EQ(EditedVector(copy), copy.dirLightDir);
}

}  // namespace
