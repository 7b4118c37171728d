/*
 * Builds the GPU objects that the passes share and runs one filter pass between two targets. The
 * constructors need a current OpenGL context. The passes depend on conventions fixed here: sampler
 * TexN reads unit N, the order of attachment numbers a target's textures, and the volume meshes
 * wind outward. Uniforms that follow the settings are left to the passes, which set them as they
 * draw.
 */
#include "Resources.h"

#include "MeshLoader.h"
#include "Skeleton.h"

namespace {

// Points Tex0, Tex1 and so on at the units of the same number; a count of 2 sets Tex0 to 0 and
// Tex1 to 1. The count must not exceed 3, the length of the name table.
void SetSamplers(ShaderProgram& program, int count)
{
    const char* const names[3] = {"Tex0", "Tex1", "Tex2"};
    for (int i = 0; i < count; ++i)
        program.SetUniform1i(names[i], i);
}

// Changes the texture bound to the active unit, so the caller binds the one it means beforehand.
void SetClampToEdge()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

}  // namespace

// The initialiser list loads every program, in the order the header declares them, before the body
// sets the first uniform.
Programs::Programs(int width, int height, float zFar)
    : gbufferProgram("shaders/deferred/gbuffer.vert", "shaders/deferred/gbuffer.frag"),
      gbufferNormalProgram("shaders/deferred/gbuffer_parallax.vert", "shaders/deferred/gbuffer_normal.frag"),
      gbufferParallaxProgram("shaders/deferred/gbuffer_parallax.vert", "shaders/deferred/gbuffer_parallax.frag"),
      gbufferIParallaxProgram("shaders/deferred/gbuffer_parallax.vert", "shaders/deferred/gbuffer_iparallax.frag"),
      ssaoProgram("shaders/simple.vert", "shaders/deferred/ssao.frag"),
      ambientProgram("shaders/simple.vert", "shaders/deferred/ambient.frag"),
      directionalProgram("shaders/simple.vert", "shaders/deferred/directional.frag"),
      pointLightProgram("shaders/deferred/pointlight.vert", "shaders/deferred/pointlight.frag"),
      spotLightProgram("shaders/deferred/pointlight.vert", "shaders/deferred/spotlight.frag"),
      simpleProgram("shaders/simple.vert", "shaders/simple.frag"),
      texmixProgram("shaders/simple.vert", "shaders/deferred/texmix.frag"),
      gaussianHProgram("shaders/simple.vert", "shaders/gaussianH.frag"),
      gaussianVProgram("shaders/simple.vert", "shaders/gaussianV.frag")
{
    SetSamplers(gbufferNormalProgram, 2);
    for (ShaderProgram* parallax : {&gbufferParallaxProgram, &gbufferIParallaxProgram})
        SetSamplers(*parallax, 2);
    // The occlusion is drawn at half size: a 1280 by 720 window gives 640 by 360.
    ssaoProgram.SetUniform2f("screenSize", width * 0.5f, height * 0.5f);
    ssaoProgram.SetUniform1f("zFar", zFar);
    ssaoProgram.SetUniform1f("SampleRad", 1.0f);
    ssaoProgram.SetUniform1f("Scale", 1.0f);
    ssaoProgram.SetUniform1f("Bias", 0.0f);
    SetSamplers(ssaoProgram, 3);

    SetSamplers(ambientProgram, 2);
    ambientProgram.SetUniform4f("lightColor", 0.2f, 0.2f, 0.2f, 1.0f);
    directionalProgram.SetUniform4f("lightColor", 1.0f, 1.0f, 1.0f, 1.0f);
    // Three units for the lights: colour, normal and position, in the order DrawAmbient leaves
    // them bound.
    SetSamplers(directionalProgram, 3);
    pointLightProgram.SetUniform4f("lightColor", 1.0f, 0.0f, 0.0f, 1.0f);
    pointLightProgram.SetUniform1f("lightIntensity", 1.0f);
    SetSamplers(pointLightProgram, 3);
    spotLightProgram.SetUniform4f("lightColor", 0.0f, 0.0f, 1.0f, 1.0f);
    spotLightProgram.SetUniform1f("lightIntensity", 1.0f);
    SetSamplers(spotLightProgram, 3);
    SetSamplers(texmixProgram, 3);

    // Taps from the window's size although the blurs run at half size.
    skeleton::SetGaussianBlur(gaussianHProgram, static_cast<float>(width));
    skeleton::SetGaussianBlur(gaussianVProgram, static_cast<float>(height));
}

