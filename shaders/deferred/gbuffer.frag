#version 110
// Geometry pass, plain surfaces. Writes the geometry buffer:
//   0: colour from the texture on unit 0, alpha the surface's glossiness;
//   1: eye-space normal as n * 0.5 + 0.5, alpha the depth-of-field blur amount;
//   2: eye-space position, alpha 1 (0 where nothing was drawn).
// With "renderBlur" 1 the colour shows the blur amount instead: sharp white, blurred blue-black.

uniform sampler2D Tex0;
uniform float focalDistance;
uniform float focalRange;
uniform int renderBlur;

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec2 texCoord;

const float glossiness = 0.5;

// 0 at the focal distance, rising smoothly to 1 at "focalRange" from it.
float BlurAmount(float depth)
{
    float fromFocus = abs(depth - focalDistance);
    if (focalRange <= 0.0)
        return fromFocus > 0.0 ? 1.0 : 0.0;
    return smoothstep(0.0, focalRange, fromFocus);
}

void main()
{
    float blur = BlurAmount(-eyePosition.z);
    vec3 colour = texture2D(Tex0, texCoord).rgb;
    if (renderBlur == 1)
        colour = mix(vec3(1.0), vec3(0.05, 0.1, 0.6), blur);
    gl_FragData[0] = vec4(colour, glossiness);
    gl_FragData[1] = vec4(normalize(eyeNormal) * 0.5 + 0.5, blur);
    gl_FragData[2] = vec4(eyePosition, 1.0);
}
