// A high-dynamic-range light probe with high-pass bloom and tone mapping by exposure, bloom factor and gamma.
#include "FpsCounter.h"
#include "FrameBuffer.h"
#include "HdrDemo.h"
#include "HdrFile.h"
#include "OrsinekSettings.h"
#include "SettingsPanel.h"
#include "ShaderProgram.h"
#include "Skeleton.h"
#include "Text.h"
#include "Texture.h"
#include "VertexBuffer.h"

#include <memory>

namespace {

using orsinek::Settings;

int RunOrsinek()
{
    bool quit = false;
    Settings settings;
    const skeleton::SettingTable table = orsinek::MakeSettingTable(settings);
    hdr_demo::ReadOut readOut;

    FpsCounter fps(5, 100);
    // The window and every target take the light probe's size.
    HdrFile probe;
    // Loaded before the window opens, because the window takes its size from the probe.
    probe.Load(hdr_demo::probeFile);
    const int width = probe.GetWidth();
    const int height = probe.GetHeight();
    SDL_Surface* screen = skeleton::OpenWindow(hdr_demo::ProbeWindow("Orsinek by Zabrin", width, height));
    hdr_demo::SetInitialState();

    ShaderProgram simpleProgram("shaders/simple.vert", "shaders/simple.frag");
    ShaderProgram highPassProgram("shaders/simple.vert", "shaders/hdr1/hipass.frag");
    ShaderProgram blurXProgram("shaders/simple.vert", "shaders/gaussianH.frag");
    ShaderProgram blurYProgram("shaders/simple.vert", "shaders/gaussianV.frag");
    ShaderProgram toneMapProgram("shaders/simple.vert", "shaders/hdr1/tonemap.frag");
    // The blurs run at half size; the offsets halve the sizes exactly, unrounded.
    skeleton::SetGaussianBlur(blurXProgram, width / 2.0f);
    skeleton::SetGaussianBlur(blurYProgram, height / 2.0f);
    // DrawPass binds its inputs to units 0, 1 and so on in list order, so Tex0 is the scene and
    // Tex1 the bloom.
    toneMapProgram.SetUniform1i("Tex0", 0);
    toneMapProgram.SetUniform1i("Tex1", 1);

    Text text(hdr_demo::fontFile, hdr_demo::fontPoints);
    // Half-float texels keep values above 1, which the exposure can then bring into the visible
    // range.
    Texture probeTexture(GL_RGB16F_ARB, width, height, probe.GetData());

    // 0: the scene; 1 to 3 at half size: high pass, blur along x, blur along y (the bloom).
    std::unique_ptr<FrameBuffer[]> targets(new FrameBuffer[4]);
    targets[0].SetSize(width, height);
    // Only the scene target has a depth buffer; the bloom targets hold colour alone.
    targets[0].AttachRender(GL_DEPTH_COMPONENT24);
    targets[0].AttachTexture(GL_RGBA16F_ARB, GL_LINEAR);
    for (int i = 1; i < 4; ++i) {
        targets[i].SetSize(width / 2, height / 2);
        hdr_demo::AttachClampedTexture(targets[i]);
    }
    FrameBuffer::Unbind();

    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);
    skeleton::SettingsPanel panel("Orsinek", table, hdr_demo::panelCorner);

    fps.Reset();
    fps.Start();
    while (!quit) {
        skeleton::DrainEvents(quit, screen, panel, table);
        fps.Update();
        // Needed each frame: the read-out ends the previous one with a projection in pixels, which
        // would misplace the full-screen quads.
        hdr_demo::ResetMatrices();

        // DrawProbe sets no viewport. It relies on the full-size one, set again before each tone
        // mapping and so still in force when the next frame starts.
        hdr_demo::DrawProbe(targets[0], probeTexture, simpleProgram, quad);
        // Holds for the next three passes, since DrawPass leaves the viewport alone. Each of them
        // reads the target the one before has filled, never the one it draws into.
        glViewport(0, 0, width / 2, height / 2);
        hdr_demo::DrawPass(&targets[1], {&targets[0]}, highPassProgram, quad);
        hdr_demo::DrawPass(&targets[2], {&targets[1]}, blurXProgram, quad);
        hdr_demo::DrawPass(&targets[3], {&targets[2]}, blurYProgram, quad);

        // Sent every frame, so a change by key or panel shows in the frame that handles it.
        toneMapProgram.SetUniform1f("Exposure", settings.exposure);
        toneMapProgram.SetUniform1f("Factor", settings.factor);
        toneMapProgram.SetUniform1f("Gamma", settings.gamma);
        // Back to full size for the window; without this the picture would fill only its lower
        // left quarter.
        glViewport(0, 0, width, height);
        // The null target means the window. The bloom at half size is stretched over it by linear
        // filtering.
        hdr_demo::DrawPass(nullptr, {&targets[0], &targets[3]}, toneMapProgram, quad);

        readOut.Build({{"Exposure: ", settings.exposure},
                       {"Factor: ", settings.factor},
                       {"Gamma: ", settings.gamma},
                       {"FPS: ", fps.GetFps()}});
        // Drawn after the tone mapping, so neither the text nor the panel passes through exposure
        // or bloom. The text starts 120 pixels above the lower edge.
        readOut.Draw(text, simpleProgram, width, height, 120, settings.showText);
        panel.Draw();
        skeleton::SwapBuffers();
    }
    // Deletes the framebuffers ahead of the remaining locals, which the return destroys in reverse
    // order of declaration.
    targets.reset();
    return 0;
}

}  // namespace

int main(int, char**)
{
    return skeleton::Run(RunOrsinek);
}
