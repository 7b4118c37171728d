#version 110
// The scene's mean log luminance at a quarter of its size: each output pixel covers 4 x 4
// scene pixels (Width x Height is the scene's size) and takes each one's log at its centre.
// The log of a filtered tap would be the log of a mean, which overstates the image's mean log
// by several percent where light and shade alternate pixel by pixel, as in foliage.

uniform sampler2D Tex0;
uniform int Width;
uniform int Height;

const vec3 rec709 = vec3(0.2126, 0.7152, 0.0722);
// Keeps black pixels finite.
const float darkest = 0.0001;

float Luminance(vec2 at)
{
    return dot(texture2D(Tex0, at).rgb, rec709) + darkest;
}

void main()
{
    vec2 texel = vec2(1.0 / float(Width), 1.0 / float(Height));
    // The centre of the block's first pixel.
    vec2 first = gl_TexCoord[0].st - 1.5 * texel;
    // The log of a row's product is the sum of its four logs, at a quarter of the logarithms.
    // Four luminances between "darkest" and the largest 16-bit float (65504) multiply to
    // between 1e-16 and 2e19, well inside the range of a float.
    vec2 across = vec2(texel.x, 0.0);
    float sum = 0.0;
    for (int y = 0; y < 4; y++) {
        vec2 row = first + vec2(0.0, float(y)) * texel;
        sum += log(Luminance(row) * Luminance(row + across) * Luminance(row + 2.0 * across) *
                   Luminance(row + 3.0 * across));
    }
    gl_FragColor = vec4(sum / 16.0);
}
