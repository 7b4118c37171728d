#version 110
// Geometry pass, normal mapping: the normal from the relief map's RGB in the surface's tangent
// frame. Writes the geometry buffer as the plain pass does.

uniform sampler2D Tex0;  // colour
uniform sampler2D Tex1;  // relief: tangent-space normal in RGB, height in alpha
uniform float focalDistance;
uniform float focalRange;

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 eyeTangent;

const float glossiness = 0.2;

float BlurAmount(float depth)
{
    float fromFocus = abs(depth - focalDistance);
    if (focalRange <= 0.0)
        return fromFocus > 0.0 ? 1.0 : 0.0;
    return smoothstep(0.0, focalRange, fromFocus);
}

void main()
{
    vec3 normal = normalize(eyeNormal);
    vec3 tangent = normalize(eyeTangent.xyz);
    vec3 bitangent = eyeTangent.w * cross(normal, tangent);
    vec2 uv = gl_TexCoord[0].st;
    vec3 mapNormal = texture2D(Tex1, uv).rgb * 2.0 - 1.0;
    vec3 surfaceNormal = normalize(mat3(tangent, bitangent, normal) * mapNormal);

    gl_FragData[0] = vec4(texture2D(Tex0, uv).rgb, glossiness);
    gl_FragData[1] = vec4(surfaceNormal * 0.5 + 0.5, BlurAmount(-eyePosition.z));
    gl_FragData[2] = vec4(eyePosition, 1.0);
}
