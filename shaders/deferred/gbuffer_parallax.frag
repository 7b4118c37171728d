#version 110
// Geometry pass, parallax mapping: the texture coordinates move towards the eye by the relief
// height (alpha of the relief map) times "Scale" plus "Bias", in texture-coordinate units,
// along the view direction in the tangent plane (not divided by its steepness, so grazing
// views do not tear); then normal mapping at the moved coordinates.

uniform sampler2D Tex0;  // colour
uniform sampler2D Tex1;  // relief: tangent-space normal in RGB, height in alpha
uniform float Scale;
uniform float Bias;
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
    mat3 tangentFrame = mat3(tangent, bitangent, normal);
    vec3 toEye = normalize(-eyePosition) * tangentFrame;  // in tangent space

    vec2 uv = gl_TexCoord[0].st;
    float height = texture2D(Tex1, uv).a * Scale + Bias;
    uv += height * toEye.xy;

    vec3 mapNormal = texture2D(Tex1, uv).rgb * 2.0 - 1.0;
    gl_FragData[0] = vec4(texture2D(Tex0, uv).rgb, glossiness);
    gl_FragData[1] = vec4(normalize(tangentFrame * mapNormal) * 0.5 + 0.5, BlurAmount(-eyePosition.z));
    gl_FragData[2] = vec4(eyePosition, 1.0);
}
