#version 110
// Geometry pass, plain surfaces: eye-space position and normal, texture coordinates.

varying vec3 eyePosition;
varying vec3 eyeNormal;
// Only the first two texture coordinates: each interpolated value costs on the CPU renderer.
varying vec2 texCoord;

void main()
{
    eyePosition = (gl_ModelViewMatrix * gl_Vertex).xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
