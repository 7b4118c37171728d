// Toon shading of a head with an optional Sobel outline pass.
#include "FpsCounter.h"
#include "FrameBuffer.h"
#include "Light.h"
#include "MeshLoader.h"
#include "NuvaroSettings.h"
#include "ShaderProgram.h"
#include "SettingsPanel.h"
#include "Skeleton.h"
#include "Texture.h"
#include "VertexBuffer.h"

#include <cmath>

namespace {

using nuvaro::Settings;

// Per millisecond of frame time.
const float headRate = 0.001f;
// Two radians a second, so a full swing of the light takes about 3.1 seconds; the head, at half
// the rate, takes about 6.3.
const float lightRate = 0.002f;

// Into the window, or with the outline on into both colour targets of sceneTarget.
void DrawScene(const Settings& settings, ShaderProgram& toonProgram, FrameBuffer& sceneTarget,
               Light& light, Texture& headTexture, VertexBuffer& head)
{
    // With the outline off nothing is bound here: the window must still be bound, as the set-up
    // and DrawOutline both leave it.
    if (settings.edges)
        sceneTarget.BindOutput();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    toonProgram.Use();
    toonProgram.SetUniform1i("Textured", settings.textured ? 1 : 0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Under the identity modelview, so in eye space: swings between x = -2 and 2.
    light.SetPosition(2.0f * std::sin(settings.lightAngle), 0.0f, 0.0f, 1.0f);
    glTranslatef(0.0f, 0.0f, -3.0f);
    // The last call acts on the vertices first: the head turns up to 30 degrees about its own y
    // axis, is then tilted 15 degrees about x, and only then moves 3 units away, so the tilt stays
    // fixed while the head swings.
    glRotatef(15.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(30.0f * std::sin(settings.angle), 0.0f, 1.0f, 0.0f);

    glActiveTexture(GL_TEXTURE0);
    headTexture.Bind();
    // The head is closed, so its far side need not be drawn.
    glEnable(GL_CULL_FACE);
    head.DrawElements(0);
    glDisable(GL_CULL_FACE);
}

// Needs DrawScene to have filled sceneTarget in the same frame, with the outline switched on.
void DrawOutline(const Settings& settings, ShaderProgram& edgeProgram, FrameBuffer& sceneTarget,
                 VertexBuffer& quad)
{
    skeleton::BeginFullScreenPasses();
    // The target must be unbound before its textures are sampled: OpenGL leaves reading a texture
    // that is being drawn into undefined.
    FrameBuffer::Unbind();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    // Colour texture 0 goes to unit 0 and texture 1 to unit 1, matching the Tex0 and Tex1 samplers
    // set once in RunNuvaro.
    sceneTarget.BindTex(0);
    glActiveTexture(GL_TEXTURE1);
    sceneTarget.BindTex(1);
    edgeProgram.Use();
    edgeProgram.SetUniform1f("Thickness", settings.thickness);
    edgeProgram.SetUniform1f("Threshold", settings.threshold);
    quad.DrawElements(0);
    skeleton::EndFullScreenPasses();
}

}  // namespace

static int RunNuvaro()
{
    const int width = 640;
    const int height = 480;
    bool quit = false;
    Settings settings;
    // The table works on settings, which is declared first and so outlives both the table and the
    // panel.
    const skeleton::SettingTable table = nuvaro::MakeSettingTable(settings);

    FpsCounter fps(5, 0);
    Light light(0);
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Nuvaro by Zabrin", width, height, true, skeleton::colour555Attributes});

    glClearColor(0.25f, 0.25f, 0.25f, 0.0f);
    glEnable(GL_DEPTH_TEST);

    ShaderProgram toonProgram("shaders/toon/toon.vert", "shaders/toon/toon.frag");
    ShaderProgram edgeProgram("shaders/simple.vert", "shaders/toon/sobel.frag");
    edgeProgram.SetUniform1i("Tex0", 0);
    edgeProgram.SetUniform1i("Tex1", 1);
    edgeProgram.SetUniform1i("Width", width);
    edgeProgram.SetUniform1i("Height", height);

    FrameBuffer sceneTarget(width, height);
    sceneTarget.AttachRender(GL_DEPTH_COMPONENT24);
    // The order of attachment gives the indices that DrawOutline passes to BindTex.
    sceneTarget.AttachTexture(GL_RGBA8, GL_LINEAR);
    sceneTarget.AttachTexture(GL_RGBA8, GL_LINEAR);
    // Leaves the window bound for a first frame drawn without the outline.
    FrameBuffer::Unbind();

    skeleton::SettingsPanel panel("Nuvaro", table);
    MeshLoader meshLoader;
    VertexBuffer head;
    Texture headTexture("data/textures/head_toon.png");
    meshLoader.Load("data/models/uv_head.ply", &head);

    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);
    // Set once, as DrawScene changes only the modelview matrix; the head, 3 units away, lies
    // between the planes at 0.1 and 10.
    skeleton::SetPerspective(45.0, width, height, 0.1, 10.0);

    fps.Reset();
    fps.Start();
    while (!quit) {
        skeleton::DrainEvents(quit, screen, panel, table);
        fps.Update();

        const float frameTime = static_cast<float>(fps.GetFrameInterval());
        // The angles grow only while their switch is on, so a stopped swing resumes from where it
        // stood. A frame of 20 ms adds 0.02 to the head's angle and 0.04 to the light's.
        if (settings.rotate)
            settings.angle += headRate * frameTime;
        if (settings.lightRotate)
            settings.lightAngle += lightRate * frameTime;

        DrawScene(settings, toonProgram, sceneTarget, light, headTexture, head);
        // Events are drained before DrawScene, so both tests of this switch agree within a frame.
        if (settings.edges)
            DrawOutline(settings, edgeProgram, sceneTarget, quad);
        panel.Draw();
        skeleton::SwapBuffers();
    }
    return 0;
}

int main(int, char**)
{
    return skeleton::Run(RunNuvaro);
}
