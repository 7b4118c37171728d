// Depth of field in five shader passes over five spinning heads in a room.
#include "FpsCounter.h"
#include "FrameBuffer.h"
#include "KestalinSettings.h"
#include "Light.h"
#include "MeshLoader.h"
#include "ShaderProgram.h"
#include "SettingsPanel.h"
#include "Skeleton.h"
#include "Texture.h"
#include "VertexBuffer.h"

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

using kestalin::FocusState;

void Animate(FocusState& state, float dt)
{
    if (state.rotate)
        state.angle += 0.001f * dt;
    if (state.spin)
        state.spinAngle += 0.1f * dt;
    if (state.lightRotate)
        state.lightAngle += 0.0025f * dt;
}

// Units 0 and 1 are the ones the first program's Tex0 and Tex1 were set to. Unit 1 is left active.
void BindTextures(Texture& unit0, Texture& unit1)
{
    glActiveTexture(GL_TEXTURE0);
    unit0.Bind();
    glActiveTexture(GL_TEXTURE1);
    unit1.Bind();
}

// Binds the pass's target (null: the window), clears it and binds the first texture of each
// input to units 0, 1, ... in turn.
void BeginPass(FrameBuffer* target, std::initializer_list<FrameBuffer*> inputs)
{
    // The target is bound before the clear, which acts on whatever is bound. An input must not be
    // the target itself, since reading a texture while rendering into it is undefined.
    if (target != nullptr)
        target->BindOutput();
    else
        FrameBuffer::Unbind();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The unit constants are consecutive, so the increment walks through them: for the last pass
    // the sharp scene lands on unit 0 and the blurred one on unit 1.
    GLenum unit = GL_TEXTURE0;
    for (FrameBuffer* input : inputs) {
        glActiveTexture(unit++);
        input->BindTex(0);
    }
}

int RunKestalin()
{
    const int width = 1280;
    const int height = 800;
    bool quit = false;
    FocusState state;
    const skeleton::SettingTable table = kestalin::MakeSettingTable(state);

    FpsCounter fps(5, 0);
    Light light(0);
    SDL_Surface* screen = skeleton::OpenWindow(
        {"Kestalin by Zabrin", width, height, true, skeleton::colour555Attributes});

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    light.SetConstantAttenuation(0.0f);
    light.SetLinearAttenuation(0.2f);
    light.SetQuadraticAttenuation(0.001f);

    ShaderProgram firstProgram("shaders/dof/first.vert", "shaders/dof/first.frag");
    firstProgram.SetUniform1i("Tex0", 0);
    firstProgram.SetUniform1i("Tex1", 1);
    ShaderProgram secondProgram("shaders/dof/second.vert", "shaders/dof/second.frag");
    ShaderProgram thirdProgram("shaders/dof/third.vert", "shaders/dof/third.frag");
    thirdProgram.SetUniform1i("Width", width);
    ShaderProgram fourthProgram("shaders/dof/fourth.vert", "shaders/dof/fourth.frag");
    fourthProgram.SetUniform1i("Height", height);
    ShaderProgram fifthProgram("shaders/dof/second.vert", "shaders/dof/fifth.frag");
    fifthProgram.SetUniform1i("Tex0", 0);
    fifthProgram.SetUniform1i("Tex1", 1);

    // 0: the sharp scene with its blur amount in alpha; 1 to 3: half-size copy, x blur, y blur.
    std::unique_ptr<FrameBuffer[]> targets(new FrameBuffer[4]);
    targets[0].SetSize(width, height);
    targets[0].AttachRender(GL_DEPTH_COMPONENT24);
    targets[0].AttachTexture(GL_RGBA, GL_LINEAR);
    for (int i = 1; i < 4; ++i) {
        targets[i].SetSize(width / 2, height / 2);
        targets[i].AttachTexture(GL_RGBA, GL_LINEAR);
    }
    FrameBuffer::Unbind();

    Texture headColor("data/textures/head_color.png");
    Texture headNormal("data/textures/head_normal.png");
    Texture bricksColor("data/textures/bricks2_color.jpg");
    Texture bricksParallax("data/textures/bricks2_parallax.png");

    MeshLoader loader;
    VertexBuffer headMesh;
    VertexBuffer roomMesh;
    loader.Load("data/models/uv_head.ply", &headMesh);
    loader.Load("data/models/uv_room.ply", &roomMesh);

    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);
    skeleton::SettingsPanel panel("Kestalin", table);
    skeleton::SetPerspective(45.0, width, height, 0.1, 100.0);

    fps.Reset();
    fps.Start();
    while (!quit) {
        skeleton::DrainEvents(quit, screen, panel, table);
        fps.Update();
        Animate(state, static_cast<float>(fps.GetFrameInterval()));

        // Pass 1: the lit scene, with each pixel's blur amount in alpha.
        targets[0].BindOutput();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        firstProgram.Use();
        firstProgram.SetUniform1f("focalDistance", state.focalDistance);
        firstProgram.SetUniform1f("focalRange", state.focalRange);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        light.SetPosition(4.0f * std::sin(state.lightAngle), 0.0f, -7.0f, 1.0f);
        glTranslatef(0.0f, -2.0f, -10.0f);
        glRotatef(15.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(30.0f * std::sin(state.angle), 0.0f, 1.0f, 0.0f);

        BindTextures(bricksColor, bricksParallax);
        glPushMatrix();
        glTranslatef(0.0f, 6.0f, -10.0f);
        glScalef(10.0f, 10.0f, 10.0f);
        roomMesh.DrawElements(0);
        glPopMatrix();
        // Hands what is drawn so far to the renderer's threads, so that they shade it while
        // this thread transforms the next mesh; the same after each head.
        glFlush();

        // The heads are closed, so their far sides need not be drawn. The room, seen from
        // inside, is drawn whole.
        BindTextures(headColor, headNormal);
        glEnable(GL_CULL_FACE);
        for (int i = 0; i < 5; ++i) {
            glPushMatrix();
            glTranslatef(-3.0f, 0.0f, 0.0f);
            glTranslatef(2.0f * i, 0.0f, -4.0f * i);
            glRotatef(state.spinAngle, 0.0f, 1.0f, 0.0f);
            headMesh.DrawElements(0);
            glPopMatrix();
            glFlush();
        }
        glDisable(GL_CULL_FACE);

        // Passes 2 to 5: half-size copy, blur along x, blur along y, composite.
        skeleton::BeginFullScreenPasses();
        glActiveTexture(GL_TEXTURE0);

        BeginPass(&targets[1], {&targets[0]});
        secondProgram.Use();
        glViewport(0, 0, width / 2, height / 2);
        quad.DrawElements(0);

        BeginPass(&targets[2], {&targets[1]});
        thirdProgram.Use();
        quad.DrawElements(0);

        BeginPass(&targets[3], {&targets[2]});
        fourthProgram.Use();
        quad.DrawElements(0);

        BeginPass(nullptr, {&targets[0], &targets[3]});
        fifthProgram.Use();
        glViewport(0, 0, width, height);
        quad.DrawElements(0);

        skeleton::EndFullScreenPasses();
        panel.Draw();
        skeleton::SwapBuffers();
    }
    targets.reset();
    return 0;
}

}  // namespace

int main(int, char**)
{
    return skeleton::Run(RunKestalin);
}
