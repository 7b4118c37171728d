#version 110
// Geometry pass, plain surfaces: eye-space position and normal, texture coordinates.

varying vec3 eyePosition;
varying vec3 eyeNormal;

void main()
{
    eyePosition = (gl_ModelViewMatrix * gl_Vertex).xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
