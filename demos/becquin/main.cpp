// A water surface in a parallax-mapped room. Every frame the room is rendered clipped to the
// part below the water (refraction) and mirrored and clipped to the part above it (reflection);
// a water shader then blends the two images with an animated bump map.
#include "FpsCounter.h"
#include "FrameBuffer.h"
#include "Light.h"
#include "MeshLoader.h"
#include "ShaderProgram.h"
#include "SettingsPanel.h"
#include "Skeleton.h"
#include "Texture.h"
#include "VertexBuffer.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const float parameterStep = 0.1f;
const float defaultWaveLen = 1.0f;
const float defaultWaveHeight = 1.0f;
const float roomScale = 10.0f;

struct WaterState {
    int mode = 4;  // 1 refraction, 2 reflection, 3 room alone, 4 the finished water scene
    bool swinging = false;
    float swingPhase = 0.0f;  // radians
    bool lightMoving = true;
    float lightPhase = 0.0f;  // radians
    float waterOffset = 0.0f;  // the water lies at y = -waterOffset in the room's model space
    float waveLen = defaultWaveLen;
    float waveHeight = defaultWaveHeight;
};

// Never lets a wave parameter reach 0: the stored value is compared with the step itself.
void StepDown(float& value)
{
    if (value > parameterStep)
        value -= parameterStep;
}

// Every key of the program, and the panel's controls.
skeleton::SettingTable MakeSettingTable(WaterState& state)
{
    const float unbounded = skeleton::SettingTable::unbounded;
    skeleton::SettingTable table;
    std::vector<skeleton::SettingTable::Option> views;
    const char* viewNames[] = {"refraction", "reflection", "room", "water scene"};
    for (int mode = 1; mode <= 4; ++mode)
        views.push_back({viewNames[mode - 1], static_cast<SDLKey>(SDLK_0 + mode),
                         [&state, mode] { state.mode = mode; }});
    table.AddChoice("View", [&state] { return state.mode - 1; }, views);
    table.AddSwitch("View swing", state.swinging, SDLK_r);
    table.AddSwitch("Light motion", state.lightMoving, SDLK_SPACE);
    // Shown as the water's height: the offset measures how far it went down.
    table.AddNumber(
        "Water level", [&state] { return 0.0f - state.waterOffset; }, -unbounded, unbounded,
        parameterStep, [&state](bool) { state.waterOffset += parameterStep; }, SDLK_KP7,
        [&state](bool) { state.waterOffset -= parameterStep; }, SDLK_KP8);
    table.AddButton("Default level", [&state] { state.waterOffset = 0.0f; }, {SDLK_KP9});
    table.AddNumber(
        "Wave length", [&state] { return state.waveLen; }, 0.0f, unbounded, parameterStep,
        [&state](bool) { StepDown(state.waveLen); }, SDLK_KP5,
        [&state](bool) { state.waveLen += parameterStep; }, SDLK_KP4);
    table.AddButton("Default length", [&state] { state.waveLen = defaultWaveLen; }, {SDLK_KP6});
    table.AddNumber(
        "Wave height", [&state] { return state.waveHeight; }, 0.0f, unbounded, parameterStep,
        [&state](bool) { StepDown(state.waveHeight); }, SDLK_KP2,
        [&state](bool) { state.waveHeight += parameterStep; }, SDLK_KP1);
    table.AddButton(
        "Default height", [&state] { state.waveHeight = defaultWaveHeight; }, {SDLK_KP3});
    table.AddButton(
        "Reset water and motion",
        [&state] {
            state.lightPhase = 0.0f;
            state.swingPhase = 0.0f;
            state.waterOffset = 0.0f;
            state.waveLen = defaultWaveLen;
            state.waveHeight = defaultWaveHeight;
        },
        {SDLK_KP0});
    return table;
}

// Swings between 0 and 90 degrees about x.
float TiltDegrees(float swingPhase)
{
    return 45.0f + 45.0f * std::sin(swingPhase);
}

enum class Side { Direct, Mirrored };

// The camera every pass starts from. The mirrored one flips y and undoes the tilt's sense, so
// that the mirrored room is seen by the unmirrored camera.
void LoadView(float swingPhase, Side side)
{
    glLoadIdentity();
    glTranslatef(0.0f, -8.0f, -28.0f);
    if (side == Side::Mirrored) {
        glScalef(1.0f, -1.0f, 1.0f);
        glRotatef(TiltDegrees(swingPhase), -1.0f, 0.0f, 0.0f);
    } else {
        glRotatef(TiltDegrees(swingPhase), 1.0f, 0.0f, 0.0f);
    }
}

struct Room {
    ShaderProgram& program;
    Texture& color;
    Texture& relief;
    VertexBuffer& mesh;
};

// Clip plane (nx, ny, nz, d) on the room's model coordinates; the shader keeps what is >= 0.
struct ClipPlane {
    float nx, ny, nz, d;
};

void DrawRoom(const Room& room, const ClipPlane& plane, const WaterState& state, Side side)
{
    room.program.SetUniform4f("ClipPlane", plane.nx, plane.ny, plane.nz, plane.d);
    room.program.Use();
    LoadView(state.swingPhase, side);
    glActiveTexture(GL_TEXTURE0);
    room.color.Bind();
    glActiveTexture(GL_TEXTURE1);
    room.relief.Bind();
    glPushMatrix();
    glScalef(roomScale, roomScale, roomScale);
    if (side == Side::Mirrored)
        glTranslatef(0.0f, 2.0f * state.waterOffset, 0.0f);  // mirror about y = -waterOffset
    room.mesh.DrawElements(0);
    glPopMatrix();
}