Textures::Textures()
    : randomNormals("data/textures/random_normals.png"),
      bricksColor("data/textures/bricks2_color.jpg"),
      bricksParallax("data/textures/bricks2_parallax.png"),
      marble("data/textures/marble.jpg")
{
}

Targets::Targets(int width, int height)
    : gbuffer(width, height), ssaoBuffer(width / 2, height / 2), lightBuffer(width, height),
      blurBuffers(new FrameBuffer[2])
{
    // The textures are numbered as attached, apart from the depth: BindTex(0) is colour, 1 the
    // normal with the blur amount, 2 the position. The position is in floating point because
    // eye-space coordinates leave the 0 to 1 range that RGBA8 can hold.
    gbuffer.AttachRender(GL_DEPTH_COMPONENT24);
    gbuffer.AttachTexture(GL_RGBA8, GL_LINEAR);
    gbuffer.AttachTexture(GL_RGBA8, GL_LINEAR);
    gbuffer.AttachTexture(GL_RGBA16F_ARB, GL_LINEAR);
    SetClampToEdge();

    ssaoBuffer.AttachTexture(GL_RGBA8, GL_LINEAR);

    lightBuffer.AttachTexture(GL_RGBA8, GL_LINEAR);
    // The same depth format as the geometry buffer's, which the depth copy in BeginLighting
    // requires.
    lightBuffer.AttachRender(GL_DEPTH_COMPONENT24);

    // Default-constructed by new[], these get their size only here, before a texture is attached.
    for (int i = 0; i < 2; ++i) {
        blurBuffers[i].SetSize(width / 2, height / 2);
        blurBuffers[i].AttachTexture(GL_RGBA8, GL_LINEAR);
        blurBuffers[i].BindTex(0);
        SetClampToEdge();
    }
    FrameBuffer::Unbind();
}

Targets::~Targets()
{
    // The array is owned by this object alone, which is why the header deletes copying.
    delete[] blurBuffers;
}

Meshes::Meshes()
{
    MeshLoader loader;
    loader.Load("data/models/uv_room.ply", &roomMesh);
    loader.Load("data/models/hi_sandrel.ply", &statueMesh);
    skeleton::BuildFullScreenQuad(quad);

    // Corner n + 4 lies straight behind corner n. Each triangle runs counter-clockwise seen from
    // outside, OpenGL's default front face; DrawVolume relies on this when it culls front faces
    // for a camera inside.
    static const GLfloat cubePositions[] = {-1, -1, 1,  1, -1, 1,  1, 1, 1,  -1, 1, 1,
                                            -1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1};
    static const GLuint cubeIndices[] = {0, 1, 2, 0, 2, 3, 3, 2, 6, 3, 6, 7, 7, 6, 5, 7, 5, 4,
                                         4, 5, 1, 4, 1, 0, 1, 5, 6, 1, 6, 2, 4, 0, 3, 4, 3, 7};
    cubeVolume.SetVertices(8, cubePositions, GL_STATIC_DRAW);
    cubeVolume.SetIndices(36, cubeIndices, GL_STATIC_DRAW);

    static const GLfloat pyramidPositions[] = {0, 0, 0,  -1, -1, -1, 1, -1, -1,
                                               1, 1, -1, -1, 1, -1};
    // Four sides from the apex, then two triangles for the base, wound outward like the cube.
    static const GLuint pyramidIndices[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 4, 3, 1, 3, 2};
    pyramidVolume.SetVertices(5, pyramidPositions, GL_STATIC_DRAW);
    pyramidVolume.SetIndices(18, pyramidIndices, GL_STATIC_DRAW);
}

// The caller sets the viewport, the matrices and the active unit. Source and target must differ,
// since a texture cannot be reliably read while it is drawn to; target stays bound for output
// afterwards.
void DrawFilterPass(FrameBuffer& target, FrameBuffer& source, ShaderProgram& program, VertexBuffer& quad)
{
    target.BindOutput();
    glClear(GL_COLOR_BUFFER_BIT);
    source.BindTex(0);
    program.Use();
    quad.DrawElements(0);
}
