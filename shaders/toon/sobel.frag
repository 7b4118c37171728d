#version 110
// Sobel outline over the toon colour (Tex0) and the normals and depth (Tex1), drawn in dark ink
// over the colour where the edge strength exceeds the threshold.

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

float Luminance(vec3 colour)
{
    return dot(colour, vec3(0.299, 0.587, 0.114));
}

// One neighbour: normal in xyz, depth in w (both from Tex1), and the colour's luminance.
void Sample(vec2 offset, out vec4 geometry, out float luminance)
{
    vec2 at = gl_TexCoord[0].st + offset;
    geometry = texture2D(Tex1, at);
    luminance = Luminance(texture2D(Tex0, at).rgb);
}

void main()
{
    vec2 spacing = Thickness * vec2(1.0 / float(Width), 1.0 / float(Height));

    // The eight neighbours, row by row; the centre has no weight in either kernel.
    vec4 g[9];
    float l[9];
    Sample(vec2(-spacing.x, -spacing.y), g[0], l[0]);
    Sample(vec2(0.0, -spacing.y), g[1], l[1]);
    Sample(vec2(spacing.x, -spacing.y), g[2], l[2]);
    Sample(vec2(-spacing.x, 0.0), g[3], l[3]);
    Sample(vec2(spacing.x, 0.0), g[5], l[5]);
    Sample(vec2(-spacing.x, spacing.y), g[6], l[6]);
    Sample(vec2(0.0, spacing.y), g[7], l[7]);
    Sample(vec2(spacing.x, spacing.y), g[8], l[8]);

    vec4 geometryX = (g[2] + 2.0 * g[5] + g[8]) - (g[0] + 2.0 * g[3] + g[6]);
    vec4 geometryY = (g[6] + 2.0 * g[7] + g[8]) - (g[0] + 2.0 * g[1] + g[2]);
    float luminanceX = (l[2] + 2.0 * l[5] + l[8]) - (l[0] + 2.0 * l[3] + l[6]);
    float luminanceY = (l[6] + 2.0 * l[7] + l[8]) - (l[0] + 2.0 * l[1] + l[2]);

    // The kernel sums four times a unit step, so each term is brought back to step size.
    float normalEdge = length(vec2(length(geometryX.xyz), length(geometryY.xyz))) * 0.25;
    float depthEdge = length(vec2(geometryX.w, geometryY.w)) * 0.25;
    float colourEdge = length(vec2(luminanceX, luminanceY)) * 0.25;
    float edge = normalWeight * normalEdge + depthWeight * depthEdge + colourWeight * colourEdge;

    float ink = clamp((edge - Threshold) / inkRamp, 0.0, 1.0);
    vec3 colour = texture2D(Tex0, gl_TexCoord[0].st).rgb;
    gl_FragColor = vec4(mix(colour, inkColour, ink), 1.0);
}
