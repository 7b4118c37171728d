// A high-dynamic-range light probe with measured average luminance, bright pass, bloom and tone mapping.
#include "FpsCounter.h"
#include "FrameBuffer.h"
#include "HdrDemo.h"
#include "HdrFile.h"
#include "ParvissaSettings.h"
#include "ReductionSides.h"
#include "SettingsPanel.h"
#include "ShaderProgram.h"
#include "Skeleton.h"
#include "Text.h"
#include "Texture.h"
#include "VertexBuffer.h"

#include <memory>
#include <vector>

namespace {

using parvissa::Settings;

// The scene's log luminance at a quarter of its size, then 3 x 3 averages down to one pixel.
void ReduceLuminance(FrameBuffer& scene, FrameBuffer& quarter, FrameBuffer* levels,
                     const std::vector<int>& sides, ShaderProgram& quarterProgram,
                     ShaderProgram& levelProgram, VertexBuffer& quad, int width, int height)
{
    // Integer division, as for the size of the quarter target: a 1000 pixel side gives 250.
    glViewport(0, 0, width / 4, height / 4);
    hdr_demo::DrawPass(&quarter, {&scene}, quarterProgram, quad);

    levelProgram.Use();
    glActiveTexture(GL_TEXTURE0);
    quarter.BindTex(0);
    // Width and Height describe the texture being read, not the target: the first level reads the
    // quarter target.
    levelProgram.SetUniform1i("Width", width / 4);
    levelProgram.SetUniform1i("Height", height / 4);
    // With sides 81, 27, 9, 3, 1 the level of 81 reads the quarter target, 27 reads 81, and so on
    // to the single pixel. The program and texture unit stay the same throughout, so only target,
    // viewport, sizes and texture change.
    for (size_t i = 0; i < sides.size(); ++i) {
        const int side = sides[i];
        levels[i].BindOutput();
        glClear(GL_COLOR_BUFFER_BIT);
        glViewport(0, 0, side, side);
        quad.DrawElements(0);
        // Waits for this level to be complete before the next one samples it.
        hdr_demo::FinishPass();
        // This level is the next one's input.
        levelProgram.SetUniform1i("Width", side);
        levelProgram.SetUniform1i("Height", side);
        // Bound as a source only after it has been drawn; the next turn first makes another level
        // the output, so no level reads itself.
        levels[i].BindTex(0);
    }
}

int RunParvissa()
{
    bool quit = false;
    Settings settings;
    const skeleton::SettingTable table = parvissa::MakeSettingTable(settings);
    hdr_demo::ReadOut readOut;

    FpsCounter fps(5, 100);
    // The window and every target take the light probe's size.
    HdrFile probe;
    probe.Load(hdr_demo::probeFile);
    const int width = probe.GetWidth();
    const int height = probe.GetHeight();
    // Worked out before the window opens: a probe with a shorter side of 4 to 7 has a quarter side
    // of 1, and the exception leaves from here.
    const std::vector<int> sides = ReductionSides(width / 4, height / 4);
    SDL_Surface* screen = skeleton::OpenWindow(hdr_demo::ProbeWindow("Parvissa by Zabrin", width, height));
    hdr_demo::SetInitialState();

    ShaderProgram simpleProgram("shaders/simple.vert", "shaders/simple.frag");
    ShaderProgram quarterProgram("shaders/simple.vert", "shaders/hdr2/luminance2x2.frag");
    ShaderProgram levelProgram("shaders/simple.vert", "shaders/hdr2/luminance3x3.frag");
    ShaderProgram brightProgram("shaders/simple.vert", "shaders/hdr2/brightpass.frag");
    ShaderProgram blurXProgram("shaders/simple.vert", "shaders/gaussianH.frag");
    ShaderProgram blurYProgram("shaders/simple.vert", "shaders/gaussianV.frag");
    ShaderProgram toneMapProgram("shaders/simple.vert", "shaders/hdr2/tonemap.frag");
    ShaderProgram addProgram("shaders/simple.vert", "shaders/hdr2/addrgb.frag");
    // This program reads the scene at full size, hence the undivided sizes.
    quarterProgram.SetUniform1i("Width", width);
    quarterProgram.SetUniform1i("Height", height);
    levelProgram.SetUniform1i("Width", width);
    levelProgram.SetUniform1i("Height", height);
    // The units follow the order of the inputs given to DrawPass: the scene is Tex0 and the
    // average Tex1, here and in the tone mapping. For addProgram they are the tone-mapped picture
    // and the bloom.
    brightProgram.SetUniform1i("Tex0", 0);
    brightProgram.SetUniform1i("Tex1", 1);
    // The blurs run at full size.
    skeleton::SetGaussianBlur(blurXProgram, static_cast<float>(width));
    skeleton::SetGaussianBlur(blurYProgram, static_cast<float>(height));
    toneMapProgram.SetUniform1i("Tex0", 0);
    toneMapProgram.SetUniform1i("Tex1", 1);
    addProgram.SetUniform1i("Tex0", 0);
    addProgram.SetUniform1i("Tex1", 1);

    Text text(hdr_demo::fontFile, hdr_demo::fontPoints);
    Texture probeTexture(GL_RGB16F_ARB, width, height, probe.GetData());

    FrameBuffer scene(width, height);
    scene.AttachRender(GL_DEPTH_COMPONENT24);
    scene.AttachTexture(GL_RGBA16F_ARB, GL_LINEAR);
    FrameBuffer bright(width, height);
    bright.AttachTexture(GL_RGBA16F_ARB, GL_LINEAR);
    // The tone-mapped picture stays off screen because the last pass has to read it together with
    // the bloom.
    FrameBuffer toneMapped(width, height);
    toneMapped.AttachTexture(GL_RGBA16F_ARB, GL_LINEAR);
    std::unique_ptr<FrameBuffer[]> blurs(new FrameBuffer[2]);
    for (int i = 0; i < 2; ++i) {
        blurs[i].SetSize(width, height);
        // Clamping keeps blur samples beyond an edge from wrapping round to the opposite side of
        // the picture.
        hdr_demo::AttachClampedTexture(blurs[i]);
    }
    FrameBuffer quarter(width / 4, height / 4);
    // Nearest filtering, here and in the levels, hands the reduction single texels rather than
    // blends of neighbours.
    quarter.AttachTexture(GL_RGBA16F_ARB, GL_NEAREST);
    std::unique_ptr<FrameBuffer[]> levels(new FrameBuffer[sides.size()]);
    for (size_t i = 0; i < sides.size(); ++i) {
        levels[i].SetSize(sides[i], sides[i]);
        levels[i].AttachTexture(GL_RGBA16F_ARB, GL_NEAREST);
    }
    FrameBuffer::Unbind();
    // The last level has side 1: one pixel holding the average for the whole scene.
    FrameBuffer& average = levels[sides.size() - 1];

    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);
    skeleton::SettingsPanel panel("Parvissa", table, hdr_demo::panelCorner);

