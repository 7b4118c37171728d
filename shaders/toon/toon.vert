#version 110
// Toon shading of the head: eye-space normal and position for per-fragment lighting.

varying vec3 eyeNormal;
varying vec3 eyePosition;

void main()
{
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
