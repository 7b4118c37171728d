#version 110
// Scene pass: the eye-space tangent frame and position for normal-mapped lighting, parallax
// and the pixel's depth.

attribute vec4 Tangent;  // direction and handedness of the bitangent

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
varying vec3 eyeBitangent;

void main()
{
    eyePosition = (gl_ModelViewMatrix * gl_Vertex).xyz;
    // The scene is scaled uniformly only, so the normal matrix serves the tangent too.
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyeTangent = gl_NormalMatrix * Tangent.xyz;
    eyeBitangent = cross(eyeNormal, eyeTangent) * Tangent.w;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
