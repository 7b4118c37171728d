#version 110
// Toon shading of the head: eye-space normal and position for per-fragment lighting.

varying vec3 eyeNormal;
varying vec3 eyePosition;
// Only the first two texture coordinates: each interpolated value costs on the CPU renderer.
varying vec2 texCoord;

void main()
{
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