struct Water {
    ShaderProgram& program;
    FrameBuffer& refraction;
    FrameBuffer& reflection;
    Texture& bump;
    VertexBuffer& quad;
};

void Animate(WaterState& state, Uint32 frameMilliseconds)
{
    if (state.swinging)
        state.swingPhase += frameMilliseconds * 0.001f;
    if (state.lightMoving)
        state.lightPhase += frameMilliseconds * 0.0025f;
}

// The light sits at the room's origin, moved along the eye's x axis; OpenGL keeps it in eye
// space, so every later pass, the mirrored one too, sees it there.
void PlaceLight(Light& light, const WaterState& state)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(4.0f * std::sin(state.lightPhase), -8.0f, -28.0f);
    glRotatef(TiltDegrees(state.swingPhase), 1.0f, 0.0f, 0.0f);
    light.SetPosition(0.0f, 0.0f, 0.0f, 1.0f);
}

// An intermediate image goes into its framebuffer for the water, or into the window to be seen
// alone.
void BeginImagePass(FrameBuffer& image, bool forTheWater)
{
    FrameBuffer::Unbind();
    if (forTheWater)
        image.BindOutput();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Into the window without clearing: the room drawn before hides the water behind its walls.
void DrawWater(const Water& water, const WaterState& state, float milliseconds)
{
    water.program.SetUniform1f("Time", milliseconds);
    water.program.SetUniform1f("WaveLen", state.waveLen);
    water.program.SetUniform1f("WaveHeight", state.waveHeight);
    water.program.Use();
    glActiveTexture(GL_TEXTURE0);
    water.refraction.BindTex(0);
    glActiveTexture(GL_TEXTURE1);
    water.reflection.BindTex(0);
    glActiveTexture(GL_TEXTURE2);
    water.bump.Bind();
    LoadView(state.swingPhase, Side::Direct);
    glPushMatrix();
    glScalef(roomScale, roomScale, roomScale);
    glTranslatef(0.0f, -state.waterOffset, 0.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);  // lays the quad flat, its normal up
    water.quad.DrawElements(0);
    glPopMatrix();
}

void RenderFrame(const Room& room, const Water& water, const WaterState& state, float milliseconds)
{
    const bool finished = state.mode == 4;
    if (state.mode == 1 || finished) {
        BeginImagePass(water.refraction, finished);
        DrawRoom(room, {0.0f, -1.0f, 0.0f, -state.waterOffset}, state, Side::Direct);
    }
    if (state.mode == 2 || finished) {
        BeginImagePass(water.reflection, finished);
        DrawRoom(room, {0.0f, 1.0f, 0.0f, state.waterOffset}, state, Side::Mirrored);
    }
    FrameBuffer::Unbind();
    if (state.mode == 3 || finished) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawRoom(room, {0.0f, 0.0f, 0.0f, 0.0f}, state, Side::Direct);
    }
    if (finished)
        DrawWater(water, state, milliseconds);
}

int RunBecquin()
{
    const int width = 1280;
    const int height = 800;
    bool quit = false;
    WaterState state;
    const skeleton::SettingTable table = MakeSettingTable(state);

    FpsCounter fps(5, 0);
    Light sceneLight(0);
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Becquin by Zabrin", width, height, true, skeleton::colour555Attributes});

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);

    sceneLight.SetConstantAttenuation(0.0f);
    sceneLight.SetLinearAttenuation(0.1f);
    sceneLight.SetQuadraticAttenuation(0.001f);

    ShaderProgram roomProgram("shaders/water/normalclip.vert", "shaders/water/parallaxclip.frag");
    ShaderProgram waterProgram("shaders/water/water.vert", "shaders/water/water.frag");
    roomProgram.SetUniform1i("Tex0", 0);
    roomProgram.SetUniform1i("Tex1", 1);
    waterProgram.SetUniform1i("Tex0", 0);
    waterProgram.SetUniform1i("Tex1", 1);
    waterProgram.SetUniform1i("Tex2", 2);
    waterProgram.SetUniform1f("R0", 0.020408127f);

    FrameBuffer refractionBuffer(width, height);
    refractionBuffer.AttachRender(GL_DEPTH_COMPONENT24);
    refractionBuffer.AttachTexture(GL_RGBA, GL_LINEAR);
    FrameBuffer reflectionBuffer(width, height);
    reflectionBuffer.AttachRender(GL_DEPTH_COMPONENT24);
    reflectionBuffer.AttachTexture(GL_RGBA, GL_LINEAR);
    FrameBuffer::Unbind();

    Texture waterBump("data/textures/waterbump.jpg");
    Texture brickColor("data/textures/bricks2_color.jpg");
    Texture brickRelief("data/textures/bricks2_parallax.png");

    MeshLoader loader;
    VertexBuffer roomMesh;
    loader.Load("data/models/uv_room.ply", &roomMesh);
    VertexBuffer waterQuad;
    skeleton::BuildFullScreenQuad(waterQuad, true);
    skeleton::SettingsPanel panel("Becquin", table);

    skeleton::SetPerspective(45.0, width, height, 0.1, 100.0);

    const Room room{roomProgram, brickColor, brickRelief, roomMesh};
    const Water water{waterProgram, refractionBuffer, reflectionBuffer, waterBump, waterQuad};

    fps.Reset();
    fps.Start();
    while (!quit) {
        skeleton::DrainEvents(quit, screen, panel, table);
        fps.Update();
        Animate(state, fps.GetFrameInterval());
        PlaceLight(sceneLight, state);
        RenderFrame(room, water, state, static_cast<float>(fps.GetNow()));
        panel.Draw();
        skeleton::SwapBuffers();
    }
    return 0;
}

}  // namespace

int main(int, char**)
{
    return skeleton::Run(RunBecquin);
}
