#version 110
// Scene pass: the eye-space tangent frame and position for normal-mapped lighting, parallax
// and the pixel's depth.

attribute vec4 Tangent;  // direction and handedness of the bitangent

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 eyeTangent;  // w: the bitangent's handedness
// Only the first two texture coordinates: each interpolated value costs on the CPU renderer.
varying vec2 texCoord;

void main()
{
    eyePosition = (gl_ModelViewMatrix * gl_Vertex).xyz;
    // The scene is scaled uniformly only, so the normal matrix serves the tangent too.
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyeTangent = vec4(gl_NormalMatrix * Tangent.xyz, Tangent.w);
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
