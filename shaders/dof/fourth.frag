#version 110
// Blur along y over the half-size image: a Gaussian over 25 texels in 13 taps. Past the centre
// each tap falls between two texels, so linear filtering averages the pair and every texel is
// counted once: no gaps for fine patterns to alias through. Each tap is weighted by its blur
// amount as well, so pixels in focus do not bleed a halo into the blurred ones around them.
// Alpha leaves as the mean blur amount under the kernel, for the next pass to weight by.

uniform sampler2D Tex0;
uniform int Height;  // of the window: one step is half a texel of the half-size image

const float sigma = 5.0;  // in half-size texels

vec3 colour = vec3(0.0);
float colourWeight = 0.0;
float blur = 0.0;
float gaussianSum = 0.0;

void AddTap(vec2 uv, float gaussian)
{
    vec4 tap = texture2D(Tex0, uv);
    float weight = gaussian * (tap.a + 0.01);
    colour += tap.rgb * weight;
    colourWeight += weight;
    blur += tap.a * gaussian;
    gaussianSum += gaussian;
}

void main()
{
    vec2 pixelStep = vec2(0.0, 1.0 / float(Height));
    vec2 uv = gl_TexCoord[0].st;
    AddTap(uv, 1.0);
    for (int pair = 1; pair <= 6; ++pair) {
        // Texels 2 pair - 1 and 2 pair, sampled between them: 4 pair - 1 window pixels out.
        float near = float(2 * pair - 1);
        float far = float(2 * pair);
        float gaussian = exp(-near * near / (2.0 * sigma * sigma)) + exp(-far * far / (2.0 * sigma * sigma));
        vec2 offset = float(4 * pair - 1) * pixelStep;
        AddTap(uv + offset, gaussian);
        AddTap(uv - offset, gaussian);
    }
    gl_FragColor = vec4(colour / colourWeight, blur / gaussianSum);
}
