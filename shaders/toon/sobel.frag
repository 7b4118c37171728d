#version 110
// Sobel outline over the toon colour (Tex0), found in the second image (Tex1): the normal's
// x and y, depth and luminance. It is drawn in dark ink over the colour where the edge strength
// exceeds the threshold.

uniform sampler2D Tex0;
uniform sampler2D Tex1;
uniform int Width;
uniform int Height;
uniform float Thickness;
uniform float Threshold;

// Normal and depth steps make the silhouette and creases; colour steps add a lighter share so
// that band borders and painted features get a thin line without the texture turning to noise.
const float normalWeight = 2.0;
const float depthWeight = 6.0;
const float colourWeight = 0.6;

const vec3 inkColour = vec3(0.06, 0.04, 0.05);
// How far past the threshold the ink reaches full strength: a soft edge against aliasing.
const float inkRamp = 0.25;

void main()
{
    vec2 spacing = Thickness * vec2(1.0 / float(Width), 1.0 / float(Height));

    // The eight neighbours, row by row; the centre has no weight in either kernel.
    vec2 uv = gl_TexCoord[0].st;
    vec4 g0 = texture2D(Tex1, uv + vec2(-spacing.x, -spacing.y));
    vec4 g1 = texture2D(Tex1, uv + vec2(0.0, -spacing.y));
    vec4 g2 = texture2D(Tex1, uv + vec2(spacing.x, -spacing.y));
    vec4 g3 = texture2D(Tex1, uv + vec2(-spacing.x, 0.0));
    vec4 g5 = texture2D(Tex1, uv + vec2(spacing.x, 0.0));
    vec4 g6 = texture2D(Tex1, uv + vec2(-spacing.x, spacing.y));
    vec4 g7 = texture2D(Tex1, uv + vec2(0.0, spacing.y));
    vec4 g8 = texture2D(Tex1, uv + vec2(spacing.x, spacing.y));
    vec4 stepX = (g2 + 2.0 * g5 + g8) - (g0 + 2.0 * g3 + g6);
    vec4 stepY = (g6 + 2.0 * g7 + g8) - (g0 + 2.0 * g1 + g2);

    // The kernel sums four times a unit step, so each term is brought back to step size.
    float normalEdge = length(vec4(stepX.xy, stepY.xy)) * 0.25;
    float depthEdge = length(vec2(stepX.z, stepY.z)) * 0.25;
    float colourEdge = length(vec2(stepX.w, stepY.w)) * 0.25;
    float edge = normalWeight * normalEdge + depthWeight * depthEdge + colourWeight * colourEdge;

    float ink = clamp((edge - Threshold) / inkRamp, 0.0, 1.0);
    vec3 colour = texture2D(Tex0, uv).rgb;
    gl_FragColor = vec4(mix(colour, inkColour, ink), 1.0);
}
