// mirrabel's free-look camera: held-key movement scaled by the frame time, mouse look with the
// pointer warp, Tab, Backspace, the shift keys, and the view matrix.
#include "FreeLookCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// What the camera asked SDL to do with the pointer, in order: "warp X Y", "cursor 0|1".
std::vector<std::string> pointerCalls;

}  // namespace

// Defined in the test executable, so they take the place of SDL's own for the camera.
extern "C" {
void SDL_WarpMouse(Uint16 x, Uint16 y)
{
    pointerCalls.push_back("warp " + std::to_string(x) + " " + std::to_string(y));
}

int SDL_ShowCursor(int toggle)
{
    pointerCalls.push_back("cursor " + std::to_string(toggle));
    return 0;
}
}

namespace {

const float pi = 3.14159265358979f;

SDL_Event KeyEvent(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    return event;
}

// A motion event with the pointer at x, y. SDL reports by its rel what moved the pointer there;
// a plain one moved it (the camera reads only that it is not nothing), a landing did not: it
// is where the layer's warp put the pointer.
SDL_Event Motion(int x, int y, bool moved = true)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    event.motion.xrel = moved ? 1 : 0;
    return event;
}

SDL_Event Landing(int x, int y)
{
    return Motion(x, y, false);
}

struct Keys {
    Uint8 state[SDLK_LAST] = {};
    Keys(std::initializer_list<SDLKey> held)
    {
        for (SDLKey key : held)
            state[key] = 1;
    }
};

class FreeLookCameraTest : public testing::Test {
protected:
    void SetUp() override { pointerCalls.clear(); }

    // One frame: the held keys, then the view.
    void Frame(std::initializer_list<SDLKey> held, Uint32 milliseconds)
    {
        Keys keys(held);
        camera.PollMovement(keys.state, milliseconds);
        camera.UpdateView(view);
    }

    void ExpectOffset(float x, float y, float z, const std::string& what)
    {
        EXPECT_NEAR(camera.Offset()[0], x, 1e-5f) << what;
        EXPECT_NEAR(camera.Offset()[1], y, 1e-5f) << what;
        EXPECT_NEAR(camera.Offset()[2], z, 1e-5f) << what;
    }

    FreeLookCamera camera{1280, 800};
    float view[16];
};

TEST_F(FreeLookCameraTest, StartsFourUnitsUpLookingDownMinusZ)
{
    camera.UpdateView(view);
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -4, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(view[i], expected[i]) << i;
    EXPECT_TRUE(camera.MouseLook());
    EXPECT_TRUE(pointerCalls.empty()) << "the pointer is left alone until it first moves";
}

struct MoveCase {
    const char* name;
    std::vector<SDLKey> held;
    Uint32 milliseconds;
    float x, y, z;  // the offset after one frame; the camera sits at its negation
};

// 0.005 units per millisecond; the camera looks down -z, its right is +x.
const MoveCase moveCases[] = {
    {"nothing held", {}, 100, 0, -4, 0},
    {"right arrow moves right", {SDLK_RIGHT}, 100, -0.5f, -4, 0},
    {"d as right", {SDLK_d}, 40, -0.2f, -4, 0},
    {"left arrow moves left", {SDLK_LEFT}, 100, 0.5f, -4, 0},
    {"a as left", {SDLK_a}, 100, 0.5f, -4, 0},
    {"up arrow moves forward", {SDLK_UP}, 100, 0, -4, 0.5f},
    {"w as forward", {SDLK_w}, 20, 0, -4, 0.1f},
    {"down arrow moves back", {SDLK_DOWN}, 100, 0, -4, -0.5f},
    {"s as back", {SDLK_s}, 100, 0, -4, -0.5f},
    {"space rises", {SDLK_SPACE}, 100, 0, -4.5f, 0},
    {"left ctrl sinks", {SDLK_LCTRL}, 100, 0, -3.5f, 0},
    {"right wins over left", {SDLK_LEFT, SDLK_RIGHT}, 100, -0.5f, -4, 0},
    {"d wins over a", {SDLK_a, SDLK_d}, 100, -0.5f, -4, 0},
    {"up wins over down", {SDLK_DOWN, SDLK_UP}, 100, 0, -4, 0.5f},
    {"space wins over ctrl", {SDLK_LCTRL, SDLK_SPACE}, 100, 0, -4.5f, 0},
    {"all three at once", {SDLK_RIGHT, SDLK_UP, SDLK_SPACE}, 10, -0.05f, -4.05f, 0.05f},
    {"a zero frame moves nothing", {SDLK_RIGHT, SDLK_UP}, 0, 0, -4, 0},
};

