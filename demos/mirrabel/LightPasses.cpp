#include "LightPasses.h"

#include "FreeLookCamera.h"
#include "LightVolumes.h"
#include "Resources.h"
#include "Settings.h"
#include "VectorMath.h"

namespace {

void DrawFullScreen(VertexBuffer& quad)
{
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    quad.DrawElements(0);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Pushes the modelview, moves it to the light and gives the light's program its reach and its
// eye-space position (the translation of the modelview then), which it also returns.
void PlaceLight(ShaderProgram& program, float radius, const float* position, float* modelview, float* eye)
{
    glPushMatrix();
    program.Use();
    program.SetUniform1f("lightRadius", radius);
    glTranslatef(position[0], position[1], position[2]);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 3; ++i)
        eye[i] = modelview[12 + i];
    program.SetUniform4f("lightPos", eye[0], eye[1], eye[2], 1.0f);
}

// Draws the volume, already scaled and turned, added to the light target or, unblended, as a
// visualisation. Seen from inside, it is drawn by its back faces where they lie behind the scene.
void DrawVolume(const Settings& settings, ShaderProgram& program, bool fromInside, VertexBuffer& volume)
{
    if (fromInside) {
        glCullFace(GL_FRONT);
        glDepthFunc(GL_GREATER);
    }
    program.SetUniform1i("Debug", settings.lightBlending ? 0 : 1);
    if (settings.lightBlending)
        glEnable(GL_BLEND);
    volume.DrawElements(0);
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glPopMatrix();
}

void DrawPointLight(const Settings& settings, const Resources& resources)
{
    const float radius = settings.pointLightRadius;
    ShaderProgram& program = resources.programs.pointLightProgram;
    float modelview[16];
    float p[3];
    PlaceLight(program, radius, settings.pointLightPos, modelview, p);

    const bool inside = CameraInsidePointVolume(p, radius);
    glScalef(radius, radius, radius);
    DrawVolume(settings, program, inside, resources.meshes.cubeVolume);
}

// nearReach: how far the near plane reaches from the eye.
void DrawSpotLight(const Settings& settings, const Resources& resources, float nearReach)
{
    const float radius = settings.spotLightRadius;
    ShaderProgram& program = resources.programs.spotLightProgram;
    float modelview[16];
    float p[3];
    PlaceLight(program, radius, settings.spotLightPos, modelview, p);
    program.SetUniform1f("spotCosCutoff", SpotCosCutoff(settings));

    // Normalised by the frame's update.
    const float* d = settings.spotLightDir;
    float axis[3];
    MatMulVec3(modelview, d, axis);
    program.SetUniform3f("spotDir", axis[0], axis[1], axis[2]);

    const SpotVolume volume = MakeSpotVolume(settings.spotAngle, radius, d);
    float fromLight[3];
    CameraFromLight(modelview, fromLight);
    const bool inside = CameraInsideSpotVolume(volume, fromLight, nearReach);
    float shape[16];
    SpotVolumeMatrix(volume, shape);
    glMultMatrixf(shape);
    Meshes& meshes = resources.meshes;
    DrawVolume(settings, program, inside, volume.pyramid ? meshes.pyramidVolume : meshes.cubeVolume);
}

}  // namespace

void BeginLighting(const Resources& resources)
{
    // Also when the light goes straight to the window: a depth copy works only between buffers
    // of one format, and the window's depth buffer has the platform's (32 bits under Xvfb, where
    // the copy failed and the volumes were tested against a depth of 0).
    Targets& targets = resources.targets;
    targets.gbuffer.Blit(&targets.lightBuffer, GL_DEPTH_BUFFER_BIT, GL_LINEAR);
    targets.lightBuffer.BindOutput();
    glClear(GL_COLOR_BUFFER_BIT);
}

void DrawAmbient(const Settings& settings, const Resources& resources)
{
    Targets& targets = resources.targets;
    glActiveTexture(GL_TEXTURE0);
    targets.gbuffer.BindTex(0);
    if (settings.ambientEnabled) {
        if (settings.ssaoEnabled) {
            glActiveTexture(GL_TEXTURE1);
            if (settings.ssaoBlur)
                targets.blurBuffers[1].BindTex(0);
            else
                targets.ssaoBuffer.BindTex(0);
        }
        ShaderProgram& program = resources.programs.ambientProgram;
        program.Use();
        program.SetUniform1i("withSSAO", settings.ssaoEnabled ? 1 : 0);
        DrawFullScreen(resources.meshes.quad);
    }
    glActiveTexture(GL_TEXTURE1);
    targets.gbuffer.BindTex(1);
    glActiveTexture(GL_TEXTURE2);
    targets.gbuffer.BindTex(2);
}

void DrawDirectional(const Settings& settings, const Resources& resources, const float* view)
{
    if (!settings.directionalEnabled)
        return;
    glEnable(GL_BLEND);
    ShaderProgram& program = resources.programs.directionalProgram;
    program.Use();
    float eyeDirection[3];
    MatMulVec3(view, settings.dirLightDir, eyeDirection);
    program.SetUniform3f("lightDir", -eyeDirection[0], -eyeDirection[1], -eyeDirection[2]);
    DrawFullScreen(resources.meshes.quad);
    glDisable(GL_BLEND);
}

void DrawLightVolumes(const Settings& settings, const Resources& resources)
{
    if (settings.volumeDepthTest)
        glEnable(GL_DEPTH_TEST);
    if (settings.pointEnabled)
        DrawPointLight(settings, resources);
    if (settings.spotEnabled)
        DrawSpotLight(settings, resources, FreeLookCamera::NearPlaneReach(resources.width, resources.height));
    glDisable(GL_DEPTH_TEST);
}
