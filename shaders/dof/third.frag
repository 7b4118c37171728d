#version 110
// Blur along x over the half-size image. Each tap is weighted by its own blur amount as well
// as by the Gaussian, so pixels in focus do not bleed a halo into the blurred ones around them.
// Alpha leaves as the average blur amount under the kernel, for the next pass to weight by.

uniform sampler2D Tex0;
uniform int Width;  // of the window

const int radius = 6;
const float spacing = 3.0;  // window pixels between taps: 1.5 texels of the half-size image
const float sigma = 3.0;    // in taps

void main()
{
    vec2 tapStep = vec2(spacing / float(Width), 0.0);
    vec3 colour = vec3(0.0);
    float colourWeight = 0.0;
    float blur = 0.0;
    float gaussianSum = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        float offset = float(i);
        float gaussian = exp(-offset * offset / (2.0 * sigma * sigma));
        vec4 tap = texture2D(Tex0, gl_TexCoord[0].st + offset * tapStep);
        float weight = gaussian * (tap.a + 0.01);
        colour += tap.rgb * weight;
        colourWeight += weight;
        blur += tap.a * gaussian;
        gaussianSum += gaussian;
    }
    gl_FragColor = vec4(colour / colourWeight, blur / gaussianSum);
}