TEST_F(FreeLookCameraTest, HeldKeysMoveByTheFrameTime)
{
    for (const MoveCase& c : moveCases) {
        camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
        Keys keys({});
        for (SDLKey key : c.held)
            keys.state[key] = 1;
        camera.PollMovement(keys.state, c.milliseconds);
        camera.UpdateView(view);
        ExpectOffset(c.x, c.y, c.z, c.name);
        // The view translates world points by the offset.
        EXPECT_NEAR(view[12], c.x, 1e-5f) << c.name;
        EXPECT_NEAR(view[13], c.y, 1e-5f) << c.name;
        EXPECT_NEAR(view[14], c.z, 1e-5f) << c.name;
    }
}

TEST_F(FreeLookCameraTest, MovementIsAppliedOnceByTheNextView)
{
    Frame({SDLK_UP}, 100);
    Frame({}, 100);  // nothing held: no movement left over
    ExpectOffset(0, -4, 0.5f, "after two frames");
}

TEST_F(FreeLookCameraTest, MovesAlongItsOwnAxesWhenTurned)
{
    // 450 pixels right of the centre: yaw 90 degrees.
    camera.HandleEvent(Motion(640 + 450, 400));
    EXPECT_FLOAT_EQ(camera.Yaw(), 90.0f);
    Frame({SDLK_UP}, 100);
    // glRotatef(90, 0, 1, 0) turns world +x onto eye -z: the camera looks along +x, forward
    // moves it to +x, so the offset goes to -x.
    ExpectOffset(-0.5f, -4, 0, "forward after turning right");
    const float expected[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, -4, 0.5f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view[i], expected[i], 1e-5f) << i;
    Frame({SDLK_RIGHT}, 100);
    ExpectOffset(-0.5f, -4, -0.5f, "right after turning right");
}

TEST_F(FreeLookCameraTest, PitchTurnsAboutXAfterYaw)
{
    camera.HandleEvent(Motion(640, 400 + 150));  // 30 degrees down
    EXPECT_FLOAT_EQ(camera.Pitch(), 30.0f);
    camera.UpdateView(view);
    const float c = std::cos(30.0f * pi / 180.0f), s = std::sin(30.0f * pi / 180.0f);
    // Rx(30) * T(0, -4, 0), column-major.
    const float expected[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, -4 * c, -4 * s, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view[i], expected[i], 1e-5f) << i;
    // Forward now also descends: the backward axis is the third row (0, s, c), and the camera
    // sits at the offset's negation.
    Frame({SDLK_UP}, 100);
    ExpectOffset(0, -4 + 0.5f * s, 0.5f * c, "forward while looking down");
}

TEST_F(FreeLookCameraTest, MouseMotionTurnsByAFifthOfADegreePerPixelAndRecentresAfterTheDrain)
{
    camera.HandleEvent(Motion(650, 395));
    EXPECT_FLOAT_EQ(camera.Yaw(), 2.0f);
    EXPECT_FLOAT_EQ(camera.Pitch(), -1.0f);
    EXPECT_TRUE(pointerCalls.empty()) << "no warp inside the drain";
    camera.RecentrePointer();
    EXPECT_EQ(pointerCalls, std::vector<std::string>{"warp 640 400"});
    pointerCalls.clear();
    camera.HandleEvent(Motion(640, 400));  // the warp's own motion turns nothing
    EXPECT_FLOAT_EQ(camera.Yaw(), 2.0f);
    EXPECT_FLOAT_EQ(camera.Pitch(), -1.0f);
    camera.RecentrePointer();
    EXPECT_TRUE(pointerCalls.empty()) << "and is not warped back again";
}

// Where each warp queues a motion of its own, a warp per motion would never let the drain end.
TEST_F(FreeLookCameraTest, ManyMotionsInOneDrainWarpOnce)
{
    for (int x : {650, 660, 630})
        camera.HandleEvent(Motion(x, 400));
    EXPECT_FLOAT_EQ(camera.Yaw(), (10 + 20 - 10) * 0.2f);
    camera.RecentrePointer();
    EXPECT_EQ(pointerCalls, std::vector<std::string>{"warp 640 400"});
}

