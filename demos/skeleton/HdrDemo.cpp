/*
 * Shares the set-up, drawing passes and text read-out of the light-probe demos. A frame starts
 * with ResetMatrices, then DrawProbe fills the scene target and a chain of DrawPass calls carries
 * it through the filters to the window. Callers set the viewport themselves, as no function here
 * does. ReadOut::Build must come before ReadOut::Draw, which leaves a projection in pixels behind,
 * so the matrices have to be reset before the next full-screen pass.
 */
#include "HdrDemo.h"

#include "FrameBuffer.h"
#include "ShaderProgram.h"
#include "Text.h"
#include "Texture.h"
#include "VertexBuffer.h"

namespace hdr_demo {

const char* const probeFile = "data/probes/velmora_probe.hdr";
const char* const fontFile = "data/fonts/blaklitn.ttf";

namespace {

const float exposureStep = 1.0f;
const float fineExposureStep = 0.1f;

}  // namespace

skeleton::WindowSettings ProbeWindow(const char* caption, int width, int height)
{
    return {caption, width, height, true, {{SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_SWAP_CONTROL, 0}}};
}

void SetInitialState()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    // Blending itself stays off until ReadOut::Draw turns it on, so this makes the text add to the
    // picture.
    glBlendFunc(GL_ONE, GL_ONE);
}

void ResetMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void AttachClampedTexture(FrameBuffer& target)
{
    target.AttachTexture(GL_RGBA16F_ARB, GL_LINEAR);
    // glTexParameteri acts on the bound texture, so the new one has to be bound first.
    target.BindTex(0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

void DrawProbe(FrameBuffer& scene, Texture& probe, ShaderProgram& simple, VertexBuffer& quad)
{
    scene.BindOutput();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    simple.Use();
    glActiveTexture(GL_TEXTURE0);
    probe.Bind();
    // t becomes -t, which the probe's repeat wrap turns into 1 - t.
    glMatrixMode(GL_TEXTURE);
    glScalef(1.0f, -1.0f, 1.0f);
    quad.DrawElements(0);
    // A second flip cancels the first. ResetMatrices does not touch the texture matrix, so a flip
    // left here would turn later passes upside down.
    glScalef(1.0f, -1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    FinishPass();
}

void FinishPass()
{
    // Blocks until the drawing is complete, so the next pass samples a finished target.
    glFinish();
}

void DrawPass(FrameBuffer* target, std::initializer_list<FrameBuffer*> inputs,
              ShaderProgram& program, VertexBuffer& quad)
{
    // A null target draws into the window. The target must not be among the inputs, since a
    // texture cannot be read while it is drawn into.
    if (target != nullptr)
        target->BindOutput();
    else
        FrameBuffer::Unbind();
    glClear(GL_COLOR_BUFFER_BIT);
    GLenum unit = GL_TEXTURE0;
    for (FrameBuffer* input : inputs) {
        // The first input goes to unit 0, the second to unit 1; callers set their sampler uniforms
        // to match.
        glActiveTexture(unit++);
        input->BindTex(0);
    }
    program.Use();
    quad.DrawElements(0);
    FinishPass();
}

void AddSharedSettings(skeleton::SettingTable& table, float& exposure, bool& showText)
{
    using Table = skeleton::SettingTable;
    table.Add(Table::Switch("Read-out", showText).Key(SDLK_SPACE));
    // Never below 0; above 10 the probe is white but for its deepest shadows.
    table.Add(Table::Number("Exposure", exposure)
                  .Default(defaultExposure)
                  .Step(exposureStep, fineExposureStep)
                  .Lowest(0.0f)
                  .PanelRange(0.0f, 10.0f)
                  .Keys(SDLK_KP7, SDLK_KP9)
                  .ResetKey(SDLK_KP8));
}

void ReadOut::Build(std::initializer_list<Line> lines)
{
    text.clear();
    for (const Line& line : lines) {
        // Puts a break between lines only, with none before the first or after the last.
        if (!text.empty())
            text += '\n';
        stream << line.value;
        text += line.label;
        text += stream.str();
        // The stream is reused: clear resets its state flags and str empties it. Without the
        // latter, each line would repeat the values before it.
        stream.clear();
        stream.str(std::string());
    }
}

void ReadOut::Draw(Text& font, ShaderProgram& simple, int width, int height, int above, bool shown)
{
    glActiveTexture(GL_TEXTURE0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Pixels, y growing down the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With a height of 480 and above at 120 the text starts at y = 360, 10 pixels from the left.
    glTranslatef(10.0f, static_cast<GLfloat>(height - above), 0.0f);
    simple.Use();
    // Hiding the text skips only the printing; the matrices and state end up set the same way.
    if (shown)
        font.Print(text);
    // Left on, blending would add the next frame's passes to their targets instead of replacing
    // the contents.
    glDisable(GL_BLEND);
}

}  // namespace hdr_demo
