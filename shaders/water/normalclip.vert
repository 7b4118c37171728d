#version 110
// Brick room: a tangent frame for parallax mapping and light 0, and the model-space position
// that the fragment shader tests against the water's clip plane.

attribute vec4 Tangent;  // direction and handedness sign

varying vec3 modelPosition;
varying vec3 lightTangent;  // towards the light, in tangent space, unnormalised
varying vec3 viewTangent;   // towards the eye, in tangent space, unnormalised
varying float lightDistance;
// Only the first two texture coordinates: each interpolated value costs on the CPU renderer.
varying vec2 texCoord;

void main()
{
    vec4 eyePosition = gl_ModelViewMatrix * gl_Vertex;
    // The bitangent is built in model space and transformed like the other two, so that the
    // mirrored pass (a modelview with negative determinant) keeps a right frame.
    vec3 bitangent = cross(gl_Normal, Tangent.xyz) * Tangent.w;
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 t = normalize(gl_NormalMatrix * Tangent.xyz);
    vec3 b = normalize(gl_NormalMatrix * bitangent);

    vec3 toLight = gl_LightSource[0].position.xyz - eyePosition.xyz * gl_LightSource[0].position.w;
    vec3 toEye = -eyePosition.xyz;
    lightTangent = vec3(dot(toLight, t), dot(toLight, b), dot(toLight, n));
    viewTangent = vec3(dot(toEye, t), dot(toEye, b), dot(toEye, n));
    lightDistance = length(toLight);

    modelPosition = gl_Vertex.xyz;
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
