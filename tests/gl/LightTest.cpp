// The fixed-function light: what reaches OpenGL's light state, in eye space.
#include "GLContext.h"
#include "Light.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks a Light from two sides: the values OpenGL reports for a light number, and the copies the
// object's getters return. Both are turned into a list of vectors in the order of allParameters,
// so a whole light compares in one EXPECT_EQ against defaults, or against defaults with one entry
// replaced. The three lists therefore have to keep the same order. Light state lives in the
// context and not in the Light object, which is why one test ends by building a fresh Light to put
// light 0 back.
std::vector<float> LightValues(GLenum light, GLenum parameter, int count)
{
    // Four floats is the most one of these parameters fills. The -99 filler makes an element that
    // OpenGL did not write stand out, where a 0 could pass for a real value.
    GLfloat values[4] = {-99, -99, -99, -99};
    glGetLightfv(light, parameter, values);
    return std::vector<float>(values, values + count);
}

// Here count is how many floats OpenGL writes for name; a larger count would take in the -99
// filler.
struct Parameter {
    GLenum name;
    int count;
};
// The position in this table is also the index into defaults and into the list from Getters, so a
// new parameter has to go into all three at the same place.
const Parameter allParameters[] = {
    {GL_AMBIENT, 4},        {GL_DIFFUSE, 4},          {GL_SPECULAR, 4},
    {GL_POSITION, 4},       {GL_SPOT_DIRECTION, 3},   {GL_SPOT_EXPONENT, 1},
    {GL_SPOT_CUTOFF, 1},    {GL_CONSTANT_ATTENUATION, 1}, {GL_LINEAR_ATTENUATION, 1},
    {GL_QUADRATIC_ATTENUATION, 1},
};

std::vector<std::vector<float>> AllValues(GLenum light)
{
    std::vector<std::vector<float>> values;
    for (const Parameter& parameter : allParameters)
        values.push_back(LightValues(light, parameter.name, parameter.count));
    return values;
}

// Wraps single floats in one-element vectors so that the result has the same shape as AllValues.
// The colour and position getters must point at four floats, the spot direction at three.
std::vector<std::vector<float>> Getters(const Light& light)
{
    auto four = [](const float* v) { return std::vector<float>(v, v + 4); };
    return {four(light.GetAmbient()), four(light.GetDiffuse()), four(light.GetSpecular()),
            four(light.GetPosition()),
            std::vector<float>(light.GetSpotDirection(), light.GetSpotDirection() + 3),
            {light.GetSpotExponent()}, {light.GetSpotCutoff()}, {light.GetConstantAttenuation()},
            {light.GetLinearAttenuation()}, {light.GetQuadraticAttenuation()}};
}

// Entry 3 is the position, with w = 0 for a directional light, and entry 6 the cutoff, where 180
// means no cone. The position and direction entries match OpenGL's answer only if the modelview
// matrix was the identity when they were sent.
const std::vector<std::vector<float>> defaults = {
    {0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 0}, {0, 0, -1}, {0}, {180}, {1}, {0}, {0}};

class LightTest : public GLTest {};

TEST_F(LightTest, ConstructorSendsLightZerosDefaults)
{
    // Lights 1 to 7 start with black diffuse and specular in OpenGL: the constructor must
    // have sent every value.
    glLightfv(GL_LIGHT7, GL_AMBIENT, std::vector<float>{0.3f, 0.3f, 0.3f, 0.3f}.data());
    // Ambient, cutoff and linear attenuation start out the same on all lights, so they are spoiled
    // first; otherwise a constructor that skipped them would still pass.
    glLightf(GL_LIGHT7, GL_SPOT_CUTOFF, 45);
    glLightf(GL_LIGHT7, GL_LINEAR_ATTENUATION, 2);
    Light light(7);
    EXPECT_EQ(light.GetIndex(), 7);
    EXPECT_EQ(AllValues(GL_LIGHT7), defaults);
    EXPECT_EQ(Getters(light), defaults);
}