    fps.Reset();
    fps.Start();
    while (!quit) {
        skeleton::DrainEvents(quit, screen, panel, table);
        fps.Update();
        // Undoes the pixel projection that the read-out left in the previous frame.
        hdr_demo::ResetMatrices();

        // Draws in the full-size viewport left by the previous frame, as DrawProbe sets none.
        hdr_demo::DrawProbe(scene, probeTexture, simpleProgram, quad);
        ReduceLuminance(scene, quarter, levels.get(), sides, quarterProgram, levelProgram, quad,
                        width, height);

        brightProgram.SetUniform1f("Exposure", settings.exposure);
        brightProgram.SetUniform1f("Threshold", settings.threshold);
        // ReduceLuminance ends with a viewport of 1 x 1, so the full size has to be restored
        // before the bright pass; it then serves every later pass of the frame.
        glViewport(0, 0, width, height);
        hdr_demo::DrawPass(&bright, {&scene, &average}, brightProgram, quad);
        // The blur is split into one pass along x and one along y, which costs far fewer samples
        // than a square filter of the same reach.
        hdr_demo::DrawPass(&blurs[0], {&bright}, blurXProgram, quad);
        hdr_demo::DrawPass(&blurs[1], {&blurs[0]}, blurYProgram, quad);
        // The same exposure as in the bright pass; uniforms belong to a program, so each needs its
        // own copy.
        toneMapProgram.SetUniform1f("Exposure", settings.exposure);
        // Reads the scene, not the bright pass: the bloom joins only in the next pass and is not
        // tone mapped itself.
        hdr_demo::DrawPass(&toneMapped, {&scene, &average}, toneMapProgram, quad);
        hdr_demo::DrawPass(nullptr, {&toneMapped, &blurs[1]}, addProgram, quad);

        readOut.Build({{"Exposure: ", settings.exposure},
                       {"Threshold: ", settings.threshold},
                       {"FPS: ", fps.GetFps()}});
        readOut.Draw(text, simpleProgram, width, height, 100, settings.showText);
        panel.Draw();
        skeleton::SwapBuffers();
    }
    // The arrays of framebuffers go first; the average reference points into levels and must not
    // be used after this.
    levels.reset();
    blurs.reset();
    return 0;
}

}  // namespace

int main(int, char**)
{
    return skeleton::Run(RunParvissa);
}
