/*
 * Fills the geometry buffer with the room and the statue, then derives ambient occlusion from it.
 * DrawGeometry places both meshes relative to the modelview it finds, so the view matrix must be
 * loaded first. DrawOcclusion reads textures 1 and 2 of that buffer and so has to follow it; it
 * gives back both matrices and the full viewport for the lighting.
 */
#include "GeometryPass.h"

#include "Resources.h"
#include "Settings.h"

namespace {

// The scale applies before the translation: for the statue, a vertex at height 1 lands at 0.6 + 3
// * 1 = 3.6. The pop leaves the view matrix for the next mesh.
void DrawPlaced(VertexBuffer& mesh, float y, float scale)
{
    glPushMatrix();
    glTranslatef(0.0f, y, -10.0f);
    glScalef(scale, scale, scale);
    mesh.DrawElements(0);
    glPopMatrix();
}

ShaderProgram& RoomProgram(Programs& programs, Room room)
{
    switch (room) {
    case Room::Plain: return programs.gbufferProgram;
    case Room::NormalMap: return programs.gbufferNormalProgram;
    case Room::Parallax: return programs.gbufferParallaxProgram;
    case Room::Searched: break;
    }
    return programs.gbufferIParallaxProgram;
}

}  // namespace

void DrawGeometry(const Settings& settings, const Resources& resources)
{
    Programs& programs = resources.programs;
    Textures& textures = resources.textures;
    resources.targets.gbuffer.BindOutput();
    glEnable(GL_DEPTH_TEST);
    // Must precede the clear: glClear leaves depth untouched while the mask is off, as the end of
    // this function leaves it.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The room is seen from inside.
    glDisable(GL_CULL_FACE);
    // The plain program shows the blur amount as the colour when asked, the room's and the
    // statue's alike.
    programs.gbufferProgram.SetUniform1i("renderBlur", settings.renderBlur ? 1 : 0);
    ShaderProgram& room = RoomProgram(programs, settings.room);
    room.Use();
    room.SetUniform1f("Scale", settings.parallaxScale);
    room.SetUniform1f("Bias", settings.parallaxBias);
    room.SetUniform1f("focalDistance", settings.focalDistance);
    room.SetUniform1f("focalRange", settings.focalRange);
    glActiveTexture(GL_TEXTURE0);
    textures.bricksColor.Bind();
    glActiveTexture(GL_TEXTURE1);
    textures.bricksParallax.Bind();
    DrawPlaced(resources.meshes.roomMesh, 6.0f, 10.0f);
    // Hands the room to the renderer's threads, so that they shade it while this thread
    // transforms the statue's few hundred thousand triangles.
    glFlush();

    glEnable(GL_CULL_FACE);
    // Uniforms belong to a program, so the focal values are set again here: unless the room is
    // Plain, they went to another program.
    programs.gbufferProgram.Use();
    programs.gbufferProgram.SetUniform1f("focalDistance", settings.focalDistance);
    programs.gbufferProgram.SetUniform1f("focalRange", settings.focalRange);
    // Unit 1 is still active from the room.
    glActiveTexture(GL_TEXTURE0);
    textures.marble.Bind();
    DrawPlaced(resources.meshes.statueMesh, 0.6f, 3.0f);

    // The light volumes test against the scene's depth without changing it.
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
}

void DrawOcclusion(const Settings& settings, const Resources& resources)
{
    if (!settings.ssaoEnabled)
        return;
    Programs& programs = resources.programs;
    Targets& targets = resources.targets;
    VertexBuffer& quad = resources.meshes.quad;

    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Integer halves, as in Targets, so that an odd window size matches the occlusion target too:
    // 1281 gives 640.
    glViewport(0, 0, resources.width / 2, resources.height / 2);

    glActiveTexture(GL_TEXTURE0);
    resources.textures.randomNormals.Bind();
    glActiveTexture(GL_TEXTURE1);
    targets.gbuffer.BindTex(1);
    glActiveTexture(GL_TEXTURE2);
    targets.gbuffer.BindTex(2);
    programs.ssaoProgram.Use();
    programs.ssaoProgram.SetUniform1f("Intensity", settings.ssaoIntensity);
    targets.ssaoBuffer.BindOutput();
    glClear(GL_COLOR_BUFFER_BIT);
    quad.DrawElements(0);

    if (settings.ssaoBlur) {
        glActiveTexture(GL_TEXTURE0);
        DrawFilterPass(targets.blurBuffers[0], targets.ssaoBuffer, programs.gaussianHProgram, quad);
        // Reads what the horizontal pass wrote and leaves the result in blurBuffers[1], which
        // DrawAmbient binds.
        DrawFilterPass(targets.blurBuffers[1], targets.blurBuffers[0], programs.gaussianVProgram, quad);
    }

    // The projection is still the current stack, so it is popped before the modelview.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glViewport(0, 0, resources.width, resources.height);
}
