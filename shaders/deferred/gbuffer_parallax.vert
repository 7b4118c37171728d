#version 110
// Geometry pass, relief-mapped surfaces: as the plain one, with the tangent frame in eye space.

attribute vec4 Tangent;  // direction along +s, handedness sign in w

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 eyeTangent;  // w: the handedness sign, for the bitangent w * cross(N, T)

void main()
{
    eyePosition = (gl_ModelViewMatrix * gl_Vertex).xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyeTangent = vec4(gl_NormalMatrix * Tangent.xyz, Tangent.w);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