// The layer in full screen puts the pointer sent to the centre elsewhere, and reports it there
// with a motion that moves nothing. Turning from the centre would turn the view in every frame.
TEST_F(FreeLookCameraTest, MotionIsMeasuredFromWhereTheWarpLanded)
{
    camera.HandleEvent(Motion(650, 395));
    camera.RecentrePointer();
    pointerCalls.clear();
    camera.HandleEvent(Landing(512, 240));
    EXPECT_FLOAT_EQ(camera.Yaw(), 2.0f) << "the landing turns nothing";
    EXPECT_FLOAT_EQ(camera.Pitch(), -1.0f);
    camera.RecentrePointer();
    EXPECT_TRUE(pointerCalls.empty()) << "and the pointer rests there";

    camera.HandleEvent(Motion(522, 235));
    EXPECT_FLOAT_EQ(camera.Yaw(), 4.0f) << "a motion turns by its distance from the landing";
    EXPECT_FLOAT_EQ(camera.Pitch(), -2.0f);
    camera.RecentrePointer();
    EXPECT_EQ(pointerCalls, std::vector<std::string>{"warp 640 400"});
}

// Only a warp's landing places the rest: the layer's first motion, as the pointer comes into the
// window, moves nothing too and still turns from the centre.
TEST_F(FreeLookCameraTest, AMotionThatMovesNothingWithNoWarpTurnsFromTheCentre)
{
    camera.HandleEvent(Landing(700, 420));
    EXPECT_FLOAT_EQ(camera.Yaw(), 12.0f);
    EXPECT_FLOAT_EQ(camera.Pitch(), 4.0f);
    camera.RecentrePointer();
    EXPECT_EQ(pointerCalls, std::vector<std::string>{"warp 640 400"});
}

// Full screen and back moves the window under the pointer: the rest found in one mode means
// nothing in the other, and the switch itself turns nothing.
TEST_F(FreeLookCameraTest, ASwitchOfFullScreenStartsFromTheCentreWithoutATurn)
{
    camera.HandleEvent(Motion(650, 400));
    camera.FollowFullScreen(true);
    camera.RecentrePointer();
    camera.HandleEvent(Landing(512, 240));
    camera.FollowFullScreen(false);
    camera.HandleEvent(Motion(650, 400));
    EXPECT_FLOAT_EQ(camera.Yaw(), 4.0f) << "the classic library: the next motion turns from the centre";

    camera.FollowFullScreen(true);
    camera.HandleEvent(Landing(1279, 799));
    EXPECT_FLOAT_EQ(camera.Yaw(), 4.0f) << "the layer: where the switch left the pointer turns nothing";
    camera.HandleEvent(Motion(1269, 799));
    EXPECT_FLOAT_EQ(camera.Yaw(), 2.0f) << "and the next motion turns from there";
}

TEST_F(FreeLookCameraTest, TabTogglesMouseLook)
{
    camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_TAB));
    EXPECT_FALSE(camera.MouseLook());
    EXPECT_EQ(pointerCalls, std::vector<std::string>{"cursor 1"});
    pointerCalls.clear();
    camera.HandleEvent(Motion(100, 100));
    EXPECT_FLOAT_EQ(camera.Yaw(), 0.0f) << "motion is ignored while mouse look is off";
    EXPECT_FLOAT_EQ(camera.Pitch(), 0.0f);
    EXPECT_TRUE(pointerCalls.empty()) << "and the pointer is free";

    camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_TAB));
    EXPECT_TRUE(camera.MouseLook());
    EXPECT_EQ(pointerCalls, (std::vector<std::string>{"cursor 0", "warp 640 400"}));
}

TEST_F(FreeLookCameraTest, BackspaceResetsPlaceAndAnglesButNotLookOrSpeed)
{
    camera.HandleEvent(Motion(700, 450));
    camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_TAB));
    camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    Frame({SDLK_UP, SDLK_SPACE}, 100);
    camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_FLOAT_EQ(camera.Yaw(), 0.0f);
    EXPECT_FLOAT_EQ(camera.Pitch(), 0.0f);
    ExpectOffset(0, -4, 0, "after Backspace");
    EXPECT_FALSE(camera.MouseLook());
    EXPECT_FLOAT_EQ(camera.Step(100), 0.1f) << "still slow";
}

TEST_F(FreeLookCameraTest, ShiftSlowsMovementUntilEitherShiftIsReleased)
{
    EXPECT_FLOAT_EQ(camera.Step(100), 0.5f);
    camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    EXPECT_FLOAT_EQ(camera.Step(100), 0.1f);
    Frame({SDLK_LEFT}, 100);
    ExpectOffset(0.1f, -4, 0, "slow");
    camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RSHIFT));
    camera.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_RSHIFT));  // left shift still held
    EXPECT_FLOAT_EQ(camera.Step(100), 0.5f);
    camera.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RSHIFT));
    camera.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_LSHIFT));
    EXPECT_FLOAT_EQ(camera.Step(100), 0.5f);
    EXPECT_FALSE(camera.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_a))) << "other releases are not the camera's";
}

}  // namespace
