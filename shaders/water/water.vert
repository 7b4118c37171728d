#version 110
// Water sheet: the surface frame in eye space and the clip-space position, from which the
// fragment shader finds its pixel in the refraction and reflection images.

varying vec4 clipPosition;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 eyeTangent;    // along s of the surface
varying vec3 eyeBitangent;  // along t of the surface

void main()
{
    eyePosition = (gl_ModelViewMatrix * gl_Vertex).xyz;
    eyeNormal = normalize(gl_NormalMatrix * gl_Normal);
    eyeTangent = normalize((gl_ModelViewMatrix * vec4(1.0, 0.0, 0.0, 0.0)).xyz);
    eyeBitangent = normalize((gl_ModelViewMatrix * vec4(0.0, 1.0, 0.0, 0.0)).xyz);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
    clipPosition = gl_Position;
}
