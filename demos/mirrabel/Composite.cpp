/*
 * Turns the light buffer into the window's image, either by a plain copy or by three half-size
 * filter passes and a full-size mix of the sharp image, the blurred one and a G-buffer texture.
 */
#include "Composite.h"

#include "Resources.h"
#include "Settings.h"

void Compose(const Settings& settings, const Resources& resources)
{
    Programs& programs = resources.programs;
    Targets& targets = resources.targets;
    VertexBuffer& quad = resources.meshes.quad;
    if (!settings.useLightBuffer) {
        targets.lightBuffer.Blit(nullptr, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        FrameBuffer::Unbind();
        return;
    }

    // Both matrices stay at identity until the next frame sets them.
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, resources.width / 2, resources.height / 2);
    // The passes alternate between two buffers so that none reads what it writes: reduced into 1,
    // blurred into 0, blurred back into 1, which the mix then reads.
    DrawFilterPass(targets.blurBuffers[1], targets.lightBuffer, programs.simpleProgram, quad);
    DrawFilterPass(targets.blurBuffers[0], targets.blurBuffers[1], programs.gaussianHProgram, quad);
    DrawFilterPass(targets.blurBuffers[1], targets.blurBuffers[0], programs.gaussianVProgram, quad);

    FrameBuffer::Unbind();
    glClear(GL_COLOR_BUFFER_BIT);
    targets.lightBuffer.BindTex(0);
    glActiveTexture(GL_TEXTURE1);
    targets.blurBuffers[1].BindTex(0);
    glActiveTexture(GL_TEXTURE2);
    targets.gbuffer.BindTex(1);
    programs.texmixProgram.Use();
    glViewport(0, 0, resources.width, resources.height);
    quad.DrawElements(0);
}
