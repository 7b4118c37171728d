#version 110
// Geometry pass, parallax mapping by search: the view ray is followed down through the relief
// (height in the relief map's alpha, times "Scale" plus "Bias", in texture-coordinate units
// above the polygon) to where it first meets it, so raised bricks hide the joints behind them
// at grazing views. Few steps when the view is steep, more when it grazes; the last step is
// refined by interpolating the crossing. Then normal mapping at the coordinates found.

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
const float minSteps = 4.0;
const float maxSteps = 10.0;

float BlurAmount(float depth)
{
    float fromFocus = abs(depth - focalDistance);
    if (focalRange <= 0.0)
        return fromFocus > 0.0 ? 1.0 : 0.0;
    return smoothstep(0.0, focalRange, fromFocus);
}

// toEye: unit vector towards the eye in tangent space.
vec2 SearchRelief(vec2 uv, vec3 toEye)
{
    float steps = floor(mix(maxSteps, minSteps, toEye.z));
    // From the top of the relief down to its bottom, the ray moves by slope per unit of height.
    vec2 slope = toEye.xy / max(toEye.z, 0.15);
    float top = Scale + Bias;
    float stepHeight = Scale / steps;
    float rayHeight = top;
    vec2 rayUV = uv + top * slope;
    vec2 stepUV = -stepHeight * slope;
    float above = rayHeight - (texture2D(Tex1, rayUV).a * Scale + Bias);
    float previousAbove = above;
    for (float i = 0.0; i < maxSteps; i += 1.0) {
        if (above <= 0.0 || i >= steps)
            break;
        previousAbove = above;
        rayUV += stepUV;
        rayHeight -= stepHeight;
        above = rayHeight - (texture2D(Tex1, rayUV).a * Scale + Bias);
    }
    // The ray went under between the last two samples.
    float back = clamp(-above / max(previousAbove - above, 1e-6), 0.0, 1.0);
    return rayUV - back * stepUV;
}

void main()
{
    vec3 normal = normalize(eyeNormal);
    vec3 tangent = normalize(eyeTangent.xyz);
    vec3 bitangent = eyeTangent.w * cross(normal, tangent);
    mat3 tangentFrame = mat3(tangent, bitangent, normal);
    vec3 toEye = normalize(-eyePosition) * tangentFrame;

    vec2 uv = SearchRelief(gl_TexCoord[0].st, toEye);
    vec3 mapNormal = texture2D(Tex1, uv).rgb * 2.0 - 1.0;
    gl_FragData[0] = vec4(texture2D(Tex0, uv).rgb, glossiness);
    gl_FragData[1] = vec4(normalize(tangentFrame * mapNormal) * 0.5 + 0.5, BlurAmount(-eyePosition.z));
    gl_FragData[2] = vec4(eyePosition, 1.0);
}