TEST_F(LightTest, EverySetterReachesItsParameter)
{
    struct Case {
        const char* name;
        std::function<void(Light&)> set;
        GLenum parameter;
        std::vector<float> expected;
    };
    const float four[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float three[3] = {0.6f, 0.0f, -0.8f};
    // One row for each overload. The array rows capture four and three by reference, so they can
    // run only while these locals exist.
    const Case cases[] = {
        {"ambient", [](Light& l) { l.SetAmbient(0.1f, 0.2f, 0.3f, 0.4f); }, GL_AMBIENT, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"ambient array", [&](Light& l) { l.SetAmbient(four); }, GL_AMBIENT, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"diffuse", [](Light& l) { l.SetDiffuse(0.5f, 0.6f, 0.7f, 0.8f); }, GL_DIFFUSE, {0.5f, 0.6f, 0.7f, 0.8f}},
        {"diffuse array", [&](Light& l) { l.SetDiffuse(four); }, GL_DIFFUSE, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"specular", [](Light& l) { l.SetSpecular(0.9f, 0.8f, 0.7f, 0.6f); }, GL_SPECULAR, {0.9f, 0.8f, 0.7f, 0.6f}},
        {"specular array", [&](Light& l) { l.SetSpecular(four); }, GL_SPECULAR, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"position", [](Light& l) { l.SetPosition(1, 2, 3, 1); }, GL_POSITION, {1, 2, 3, 1}},
        {"position array", [&](Light& l) { l.SetPosition(four); }, GL_POSITION, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"spot direction", [](Light& l) { l.SetSpotDirection(0, 1, 0); }, GL_SPOT_DIRECTION, {0, 1, 0}},
        {"spot direction array", [&](Light& l) { l.SetSpotDirection(three); }, GL_SPOT_DIRECTION, {0.6f, 0.0f, -0.8f}},
        {"spot exponent", [](Light& l) { l.SetSpotExponent(12); }, GL_SPOT_EXPONENT, {12}},
        {"spot cutoff", [](Light& l) { l.SetSpotCutoff(30); }, GL_SPOT_CUTOFF, {30}},
        {"constant attenuation", [](Light& l) { l.SetConstantAttenuation(0.5f); }, GL_CONSTANT_ATTENUATION, {0.5f}},
        {"linear attenuation", [](Light& l) { l.SetLinearAttenuation(0.25f); }, GL_LINEAR_ATTENUATION, {0.25f}},
        {"quadratic attenuation", [](Light& l) { l.SetQuadraticAttenuation(0.125f); }, GL_QUADRATIC_ATTENUATION, {0.125f}},
    };
    for (const Case& setter : cases) {
        SCOPED_TRACE(setter.name);
        // Building the light anew sends the defaults to light 3 again. Without that, "ambient
        // array" would pass even if it did nothing, since "ambient" has just left the same four
        // numbers there.
        Light light(3);
        setter.set(light);
        // The expected list gives the number of floats to read: 4 for a colour, 3 for the spot
        // direction, 1 for the exponent.
        const int count = static_cast<int>(setter.expected.size());
        EXPECT_EQ(LightValues(GL_LIGHT3, setter.parameter, count), setter.expected);
        // The stored copy agrees, and nothing else moved off its default.
        std::vector<std::vector<float>> expectedAll = defaults;
        // Replaces the one entry that should have changed. For "spot cutoff" that is index 6,
        // where {180} becomes {30}.
        for (size_t i = 0; i < std::size(allParameters); ++i) {
            if (allParameters[i].name == setter.parameter)
                expectedAll[i] = setter.expected;
        }
        EXPECT_EQ(AllValues(GL_LIGHT3), expectedAll);
        EXPECT_EQ(Getters(light), expectedAll);
    }
}

TEST_F(LightTest, PositionAndSpotDirectionAreStoredInEyeSpace)
{
    // A camera moved back by 5 and turned 90 degrees about y.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL multiplies new matrices on the right, so a point is rotated first and moved
    // afterwards: (1, 2, 3) becomes (3, 2, -1) and then (3, 2, -6).
    glTranslatef(0, 0, -5);
    glRotatef(90, 0, 1, 0);
    Light light(1);
    light.SetPosition(1, 2, 3, 1);
    light.SetSpotDirection(1, 0, 0);
    Light directional(2);
    directional.SetPosition(1, 0, 0, 0);
    // OpenGL transforms a position when it is set, not when it is read, so clearing the matrix
    // here leaves the stored eye-space values alone.
    glLoadIdentity();

    // Rotating (x, y, z) by 90 degrees about y gives (z, y, -x).
    const std::vector<float> eyePosition = LightValues(GL_LIGHT1, GL_POSITION, 4);
    const std::vector<float> expectedPosition = {3, 2, -1 - 5, 1};
    const std::vector<float> eyeDirection = LightValues(GL_LIGHT1, GL_SPOT_DIRECTION, 3);
    // A spot direction is rotated but not moved: (1, 0, 0) gives (0, 0, -1), without the -5.
    const std::vector<float> expectedDirection = {0, 0, -1};
    const std::vector<float> eyeDirectional = LightValues(GL_LIGHT2, GL_POSITION, 4);
    const std::vector<float> expectedDirectional = {0, 0, -1, 0};  // no translation for w = 0
    for (int i = 0; i < 4; ++i) {
        // The cosine of 90 degrees need not come out as exactly 0 in floating point, hence the
        // tolerance.
        EXPECT_NEAR(eyePosition[i], expectedPosition[i], 1e-5) << i;
        EXPECT_NEAR(eyeDirectional[i], expectedDirectional[i], 1e-5) << i;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(eyeDirection[i], expectedDirection[i], 1e-5) << i;

    // The stored copies are what the caller gave, untransformed.
    EXPECT_EQ(std::vector<float>(light.GetPosition(), light.GetPosition() + 4), (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ(std::vector<float>(light.GetSpotDirection(), light.GetSpotDirection() + 3),
              (std::vector<float>{1, 0, 0}));
}

TEST_F(LightTest, SetIndexMovesEveryParameterToTheNewLight)
{
    // Each parameter gets a value other than its default, so one that SetIndex leaves out shows up
    // on light 2.
    Light light(0);
    light.SetAmbient(0.1f, 0.2f, 0.3f, 0.4f);
    light.SetDiffuse(0.5f, 0.5f, 0.5f, 1);
    light.SetSpecular(0.25f, 0.25f, 0.25f, 1);
    light.SetPosition(4, 5, 6, 1);
    light.SetSpotDirection(0, -1, 0);
    light.SetSpotExponent(8);
    light.SetSpotCutoff(60);
    light.SetConstantAttenuation(2);
    light.SetLinearAttenuation(0.5f);
    light.SetQuadraticAttenuation(0.05f);
    const std::vector<std::vector<float>> set = Getters(light);
    // Read from OpenGL before the move, so the last check can tell whether SetIndex touched the
    // light it left.
    const std::vector<std::vector<float>> onLightZero = AllValues(GL_LIGHT0);

    light.SetIndex(2);

    EXPECT_EQ(light.GetIndex(), 2);
    EXPECT_EQ(Getters(light), set);
    EXPECT_EQ(AllValues(GL_LIGHT2), set);
    EXPECT_EQ(AllValues(GL_LIGHT0), onLightZero) << "the old light keeps its state";

    // Restore light 0 for the tests that follow.
    Light reset(0);
}

TEST_F(LightTest, IndicesOutsideTheEightLightsAreRefused)
{
    // 8 is the first index past GL_LIGHT7, and -1 tests the lower end of the range.
    for (int index : {8, 9, -1}) {
        SCOPED_TRACE(index);
        try {
            Light light(index);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Light::Light - GL_MAX_LIGHTS exceeded");
        }
        Light light(5);
        light.SetLinearAttenuation(3);
        try {
            light.SetIndex(index);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Light::Light - GL_MAX_LIGHTS exceeded");
        }
        EXPECT_EQ(light.GetIndex(), 5);
        // A refused SetIndex must leave the object working on light 5, so a setter called
        // afterwards still has to arrive there.
        light.SetQuadraticAttenuation(4);
        EXPECT_EQ(LightValues(GL_LIGHT5, GL_QUADRATIC_ATTENUATION, 1), std::vector<float>{4});
    }
}

TEST_F(LightTest, EnableAndDisableSwitchTheLight)
{
    Light light(4);
    light.Enable();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT4));
    light.Disable();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
}

}  // namespace
