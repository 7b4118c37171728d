#version 110
// Water sheet: an animated bump map ripples the surface normal; the refraction and reflection
// images are looked up at this pixel, displaced by the ripples, and blended by a Fresnel term.

uniform sampler2D Tex0;  // refraction: the room below the water, this view
uniform sampler2D Tex1;  // reflection: the room above the water, mirrored, this view
uniform sampler2D Tex2;  // water bump map, tangent-space normals in rgb
uniform float R0;        // reflectance at normal incidence
uniform float Time;      // milliseconds
uniform float WaveLen;
uniform float WaveHeight;

varying vec4 clipPosition;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
varying vec3 eyeBitangent;

const float bumpTiling = 3.0;          // bump map repeats across the sheet at WaveLen 1
const float refractionShift = 0.010;   // image displacement per unit of surface slope
const float reflectionShift = 0.018;
const vec3 waterTint = vec3(0.58, 0.84, 0.88);
const vec3 deepColour = vec3(0.03, 0.16, 0.2);

// Powers by square roots and squaring: pow() costs a logarithm and an exponential per pixel.
float Power1Half(float x)
{
    return x * sqrt(x);
}

float Power96(float x)
{
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    float x16 = x8 * x8;
    float x32 = x16 * x16;
    return x32 * x32 * x32;
}

vec2 Slope(vec2 uv, float seconds)
{
    vec2 scale = vec2(bumpTiling / WaveLen);
    vec3 near = texture2D(Tex2, uv * scale + vec2(0.031, 0.019) * seconds).rgb * 2.0 - 1.0;
    vec3 far = texture2D(Tex2, uv * scale * 1.9 + vec2(-0.023, 0.041) * seconds).rgb * 2.0 - 1.0;
    // A long swell under the fine ripples.
    float phase = (uv.x * 0.8 + uv.y) * 12.0 / WaveLen - seconds * 1.3;
    vec2 swell = vec2(0.08, 0.1) * cos(phase);
    return (near.xy * 0.6 + far.xy * 0.4 + swell) * WaveHeight;
}

// Off the images' drawn part (alpha 0) the undisplaced pixel is used instead.
vec3 Lookup(sampler2D image, vec2 screen, vec2 shift)
{
    vec4 shifted = texture2D(image, clamp(screen + shift, 0.001, 0.999));
    if (shifted.a < 0.5)
        return texture2D(image, screen).rgb;
    return shifted.rgb;
}

void main()
{
    float seconds = Time * 0.001;
    vec2 slope = Slope(gl_TexCoord[0].st, seconds);
    vec3 normal = normalize(eyeNormal + slope.x * eyeTangent + slope.y * eyeBitangent);
    vec3 view = normalize(-eyePosition);

    vec2 screen = clipPosition.xy / clipPosition.w * 0.5 + 0.5;
    vec3 refraction = Lookup(Tex0, screen, slope * refractionShift);
    vec3 reflection = Lookup(Tex1, screen, slope * reflectionShift);

    // Schlick's approximation with a gentler power than 5 (1.5): at this camera's steep look down
    // the fifth power would leave the reflection at a few percent, too faint to read.
    float cosine = max(dot(normal, view), 0.0);
    float fresnel = R0 + (1.0 - R0) * Power1Half(1.0 - cosine);

    vec3 below = mix(deepColour, refraction * waterTint, 0.8);
    vec3 colour = mix(below, reflection, fresnel);

    vec3 toLight = gl_LightSource[0].position.xyz - eyePosition;
    float lightDistance = length(toLight);
    float attenuation = 1.0 / max(gl_LightSource[0].constantAttenuation +
                                  gl_LightSource[0].linearAttenuation * lightDistance +
                                  gl_LightSource[0].quadraticAttenuation * lightDistance * lightDistance,
                                  0.001);
    attenuation = min(attenuation, 1.0);  // the light may sit on the surface itself
    vec3 light = normalize(toLight);
    // The ripples facing the light catch a little of it, which shows the waves where the
    // images beneath are plain.
    float facing = dot(normal, light) - dot(eyeNormal, light);
    colour *= 1.0 + 0.6 * facing * attenuation;
    vec3 halfway = normalize(light + view);
    float glint = Power96(max(dot(normal, halfway), 0.0));
    colour += gl_LightSource[0].specular.rgb * glint * attenuation * 0.6;

    gl_FragColor = vec4(colour, 1.0);
}
