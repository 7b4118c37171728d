#version 110
// Quantised lighting from light 0. Output 0 is the shaded colour; output 1 holds all that the
// outline pass looks for, so that it reads one texture per neighbour: the eye-space normal's x
// and y in red and green, a linear depth in blue and the colour's luminance in alpha.

uniform sampler2D Tex0;
uniform int Textured;

varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 texCoord;

// Lit levels from the shadow side to the lit side, and where each begins (on N.L).
const float shadowLevel = 0.35;
const float middleLevel = 0.65;
const float litLevel = 1.0;
const float middleStart = 0.15;
const float litStart = 0.55;
const float highlightStart = 0.975;

const vec3 untexturedColour = vec3(0.86, 0.62, 0.46);

// A hard step whose edge is a pixel wide, so the bands stay crisp without stair steps.
float Band(float value, float edge)
{
    float width = max(fwidth(value), 0.0001);
    return smoothstep(edge - width, edge + width, value);
}

void main()
{
    vec3 normal = normalize(eyeNormal);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition * gl_LightSource[0].position.w);
    vec3 toEye = normalize(-eyePosition);
    if (dot(normal, toEye) < 0.0)
        normal = -normal;

    float diffuse = dot(normal, toLight);
    float level = mix(shadowLevel, middleLevel, Band(diffuse, middleStart));
    level = mix(level, litLevel, Band(diffuse, litStart));

    vec3 halfway = normalize(toLight + toEye);
    float highlight = Band(dot(normal, halfway), highlightStart) * Band(diffuse, 0.0);

    vec3 base = untexturedColour;
    if (Textured == 1)
        base = texture2D(Tex0, texCoord).rgb;

    vec3 light = gl_LightSource[0].diffuse.rgb;
    vec3 colour = base * light * level + 0.2 * highlight * gl_LightSource[0].specular.rgb;
    gl_FragData[0] = vec4(colour, 1.0);

    float depth = clamp((-eyePosition.z - 1.0) / 4.0, 0.0, 1.0);
    float luminance = dot(colour, vec3(0.299, 0.587, 0.114));
    gl_FragData[1] = vec4(normal.xy * 0.5 + 0.5, depth, luminance);
}
