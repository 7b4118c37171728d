// A water surface in a parallax-mapped room. Every frame the room is rendered clipped to the
// part below the water (refraction) and mirrored and clipped to the part above it (reflection);
// a water shader then blends the two images with an animated bump map.
#include "BecquinSettings.h"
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

using becquin::WaterState;

const float roomScale = 10.0f;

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
    const skeleton::SettingTable table = becquin::MakeSettingTable(state);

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
