#pragma once

#include "FrameBuffer.h"
#include "ShaderProgram.h"
#include "Texture.h"
#include "VertexBuffer.h"

// The GPU objects of mirrabel, grouped by kind; each group builds its members in the order the
// program loads them.

// The shader programs with their set-once uniforms.
struct Programs {
    Programs(int width, int height, float zFar);

    ShaderProgram gbufferProgram;
    ShaderProgram gbufferNormalProgram;
    ShaderProgram gbufferParallaxProgram;
    ShaderProgram gbufferIParallaxProgram;
    ShaderProgram ssaoProgram;
    ShaderProgram ambientProgram;
    ShaderProgram directionalProgram;
    ShaderProgram pointLightProgram;
    ShaderProgram spotLightProgram;
    ShaderProgram simpleProgram;
    ShaderProgram texmixProgram;
    // Built after the uniforms of the others are set.
    ShaderProgram gaussianHProgram;
    ShaderProgram gaussianVProgram;
};

struct Textures {
    Textures();

    Texture randomNormals;
    Texture bricksColor;
    Texture bricksParallax;  // normals in RGB, height in alpha
    Texture marble;
};

// The off-screen targets: the geometry buffer (colour, normal and blur amount, eye-space
// position, depth), ambient occlusion and the two blur targets at half size, and the light
// accumulation target.
struct Targets {
    Targets(int width, int height);
    ~Targets();
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;

    FrameBuffer gbuffer;
    FrameBuffer ssaoBuffer;
    FrameBuffer lightBuffer;
    FrameBuffer* blurBuffers;  // two, on the heap
};

// The room, the statue, the full-screen quad and the two light volumes.
struct Meshes {
    Meshes();

    VertexBuffer roomMesh;
    VertexBuffer statueMesh;
    VertexBuffer quad;
    VertexBuffer cubeVolume;     // the cube [-1, 1]^3
    VertexBuffer pyramidVolume;  // apex at the origin, base square at z = -1
};

// What every pass draws with.
struct Resources {
    Programs& programs;
    Textures& textures;
    Targets& targets;
    Meshes& meshes;
    int width;
    int height;
};

// One full-screen pass from texture 0 of source, on the active unit, into target, cleared first.
void DrawFilterPass(FrameBuffer& target, FrameBuffer& source, ShaderProgram& program, VertexBuffer& quad);
