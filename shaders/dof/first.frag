#version 110
// Scene pass: normal-mapped, parallax-offset surfaces lit by light 0 with its attenuation.
// Alpha carries the pixel's blur amount for the composite: 0 within 40% of "focalRange" of
// the focal plane, rising smoothly to 1 at "focalRange" from it. A range of 0 or less leaves
// no depth of field, so everything but the focal plane itself is fully blurred.

uniform sampler2D Tex0;  // colour
uniform sampler2D Tex1;  // tangent-space normal in RGB, relief height in alpha (1: the surface)
uniform float focalDistance;
uniform float focalRange;

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 eyeTangent;  // w: the bitangent's handedness
varying vec2 texCoord;

const float reliefDepth = 0.03;  // in texture coordinates
const float specularStrength = 0.35;

// The light has no constant attenuation, so it overexposes what passes close to it: above 0.8
// each channel rolls off smoothly towards 1 instead of clipping.
vec3 Shoulder(vec3 colour)
{
    vec3 over = max(colour - 0.8, 0.0);
    return min(colour, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}

// x to the 32nd, the surfaces' shininess, by squaring: pow() costs a logarithm and an
// exponential per pixel.
float Power32(float x)
{
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    float x16 = x8 * x8;
    return x16 * x16;
}

float BlurAmount(float depth)
{
    float fromFocus = abs(depth - focalDistance);
    if (focalRange <= 0.0)
        return fromFocus > 0.0 ? 1.0 : 0.0;
    return smoothstep(0.4 * focalRange, focalRange, fromFocus);
}

void main()
{
    vec3 normal = normalize(eyeNormal);
    vec3 tangent = normalize(eyeTangent.xyz);
    vec3 bitangent = normalize(cross(normal, tangent)) * eyeTangent.w;
    vec3 toEye = normalize(-eyePosition);
    vec3 eyeInTangentSpace = vec3(dot(toEye, tangent), dot(toEye, bitangent), dot(toEye, normal));

    // Parallax offset, refined once with the height at the first estimate. Only recessed
    // texels move, so a map without relief (alpha 1) leaves the coordinates alone.
    vec2 shift = eyeInTangentSpace.xy / max(eyeInTangentSpace.z, 0.25) * reliefDepth;
    vec2 uv = texCoord;
    float height = texture2D(Tex1, uv).a;
    vec2 offsetUV = uv + (height - 1.0) * shift;
    height = 0.5 * (height + texture2D(Tex1, offsetUV).a);
    uv += (height - 1.0) * shift;

    vec3 mapNormal = texture2D(Tex1, uv).rgb * 2.0 - 1.0;
    vec3 surfaceNormal = normalize(mat3(tangent, bitangent, normal) * mapNormal);

    vec3 toLight = gl_LightSource[0].position.xyz - eyePosition;
    float lightDistance = length(toLight);
    toLight /= lightDistance;
    float attenuation = 1.0 / (gl_LightSource[0].constantAttenuation
                               + gl_LightSource[0].linearAttenuation * lightDistance
                               + gl_LightSource[0].quadraticAttenuation * lightDistance * lightDistance);
    // The bumps may not light a surface that faces away from the light.
    float facing = smoothstep(-0.05, 0.15, dot(normal, toLight));
    float diffuse = max(dot(surfaceNormal, toLight), 0.0) * facing;
    vec3 halfway = normalize(toLight + toEye);
    float specular = Power32(max(dot(surfaceNormal, halfway), 0.0)) * facing;

    vec3 albedo = texture2D(Tex0, uv).rgb;
    vec3 lit = albedo * (gl_LightModel.ambient.rgb + gl_LightSource[0].diffuse.rgb * diffuse * attenuation)
             + gl_LightSource[0].specular.rgb * specular * specularStrength * attenuation;

    gl_FragColor = vec4(Shoulder(lit), BlurAmount(-eyePosition.z));
}
